/*
 * Keeps the group table in globals: gGrpData is the working table, gGrpDataIn the copy from a
 * file, and gGrpDataInMissing the groups that file lacked. readGrpFile fills gGrpDataIn only after
 * the whole file has read without damage, so a damaged file leaves every table as it was.
 * LetGrpDataInToGrpData then takes the read values into the working table, GrpDataToText compares
 * the two tables over gGrpNoFrom..gGrpNoTo, and WriteGrpFile writes the working table.
 */
#include "tables/GrpTable.h"

#include "tables/DevSetting.h"
#include "core/Module2Calc.h"
#include "tables/FileHeader.h"
#include "tables/ParaSet.h"
#include "platform/ItemReader.h"
#include "platform/ItemWriter.h"

#include <QFileInfo>
#include <cstring>

// Indexed by group number 0..kGrpCount, each row a start and an end; row 0 is never filled from a
// file.
int gGrpData[kGrpCount + 1][2] = {};
int gGrpDataIn[kGrpCount + 1][2] = {};
bool gGrpDataInMissing[kGrpCount + 1] = {};
int gGrpNoFrom = 1;
int gGrpNoTo = kGrpCount;
bool gGrpVerifyNG = false;
QString gGrpVerifyList;
QString gGrpPrintTitle;

namespace tables {

void resetGrpTable()
{
    std::memset(gGrpData, 0, sizeof gGrpData);
    std::memset(gGrpDataIn, 0, sizeof gGrpDataIn);
    for (bool &m : gGrpDataInMissing)
        m = false;
    gGrpNoFrom = 1;
    gGrpNoTo = kGrpCount;
    gGrpVerifyNG = false;
    gGrpVerifyList.clear();
    gGrpPrintTitle.clear();
}

void initGrpData()
{
    for (int g = 0; g <= kGrpCount; ++g)
        gGrpData[g][0] = gGrpData[g][1] = 1;
}

FileRead readGrpFile(const QString &path, RecordCount *count)
{
    platform::ItemReader in;
    const FileRead header = openWithHeader(in, path, "GRP", {"QZ-K4", "QZ-K2"}, 19);
    if (header != FileRead::Ok)
        return header;
    // Line 2, the counts, decides nothing: a file holding fewer groups than it names is read,
    // and the caller tells the operator so.
    RecordCount counted;
    readCountLine(in, 2, 0, kGrpCount, counted);

    // Local buffers, so a failure partway through the file leaves the globals untouched.
    int data[kGrpCount + 1][2] = {};
    bool present[kGrpCount + 1] = {};
    while (in.ok() && !in.atEnd()) {
        in.beginLine();
        // Wholly a number, halves to the even group: "1x" is never read as group 1.
        const auto g = cellToInteger(QVariant(in.raw()), 0, kGrpCount);
        const auto start = cellToInt16(in.raw());
        const auto end = cellToInt16(in.raw());
        if (in.ok() && (!g || !start || !end))
            in.fail(QStringLiteral("no group line"));
        if (!in.ok())
            return FileRead::Damaged;
        ++counted.held;
        // Stays true only while the n-th record read is group n; groups 1, 2, 4 turn it false at
        // the third record. Row 0 still counts as held.
        counted.firstInOrder = counted.firstInOrder && *g == counted.held;
        counted.lastLine = in.line();
        if (*g == 0)
            continue; // row 0 is never used
        // A group given twice keeps the values of its later line.
        data[*g][0] = int(*start);
        data[*g][1] = int(*end);
        present[*g] = true;
    }
    if (!in.ok())
        return FileRead::Damaged;
    // The count is handed back only when the whole file read.
    if (count)
        *count = counted;

    for (int g = 1; g <= kGrpCount; ++g) {
        // A group the file lacks takes its working value, so gGrpDataIn is always complete, but it
        // is marked missing.
        gGrpDataInMissing[g] = !present[g];
        for (int k = 0; k < 2; ++k)
            gGrpDataIn[g][k] = present[g] ? data[g][k] : gGrpData[g][k];
    }
    gGrpPrintTitle = QFileInfo(path).fileName();
    return FileRead::Ok;
}

} // namespace tables

void LetGrpDataInToGrpData()
{
    for (int g = 1; g <= kGrpCount; ++g)
        if (!gGrpDataInMissing[g])
            for (int k = 0; k < 2; ++k)
                gGrpData[g][k] = gGrpDataIn[g][k];
}

void LetGrpDataToGrpDataIn()
{
    for (int g = 1; g <= kGrpCount; ++g)
        for (int k = 0; k < 2; ++k)
            gGrpDataIn[g][k] = gGrpData[g][k];
    MarkGrpDataInComplete();
}

void MarkGrpDataInComplete()
{
    for (bool &m : gGrpDataInMissing)
        m = false;
}

void GrpDataToText()
{
    gGrpVerifyNG = false;
    gGrpVerifyList.clear();
    // The range is clamped to 1..kGrpCount; nothing is compared when From exceeds To.
    for (int g = qMax(gGrpNoFrom, 1); g <= qMin(gGrpNoTo, kGrpCount); ++g) {
        if (gGrpDataInMissing[g] || gGrpData[g][0] != gGrpDataIn[g][0]
            || gGrpData[g][1] != gGrpDataIn[g][1]) {
            gGrpVerifyNG = true;
            // For example, groups 3 and 5 differing give " 3, 5,".
            gGrpVerifyList += QLatin1Char(' ') + QString::number(g) + QLatin1Char(',');
        }
    }
}

int WriteGrpFile(const QString &path)
{
    platform::ItemWriter w;
    w.text(QStringLiteral("QZ-K4")).text(QStringLiteral("GRP")).endLine();
    // readCountLine reads item 0 of this line, kGrpCount, as the number of groups named.
    w.number(qint64(kGrpCount)).number(qint64(3)).endLine();
    for (int g = 1; g <= kGrpCount; ++g)
        w.text(QString::number(g)).number(qint64(gGrpData[g][0])).number(qint64(gGrpData[g][1])).endLine();
    return w.commit(path) ? 0 : 1;
}

