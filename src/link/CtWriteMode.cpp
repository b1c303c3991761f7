#include "link/CtWriteMode.h"
#include "link/OnlineMode.h"

#include "core/Messages.h"
#include "link/CommandSet.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/ParaBlockCodec.h"
#include "platform/Dialogs.h"
#include "tables/AxisUseText.h"
#include "tables/DevSetting.h"

namespace link {

namespace {

// The steps into the write mode; false with `own` set to the command's own word on the stop
// (424 moving; 377 for a failure the link did not tell), empty when the link told it.
bool enterSteps(QString &own)
{
    leaveOfflineForExchange();
    int ready = 0;
    const LinkStep status = runStep([&ready] {
        ready = ReadCtRAStatus();
        return ready == -1 ? 1 : 0;
    });
    if (status.failed()) {
        own = status.followUpText(LoadResText(377));
        return false;
    }
    if (ready == 0) {
        own = LoadResText(424);
        return false;
    }
    const LinkStep mode = runStep([] {
        int modeDigit = 1;
        const int opened = SetCtCommMode(0, modeDigit);
        gTusinNow = false;
        // The controller may have taken the command and answered too late, or not at all:
        // it is asked back into its plain mode, once and without a box of its own.
        if (opened != 0)
            link::leaveTransferModeSilently();
        return opened;
    });
    if (mode.failed()) {
        own = mode.followUpText(LoadResText(377));
        return false;
    }
    return true;
}

} // namespace

bool enterCtWriteMode(const QStringList &stopLines)
{
    QString own;
    if (stopLines.isEmpty()) {
        if (enterSteps(own))
            return true;
        if (!own.isEmpty())
            platform::msgBox(own);
        return false;
    }
    bool entered = false;
    QStringList lines = heldTells([&entered, &own] { entered = enterSteps(own); });
    if (entered) {
        // A word the link held on the way in is still told.
        for (const QString &text : std::as_const(lines))
            platform::msgBox(text);
        return true;
    }
    if (!own.isEmpty())
        lines << own;
    platform::msgBox((lines + stopLines).join(QStringLiteral("\r\n")));
    return false;
}

bool leaveCtWriteMode(bool written)
{
    // After a failed write the link has told why: leaving the mode adds no second box.
    // After a complete write every record was accepted: a mode command that goes unanswered
    // does not make it a failed write.
    const bool left = link::leaveTransferModeSilently();
    if (!written || left)
        return true;
    platform::msgBox(ResLines({3020, 3021}));
    return false;
}

QStringList cutWriteLines(const QStringList &linkTold, int ownMessage)
{
    QStringList lines = linkTold;
    if (lines.isEmpty())
        lines << LoadResText(ownMessage);
    lines << LoadResText(3022);
    return lines;
}

void tellCutWrite(const QStringList &linkTold, int ownMessage)
{
    platform::msgBox(cutWriteLines(linkTold, ownMessage).join(QStringLiteral("\r\n")));
}

QStringList axisUseStopLines(const AxisUseStop &stop)
{
    if (!stop.blocksSent) {
        if (stop.before < 0)
            return {LoadResText(3198)};
        if (stop.before != stop.newMask)
            return {LoadResText(3197).arg(tables::axesText(stop.before))};
        return {};
    }
    // Whatever of block 0 the controller took, it carried the axis use the controller had.
    if (stop.before >= 0 && stop.before == stop.newMask)
        return {};
    // Block 0 goes first: once acknowledged, the controller uses the write's axis use.
    const int uses = stop.acknowledged.contains(0) ? stop.newMask : stop.now;
    if (uses < 0) {
        QStringList lines{LoadResText(3201).arg(tables::axesText(stop.newMask))};
        if (stop.before >= 0)
            lines << LoadResText(3209).arg(tables::axesText(stop.before));
        lines << LoadResText(3202).arg(LoadResText(3203).arg(tables::menuText(285), tables::menuText(288)));
        return lines;
    }
    if (stop.before >= 0 && uses == stop.before)
        return {};
    QStringList lines{LoadResText(3199).arg(tables::axesText(uses))};
    int missing = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        if ((uses & (1 << a)) == 0)
            continue;
        for (int block = stop.firstAxisBlock; block < kParaBlockCount; ++block) {
            if (paraBlockAxis(block) == a && !stop.acknowledged.contains(block))
                missing |= 1 << a;
        }
    }
    if (missing != 0)
        lines << LoadResText(3200).arg(tables::axesText(missing));
    return lines;
}

} // namespace link
