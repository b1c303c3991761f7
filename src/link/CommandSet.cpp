/*
 * Sends controller commands over the serial link through exchange(), each made of a command code,
 * an optional argument and the expected reply length, and reads the reply's fixed character
 * positions into shared state such as gHomeDone, the version globals, the axis use and the stroke
 * limits. Replies that fail a check go through link::refuseReply(). Most functions return 0 on
 * success and 1 or -1 on failure. Some open the link themselves with preparePort or
 * openPortWithTries and some close it, so the caller's port state differs from function to
 * function. gCtAxisUnused holds the controller's own axis use, read by ReadAxisUse2() and compared
 * with gAxisUnused by ReadAxisSetting().
 */
#include "link/CommandSet.h"

#include "tables/AxisUse.h"
#include "tables/DevSetting.h"
#include "core/Messages.h"
#include "core/MsecTimerWait.h"
#include "link/OnlineMode.h"
#include "core/Padding.h"
#include "tables/ParaSet.h"
#include "link/DeviceIo.h"
#include "link/Exchange.h"
#include "link/LinkHooks.h"
#include "link/LinkState.h"
#include "link/ParaTransfer.h"
#include "link/SerialLink.h"
#include "link/WindowHooks.h"

using link::exchange;
using link::replyHex;
using link::Via;

// Entry i is true when bit i of the block 0 mask is clear.
bool gCtAxisUnused[4] = {};

namespace link {

void resetCommandSet()
{
    for (bool &unused : gCtAxisUnused)
        unused = false;
    resetParaTransfer();
    resetWindowHooks();
}

} // namespace link

namespace link::cmd {

// Both numbers are written in decimal and joined: mask 5 with mode 1 gives "51", and mask 15 with
// mode 2 gives "152".
QString commModeArgument(int mask, int mode)
{
    return (QString::number(mask) + QString::number(mode)).trimmed();
}

// A position outside 0..999 or a mask outside 0..15 gives nullopt, and SendMoveCmd() then returns
// 1 without sending. Otherwise the position takes three characters and the mask one.
std::optional<QString> moveArgument(int position, int mask)
{
    if (position < 0 || position > 999 || mask < 0 || mask > 15)
        return std::nullopt;
    return HexZeroPad(position, 3) + HexZeroPad(mask, 1);
}

// Groups outside 0..99 give nullopt; otherwise the group takes two characters.
std::optional<QString> grpMoveArgument(int group)
{
    if (group < 0 || group > 99)
        return std::nullopt;
    return HexZeroPad(group, 2);
}

} // namespace link::cmd

namespace {

// The axis mask of block 0 (reply characters 17 and 18), with the block digit checked.
std::optional<int> blockZeroMask()
{
    if (!link::replyRecordIs(4, QStringLiteral("0")))
        return std::nullopt;
    const auto mask = replyHex(17, 2);
    if (!mask)
        return std::nullopt;
    return int(*mask);
}

// Lets the link's other users finish before the next poll.
bool waitLinkIdle()
{
    // Polls every 10 ms while another user holds the link. It stops early when gTusinErr is set
    // and then reports failure.
    while (gTusinNow && !gTusinErr)
        MsecTimerWait(10);
    return !gTusinErr;
}

} // namespace

int CtCommModeOn()
{
    const int result = exchange(Via::Once, QStringLiteral("0CM"), QStringLiteral("1"), 6);
    if (result == 0)
        SetOnlineMode();
    else
        SetOfflineMode();
    return result;
}

// Sent silently; after a failure the window stays in online mode while gEventMsgFlag is set.
int CtCommModeOn2()
{
    const int result = exchange(Via::Silent, QStringLiteral("0CM"), QStringLiteral("1"), 6);
    if (result == 0)
        SetOnlineMode();
    else if (!gEventMsgFlag)
        SetOfflineMode();
    return result;
}

// A mode outside 0..2 is replaced with 0 and also written back to the caller. Only flag 1 sends
// the used-axis mask, so with axes 1 and 3 used and mode 1 the argument is "51". Any nonzero
// result becomes 1.
int SetCtCommMode(int flag, int &mode)
{
    const int mask = flag == 1 ? link::usedAxisMask() : 0;
    if (mode < 0 || mode > 2)
        mode = 0;
    // Silently: the online lamp follows the reply.
    leaveOfflineForExchange();
    return exchange(Via::Once, QStringLiteral("0CM"), link::cmd::commModeArgument(mask, mode), 7,
                    1000, true) == 0 ? 0 : 1;
}

// Returns -1 when the exchange fails, 1 when reply character 3 is "1", and 0 for any other
// character.
int ReadCtRAStatus()
{
    if (exchange(Via::Resend, QStringLiteral("0RA"), QString(), 6) != 0)
        return -1;
    return gRecvData.mid(3, 1) == QLatin1String("1") ? 1 : 0;
}

int ReadHomeStatus()
{
    // Cleared first, so a failed read or an unknown state character leaves it false; an unknown
    // state leaves the lamp as it was.
    gHomeDone = false;
    if (exchange(Via::Resend, QStringLiteral("0RH"), QString(), 6) != 0) {
        CommPortClose();
        return 1;
    }
    const QString state = gRecvData.mid(3, 1);
    if (state == QLatin1String("1")) {
        gHomeDone = true;
        link::showHomeLamp(true);
    } else if (state == QLatin1String("0")) {
        link::showHomeLamp(false);
    }
    return 0;
}

int ReadCtVersion()
{
    if (link::preparePort() != 0)
        return 1;
    if (exchange(Via::Resend, QStringLiteral("0RV"), QString(), 11) != 0)
        return 1;
    // Character 7 must be a digit and gives gCtVersion; characters 3 to 5 give the version text.
    const QChar model = gRecvData.at(7);
    if (!model.isDigit())
        return link::refuseReply();
    gCtVersion = model.digitValue();
    gCtVersionStr = gRecvData.mid(3, 3);
    return 0;
}

int CheckCtModel()
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (gAxisUnused[axis])
            continue;
        const QString axisDigit = QString::number(axis + 1);
        // The link has told why: the other axes would only tell it again.
        if (exchange(Via::Resend, QStringLiteral("0RV"), axisDigit, 12) != 0)
            return 1;
        // The reply names its axis: another axis' version is never taken for this one.
        if (!link::replyRecordIs(4, axisDigit))
            return link::refuseReply();
        // A reply that names another model fails with 1 without going through refuseReply().
        if (gRecvData.mid(7, 3) != QLatin1String("K4R"))
            return 1;
        gAxisVersionStr[axis] = gRecvData.mid(4, 3);
    }
    return 0;
}

int ReadAxisUse()
{
    if (link::preparePort() != 0)
        return 1;
    if (exchange(Via::Resend, QStringLiteral("0RD"), QStringLiteral("0"), 38) != 0)
        return 1;
    const auto mask = blockZeroMask();
    if (!mask)
        return link::refuseReply();
    tables::setAxisUse(*mask);
    return 0;
}

// A three-step progress with cancelling turned off. The port is closed after a failed mode change
// and after success; after a failed read only the progress closes.
int ReadAxisUseWithProgress()
{
    link::TransferProgress &progress = link::transferProgress();
    gTranceCancelable = false;
    progress.open(368, 3);
    if (!link::openPortWithTries(false, [&progress] { progress.setValue(1); })) {
        progress.close();
        return 1;
    }
    const int mode = CtCommModeOn();
    progress.setValue(2);
    if (mode != 0) {
        progress.close();
        CommPortClose();
        return 1;
    }
    const int read = exchange(Via::Resend, QStringLiteral("0RD"), QStringLiteral("0"), 38);
    progress.setValue(3);
    progress.close();
    if (read != 0)
        return 1;
    const auto mask = blockZeroMask();
    if (!mask)
        return link::refuseReply();
    tables::setAxisUse(*mask);
    CommPortClose();
    return 0;
}

int ReadAxisUse2()
{
    if (!link::openPortWithTries(true))
        return 1;
    if (CtCommModeOn() != 0)
        return 1;
    // The link's repeats keep their own count: each send resets gRetryCount.
    const bool read = link::withLinkTries([] {
        if (exchange(Via::Silent, QStringLiteral("0RD"), QStringLiteral("0"), 38) != 0)
            return false;
        const auto mask = blockZeroMask();
        if (!mask)
            return false;
        for (int i = 0; i < kAxisCount; ++i)
            gCtAxisUnused[i] = (*mask & (1 << i)) == 0;
        CommPortClose();
        return true;
    });
    return read ? 0 : 1;
}

int ReadAxisBlock()
{
    if (link::preparePort() != 0)
        return 1;
    // Axis a reads block 6 + 2a, so 6, 8, 10 and 12. The reply must echo the block at character 4,
    // and the six characters from 15 give the limit. Unused axes get 0 without a read.
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (gAxisUnused[axis]) {
            gAxisStrokeLimit[axis] = 0;
            continue;
        }
        const QString block = HexZeroPad(6 + 2 * axis, 1);
        if (exchange(Via::Resend, QStringLiteral("0RD"), block, 38) != 0)
            return 1;
        const auto limit = replyHex(15, 6);
        if (!link::replyRecordIs(4, block) || !limit)
            return link::refuseReply();
        gAxisStrokeLimit[axis] = qint32(*limit);
    }
    return 0;
}

// Returns -1 when the read fails, 1 when the controller's axis use differs from the program's, and
// 0 when they match. ReadCtSetting() reads the device only on 0.
int ReadAxisSetting()
{
    if (ReadAxisUse2() != 0)
        return -1;
    for (int i = 0; i < kAxisCount; ++i)
        if (gAxisUnused[i] != gCtAxisUnused[i])
            return 1;
    return 0;
}

int ReadCtSetting()
{
    const int axes = ReadAxisSetting();
    if (axes != 0)
        return axes;
    return SetDeviceFromCt();
}

int SendMoveCmd(int position, int mode)
{
    const auto argument = link::cmd::moveArgument(position, link::usedAxisMask());
    if (!argument)
        return 1;
    // Mode 1 sends 0MM and any other mode sends 0MP.
    const QString command = mode == 1 ? QStringLiteral("0MM") : QStringLiteral("0MP");
    return exchange(Via::Once, command, *argument, 9) == 0 ? 0 : 1;
}

int SendGrpMoveCmd(int group)
{
    const auto argument = link::cmd::grpMoveArgument(group);
    if (!argument)
        return 1;
    // No reply time-out: the controller answers when the group move is over.
    return exchange(Via::Once, QStringLiteral("0MG"), *argument, 7, 0) == 0 ? 0 : 1;
}

int ReadOutputStatus()
{
    if (exchange(Via::Once, QStringLiteral("0RO"), QString(), 11) != 0)
        return -1;
    // One character at reply position 9, giving 0..15; -1 when the exchange or the parse fails.
    const auto value = replyHex(9, 1);
    if (!value) {
        link::refuseReply();
        return -1;
    }
    return int(*value);
}

// Moves to position 0 and polls the RA status, waiting for the link before each poll, until it
// reads 1. It returns 1 once the outputs are shown and "H0" is marked as reached. When the output
// read fails, the move and main window controls are enabled again and -1 is returned.
int CtMovePosi()
{
    if (SendMoveCmd(0, 1) != 0) {
        CommPortClose();
        return -1;
    }
    for (;;) {
        if (!waitLinkIdle())
            return -1;
        const int status = ReadCtRAStatus();
        if (status == 1)
            break;
        if (status == -1)
            return -1;
    }
    gHomeDone = true;
    link::showHomeLamp(true);

    if (!waitLinkIdle())
        return -1;
    const int outputs = ReadOutputStatus();
    if (outputs >= 0) {
        link::showHomeLamp(true);
        link::moveWindowHooks().MoveStateHyoji(outputs);
        link::moveWindowHooks().setReachedPosition(QStringLiteral("H0"));
        return 1;
    }
    link::MoveWindowHooks &move = link::moveWindowHooks();
    move.MoveCMDBTN_Yuko();
    move.enableDwellControls();
    link::mainWindowCommands().enableResetButton();
    link::mainWindowCommands().MenuFunction_Yuko();
    return -1;
}

int ShowCtVersion()
{
    if (ReadCtVersion() != 0) {
        link::showStatusPanel(1, LoadResText(415));
        return 1;
    }
    link::showStatusPanel(1, LoadResText(416) + gCtVersionStr);
    return 0;
}

// Both the version read and the per-axis model check must pass for 0.
int ShowCtVersion2()
{
    if (ShowCtVersion() != 0)
        return 1;
    return CheckCtModel() == 0 ? 0 : 1;
}
