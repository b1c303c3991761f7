/*
 * Exercises the position-file reader, writer and their helpers through data-driven Qt Test slots.
 * Write tests build an image from goldenTable and compare the written bytes with fixture files.
 * Read tests start from marker() so that any refused read can be seen to leave the image
 * unchanged. parsePosiFile takes text directly, while readPosiFile takes a path and so also covers
 * byte decoding, file size and a missing file. Each result carries a status and, for damage, the
 * position or line at fault; posLine and kHead assemble small files by hand in the same quoted,
 * comma-separated, CR LF layout.
 */
#include "positions/PosiFile.h"

#include "support/DataFolder.h"
#include "support/FileFault.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using positions::PosiFileStatus;

// Needed so PosiFileStatus can be a QTest column and pass through QFETCH.
Q_DECLARE_METATYPE(positions::PosiFileStatus)

namespace {

QString fixture(const QString &name)
{
    // QZ_FIXTURES_DIR must expand to a string literal, since it is joined to the folder name at
    // compile time.
    return QStringLiteral(QZ_FIXTURES_DIR "/positions/") + name;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so a missing output compares unequal to
    // any non-empty fixture.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills items from index 0 in list order and puts the comment in the last item; items not listed
// stay default QVariants, as in marker's line with its one number.
PosiFileLine line(int no, std::initializer_list<QVariant> numbers, const QString &comment)
{
    PosiFileLine l;
    l.no = no;
    int i = 0;
    for (const QVariant &v : numbers)
        l.items[i++] = v;
    l.items[kPosiFileItems - 1] = comment;
    return l;
}

// The table the golden fixture was written from by hand: numbers as the check leaves them.
PosiFileImage goldenTable()
{
    PosiFileImage img;
    // The third designation is left empty; its type is still NEW, as posiFileTypeItem gives for an
    // empty designation.
    const QString dev[4] = {QStringLiteral("QZ- 28L- 50E_"), QStringLiteral("QZ- 42D-100  "),
                            QString(), QStringLiteral("QZ-E35L-200E ")};
    const QString types[4] = {QStringLiteral("OLD"), QStringLiteral("NEW"),
                              QStringLiteral("NEW"), QStringLiteral("NEW")};
    for (int a = 0; a < 4; ++a) {
        img.dev[a] = dev[a];
        img.newOld[a] = types[a];
    }
    img.lines << line(1, {30, 3, 0, 1200.0, 30, 2, 1, 0, 30, 3, 0, 0, 60, 1, 3, 150.0, 0, 1, 20},
                      QStringLiteral("原点 A"))
              << line(2, {1, 1, 3, 0.0, 60, 2, 2, 262143.0, 30, 3, 0, 0, 30, 3, 0, 0, 1, 3, 0},
                      QString())
              << line(3, {30, 3, 0, 5.0, 30, 2, 0, 10.0, 30, 3, 0, 0, 30, 3, 0, 7.0, 0, 0, 0},
                      QStringLiteral("  blank, comma"));
    return img;
}

// An image with one marker, to see that a failed read leaves the image alone.
PosiFileImage marker()
{
    PosiFileImage img;
    img.dev[0] = QStringLiteral("untouched");
    // Position 7 and dev[0] are what later checks look for to tell that the image was not
    // replaced.
    img.lines << line(7, {1}, QStringLiteral("kept"));
    return img;
}

// Model line, four designations and four types, each ended by CR LF like posLine's output.
const char *kHead = "\"QZ-K4\"\r\n\"QZ- 28L- 50E_\",\"\",\"\",\"\"\r\n\"OLD\",\"NEW\",\"NEW\",\"NEW\"\r\n";

// Gives the number field as passed, then items - 1 quoted " 1" fields, then "c" in the next
// column. With the default 20 that is 19 numbers and the comment, so posLine("2", 19) puts "c" in
// the last numeric column and leaves the comment out.
QString posLine(const QString &no, int items = 20)
{
    QStringList parts{no};
    for (int i = 0; i < items - 1; ++i)
        parts << QStringLiteral("\" 1\"");
    if (items > 0)
        parts << QStringLiteral("\"c\"");
    return parts.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

class TestPosiFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writerMatchesGolden();
    void fixturesOpen_data();
    void fixturesOpen();
    void roundTrip();
    void typeLine_data();
    void typeLine();
    void fileBytes_data();
    void fileBytes();
    void badFiles_data();
    void badFiles();
    void fieldNotANumber_data();
    void fieldNotANumber();
    void missingFileIsRetryable();
    void numberText_data();
    void numberText();
    void nonNumberRefusesWrite();
    void commentGuard();
    void typeItemRule_data();
    void typeItemRule();
    void unusedDesignation_data();
    void unusedDesignation();
    void failedWriteKeepsOldFile();
    void lineFaults_data();
    void lineFaults();
};

// The byte comparison checks the code page, quoting, number text and line ends all at once; on
// failure the writer's error text is shown.
void TestPosiFile::writerMatchesGolden()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.qzd"));
    QString error;
    QVERIFY2(positions::writePosiFile(path, goldenTable(), &error), qPrintable(error));
    QCOMPARE(bytesOf(path), bytesOf(fixture(QStringLiteral("golden.qzd"))));
}

void TestPosiFile::fixturesOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("earlier");
    // All three fixtures hold the same table; the earlier layout has no types line, so the reader
    // reports every type as OLD.
    QTest::newRow("Windows-31J") << "golden.qzd" << false;
    QTest::newRow("UTF-8") << "golden_utf8.qzd" << false;
    QTest::newRow("earlier layout") << "earlier.qzd" << true;
}

void TestPosiFile::fixturesOpen()
{
    QFETCH(QString, file);
    QFETCH(bool, earlier);
    PosiFileImage img;
    const auto r = positions::readPosiFile(fixture(file), img);
    QVERIFY2(r.status == PosiFileStatus::Read, qPrintable(r.detail));

    const PosiFileImage want = goldenTable();
    QCOMPARE(img.earlierLayout, earlier);
    for (int a = 0; a < 4; ++a) {
        QCOMPARE(img.dev[a], want.dev[a]);
        QCOMPARE(img.newOld[a], earlier ? QStringLiteral("OLD") : want.newOld[a]);
    }
    // Positions run from 1 to 3 in every fixture, which noFrom and noTo must report.
    QCOMPARE(img.noFrom(), 1);
    QCOMPARE(img.noTo(), 3);
    QCOMPARE(img.lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(img.lines[i].no, want.lines[i].no);
        // Quoted items come back as texts, with the blank they were written with.
        for (int c = 0; c < kPosiFileItems - 1; ++c)
            QCOMPARE(img.lines[i].items[c],
                     QVariant(positions::posiFileNumberText(want.lines[i].items[c])));
        QCOMPARE(img.lines[i].items[kPosiFileItems - 1].toString(),
                 want.lines[i].items[kPosiFileItems - 1].toString());
    }
}

// Reading keeps each number as its text, so writing it back must reproduce the fixture byte for
// byte with nothing reformatted.
void TestPosiFile::roundTrip()
{
    QTemporaryDir dir;
    PosiFileImage img;
    QCOMPARE(positions::readPosiFile(fixture(QStringLiteral("golden.qzd")), img).status,
             PosiFileStatus::Read);
    const QString path = dir.filePath(QStringLiteral("again.qzd"));
    QVERIFY(positions::writePosiFile(path, img));
    QCOMPARE(bytesOf(path), bytesOf(fixture(QStringLiteral("golden.qzd"))));
}

void TestPosiFile::typeLine_data()
{
    QTest::addColumn<QString>("afterDesignations");
    QTest::addColumn<QStringList>("expected");

    // One item of NEW or OLD is enough to keep the line as types, and the other three are kept as
    // written, empty included.
    QTest::newRow("one NEW keeps the line")
        << "\"NEW\",\"x\",\"\",\"old\"\r\n" + posLine("4") << QStringList{"NEW", "x", "", "old"};
    QTest::newRow("one OLD keeps the line")
        << "\"a\",\"b\",\"c\",\"OLD\"\r\n" + posLine("4") << QStringList{"a", "b", "c", "OLD"};
    // What the reader first takes for types is the first position line, read again.
    QTest::newRow("earlier layout") << posLine("4") << QStringList{"OLD", "OLD", "OLD", "OLD"};
}

void TestPosiFile::typeLine()
{
    QFETCH(QString, afterDesignations);
    QFETCH(QStringList, expected);
    // The designations are empty, so only the types line differs between rows; every row ends with
    // position 4, whose first item and comment are checked below.
    const QString text = QStringLiteral("\"QZ-K4\"\r\n\"\",\"\",\"\",\"\"\r\n") + afterDesignations;
    PosiFileImage img;
    const auto r = positions::parsePosiFile(text, img);
    QVERIFY2(r.status == PosiFileStatus::Read, qPrintable(r.detail));
    // newOld is a fixed array of four, copied into a list for the comparison.
    QCOMPARE(QStringList(std::begin(img.newOld), std::end(img.newOld)), expected);
    QCOMPARE(img.lines.size(), 1);
    QCOMPARE(img.lines[0].no, 4);
    QCOMPARE(img.lines[0].items[0], QVariant(QStringLiteral(" 1")));
    QCOMPARE(img.lines[0].items[19], QVariant(QStringLiteral("c")));
}

void TestPosiFile::fileBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PosiFileStatus>("status");
    QTest::addColumn<QString>("comment"); // of position 1

    QTest::newRow("half-width kana in Windows-31J, valid as UTF-8")
        << "kana_sjis.qzd" << PosiFileStatus::Read << QStringLiteral("ﾃｽ ﾖｺ ﾊｲ");
    QTest::newRow("Japanese and e-acute in UTF-8")
        << "mixed_utf8.qzd" << PosiFileStatus::Read << QStringLiteral("原点 é");
    QTest::newRow("Windows-31J ended by Ctrl-Z")
        << "ctrlz_sjis.qzd" << PosiFileStatus::Read << QStringLiteral("原点 A");
    // "<big>" is no fixture; fileBytes builds that file itself.
    QTest::newRow("larger than any position file") << "<big>" << PosiFileStatus::Damaged << QString();
}

void TestPosiFile::fileBytes()
{
    QFETCH(QString, file);
    QFETCH(PosiFileStatus, status);
    QFETCH(QString, comment);
    QTemporaryDir dir;
    QString path = fixture(file);
    if (file == QLatin1String("<big>")) {
        // A good file padded (sparse) beyond the limit.
        path = dir.filePath(QStringLiteral("big.qzd"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("golden.qzd")), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Resizing to 17 MiB pads the copy far past any position file, and the reader must refuse
        // it as Damaged.
        QVERIFY(f.resize(17 * 1024 * 1024));
    }
    // Starting from marker lets a refused read show that the image was left as it was.
    PosiFileImage img = marker();
    const auto r = positions::readPosiFile(path, img);
    QCOMPARE(r.status, status);
    if (status != PosiFileStatus::Read) {
        QCOMPARE(img.dev[0], QStringLiteral("untouched"));
        return;
    }
    QCOMPARE(img.lines.size(), 3);
    QCOMPARE(img.lines[0].items[kPosiFileItems - 1].toString(), comment);
}

void TestPosiFile::badFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PosiFileStatus>("status");

    const QString head = QString::fromLatin1(kHead);
    // Rejected marks text that is not a position file for this model, and Damaged marks a position
    // file that breaks a rule.
    QTest::newRow("other model") << "\"QZ-K2\"\r\n\"\",\"\",\"\",\"\"\r\n" + posLine("1")
                                 << PosiFileStatus::Rejected;
    // A file of no item is damaged from its first line, not another program's file: the box
    // tells an empty one as empty.
    QTest::newRow("empty file") << QString() << PosiFileStatus::Damaged;
    QTest::newRow("blank lines alone") << QStringLiteral(" \r\n\r\n") << PosiFileStatus::Damaged;
    QTest::newRow("binary junk") << QStringLiteral("\x01\x02PK\x03") << PosiFileStatus::Rejected;
    // The numbers 0, 1000, -1, 2.5 and a quoted word are each refused as position numbers, as are
    // a repeated number and a drop in the order.
    QTest::newRow("number 0") << head + posLine("0") << PosiFileStatus::Damaged;
    QTest::newRow("number 1000") << head + posLine("1000") << PosiFileStatus::Damaged;
    QTest::newRow("number -1") << head + posLine("-1") << PosiFileStatus::Damaged;
    QTest::newRow("number not whole") << head + posLine("2.5") << PosiFileStatus::Damaged;
    QTest::newRow("number a word") << head + posLine("\"x\"") << PosiFileStatus::Damaged;
    QTest::newRow("descending") << head + posLine("5") + posLine("4") << PosiFileStatus::Damaged;
    QTest::newRow("duplicate") << head + posLine("5") + posLine("5") << PosiFileStatus::Damaged;
    // posLine("2", 12) gives eleven numbers and "c", short of a full line.
    QTest::newRow("line cut short") << head + posLine("1") + posLine("2", 12)
                                    << PosiFileStatus::Damaged;
    QTest::newRow("last line without comment nor line end")
        << head + posLine("1") + posLine("2", 19).chopped(2) << PosiFileStatus::Damaged;
    QTest::newRow("last line without comment") << head + posLine("1") + posLine("2", 19)
                                               << PosiFileStatus::Damaged;
    // Removing the comment's closing quote leaves a quoted field open to the end of the text.
    QTest::newRow("unclosed quote")
        << head + posLine("1").replace(QStringLiteral("\"c\""), QStringLiteral("\"c"))
        << PosiFileStatus::Damaged;
    QTest::newRow("no position line") << head << PosiFileStatus::Damaged;
    // Only upper-case NEW and OLD count as types; these lower and mixed-case ones make the file
    // damaged rather than the earlier layout.
    QTest::newRow("lower-case types")
        << "\"QZ-K4\"\r\n\"\",\"\",\"\",\"\"\r\n\"new\",\"old\",\"New\",\"Old\"\r\n" + posLine("1")
        << PosiFileStatus::Damaged;
    QTest::newRow("designations cut short") << "\"QZ-K4\"\r\n\"a\",\"b\"\r\n"
                                            << PosiFileStatus::Damaged;
    // The program's other files: not position files, whatever follows their first line.
    QTest::newRow("a parameter file") << "\"QZ-K4\",\"PRM\"\r\n\"HOME\",6,4\r\n" << PosiFileStatus::Rejected;
    QTest::newRow("a group file") << "\"QZ-K4\",\"GRP\"\r\n1,2,3,4,5\r\n" << PosiFileStatus::Rejected;
    QTest::newRow("a macro file") << "\"QZ-K4\",\"SM\"\r\n1,2,3,4,5\r\n" << PosiFileStatus::Rejected;
}

// A numeric field is read as a typed cell of its column is: wholly a number of the column's
// form, or the file is damaged and the broken position named; never the number its text
// begins with.
void TestPosiFile::fieldNotANumber_data()
{
    QTest::addColumn<int>("item"); // 0 to 18, table columns
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("taken");
    // Rows with taken false expect Damaged at position 3. Rows with taken true expect the value
    // read to equal the field with its quotes removed and trimmed.
    QTest::newRow("posi 10x00") << 3 << "\" 10x00\"" << false;
    QTest::newRow("posi blank") << 3 << "\" \"" << false;
    QTest::newRow("posi empty, bare") << 3 << "" << false;
    QTest::newRow("posi 1e3") << 3 << "\"1e3\"" << false;
    QTest::newRow("posi decimal") << 3 << "\" 12.5\"" << false;
    QTest::newRow("VEL too long") << 0 << "\" 100\"" << false;
    QTest::newRow("S/M 0x10") << 18 << "\"0x10\"" << false;
    QTest::newRow("posi 1000") << 3 << "\" 1000\"" << true;
    QTest::newRow("posi bare") << 7 << "250" << true;
    QTest::newRow("VEL -5") << 0 << "\"-5\"" << true; // a number; its range is the check's
}

void TestPosiFile::fieldNotANumber()
{
    QFETCH(int, item);
    QFETCH(QString, field);
    QFETCH(bool, taken);
    // Position 3 is split into fields. Index 0 is the number, so column item sits at item + 1; the
    // comment "c" has no comma, so the split is exact.
    QStringList parts = posLine(QStringLiteral("3")).chopped(2).split(QLatin1Char(','));
    parts[item + 1] = field;
    // Positions 1 and 4 surround the altered line, so the damage is not at either edge of the
    // file.
    const QString text = QString::fromLatin1(kHead) + posLine(QStringLiteral("1")) + parts.join(QLatin1Char(','))
                         + QStringLiteral("\r\n") + posLine(QStringLiteral("4"));
    PosiFileImage img = marker();
    const auto r = positions::parsePosiFile(text, img);
    if (taken) {
        QCOMPARE(r.status, PosiFileStatus::Read);
        // Position 3 is the second line read; for example " 1000" gives 1000 and the bare 250
        // stays 250.
        QCOMPARE(img.lines[1].items[item].toDouble(), field.remove(QLatin1Char('"')).trimmed().toDouble());
        return;
    }
    QCOMPARE(r.status, PosiFileStatus::Damaged);
    // position names the broken position number, 3, and not its line in the file, which is the
    // fifth.
    QCOMPARE(r.position, 3);
    // A refusal leaves marker's single line, number 7, in place.
    QCOMPARE(img.lines.size(), 1);
    QCOMPARE(img.lines[0].no, 7);
}

void TestPosiFile::badFiles()
{
    QFETCH(QString, text);
    QFETCH(PosiFileStatus, status);
    PosiFileImage img = marker();
    const auto r = positions::parsePosiFile(text, img);
    QCOMPARE(r.status, status);
    // Every refusal, Rejected or Damaged, must leave the image as marker made it.
    QCOMPARE(img.dev[0], QStringLiteral("untouched"));
    QCOMPARE(img.lines.size(), 1);
    QCOMPARE(img.lines[0].no, 7);
}

void TestPosiFile::missingFileIsRetryable()
{
    QTemporaryDir dir;
    PosiFileImage img = marker();
    const auto r = positions::readPosiFile(dir.filePath(QStringLiteral("none.qzd")), img);
    // A file that is not there is Failed, kept apart from Damaged and Rejected, and the image
    // stays as it was.
    QCOMPARE(r.status, PosiFileStatus::Failed);
    QCOMPARE(img.dev[0], QStringLiteral("untouched"));
}

void TestPosiFile::numberText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Numbers are written with a leading blank unless negative, and minus zero prints as " 0".
    // Texts that read as numbers pass through unchanged, while words, empty or invalid values and
    // infinity give an empty string.
    QTest::newRow("30") << QVariant(30) << " 30";
    QTest::newRow("zero") << QVariant(0.0) << " 0";
    QTest::newRow("minus zero") << QVariant(-0.0) << " 0";
    QTest::newRow("negative") << QVariant(-150.0) << "-150";
    QTest::newRow("largest pulse") << QVariant(262143.0) << " 262143";
    QTest::newRow("fraction") << QVariant(30.25) << " 30.25";
    QTest::newRow("text as read") << QVariant(QStringLiteral(" 30")) << " 30";
    QTest::newRow("negative text") << QVariant(QStringLiteral("-7")) << "-7";
    QTest::newRow("word") << QVariant(QStringLiteral("abc")) << "";
    QTest::newRow("empty text") << QVariant(QString()) << "";
    QTest::newRow("no value") << QVariant() << "";
    QTest::newRow("infinite") << QVariant(qInf()) << "";
}

void TestPosiFile::numberText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(positions::posiFileNumberText(value), text);
}

void TestPosiFile::nonNumberRefusesWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qzd"));
    PosiFileImage img = goldenTable();
    // Item 5 of position 2 becomes a word, which the writer must refuse.
    img.lines[1].items[5] = QStringLiteral("two");
    QString error;
    QVERIFY(!positions::writePosiFile(path, img, &error));
    QVERIFY(error.contains(QStringLiteral("position 2")));
    // The refusal comes before any file is created at the path.
    QVERIFY(!QFile::exists(path));
}

void TestPosiFile::commentGuard()
{
    PosiFileImage img = goldenTable();
    // A comment with double quotes, a tab and a CR LF is written with single quotes and one blank
    // for each of the tab, CR and LF, giving "say 'hi' now  end".
    img.lines[0].items[kPosiFileItems - 1] = QStringLiteral("say \"hi\"\tnow\r\nend");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.qzd"));
    QVERIFY(positions::writePosiFile(path, img));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains(",\"say 'hi' now  end\"\r\n"));
    PosiFileImage back;
    QCOMPARE(positions::readPosiFile(path, back).status, PosiFileStatus::Read);
    QCOMPARE(back.lines[0].items[kPosiFileItems - 1].toString(), QStringLiteral("say 'hi' now  end"));
    // Getting three lines back shows that the line break in the comment did not split position 1.
    QCOMPARE(back.lines.size(), 3);
}

void TestPosiFile::typeItemRule_data()
{
    QTest::addColumn<QString>("designation");
    QTest::addColumn<bool>("unused");
    QTest::addColumn<bool>("newType");
    QTest::addColumn<QString>("type");
    // OLD comes only for a used axis that has a designation and is not new type; an unused axis or
    // an empty designation gives NEW whatever newType says.
    QTest::newRow("old type") << "QZ- 28L- 50E_" << false << false << "OLD";
    QTest::newRow("new type") << "QZ- 28L- 50E_" << false << true << "NEW";
    QTest::newRow("unused axis") << "" << true << false << "NEW";
    QTest::newRow("unused, stale label") << "QZ- 28L- 50E_" << true << false << "NEW";
    QTest::newRow("empty designation") << "" << false << false << "NEW";
}

void TestPosiFile::typeItemRule()
{
    QFETCH(QString, designation);
    QFETCH(bool, unused);
    QFETCH(bool, newType);
    QFETCH(QString, type);
    QCOMPARE(positions::posiFileTypeItem(designation, unused, newType), type);
}

void TestPosiFile::unusedDesignation_data()
{
    QTest::addColumn<QString>("designation");
    QTest::addColumn<bool>("unused");
    QTest::newRow("empty") << "" << true;
    // A designation is unused when it is empty or only asterisks, with blanks around them allowed;
    // an asterisk among other text does not count.
    QTest::newRow("asterisks") << "************" << true;
    QTest::newRow("asterisks with blanks") << " ***** " << true;
    QTest::newRow("designation") << "QZ- 28L- 50E_" << false;
    QTest::newRow("asterisk inside") << "QZ-*" << false;
}

void TestPosiFile::unusedDesignation()
{
    QFETCH(QString, designation);
    QFETCH(bool, unused);
    QCOMPARE(positions::isUnusedDesignation(designation), unused);
}

void TestPosiFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.qzd"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    {
        // The disk refuses the bytes; the file that was there must survive.
        FileSizeLimit limit(64);
        QString error;
        QVERIFY(!positions::writePosiFile(path, goldenTable(), &error));
        QVERIFY(!error.isEmpty());
    }
    // The old contents must survive, so the writer may not disturb the target until the new bytes
    // are fully written.
    QCOMPARE(bytesOf(path), QByteArray("old contents"));

    // A comment the file's code page cannot hold fails the write the same way.
    PosiFileImage img = goldenTable();
    img.lines[0].items[kPosiFileItems - 1] = QStringLiteral("\U0001F600");
    QVERIFY(!positions::writePosiFile(path, img));
    QCOMPARE(bytesOf(path), QByteArray("old contents"));
}


// Every line of a position file blanked, removed and doubled: each refusal names the damaged line
// (a blank designation or types line is damage there, never the earlier layout nor a box naming
// no line), and the image is untouched. A file of every other kind is told as such on line 1.
void TestPosiFile::lineFaults_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<PosiFileStatus>("status");
    QTest::addColumn<int>("line");
    const QByteArray good = kHead + posLine(QStringLiteral("1")).toLatin1() + posLine(QStringLiteral("2")).toLatin1()
                            + posLine(QStringLiteral("3")).toLatin1();
    FileLayout layout;
    layout.fixedLines = 3;
    layout.freeFrom = 4;
    layout.freeInOrder = true;
    layout.optionalLine = 3; // without it, the earlier layout
    for (const FileCopy &copy : lineFaultCopies(good, layout))
        QTest::newRow(qPrintable(copy.name)) << copy.bytes << PosiFileStatus::Damaged << copy.line;
    QTest::newRow("designations of one item") << QByteArray(good).replace(",\"\",\"\",\"\"\r\n", "\r\n")
                                              << PosiFileStatus::Damaged << 2;
    QTest::newRow("designations of three items") << QByteArray(good).replace(",\"\",\"\",\"\"\r\n", ",\"\",\"\"\r\n")
                                                 << PosiFileStatus::Damaged << 2;
    QTest::newRow("designations of five items") << QByteArray(good).replace(",\"\",\"\",\"\"\r\n", ",\"\",\"\",\"\",\"\"\r\n")
                                                << PosiFileStatus::Damaged << 2;
    for (const char *other : {"editors/good.pmt", "editors/good.grp", "editors/good.smd", "actuators/good.lst",
                              "editors/std/w4nqzstpr.lst", "editors/std/w4qzstpr.lst", "editors/std/w4cmstpr.lst",
                              "link/errors_ok.lst"})
        QTest::newRow(other) << ::fileBytes(fixturePath(QLatin1String(other))) << PosiFileStatus::Rejected << 1;
}

void TestPosiFile::lineFaults()
{
    QFETCH(QByteArray, contents);
    QFETCH(PosiFileStatus, status);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.qzd"));
    // The bytes go through a real file, so readPosiFile's decoding is part of each case.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();
    PosiFileImage img = marker();
    const auto r = positions::readPosiFile(path, img);
    QCOMPARE(r.status, status);
    // line counts file lines from 1, header included, unlike the position number checked in
    // fieldNotANumber.
    QCOMPARE(r.line, line);
    QCOMPARE(img.dev[0], QStringLiteral("untouched"));
    QCOMPARE(img.lines.size(), 1);
}

// No GUI is needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestPosiFile)
#include "tst_posifile.moc"
