#include "tables/ParaFile.h"
#include "tables/AxisUseText.h"

#include "tables/AxisUse.h"
#include "tables/DevSetting.h"
#include "core/Messages.h"
#include "core/Padding.h"
#include "tables/FileHeader.h"
#include "tables/ParaSet.h"
#include "platform/ItemReader.h"
#include "platform/Dialogs.h"
#include "platform/ItemWriter.h"

#include <QFileInfo>
#include <QStringList>

QString gParaFileName;

namespace {

const char *const kModel = "QZ-K4";
const char *const kKind = "PRM";

struct Section
{
    const char *name;
    int rows;
    int minValues; // values a row must carry for the items it holds
};

// The five sections in file order; SPECIAL may have 6 rows (the older layout, no STOP/PAUSE).
const Section kSections[] = {
    {"HOME", 6, 4}, {"AXIS", 7, 4}, {"PG", 2, 4}, {"ETC", 5, 1}, {"SPECIAL", 7, 4}};
constexpr int kMaxValuesPerRow = 5;

QVariant cellFromItem(const QString &item, bool quoted)
{
    if (quoted)
        return item;
    bool ok = false;
    const qint64 n = item.toLongLong(&ok);
    if (ok)
        return n;
    const double d = item.toDouble(&ok);
    if (ok)
        return d;
    return item;
}

// Every cell that unpacking converts must convert, so that an accepted file always loads whole.
// The number of the first item whose row holds a cell that does not; 0 when every cell does.
int itemNotConverting(const QVariant (&t)[kParaItems][kParaRows])
{
    for (const tables::ParaItem &item : tables::kParaItemTable) {
        if (!item.filed)
            continue;
        for (int a = 0; a < (item.perAxis ? kAxisCount : 1); ++a) {
            const QVariant &cell = t[item.number][item.row(a)];
            // An actuator code that does not parse would come back as another actuator.
            if (item.store == tables::ParaStore::Text ? !tables::parseActuatorCode(cell.toString())
                                                      : !tables::cellToInteger(cell, item.storeMin(), item.storeMax()))
                return item.number;
        }
    }
    return 0;
}

} // namespace

namespace tables {

FileRead readParaFile(const QString &path)
{
    platform::ItemReader in;
    const FileRead header = openWithHeader(in, path, kKind, {kModel}, 22);
    if (header != FileRead::Ok)
        return header;
    in.beginLine();
    if (in.integer() != 5 && in.ok())
        in.fail(QStringLiteral("not five sections"));
    const int sectionsLine = in.line();
    if (!in.ok())
        return FileRead::Damaged;

    QVariant t[kParaItems][kParaRows];
    for (auto &item : t)
        for (auto &cell : item)
            cell = QString();

    int rowLine[kParaItems] = {}; // the line each item's row stands on
    int item = 1;
    int headingLine = 0;
    // The sections are the rows the count of line 2 names, each a heading with its own rows: the
    // reader names a line missing, added or blank among them.
    for (int k = 0; k < 5; ++k) {
        const Section &s = kSections[k];
        if (headingLine > 0)
            in.endOfRows(headingLine);
        if (!in.rowFollows(sectionsLine, 0, false))
            return FileRead::Damaged;
        in.beginLine();
        const QString name = in.text();
        const qint64 rows = in.integer();
        const qint64 values = in.integer();
        const bool olderSpecial = k == 4 && rows == 6;
        if (in.ok()
            && (name != QLatin1String(s.name) || (rows != s.rows && !olderSpecial)
                || values < s.minValues || values > kMaxValuesPerRow))
            in.fail(QStringLiteral("not the section heading of %1").arg(QLatin1String(s.name)));
        if (!in.ok())
            return FileRead::Damaged;
        headingLine = in.line();
        if (k == 4) {
            // The rows the older layout lacks read as 0, and so do the single items no file holds.
            for (const tables::ParaItem &p : tables::kParaItemTable)
                if ((olderSpecial && p.newerRow) || (!p.perAxis && !p.filed))
                    t[p.number][0] = 0;
        }
        for (int r = 0; r < rows && in.rowFollows(headingLine, int(values)); ++r, ++item) {
            in.beginLine();
            for (int c = 0; c < values; ++c) {
                bool quoted = false;
                const QString v = in.raw(&quoted);
                t[item][c] = cellFromItem(v, quoted);
            }
            if (item < kParaItems)
                rowLine[item] = in.line();
        }
        if (!in.ok())
            return FileRead::Damaged;
    }
    in.endOfRows(headingLine);
    in.expectEndOfRows(sectionsLine);
    if (!in.ok())
        return FileRead::Damaged;
    if (const int bad = itemNotConverting(t)) {
        // A number with a letter in it ("x00"): its row is named.
        in.failAt(rowLine[bad], QStringLiteral("item %1 holds a value it cannot take").arg(bad));
        return FileRead::Damaged;
    }

    t[0][0] = QFileInfo(path).fileName();
    for (int i = 0; i < kParaItems; ++i)
        for (int r = 0; r < kParaRows; ++r)
            gParaTmp[i][r] = t[i][r];
    return FileRead::Ok;
}

platform::FileDialogRequest paraOpenRequest()
{
    platform::FileDialogRequest r;
    r.title = LoadResText(686);
    r.filter = LoadResText(1827);
    r.defaultExt = QStringLiteral("pmt");
    r.mustExist = true;
    return r;
}

platform::FileDialogRequest paraSaveRequest()
{
    platform::FileDialogRequest r;
    r.title = LoadResText(11);
    r.filter = LoadResText(1827);
    r.defaultName = LoadResText(12);
    r.defaultExt = QStringLiteral("pmt");
    r.overwritePrompt = true;
    return r;
}

bool readParaFileReported(const QString &path, bool unpack)
{
    return readReported(
        [&] {
            const FileRead r = readParaFile(path);
            // The reader takes only what unpacks; a file that still would not is refused alike.
            if (r == FileRead::Ok && unpack && LetParaTableToArrays() != 0)
                return FileRead::Damaged;
            return r;
        },
        681);
}

int openParaFileFrom(const QString &path)
{
    return readParaFileReported(path, true) ? 0 : 1;
}

QString fileAxisUseText(int fileMask, int pcMask, bool pcFollows)
{
    QStringList lines{LoadResText(3100).arg(axesText(fileMask), axesText(pcMask))};
    // The axes the two sides differ on are the bits of one XOR. Not two bit tests compared with
    // ==: g++ 12.2 (Debian 12.2.0-14) at -O2 and -O3 on x86-64 compiles
    //   if (((f & (1 << a)) != 0) == ((p & (1 << a)) != 0)) continue;
    // in this loop into a test of p's bit alone (its RTL combine pass; -O1, -Os,
    // -fdisable-rtl-combine and clang are right), so the box named the axes both sides use.
    // The code was defined; the compiler was wrong.
    const int differing = fileMask ^ pcMask;
    for (int a = 0; a < kAxisCount; ++a) {
        if ((differing & (1 << a)) == 0)
            continue;
        const bool inFile = (fileMask & (1 << a)) != 0;
        const int id = pcFollows ? (inFile ? 3104 : 3105) : (inFile ? 3101 : 3102);
        lines << LoadResText(id).arg(LoadResText(220 + a));
    }
    if (!pcFollows) {
        lines << LoadResText(3103).arg(axesText(pcMask));
        // Values not taken for an axis the PC does not use: the road that takes it into use.
        if ((fileMask & ~pcMask) != 0)
            lines << LoadResText(3204) << axisUseRoadText();
    }
    return lines.join(QStringLiteral("\r\n"));
}

int saveParaFileTo(const QString &path)
{
    gParaFileName = QFileInfo(path).fileName();
    const bool written = writeWithRetry([&] { return WriteParaFile(path) == 0; });
    if (written)
        ResMsgBox({14});
    else
        platform::msgBox(writeFailureText(13));
    return written ? 0 : 1;
}

} // namespace tables

int WriteParaFile(const QString &path)
{
    for (int a = 0; a < kAxisCount; ++a) {
        tables::rebuildActuatorCode(a);
        // A code the reader could not take apart again is not written.
        if (!tables::parseActuatorCode(gPrmActuator[a])) {
            platform::noteWriteFailure(QStringLiteral("actuator code of axis %1 cannot be stored: \"%2\"")
                                           .arg(a + 1)
                                           .arg(gPrmActuator[a]));
            return 1;
        }
    }

    platform::ItemWriter w;
    w.text(QLatin1String(kModel)).text(QLatin1String(kKind)).endLine();
    w.number(qint64(5)).endLine();
    // The file's rows are the filed items in order, section after section.
    const tables::ParaItem *item = tables::kParaItemTable;
    for (const Section &s : kSections) {
        w.text(QLatin1String(s.name)).number(qint64(s.rows)).number(qint64(s.minValues)).endLine();
        for (int r = 0; r < s.rows; ++r, ++item) {
            while (!item->filed)
                ++item;
            if (item->perAxis) {
                for (int a = 0; a < kAxisCount; ++a) {
                    if (item->store == tables::ParaStore::Text)
                        w.text(item->textAt(a));
                    else
                        w.number(item->valueAt(a));
                }
            } else {
                // A single value fills the rest of its row with zeros.
                w.number(item->valueAt(0));
                for (int i = 1; i < s.minValues; ++i)
                    w.number(qint64(0));
            }
            w.endLine();
        }
    }
    return w.commit(path) ? 0 : 1;
}

int LoadParaFile(int &fileAxisUse)
{
    const QString path = platform::getOpenFileName(tables::paraOpenRequest());
    if (path.isEmpty())
        return -1;
    if (tables::openParaFileFrom(path) != 0)
        return 1;
    fileAxisUse = tables::tableAxisUse();
    if (fileAxisUse != gAxisMask)
        platform::msgBox(tables::fileAxisUseText(fileAxisUse, gAxisMask, true));
    return 0;
}
