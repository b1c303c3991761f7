/*
 * Registers the main window's Options, About, go-offline and Function-menu commands by name in the
 * main-form command table, and builds the texts that the axis-use read and the version command
 * show. Both controller commands switch the window's commands off, hold a BusyGuard while they
 * open the port and exchange, and switch the commands back on. A port that will not open leaves
 * the system offline and is told. The window is held through a QPointer, so a command that runs
 * after the window is gone finds it null.
 */
#include "app/MainCommands.h"

#include "actuators/DevDesignation.h"
#include "tables/AxisUse.h"
#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/BusyGuard.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "link/OnlineMode.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "app/frmOptions2.h"
#include "link/CommandSet.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/SerialLink.h"
#include "platform/Dialogs.h"

#include <QPointer>

namespace {

void switchCommandsOff()
{
    CMDBTN_Muko();
    ToolBar_Muko();
    Menyu_Muko();
    EditCMD_Muko();
}

// Edit commands stay off here; the grid turns them back on when its cursor reaches a position row.
void switchCommandsOn()
{
    CMDBTN_Yuko();
    ToolBar_Yuko();
    Menyu_Yuko();
}

// The port for a controller command of the Function menu. One that will not open leaves the
// system offline and is told, as at start-up, instead of a silent "online" with no answer.
bool openPortForMenuCommand()
{
    if (link::openPortWithTries())
        return true;
    // Offline first, then the message, so the system is already offline while the box is up.
    SetOfflineMode();
    platform::msgBox(link::portOpenFailureText());
    return false;
}

} // namespace

QString axisSettingText()
{
    // The axis use appears as the number tables::axisUseMask computes from the unused flags, set
    // between texts 412 and 413.
    return LoadResText(412) + QString::number(tables::axisUseMask(gAxisUnused)) + LoadResText(413);
}

QString ctVersionText()
{
    // Each entry starts after an empty line and opens with "<", which the ">  " after its heading
    // closes. For example, the controller line reads "<" + text 427 + ">  " + version.
    const QString blankLine = QStringLiteral("\r\n\r\n<");
    QString text = LoadResText(426) + blankLine + LoadResText(427) + QStringLiteral(">  ") + gCtVersionStr;
    for (int a = 0; a < kAxisCount; ++a) {
        // Only axes in use are listed; each is headed by text 1405 plus its axis index.
        if (!gAxisUnused[a])
            text += blankLine + LoadResText(1405 + a) + QStringLiteral(">  ") + gAxisVersionStr[a];
    }
    return text;
}

void wireMainCommands(frmMain &window)
{
    using core::mainform::setCommand;
    // If the window has been destroyed, the guarded pointer is null: the dialogs then get no
    // parent, and the go-offline command skips its repaint.
    QPointer<frmMain> w(&window);

    setCommand(QStringLiteral("mnuViewOption_Click"), [w] {
        EditCMD_Muko();
        frmOptions2 options(w);
        options.exec();
        // A changed language is told after the options dialog closes, with texts 420 and 421.
        if (gLangChanged)
            ResMsgBox({420, 421}, platform::MbOkOnly);
        return 0;
    });
    setCommand(QStringLiteral("mnuHelpAbout_Click"), [w] {
        EditCMD_Muko();
        frmAbout about(w);
        about.exec();
        return 0;
    });
    setCommand(QStringLiteral("mnuSettingsOffline_Click"), [w] {
        EditCMD_Muko();
        // The grid stays locked, with its cursor at the top, for the whole confirmation, and is
        // unlocked whatever the answer.
        lockGrid(GridCursor::ToTop);
        // Only a 0 from the confirmation force-closes the port and goes offline.
        if (ConfirmOffline() == 0) {
            CommPortCloseForce();
            SetOfflineMode();
        }
        unlockGrid();
        if (w)
            w->update();
        return 0;
    });
    setCommand(QStringLiteral("mnuFuncGetAxis_Click"), [] {
        switchCommandsOff();
        {
            BusyGuard busy;
            // The exchange itself brings the system online again.
            leaveOfflineForExchange();
            // The short-circuit skips the read when the port fails. The headings and the box
            // follow only a read that returned 0.
            if (openPortForMenuCommand() && ReadAxisUseWithProgress() == 0) {
                // The headings follow the axis use read, an axis new in use without an actuator
                // headed as such.
                DispDeviceName();
                DispAxisData();
                platform::msgBox(axisSettingText());
            }
        }
        switchCommandsOn();
        return 0;
    });
    setCommand(QStringLiteral("mnuFuncCtversion_Click"), [] {
        switchCommandsOff();
        {
            BusyGuard busy;
            leaveOfflineForExchange();
            if (openPortForMenuCommand() && ShowCtVersion2() == 0)
                platform::msgBox(ctVersionText());
            // The port is closed whichever way the version command ended.
            CommPortClose();
        }
        switchCommandsOn();
        return 0;
    });
}
