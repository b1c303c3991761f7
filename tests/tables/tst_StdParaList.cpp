/*
 * Tests for SetStdParameta, which fills the parameter set from three factory lists for the
 * actuator chosen on each axis. Those lists are the new-type list, the list read only when an axis
 * has an old-type actuator, and the common list. Each test works in a DataFolder holding the
 * factory lists, with DialogScript recording and answering the message boxes. init chooses " 28" L
 * 50 new type on every axis, so one row changes one axis only. A success returns 0 and shows no
 * box. Any failure returns 1, shows the expected prompts, and leaves the parameter set and
 * gAxisMask unchanged.
 */
#include "actuators/DevCatalogue.h"
#include "support/AxisUseSet.h"
#include "core/Messages.h"
#include "tables/ParaSet.h"
#include "tables/StdParaList.h"
#include "platform/DialogScript.h"
#include "platform/ProgramFolder.h"
#include "support/DataFolder.h"
#include "support/FileFault.h"
#include "support/ParaSetText.h"

#include <QtTest>

namespace {

// The order is new-type, old-type, then common; faults and reads index this list.
const QStringList kLists = {QStringLiteral("w4nqzstpr.lst"), QStringLiteral("w4qzstpr.lst"),
                            QStringLiteral("w4cmstpr.lst")};

// Writes the device settings that SetStdParameta reads to pick a list row for axis a.
void chooseActuator(int a, const QString &size, const QString &speed, int stroke, bool newType,
                    bool vertical, bool withPG)
{
    gDevSetteiSize[a] = size;
    gDevSetteiSpeed[a] = speed;
    gDevSetteiStroke[a] = stroke;
    gDevSetteiNewType[a] = newType;
    gDevSetteiVertical[a] = vertical;
    gDevSetteiWithPG[a] = withPG;
}

} // namespace

class TestStdParaList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tables::resetDevSetting();
        tables::resetParaSet();
        tables::resetStdParaList();
        // Default actuator on all axes, so only the axis a row changes differs from the new-type
        // list.
        for (int a = 0; a < kAxisCount; ++a)
            chooseActuator(a, QStringLiteral(" 28"), QStringLiteral("L"), 50, true, false, false);
    }

    void factoryValues_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<bool>("newType");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("withPG");
        QTest::addColumn<int>("homeVel");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("pgFunction");
        QTest::addColumn<int>("pgAlarm");
        QTest::addColumn<QString>("actuator");

        // A new-type actuator reads home velocity 20 and type 1. An old type reads 30 and type 0,
        // or type 1 when vertical. With PG, the fields are at their limits: PG function 2 and
        // alarm 200.
        QTest::newRow("new type, first of two rows") << " 28" << "L" << 50 << true << false << false
                                                     << 20 << 1 << 0 << 100 << " 28L050";
        QTest::newRow("old type") << " 28" << "L" << 50 << false << false << false
                                  << 30 << 0 << 0 << 100 << " 28L050";
        QTest::newRow("old type, vertical") << " 28" << "L" << 50 << false << true << false
                                            << 30 << 1 << 0 << 100 << " 28L050";
        QTest::newRow("with PG, bounds of the fields") << " 42" << "D" << 100 << true << false << true
                                                       << 60 << 1 << 2 << 200 << " 42D100";
    }

    // Axis 2 gets the actuator of the row; the others keep " 28" L 50 of the new-type list.
    void factoryValues()
    {
        QFETCH(QString, size);
        QFETCH(QString, speed);
        QFETCH(int, stroke);
        QFETCH(bool, newType);
        QFETCH(bool, vertical);
        QFETCH(bool, withPG);
        QFETCH(int, homeVel);
        QFETCH(int, type);
        QFETCH(int, pgFunction);
        QFETCH(int, pgAlarm);
        QFETCH(QString, actuator);

        DataFolder folder;
        folder.installFactoryLists();
        platform::DialogScript script;
        chooseActuator(1, size, speed, stroke, newType, vertical, withPG);
        // Axis 3 is unused and holds 7. The 7 surviving shows unused axes are skipped, and the
        // mask drops to 7 (axes 0 to 2).
        testsupport::setAxisUnused(3, true);
        gPrmHomeVel[3] = 7;

        QCOMPARE(SetStdParameta(), 0);
        QVERIFY(script.boxes().isEmpty());
        QCOMPARE(gPrmHomeVel[1], homeVel);
        QCOMPARE(gPrmJhOrQz[1], type);
        QCOMPARE(gPrmPgFunc[1], pgFunction);
        QCOMPARE(gPrmPgAlarm[1], pgAlarm);
        QCOMPARE(gPrmActuator[1], actuator);
        QCOMPARE(gPrmActSize[1], size);
        QCOMPARE(gPrmActStroke[1], stroke);
        QCOMPARE(gPrmPgFunc[0], 0);
        QCOMPARE(gPrmHomeVel[0], 20);
        QCOMPARE(gPrmHomeVel[3], 7);
        QCOMPARE(gAxisMask, 7);
        // Both values come from the common list, not from an actuator row.
        QCOMPARE(gPrmSmTimerVal, 11);
        QCOMPARE(gPrmLsSerchTimer[2], 13);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("prompts");

        // One failure, one box: what failed, then what it costs (36).
        const QStringList missing = {ResLines({28, 29, 36})};
        // A list that is there is told as damaged, named ("<path>") with its line.
        const auto damaged = [](int line) {
            // Damage text for the file at a placeholder path, then box 3051, then the cost box 36.
            // The placeholder is replaced with the real path in failures.
            return QStringList{damageText({QString(), {}, FileVerdict::Damaged, line}, QStringLiteral("<path>"))
                               + QStringLiteral("\r\n") + LoadResText(3051) + QStringLiteral("\r\n")
                               + ResLines({36})};
        };
        // Axis 2's stroke is set to 60, which matches no row, so only box 36 appears.
        QTest::newRow("actuator not in the list") << "" << QByteArray() << QByteArray()
                                                  << QStringList{ResLines({36})};
        // A missing list reports boxes 28 and 29, then 36.
        QTest::newRow("new-type list missing") << "w4nqzstpr.lst" << QByteArray() << QByteArray() << missing;
        QTest::newRow("common list missing") << "w4cmstpr.lst" << QByteArray() << QByteArray() << missing;
        // A link to nothing is there and cannot be read: never told as missing.
        QTest::newRow("common list a link to nothing")
            << "w4cmstpr.lst" << QByteArray("<link>") << QByteArray()
            << QStringList{unreadableText(Unreadable::LinkToNothing, QStringLiteral("<path>")) + QStringLiteral("\r\n")
                           + ResLines({3051, 36})};
        // A damaged header: the list's own message, then the file and its line, and "replace it".
        QTest::newRow("wrong list name") << "w4nqzstpr.lst" << QByteArray("QZ-STDPRM") << QByteArray("QZ-CMNPRM")
                                         << QStringList{LoadResText(26) + "(1AXIS)\r\n" + damaged(1).first()};
        QTest::newRow("wrong common header") << "w4cmstpr.lst" << QByteArray("\"QZ-K4\"") << QByteArray("\"QZ-K2\"")
                                             << QStringList{LoadResText(27) + "\r\n" + damaged(1).first()};
        // A blank line before the header is damaged on its own line, whatever follows it.
        QTest::newRow("blank line before the list's header")
            << "w4nqzstpr.lst" << QByteArray("\"QZ-K4\",\"QZ-STDPRM\"") << QByteArray("\r\n\"QZ-K4\",\"QZ-CMNPRM\"")
            << damaged(1);
        QTest::newRow("line of blanks before the common header")
            << "w4cmstpr.lst" << QByteArray("\"QZ-K4\"") << QByteArray(" \r\n\"QZ-K2\"") << damaged(1);
        QTest::newRow("row count not a number") << "w4nqzstpr.lst" << QByteArray(",4,0") << QByteArray(",4x,0")
                                                << damaged(1);
        QTest::newRow("row count empty") << "w4nqzstpr.lst" << QByteArray(",4,0") << QByteArray(",,0") << damaged(1);
        QTest::newRow("section count not a number") << "w4cmstpr.lst" << QByteArray("\"QZ-CMNPRM\",3")
                                                    << QByteArray("\"QZ-CMNPRM\",abc") << damaged(1);
        // A count that does not say how many rows follow is damaged on its own line.
        QTest::newRow("count above the rows") << "w4nqzstpr.lst" << QByteArray(",4,0") << QByteArray(",5,0")
                                              << damaged(1);
        QTest::newRow("16-bit value too large") << "w4nqzstpr.lst" << QByteArray("65535,255,60")
                                                << QByteArray("65535,32768,60") << damaged(4);
        QTest::newRow("common value not a number") << "w4cmstpr.lst" << QByteArray("0,11,0")
                                                   << QByteArray("0,x,0") << damaged(10);
        // A six-character designation in the list does not match the chosen actuator and is not
        // reported as damage; only box 36 appears.
        QTest::newRow("designation of six characters") << "w4nqzstpr.lst" << QByteArray("\" 28L050\"\r\n\" 28L-050\",999")
                                                       << QByteArray("\"28L050\"\r\n\" 28L-050\",999")
                                                       << QStringList{ResLines({36})};
        // Each list the program only reads, damaged as such lists are refused for (the whole
        // damaged file given as `to`).
        // Each with the row whose damage is tried, the line of the count of its last rows, its
        // counts (line and item), and the message of a header of another list.
        struct ListFaults
        {
            // Name of the list in kLists.
            QString list;
            // List row whose damage is tried.
            int row;
            // Line holding the count of the list's last rows.
            int countLine;
            // Line and item of each count field on which the wrong-count and count-fault copies
            // are made.
            QList<std::pair<int, int>> counts;
            // Message shown before the damage text when the header names another list.
            QString headline;
            // Fixed lines and counted blocks that the line faults are made in.
            FileLayout layout;
        };
        // An actuator list: its header counts the rows that follow it.
        const auto axisLayout = [](const QString &list) {
            const QByteArray header = fileBytes(fixturePath(QStringLiteral("editors/std/") + list)).split('\r').first();
            return FileLayout{0, {{1, header.split(',').at(2).toInt()}}};
        };
        const QList<ListFaults> faults = {
            {kLists[0], 3, 1, {{1, 2}}, LoadResText(26) + QStringLiteral("(1AXIS)"), axisLayout(kLists[0])},
            {kLists[1], 2, 1, {{1, 2}}, LoadResText(26) + QStringLiteral("(2AXIS)"), axisLayout(kLists[1])},
            // The section count, then the row and value counts of PG, ETC and SPECIAL.
            {kLists[2], 7, 11, {{1, 2}, {2, 1}, {5, 1}, {11, 1}, {2, 2}, {5, 2}, {11, 2}}, LoadResText(27),
             FileLayout{1, {{2, 2}, {5, 5}, {11, 7}}}}};
        for (const ListFaults &f : faults) {
            const QByteArray good = fileBytes(fixturePath(QStringLiteral("editors/std/") + f.list));
            // Every copy below replaces the whole file, and each must give the same three-part
            // damage report.
            QList<FileCopy> copies = listDamageCopies(good, f.row, f.countLine) + overwrittenLastLineCopies(good);
            for (const auto &[line, item] : f.counts)
                copies << wrongCountCopies(good, line, item) << countFaultCopies(good, line, item);
            copies << lineFaultCopies(good, f.layout);
            copies << emptyCopy();
            for (const FileCopy &copy : copies)
                QTest::newRow(qPrintable(f.list + QStringLiteral(", ") + copy.name))
                    << f.list << QByteArray("<whole>") << copy.bytes
                    << QStringList{damageText(copy, QStringLiteral("<path>")) + QStringLiteral("\r\n")
                                   + ResLines({3051, 36})};
            // A damaged header also shows the list's own message first.
            const FileCopy header = damagedHeaderCopy(good);
            QTest::newRow(qPrintable(f.list + QStringLiteral(", ") + header.name))
                << f.list << QByteArray("<whole>") << header.bytes
                << QStringList{f.headline + QStringLiteral("\r\n") + damageText(header, QStringLiteral("<path>"))
                               + QStringLiteral("\r\n") + ResLines({3051, 36})};
        }
    }

    // Any failure shows its messages and leaves the whole parameter set as it was.
    void failures()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, prompts);

        DataFolder folder;
        folder.installFactoryLists();
        // The old-type list is only read when axis 1 is old type, so its faults need that choice.
        if (list == kLists[1]) // read for an axis of the old type only
            chooseActuator(1, QStringLiteral(" 28"), QStringLiteral("L"), 50, false, false, false);
        // Each mode breaks something different. An empty name means an unlisted stroke. An empty
        // from removes the list, and "<link>" leaves a link to nothing. "<whole>" writes the given
        // bytes, and anything else replaces one piece of the installed list.
        if (list.isEmpty()) {
            gDevSetteiStroke[2] = 60;
        } else if (from.isEmpty()) {
            folder.remove(list);
        } else if (from == "<link>") {
            folder.remove(list);
            QVERIFY(UnreadablePath(Unreadable::LinkToNothing, folder.path(list)).ready());
        } else if (from == "<whole>") {
            folder.write(list, to);
        } else {
            QByteArray bytes = folder.read(list);
            QVERIFY(bytes.contains(from));
            folder.write(list, bytes.replace(from, to));
        }
        for (QString &p : prompts)
            p.replace(QStringLiteral("<path>"), folder.path(list));
        // A marker value in the set, together with the saved mask, shows the refused call wrote
        // nothing.
        gPrmHomeVel[0] = 9;
        const int axisUse = gAxisMask;
        platform::DialogScript script;
        // One OK answer per expected prompt, so each box can close.
        for (int i = 0; i < prompts.size(); ++i)
            script.answer(platform::IdOk);

        QCOMPARE(SetStdParameta(), 1);
        QCOMPARE(script.prompts(), prompts);
        QCOMPARE(gPrmHomeVel[0], 9);
        QCOMPARE(gAxisMask, axisUse);
        QVERIFY(gPrmActuator[0].isEmpty());
    }

    // The endings other editors leave on the lists, which the program only reads: each reads
    // whole, as the list itself.
    void otherEditorsEndings_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("contents");
        for (const QString &list : kLists)
            for (const FileCopy &copy : editorEndingCopies(fileBytes(fixturePath(QStringLiteral("editors/std/") + list)),
                                                           FileKind::ReadOnly))
                QTest::newRow(qPrintable(list + QStringLiteral(", ") + copy.name)) << list << copy.bytes;
    }
    void otherEditorsEndings()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, contents);
        DataFolder folder;
        folder.installFactoryLists();
        chooseActuator(1, QStringLiteral(" 28"), QStringLiteral("L"), 50, false, false, false);
        platform::DialogScript script;
        // A first read of the installed lists gives the text of the whole set for comparison.
        QCOMPARE(SetStdParameta(), 0);
        const QStringList whole = paraSetText();
        // Reset so the second read has to fill every value again from the rewritten list.
        tables::resetParaSet();
        folder.write(list, contents);
        QCOMPARE(SetStdParameta(), 0);
        QCOMPARE(paraSetText(), whole);
        QVERIFY(script.boxes().isEmpty());
    }

    void listBounds_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("result");
        QTest::newRow("99 rows") << 99 << 0;
        QTest::newRow("100 rows") << 100 << 1;
    }

    void listBounds()
    {
        QFETCH(int, rows);
        QFETCH(int, result);
        DataFolder folder;
        folder.installFactoryLists();
        // Header and rows in the new-type list format. Each row's designation is " 28L-" followed
        // by a three-digit number, so every row differs.
        QByteArray list = "\"QZ-K4\",\"QZ-STDPRM\"," + QByteArray::number(rows) + ",0\r\n";
        for (int r = 0; r < rows; ++r)
            list += "\" 28L-" + QByteArray::number(r + 1).rightJustified(3, '0')
                    + "\",1,1,1,1,1,1,1,2,400,1,0,\" 28L050\"\r\n";
        folder.write(kLists[0], list);
        platform::DialogScript script;
        if (result)
            script.answer(platform::IdOk);
        QCOMPARE(ReadStdParaFile(), result);
        // A refused list leaves no rows counted: 100 rows are one too many, while 99 are all kept.
        QCOMPARE(gStdParaCount[0], result ? 0 : rows);
        QVERIFY(script.unexpected().isEmpty());
    }

    // The example files beside the program hold the default actuator and its factory values.
    void shippedExampleFiles()
    {
        // Read the example files from the test program's own folder instead of a DataFolder.
        platform::setProgramFolder(QCoreApplication::applicationDirPath());
        platform::DialogScript script;
        // Catalogue lookup for " 28" L 100 gives lead 2 and 400 pulses per revolution.
        QCOMPARE(DevListLookup2(QStringLiteral(" 28"), QStringLiteral("L"), 100), 0);
        QCOMPARE(gCatLead, 2);
        QCOMPARE(gCatPPR, 400);
        QCOMPARE(ReadDevList(), 0);
        for (int a = 0; a < kAxisCount; ++a)
            chooseActuator(a, QStringLiteral(" 28"), QStringLiteral("L"), 100, a != 1, false, a == 2);
        QCOMPARE(SetStdParameta(), 0);
        QCOMPARE(gPrmAxisStroke[1], 20000);
        QCOMPARE(gPrmActuator[1], QStringLiteral(" 28L100"));
        QVERIFY(script.boxes().isEmpty());
        // Clear the program folder so later tests do not read from it.
        platform::setProgramFolder(QString());
    }

    void onlineWindowTakesOnlyActuatorItems()
    {
        DataFolder folder;
        folder.installFactoryLists();
        // The window's axis use is the call's; the PC's and "1. AXIS" are not the window's to change.
        testsupport::setAxisUse(15);
        gPrmHomeOrder[0] = 8;
        gPrmHomeOffset[1] = 7;
        chooseActuator(0, QStringLiteral(" 42"), QStringLiteral("D"), 100, true, false, true);
        platform::DialogScript script;
        // With 1, only axis 0 is filled, and only with actuator items. Axis 0's home order, axis
        // 1's offset, the mask 15 and the common-list timer all stay as they were.
        QCOMPARE(SetStdParameta2(1), 0);
        QCOMPARE(gPrmHomeOffset[0], 65535);
        QCOMPARE(gPrmHomeOrder[0], 8);
        QCOMPARE(gPrmAutoDrv[0], 0);
        QCOMPARE(gPrmPgFunc[0], 2);
        QCOMPARE(gPrmPgAlarm[0], 0);
        QCOMPARE(gPrmActSize[0], QStringLiteral(" 42"));
        QCOMPARE(gPrmHomeOffset[1], 7);
        QCOMPARE(gAxisMask, 15);
        QCOMPARE(gPrmSmTimerVal, 0);
    }
};

QTEST_GUILESS_MAIN(TestStdParaList)
#include "tst_StdParaList.moc"
