// The operator's acts that read or change the axis use or the actuators: the actuator windows
// by each road, Check of AXIS Setting, position and parameter files, and the parameter window's
// commands.
#include "acts/OperatorAct.h"

#include "actuators/DevicePanels.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "core/Messages.h"
#include "editors/frmParameta2.h"
#include "link/SerialLink.h"
#include "tables/DevSetting.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"

#include <QFileInfo>
#include <QPushButton>

namespace acts {

namespace {

// The setup window's panels set to the axes of `mask`, each " 28" L 100 of the new type.
void chooseAxes(DevicePanels &panels, int mask)
{
    // Every axis is set on or off by its bit in `mask`; only the axes switched on get their size,
    // speed and stroke filled in.
    for (int a = 0; a < kAxisCount; ++a) {
        panels.setAxisEnable(a, (mask & (1 << a)) ? 1 : 0);
        if (!(mask & (1 << a)))
            continue;
        panels.axis[a].comboDeviceSize.text = QStringLiteral(" 28");
        panels.axis[a].comboDeviceSpeed.text = QStringLiteral("L");
        panels.axis[a].comboDeviceStroke.text = QStringLiteral("100");
        panels.axis[a].chkNewOrOld.value = 0;
    }
}

// When the named button is missing or disabled, a dialog window is rejected instead, so the window
// still closes, as Escape would close it.
void click(QWidget *window, const char *name)
{
    if (auto *b = window->findChild<QPushButton *>(QLatin1String(name)); b && b->isEnabled())
        b->click();
    else if (auto *d = qobject_cast<QDialog *>(window))
        d->reject();
}

// The offline setup window's roads out.
enum class SetupRoad { Set, Cancel, Escape };

// The names used when an act shows itself; the empty string is reached only by a value outside the
// three roads.
const char *roadText(SetupRoad road)
{
    switch (road) {
    case SetupRoad::Set: return "Set";
    case SetupRoad::Cancel: return "Cancel";
    case SetupRoad::Escape: return "Escape";
    }
    return "";
}

// Builds the answers for an offline actuator window, shared by Change Device and by Initial
// Parameter. The window handed to the callback is taken to be a frmDevice2.
Answers offlineWindow(int mask, SetupRoad road, const std::vector<bool> &questions)
{
    Answers answers;
    answers.questions = questions;
    // The callback captures `mask` and `road` by value because it runs later, inside bench.run,
    // after this function has returned.
    answers.setupWindow = [mask, road](QWidget *w) {
        auto *window = static_cast<frmDevice2 *>(w);
        chooseAxes(window->panels(), mask);
        if (road == SetupRoad::Set)
            click(w, "cmdDeviceSet");
        else if (road == SetupRoad::Cancel)
            click(w, "cmdDeviceCancel");
        else
            window->reject();
    };
    // Only Set goes on with the chosen axes, so Cancel and Escape leave `chosenAxes` unset.
    if (road == SetupRoad::Set)
        answers.chosenAxes = mask;
    return answers;
}

// Settings → Online Device Setting, closed by one of its roads.
class OnlineActuatorWindow : public Act
{
public:
    // The order of the roads matches the `roads` texts in show, which are indexed by `m_road`.
    enum Road { Cancel, Escape, DetailEdit, ChangeAndWrite };

    // The road, the axes and the answers are all drawn once, when the act is made, so run and show
    // report the same choices.
    OnlineActuatorWindow()
        : m_road(*rc::gen::element(Cancel, Escape, DetailEdit, ChangeAndWrite))
        , m_mask(*someAxes())
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers;
        answers.questions = m_questions;
        // These are copied into locals so that the callback holds its own values and does not
        // refer to the act.
        const Road road = m_road;
        const int mask = m_mask;
        answers.setupWindow = [road, mask](QWidget *w) {
            auto *window = static_cast<frmDevice3 *>(w);
            chooseAxes(window->panels(), mask);
            switch (road) {
            case Cancel: click(w, "cmdDeviceCancel"); break;
            case Escape: window->reject(); break;
            case DetailEdit: click(w, "cmdSyosai"); break;
            case ChangeAndWrite: click(w, "cmdPrmCtWrite"); break;
            }
        };
        // Only Detail Edit and Change and Write go on with the axes chosen in the window.
        if (road == DetailEdit || road == ChangeAndWrite)
            answers.chosenAxes = mask;
        bench.run("OnlineActuatorWindow", answers, [&bench] {
            bench.trigger(QStringLiteral("mnuSettingsDeviceOnline"));
            // Detail Edit's parameter window opens on the link's timer once the window has
            // gone: its tick, now.
            Timer2_Timer();
        });
    }

    void show(std::ostream &os) const override
    {
        static const char *const roads[] = {"Cancel", "Escape", "Detail Edit", "Change and Write"};
        // "28L-100" is the size, speed and stroke that chooseAxes puts on every axis.
        os << "Settings > Online Device Setting: axes " << axesText(m_mask) << " (28L-100), " << roads[m_road];
        showAnswers(os, m_questions);
    }

private:
    Road m_road;
    int m_mask;
    std::vector<bool> m_questions;
};

// Change Device (its button or Settings → Offline Device Setting), the actuator window chosen.
class OfflineActuatorWindow : public Act
{
public:
    // `m_menu` picks how the window opens: true opens it from the menu, false from the Change
    // Device button.
    OfflineActuatorWindow()
        : m_menu(*rc::gen::arbitrary<bool>())
        , m_road(*rc::gen::element(SetupRoad::Set, SetupRoad::Cancel, SetupRoad::Escape))
        , m_mask(*someAxes())
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers = offlineWindow(m_mask, m_road, m_questions);
        answers.options = {0}; // the actuator window
        const bool menu = m_menu;
        bench.run("OfflineActuatorWindow", answers, [&bench, menu] {
            if (menu)
                bench.trigger(QStringLiteral("mnuSettingsDeviceOffline"));
            else
                bench.command(QStringLiteral("cmdChangeDev_Click"));
        });
    }

    void show(std::ostream &os) const override
    {
        os << (m_menu ? "Settings > Offline Device Setting" : "Change Device")
           << ", actuator window: axes " << axesText(m_mask) << " (28L-100), " << roadText(m_road);
        showAnswers(os, m_questions);
    }

private:
    bool m_menu;
    SetupRoad m_road;
    int m_mask;
    std::vector<bool> m_questions;
};

// Function → Check of AXIS Setting.
class CheckAxisSetting : public Act
{
public:
    // Nothing is drawn for this act, and it needs no answers.
    void run(const ActModel &, OperatorBench &bench) const override
    {
        bench.run("CheckAxisSetting", Answers(), [&bench] { bench.trigger(QStringLiteral("mnuFuncGetAxis")); });
    }

    void show(std::ostream &os) const override { os << "Function > Check of AXIS Setting"; }
};

// One position file from the bench: its file name, the text show uses for its actuators, and the
// mask of the axes it holds.
struct PositionFile
{
    const char *name;
    const char *said;
    int mask;
};

// Indexed by `m_file`, which is drawn from 0 to 4. The last file names an actuator that has no
// factory parameters.
const PositionFile kPositionFiles[5] = {
    {"axis1.qzd", "axis 1 28L-100", 1},
    {"axes12.qzd", "axes 1+2 28L-100", 3},
    {"axis2.qzd", "axis 2 28L-100", 2},
    {"axes12other.qzd", "axis 1 28L-100, axis 2 42D-100", 3},
    {"axes12nofactory.qzd", "axis 1 28L-100, axis 2 99L-100 (no factory parameters)", 3},
};

// File → Open of a position file, the question on its actuators answered.
class OpenPositionFile : public Act
{
public:
    OpenPositionFile()
        : m_file(*rc::gen::element(0, 1, 2, 3, 4))
        , m_choice(*rc::gen::element(0, 1, 2))
        , m_paraMask(*rc::gen::element(1, 2, 3, 7))
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        const PositionFile &f = kPositionFiles[m_file];
        Answers answers;
        answers.questions = m_questions;
        answers.options = {m_choice};
        // Both files are offered, the position file first; the parameter file follows for a dialog
        // that asks for one.
        answers.files = {bench.file(QString::fromLatin1(f.name)), bench.file(QStringLiteral("axes%1.pmt").arg(m_paraMask))};
        // Answer 0 (the PC's actuators) leaves `chosenAxes` unset. Answer 1 takes the file's axes,
        // and answer 2 takes the parameter file's axes.
        if (m_choice == 1)
            answers.chosenAxes = f.mask;
        else if (m_choice == 2)
            answers.chosenAxes = m_paraMask;
        // `result` stays -1 if the command never runs.
        int result = -1;
        bench.run("OpenPositionFile", answers, [&bench, &result] { result = bench.command(QStringLiteral("OpenPosiFile")); });
        // The file's actuators taken: the PC uses the file's axes, or a box names each that differs.
        const int pc = bench.pcAxisUse();
        // The check applies only after a successful open with the file's actuators taken and
        // message 44 among the boxes.
        if (result != 0 || m_choice != 1 || !bench.trace().boxes.contains(LoadResText(44)))
            return;
        for (int a = 0; a < kAxisCount; ++a) {
            // Only the axes on which the PC and the file differ are checked. For example, file
            // mask 3 with PC mask 1 gives XOR 2, so only axis 2 (a = 1) must be named in some box.
            if (((pc ^ f.mask) & (1 << a)) == 0)
                continue;
            bool named = false;
            // A name in any box shown during the run counts for that axis.
            for (const QString &box : bench.trace().boxes)
                named = named || box.contains(OperatorBench::axisText(a));
            bench.require("FileActuatorsTakenWhole", named,
                          QStringLiteral("the file's actuators were taken for axes %1, the PC now uses axes %2 and "
                                         "no box named %3")
                              .arg(QString::fromStdString(axesText(f.mask)), QString::fromStdString(axesText(pc)),
                                   OperatorBench::axisText(a)));
        }
    }

    void show(std::ostream &os) const override
    {
        static const char *const choices[] = {"the PC's actuators", "the file's actuators", "a parameter file"};
        os << "File > Open: position file with " << kPositionFiles[m_file].said << ", answer " << choices[m_choice];
        if (m_choice == 2)
            os << " (axes " << axesText(m_paraMask) << ")";
        showAnswers(os, m_questions);
    }

private:
    int m_file;
    int m_choice;
    int m_paraMask;
    std::vector<bool> m_questions;
};

// File → Save As of the positions; the file then opens again with the PC's actuators.
class SavePositionFile : public Act
{
public:
    void run(const ActModel &, OperatorBench &bench) const override
    {
        // The bench hands out a fresh path with the qzd extension.
        const QString path = bench.newFile(QStringLiteral("qzd"));
        Answers answers;
        answers.files = {path};
        bench.run("SavePositionFile", answers, [&bench] { bench.command(QStringLiteral("mnuFileSaveAs_Click")); });
        // No file means the save did not go through, so there is nothing to open again.
        if (!QFileInfo::exists(path))
            return;
        Answers again;
        again.files = {path};
        again.options = {0}; // the PC's actuators
        int result = -1;
        // Only a result of 0 counts as opening again; -1 means the command did not run.
        bench.run("SavePositionFile", again, [&bench, &result] { result = bench.command(QStringLiteral("OpenPosiFile")); });
        bench.require("SavedPositionFileOpensAgain", result == 0,
                      QStringLiteral("the position file just saved does not open again"));
    }

    void show(std::ostream &os) const override { os << "File > Save As (then File > Open of that file)"; }
};

// Change Device with a parameter file.
class ParaFileFromMainWindow : public Act
{
public:
    ParaFileFromMainWindow()
        : m_mask(*rc::gen::element(1, 2, 3, 7))
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers;
        answers.questions = m_questions;
        answers.options = {1};
        answers.files = {bench.file(QStringLiteral("axes%1.pmt").arg(m_mask))};
        // The parameter file's axes are given as the chosen axes.
        answers.chosenAxes = m_mask;
        bench.run("ParaFileFromMainWindow", answers, [&bench] { bench.command(QStringLiteral("cmdChangeDev_Click")); });
    }

    void show(std::ostream &os) const override
    {
        os << "Change Device: parameter file for axes " << axesText(m_mask);
        showAnswers(os, m_questions);
    }

private:
    int m_mask;
    std::vector<bool> m_questions;
};

// A command button of the parameter window (opened first when it is not), with answers drawn.
class ParaWindowButton : public Act
{
public:
    // The order of the buttons matches the `families` and `buttons` texts, which are indexed by
    // `m_button`.
    enum Button { ReadFromCt, VerifyController, CloseWindow };

    ParaWindowButton()
        : m_button(*rc::gen::element(ReadFromCt, VerifyController, CloseWindow))
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers;
        answers.questions = m_questions;
        const Button button = m_button;
        static const char *const families[] = {"ReadFromCt", "VerifyWithCt", "CloseParaWindow"};
        bench.run(families[button], answers, [&bench, button] {
            // Closing calls close on the window itself when an instance exists; when none exists,
            // nothing happens.
            if (button == CloseWindow) {
                if (auto *w = frmParameta2::instance())
                    w->close();
                return;
            }
            bench.clickInParaWindow(button == ReadFromCt ? "cmdParaRead" : "cmdConpareCT");
        });
    }

    void show(std::ostream &os) const override
    {
        static const char *const buttons[] = {"Read from C/T", "Verify with C/T", "close"};
        os << "Parameter window: " << buttons[m_button];
        showAnswers(os, m_questions);
    }

private:
    Button m_button;
    std::vector<bool> m_questions;
};

// The parameter window's Initial Parameter, its actuator window closed by a road.
class InitialParameter : public Act
{
public:
    InitialParameter()
        : m_road(*rc::gen::element(SetupRoad::Set, SetupRoad::Cancel, SetupRoad::Escape))
        , m_mask(*someAxes())
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        bench.run("InitialParameter", offlineWindow(m_mask, m_road, m_questions),
                  [&bench] { bench.clickInParaWindow("cmdIniPrm"); });
    }

    void show(std::ostream &os) const override
    {
        os << "Parameter window: Initial Parameter, axes " << axesText(m_mask) << " (28L-100), " << roadText(m_road);
        showAnswers(os, m_questions);
    }

private:
    SetupRoad m_road;
    int m_mask;
    std::vector<bool> m_questions;
};

// The parameter window's Write to C/T, its axis-use choice answered.
class ParaWrite : public Act
{
public:
    // The choice is drawn from -1, 0 and 1 and shown as `choices[m_choice + 1]`: -1 is Cancel, 0
    // is PC-Soft and 1 is Controller.
    ParaWrite()
        : m_choice(*rc::gen::element(0, 1, -1))
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers;
        answers.questions = m_questions;
        answers.options = {m_choice};
        bench.run("ParaWrite", answers, [&bench] { bench.clickInParaWindow("cmdParaWrite"); });
    }

    void show(std::ostream &os) const override
    {
        static const char *const choices[] = {"Cancel", "PC-Soft", "Controller"};
        os << "Parameter window: Write to C/T, axis use of " << choices[m_choice + 1];
        showAnswers(os, m_questions);
    }

private:
    int m_choice;
    std::vector<bool> m_questions;
};

// The parameter window's File open, Verify with a file, Save or Print.
class ParaWindowFile : public Act
{
public:
    // The order of the commands matches the `buttons` and `families` texts, which are indexed by
    // `m_command`.
    enum Command { Open, Verify, Save, Print };

    ParaWindowFile()
        : m_command(*rc::gen::element(Open, Verify, Save, Print))
        , m_mask(*rc::gen::element(1, 2, 3, 7))
        , m_questions(*questionAnswers())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        Answers answers;
        answers.questions = m_questions;
        // `pmt` is an existing parameter file. `made` is a fresh path, with the pdf extension for
        // Print and pmt for the others.
        const QString pmt = bench.file(QStringLiteral("axes%1.pmt").arg(m_mask));
        const QString made = bench.newFile(m_command == Print ? QStringLiteral("pdf") : QStringLiteral("pmt"));
        // Only Save is handed the fresh path; Open, Verify and Print are handed the existing
        // parameter file.
        answers.files = {m_command == Save ? made : pmt};
        static const char *const buttons[] = {"cmdReadParaFile", "cmdConpareFile", "cmdSaveParaFile", "cmdParaPrint"};
        const char *button = buttons[m_command];
        static const char *const families[] = {"ParaFileOpen", "ParaFileVerify", "ParaSave", "ParaPrint"};
        bench.run(families[m_command], answers,
                  [&bench, button] { bench.clickInParaWindow(button); });
        // The PC's axis use is read after the command, so every check below compares against the
        // axis use the PC has afterwards.
        const int pc = bench.pcAxisUse();
        if (m_command == Save && QFileInfo::exists(made)) {
            // Declared outside the inner block so that they outlast the guard and the file read
            // that the block holds.
            int axis = -1;
            QStringList held;
            {
                const tables::ParaSetGuard set; // what the file holds, read aside
                // The table is emptied before reading, so an item the saved file lacks does not
                // show a value left from before.
                ClearParaTable();
                if (tables::readParaFile(made) == tables::FileRead::Ok) {
                    // Row 21, column 0 is taken as the set's "1. AXIS". If the read fails, `axis`
                    // stays -1 and the check below fails.
                    axis = gParaTmp[21][0].toInt();
                    for (int a = 0; a < kAxisCount; ++a) {
                        const QString offset = gParaTmp[1][a].toString();
                        // An axis the PC does not use counts only when its OFFSET (row 1) is
                        // neither empty nor "0". For example, PC mask 1 with OFFSET "5" on axis 2
                        // adds axis 2's text followed by " OFFSET 5".
                        if (!(pc & (1 << a)) && !offset.isEmpty() && offset != QLatin1String("0"))
                            held << OperatorBench::axisText(a) + QStringLiteral(" OFFSET ") + offset;
                    }
                }
            }
            bench.require("SavedSetCarriesPcAxisUse", axis == pc,
                          QStringLiteral("the PC uses axes %1, the saved set's \"1. AXIS\" is %2")
                              .arg(QString::fromStdString(axesText(pc))).arg(axis));
            bench.require("SavedSetHoldsOnlyUsedAxes", held.isEmpty(),
                          QStringLiteral("the PC uses axes %1, the saved set holds values of %2")
                              .arg(QString::fromStdString(axesText(pc)), held.join(QStringLiteral(", "))));
        }
        // The printed axes are the axes not marked unused for printing; for example, unused flags
        // {0, 1, 1, 1} give mask 1.
        if (m_command == Print && QFileInfo::exists(made)) {
            int left = 0;
            for (int a = 0; a < kAxisCount; ++a)
                left |= gPrnAxisUnused[a] ? 0 : 1 << a;
            // Both the printed axes and the table's "1. AXIS" must equal the PC's axis use.
            bench.require("PrintCarriesPcAxisUse", left == pc && gParaTmp[21][0].toInt() == pc,
                          QStringLiteral("the PC uses axes %1, the print carries axes %2 and \"1. AXIS\" %3")
                              .arg(QString::fromStdString(axesText(pc)), QString::fromStdString(axesText(left)),
                                   gParaTmp[21][0].toString()));
        }
    }

    void show(std::ostream &os) const override
    {
        switch (m_command) {
        case Open: os << "Parameter window: File open of the parameter file for axes " << axesText(m_mask); break;
        case Verify: os << "Parameter window: Verify with the parameter file for axes " << axesText(m_mask); break;
        case Save: os << "Parameter window: Save to a new file"; break;
        case Print: os << "Parameter window: Print"; break;
        }
        showAnswers(os, m_questions);
    }

private:
    Command m_command;
    int m_mask;
    std::vector<bool> m_questions;
};

} // namespace

// Draws one of the ten acts above, each built with the model.
ActGen axisUseActs(const ActModel &model)
{
    return rc::state::gen::execOneOfWithArgs<OnlineActuatorWindow, OfflineActuatorWindow, CheckAxisSetting,
                                             OpenPositionFile, SavePositionFile, ParaFileFromMainWindow,
                                             ParaWindowButton, InitialParameter, ParaWrite, ParaWindowFile>()(model);
}

} // namespace acts
