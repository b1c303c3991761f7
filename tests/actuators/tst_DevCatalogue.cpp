#include "actuators/DevCatalogue.h"
#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "support/DataFolder.h"
#include "support/FileFault.h"

#include <QtTest>
#include <optional>

namespace {

QString catalogue(const QString &name)
{
    return fixturePath(QStringLiteral("actuators/") + name);
}

// A catalogue of n rows of one size and speed, strokes 10, 11, ...
QByteArray generatedCatalogue(int count, int rows)
{
    QByteArray out = QByteArray::number(count) + "\r\n";
    for (int r = 0; r < rows; ++r)
        out += "\" 28L-" + QByteArray::number(10 + r).rightJustified(3, '0') + "\",2,400,1,1\r\n";
    return out;
}

// A catalogue of six sizes in runs, as the maker's lists it: 33 rows, the last size on the
// last row alone.
QByteArray catalogueInRuns()
{
    QByteArray out = "33\r\n";
    const QList<std::pair<QByteArray, int>> runs = {{" 20", 5}, {" 28", 6}, {" 35", 6}, {" 42", 6}, {"E35", 9}, {" 99", 1}};
    for (const auto &[size, rows] : runs)
        for (int r = 0; r < rows; ++r)
            out += "\"" + size + "L-" + QByteArray::number(50 * (r + 1)).rightJustified(3, '0') + "\",2,400,1,1\r\n";
    return out;
}

} // namespace

class TestDevCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        actuators::resetDevCatalogue();
    }

    void readDevList_data()
    {
        QTest::addColumn<QString>("file");        // a fixture, or "<contents>"
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("box");         // empty: read; "<path>" for the catalogue's path
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("sizes");
        QTest::addColumn<QString>("firstSize");

        const auto damaged = [](int line) {
            return damageText({QString(), {}, FileVerdict::Damaged, line}, QStringLiteral("<path>"))
                   + QStringLiteral("\r\n") + LoadResText(3051);
        };
        const QByteArray none;
        QTest::newRow("good") << "good.lst" << none << "" << 7 << 5 << " 28";
        QTest::newRow("count 0") << "count0.lst" << none << "" << 0 << 0 << "";
        // A count that is no number is damage on its line, never an empty catalogue.
        QTest::newRow("count not a number") << "notanumber.lst" << none << damaged(1) << 0 << 0 << "";
        QTest::newRow("count abc alone") << "<contents>" << QByteArray("abc\r\n") << damaged(1) << 0 << 0 << "";
        QTest::newRow("count abc before a row")
            << "<contents>" << QByteArray("abc\r\n\" 28L-050\",2,400,1,1\r\n") << damaged(1) << 0 << 0 << "";
        // A size code changed inside its size's run makes a seventh size: the changed row is
        // named, not the last row, which is whole.
        const QByteArray runs = catalogueInRuns();
        QTest::newRow("six sizes in runs") << "<contents>" << runs << "" << 33 << 6 << " 20";
        QTest::newRow("size code changed on line 3")
            << "<contents>" << QByteArray(runs).replace("\" 20L-100\"", "\" 2xL-100\"") << damaged(3) << 0 << 0 << "";
        // The first and the last row of each run of one size (the run of one row aside, whose
        // change makes no seventh size): the changed row is named, whichever end it stands at.
        const QList<std::pair<QByteArray, int>> ends = {
            {" 20L-050", 2},  {" 20L-250", 6},  {" 28L-050", 7},  {" 28L-300", 12}, {" 35L-050", 13},
            {" 35L-300", 18}, {" 42L-050", 19}, {" 42L-300", 24}, {"E35L-050", 25}, {"E35L-450", 33}};
        for (const auto &[code, line] : ends) {
            QByteArray changedCode = code;
            changedCode[1] = 'x';
            QTest::newRow(qPrintable(QStringLiteral("size code changed at a run's end, line %1").arg(line)))
                << "<contents>" << QByteArray(runs).replace("\"" + code + "\"", "\"" + changedCode + "\"")
                << damaged(line) << 0 << 0 << "";
        }
        // Runs of two rows and of one row: a size code changed in a run of two is named
        // (the row left of its run is the sound one); in a run of one it brings no seventh size
        // and reads.
        for (const int runRows : {1, 2}) {
            QByteArray sized = QByteArray::number(6 * runRows) + "\r\n";
            QList<QByteArray> codes;
            for (const QByteArray size : {" 20", " 28", " 35", " 42", "E35", " 99"})
                for (int r = 0; r < runRows; ++r) {
                    codes << size + "L-" + QByteArray::number(50 * (r + 1)).rightJustified(3, '0');
                    sized += "\"" + codes.last() + "\",2,400,1,1\r\n";
                }
            QTest::newRow(qPrintable(QStringLiteral("runs of %1").arg(runRows)))
                << "<contents>" << sized << "" << 6 * runRows << 6 << " 20";
            for (int r = 0; r < codes.size(); ++r) {
                QByteArray changedCode = codes.at(r);
                changedCode[1] = 'x';
                const QByteArray changed = QByteArray(sized).replace("\"" + codes.at(r) + "\"", "\"" + changedCode + "\"");
                QTest::newRow(qPrintable(QStringLiteral("runs of %1, size code changed on line %2").arg(runRows).arg(r + 2)))
                    << "<contents>" << changed << (runRows == 1 ? QString() : damaged(r + 2)) << (runRows == 1 ? 6 : 0)
                    << (runRows == 1 ? 6 : 0) << (runRows == 1 ? (r == 0 ? " x0" : " 20") : "");
            }
        }
        // The catalogue that comes with the program, its first row's size code changed.
        QTest::newRow("shipped catalogue, line 2 as \" x8L-050\"")
            << "<contents>"
            << fileBytes(QStringLiteral(QZ_DATA_DIR "/nqzdevice.lst")).replace("\" 28L-050\"", "\" x8L-050\"")
            << damaged(2) << 0 << 0 << "";
        // Only nothing at the path is missing; a link to nothing, a folder or a file this user
        // may not read cannot be read, and the box says why.
        for (const auto &[name, how] : {std::pair{"no read permission", Unreadable::NoPermission},
                                        std::pair{"link to nothing", Unreadable::LinkToNothing},
                                        std::pair{"folder", Unreadable::Folder}})
            QTest::newRow(name) << QStringLiteral("<%1>").arg(int(how)) << fileBytes(catalogue(QStringLiteral("good.lst")))
                                << unreadableText(how, QStringLiteral("<path>")) + QStringLiteral("\r\n") + LoadResText(3051)
                                << 0 << 0 << "";
        QTest::newRow("six sizes") << "sixsizes.lst" << none << "" << 6 << 6 << " 20";
        QTest::newRow("seven speeds of one size") << "sevenspeeds.lst" << none << "" << 8 << 2 << " 28";
        QTest::newRow("unquoted code loses its blank") << "unquoted.lst" << none << "" << 1 << 1 << "28L";
        // Only a catalogue that is not there is told as missing.
        QTest::newRow("missing") << "absent.lst" << none << ResLines({15, 16}) << 0 << 0 << "";
        QTest::newRow("row over two lines") << "splitrow.lst" << none << damaged(2) << 0 << 0 << "";
        // A count that does not say how many rows follow is damaged on its own line.
        QTest::newRow("fewer rows than count") << "short.lst" << none << damaged(1) << 0 << 0 << "";
        QTest::newRow("seven sizes") << "sevensizes.lst" << none << damaged(8) << 0 << 0 << "";
        QTest::newRow("text not closed") << "unterminated.lst" << none << damaged(2) << 0 << 0 << "";
        // A text closed on the next line carries its row over two lines: damaged where it opens.
        QTest::newRow("text closed on the next line")
            << "<contents>" << QByteArray("2\r\n\" 28L-050\",2,400,1,1\r\n\" 28L-100\",\"2\r\n\",400,1,1\r\n") << damaged(3)
            << 0 << 0 << "";
        // The program only reads the catalogue: an editor's ending reads whole; a row out of
        // its line or a count that is not the rows' is refused with the line named.
        const QByteArray good = fileBytes(catalogue(QStringLiteral("good.lst")));
        FileLayout layout;
        layout.blocks = {{1, 7}};
        for (const FileCopy &copy : editorEndingCopies(good, FileKind::ReadOnly) + listDamageCopies(good, 3, 1)
                                        + wrongCountCopies(good, 1, 0) + overwrittenLastLineCopies(good)
                                        + lineFaultCopies(good, layout) + countFaultCopies(good, 1, 0)
                                        + QList<FileCopy>{damagedHeaderCopy(good), emptyCopy()}) {
            const bool read = copy.verdict == FileVerdict::ReadsWhole;
            QTest::newRow(qPrintable(copy.name))
                << "<contents>" << copy.bytes
                << (read ? QString() : damageText(copy, QStringLiteral("<path>")) + QStringLiteral("\r\n") + LoadResText(3051))
                << (read ? 7 : 0) << (read ? 5 : 0) << (read ? " 28" : "");
        }
    }

    void readDevList()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, box);
        QFETCH(int, rows);
        QFETCH(int, sizes);
        QFETCH(QString, firstSize);

        DataFolder folder;
        std::optional<UnreadablePath> unreadable;
        if (file == QLatin1String("<contents>")) {
            folder.write(QStringLiteral("nqzdevice.lst"), contents);
        } else if (file.startsWith(QLatin1Char('<'))) {
            unreadable.emplace(Unreadable(file.mid(1, file.size() - 2).toInt()), folder.path(QStringLiteral("nqzdevice.lst")),
                               contents);
            QVERIFY(unreadable->ready());
        } else {
            folder.install(catalogue(file), QStringLiteral("nqzdevice.lst"));
        }
        box.replace(QStringLiteral("<path>"), folder.path(QStringLiteral("nqzdevice.lst")));
        const bool fails = !box.isEmpty();
        platform::DialogScript script;
        if (fails)
            script.answer(platform::IdOk);

        QCOMPARE(ReadDevList(), fails ? 1 : 0);
        QCOMPARE(script.prompts(), fails ? QStringList{box} : QStringList{});
        QCOMPARE(gDevListReadFailed[0], fails);
        for (int a = 0; a < kAxisCount; ++a) {
            QCOMPARE(gDevListCount[a], rows);
            QCOMPARE(gDevSizeCount[a], sizes);
            QCOMPARE(gDevSpeedCount[a], 0);
            QCOMPARE(gDevSizeList[a][0], firstSize);
        }
        for (int a = 1; a < kAxisCount; ++a)
            QVERIFY(!gDevListReadFailed[a]);
    }

    // A stray comma anywhere outside the texts, or a row count one off, never moves items from
    // one row to the next: the catalogue is refused, naming the line.
    void strayCommaOrCountNamesItsLine()
    {
        const QByteArray good = fileBytes(catalogue(QStringLiteral("good.lst")));
        DataFolder folder;
        const QString path = folder.path(QStringLiteral("nqzdevice.lst"));
        struct Change
        {
            QString what;
            QByteArray bytes;
            int line; // the line to name
        };
        QList<Change> changed;
        bool quoted = false;
        for (int i = 0; i < good.size(); ++i) {
            const char c = good.at(i);
            if (c == '"')
                quoted = !quoted;
            if (quoted || c == '"' || c == '\n' || c == ',')
                continue;
            QByteArray bytes = good;
            bytes[i] = ',';
            changed.append({QStringLiteral("a comma at byte %1").arg(i), bytes, int(good.left(i).count('\n')) + 1});
        }
        QByteArray countDown = good;
        countDown[0] = '6'; // the last row beyond the count
        QByteArray countUp = good;
        countUp[0] = '8'; // a row fewer than the count
        changed.append({QStringLiteral("count 6"), countDown, 1});
        changed.append({QStringLiteral("count 8"), countUp, 1});
        QCOMPARE(changed.size(), 51 + 2);
        for (const Change &c : changed) {
            folder.write(QStringLiteral("nqzdevice.lst"), c.bytes);
            platform::DialogScript script;
            script.answer(platform::IdOk);
            QVERIFY2(ReadDevList() == 1, qPrintable(c.what));
            QVERIFY2(script.prompts()
                         == QStringList{damageText({QString(), {}, FileVerdict::Damaged, c.line}, path)
                                        + QStringLiteral("\r\n") + LoadResText(3051)},
                     qPrintable(c.what + QStringLiteral(": ") + script.prompts().join(QLatin1Char('|'))));
        }
    }

    void rowBounds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tableResult");
        QTest::addColumn<int>("lookupOfLastRow");

        QTest::newRow("99 rows") << 99 << 99 << 0 << 0;
        QTest::newRow("100 rows") << 100 << 100 << 1 << 0;
    }

    // The fixed tables stop at 99 rows; the look-ups read any number.
    void rowBounds()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(int, tableResult);
        QFETCH(int, lookupOfLastRow);

        DataFolder folder;
        folder.write(QStringLiteral("nqzdevice.lst"), generatedCatalogue(count, rows));
        platform::DialogScript script;
        if (tableResult)
            script.answer(platform::IdOk);
        QCOMPARE(ReadDevList(), tableResult);
        QCOMPARE(DevListLookup3(QStringLiteral(" 28"), QStringLiteral("L"), 10 + rows - 1),
                 lookupOfLastRow);
        QVERIFY(script.unexpected().isEmpty());
    }

    // A failed read leaves every table, list and count as the last good read left them.
    void failedReadChangesNothing()
    {
        DataFolder folder;
        folder.install(catalogue(QStringLiteral("good.lst")), QStringLiteral("nqzdevice.lst"));
        SearchDevList();
        QCOMPARE(gDevSpeedCount[2], 3);

        const QString path = folder.path(QStringLiteral("nqzdevice.lst"));
        const auto damaged = [&](int line) {
            return damageText({QString(), {}, FileVerdict::Damaged, line}, path) + QStringLiteral("\r\n")
                   + LoadResText(3051);
        };
        const QList<std::pair<const char *, QString>> bad = {
            {"short.lst", damaged(1)}, {"sevensizes.lst", damaged(8)}, {"absent.lst", ResLines({15, 16})}};
        for (const auto &[file, box] : bad) {
            folder.remove(QStringLiteral("nqzdevice.lst"));
            folder.install(catalogue(QLatin1String(file)), QStringLiteral("nqzdevice.lst"));
            platform::DialogScript script;
            script.answer(platform::IdOk);
            QCOMPARE(ReadDevList2(2), 1);
            QVERIFY(gDevListReadFailed[2]);
            QCOMPARE(script.prompts(), QStringList{box});
            QCOMPARE(gDevListCount[2], 7);
            QCOMPARE(gDevList[2][4].code, QStringLiteral(" 35D 300"));
            QCOMPARE(gDevSizeCount[2], 5);
            QCOMPARE(gDevSizeList[2][4], QStringLiteral(" 99"));
            QCOMPARE(gDevSpeedCount[2], 3);
        }
        QVERIFY(!gDevListReadFailed[0]);
    }

    void searchDevListKeepsAllSpeeds()
    {
        DataFolder folder;
        folder.install(catalogue(QStringLiteral("sevenspeeds.lst")), QStringLiteral("nqzdevice.lst"));
        platform::DialogScript script;
        SearchDevList();
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(!gDevListReadFailed[0]);
        QCOMPARE(gDevSpeedCount[0], 6);
    }

    void speedListPerSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QStringList>("speeds");

        QTest::newRow("one letter") << "good.lst" << " 28" << QStringList{"L"};
        QTest::newRow("first six of seven") << "sevenspeeds.lst" << " 28"
                                            << QStringList{"L", "H", "D", "M", "S", "T"};
        QTest::newRow("size exact") << "good.lst" << "28 " << QStringList{};
        QTest::newRow("empty catalogue") << "count0.lst" << " 28" << QStringList{};
    }

    void speedListPerSize()
    {
        QFETCH(QString, file);
        QFETCH(QString, size);
        QFETCH(QStringList, speeds);

        DataFolder folder;
        folder.install(catalogue(file), QStringLiteral("nqzdevice.lst"));
        QCOMPARE(ReadDevList2(1), 0);
        SetDevListData(1, size);
        QStringList got;
        for (int i = 0; i < gDevSpeedCount[1]; ++i)
            got << gDevSpeedList[1][i];
        QCOMPARE(got, speeds);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("ppr");
        QTest::addColumn<int>("pg");
        QTest::addColumn<int>("vertical");

        QTest::newRow("first of two equal rows") << " 28" << "L" << 50 << 2 << 400 << 1 << 1;
        QTest::newRow("stroke digits with a blank") << " 35" << "D" << 300 << 8 << 40000 << 2 << 1;
        QTest::newRow("size E35") << "E35" << "L" << 100 << 6 << 400 << 0 << 2;
        QTest::newRow("size without blank") << "28 " << "L" << 50 << 0 << 0 << 99 << 99;
        QTest::newRow("speed case counts") << " 42" << "L" << 100 << 0 << 0 << 99 << 99;
        QTest::newRow("other stroke") << " 28" << "L" << 150 << 0 << 0 << 99 << 99;
    }

    void lookups()
    {
        QFETCH(QString, size);
        QFETCH(QString, speed);
        QFETCH(int, stroke);
        QFETCH(int, lead);
        QFETCH(int, ppr);
        QFETCH(int, pg);
        QFETCH(int, vertical);

        DataFolder folder;
        folder.install(catalogue(QStringLiteral("good.lst")), QStringLiteral("nqzdevice.lst"));
        platform::DialogScript script;
        gCatLead = -1;
        gCatPPR = -1;

        const bool found = lead != 0;
        QCOMPARE(DevListLookup2(size, speed, stroke), found ? 0 : 1);
        QCOMPARE(gCatLead, found ? lead : -1);
        QCOMPARE(int(gCatPPR), found ? ppr : -1);
        QCOMPARE(DevListLookup3(size, speed, stroke), found ? 0 : 1);
        QCOMPARE(DevListLookup4(size, speed, stroke), pg);
        QCOMPARE(DevListLookup5(size, speed, stroke), vertical);
        QVERIFY(script.boxes().isEmpty());
    }

    void lookupFailures()
    {
        DataFolder folder;
        folder.install(catalogue(QStringLiteral("good.lst")), QStringLiteral("nqzdevice.lst"));
        {
            // An option code that is no number fails the look-up that needs it.
            platform::DialogScript script;
            script.answer(platform::IdOk);
            script.answer(platform::IdOk);
            QCOMPARE(DevListLookup4(QStringLiteral(" 99"), QStringLiteral("L"), 100), 99);
            QCOMPARE(DevListLookup5(QStringLiteral(" 99"), QStringLiteral("L"), 100), 99);
            QCOMPARE(DevListLookup3(QStringLiteral(" 99"), QStringLiteral("L"), 100), 0);
            // The catalogue is there: its row is named, never the file told as missing.
            const QString row8 = damageText({QString(), {}, FileVerdict::Damaged, 8},
                                            folder.path(QStringLiteral("nqzdevice.lst")))
                                 + QStringLiteral("\r\n") + LoadResText(3051);
            QCOMPARE(script.prompts(), QStringList({row8, row8}));
        }
        for (const char *bad : {"absent.lst", "bigppr.lst"}) {
            folder.remove(QStringLiteral("nqzdevice.lst"));
            folder.install(catalogue(QLatin1String(bad)), QStringLiteral("nqzdevice.lst"));
            platform::DialogScript script;
            script.answer(platform::IdOk);
            gCatLead = 7;
            gCatPPR = 9;
            QCOMPARE(DevListLookup2(QStringLiteral(" 35"), QStringLiteral("D"), 300), 1);
            QCOMPARE(gCatLead, 7);
            QCOMPARE(int(gCatPPR), 9);
            QCOMPARE(script.prompts(), QStringList({qstrcmp(bad, "absent.lst") == 0
                                                        ? ResLines({15, 16})
                                                        : damageText({QString(), {}, FileVerdict::Damaged, 2},
                                                                     folder.path(QStringLiteral("nqzdevice.lst")))
                                                              + QStringLiteral("\r\n") + LoadResText(3051)}));
        }
    }
};

QTEST_GUILESS_MAIN(TestDevCatalogue)
#include "tst_DevCatalogue.moc"
