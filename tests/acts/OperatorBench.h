#pragma once

#include "platform/DialogScript.h"
#include "support/DataFolder.h"
#include "support/SimFixture.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class frmMain;
class frmParameta2;
class QWidget;

namespace acts {

// How an act answers what the program asks while it runs: the boxes' questions in turn (Yes or
// OK when true, No or Cancel when false; Yes once they run out), the selection windows' options
// in turn (-1: Cancel; the first option once they run out), and what a setup window that opens
// does with itself.
struct Answers
{
    std::vector<bool> questions;
    std::vector<int> options;
    std::function<void(QWidget *window)> setupWindow;
    // The axes the operator chose (-1: none): in a setup window whose choice is taken, or as the
    // actuators of a file he chose to take. A change of the PC's axis use to them needs no box.
    int chosenAxes = -1;
    // The file the next file dialogs choose, in turn (empty: cancelled); a save dialog beyond
    // them gets a new file of the bench's folder, an open dialog is cancelled.
    QStringList files;
    // Every question with a Cancel answered Cancel (a No there would end the program).
    bool cancelQuestions = false;
};

// What the program showed and sent while one act ran.
struct ActTrace
{
    QStringList boxes;        // message boxes and selection windows' prompts, in order
    QStringList sent;         // lines the controller received
    int pcBefore = 0;         // the PC's axis use before the act
    int controllerBefore = 0; // the controller's
    QStringList windowsUnexpected;
};

// One program and one controller for a sequence of the operator's acts: the simulator, a data
// folder with the shipped actuator and parameter lists, the main window as the program wires it,
// online, the PC and the controller agreeing on the axes of `start` at first. Every act goes
// through run(): its answers drawn beforehand, what it showed and sent recorded, then every
// invariant checked.
class OperatorBench
{
public:
    OperatorBench();
    ~OperatorBench();
    OperatorBench(const OperatorBench &) = delete;
    OperatorBench &operator=(const OperatorBench &) = delete;

    // The simulator, once per test program; false with the reason.
    bool startController(QString *error);
    // A fresh program for one sequence; the old one is closed first.
    void fresh(int start);
    void close();

    // Runs `act` as the operator's act named `name`, answering with `answers`; then checks the
    // invariants. An invariant broken throws (rapidcheck's failure) with what broke and why.
    void run(const std::string &family, const Answers &answers, const std::function<void()> &act);
    // Runs what the controller does on its own between two acts of the operator: a fault or a
    // motion armed holds until an act of the operator has reached the controller.
    void runController(const std::function<void()> &change) { change(); }
    SimFixture &sim() { return m_sim; }
    const ActTrace &trace() const { return m_trace; }

    frmMain &mainWindow() { return *m_main; }
    // The parameter window, opened as its menu command opens it when it is not open.
    frmParameta2 *paraWindow();
    bool paraWindowOpen() const;
    void clickInParaWindow(const char *button);
    // Runs a main-window command by the name its button or menu item runs.
    int command(const QString &name);
    void trigger(const QString &menuItem);

    // Files made at the start of the program, by name.
    QString file(const QString &name) const { return m_folder->path(name); }
    QString newFile(const QString &suffix);

    // Checks after an act that the act itself asks for (a saved file opens again, say): false
    // with `why` when the invariant `invariant` does not hold, and the sequence fails unless the
    // invariant is known open for the act's family.
    void require(const char *invariant, bool holds, const QString &why);

    // The axis as the boxes name it (0: axis 1).
    static QString axisText(int axis);
    int pcAxisUse() const;
    int controllerAxisUse() const;

private:
    void makeFiles();
    void answerModal(QWidget *window);
    void checkInvariants();

    SimFixture m_sim;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<QObject> m_modalWatch;
    ActTrace m_trace;
    Answers m_answers;
    size_t m_nextQuestion = 0;
    size_t m_nextOption = 0;
    std::string m_family;
    int m_fileCount = 0;
    std::set<std::string> m_afterKnownFault;
    bool m_started = false;
};

// An invariant known broken on this branch for the acts of a family ("*": every act), with the
// fault it belongs to: the check is skipped there, and for the rest of that sequence once it was. QZ_ACTS_STRICT=1 checks them all the same,
// QZ_ACTS_STRICT=<invariant>,<invariant>@<family> those named.
struct KnownOpen
{
    const char *invariant;
    const char *family;
    const char *fault;
};
const QList<KnownOpen> &knownOpen();
bool isKnownOpen(const char *invariant, const std::string &family);

} // namespace acts
