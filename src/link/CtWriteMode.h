#pragma once

#include <QList>
#include <QStringList>

namespace link {

// Before a table is written: the controller must be standing still, then it is put into its
// write mode. false after the refusal was told once (the link's message; 377 when the link
// told nothing; 424 moving), with `stopLines` after it in the same box (what the stop leaves
// as it was). A failed entry sends the plain mode once, silently.
bool enterCtWriteMode(const QStringList &stopLines = {});

// After the table went (`written`), or failed to go: the controller back into its plain
// mode, silently. false only when a complete write could not confirm that mode; that is told
// here, once, as a written table whose mode is unconfirmed (3020, 3021).
bool leaveCtWriteMode(bool written);

// A write cut by a failure, told in one box: what the link said (held while the write ran;
// `ownMessage` when it said nothing), then that the controller may now hold part of the new
// data and should be verified or written again (3022). Every write road tells its cut so.
void tellCutWrite(const QStringList &linkTold, int ownMessage);
// The same lines, for a write whose box says more about what the cut leaves behind.
QStringList cutWriteLines(const QStringList &linkTold, int ownMessage);

// A parameter write that may change the controller's axis use, as it stopped.
struct AxisUseStop
{
    int before = -1;          // the controller's axis use before the write; -1 not known
    int newMask = 0;          // the axis use the write's block 0 carries
    int now = -1;             // the controller's axis use as read after the stop; -1 not read
    bool blocksSent = false;  // the write's first block (block 0) went
    QList<int> acknowledged;  // the blocks the controller acknowledged
    int firstAxisBlock = 1;   // the write's axis blocks: from 1 (the whole set) or 5 (actuators)
};
// What the stop leaves on the controller, axis by axis: nothing sent (the axis use as it was),
// the axes it now uses and those of them whose blocks of this write did not all arrive, or,
// when neither the acknowledgement nor a read tells the axis use, that it is not known and
// where to check it. Empty when the controller's axis use is known not to have changed.
QStringList axisUseStopLines(const AxisUseStop &stop);

} // namespace link
