/*
 * Tests for the sequence-macro (.smd) file. readSqMcrFile fills the incoming table gSmDataIn, and
 * SqMcrDataRestore carries it into the edited table gSmData. WriteSqMcrFile writes gSmData back
 * out. SqMcrDataToText compares the two tables, returns 1 on any difference and lists the
 * differing macro numbers in gSmVerifyList. Each macro has a pair of columns: 2*m and 2*m+1 for
 * macro m+1, one row per step. A file that is refused or damaged must leave gSmDataIn exactly as
 * it was, and the reader itself shows no prompts.
 */
#include "core/Messages.h"
#include "tables/SmTable.h"
#include "platform/DialogScript.h"
#include "platform/TextCodec.h"
#include "support/DataFolder.h"
#include "support/FileFault.h"

#include <QtTest>
#include <cstring>

namespace {

// Fixtures live under the editors folder of the test data.
QString fixture(const QString &name)
{
    return fixturePath(QStringLiteral("editors/") + name);
}

} // namespace

class TestSmTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tables::resetSmTable();
    }

    void roundTrip()
    {
        DataFolder folder;
        QCOMPARE(tables::readSqMcrFile(fixture(QStringLiteral("good.smd"))), tables::FileRead::Ok);
        SqMcrDataRestore();
        // Read, then restore, then write: writing a file just read must give the same bytes.
        QCOMPARE(WriteSqMcrFile(folder.path(QStringLiteral("out.smd"))), 0);
        QFile f(fixture(QStringLiteral("good.smd")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(folder.read(QStringLiteral("out.smd")), f.readAll());
        // After the restore the two tables agree, so the compare finds nothing.
        QCOMPARE(SqMcrDataToText(), 0);
    }

    void clearedTableFile()
    {
        DataFolder folder;
        ClearSqMcrData();
        QCOMPARE(WriteSqMcrFile(folder.path(QStringLiteral("c.smd"))), 0);
        const QList<QByteArray> lines = folder.read(QStringLiteral("c.smd")).split('\n');
        // split leaves an empty piece after the final newline, hence the -1. The 342 lines are 2
        // fixed lines plus 20 macro blocks of 17 lines each (a number line and 16 steps).
        QCOMPARE(lines.size() - 1, 342);
        // Lines end in CRLF, so each piece keeps its \r. Index 2 is macro 1's number line, and
        // index 3 is its first cleared step.
        QCOMPARE(lines.at(2), QByteArray("\"1\"\r"));
        QCOMPARE(lines.at(3), QByteArray("0,0\r"));
    }

    // Blocks of macros 2 and 11 only: END data is kept as read and zeroed by the restore; the
    // other macros keep the edited values and count as different.
    void partialFile()
    {
        // An edited value for macro 5, which five.smd does not hold.
        gSmData[0][2 * 4] = 3;
        gSmData[0][2 * 4 + 1] = 2;
        tables::RecordCount count;
        QCOMPARE(tables::readSqMcrFile(fixture(QStringLiteral("five.smd")), &count), tables::FileRead::Ok);
        QCOMPARE(count.held, 2);
        QCOMPARE(gSmDataIn[5][2 * 1], 5);
        QCOMPARE(gSmDataIn[5][2 * 1 + 1], 7);
        QCOMPARE(gSmDataIn[0][2 * 10 + 1], 7);
        // Macro 5, missing from the file, keeps the edited 3 in the incoming table.
        QCOMPARE(gSmDataIn[0][2 * 4], 3);

        QCOMPARE(SqMcrDataToText(), 1);
        // Macros absent from the file count as different, so the list starts with macro 1.
        QCOMPARE(gSmVerifyList.left(12), QStringLiteral(" 1, 2, 3, 4,"));

        SqMcrDataRestore();
        QCOMPARE(gSmData[0][2 * 10 + 1], 0);
        QCOMPARE(gSmDataIn[0][2 * 10 + 1], 0);
        QCOMPARE(gSmData[3][2 * 1 + 1], 7);
        QCOMPARE(gSmData[0][2 * 4], 3);
        // Once the incoming table is marked complete, the same tables compare equal.
        MarkSmDataInComplete();
        QCOMPARE(SqMcrDataToText(), 0);
        QVERIFY(gSmVerifyList.isEmpty());
    }

    void compareIgnoresEndData()
    {
        // Worked case: the second value of macro 8's pair, where both first values are 0, differs
        // (9 against 0), yet the compare returns 0.
        gSmData[4][2 * 7 + 1] = 9;
        QCOMPARE(SqMcrDataToText(), 0);
        // A differing first value does count: macro 8 is listed.
        gSmDataIn[4][2 * 7] = 15;
        QCOMPARE(SqMcrDataToText(), 1);
        QCOMPARE(gSmVerifyList, QStringLiteral(" 8,"));
        gSmDataIn[4][2 * 7] = 0;
        // Macro 2 has equal first values (5) but different second values (4 against 0), which
        // counts. Macro 11 differs in a first value (6 against 0).
        gSmData[2][2 * 1] = gSmDataIn[2][2 * 1] = 5;
        gSmData[2][2 * 1 + 1] = 4;
        gSmData[3][2 * 10] = 6;
        QCOMPARE(SqMcrDataToText(), 1);
        QCOMPARE(gSmVerifyList, QStringLiteral(" 2, 11,"));
    }

    void rejections_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("headerMessage");

        QTest::newRow("empty") << "empty.pmt" << false;
        QTest::newRow("group header") << "grp.smd" << true;
        QTest::newRow("two-axis controller") << "k2.smd" << true;
        QTest::newRow("macro 21") << "macro21.smd" << false;
        QTest::newRow("macro 0") << "macro0.smd" << false;
        QTest::newRow("block cut short") << "cut.smd" << false;
        QTest::newRow("missing") << "absent.smd" << false;
    }

    void rejections()
    {
        QFETCH(QString, file);
        QFETCH(bool, headerMessage);

        // Values at both corners of the incoming table, copied as a snapshot, show whether a
        // refused read wrote anything.
        gSmDataIn[0][0] = 4;
        gSmDataIn[15][39] = 3;
        int before[kSmSteps + 1][2 * kSmMacros + 1];
        std::memcpy(before, gSmDataIn, sizeof before);

        // The reader tells nothing: the road to the box (tables::readReported) tells a file of
        // another kind, naming it and its first line.
        platform::DialogScript script;
        // Files of another kind are Rejected, the missing file is IoFailed, and any other fault is
        // Damaged.
        QCOMPARE(tables::readSqMcrFile(fixture(file)), headerMessage                    ? tables::FileRead::Rejected
                                                        : file == QLatin1String("absent.smd") ? tables::FileRead::IoFailed
                                                                                              : tables::FileRead::Damaged);
        QCOMPARE(script.prompts(), QStringList{});
        if (headerMessage)
            QCOMPARE(tables::rejectedFileText(), rejectedDataFileBox(23, fixture(file)));
        QVERIFY(std::memcmp(before, gSmDataIn, sizeof before) == 0);
    }

    // Every line blanked, removed and doubled, and the counts of line 2 changed: each refusal
    // names the damaged line as every reader does (a step missing or added on its macro's
    // number line), and the incoming table is unchanged. The counts' values play no part.
    void lineFaults_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("line"); // 0: read
        const QByteArray good = fileBytes(fixture(QStringLiteral("good.smd")));
        FileLayout layout;
        layout.fixedLines = 2;
        for (int m = 0; m < kSmMacros; ++m)
            layout.blocks.append({3 + m * (kSmSteps + 1), kSmSteps});
        // lineFaultCopies gives blanked, removed and doubled versions of each line in that layout.
        QList<FileCopy> copies = lineFaultCopies(good, layout);
        for (int item = 0; item < 3; ++item)
            copies << countFaultCopies(good, 2, item, false);
        for (const FileCopy &copy : copies)
            QTest::newRow(qPrintable(copy.name)) << copy.bytes << copy.line;
        for (const auto &[name, to] : {std::pair{"steps 15", "\r\n15,2,20\r\n"}, std::pair{"macros 19", "\r\n16,2,19\r\n"},
                                       std::pair{"macros 2 with a blank", "\r\n16,2,2 \r\n"}})
            QTest::newRow(name) << QByteArray(good).replace("\r\n16,2,20\r\n", to) << 0;
    }
    void lineFaults()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, line);
        gSmDataIn[0][0] = 4;
        gSmDataIn[15][39] = 3;
        int before[kSmSteps + 1][2 * kSmMacros + 1];
        std::memcpy(before, gSmDataIn, sizeof before);
        DataFolder folder;
        folder.write(QStringLiteral("f.smd"), contents);
        // Clear the last damaged line so a good read can be checked to report 0.
        platform::noteDamagedLine(0);
        const tables::FileRead read = tables::readSqMcrFile(folder.path(QStringLiteral("f.smd")));
        QCOMPARE(read, line ? tables::FileRead::Damaged : tables::FileRead::Ok);
        QCOMPARE(platform::lastReadDamagedLine(), line);
        if (line)
            QVERIFY(std::memcmp(before, gSmDataIn, sizeof before) == 0);
    }

    void headerOnlyReads()
    {
        tables::RecordCount count;
        QCOMPARE(tables::readSqMcrFile(fixture(QStringLiteral("headonly.smd")), &count), tables::FileRead::Ok);
        // With no blocks in the file, the first and last macros are both marked missing.
        QVERIFY(gSmDataInMissing[0] && gSmDataInMissing[19]);
        // Line 2 names 20 macros; none follows it.
        QCOMPARE(count.named, 20);
        QCOMPARE(count.held, 0);
        QCOMPARE(count.lastLine, 2);
    }
};

QTEST_GUILESS_MAIN(TestSmTable)
#include "tst_SmTable.moc"
