/*
 * Keeps the macro step table gSmData, a second table gSmDataIn filled from a file or from gSmData,
 * and routines that move, compare, read and write them. Both tables hold step s of macro m at
 * [s][2m] (command) and [s][2m+1] (value); a value counts only while its command is nonzero.
 * readSqMcrFile stages a whole file before touching gSmDataIn and marks the macros the file lacks.
 * SqMcrDataRestore takes the macros read into gSmData, SqMcrDataPack copies gSmData back and
 * clears the marks, and SqMcrDataToText lists the macros that differ.
 */
#include "tables/SmTable.h"

#include "tables/DevSetting.h"
#include "tables/FileHeader.h"
#include "tables/ParaSet.h"
#include "platform/ItemReader.h"
#include "platform/ItemWriter.h"

#include <cstring>

int gSmData[kSmSteps + 1][2 * kSmMacros + 1] = {};
int gSmDataIn[kSmSteps + 1][2 * kSmMacros + 1] = {};
bool gSmDataInMissing[kSmMacros] = {};
int gSmNoFrom = 1;
int gSmNoTo = kSmMacros;
bool gSmVerifyNG = false;
QString gSmVerifyList;

namespace {

// Copies one table into the other step by step; the data of an END step becomes 0 in both.
void moveMacros(int (&from)[kSmSteps + 1][2 * kSmMacros + 1],
                int (&to)[kSmSteps + 1][2 * kSmMacros + 1], const bool *skip)
{
    for (int m = 0; m < kSmMacros; ++m) {
        // Example: a step with command 0 and value 7 ends as 0, 0 in both tables; a skipped macro
        // keeps its columns in the target untouched.
        if (skip && skip[m])
            continue;
        for (int s = 0; s < kSmSteps; ++s) {
            to[s][2 * m] = from[s][2 * m];
            if (from[s][2 * m] != 0) {
                to[s][2 * m + 1] = from[s][2 * m + 1];
            } else {
                to[s][2 * m + 1] = 0;
                from[s][2 * m + 1] = 0;
            }
        }
    }
}

} // namespace

namespace tables {

void resetSmTable()
{
    std::memset(gSmData, 0, sizeof gSmData);
    std::memset(gSmDataIn, 0, sizeof gSmDataIn);
    for (bool &m : gSmDataInMissing)
        m = false;
    gSmNoFrom = 1;
    gSmNoTo = kSmMacros;
    gSmVerifyNG = false;
    gSmVerifyList.clear();
}

FileRead readSqMcrFile(const QString &path, RecordCount *count)
{
    platform::ItemReader in;
    const FileRead header = openWithHeader(in, path, "SM", {"QZ-K4"}, 23);
    if (header != FileRead::Ok)
        return header;
    // Line 2, the counts, decides nothing: a file holding fewer macros than it names is read,
    // and the caller tells the operator so.
    RecordCount counted;
    readCountLine(in, 3, 2, kSmMacros, counted);

    // Read into locals first, so a damaged file returns with gSmDataIn and the missing marks as
    // they were.
    int data[kSmMacros][kSmSteps][2] = {};
    bool present[kSmMacros] = {};
    while (in.ok() && !in.atEnd()) {
        in.beginLine();
        // Wholly a whole number: "1x" is never read as macro 1.
        const double n = tables::wholeNumber(in.raw()).value_or(0);
        // The range test comes first, so int(n) is taken only of a value from 1 to kSmMacros; 2.5
        // then fails the whole-number test. fail is called only while the reader is still ok.
        if (in.ok() && (n < 1 || n > kSmMacros || n != double(int(n))))
            in.fail(QStringLiteral("no macro number"));
        if (!in.ok())
            return FileRead::Damaged;
        const int m = int(n) - 1;
        // The steps are the rows the number line heads: a step missing, added or blank is named
        // as every reader names it.
        const int numberLine = in.line();
        for (int s = 0; s < kSmSteps; ++s) {
            if (!in.rowFollows(numberLine))
                return FileRead::Damaged;
            in.beginLine();
            const auto command = cellToInt16(in.raw());
            const auto value = cellToInt16(in.raw());
            if (in.ok() && (!command || !value))
                in.fail(QStringLiteral("no step line"));
            if (!in.ok())
                return FileRead::Damaged;
            // Both values are present here: a missing one failed the reader, and the routine
            // returned above.
            data[m][s][0] = int(*command);
            data[m][s][1] = int(*value);
        }
        in.endOfRows(numberLine);
        if (!in.ok())
            return FileRead::Damaged;
        present[m] = true;
        ++counted.held;
        // Stays true only while the k-th macro read is macro k: reading macros 1, 2, 4 turns it
        // false at the third. A repeated macro overwrites its data but counts twice in held.
        counted.firstInOrder = counted.firstInOrder && m + 1 == counted.held;
        counted.lastLine = in.line();
    }
    if (!in.ok())
        return FileRead::Damaged;
    if (count)
        *count = counted;

    for (int m = 0; m < kSmMacros; ++m) {
        gSmDataInMissing[m] = !present[m];
        for (int s = 0; s < kSmSteps; ++s)
            for (int k = 0; k < 2; ++k)
                gSmDataIn[s][2 * m + k] = present[m] ? data[m][s][k] : gSmData[s][2 * m + k];
    }
    return FileRead::Ok;
}

} // namespace tables

void ClearSqMcrData()
{
    // Only gSmData is cleared; the file table and its marks stay.
    for (int s = 0; s < kSmSteps; ++s)
        for (int c = 0; c < 2 * kSmMacros; ++c)
            gSmData[s][c] = 0;
}

void SqMcrDataRestore()
{
    // Missing macros are skipped, so they keep what gSmData already holds.
    moveMacros(gSmDataIn, gSmData, gSmDataInMissing);
}

void SqMcrDataPack()
{
    moveMacros(gSmData, gSmDataIn, nullptr);
    MarkSmDataInComplete();
}

void MarkSmDataInComplete()
{
    for (bool &m : gSmDataInMissing)
        m = false;
}

int SqMcrDataToText()
{
    gSmVerifyNG = false;
    gSmVerifyList.clear();
    for (int m = 0; m < kSmMacros; ++m) {
        // A macro the file lacked counts as different without its steps being compared.
        bool differs = gSmDataInMissing[m];
        for (int s = 0; s < kSmSteps && !differs; ++s) {
            const int command = gSmData[s][2 * m];
            if (command != gSmDataIn[s][2 * m]
                || (command != 0 && gSmData[s][2 * m + 1] != gSmDataIn[s][2 * m + 1]))
                differs = true;
        }
        if (differs) {
            gSmVerifyNG = true;
            // Example: if macros 2 and 5 differ, the list reads " 2, 5,".
            gSmVerifyList += QLatin1Char(' ') + QString::number(m + 1) + QLatin1Char(',');
        }
    }
    return gSmVerifyNG ? 1 : 0;
}

int WriteSqMcrFile(const QString &path)
{
    platform::ItemWriter w;
    w.text(QStringLiteral("QZ-K4")).text(QStringLiteral("SM")).endLine();
    // The counts line gives the steps, the two numbers per step and the macro count; every macro
    // is then written in order, whatever it holds.
    w.number(qint64(kSmSteps)).number(qint64(2)).number(qint64(kSmMacros)).endLine();
    for (int m = 0; m < kSmMacros; ++m) {
        w.text(QString::number(m + 1)).endLine();
        for (int s = 0; s < kSmSteps; ++s)
            w.number(qint64(gSmData[s][2 * m])).number(qint64(gSmData[s][2 * m + 1])).endLine();
    }
    // 0 when the writer committed the file to the path, 1 otherwise.
    return w.commit(path) ? 0 : 1;
}

