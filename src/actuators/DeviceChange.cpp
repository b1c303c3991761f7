/*
 * Brings in new actuators by several roads. The change command asks whether to choose them in the
 * device window or load a parameter file. It asks again until one succeeds or the window is
 * cancelled, then makes the result current and drops to offline mode. DevChangeFromCt offers to
 * read the controller's differing actuators. DevFileShogo parses a position file's designations
 * against the catalogue into the pending gDevSettei settings. The position table is checked, and
 * converted where the caller asks, once actuators change.
 */
#include "actuators/DeviceChange.h"

#include "actuators/CurrentActuators.h"
#include "actuators/DevCatalogue.h"
#include "actuators/DevDesignation.h"
#include "actuators/DevSettingStore.h"
#include "actuators/DevWinFlags.h"
#include "actuators/PendingSnapshot.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "core/AppSettings.h"
#include "core/BusyGuard.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "tables/AxisScale.h"
#include "core/Module2Calc.h"
#include "tables/PosiUnits.h"
#include "link/OnlineMode.h"
#include "core/frmSelection.h"
#include "tables/ParaFile.h"
#include "link/ParaReread.h"
#include "tables/StdParaList.h"
#include "link/CommandSet.h"
#include "link/LinkState.h"
#include "link/WindowHooks.h"
#include "tables/PosiDataCheck.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"


namespace {

QWidget *mainWindow()
{
    return core::mainform::shownWindow();
}

// Everything that follows the current actuators once the parameters in force changed; the
// controller still holds the old ones, so the system works offline.
void takeNewActuators(bool store, std::optional<int> axisUse)
{
    // Without store the setting is not saved for the next start. Offline mode is set only when not
    // already in it.
    actuators::makeActuatorsCurrent(store ? 0 : actuators::DoNotStore, axisUse);
    if (!gOfflineMode)
        SetOfflineMode();
}

// One designation parsed against the catalogue; nullopt when it cannot be taken.
struct ParsedDesignation
{
    QString family; // "QZ" or "JH"
    QString size;
    QString speed;
    int stroke = 0;
    bool newType = false;
    bool vertical = false;
    bool withPG = false;
};

// The catalogue's option codes for DevFileShogo: the first look-up of a pass may tell that
// the catalogue cannot be read; the others stay quiet.
struct QuietOnceLookups
{
    // Cleared by whichever look-up comes first. DevFileShogo also clears it around a file-only
    // axis and puts it back afterwards.
    bool mayTell = true;
    int pg(const QString &size, const QString &speed, int stroke)
    {
        if (!mayTell)
            return actuators::devPgOptionQuiet(size, speed, stroke);
        mayTell = false;
        return DevListLookup4(size, speed, stroke);
    }
    int vertical(const QString &size, const QString &speed, int stroke)
    {
        if (!mayTell)
            return actuators::devVerticalOptionQuiet(size, speed, stroke);
        mayTell = false;
        return DevListLookup5(size, speed, stroke);
    }
};

// In the long form, "QZ-123A-050EV" gives size "123", speed "A", stroke 50 from places 8 to 10,
// and marks from place 11. In the short form, "-" stands at place 6: "QZ-12A-050EV" gives size "
// 12", speed "A", stroke from the digits after place 7, and marks from place 10. Only a "QZ"
// designation can be new-type through newTypeEntry "NEW".
std::optional<ParsedDesignation> parseWith(QuietOnceLookups &lookups, const QString &d,
                                                     const QString &newTypeEntry, bool vertical)
{
    ParsedDesignation p;
    if (d.startsWith(QLatin1String("QZ-"))) {
        p.family = QStringLiteral("QZ");
        p.newType = newTypeEntry == QLatin1String("NEW");
    } else if (d.startsWith(QLatin1String("JH-"))) {
        p.family = QStringLiteral("JH");
        p.newType = false;
    } else {
        return std::nullopt;
    }

    QString marks;
    if (d.mid(6, 1) == QLatin1String("-")) {
        // The short form: a two-character size without its leading blank.
        p.size = QLatin1Char(' ') + d.mid(3, 2);
        p.speed = d.mid(5, 1);
        QString digits;
        for (int i = 7; i < d.size() && d.at(i) >= QLatin1Char('0') && d.at(i) <= QLatin1Char('9'); ++i)
            digits += d.at(i);
        if (digits.isEmpty())
            return std::nullopt;
        bool ok = false;
        p.stroke = digits.left(5).toInt(&ok);
        if (!ok)
            return std::nullopt;
        marks = d.mid(10);
    } else {
        p.size = d.mid(3, 3);
        p.speed = d.mid(6, 1);
        const QString digits = d.mid(8, 3).trimmed();
        bool ok = false;
        p.stroke = digits.toInt(&ok);
        if (!ok)
            return std::nullopt;
        marks = d.mid(11);
    }
    if (CheckDevCode(p.size, p.speed, p.stroke) != 0)
        return std::nullopt;
    // A size that is new-type by itself makes the axis new-type even when the entry or the family
    // said otherwise.
    if (IsNewTypeSize(p.size))
        p.newType = true;
    marks = marks.left(3);

    // The vertical code is looked up before the PG code, so it is the look-up of a pass that may
    // tell. A result of 99 means the catalogue has no such row or could not be read, and the
    // designation is refused.
    const int vertCode = lookups.vertical(p.size, p.speed, p.stroke);
    if (vertCode == 99)
        return std::nullopt;
    // Code 2 forces vertical and 0 forbids it. Any other code lets a "V" mark decide. Without one,
    // a new-type axis keeps the vertical it is given and an old-type axis is not vertical.
    if (vertCode == 2)
        p.vertical = true;
    else if (vertCode == 0)
        p.vertical = false;
    else if (marks.contains(QLatin1Char('V')))
        p.vertical = true;
    else
        p.vertical = p.newType ? vertical : false;

    const int pgCode = lookups.pg(p.size, p.speed, p.stroke);
    if (pgCode == 99)
        return std::nullopt;
    // Code 2 forces the PG and 0 forbids it. Any other code leaves it to an "E" mark.
    if (pgCode == 2)
        p.withPG = true;
    else if (pgCode == 0)
        p.withPG = false;
    else
        p.withPG = marks.contains(QLatin1Char('E'));
    return p;
}

void takeIntoPending(int a, const ParsedDesignation &p)
{
    // A "JH" designation leaves the family entries as they were.
    if (p.family == QLatin1String("QZ")) {
        gDevFamily[a] = p.family;
        gDevSetteiFamily[a] = p.family;
    }
    gDevSetteiNewType[a] = p.newType;
    gDevSetteiSize[a] = p.size;
    gDevSetteiSpeed[a] = p.speed;
    gDevSetteiStroke[a] = p.stroke;
    gDevSetteiVertical[a] = p.vertical;
    gDevSetteiWithPG[a] = p.withPG;
}

int showDevice3()
{
    frmDevice3 window(mainWindow());
    window.exec();
    // -1 when cancelled, 0 otherwise.
    return window.CancelFlag() ? -1 : 0;
}

} // namespace

namespace actuators {

void wireDeviceCommands()
{
    core::mainform::setCommand(QStringLiteral("cmdChangeDev_Click"), [] {
        cmdChangeDev_Click();
        return 0;
    });
    core::mainform::setCommand(QStringLiteral("mnuSettingsDeviceOffline_Click"), [] {
        mnuSettingsDeviceOffline_Click();
        return 0;
    });
    core::mainform::setCommand(QStringLiteral("mnuSettingsDeviceOnline_Click"), [] {
        mnuSettingsDeviceOnline_Click();
        return 0;
    });
    // The other commands always report 0, while this one passes the window's result on.
    core::mainform::setCommand(QStringLiteral("mnuFuncTest_Click"), [] { return showDevice3(); });
}

namespace {

int checkWholeTable()
{
    // The check covers the default position range. The range globals keep these values afterwards.
    gPosiNoFrom = gPosiNoDefFrom;
    gPosiNoTo = gPosiNoDefTo;
    return PosiDataCheck3();
}

} // namespace

int checkPositionsWithNewActuators()
{
    const int check = checkWholeTable();
    // Only a result of 1 is told; other nonzero results stay silent.
    if (check == 1)
        ResMsgBox({1526});
    return check;
}

int convertPositionsToNewActuators()
{
    const int check = checkWholeTable();
    // Positions are converted only when the whole table passes, in the direction gDispMmUnit
    // gives. The designations and the pulse panels are refreshed in every case.
    if (check == 0) {
        if (gDispMmUnit)
            PulseToMm_Table();
        else
            MmToPulse_Table();
    }
    DispDeviceName();
    DispPulsePerMm();
    if (check == 0)
        QzDataHyoji_3();
    else if (check == 1)
        ResMsgBox({1526});
    return check;
}

} // namespace actuators

void cmdChangeDev_Click()
{
    // Held across the factory-parameter and parameter-file loads and their retry pauses.
    BusyGuard busy;
    EditCMD_Muko();
    if (MainFormPort *form = core::mainform::form())
        form->setControlEnabled(QStringLiteral("cmdChangeDev"), false);
    Change_Device();
    if (MainFormPort *form = core::mainform::form())
        form->setControlEnabled(QStringLiteral("cmdChangeDev"), true);
}

int OpenDeviceWindow()
{
    // Returns -1 on a cancel, 0 when the factory parameters were computed and 1 when they were
    // not. The pending choice is restored after a cancel, and after a failure unless
    // gDevSelectLock holds.
    const PendingSnapshot before = PendingSnapshot::capture();
    gDevOptEdit = true;
    gDevWinCalled = true;
    int result = -1;
    {
        frmDevice2 window(mainWindow());
        window.exec();
        if (!window.CancelFlag())
            result = SetStdParameta() == 0 ? 0 : 1;
    }
    gDevWinCalled = false;
    // Under the start-up's lock the operator must get through with what was chosen.
    if (result == -1 || (result == 1 && !gDevSelectLock))
        before.restore();
    return result;
}

void Change_Device()
{
    bool store = true;
    std::optional<int> axisUse; // a parameter file's
    // Any choice other than 0 loads a parameter file. A failed or cancelled load brings the
    // selection back.
    for (;;) {
        const int choice = ShowSelection(LoadResText(471), LoadResText(41), LoadResText(42), LoadResText(43), 1);
        if (choice == 0) {
            const int r = OpenDeviceWindow();
            if (r == -1)
                return;
            if (r == 1) {
                // Without the lock, a failed factory-parameter computation ends the change with
                // nothing taken. Under it, the choice is taken but not stored.
                if (!gDevSelectLock)
                    return;
                store = false;
            }
            break;
        }
        // LoadParaFile retries and tells its own failures; a cancel or a failure asks again.
        gRetryCount = 0;
        int fileAxisUse = 0;
        if (LoadParaFile(fileAxisUse) == 0) {
            axisUse = fileAxisUse;
            break;
        }
    }
    // axisUse has a value only when a parameter file brought it. Otherwise the PC's axis use
    // stays.
    takeNewActuators(store, axisUse);
}

int DevChangeFromCt()
{
    const int differs = ReadCtSetting();
    // -1 drops to offline mode and returns 1. 0 means nothing differs.
    if (differs == -1) {
        SetOfflineMode();
        return 1;
    }
    if (differs == 0)
        return 0;
    const int choice = ShowSelection(LoadResText(471), LoadResText(371), LoadResText(372), LoadResText(373), 0);
    // A cancel returns -1, and the second choice keeps the PC's actuators and returns 0. Any other
    // choice reads the controller's parameters, and the progress window is closed whether or not
    // the read succeeded.
    if (choice == -1)
        return -1;
    if (choice == 1)
        return 0;
    const int read = GetParametaValue2();
    link::transferProgress().close();
    if (read != 0)
        return 1;
    // The positions are read from the controller next: they are not converted.
    actuators::makeActuatorsCurrent(actuators::KeepNewTypeFlags | actuators::PositionsLeft);
    return 0;
}

// Every axis the file uses is parsed before any is taken. A system axis that fails then leaves the
// pending settings untouched, and each parse sees the pending vertical of before. Axes the file
// does not use are skipped. Axes outside the system that fail are only flagged in fileOnlyFailed.
int DevFileShogo(std::array<bool, kAxisCount> *fileOnlyFailed)
{
    QuietOnceLookups lookups;
    std::optional<ParsedDesignation> parsed[kAxisCount];
    std::array<bool, kAxisCount> failedFileOnly{};
    for (int a = 0; a < kAxisCount; ++a) {
        if (gDevSetteiUnused[a])
            continue;
        const bool inSystem = !gAxisUnused[a];
        // Saving and restoring mayTell keeps a file-only axis from telling and from using up the
        // one look-up that may tell for a system axis.
        if (!inSystem)
            lookups.mayTell = false; // the file's own axes are parsed without a word
        const bool mayTell = lookups.mayTell;
        parsed[a] = parseWith(lookups, gPosiFileDev[a], gPosiFileNewOld[a], gDevSetteiVertical[a]);
        if (!inSystem)
            lookups.mayTell = mayTell;
        if (parsed[a])
            continue;
        if (inSystem) {
            ResMsgBox({4, 5});
            return 1;
        }
        failedFileOnly[a] = true;
    }
    for (int a = 0; a < kAxisCount; ++a) {
        if (parsed[a])
            takeIntoPending(a, *parsed[a]);
    }
    if (fileOnlyFailed)
        *fileOnlyFailed = failedFileOnly;
    return 0;
}

void mnuSettingsDeviceOffline_Click()
{
    EditCMD_Muko();
    cmdChangeDev_Click();
}

void mnuSettingsDeviceOnline_Click()
{
    EditCMD_Muko();
    // SearchDevList sets a flag for the axis that failed and for every axis after it, so the old
    // flags are cleared first. Only an axis in the system that failed keeps the test window from
    // opening.
    for (bool &failed : gDevListReadFailed)
        failed = false;
    SearchDevList();
    for (int a = 0; a < kAxisCount; ++a) {
        if (!gAxisUnused[a] && gDevListReadFailed[a])
            return;
    }
    showDevice3();
}
