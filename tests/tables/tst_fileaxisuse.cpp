#include "core/AppSettings.h"
#include "core/Messages.h"
#include "tables/DevSetting.h"
#include "tables/ParaFile.h"

#include <QtTest>

// The box that tells a parameter file's axis use against the PC's names exactly the axes the
// two differ on, each with the text of its side, for every pair of axis uses, both roads (the
// window keeps the PC's axes; the main window's open makes the PC follow the file) and both
// languages. Run on the release build too: an optimizer once named the axes both sides use.
class TestFileAxisUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        gLanguage = core::settings::kDefLanguage;
        gLangOffset = core::settings::languageOffsetFor(gLanguage);
    }

    void namesTheAxesThatDiffer_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("pcFollows");
        for (int language : {1, 2}) {
            for (bool pcFollows : {false, true}) {
                QTest::addRow("%s, %s", language == 1 ? "Japanese" : "English",
                              pcFollows ? "the PC follows the file" : "the PC keeps its axes")
                    << language << pcFollows;
            }
        }
    }

    void namesTheAxesThatDiffer()
    {
        QFETCH(int, language);
        QFETCH(bool, pcFollows);
        gLanguage = language;
        gLangOffset = core::settings::languageOffsetFor(language);
        const int all = (1 << kAxisCount) - 1;
        for (int fileMask = 0; fileMask <= all; ++fileMask) {
            for (int pcMask = 0; pcMask <= all; ++pcMask) {
                const QStringList lines = tables::fileAxisUseText(fileMask, pcMask, pcFollows).split(QStringLiteral("\r\n"));
                // Each side's use as binary digits, axis 1 last: not two bit tests compared,
                // which the same compiler gets wrong here as well.
                const QString file = QString::number(fileMask, 2).rightJustified(kAxisCount, QLatin1Char('0'));
                const QString pc = QString::number(pcMask, 2).rightJustified(kAxisCount, QLatin1Char('0'));
                QStringList expected;
                for (int a = 0; a < kAxisCount; ++a) {
                    const QChar inFile = file.at(kAxisCount - 1 - a);
                    if (inFile == pc.at(kAxisCount - 1 - a))
                        continue;
                    const int id = pcFollows ? (inFile == QLatin1Char('1') ? 3104 : 3105)
                                             : (inFile == QLatin1Char('1') ? 3101 : 3102);
                    expected << LoadResText(id).arg(LoadResText(220 + a));
                }
                QStringList named;
                for (const QString &line : lines) {
                    for (int a = 0; a < kAxisCount; ++a) {
                        if (line.startsWith(LoadResText(220 + a)))
                            named << line;
                    }
                }
                QVERIFY2(named == expected,
                         qPrintable(QStringLiteral("file %1, PC %2: named\n%3\nexpected\n%4")
                                        .arg(fileMask)
                                        .arg(pcMask)
                                        .arg(named.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFileAxisUse)
#include "tst_fileaxisuse.moc"
