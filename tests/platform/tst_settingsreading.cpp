#include "platform/SettingsReading.h"
#include "support/WideEncodings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The program's one reading of the settings file against QSettings, which writes the file's
// lines: where no quote is left open, both read every key alike.
class TestSettingsReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsQSettings_data();
    void readsAsQSettings();
    void lineAfterTheEnd_data();
    void lineAfterTheEnd();
    void encodingsItDoesNotRead_data();
    void encodingsItDoesNotRead();
    void nulBytesMarkAFile_data();
    void nulBytesMarkAFile();
};

namespace {

QString written(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

void TestSettingsReading::readsAsQSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // as both read it

    QTest::newRow("plain") << QByteArray("[Settings]\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("blanks around") << QByteArray("[Settings]\n  PortNo  =  3  \n") << "Settings/PortNo" << "3";
    QTest::newRow("quoted blanks") << QByteArray("[Settings]\nDevSize1=\" 28\"\n") << "Settings/DevSize1" << " 28";
    QTest::newRow("comment after the value") << QByteArray("[Settings]\nPortNo=3 ; my adapter\n") << "Settings/PortNo" << "3";
    QTest::newRow("semicolon quoted") << QByteArray("[Settings]\nNote=\"a;b\"\n") << "Settings/Note" << "a;b";
    QTest::newRow("list") << QByteArray("[Settings]\nNote=a, b ,c\n") << "Settings/Note" << "a,b,c";
    QTest::newRow("quoted comma") << QByteArray("[Settings]\nNote=\"a, b\"\n") << "Settings/Note" << "a, b";
    QTest::newRow("C escapes") << QByteArray("[Settings]\nNote=\\x41\\102\\t\\\"\\\\\n") << "Settings/Note" << "AB\t\"\\";
    QTest::newRow("unknown escape dropped") << QByteArray("[Settings]\nNote=a\\qb\n") << "Settings/Note" << "ab";
    QTest::newRow("continued by a backslash") << QByteArray("[Settings]\nNote=ab\\\ncd\n") << "Settings/Note" << "abcd";
    QTest::newRow("continued, CR LF") << QByteArray("[Settings]\r\nNote=ab\\\r\ncd\r\n") << "Settings/Note" << "abcd";
    QTest::newRow("UTF-8") << QByteArray("[Settings]\nNote=\xE3\x83\x9D\n") << "Settings/Note" << QStringLiteral("\u30dd");
    QTest::newRow("at sign doubled") << QByteArray("[Settings]\nNote=@@x\n") << "Settings/Note" << "@x";
    QTest::newRow("at sign string") << QByteArray("[Settings]\nNote=@String(x)\n") << "Settings/Note" << "x";
    QTest::newRow("escaped key") << QByteArray("[Settings]\nPort%4Eo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("escaped section") << QByteArray("[%53ettings]\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("section blanks") << QByteArray("[ Settings ]\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("section without its bracket") << QByteArray("[Settings\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("general section") << QByteArray("[General]\nPortNo=3\n") << "PortNo" << "3";
    QTest::newRow("key path with a backslash") << QByteArray("[Settings]\na\\b=3\n") << "Settings/a/b" << "3";
    QTest::newRow("later line wins") << QByteArray("[Settings]\nPortNo=3\nPortNo=4\n") << "Settings/PortNo" << "4";
    QTest::newRow("later section wins")
        << QByteArray("[Settings]\nPortNo=3\n[Other]\nx=1\n[Settings]\nPortNo=5\n") << "Settings/PortNo" << "5";
    QTest::newRow("line without an equals sign") << QByteArray("[Settings]\nnoise\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\nPortNo=3\n") << "Settings/PortNo" << "3";
    QTest::newRow("CR alone") << QByteArray("[Settings]\rPortNo=3\rLanguage=1\r") << "Settings/Language" << "1";
    QTest::newRow("quote closed on its line") << QByteArray("[Settings]\nNote=\"x\" \nPortNo=3\n") << "Settings/Note" << "x";
}

void TestSettingsReading::readsAsQSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), file.size());
    }
    QSettings s(path, QSettings::IniFormat);
    s.allKeys(); // every section parsed before the look-up
    const QVariant v = s.value(key);
    QCOMPARE(v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString(), value);

    const platform::SettingsReading reading(file);
    QCOMPARE(reading.values().value(key, QStringLiteral("<absent>")), value);
    QVERIFY(reading.openQuoteLines().isEmpty());
}

void TestSettingsReading::lineAfterTheEnd_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("runsOn"); // a line put after the file's last is taken into its entry
    QTest::newRow("quote closed in a comment that a backslash ends")
        << QByteArray("[Settings]\nX=\"\n; note \"\\\n") << true;
    QTest::newRow("the same, no line end") << QByteArray("[Settings]\nX=\"\n; note \"\\") << true;
    QTest::newRow("quote left open") << QByteArray("[Settings]\nX=\"a\n") << true;
    QTest::newRow("value a backslash ends") << QByteArray("[Settings]\nX=a\\\n") << true;
    QTest::newRow("comment a backslash ends") << QByteArray("[Settings]\nX=a\n; note \\\n") << false;
    QTest::newRow("quote closed on its line") << QByteArray("[Settings]\nX=\"a\"\n") << false;
}

// Whether the entry that ends the file goes on into a line put after it, as QSettings reads
// the file: the store adds no line there.
void TestSettingsReading::lineAfterTheEnd()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, runsOn);
    using platform::SettingsReading;
    const QList<SettingsReading::Entry> entries =
        SettingsReading::entriesOf(SettingsReading::linesOf(file), SettingsReading::Quotes::RunOverLines);
    QCOMPARE(entries.last().runsOnAtEnd, runsOn);

    QTemporaryDir dir;
    const QString path = written(dir, file + (file.endsWith('\n') ? "" : "\n") + "PortNo=3\n");
    QVERIFY(!path.isEmpty());
    QSettings s(path, QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Settings/PortNo")).toString(), runsOn ? QString() : QStringLiteral("3"));
}

void TestSettingsReading::encodingsItDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding"); // empty: read as it stands
    const QString text = QStringLiteral("; \u8a2d\u5b9a\r\n[Settings]\r\nLanguage=1\r\nPortNo=3\r\n");
    addWideEncodingRows(text);
    // However little of the file is ASCII, its line ends name its encoding.
    for (const auto &[what, settings] : mostlyNonAsciiSettings())
        addWideEncodingRows(settings, what);
    QTest::newRow("UTF-8") << text.toUtf8() << QString();
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + text.toUtf8() << QString();
    for (const auto &[what, settings] : mostlyNonAsciiSettings())
        QTest::addRow("UTF-8, %s", qPrintable(what)) << settings.toUtf8() << QString();
    // NUL bytes inside a value or a comment are no mark: the line reads as it stands.
    QTest::newRow("NUL byte in a value") << QByteArray("[Settings]\nNote=a") + '\0' + "b\nPortNo=3\n" << QString();
    QTest::newRow("NUL byte in a comment") << QByteArray("; a") + '\0' + "b\n[Settings]\nPortNo=3\n" << QString();
    QTest::newRow("zeros only") << QByteArray(64, '\0') << QString();
    QTest::newRow("0xFF and 0xFE in a value") << QByteArray("[Settings]\nNote=\xFF\xFE\n") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

// A file in an encoding whose text is not the bytes this reading takes is named, so that it is
// neither read as settings nor written into; QSettings too reads no key from it.
void TestSettingsReading::encodingsItDoesNotRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    using platform::SettingsReading;
    const SettingsReading reading(file);
    QCOMPARE(reading.encodingMark().encoding, encoding);
    QCOMPARE(reading.readable(), encoding.isEmpty());
    if (encoding.isEmpty())
        return;
    QVERIFY(reading.values().isEmpty());
    if (file.startsWith("\xEF"))
        return;
    QTemporaryDir dir;
    QSettings s(written(dir, file), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Settings/PortNo")).toString(), QString());
}

void TestSettingsReading::nulBytesMarkAFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line"); // the line of the first NUL that marks it
    const QByteArray nul(1, '\0');
    // A name with a NUL in it would read as a file without keys.
    QTest::newRow("NUL byte in a key") << "[Settings]\nOdd" + nul + "Key=1\nPortNo=3\n" << 2;
    QTest::newRow("NUL byte in the section's name") << "[" + nul + "Settings]\nPortNo=3\n" << 1;
    QTest::newRow("UTF-16LE on one line, no line end") << QByteArray("L\0a\0n\0g\0=\0001\0", 12) << 1;
    // A NUL beside a line end, wherever it stands, out of step with any encoding.
    QTest::newRow("zeros after the text") << QByteArray("[Settings]\nPortNo=3\n") + QByteArray(64, '\0') << 3;
    QTest::newRow("NUL before a line end, third line") << "[Settings]\nLanguage=1\nPortNo=3" + nul + "\n" << 3;
    QTest::newRow("NUL after a CR LF, in a comment") << "[Settings]\r\nPortNo=3\r\n" + nul + "; x\r\n" << 3;
}

// NUL bytes where a file of this program never holds them mark it as one of another encoding,
// even where they name none: the file is not read (it holds no keys) and its line is named.
void TestSettingsReading::nulBytesMarkAFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    using platform::SettingsReading;
    const SettingsReading reading(file);
    QVERIFY(!reading.readable());
    QCOMPARE(reading.encodingMark().encoding, QString());
    QCOMPARE(reading.encodingMark().line, line);
    QVERIFY(reading.values().isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsReading)
#include "tst_settingsreading.moc"
