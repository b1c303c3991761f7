// The parameter window keeps what it shows for the run, for the axes and actuators it was made
// for. On every road that makes another axis use or other actuators current, the window open or
// closed, the values of an axis no longer in use or with another actuator go, in one box that
// names the axis and why; the other axes keep theirs, typed ones included, and Print, Save and
// Write use what the window then shows. A Write asks before it puts the set onto actuators other
// than those it was made for, and Write and Save ask about a STROKE beyond the chosen actuator.
#include "actuators/DeviceChange.h"
#include "support/AxisUseSet.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "app/MainCommands.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/frmSelection.h"
#include "editors/frmParameta2.h"
#include "link/LinkState.h"
#include "link/OnlineMode.h"
#include "link/SerialLink.h"
#include "operation/JogControl.h"
#include "operation/frmJOG.h"
#include "platform/SettingsStore.h"
#include "positions/PosiFileCommands.h"
#include "positions/PosiTransfer.h"
#include "tables/AxisUseText.h"
#include "tables/DevSetting.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"
#include "tables/PosiTable.h"
#include "tables/StdParaList.h"
#include "support/ModalDriver.h"
#include "support/ParaWindowFixture.h"
#include "support/PosiTransferFixture.h"
#include "support/ShownValues.h"
#include "support/SimFixture.h"
#include "support/X11Keys.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace platform;

namespace {

// The roads that make another axis use or other actuators current.
enum Road {
    CheckAxisSetting,   // Function > Check of AXIS Setting
    JogStart,           // the jog window's start, which reads the axis use
    WindowReadFails,    // the window's own read, whose parameter blocks then fail
    InitialParameter,   // the window's factory parameters with the setup window's axis choice
    OnlineStartUp,      // the start-up that takes the controller's axes and actuators
    ChangeAndWrite,     // the online actuator window's Change and Write
    ChangeDeviceSetup,  // Change Device, the factory parameters of the setup window's choice
    ChangeDeviceFile,   // Change Device, a parameter file
    PosiFileActuators,  // a position file's actuators with their factory parameters
    PosiFileParaFile,   // a position file opened with a parameter file
    PosiReadTakesCt,    // the position read that takes the controller's axes and actuators
};

// What the road changes of what the set was made for: axes 1 and 2, " 28" L 100 each.
enum Change {
    AxisUse,  // axis 2 is no longer in use
    Actuator, // axis 1 carries the 50 mm actuator
    Same,     // the same axes and actuators again
};

// The box that tells what went, as the change makes it go.
QString dropBox(Change change)
{
    const QString line = change == AxisUse
                             ? LoadResText(3081).arg(ParaWindowFixture::axisText(1))
                             : LoadResText(3082).arg(ParaWindowFixture::axisText(0), QStringLiteral("QZ- 28L-100__"), QStringLiteral("QZ- 28L- 50__"));
    return QStringList{LoadResText(3080), line, LoadResText(3083)}.join(QStringLiteral("\r\n"));
}

// The read's question whether to take the controller's actuators, its axis 1 with the 50 mm one.
QString takeOver50()
{
    return QStringList{LoadResText(357),
                       LoadResText(3111).arg(ParaWindowFixture::axisText(0), QStringLiteral("QZ- 28L-100__"), QStringLiteral("QZ- 28L- 50__")),
                       LoadResText(358)}
        .join(QStringLiteral("\r\n"));
}

// The 16 bytes of every write of parameter block `block` the controller received.
QList<QByteArray> writtenBlocks(const QStringList &received, int block)
{
    QList<QByteArray> out;
    const QString head = QStringLiteral("0WD") + QString::number(block, 16).toUpper();
    for (const QString &line : received) {
        if (line.startsWith(head) && line.size() == head.size() + 32)
            out << QByteArray::fromHex(line.mid(head.size()).toLatin1());
    }
    return out;
}

// The lines that write the controller: the transfer mode, blocks, their end.
QStringList writes(const QStringList &received)
{
    QStringList out;
    for (const QString &line : received) {
        if (line.startsWith(QLatin1String("0W")) || line.startsWith(QLatin1String("0CM01")))
            out << line;
    }
    return out;
}

int offsetOf(const QByteArray &block5)
{
    return quint8(block5[0]) << 8 | quint8(block5[1]);
}

// A position file whose axes carry the actuators of `designations` (empty: not in use).
QByteArray posiFile(const QStringList &designations)
{
    QByteArray text = "\"QZ-K4\"\r\n";
    QStringList quoted;
    QStringList kinds;
    for (const QString &d : designations) {
        quoted << QLatin1Char('"') + d + QLatin1Char('"');
        kinds << (d.isEmpty() ? QStringLiteral("\"NEW\"") : QStringLiteral("\"OLD\""));
    }
    text += quoted.join(u',').toLatin1() + "\r\n" + kinds.join(u',').toLatin1() + "\r\n";
    text += "1,\" 20\",\" 1\",\" 0\",\" 1\",\" 20\",\" 1\",\" 0\",\" 1\",\" 20\",\" 1\",\" 0\",\" 1\","
            "\" 20\",\" 1\",\" 0\",\" 1\",\" 0\",\" 0\",\" 0\",\"c1\"\r\n";
    return text;
}

} // namespace

class TestKeptParameters : public QObject, public ParaWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_sim.startOrFail();
    }
    void init();
    void cleanup();
    void setFollowsEveryRoad_data();
    void setFollowsEveryRoad();
    void initialParameterTakesAxisChoice();
    void windowsOwnRoadsShowTodaysSet_data();
    void windowsOwnRoadsShowTodaysSet();
    void writeTakingControllersAxisUse();
    void writeAfterAxisUseChangedElsewhere();
    void writeOverOtherActuatorsAsks_data();
    void writeOverOtherActuatorsAsks();
    void strokeBeyondChosenActuatorAsks_data();
    void strokeBeyondChosenActuatorAsks();
    void positionsBeyondNewStrokeTold_data();
    void positionsBeyondNewStrokeTold();

private:
    void close();
    QComboBox *list(const QString &name) const;
    // Read from the controller (axes of `mask`, " 28" L 100), then 123 typed into axis 1's OFFSET.
    void readAndType(int mask = 3);
    // The controller's axis 1 carries the 50 mm actuator with its factory limit.
    void controllerTakes50();
    // A parameter file with the factory values of " 28" L `stroke` for each axis; 0: not in use.
    QString paraFileFor(const QList<int> &strokes);
    // The simulator's axes and actuators for the change, as a road on the controller's side
    // finds them.
    void controllerMakes(Change change);
    // A parameter file for axis 1 alone, taken for the actuators, tells the PC's new axis use.
    void answerFileAxisUse(Change change, QStringList &boxes);
    // Runs the road for the change, answering its windows and its own boxes, then `more` boxes
    // after them with OK; its own boxes are returned.
    QStringList runRoad(Road road, Change change, int more);
    // Print, Save and Write of what the window shows: axis 1's OFFSET `offset` (empty: axis 1's
    // values went, and each command is refused at its blank test), the axis use `mask`; the
    // Write asks which axis use when the controller still holds the old one.
    void printSaveWrite(const QString &offset, int mask, bool axisUseAsked);
};

void TestKeptParameters::init()
{
    initFixture();
}

void TestKeptParameters::cleanup()
{
    cleanupFixture();
}

void TestKeptParameters::close()
{
    m_w->close();
    QTRY_VERIFY(!frmParameta2::instance());
}

QComboBox *TestKeptParameters::list(const QString &name) const
{
    auto *c = m_w->findChild<QComboBox *>(name);
    if (!c)
        qFatal("no list %s", qPrintable(name));
    return c;
}

void TestKeptParameters::readAndType(int mask)
{
    posifixture::matchController(m_sim, mask);
    open();
    click("cmdParaRead"); // the window is empty: nothing to save first
    QCOMPARE(m_sim.prompts(), QStringList());
    QCOMPARE(list(QStringLiteral("comboActStroke_0"))->currentText(), QStringLiteral("100"));
    QCOMPARE(text(QStringLiteral("txtAxisStroke_0"))->text(), QStringLiteral("20000"));
    QLineEdit *offset = text(QStringLiteral("txtHomeOffset_0"));
    QApplication::setActiveWindow(m_w);
    offset->setFocus();
    offset->selectAll();
    typeX11(offset, QStringLiteral("123"));
    sendX11Key(offset, Qt::Key_Tab);
    QCOMPARE(offset->text(), QStringLiteral("123"));
}

void TestKeptParameters::controllerTakes50()
{
    sim::ControllerModel::Actuator fifty;
    fifty.stroke = 50;
    fifty.strokeLimit = 10000;
    m_sim.model().setActuator(0, fifty);
}

QString TestKeptParameters::paraFileFor(const QList<int> &strokes)
{
    const QString path = m_folder->path(QStringLiteral("axes.pmt"));
    const bool unused[kAxisCount] = {gAxisUnused[0], gAxisUnused[1], gAxisUnused[2], gAxisUnused[3]};
    const int mask = gAxisMask;
    for (int a = 0; a < kAxisCount; ++a) {
        const int stroke = strokes.value(a);
        testsupport::setAxisUnused(a, gDevSetteiUnused[a] = stroke == 0);
        gDevSetteiFamily[a] = QStringLiteral("QZ");
        gDevSetteiSize[a] = QStringLiteral(" 28");
        gDevSetteiSpeed[a] = QStringLiteral("L");
        gDevSetteiStroke[a] = stroke;
    }
    if (SetStdParameta() != 0 || WriteParaFile(path) != 0)
        return QString();
    // The file alone holds them: the system is as it was.
    ClearParaArrays();
    for (int a = 0; a < kAxisCount; ++a) {
        testsupport::setAxisUnused(a, unused[a]);
        gDevSetteiUnused[a] = unused[a];
    }
    testsupport::setAxisUse(mask);
    return path;
}

void TestKeptParameters::controllerMakes(Change change)
{
    if (change == AxisUse)
        m_sim.model().setAxisMask(1);
    else if (change == Actuator)
        controllerTakes50();
}

void TestKeptParameters::answerFileAxisUse(Change change, QStringList &boxes)
{
    if (change != AxisUse)
        return;
    boxes << LoadResText(3100).arg(tables::axesText(1), tables::axesText(3)) + QStringLiteral("\r\n")
                 + LoadResText(3105).arg(axisText(1));
    m_sim.dialogs().answer(IdOk);
}

QStringList TestKeptParameters::runRoad(Road road, Change change, int more)
{
    const int stroke = change == Actuator ? 50 : 100;
    const bool secondAxis = change != AxisUse;
    QStringList boxes;
    ModalDriver driver;
    const auto answerMore = [this, more] {
        for (int i = 0; i < more; ++i)
            m_sim.dialogs().answer(IdOk);
    };
    switch (road) {
    case CheckAxisSetting:
        controllerMakes(change);
        useRealMainWindow();
        boxes << QStringLiteral("Axis setting is 1.");
        m_sim.dialogs().answer(IdOk);
        answerMore();
        m_realMain->action(QStringLiteral("mnuFuncGetAxis"))->trigger();
        break;
    case JogStart: {
        controllerMakes(change);
        m_sim.model().setHomeDone(true);
        answerMore();
        frmJOG jog;
        jog.cmdJOGST_Click();
        if (!jog.control().running())
            qWarning("the jog did not start");
        jog.cmdJOGend_Click();
        break;
    }
    case WindowReadFails:
        controllerMakes(change);
        m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::WrongLength, "0RD1"));
        boxes << LoadResText(355);
        m_sim.dialogs().answer(IdNo); // no save first
        if (change == AxisUse) {
            // The controller's axis use is taken before the read fails, and named.
            boxes << LoadResText(3275).arg(QStringLiteral("Read from C/T")) + QStringLiteral("\r\n")
                         + LoadResText(3277).arg(LoadResText(221));
            m_sim.dialogs().answer(IdOk);
        }
        if (change == Actuator) {
            boxes << takeOver50();
            m_sim.dialogs().answer(IdOk); // take the controller's actuators
        }
        boxes << ResLines({105, 106});
        m_sim.dialogs().answer(IdOk);
        answerMore();
        click("cmdParaRead");
        m_sim.controller().clearFaults();
        break;
    case InitialParameter:
        driver.then([](QWidget *w) {
            static_cast<frmDevice2 *>(w)->panels().setAxisEnable(1, 0);
            clickChild(w, QStringLiteral("cmdDeviceSet"));
        });
        boxes << ResLines({1151, 1152});
        m_sim.dialogs().answer(IdYes);
        answerMore();
        click("cmdIniPrm");
        break;
    case OnlineStartUp:
        controllerMakes(change);
        m_main.reset();
        frmMain::setScreenWidthForLoad(1024);
        driver.then(chooseOption(0)); // online
        answerMore();
        m_realMain.reset(Main(0));
        if (!m_realMain || gOfflineMode)
            qWarning("the start-up did not go online");
        break;
    case ChangeAndWrite: {
        frmDevice3 device;
        for (int a = 0; a < kAxisCount; ++a) {
            device.panels().setAxisEnable(a, a == 0 || (a == 1 && secondAxis) ? 1 : 0);
            auto &axis = device.panels().axis[a];
            axis.comboDeviceSize.text = QStringLiteral(" 28");
            axis.comboDeviceSpeed.text = QStringLiteral("L");
            axis.comboDeviceStroke.text = QString::number(a == 0 ? stroke : 100);
            // The old type, neither vertical nor with PG, as the system has it.
            axis.chkNewOrOld.value = 1;
            axis.chkDevVsiyou.value = 0;
            axis.chkDevPgUse.value = 0;
        }
        device.show();
        boxes << LoadResText(1527);
        m_sim.dialogs().answer(IdOk);
        answerMore();
        device.cmdPrmCtWrite()->click();
        break;
    }
    case ChangeDeviceSetup:
        driver.then(chooseOption(0));
        driver.then([change](QWidget *w) {
            if (change == AxisUse)
                static_cast<frmDevice2 *>(w)->panels().setAxisEnable(1, 0);
            if (change == Actuator)
                w->findChild<QComboBox *>(QStringLiteral("comboDeviceStroke0"))->setEditText(QStringLiteral("50"));
            clickChild(w, QStringLiteral("cmdDeviceSet"));
        });
        if (change == AxisUse) {
            boxes << ResLines({1151, 1152});
            m_sim.dialogs().answer(IdYes);
        }
        answerMore();
        cmdChangeDev_Click();
        break;
    case ChangeDeviceFile: {
        const QString file = paraFileFor({stroke, secondAxis ? 100 : 0});
        driver.then(chooseOption(1));
        m_sim.dialogs().chooseFile(file);
        answerFileAxisUse(change, boxes);
        answerMore();
        cmdChangeDev_Click();
        break;
    }
    case PosiFileActuators:
    case PosiFileParaFile: {
        const QString designation = QStringLiteral("QZ- 28L-%1__").arg(stroke, 3, 10, QLatin1Char(' '));
        const QString file = m_folder->path(QStringLiteral("axes.qzd"));
        if (!m_folder->write(QStringLiteral("axes.qzd"),
                             posiFile({designation, secondAxis ? QStringLiteral("QZ- 28L-100__") : QString(),
                                       QString(), QString()})))
            qWarning("no position file");
        const QString pmt = road == PosiFileParaFile ? paraFileFor({stroke, secondAxis ? 100 : 0}) : QString();
        // The file's actuators with their factory parameters, or a parameter file.
        driver.then(chooseOption(road == PosiFileParaFile ? 2 : 1));
        m_sim.dialogs().chooseFile(file);
        if (road == PosiFileParaFile) {
            m_sim.dialogs().chooseFile(pmt);
            answerFileAxisUse(change, boxes);
        }
        answerMore();
        if (OpenPosiFile() != 0)
            qWarning("the position file was not opened");
        break;
    }
    case PosiReadTakesCt:
        controllerMakes(change);
        driver.then(posifixture::range(1, 2));
        boxes << LoadResText(370);
        m_sim.dialogs().answer(IdOk);
        driver.then(chooseOption(0)); // the controller's axes and actuators
        answerMore();
        if (GetPosidataFromCt() != 0)
            qWarning("the position read failed");
        break;
    }
    if (!driver.unexpected().isEmpty() || driver.pending() != 0)
        qWarning("windows left: %s, %d unanswered", qPrintable(driver.unexpected().join(u'|')), driver.pending());
    return boxes;
}

void TestKeptParameters::printSaveWrite(const QString &offset, int mask, bool axisUseAsked)
{
    const bool blank = offset.isEmpty();
    m_sim.controller().clearReceived();

    printShown(m_folder->path(QStringLiteral("shown.pdf")), blank);
    if (QTest::currentTestFailed())
        return;
    if (!blank) {
        // What was printed: the window's values, the axes it shows in use.
        QCOMPARE(gParaTmp[1][0].toString(), offset);
        QCOMPARE(gPrnAxisUnused[1], (mask & 2) == 0);
    }

    const QString pmt = m_folder->path(QStringLiteral("saved.pmt"));
    saveShown(pmt, blank);
    if (QTest::currentTestFailed())
        return;
    if (!blank) {
        ClearParaTable();
        QCOMPARE(int(tables::readParaFile(pmt)), int(tables::FileRead::Ok));
        QCOMPARE(gParaTmp[1][0].toString(), offset);
        QCOMPARE(gParaTmp[21][0].toInt(), mask);
    }

    m_sim.dialogs().clear();
    ModalDriver driver;
    m_sim.dialogs().answer(IdYes); // 470
    if (blank) {
        m_sim.dialogs().answer(IdOk); // 7 + 8
    } else {
        if (axisUseAsked)
            driver.then(chooseOption(0)); // the system's: "PC-Soft"
        m_sim.dialogs().answer(IdNo); // 685
        m_sim.dialogs().answer(IdOk); // 1527
    }
    click("cmdParaWrite");
    QCOMPARE(driver.unexpected(), QStringList());
    QCOMPARE(driver.pending(), 0);
    const QStringList received = m_sim.received();
    if (blank) {
        QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), ResLines({7, 8})}));
        QCOMPARE(writes(received), QStringList());
        return;
    }
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), LoadResText(685), LoadResText(1527)}));
    // Block 0 carries the axis use, once: no road rewrites it on its own before the write.
    const QList<QByteArray> block0 = writtenBlocks(received, 0);
    QCOMPARE(block0.size(), 1);
    for (const QByteArray &b : block0)
        QCOMPARE(int(b[6]), mask);
    const QList<QByteArray> block5 = writtenBlocks(received, 5);
    QCOMPARE(block5.size(), 1);
    QCOMPARE(QString::number(offsetOf(block5[0])), offset);
    // Axis 2's blocks go only while it is in use.
    QCOMPARE(writtenBlocks(received, 7).size(), (mask & 2) ? 1 : 0);
    QCOMPARE(writtenBlocks(received, 8).size(), (mask & 2) ? 1 : 0);
}

void TestKeptParameters::setFollowsEveryRoad_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("whileOpen"); // the window open while the road runs
    QTest::addColumn<bool>("pcSide");    // the controller still holds axes 1 and 2
    const struct
    {
        const char *name;
        Road road;
        QList<Change> changes;
        bool open;
        bool closed;
        bool pcSide;
    } roads[] = {
        {"Check of AXIS Setting", CheckAxisSetting, {AxisUse}, true, true, false},
        {"jog start", JogStart, {AxisUse}, true, true, false},
        {"window's read, failed", WindowReadFails, {AxisUse, Actuator}, true, false, false},
        {"online start-up", OnlineStartUp, {AxisUse, Actuator}, false, true, false},
        {"Change and Write", ChangeAndWrite, {AxisUse, Actuator, Same}, true, true, false},
        {"Change Device, setup window", ChangeDeviceSetup, {AxisUse, Actuator, Same}, true, true, true},
        {"Change Device, parameter file", ChangeDeviceFile, {AxisUse, Actuator}, true, true, true},
        {"position file's actuators", PosiFileActuators, {AxisUse, Actuator}, true, true, true},
        {"position file with a parameter file", PosiFileParaFile, {AxisUse, Actuator}, true, true, true},
        {"position read taking the controller's", PosiReadTakesCt, {AxisUse, Actuator}, true, true, false},
    };
    const char *const changeNames[] = {"axis 2 out of use", "axis 1 with 50 mm", "same actuators"};
    for (const auto &r : roads) {
        for (Change c : r.changes) {
            if (r.open)
                QTest::addRow("%s, %s, window open", r.name, changeNames[c]) << int(r.road) << int(c) << true << r.pcSide;
            if (r.closed)
                QTest::addRow("%s, %s, window closed", r.name, changeNames[c]) << int(r.road) << int(c) << false << r.pcSide;
        }
    }
}

// Right after the road the window shows the new axis use, axis 1 keeps what was typed while its
// actuator stays, and one box says what went and why; closed, it says so as it opens again. What
// Print, Save and Write then use is what the window shows.
void TestKeptParameters::setFollowsEveryRoad()
{
    QFETCH(int, road);
    QFETCH(int, change);
    QFETCH(bool, whileOpen);
    QFETCH(bool, pcSide);
    const auto c = Change(change);
    readAndType();
    const QStringList shown = shownValues(m_w);
    if (!whileOpen)
        close();

    const bool drops = c != Same;
    const QStringList own = runRoad(Road(road), c, whileOpen && drops ? 1 : 0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_sim.prompts(), own + (whileOpen && drops ? QStringList{dropBox(c)} : QStringList()));
    QCOMPARE(gAxisUnused[1], c == AxisUse);
    QCOMPARE(gDevStroke[0], c == Actuator ? 50 : 100);

    if (!whileOpen) {
        m_sim.dialogs().clear();
        if (drops)
            m_sim.dialogs().answer(IdOk);
        open();
        QCOMPARE(m_sim.prompts(), drops ? QStringList{dropBox(c)} : QStringList());
    }
    if (c == Same) {
        QCOMPARE(shownValues(m_w), shown);
    } else {
        const bool axis1Kept = c == AxisUse;
        QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), axis1Kept ? QStringLiteral("123") : QString());
        QCOMPARE(text(QStringLiteral("txtAxisStroke_0"))->text(), axis1Kept ? QStringLiteral("20000") : QString());
        QCOMPARE(list(QStringLiteral("comboActStroke_0"))->currentText(), axis1Kept ? QStringLiteral("100") : QString());
        QCOMPARE(list(QStringLiteral("comboEtcJhOrQz_0"))->currentIndex(), axis1Kept ? 0 : -1);
        // Axis 2 shown as not in use, or with its values where its actuator stayed.
        QCOMPARE(text(QStringLiteral("txtHomeOffset_1"))->text(), axis1Kept ? QString() : QStringLiteral("100"));
        QCOMPARE(frmParameta2::isGreyed(text(QStringLiteral("txtHomeOffset_1"))), axis1Kept);
        QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), axis1Kept ? QStringLiteral("1") : QStringLiteral("3"));
    }

    printSaveWrite(c == Actuator ? QString() : QStringLiteral("123"), c == AxisUse ? 1 : 3, pcSide && c == AxisUse);
}

// Initial Parameter with axis 2 left out in its setup window: the factory set the operator asked
// for replaces the window's for the axes now in use, with no word of a drop, and is what Print,
// Save and Write use.
void TestKeptParameters::initialParameterTakesAxisChoice()
{
    readAndType();
    m_sim.dialogs().clear();
    const QStringList own = runRoad(InitialParameter, AxisUse, 0);
    QCOMPARE(m_sim.prompts(), own);
    QVERIFY(gAxisUnused[1]);
    QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), QStringLiteral("100"));
    QCOMPARE(list(QStringLiteral("comboActStroke_0"))->currentText(), QStringLiteral("100"));
    QCOMPARE(text(QStringLiteral("txtHomeOffset_1"))->text(), QString());
    QVERIFY(frmParameta2::isGreyed(text(QStringLiteral("txtHomeOffset_1"))));
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("1"));
    // The controller still uses axes 1 and 2: the write asks which.
    printSaveWrite(QStringLiteral("100"), 1, true);
}

// The window's own roads to other actuators: the read that takes the controller's and the write
// that the system takes. The window then shows the set of today's actuators, keeps it when
// closed, and writes none of the old set's items.
void TestKeptParameters::windowsOwnRoadsShowTodaysSet_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("read taking the controller's actuators") << false;
    QTest::newRow("write the system takes") << true;
}

void TestKeptParameters::windowsOwnRoadsShowTodaysSet()
{
    QFETCH(bool, write);
    readAndType(1);
    close();
    open(); // the same actuators: the set typed into is back
    QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), QStringLiteral("123"));
    if (write) {
        list(QStringLiteral("comboActStroke_0"))->setEditText(QStringLiteral("50"));
        text(QStringLiteral("txtAxisStroke_0"))->setText(QStringLiteral("10000"));
        m_sim.dialogs().answer(IdYes); // 470
        m_sim.dialogs().answer(IdYes); // 685: the system takes the written actuators
        m_sim.dialogs().answer(IdOk);  // 1527
        click("cmdParaWrite");
        QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), LoadResText(685), LoadResText(1527)}));
    } else {
        controllerTakes50();
        m_sim.dialogs().answer(IdNo); // 355: no save first
        m_sim.dialogs().answer(IdOk); // 357 + 358: take the controller's
        click("cmdParaRead");
        QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(355), takeOver50()}));
    }
    QCOMPARE(gDevStroke[0], 50);
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("DevStroke1"), QString()), QStringLiteral("50"));
    const QString offset = write ? QStringLiteral("123") : QStringLiteral("100");
    QCOMPARE(list(QStringLiteral("comboActStroke_0"))->currentText(), QStringLiteral("50"));
    QCOMPARE(text(QStringLiteral("txtAxisStroke_0"))->text(), QStringLiteral("10000"));
    QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), offset);
    const QStringList shown = shownValues(m_w);
    close();
    open();
    QCOMPARE(shownValues(m_w), shown);

    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdNo);  // 685
    m_sim.dialogs().answer(IdOk);  // 1527
    click("cmdParaWrite");
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), LoadResText(685), LoadResText(1527)}));
    const QList<QByteArray> block6 = writtenBlocks(m_sim.received(), 6);
    QCOMPARE(block6.size(), 1);
    QCOMPARE(quint8(block6[0][10]) << 8 | quint8(block6[0][11]), 50);
    QCOMPARE(offsetOf(writtenBlocks(m_sim.received(), 5).value(0)), write ? 123 : 100);
    QCOMPARE(gDevStroke[0], 50);
}

// The write's "Controller" choice takes axis 2 out: the values of axis 2 go, told in the middle
// of the write, and what the write sends is what the window then shows.
void TestKeptParameters::writeTakingControllersAxisUse()
{
    readAndType();
    m_sim.model().setAxisMask(1);
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    ModalDriver driver;
    driver.then(chooseOption(1)); // "Controller"
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdOk);  // axis 2's values went
    m_sim.dialogs().answer(IdNo);  // 685
    m_sim.dialogs().answer(IdOk);  // 1527
    click("cmdParaWrite");
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), dropBox(AxisUse), LoadResText(685), LoadResText(1527)}));
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("1"));
    QCOMPARE(int(writtenBlocks(m_sim.received(), 0).value(0)[6]), 1);
    QCOMPARE(offsetOf(writtenBlocks(m_sim.received(), 5).value(0)), 123);
    QCOMPARE(writtenBlocks(m_sim.received(), 7), QList<QByteArray>());
}

// Change and Write stopped after it rewrote the controller's axis use (axis 2 taken out): the
// system follows the controller's, and so does the open window, at once and with a word: axis 2's
// values go, axis 1 keeps what was typed, and the next write sends the axis use it shows.
void TestKeptParameters::writeAfterAxisUseChangedElsewhere()
{
    readAndType();
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("3"));
    m_sim.controller().addFault(sim::Fault::nth(sim::FaultKind::WrongRecord, "0WD", 2));
    {
        frmDevice3 device;
        for (int a = 0; a < kAxisCount; ++a)
            device.panels().setAxisEnable(a, a == 0 ? 1 : 0);
        auto &axis = device.panels().axis[0];
        axis.comboDeviceSize.text = QStringLiteral(" 28");
        axis.comboDeviceSpeed.text = QStringLiteral("L");
        axis.comboDeviceStroke.text = QStringLiteral("100");
        axis.chkNewOrOld.value = 1;
        axis.chkDevVsiyou.value = 0;
        axis.chkDevPgUse.value = 0;
        device.show();
        m_sim.dialogs().answer(IdOk);
        m_sim.dialogs().answer(IdOk);
        device.cmdPrmCtWrite()->click();
        const QString cut = ResLines({384, 385}) + QStringLiteral("\r\n") + LoadResText(3199).arg(tables::axesText(1))
                            + QStringLiteral("\r\n") + LoadResText(3200).arg(tables::axesText(1)) + QStringLiteral("\r\n")
                            + ResLines({3022, 2942, 2944});
        QCOMPARE(m_sim.prompts(), (QStringList{cut, dropBox(AxisUse)}));
    }
    QVERIFY(gAxisUnused[1]);
    QCOMPARE(m_sim.model().blockByte(0, 6), 1);
    QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), QStringLiteral("123"));
    QCOMPARE(text(QStringLiteral("txtHomeOffset_1"))->text(), QString());
    QCOMPARE(text(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("1"));

    m_sim.controller().clearFaults();
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdNo);  // 685
    m_sim.dialogs().answer(IdOk);  // 1527
    click("cmdParaWrite");
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), LoadResText(685), LoadResText(1527)}));
    QCOMPARE(m_sim.model().blockByte(0, 6), 1);
    QCOMPARE(offsetOf(writtenBlocks(m_sim.received(), 5).value(0)), 123);
    QCOMPARE(writtenBlocks(m_sim.received(), 7), QList<QByteArray>());
}

void TestKeptParameters::writeOverOtherActuatorsAsks_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// The controller's axis 1 took the 50 mm actuator behind the system, the window closed with
// the set read for 100 mm: the write names the axis and both actuators and asks. No writes
// nothing; Yes writes the very blocks a write without the question sends.
void TestKeptParameters::writeOverOtherActuatorsAsks()
{
    QFETCH(bool, goOn);
    readAndType(1);
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdNo);  // 685
    m_sim.dialogs().answer(IdOk);  // 1527
    click("cmdParaWrite");
    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(470), LoadResText(685), LoadResText(1527)}));
    const QStringList unasked = writes(m_sim.received());
    QCOMPARE(writtenBlocks(unasked, 6).size(), 1);
    close();
    controllerTakes50();
    const QByteArray controllersBlock6 = m_sim.model().block(6);

    open(); // the system's actuators did not change: nothing goes
    QCOMPARE(text(QStringLiteral("txtHomeOffset_0"))->text(), QStringLiteral("123"));
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(goOn ? IdYes : IdNo);
    if (goOn) {
        m_sim.dialogs().answer(IdNo); // 685
        m_sim.dialogs().answer(IdOk); // 1527
    }
    click("cmdParaWrite");
    const QString question = QStringList{LoadResText(3085),
                                         LoadResText(3111).arg(axisText(0), QStringLiteral("QZ- 28L-100__"), QStringLiteral("QZ- 28L- 50__")),
                                         LoadResText(3087)}
                                 .join(QStringLiteral("\r\n"));
    QStringList prompts{LoadResText(470), question};
    if (goOn)
        prompts << LoadResText(685) << LoadResText(1527);
    QCOMPARE(m_sim.prompts(), prompts);
    QCOMPARE(m_sim.dialogs().boxes().at(1).style, int(MbYesNo | MbQuestion));
    if (goOn) {
        QCOMPARE(writes(m_sim.received()), unasked);
    } else {
        QCOMPARE(writes(m_sim.received()), QStringList());
        QCOMPARE(m_sim.model().block(6), controllersBlock6);
    }
    QCOMPARE(gDevStroke[0], 100);
}

void TestKeptParameters::strokeBeyondChosenActuatorAsks_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Write, No") << false << false;
    QTest::newRow("Write, Yes") << false << true;
    QTest::newRow("Save, No") << true << false;
    QTest::newRow("Save, Yes") << true << true;
}

// Another actuator chosen in the window, its STROKE left at the old one's 20000 pulses: Write
// and Save name the axis, the STROKE and the chosen actuator's stroke in pulses, and ask. No
// sends or saves nothing; Yes sends and saves the set as it stands.
void TestKeptParameters::strokeBeyondChosenActuatorAsks()
{
    QFETCH(bool, save);
    QFETCH(bool, goOn);
    readAndType(1);
    QByteArray blocks[13];
    for (int b = 0; b < 13; ++b)
        blocks[b] = m_sim.model().block(b);
    list(QStringLiteral("comboActStroke_0"))->setEditText(QStringLiteral("50"));
    m_sim.controller().clearReceived();
    const QString pmt = m_folder->path(QStringLiteral("beyond.pmt"));
    const QString question = LoadResText(3088).arg(axisText(0), QStringLiteral("20000"), QStringLiteral("QZ- 28L- 50__"),
                                                   QStringLiteral("10000"))
                             + QStringLiteral("\r\n") + LoadResText(save ? 3089 : 3087);
    QStringList prompts;
    if (!save) {
        prompts << LoadResText(470);
        m_sim.dialogs().answer(IdYes);
    }
    prompts << question;
    m_sim.dialogs().answer(goOn ? IdYes : IdNo);
    if (goOn && save) {
        m_sim.dialogs().chooseFile(pmt);
        m_sim.dialogs().answer(IdOk); // 14
        prompts << LoadResText(14);
    }
    if (goOn && !save) {
        m_sim.dialogs().answer(IdNo); // 685
        m_sim.dialogs().answer(IdOk); // 1527
        prompts << LoadResText(685) << LoadResText(1527);
    }
    click(save ? "cmdSaveParaFile" : "cmdParaWrite");
    QCOMPARE(m_sim.prompts(), prompts);
    QCOMPARE(m_sim.dialogs().boxes().at(save ? 0 : 1).style, int(MbYesNo | MbQuestion));
    QCOMPARE(QFileInfo::exists(pmt), save && goOn);
    if (save) {
        QCOMPARE(m_sim.received(), QStringList());
        if (goOn) {
            QCOMPARE(int(tables::readParaFile(pmt)), int(tables::FileRead::Ok));
            QCOMPARE(gParaTmp[7][0].toInt(), 20000);
            QCOMPARE(gParaTmp[13][0].toString(), QStringLiteral(" 28L050"));
        }
        return;
    }
    if (!goOn) {
        // Asked before anything reached the controller.
        QCOMPARE(m_sim.received(), QStringList());
        return;
    }
    // The set as it stood: axis 1's even block with only its actuator stroke changed, its odd
    // block with the OFFSET typed.
    QByteArray block6 = blocks[6];
    block6[10] = 0;
    block6[11] = 50;
    QCOMPARE(m_sim.model().block(6), block6);
    QCOMPARE(offsetOf(m_sim.model().block(5)), 123);
    QCOMPARE(m_sim.model().block(0), blocks[0]);
}

void TestKeptParameters::positionsBeyondNewStrokeTold_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("readFails");
    QTest::newRow("Change and Write") << int(ChangeAndWrite) << false;
    QTest::newRow("parameter read taking the controller's") << int(WindowReadFails) << false;
    QTest::newRow("parameter read taking the controller's, read failed") << int(WindowReadFails) << true;
    QTest::newRow("position read taking the controller's, read failed") << int(PosiReadTakesCt) << true;
    QTest::newRow("position file with its actuators") << int(PosiFileActuators) << false;
}

// Positions of the 100 mm actuator beyond 50 mm: whichever road makes the 50 mm actuator
// current tells them once, with 1526, as Change and Write does.
void TestKeptParameters::positionsBeyondNewStrokeTold()
{
    QFETCH(int, road);
    QFETCH(bool, readFails);
    posifixture::matchController(m_sim, 1);
    // Position 2 at 75 mm, beyond the shorter stroke.
    posifixture::showTable(*m_main, 1, 2, [] {
        gPosiTable[1][0] = 1000;
        gPosiTable[2][0] = 15000;
    });
    QStringList boxes;
    ModalDriver driver;
    switch (Road(road)) {
    case ChangeAndWrite:
        boxes = runRoad(ChangeAndWrite, Actuator, 1);
        // Told before the write's last word, as the conversion tells it.
        boxes.prepend(LoadResText(1526));
        break;
    case WindowReadFails:
        open();
        controllerTakes50();
        if (readFails)
            m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::WrongLength, "0RD1"));
        m_sim.dialogs().answer(IdOk); // 357 + 358
        boxes << takeOver50();
        if (readFails) {
            m_sim.dialogs().answer(IdOk);
            boxes << ResLines({105, 106});
        }
        m_sim.dialogs().answer(IdOk); // 1526
        click("cmdParaRead");
        boxes << LoadResText(1526);
        break;
    case PosiReadTakesCt:
        controllerTakes50();
        m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::WrongLength, "0RP"));
        driver.then(posifixture::range(1, 2));
        driver.then(chooseOption(0));
        m_sim.dialogs().answer(IdNo); // 369: the positions shown are not saved first
        m_sim.dialogs().answer(IdOk); // 370
        m_sim.dialogs().answer(IdOk); // the link's word
        m_sim.dialogs().answer(IdOk); // 1526
        QCOMPARE(GetPosidataFromCt(), 1);
        boxes << LoadResText(369) << LoadResText(370) << ResLines({105, 106}) << LoadResText(1526);
        break;
    case PosiFileActuators: {
        QVERIFY(m_folder->write(QStringLiteral("fifty.qzd"),
                                posiFile({QStringLiteral("QZ- 28L- 50__"), QString(), QString(), QString()})
                                    .replace("1,\" 20\",\" 1\",\" 0\",\" 1\",", "1,\" 20\",\" 1\",\" 0\",\"12000\",")));
        driver.then(chooseOption(1));
        m_sim.dialogs().chooseFile(m_folder->path(QStringLiteral("fifty.qzd")));
        m_sim.dialogs().answer(IdOk); // 1526
        QCOMPARE(OpenPosiFile(), 0);
        boxes << LoadResText(1526);
        break;
    }
    default:
        QFAIL("no such row");
    }
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(gDevStroke[0], 50);
    QCOMPARE(m_sim.prompts(), boxes);
}

QTEST_MAIN(TestKeptParameters)
#include "tst_keptparameters.moc"
