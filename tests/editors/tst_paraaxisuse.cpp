// The parameter set's own axis use ("1. AXIS") on every road that fills it: a file made for other
// axes is told axis by axis, the window, the print and the file carry the PC's axes, and no Write
// changes the controller's axis use unasked or turns an axis on without sending its blocks.
// Every question names what each side holds; an axis taken into use without an actuator is told;
// a command the operator's answer ends says so.
#include "actuators/DevDesignation.h"
#include "support/AxisUseSet.h"
#include "actuators/DeviceChange.h"
#include "actuators/frmDevice2.h"
#include "app/MainCommands.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/frmSelection.h"
#include "editors/frmParameta2.h"
#include "link/OnlineMode.h"
#include "link/SerialLink.h"
#include "tables/AxisUse.h"
#include "tables/AxisUseText.h"
#include "tables/DevSetting.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"
#include "tables/StdParaList.h"
#include "support/ModalDriver.h"
#include "support/ParaWindowFixture.h"
#include "support/PosiTransferFixture.h"
#include "support/SimFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace platform;

namespace {

enum Road {
    WindowFileOpen,   // the window's File open
    MainWindowFile,   // Change Device with a parameter file
    ReadFromCt,       // the window's Read from C/T
    InitialParameter, // the window's Initial Parameter with the setup window's axis choice
};

QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

QString axes(int mask)
{
    return tables::axesText(mask);
}

// The blocks written ("0WD" + block digit), in order, and the end of the write.
QStringList writtenBlockDigits(const QStringList &received)
{
    QStringList out;
    for (const QString &line : received) {
        if (line.startsWith(QLatin1String("0WD")) && line.size() == 4 + 32)
            out << line.mid(3, 1);
        else if (line.startsWith(QLatin1String("0WE")))
            out << line;
    }
    return out;
}

// The axis-use byte of every block 0 written, in order.
QList<int> block0Masks(const QStringList &received)
{
    QList<int> out;
    for (const QString &line : received) {
        if (line.startsWith(QLatin1String("0WD0")) && line.size() == 4 + 32)
            out << line.mid(4 + 12, 2).toInt(nullptr, 16);
    }
    return out;
}

// The selection's prompt is recorded before it is answered.
ModalDriver::Action recordPrompt(QString *prompt, int option)
{
    return [prompt, option](QWidget *w) {
        *prompt = w->findChild<QLabel *>(QStringLiteral("lblSelectSetumei"))->text();
        if (option < 0) {
            clickChild(w, QStringLiteral("cmdSelectCancel"));
            return;
        }
        ParaWindowFixture::chooseOption(option)(w);
    };
}

QStringList blocksOf(int mask)
{
    QStringList out{QStringLiteral("0")};
    const char *const digits[kAxisCount][3] = {{"1", "5", "6"}, {"2", "7", "8"}, {"3", "9", "A"}, {"4", "B", "C"}};
    for (int a = 0; a < kAxisCount; ++a) {
        if (mask & (1 << a))
            out << QLatin1String(digits[a][0]) << QLatin1String(digits[a][1]) << QLatin1String(digits[a][2]);
    }
    std::sort(out.begin() + 1, out.end(), [](const QString &x, const QString &y) {
        return x.toInt(nullptr, 16) < y.toInt(nullptr, 16);
    });
    out << QStringLiteral("0WE2");
    return out;
}

} // namespace

class TestParaAxisUse : public QObject, public ParaWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_sim.startOrFail();
    }
    void init();
    void cleanup();
    void setFromEveryRoad_data();
    void setFromEveryRoad();
    void actuatorQuestionNamesEachSide_data();
    void actuatorQuestionNamesEachSide();
    void axisGainedWithoutActuator_data();
    void axisGainedWithoutActuator();
    void readEndedByAnAnswerSaysSo_data();
    void readEndedByAnAnswerSaysSo();
    void typedAxisUseRefused_data();
    void typedAxisUseRefused();
    void valuesNotTakenAreNotSaved();
    void boxOrderOfAChangedAxisUse_data();
    void boxOrderOfAChangedAxisUse();
    void readFromCtNamesEachAxisChanged_data();
    void readFromCtNamesEachAxisChanged();

private:
    // The PC and the controller use the axes of `mask`, each " 28" L 100; the PC knows no
    // actuator of another axis.
    void start(int mask);
    // Read from the controller into the empty window.
    void read();
    // A parameter file with the factory values of " 28" L 100 for the axes of `mask`.
    QString paraFile(int mask);
    // Print and Save of what the window shows: the axes of `mask`, or refused at the blank test.
    void printAndSave(int mask, bool blank);
};

void TestParaAxisUse::init()
{
    initFixture();
}

void TestParaAxisUse::cleanup()
{
    gLangOffset = 10000;
    cleanupFixture();
}

void TestParaAxisUse::start(int mask)
{
    posifixture::matchController(m_sim, mask);
    testsupport::setAxisUse(mask);
    for (int a = 0; a < kAxisCount; ++a) {
        if (mask & (1 << a))
            continue;
        gDevSize[a].clear();
        gDevSpeed[a].clear();
        gDevStroke[a] = 0;
    }
}

void TestParaAxisUse::read()
{
    open();
    click("cmdParaRead");
    QCOMPARE(m_sim.prompts(), QStringList());
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
}

QString TestParaAxisUse::paraFile(int mask)
{
    const QString path = m_folder->path(QStringLiteral("axes%1.pmt").arg(mask));
    bool unused[kAxisCount];
    QString size[kAxisCount];
    QString speed[kAxisCount];
    int stroke[kAxisCount];
    for (int a = 0; a < kAxisCount; ++a) {
        unused[a] = gAxisUnused[a];
        size[a] = gDevSize[a];
        speed[a] = gDevSpeed[a];
        stroke[a] = gDevStroke[a];
        testsupport::setAxisUnused(a, gDevSetteiUnused[a] = (mask & (1 << a)) == 0);
        gDevSetteiFamily[a] = QStringLiteral("QZ");
        gDevSetteiSize[a] = QStringLiteral(" 28");
        gDevSetteiSpeed[a] = QStringLiteral("L");
        gDevSetteiStroke[a] = 100;
    }
    const tables::ParaSetGuard set; // the file alone holds them
    const bool written = SetStdParameta() == 0 && WriteParaFile(path) == 0;
    for (int a = 0; a < kAxisCount; ++a) {
        testsupport::setAxisUnused(a, gDevSetteiUnused[a] = unused[a]);
        gDevSize[a] = size[a];
        gDevSpeed[a] = speed[a];
        gDevStroke[a] = stroke[a];
    }
    return written ? path : QString();
}

void TestParaAxisUse::printAndSave(int mask, bool blank)
{
    printShown(m_folder->path(QStringLiteral("shown.pdf")), blank);
    if (QTest::currentTestFailed())
        return;
    if (!blank) {
        // The print carries the axes the window shows, and "1. AXIS" as it shows it.
        for (int a = 0; a < kAxisCount; ++a)
            QCOMPARE(gPrnAxisUnused[a], (mask & (1 << a)) == 0);
        QCOMPARE(gParaTmp[21][0].toInt(), mask);
    }

    const QString pmt = m_folder->path(QStringLiteral("saved.pmt"));
    saveShown(pmt, blank);
    if (QTest::currentTestFailed())
        return;
    if (!blank) {
        ClearParaTable();
        QCOMPARE(int(tables::readParaFile(pmt)), int(tables::FileRead::Ok));
        QCOMPARE(gParaTmp[21][0].toInt(), mask);
        for (int a = 0; a < kAxisCount; ++a) {
            if (mask & (1 << a))
                QCOMPARE(gParaTmp[1][a].toString(), text(QStringLiteral("txtHomeOffset_%1").arg(a))->text());
        }
    }
}

void TestParaAxisUse::setFromEveryRoad_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("setMask"); // the axis use the road brings: the file's, the controller's, the chosen
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("shownMask");   // the axes the window shows, and "1. AXIS"
    QTest::addColumn<int>("valueMask");   // the axes whose fields hold values
    QTest::addColumn<int>("controllerAfter"); // the controller's axis use as the Write finds it (axis 3's blocks empty when out)
    QTest::addColumn<QString>("selection");   // the Write's axis-use question, empty when not asked
    QTest::addColumn<QString>("actuators");   // the Write's actuator question, empty when not asked

    // The PC and the controller start on axes 1 and 2.
    const QString drop2 = lines({LoadResText(3080), LoadResText(3081).arg(axisText(1)), LoadResText(3083)});
    const QString selection2 = LoadResText(472) + u'\n' + LoadResText(3111).arg(axisText(1), LoadResText(3109), LoadResText(3110));
    const QString selection3 = LoadResText(472) + u'\n' + LoadResText(3111).arg(axisText(2), LoadResText(3110), LoadResText(3109));

    QTest::newRow("File open, narrower")
        << int(WindowFileOpen) << 1
        << QStringList{lines({LoadResText(3100).arg(axes(1), axes(3)), LoadResText(3102).arg(axisText(1)), LoadResText(3103).arg(axes(3))})}
        << 3 << 1 << 3 << QString() << QString();
    QTest::newRow("File open, equal") << int(WindowFileOpen) << 3 << QStringList() << 3 << 3 << 3 << QString() << QString();
    QTest::newRow("File open, wider")
        << int(WindowFileOpen) << 7
        << QStringList{lines({LoadResText(3100).arg(axes(7), axes(3)), LoadResText(3101).arg(axisText(2)), LoadResText(3103).arg(axes(3)),
                              LoadResText(3204), tables::axisUseRoadText()})}
        << 3 << 3 << 3 << QString() << QString();

    QTest::newRow("parameter file from the main window, narrower")
        << int(MainWindowFile) << 1
        << QStringList{lines({LoadResText(3100).arg(axes(1), axes(3)), LoadResText(3105).arg(axisText(1))}), drop2}
        << 1 << 1 << 3 << selection2 << QString();
    QTest::newRow("parameter file from the main window, equal")
        << int(MainWindowFile) << 3 << QStringList() << 3 << 3 << 3 << QString() << QString();
    QTest::newRow("parameter file from the main window, wider")
        << int(MainWindowFile) << 7
        << QStringList{lines({LoadResText(3100).arg(axes(7), axes(3)), LoadResText(3104).arg(axisText(2))})}
        << 7 << 3 << 3 << QString() << QString();

    // The PC's axis use follows the controller's, each axis turned on or off named.
    const QString readTook = LoadResText(3275).arg(QStringLiteral("Read from C/T"));
    QTest::newRow("Read from C/T, narrower")
        << int(ReadFromCt) << 1 << QStringList{LoadResText(355), lines({readTook, LoadResText(3277).arg(axisText(1))})}
        << 1 << 1 << 1 << QString() << QString();
    QTest::newRow("Read from C/T, equal")
        << int(ReadFromCt) << 3 << QStringList{LoadResText(355)} << 3 << 3 << 3 << QString() << QString();
    QTest::newRow("Read from C/T, wider")
        << int(ReadFromCt) << 7
        << QStringList{LoadResText(355), lines({readTook, LoadResText(3276).arg(axisText(2))}),
                       lines({LoadResText(357),
                                                LoadResText(3111).arg(axisText(2), LoadResText(3108), QStringLiteral("QZ- 28L-100__")),
                                                LoadResText(358)})}
        << 7 << 7 << 7 << QString()
        << QString();

    QTest::newRow("Initial Parameter, narrower")
        << int(InitialParameter) << 1 << QStringList{ResLines({1151, 1152})} << 1 << 1 << 3 << selection2 << QString();
    QTest::newRow("Initial Parameter, equal")
        << int(InitialParameter) << 3 << QStringList() << 3 << 3 << 3 << QString() << QString();
    QTest::newRow("Initial Parameter, wider")
        << int(InitialParameter) << 7 << QStringList{ResLines({1151, 1152})} << 7 << 7 << 3 << selection3
        << lines({LoadResText(3085),
                  LoadResText(3111).arg(axisText(2), LoadResText(3108), LoadResText(3109)),
                  LoadResText(3087)});
}

// Each road that fills the set, with an axis use narrower than, equal to or wider than the PC's
// and the controller's (axes 1 and 2): the boxes it shows, what the window then shows, what Print
// and Save carry, and what the Write sends after No and after Yes.
void TestParaAxisUse::setFromEveryRoad()
{
    QFETCH(int, road);
    QFETCH(int, setMask);
    QFETCH(QStringList, boxes);
    QFETCH(int, shownMask);
    QFETCH(int, valueMask);
    QFETCH(int, controllerAfter);
    QFETCH(QString, selection);
    QFETCH(QString, actuators);
    start(3);
    useRealMainWindow();
    DispDeviceName(); // as a start shows the axes it took
    // A controller that does not use an axis leaves its blocks empty.
    if (!(controllerAfter & 4)) {
        m_sim.model().setBlock(9, QByteArray(16, '\0'));
        m_sim.model().setBlock(10, QByteArray(16, '\0'));
    }
    read();

    ModalDriver driver;
    for (int i = 0; i < boxes.size(); ++i)
        m_sim.dialogs().answer(boxes[i] == LoadResText(355) ? IdNo : boxes[i] == ResLines({1151, 1152}) ? IdYes : IdOk);
    switch (Road(road)) {
    case WindowFileOpen:
        m_sim.dialogs().chooseFile(paraFile(setMask));
        click("cmdReadParaFile");
        break;
    case MainWindowFile:
        driver.then(chooseOption(1));
        m_sim.dialogs().chooseFile(paraFile(setMask));
        cmdChangeDev_Click();
        break;
    case ReadFromCt:
        m_sim.model().setAxisMask(setMask);
        click("cmdParaRead");
        break;
    case InitialParameter:
        driver.then([setMask](QWidget *w) {
            auto &panels = static_cast<frmDevice2 *>(w)->panels();
            for (int a = 1; a < 3; ++a) {
                panels.setAxisEnable(a, (setMask & (1 << a)) ? 1 : 0);
                if (!(setMask & (1 << a)))
                    continue;
                panels.axis[a].comboDeviceSize.text = QStringLiteral(" 28");
                panels.axis[a].comboDeviceSpeed.text = QStringLiteral("L");
                panels.axis[a].comboDeviceStroke.text = QStringLiteral("100");
            }
            clickChild(w, QStringLiteral("cmdDeviceSet"));
        });
        click("cmdIniPrm");
        break;
    }
    QCOMPARE(driver.unexpected(), QStringList());
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(m_sim.prompts(), boxes);

    // The window and the set agree on the axes: the PC's.
    QCOMPARE(tables::axisUseMask(gAxisUnused), shownMask);
    QCOMPARE(gAxisMask, shownMask);
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QString::number(shownMask));
    // The main window heads each axis as the PC now uses it.
    for (int a = 0; a < kAxisCount; ++a) {
        const bool used = shownMask & (1 << a);
        QCOMPARE(DevGridHeading(a).endsWith(QLatin1String("************")), !used);
        QCOMPARE(m_realMain->deviceLabel(a).isEmpty(), !used);
    }
    for (int a = 0; a < kAxisCount; ++a) {
        QLineEdit *offset = text(QStringLiteral("txtHomeOffset_%1").arg(a));
        QCOMPARE(frmParameta2::isGreyed(offset), (shownMask & (1 << a)) == 0);
        QCOMPARE(offset->text().isEmpty(), (valueMask & (1 << a)) == 0);
    }
    const bool blank = valueMask != shownMask;
    printAndSave(shownMask, blank);

    // No: nothing reaches the controller, and the write says it was not carried out where its
    // last question does not.
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    QByteArray before[13];
    for (int b = 0; b < 13; ++b)
        before[b] = m_sim.model().block(b);
    QString asked;
    QStringList prompts{LoadResText(470)};
    if (blank) {
        m_sim.dialogs().answer(IdYes);
        m_sim.dialogs().answer(IdOk);
        prompts << ResLines({7, 8});
    } else if (selection.isEmpty()) {
        m_sim.dialogs().answer(IdNo);
    } else {
        m_sim.dialogs().answer(IdYes);
        driver.then(recordPrompt(&asked, -1));
        m_sim.dialogs().answer(IdOk);
        prompts << LoadResText(3113);
    }
    click("cmdParaWrite");
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(m_sim.prompts(), prompts);
    QCOMPARE(asked, selection.isEmpty() || blank ? QString() : selection);
    QCOMPARE(writtenBlockDigits(m_sim.received()), QStringList());
    for (int b = 0; b < 13; ++b)
        QCOMPARE(m_sim.model().block(b), before[b]);
    if (blank)
        return;

    // Yes: the controller ends with the axes the window shows, each with its blocks.
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    asked.clear();
    prompts = QStringList{LoadResText(470)};
    m_sim.dialogs().answer(IdYes);
    if (!selection.isEmpty())
        driver.then(recordPrompt(&asked, 0)); // the PC's
    if (!actuators.isEmpty()) {
        m_sim.dialogs().answer(IdYes);
        prompts << actuators;
    }
    m_sim.dialogs().answer(IdNo); // 685
    m_sim.dialogs().answer(IdOk); // 1527
    prompts << LoadResText(685) << LoadResText(1527);
    click("cmdParaWrite");
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(m_sim.prompts(), prompts);
    QCOMPARE(asked, selection);
    // The axis use goes once, as the write's own block 0, never rewritten on its own first.
    QCOMPARE(writtenBlockDigits(m_sim.received()), blocksOf(shownMask));
    for (int mask : block0Masks(m_sim.received()))
        QCOMPARE(mask, shownMask);
    QCOMPARE(m_sim.model().blockByte(0, 6), shownMask);
}

void TestParaAxisUse::readFromCtNamesEachAxisChanged_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("controller"); // the controller's axis use as Read from C/T finds it
    QTest::addColumn<QString>("box");
    QTest::newRow("English, axis 2 off") << 2 << 1
        << QStringLiteral("Read from C/T took the controller's axis use: the PC now uses the same axes.\r\n"
                          "AXIS 2: now not in use.");
    QTest::newRow("Japanese, axis 2 off") << 1 << 1
        << QStringLiteral("「C/Tから読込」でコントローラの使用軸を読み込んだため、PCの使用軸をそれに合わせました：\r\n"
                          "2軸：未使用になりました。");
    QTest::newRow("English, axis 1 off, axis 2 on") << 2 << 2
        << QStringLiteral("Read from C/T took the controller's axis use: the PC now uses the same axes.\r\n"
                          "AXIS 1: now not in use.\r\nAXIS 2: now in use.");
    QTest::newRow("Japanese, axis 1 off, axis 2 on") << 1 << 2
        << QStringLiteral("「C/Tから読込」でコントローラの使用軸を読み込んだため、PCの使用軸をそれに合わせました：\r\n"
                          "1軸：未使用になりました。\r\n2軸：使用になりました。");
}

// The PC uses axis 1, or axes 1 and 2 (whichever differs from the controller's); Read from C/T
// takes the controller's axis use and names, in the operator's language, each axis it turned on
// or off, right after the read that took it; the main window heads the axes so.
void TestParaAxisUse::readFromCtNamesEachAxisChanged()
{
    QFETCH(int, language);
    QFETCH(int, controller);
    QFETCH(QString, box);
    const int pc = controller == 1 ? 3 : 1;
    start(pc == 1 ? 3 : pc); // the controller holds the actuators of axes 1 and 2
    useRealMainWindow();
    read();
    if (pc == 1) {
        // The PC alone leaves axis 2 (as Change Device does), the controller keeps it; the
        // window says it dropped axis 2's values.
        m_sim.dialogs().answer(IdOk);
        tables::setAxisUse(1);
        tables::takeAxesWithoutActuator();
    }
    m_sim.model().setAxisMask(controller);
    gLangOffset = core::settings::languageOffsetFor(language);
    m_sim.dialogs().clear();
    m_sim.dialogs().answer(IdNo); // 355: the window's values need not be saved
    m_sim.dialogs().answer(IdOk);
    click("cmdParaRead");
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(355), box}));
    QCOMPARE(tables::axisUse(), controller);
    for (int a = 0; a < kAxisCount; ++a) {
        const bool used = controller & (1 << a);
        QVERIFY2(DevGridHeading(a).endsWith(QLatin1String("************")) == !used, qPrintable(DevGridHeading(a)));
        QVERIFY2(m_realMain->deviceLabel(a).isEmpty() == !used, qPrintable(m_realMain->deviceLabel(a)));
    }
}

void TestParaAxisUse::actuatorQuestionNamesEachSide_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("line");
    // The PC first, as in the axis-use question of the same Write.
    const QString en = QStringLiteral("AXIS 2: PC QZ- 28L-100__, controller not in use");
    const QString ja = QStringLiteral("2軸：PC QZ- 28L-100__、コントローラ 未使用");
    QTest::newRow("English, No") << 2 << false << en;
    QTest::newRow("English, Yes") << 2 << true << en;
    QTest::newRow("Japanese, No") << 1 << false << ja;
    QTest::newRow("Japanese, Yes") << 1 << true << ja;
}

// The PC uses axes 1 and 2, the controller axis 1 with axis 2's blocks empty: the Write's
// questions name axis 2 as not in use on the controller and the PC's actuator as the main window
// names it, the sides "PC" and "controller". No sends nothing; Yes sends axis 2's blocks with the
// axis use that turns it on.
void TestParaAxisUse::actuatorQuestionNamesEachSide()
{
    QFETCH(int, language);
    QFETCH(bool, goOn);
    QFETCH(QString, line);
    start(3);
    read();
    gLangOffset = core::settings::languageOffsetFor(language);
    m_sim.model().setAxisMask(1);
    m_sim.model().setBlock(7, QByteArray(16, '\0'));
    m_sim.model().setBlock(8, QByteArray(16, '\0'));
    QCOMPARE(DevDesignationText(1), QStringLiteral("QZ- 28L-100__"));

    ModalDriver driver;
    QString asked;
    driver.then(recordPrompt(&asked, 0)); // the PC's
    m_sim.dialogs().answer(IdYes);        // 470
    m_sim.dialogs().answer(goOn ? IdYes : IdNo);
    if (goOn) {
        m_sim.dialogs().answer(IdNo); // 685
        m_sim.dialogs().answer(IdOk); // 1527
    }
    click("cmdParaWrite");
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(asked, LoadResText(472) + u'\n' + LoadResText(3111).arg(axisText(1), LoadResText(3110), LoadResText(3109)));
    const QString question = lines({LoadResText(3085), line, LoadResText(3087)});
    QStringList prompts{LoadResText(470), question};
    if (goOn)
        prompts << LoadResText(685) << LoadResText(1527);
    QCOMPARE(m_sim.prompts(), prompts);
    QVERIFY(!question.contains(QLatin1String("system")));
    if (!goOn) {
        QCOMPARE(writtenBlockDigits(m_sim.received()), QStringList());
        QCOMPARE(m_sim.model().blockByte(0, 6), 1);
        QCOMPARE(m_sim.model().block(8), QByteArray(16, '\0'));
        return;
    }
    QCOMPARE(writtenBlockDigits(m_sim.received()), blocksOf(3));
    QCOMPARE(m_sim.model().blockByte(0, 6), 3);
    QVERIFY(m_sim.model().block(8) != QByteArray(16, '\0'));
}

void TestParaAxisUse::axisGainedWithoutActuator_data()
{
    QTest::addColumn<bool>("writeChoice"); // the Write's "Controller" choice, else Check of AXIS Setting
    QTest::newRow("Check of AXIS Setting") << false;
    QTest::newRow("Write, Controller's axis use") << true;
}

// The controller gains an axis whose actuator the PC does not know: told at once, naming it and
// what to do; the main window heads it so; the window and the set show the new axis use; Print,
// Save and Write are refused for its empty fields, and the Write sends nothing.
void TestParaAxisUse::axisGainedWithoutActuator()
{
    QFETCH(bool, writeChoice);
    const int pc = writeChoice ? 3 : 1;
    const int gained = writeChoice ? 2 : 1; // the axis the controller gained
    start(pc);
    useRealMainWindow();
    DispDeviceName(); // the main window shows the actuators the PC knows
    read();
    m_sim.model().setAxisMask(pc | (1 << gained));
    const QString noActuator = lines({LoadResText(3106), LoadResText(3107).arg(axisText(gained))});
    if (writeChoice) {
        ModalDriver driver;
        driver.then(chooseOption(1)); // the controller's
        m_sim.dialogs().answer(IdYes); // 470
        m_sim.dialogs().answer(IdOk);
        click("cmdParaWrite");
        QCOMPARE(driver.pending(), 0);
        QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), noActuator + QStringLiteral("\r\n") + LoadResText(3113)}));
        QCOMPARE(writtenBlockDigits(m_sim.received()), QStringList());
    } else {
        m_sim.dialogs().answer(IdOk);
        m_sim.dialogs().answer(IdOk);
        m_realMain->action(QStringLiteral("mnuFuncGetAxis"))->trigger();
        QCOMPARE(m_sim.prompts(), (QStringList{QStringLiteral("Axis setting is 3."), noActuator}));
    }
    const int now = pc | (1 << gained);
    QCOMPARE(DevGridHeading(gained), axisText(gained) + QLatin1Char(':') + LoadResText(3108));
    QCOMPARE(m_realMain->deviceLabel(gained), LoadResText(3108));
    QCOMPARE(gAxisMask, now);
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QString::number(now));
    QVERIFY(!frmParameta2::isGreyed(text(QStringLiteral("txtHomeOffset_%1").arg(gained))));
    printAndSave(now, true);

    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdOk);  // 7 + 8
    click("cmdParaWrite");
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), ResLines({7, 8})}));
    QCOMPARE(writtenBlockDigits(m_sim.received()), QStringList());
}

void TestParaAxisUse::readEndedByAnAnswerSaysSo_data()
{
    QTest::addColumn<int>("ending");
    QTest::newRow("save first, STROKE question No") << 0;
    QTest::newRow("save first, dialog cancelled") << 1;
    QTest::newRow("controller's actuators not taken") << 2;
}

// Read from C/T ended by the operator's answer to a question of the save first or of the
// controller's actuators: its last box says the parameters were not read, and nothing was.
void TestParaAxisUse::readEndedByAnAnswerSaysSo()
{
    QFETCH(int, ending);
    start(1);
    read();
    auto *stroke = m_w->findChild<QComboBox *>(QStringLiteral("comboActStroke_0"));
    if (ending == 0)
        stroke->setEditText(QStringLiteral("50")); // STROKE 20000 goes beyond it
    if (ending == 2) {
        sim::ControllerModel::Actuator fifty;
        fifty.stroke = 50;
        m_sim.model().setActuator(0, fifty);
    }
    const QStringList shown = {text(QStringLiteral("txtHomeOffset_0"))->text(), stroke->currentText()};
    QStringList prompts{LoadResText(355)};
    m_sim.dialogs().answer(ending == 2 ? IdNo : IdYes);
    if (ending == 0) {
        m_sim.dialogs().answer(IdNo);
        prompts << lines({LoadResText(3088).arg(axisText(0), QStringLiteral("20000"), QStringLiteral("QZ- 28L- 50__"),
                                                QStringLiteral("10000")),
                          LoadResText(3089)});
    }
    if (ending == 1)
        m_sim.dialogs().chooseFile(QString());
    if (ending == 2) {
        m_sim.dialogs().answer(IdCancel);
        prompts << lines({LoadResText(357),
                          LoadResText(3111).arg(axisText(0), QStringLiteral("QZ- 28L-100__"), QStringLiteral("QZ- 28L- 50__")),
                          LoadResText(358)});
    }
    m_sim.dialogs().answer(IdOk);
    prompts << LoadResText(3112);
    click("cmdParaRead");
    QCOMPARE(m_sim.prompts(), prompts);
    for (const QString &line : m_sim.received())
        QVERIFY2(!line.startsWith(QLatin1String("0RD5")), qPrintable(line));
    QCOMPARE((QStringList{text(QStringLiteral("txtHomeOffset_0"))->text(), stroke->currentText()}), shown);
}

void TestParaAxisUse::typedAxisUseRefused_data()
{
    QTest::addColumn<int>("pc");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("axisLine");
    QTest::addColumn<QString>("command");
    for (const char *command : {"cmdParaPrint", "cmdSaveParaFile", "cmdParaWrite"}) {
        QTest::addRow("%s, an axis the PC does not use", command)
            << 1 << QStringLiteral("3") << LoadResText(3115).arg(axisText(1)) << QString::fromLatin1(command);
        QTest::addRow("%s, an axis the PC uses left out", command)
            << 3 << QStringLiteral("1") << LoadResText(3116).arg(axisText(1)) << QString::fromLatin1(command);
    }
}

// "1. AXIS" typed other than the PC's axis use: Print, Save and Write are refused, naming each
// axis, before anything is printed, saved or sent.
void TestParaAxisUse::typedAxisUseRefused()
{
    QFETCH(int, pc);
    QFETCH(QString, typed);
    QFETCH(QString, axisLine);
    QFETCH(QString, command);
    start(pc);
    read();
    m_sim.dialogs().answer(IdYes); // 671 + 672: unlock the special parameters
    m_w->findChild<QCheckBox *>(QStringLiteral("chkTokuParaChange"))->setChecked(true);
    m_sim.dialogs().clear();
    text(QStringLiteral("txtOneAxis"))->setText(typed);
    QStringList prompts;
    if (command == QLatin1String("cmdParaWrite")) {
        m_sim.dialogs().answer(IdYes);
        prompts << LoadResText(470);
    }
    m_sim.dialogs().answer(IdOk);
    // Axes named, never the mask; the value to type, and the command that changes the axis use.
    prompts << lines({LoadResText(3114).arg(axes(typed.toInt()), axes(pc)), axisLine,
                      LoadResText(3196).arg(QString::number(pc), axes(pc)), tables::axisUseRoadText()});
    click(command.toLatin1().constData());
    QCOMPARE(m_sim.prompts(), prompts);
    QCOMPARE(m_sim.received(), QStringList());
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), typed);
}

QTEST_MAIN(TestParaAxisUse)
// The PC uses axis 1, the window's File open a file for axes 1 and 2: the box says axis 2's
// values were not taken, and the set no longer holds them, so the next Save carries none.
void TestParaAxisUse::valuesNotTakenAreNotSaved()
{
    start(1);
    read();
    const QString pmt = paraFile(3);
    ClearParaTable();
    QCOMPARE(int(tables::readParaFile(pmt)), int(tables::FileRead::Ok));
    const int fileOffset2 = gParaTmp[1][1].toInt();
    QVERIFY(fileOffset2 != 0);

    m_sim.dialogs().answer(IdOk);
    m_sim.dialogs().chooseFile(pmt);
    click("cmdReadParaFile");
    QCOMPARE(m_sim.prompts(),
             QStringList{lines({LoadResText(3100).arg(axes(3), axes(1)), LoadResText(3101).arg(axisText(1)), LoadResText(3103).arg(axes(1)),
                                LoadResText(3204), tables::axisUseRoadText()})});
    QCOMPARE(gPrmHomeOffset[1], 0);
    QVERIFY(gPrmActuator[1].isEmpty());

    const QString saved = m_folder->path(QStringLiteral("saved.pmt"));
    saveShown(saved, false);
    if (QTest::currentTestFailed())
        return;
    ClearParaTable();
    QCOMPARE(int(tables::readParaFile(saved)), int(tables::FileRead::Ok));
    QCOMPARE(gParaTmp[1][0].toInt(), text(QStringLiteral("txtHomeOffset_0"))->text().toInt());
    for (int a = 1; a < kAxisCount; ++a)
        QCOMPARE(gParaTmp[1][a].toInt(), 0);
    QCOMPARE(gParaTmp[21][0].toInt(), 1);
}

void TestParaAxisUse::boxOrderOfAChangedAxisUse_data()
{
    QTest::addColumn<bool>("writeChoice"); // the Write's "Controller" choice, else Check of AXIS Setting
    QTest::newRow("Check of AXIS Setting") << false;
    QTest::newRow("Write, Controller's axis use") << true;
}

// The controller goes from axes 1 and 2 to axes 1 and 3: axis 2's values leave the window and
// axis 3 has no actuator the PC knows. Both roads tell the two in the same order: the window's
// dropped values first, then the axis without actuator (and, for the Write, that it wrote nothing).
void TestParaAxisUse::boxOrderOfAChangedAxisUse()
{
    QFETCH(bool, writeChoice);
    start(3);
    useRealMainWindow();
    DispDeviceName();
    read();
    m_sim.model().setAxisMask(5);
    const QString dropped = lines({LoadResText(3080), LoadResText(3081).arg(axisText(1)), LoadResText(3083)});
    const QString noActuator = lines({LoadResText(3106), LoadResText(3107).arg(axisText(2))});
    if (writeChoice) {
        ModalDriver driver;
        driver.then(chooseOption(1)); // the controller's
        m_sim.dialogs().answer(IdYes); // 470
        m_sim.dialogs().answer(IdOk);
        m_sim.dialogs().answer(IdOk);
        click("cmdParaWrite");
        QCOMPARE(driver.pending(), 0);
        QCOMPARE(m_sim.prompts(),
                 (QStringList{LoadResText(470), dropped, noActuator + QStringLiteral("\r\n") + LoadResText(3113)}));
        QCOMPARE(writtenBlockDigits(m_sim.received()), QStringList());
    } else {
        for (int i = 0; i < 3; ++i)
            m_sim.dialogs().answer(IdOk);
        m_realMain->action(QStringLiteral("mnuFuncGetAxis"))->trigger();
        QCOMPARE(m_sim.prompts(), (QStringList{QStringLiteral("Axis setting is 5."), dropped, noActuator}));
    }
    QCOMPARE(gAxisMask, 5);
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("5"));
}

#include "tst_paraaxisuse.moc"
