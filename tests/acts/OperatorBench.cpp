/*
 * Drives the program's windows against a simulated controller and checks invariants after every
 * operator act. fresh() rebuilds a sequence's start: it resets globals, the simulator and a data
 * folder with shipped and generated files, builds the main window, scripts the dialog answers and
 * installs ModalWatch. run() resets the per-act answers and trace, runs the act, drains events,
 * records what the controller received and then calls checkInvariants(). require() fails the
 * rapidcheck property unless the invariant is known open or already skipped in this sequence.
 * close() tears everything down and is called from fresh() and the destructor.
 */
#include "acts/OperatorBench.h"

#include "actuators/DevDesignation.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/frmSelection.h"
#include "editors/frmParameta2.h"
#include "link/OnlineMode.h"
#include "link/SerialLink.h"
#include "tables/AxisUse.h"
#include "tables/DevSetting.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"
#include "tables/StdParaList.h"
#include "tables/PosiTable.h"
#include "support/AxisUseSet.h"
#include "support/PosiTransferFixture.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <rapidcheck.h>

#include <map>
#include <set>

using namespace platform;

namespace acts {

namespace {

// Hands every modal window shown to the bench once its own event loop runs.
class ModalWatch : public QObject
{
public:
    explicit ModalWatch(std::function<void(QWidget *)> answer)
        : m_answer(std::move(answer))
    {
        // A filter on the application object sees the Show event of every widget, so modal windows
        // opened anywhere are caught.
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        QPointer<QWidget> window(w);
        // With w as the context object, the timer is dropped if the window is destroyed first. The
        // QPointer also guards the call in case it was deleted by the time the timer fires.
        QTimer::singleShot(0, w, [this, window] {
            if (window)
                m_answer(window);
        });
        // Returning false lets the window show normally; the filter only watches.
        return false;
    }

private:
    std::function<void(QWidget *)> m_answer;
};

// The three blocks of an axis (0: axis 1), as the write names them.
const char kAxisBlocks[kAxisCount][3] = {{'1', '5', '6'}, {'2', '7', '8'}, {'3', '9', 'A'}, {'4', 'B', 'C'}};

// Builds one position line. With n = 2 it is "2", then ," 20"," 1"," 0"," 20" for each axis, then
// ," 0"," 0"," 0","p2" and CRLF. The last value of each axis is n times 10.
QByteArray posLine(int n)
{
    QByteArray l = QByteArray::number(n);
    for (int a = 0; a < kAxisCount; ++a)
        l += ",\" 20\",\" 1\",\" 0\",\" " + QByteArray::number(n * 10) + "\"";
    return l + ",\" 0\",\" 0\",\" 0\",\"p" + QByteArray::number(n) + "\"\r\n";
}

QByteArray positionFile(const char *d1, const char *d2, const char *types)
{
    // A header line, the actuator names of axes 1 and 2 with two empty ones, the types line, then
    // positions 1 to 3, matching the 1 to 3 range fresh() sets.
    return QByteArray("\"QZ-K4\"\r\n\"") + d1 + "\",\"" + d2 + "\",\"\",\"\"\r\n" + types + "\r\n" + posLine(1)
           + posLine(2) + posLine(3);
}

QString masked(int mask)
{
    // Axes are numbered from 1: mask 5 gives "1+3", and mask 0 gives "none".
    QStringList axes;
    for (int a = 0; a < kAxisCount; ++a) {
        if (mask & (1 << a))
            axes << QString::number(a + 1);
    }
    return axes.isEmpty() ? QStringLiteral("none") : axes.join(u'+');
}

} // namespace

OperatorBench::OperatorBench() = default;

OperatorBench::~OperatorBench()
{
    close();
}

bool OperatorBench::startController(QString *error)
{
    // Remembered so that close() only clears faults and forces the port closed once the simulator
    // has actually started.
    m_started = m_sim.start(error);
    return m_started;
}

QString OperatorBench::axisText(int axis)
{
    return LoadResText(220 + axis);
}

int OperatorBench::pcAxisUse() const
{
    return tables::axisUseMask(gAxisUnused);
}

int OperatorBench::controllerAxisUse() const
{
    // The controller's axis use is read straight from the model as byte 6 of block 0, not through
    // a command, so reading it sends nothing.
    return const_cast<SimFixture &>(m_sim).model().blockByte(0, 6);
}

QString OperatorBench::newFile(const QString &suffix)
{
    // The counter is never reset, so each name such as made1.dat or made2.pdf is new within a
    // folder.
    return m_folder->path(QStringLiteral("made%1.%2").arg(++m_fileCount).arg(suffix));
}

void OperatorBench::close()
{
    // The parameter window is closed before deferred deletes are flushed, so windows scheduled
    // with deleteLater are gone before the main window is reset.
    if (auto *w = frmParameta2::instance())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main.reset();
    m_modalWatch.reset();
    // The controller is only touched if it started; otherwise there are no faults to clear and no
    // port to close.
    if (m_started) {
        m_sim.controller().clearFaults();
        CommPortCloseForce();
    }
    core::mainform::clearCommands();
    m_folder.reset();
}

void OperatorBench::fresh(int start)
{
    close();
    // Skips carried by a known fault belong to one sequence, so a fresh start checks every
    // invariant again.
    m_afterKnownFault.clear();
    TestEnv::resetAll();
    m_sim.reset();
    m_folder = std::make_unique<DataFolder>();
    m_folder->installShipped({"nqzdevice.lst", "w4nqzstpr.lst", "w4qzstpr.lst", "w4cmstpr.lst", "erroreng.lst",
                              "errorjpn.lst"});
    SetOnlineMode();
    core::mainform::clearCommands();

    // The PC and the controller on the axes of `start`, each " 28" L 100; no other actuator known.
    posifixture::matchController(m_sim, start);
    testsupport::setAxisUse(start);
    for (int a = 0; a < kAxisCount; ++a) {
        // Axes outside start lose size, speed and stroke, so the PC knows no actuator on them.
        if (start & (1 << a))
            continue;
        gDevSize[a].clear();
        gDevSpeed[a].clear();
        gDevStroke[a] = 0;
    }
    makeFiles();

    // The main window as the running program has it: its load, which starts without
    // actuators, lies behind it.
    QString size[kAxisCount];
    QString speed[kAxisCount];
    int stroke[kAxisCount];
    // The actuator globals set above are saved before the main window is built and written back
    // after it. This way its load does not leave the axes of start without actuators.
    for (int a = 0; a < kAxisCount; ++a) {
        size[a] = gDevSize[a];
        speed[a] = gDevSpeed[a];
        stroke[a] = gDevStroke[a];
    }
    frmMain::setScreenWidthForLoad(1024);
    m_main = std::make_unique<frmMain>();
    wireCommands(*m_main);
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSize[a] = size[a];
        gDevSpeed[a] = speed[a];
        gDevStroke[a] = stroke[a];
    }
    InitPosiData();
    // Both the current and the default position range are 1 to 3, the three positions the
    // generated position files hold.
    gPosiNoFrom = gPosiNoDefFrom = 1;
    gPosiNoTo = gPosiNoDefTo = 3;
    DispDeviceName();
    m_main->QzDataHyoji_3();

    DialogScript &script = m_sim.dialogs();
    script.onBox([this](const DialogScript::Box &box) { m_trace.boxes << box.prompt; });
    script.answerBoxesWith([this](const DialogScript::Box &box) {
        // The low three bits of the style give the button set. An OK-only box is always confirmed.
        // With cancelQuestions, OK/Cancel and Yes/No/Cancel boxes are cancelled, while Yes/No
        // boxes still take from the list. With questions {false} the first question gets No and
        // every later one gets Yes.
        const int buttons = box.style & 7;
        if (buttons == MbOkOnly)
            return int(IdOk);
        if (m_answers.cancelQuestions && (buttons == MbOkCancel || buttons == MbYesNoCancel))
            return int(IdCancel);
        const bool yes = m_nextQuestion < m_answers.questions.size() ? m_answers.questions[m_nextQuestion] : true;
        ++m_nextQuestion;
        if (buttons == MbOkCancel)
            return int(yes ? IdOk : IdCancel);
        return int(yes ? IdYes : IdNo);
    });
    script.chooseFilesWith([this](const FileDialogRequest &request) {
        // Files queued in the answers are taken first. After that, an open dialog whose file must
        // exist gets an empty name, and a save dialog gets a new file in the folder with the
        // default extension, or dat.
        if (!m_answers.files.isEmpty())
            return m_answers.files.takeFirst();
        return request.mustExist ? QString() : newFile(request.defaultExt.isEmpty() ? QStringLiteral("dat")
                                                                                    : request.defaultExt);
    });
    script.choosePrintersWith([this](const QString &) { return newFile(QStringLiteral("pdf")); });
    // Installed last, once the dialog script answers, so a modal shown during setup is not handed
    // to answerModal.
    m_modalWatch = std::make_unique<ModalWatch>([this](QWidget *w) { answerModal(w); });
}

void OperatorBench::makeFiles()
{
    // Parameter files with the factory values of " 28" L 100 for the axes of each mask.
    for (int mask : {1, 2, 3, 7}) {
        // The axis use and the actuator globals are restored after each file, so making the files
        // leaves the start of fresh() untouched.
        const int useBefore = tables::axisUse();
        testsupport::setAxisUse(mask);
        QString size[kAxisCount];
        QString speed[kAxisCount];
        int stroke[kAxisCount];
        for (int a = 0; a < kAxisCount; ++a) {
            size[a] = gDevSize[a];
            speed[a] = gDevSpeed[a];
            stroke[a] = gDevStroke[a];
            gDevSetteiUnused[a] = (mask & (1 << a)) == 0;
            gDevSetteiFamily[a] = QStringLiteral("QZ");
            gDevSetteiSize[a] = QStringLiteral(" 28");
            gDevSetteiSpeed[a] = QStringLiteral("L");
            gDevSetteiStroke[a] = 100;
        }
        {
            const tables::ParaSetGuard set; // the file alone holds them
            const bool written = SetStdParameta() == 0 && WriteParaFile(file(QStringLiteral("axes%1.pmt").arg(mask))) == 0;
            // Aborts the whole run, since the acts that read these files could not be tried
            // without them.
            if (!written)
                qFatal("the parameter file for axes %d could not be made", mask);
        }
        testsupport::setAxisUse(useBefore);
        for (int a = 0; a < kAxisCount; ++a) {
            gDevSetteiUnused[a] = gAxisUnused[a];
            gDevSize[a] = size[a];
            gDevSpeed[a] = speed[a];
            gDevStroke[a] = stroke[a];
        }
    }
    // Clears the set that SetStdParameta filled, so the bench starts without these factory values
    // loaded.
    tables::resetParaSet();

    // Position files: the PC's actuator on axis 1, on axes 1 and 2, on axis 2; another actuator
    // on axis 2; and an actuator on axis 2 whose factory parameters no list holds.
    m_folder->write(QStringLiteral("axis1.qzd"), positionFile("QZ- 28L-100__", "", "\"NEW\",\"NEW\",\"NEW\",\"NEW\""));
    m_folder->write(QStringLiteral("axes12.qzd"),
                    positionFile("QZ- 28L-100__", "QZ- 28L-100__", "\"NEW\",\"NEW\",\"NEW\",\"NEW\""));
    m_folder->write(QStringLiteral("axis2.qzd"), positionFile("", "QZ- 28L-100__", "\"NEW\",\"NEW\",\"NEW\",\"NEW\""));
    m_folder->write(QStringLiteral("axes12other.qzd"),
                    positionFile("QZ- 28L-100__", "QZ- 42D-100E_", "\"NEW\",\"NEW\",\"NEW\",\"NEW\""));
    m_folder->write(QStringLiteral("axes12nofactory.qzd"),
                    positionFile("QZ- 28L-100__", "QZ- 99L-100  ", "\"NEW\",\"OLD\",\"NEW\",\"NEW\""));
}

void OperatorBench::answerModal(QWidget *window)
{
    if (auto *selection = qobject_cast<frmSelection *>(window)) {
        m_trace.boxes << selection->lblSelectSetumei()->text();
        // The option is taken from the list in turn, 0 once it runs out. An option above 2 or not
        // shown becomes 0, and so does a cancel (negative) when the Cancel button is hidden. For
        // example, option 3 becomes 0.
        int option = m_nextOption < m_answers.options.size() ? m_answers.options[m_nextOption] : 0;
        ++m_nextOption;
        auto *cancel = selection->findChild<QPushButton *>(QStringLiteral("cmdSelectCancel"));
        if ((option >= 0 && (option > 2 || !selection->optSelectKomoku(option)->isVisible()))
            || (option < 0 && !cancel->isVisible()))
            option = 0; // what the window does not offer, the operator cannot choose
        if (option < 0) {
            cancel->click();
        } else {
            selection->optSelectKomoku(option)->click();
            selection->findChild<QPushButton *>(QStringLiteral("cmdSelectOk"))->click();
        }
    } else if (window->objectName().startsWith(QLatin1String("frmSelectPosiNo"))) {
        posifixture::range(-1, -1)(window); // every position
    } else if ((qobject_cast<frmDevice2 *>(window) || qobject_cast<frmDevice3 *>(window)) && m_answers.setupWindow) {
        m_answers.setupWindow(window);
    } else {
        // Recorded so that NoStrayWindow fails after the act unless it is known open, and the
        // window is still closed so the act can go on.
        m_trace.windowsUnexpected << window->objectName();
        if (auto *d = qobject_cast<QDialog *>(window))
            d->reject();
        else
            window->close();
    }
    // Every answer ends its window; one left open would hold the act.
    QPointer<QWidget> w(window);
    // Checked again one event later: a window still visible after its answer is recorded and
    // forced shut.
    QTimer::singleShot(0, window, [this, w] {
        if (w && w->isVisible()) {
            m_trace.windowsUnexpected << w->objectName() + QStringLiteral(" left open");
            if (auto *d = qobject_cast<QDialog *>(w.data()))
                d->done(QDialog::Rejected);
            else
                w->close();
        }
    });
}

frmParameta2 *OperatorBench::paraWindow()
{
    // Opens the window by its command when there is none, and may still return null if the command
    // did not open it.
    if (!frmParameta2::instance())
        core::mainform::runCommand(QStringLiteral("cmdParaHyoji_Click"));
    QCoreApplication::processEvents();
    return frmParameta2::instance();
}

bool OperatorBench::paraWindowOpen() const
{
    return frmParameta2::instance() && frmParameta2::instance()->isVisible();
}

void OperatorBench::clickInParaWindow(const char *button)
{
    frmParameta2 *w = paraWindow();
    if (!w)
        RC_FAIL("the parameter window did not open");
    auto *b = w->findChild<QPushButton *>(QLatin1String(button));
    if (!b)
        RC_FAIL(std::string("no button ") + button);
    // A disabled button is passed over silently, as the operator could not press it; only a
    // missing button fails the property.
    if (b->isEnabled())
        b->click();
}

int OperatorBench::command(const QString &name)
{
    return core::mainform::runCommand(name);
}

void OperatorBench::trigger(const QString &menuItem)
{
    QAction *item = m_main->action(menuItem);
    if (!item)
        RC_FAIL("no menu item " + menuItem.toStdString());
    // As with buttons, a disabled menu item is not triggered and not counted as a failure.
    if (item->isEnabled())
        item->trigger();
}

void OperatorBench::run(const std::string &family, const Answers &answers, const std::function<void()> &act)
{
    m_family = family;
    m_answers = answers;
    m_nextQuestion = 0;
    m_nextOption = 0;
    m_trace = ActTrace();
    // Both axis uses are recorded before the act, for the change checks in checkInvariants().
    m_trace.pcBefore = pcAxisUse();
    m_trace.controllerBefore = controllerAxisUse();
    // Dialog scripts and received lines are cleared, so the trace holds this act alone.
    m_sim.dialogs().clear();
    m_sim.controller().clearReceived();
    act();
    // Three passes let zero-time timers queued by modal answers, and the timers those answers
    // queue, run before the trace is read.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    m_trace.sent = m_sim.received();
    // The controller's faults and motion were armed for the first act that reaches it.
    if (!m_trace.sent.isEmpty()) {
        // An act that sent nothing leaves the fault and the motion armed for the next act.
        m_sim.controller().clearFaults();
        m_sim.model().moveFor(0);
    }
    checkInvariants();
}

void OperatorBench::require(const char *invariant, bool holds, const QString &why)
{
    if (holds)
        return;
    // A known fault's after-effects: the invariant it broke stays skipped for the rest of the
    // sequence (a stale "1. AXIS" stays stale through the acts that follow).
    if (m_afterKnownFault.count(invariant) || isKnownOpen(invariant, m_family)) {
        m_afterKnownFault.insert(invariant);
        return;
    }
    QString text = QStringLiteral("%1 broken after an act of %2: %3\n  boxes of the act: %4\n"
                                  "  the controller received: %5")
                       .arg(QLatin1String(invariant), QString::fromStdString(m_family), why,
                            m_trace.boxes.isEmpty() ? QStringLiteral("none") : m_trace.boxes.join(QStringLiteral(" | ")),
                            m_trace.sent.isEmpty() ? QStringLiteral("nothing") : m_trace.sent.join(u' '));
    // Line ends in boxes and received commands become " / " so that each one stays readable on one
    // line.
    text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    RC_FAIL(text.toStdString());
}

void OperatorBench::checkInvariants()
{
    const int pc = pcAxisUse();
    require("NoStrayWindow", m_trace.windowsUnexpected.isEmpty(),
            QStringLiteral("windows nobody answers: ") + m_trace.windowsUnexpected.join(u','));

    // The PC's axis use and the set's "1. AXIS" are one value.
    require("SetAxisIsPcAxisUse", gAxisMask == pc,
            QStringLiteral("the PC uses axes %1, the set's \"1. AXIS\" is %2 (axes %3)")
                .arg(masked(pc)).arg(gAxisMask).arg(masked(gAxisMask)));

    // The main window heads each axis as the PC uses it.
    for (int a = 0; a < kAxisCount; ++a) {
        const bool used = pc & (1 << a);
        const bool labelled = !m_main->deviceLabel(a).isEmpty();
        // A heading ending in twelve asterisks marks an axis shown as unused.
        const bool headedUnused = DevGridHeading(a).endsWith(QLatin1String("************"));
        require("HeadingsShowPcAxisUse", labelled == used && headedUnused == !used,
                QStringLiteral("the PC uses axes %1; the main window heads %2 as \"%3\", its label \"%4\"")
                    .arg(masked(pc), axisText(a), DevGridHeading(a), m_main->deviceLabel(a)));
    }

    // The parameter window shows the PC's axes.
    if (paraWindowOpen()) {
        frmParameta2 *w = frmParameta2::instance();
        for (int a = 0; a < kAxisCount; ++a) {
            auto *offset = w->findChild<QLineEdit *>(QStringLiteral("txtHomeOffset_%1").arg(a));
            const bool used = pc & (1 << a);
            require("ParaWindowShowsPcAxisUse", offset && frmParameta2::isGreyed(offset) == !used,
                    QStringLiteral("the PC uses axes %1; the parameter window shows %2 %3")
                        .arg(masked(pc), axisText(a), used ? QStringLiteral("greyed") : QStringLiteral("in use")));
        }
        const QString one = w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"))->text();
        // An empty "1. AXIS" field passes; only a value that differs from the PC's mask breaks the
        // invariant.
        require("ParaWindowShowsPcAxisUse", one.isEmpty() || one == QString::number(pc),
                QStringLiteral("the PC uses axes %1; the window's \"1. AXIS\" shows %2").arg(masked(pc), one));
    }

    // An axis the PC's write turned on in the controller holds this write's blocks, or the last
    // box names it.
    // The actuator block of an axis (its first) may be read back instead of written: the PC
    // then holds what the controller has; its two parameter blocks are written.
    std::map<char, QByteArray> written;
    std::set<char> read;
    bool wroteAxisUse = false;
    for (const QString &line : m_trace.sent) {
        // A read names one block: "0RD" and its block character, four characters in all.
        if (line.startsWith(QLatin1String("0RD")) && line.size() == 4)
            read.insert(line.at(3).toLatin1());
        // A write is "0WD", the block character, then 32 hex digits holding 16 bytes.
        if (!line.startsWith(QLatin1String("0WD")) || line.size() != 4 + 32)
            continue;
        written[line.at(3).toLatin1()] = QByteArray::fromHex(line.mid(4).toLatin1());
        // Writing block 0, the one controllerAxisUse() reads, means the act wrote the axis use
        // itself.
        wroteAxisUse = wroteAxisUse || line.at(3) == u'0';
    }
    const int controller = controllerAxisUse();
    const QString lastBox = m_trace.boxes.isEmpty() ? QString() : m_trace.boxes.last();
    for (int a = 0; a < kAxisCount; ++a) {
        // Only axes this act turned on in the controller, by a write of block 0, are checked.
        if (!(controller & (1 << a)) || (m_trace.controllerBefore & (1 << a)) || !wroteAxisUse)
            continue;
        QStringList missing;
        for (char b : kAxisBlocks[a]) {
            const auto it = written.find(b);
            const bool stored = it != written.end()
                                && m_sim.model().block(QString(QLatin1Char(b)).toInt(nullptr, 16)) == it->second;
            if (!stored && !(b == kAxisBlocks[a][0] && read.count(b)))
                missing << QString(QLatin1Char(b));
        }
        require("ControllerAxesHoldTheirBlocks", missing.isEmpty() || lastBox.contains(axisText(a)),
                QStringLiteral("the controller now uses axes %1; %2 was turned on without blocks %3 of this PC, "
                               "and the last box does not name it")
                    .arg(masked(controller), axisText(a), missing.join(u',')));
    }

    // The PC's axis use changes only with a box that names each axis changed, or by the
    // operator's own choice of that axis in a setup window.
    const int changed = m_trace.pcBefore ^ pc;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!(changed & (1 << a)))
            continue;
        bool named = false;
        for (const QString &box : m_trace.boxes)
            named = named || box.contains(axisText(a)) || box.startsWith(LoadResText(412));
        // chosenAxes below zero means no setup-window choice. Otherwise the axis passes when the
        // chosen mask and the PC agree on its bit.
        const bool chosen = m_answers.chosenAxes >= 0 && ((m_answers.chosenAxes ^ pc) & (1 << a)) == 0;
        require("AxisUseChangeIsNamed", named || chosen,
                QStringLiteral("the PC's axis use went from axes %1 to axes %2 and no box named %3")
                    .arg(masked(m_trace.pcBefore), masked(pc), axisText(a)));
    }
}

} // namespace acts
