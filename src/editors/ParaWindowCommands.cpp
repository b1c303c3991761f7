#include "editors/ParaWindowCommands.h"

#include "actuators/CurrentActuators.h"
#include "actuators/DevDesignation.h"
#include "tables/DevSetting.h"
#include "actuators/DevWinFlags.h"
#include "actuators/DeviceChange.h"
#include "actuators/frmDevice2.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "tables/AxisScale.h"
#include "core/Module2Calc.h"
#include "core/MainForm.h"
#include "link/OnlineMode.h"
#include "core/frmSelection.h"
#include "link/CtWriteMode.h"
#include "tables/ParaFile.h"
#include "tables/ParaInput.h"
#include "editors/ParaPrint.h"
#include "editors/StrokeCalc.h"
#include "link/ParaReread.h"
#include "tables/ParaSet.h"
#include "tables/ParaVerify.h"
#include "tables/StdParaList.h"
#include "editors/frmParameta2.h"
#include "link/CommandSet.h"
#include "link/DeviceIo.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/ParaTransfer.h"
#include "link/SerialLink.h"
#include "link/WindowHooks.h"
#include "link/frmProcessing.h"
#include "platform/Dialogs.h"
#include "tables/ActuatorSet.h"
#include "tables/AxisUse.h"
#include "tables/AxisUseText.h"
#include "tables/PosiDataCheck.h"

#include <QPointer>

using namespace platform;

namespace editors {

bool takeParaFields(frmParameta2 &w, int invalidFirst, int invalidSecond)
{
    w.CheckParaBlank();
    if (gParaEmpty) {
        ResMsgBox({7, 8});
        return false;
    }
    const std::optional<int> typed = w.typedAxisUse();
    if (w.TorikomiParametaValue() != 0 || w.ParametaValueCheck() != 0 || !typed) {
        ResMsgBox({invalidFirst, invalidSecond});
        return false;
    }
    // "1. AXIS" is the set's axis use: it names the axes the window shows, which are the PC's,
    // so that what is printed, saved and written carries those axes and no other.
    const int pc = gAxisMask;
    if (*typed != pc) {
        QStringList lines{LoadResText(3114).arg(tables::axesText(*typed), tables::axesText(pc))};
        // The bits of one XOR, not two bit tests compared: the release compiler gets that
        // comparison wrong (see tables::fileAxisUseText).
        const int differing = *typed ^ pc;
        for (int a = 0; a < kAxisCount; ++a) {
            if ((differing & (1 << a)) != 0)
                lines << LoadResText((*typed & (1 << a)) != 0 ? 3115 : 3116).arg(LoadResText(220 + a));
        }
        // The value that is taken, and the command that changes the axis use itself: a Write
        // asks only when the PC's and the controller's already differ.
        lines << LoadResText(3196).arg(QString::number(pc), tables::axesText(pc)) << tables::axisUseRoadText();
        msgBox(lines.join(QStringLiteral("\r\n")));
        return false;
    }
    return true;
}

QString paraDropText(const QList<tables::ParaAxisDrop> &drops)
{
    QStringList lines{LoadResText(3080)};
    for (const tables::ParaAxisDrop &d : drops) {
        const QString axis = LoadResText(220 + d.axis);
        if (!d.now.used) {
            lines << LoadResText(3081).arg(axis);
            continue;
        }
        const auto [from, to] = actuators::designationPair(d.madeFor, d.now);
        lines << LoadResText(3082).arg(axis, from, to);
    }
    lines << LoadResText(3083);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace editors

namespace {

void showAxisUse()
{
    if (MainFormPort *form = core::mainform::form())
        form->DispAxisData();
}

// The actuator the window's fields choose for an axis, as the set took them in.
tables::ActuatorSet::Axis chosenActuator(int a)
{
    tables::ActuatorSet::Axis x = actuators::currentDesignationAxis(a);
    x.used = true;
    x.size = gPrmActSize[a];
    x.speed = gPrmActSpeed[a];
    x.stroke = gPrmActStroke[a];
    x.withPG = gPrmPgFunc[a] != 0;
    x.vertical = gPrmJhOrQz[a] == 1;
    x.qz = gPrmJhOrQz[a] == 0 || gPrmJhOrQz[a] == 1;
    return x;
}

// The PC's actuator of an axis as the main window names it, with what the comparison weighs.
tables::ActuatorSet::Axis pcActuator(int a)
{
    const tables::ActuatorSet::Axis weighed = tables::ActuatorSet::current().axis[a];
    tables::ActuatorSet::Axis x = actuators::currentDesignationAxis(a);
    x.lead = weighed.lead;
    x.ppr = weighed.ppr;
    x.maxPulse = weighed.maxPulse;
    return x;
}

// Every STROKE beyond the stroke of the actuator chosen for its axis is named first; true when
// there is none or the operator goes on (`question`: write or save anyway?).
bool strokesAccepted(int question)
{
    const QList<editors::StrokeBeyondActuator> beyond = editors::strokesBeyondActuators();
    if (beyond.isEmpty())
        return true;
    QStringList lines;
    for (const editors::StrokeBeyondActuator &b : beyond) {
        const int a = b.axis;
        const QString chosen = actuators::designationText(chosenActuator(a));
        lines << LoadResText(3088).arg(LoadResText(220 + a), QString::number(b.stroke), chosen,
                                       QString::number(b.actuatorPulses));
    }
    lines << LoadResText(question);
    return msgBox(lines.join(QStringLiteral("\r\n")), MbYesNo | MbQuestion) == IdYes;
}

// Each axis in use whose actuator on the controller, as last read back, differs from the PC's:
// both named as the main window names them (3111). `ctUnused` is the controller's axis use.
QStringList actuatorDifferenceLines(const bool (&ctUnused)[kAxisCount])
{
    tables::ActuatorSet controller = tables::ActuatorSet::readBack();
    QStringList lines;
    for (int a = 0; a < kAxisCount; ++a) {
        if (gAxisUnused[a] || !deviceDiffersFromCt(a))
            continue;
        // An axis the controller does not use holds no actuator there, whatever its empty
        // blocks decode to; the controller reports no new-type flag, so the PC's names it.
        tables::ActuatorSet::Axis &ct = controller.axis[a];
        ct.used = !ctUnused[a];
        ct.newType = gAxisNewType[a];
        const auto [ctName, pcName] = actuators::designationPair(ct, pcActuator(a));
        // The PC first, as every question of the Write names the two sides.
        lines << LoadResText(3111).arg(LoadResText(220 + a), pcName, ctName);
    }
    return lines;
}

// The controller's actuators compared with those the set was made for, the read the position
// write makes; where they differ the operator is asked. True to go on; false when the read
// failed (told once) or the operator said No.
bool controllerActuatorsAccepted()
{
    // The read-back shares the actuator items with the parameter set: the set the fields made
    // is what is written.
    const tables::ParaSetGuard set;
    int devices = 0;
    const auto readDevices = [&devices] {
        devices = SetDeviceFromCt();
        return devices == -1 ? 1 : 0;
    };
    if (link::runStepOrTell(readDevices, LoadResText(356)) != 0)
        return false;
    if (devices == 0)
        return true;
    QStringList lines{LoadResText(3085)};
    lines << actuatorDifferenceLines(gCtAxisUnused) << LoadResText(3087);
    return msgBox(lines.join(QStringLiteral("\r\n")), MbYesNo | MbQuestion) == IdYes;
}

// The controller's actuators taken over after the operator agreed; false when refused.
bool takeControllerActuators()
{
    if (ReadDeviceFromCt() != 0) {
        SetOfflineMode();
        return false;
    }
    // Refused before anything is taken: the current set stays whole.
    if (!readBackComplete()) {
        SetOfflineMode();
        return false;
    }
    // Current from here on, whether or not the parameters follow: stored only once the whole
    // parameter set carries them (below).
    actuators::makeActuatorsCurrent(actuators::ControllerReadBack | actuators::KeepNewTypeFlags
                                    | actuators::DoNotStore | actuators::PositionsLeft);
    SetOnlineMode();
    return true;
}

} // namespace

void GetParametaValue(frmParameta2 &w)
{
    w.CheckParaBlank();
    if (!gParaEmpty) {
        const int answer = ResMsgBox({355}, MbYesNoCancel | MbQuestion);
        if (answer == IdCancel)
            return;
        // The read overwrites the window: it goes on only once the edits are safe in a file.
        if (answer == IdYes) {
            const int saved = SaveParaFileAs(w);
            // An answer in the save that ends it ends the read too, which is said: its own last
            // question was about the save.
            if (saved == kSaveDeclined)
                ResMsgBox({3112});
            if (saved != 0)
                return;
        }
    }
    leaveOfflineForExchange();
    // A new axis use is followed, with a word for values it drops, unless the read replaces
    // them all (below).
    const int useBefore = tables::axisUse();
    if (!readAxisUseReported()) {
        CommPortClose();
        return;
    }
    // The PC's axis use now follows the controller's: each axis it turns on or off is named.
    const QStringList useTaken = tables::axisUseTakenLines(613, useBefore, tables::axisUse());
    if (!useTaken.isEmpty())
        msgBox(useTaken.join(QStringLiteral("\r\n")));
    int devices = 0;
    const auto readDevices = [&devices] {
        devices = SetDeviceFromCt();
        return devices == -1 ? 1 : 0;
    };
    // One failure, one box: 356 only for a failure the link has not told.
    if (link::runStepOrTell(readDevices, LoadResText(356)) != 0) {
        CommPortClose();
        return;
    }
    const bool takenOver = devices == 1;
    if (takenOver) {
        // The axis use was just read: the controller's is the PC's.
        const QStringList question = QStringList{LoadResText(357)} + actuatorDifferenceLines(gAxisUnused)
                                     + QStringList{LoadResText(358)};
        if (msgBox(question.join(QStringLiteral("\r\n")), MbOkCancel | MbQuestion) != IdOk) {
            CommPortClose();
            ResMsgBox({3112});
            return;
        }
        if (!takeControllerActuators()) {
            CommPortClose();
            return;
        }
    }
    if (ReadParaFromCt() != 0) {
        CommPortClose();
        return;
    }
    // A table the unpacking refuses leaves the set and the window as they were.
    if (SetParametaFromTable() == 0) {
        // Only the whole parameter set carries the taken actuators' lead and pulses: the
        // system converts, limits and starts next time with them from here on.
        if (takenOver)
            actuators::makeActuatorsCurrent(actuators::PositionsLeft);
        w.showParameters();
    }
    CommPortClose();
}

void ParaWriteToCt(frmParameta2 &w)
{
    if (ResMsgBox({470}, MbYesNo | MbQuestion) != IdYes)
        return;
    // Nothing reaches the controller before the fields and every block they make pass.
    const auto writable = [&w] { return editors::takeParaFields(w, 1524, 1525) && paraBlocksWritable(); };
    if (!writable() || !strokesAccepted(3087))
        return;
    leaveOfflineForExchange();
    const int axes = ReadAxisSetting();
    if (axes == -1)
        return;
    // The controller's axis use as the write found it: a stop tells what became of it.
    link::AxisUseStop stop;
    stop.before = tables::axisUseMask(gCtAxisUnused);
    if (axes == 1) {
        // Either choice changes one side's axis use: each axis that differs is named.
        QStringList prompt{LoadResText(472)};
        for (int a = 0; a < kAxisCount; ++a) {
            if (gAxisUnused[a] != gCtAxisUnused[a])
                prompt << LoadResText(3111).arg(LoadResText(220 + a), LoadResText(gAxisUnused[a] ? 3109 : 3110),
                                                LoadResText(gCtAxisUnused[a] ? 3109 : 3110));
        }
        const int choice = ShowSelection(LoadResText(471), prompt.join(u'\n'), LoadResText(473), LoadResText(474), 0);
        if (choice < 0) {
            CommPortClose();
            ResMsgBox({3113});
            return;
        }
        if (choice == 1) {
            // The axis use the operator chose could not be taken, and the link said why:
            // nothing is written.
            const link::LinkStep use = link::runStep(&ReadAxisUse);
            if (use.failed() && use.linkTold())
                return;
            // Both windows show the axes now in use before their fields are checked, so that a
            // refusal points at fields the operator can see; values of axes that went are told.
            w.followCurrentActuators();
            DispDeviceName();
            showAxisUse();
            // An axis now in use whose actuator the PC does not know has no parameters to
            // write: said at once, with the end of the write, not by the blank test.
            const QStringList noActuator = tables::takeAxesWithoutActuator();
            if (!noActuator.isEmpty()) {
                CommPortClose();
                msgBox((noActuator + QStringList{LoadResText(3113)}).join(QStringLiteral("\r\n")));
                return;
            }
            if (!writable())
                return;
        }
    }
    // Nothing goes onto actuators other than those the set was made for unasked.
    if (!controllerActuatorsAccepted()) {
        CommPortClose();
        return;
    }
    // A new axis use goes to the controller as the write's own block 0, with the blocks of every
    // axis it takes into use, once the controller is still and in its write mode: a stop before
    // that leaves the controller's axis use as it was, and says so.
    stop.newMask = gAxisMask;
    if (!link::enterCtWriteMode(link::axisUseStopLines(stop)))
        return;
    int written = 0;
    // The link's word on a cut write waits for what the cut leaves behind: one box.
    const QStringList told = link::heldTells([&written, &stop] { written = WriteParaToCt(&stop.acknowledged); });
    const bool modeLeft = link::leaveCtWriteMode(written == 0);
    link::transferProgress().close();
    CommPortClose();
    // Only a write whose blocks had begun to go may have left part of the set behind; one
    // refused before its first block was told already, or failed on the link.
    if (written == kParaWriteNotBegun) {
        if (!told.isEmpty())
            platform::msgBox((told + QStringList{LoadResText(1528)} + link::axisUseStopLines(stop))
                                 .join(QStringLiteral("\r\n")));
        return;
    }
    if (written != 0) {
        stop.blocksSent = true;
        QStringList lines = link::cutWriteLines(told, 1528);
        // What the cut did to the controller's axis use goes before what to do about it.
        const QStringList axisUse = link::axisUseStopLines(stop);
        lines = lines.mid(0, lines.size() - 1) + axisUse + lines.mid(lines.size() - 1);
        platform::msgBox(lines.join(QStringLiteral("\r\n")));
        return;
    }
    if (!told.isEmpty())
        platform::msgBox(told.join(QStringLiteral("\r\n")));
    if (ResMsgBox({685}, MbYesNo | MbQuestion) == IdYes) {
        QPointer<frmProcessing> notice = new frmProcessing(core::mainform::window());
        notice->show();
        // A controller whose mode could not be confirmed (told already) is not asked again.
        // The link's word on a failed read-back goes into the box that says the set was
        // written: one failure, one box.
        int reread = 1;
        QStringList rereadTold;
        if (modeLeft)
            rereadTold = link::heldTells([&reread] { reread = GetParametaValue2(); });
        // The controller took the whole set: the system follows it whether or not it could be
        // read back (the parameter set then holds what was written).
        actuators::makeActuatorsCurrent();
        if (notice) {
            notice->unload();
            delete notice;
        }
        w.showParameters();
        if (modeLeft && reread != 0) {
            platform::msgBox((rereadTold + QStringList{LoadResText(1527), LoadResText(2921)}).join(QStringLiteral("\r\n")));
            return;
        }
        // A read-back that went well told nothing; whatever it held is not lost.
        for (const QString &text : std::as_const(rereadTold))
            platform::msgBox(text);
    }
    // Written with the mode unconfirmed has been told once, as written.
    if (modeLeft)
        ResMsgBox({1527});
}

void ParaCtShogo(frmParameta2 &w)
{
    if (!editors::takeParaFields(w, 1524, 1525))
        return;
    leaveOfflineForExchange();
    const int read = ReadParaFromCt();
    CommPortClose();
    if (read != 0)
        return;
    ParaChangeCheck();
    msgBox(paraVerifyText());
}

namespace {

// Asks the question, lets the operator choose a parameter file and reads it into the
// exchange table; false when cancelled or refused (the refusal has been told).
bool readChosenParaFile(int question, int dialogTitle)
{
    if (ResMsgBox({question}, MbOkCancel | MbQuestion) != IdOk)
        return false;
    FileDialogRequest request = tables::paraOpenRequest();
    request.title = LoadResText(dialogTitle);
    const QString path = getOpenFileName(request);
    if (path.isEmpty())
        return false;
    return tables::readParaFileReported(path, false);
}

} // namespace

void ParaFileShogo(frmParameta2 &w)
{
    if (!editors::takeParaFields(w, 1524, 1525))
        return;
    if (!readChosenParaFile(679, 680))
        return;
    ParaChangeCheck();
    msgBox(paraVerifyText());
}

int SaveParaFileAs(frmParameta2 &w)
{
    if (!editors::takeParaFields(w, 9, 10))
        return 1;
    if (!strokesAccepted(3089))
        return kSaveDeclined;
    const QString path = getSaveFileName(tables::paraSaveRequest());
    if (path.isEmpty())
        return kSaveDeclined;
    return tables::saveParaFileTo(path);
}

void ParaFileRead(frmParameta2 &w)
{
    FileDialogRequest request = tables::paraOpenRequest();
    request.title = LoadResText(686);
    const QString path = getOpenFileName(request);
    if (path.isEmpty())
        return;
    if (tables::openParaFileFrom(path) != 0)
        return;
    // The window shows the PC's axes and "1. AXIS" with them; a file made for others is told,
    // axis by axis, and takes no part in an axis it leaves out. The values of an axis the PC
    // does not use are not taken: the set does not keep them for a later Save or Write.
    const int fileMask = tables::tableAxisUse();
    const int pcMask = gAxisMask;
    for (int a = 0; a < kAxisCount; ++a) {
        if ((fileMask & ~pcMask) & (1 << a))
            tables::clearParaAxis(a);
    }
    w.showParameters();
    if (fileMask == pcMask)
        return;
    w.emptyAxes(pcMask & ~fileMask);
    msgBox(tables::fileAxisUseText(fileMask, pcMask, false));
}

void IniParaSet(frmParameta2 &w)
{
    gDevOptEdit = true;
    gDevWinCalled = true;
    bool cancelled = true;
    {
        frmDevice2 window(&w);
        window.exec();
        cancelled = window.CancelFlag();
    }
    if (!cancelled && SetStdParameta() == 0) {
        w.showParameters();
        // An axis the window took into use got its actuator there, and the set shown names
        // it: the operator is not asked to choose it again.
        tables::takeAxesWithoutActuator();
    }
    gDevWinCalled = false;
}

void ParaPrint(frmParameta2 &w)
{
    if (!editors::takeParaFields(w, 1524, 1525))
        return;
    if (ResMsgBox({684}, MbOkCancel | MbQuestion) != IdOk)
        return;
    SetAxisFlagFromMask();
    SetPrintParaData();
    gParaPrintFromFile = false;
    PrintParaData();
}

void ParaFilePrint(frmParameta2 &)
{
    if (!readChosenParaFile(682, 683))
        return;
    SetAxisFlagFromPara();
    gParaPrintFromFile = true;
    PrintParaData();
}
