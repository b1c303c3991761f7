/*
 * Keeps the model of the actuator-choice window's axis panels, in its Online and Offline kinds:
 * per axis, the enable box, the size, speed and stroke lists, and the new-or-old, PG and vertical
 * boxes, held as plain values that the window shows. A load fills them from the current settings
 * and refreshes every axis from the catalogue. Each choice refreshes one axis from the list it
 * came from onward, filling the later lists and deciding which option boxes are offered. Set
 * copies the boxes into the pending gDevSettei settings, and Cancel puts back the pending set and
 * axis use captured at load. Each entry point opens a DevicePanelsOperation, so nested calls share
 * one catalogue read state.
 */
#include "actuators/DevicePanels.h"

#include "actuators/DevCatalogue.h"
#include "actuators/DevWinFlags.h"
#include "core/Messages.h"
#include "core/Module2Calc.h"
#include "platform/Dialogs.h"
#include "tables/AxisUse.h"

// One operator action (a load, a click, a choice) is one operation: within it the catalogue's
// failure is told once, and a catalogue that could not be read is not read again.
class DevicePanelsOperation
{
public:
    explicit DevicePanelsOperation(DevicePanels &p)
        : m_p(p)
    {
        // Only the outermost operation clears the flags. Nested handlers (a click calling a reload
        // calling a refresh) keep the outer one's flags, so a catalogue failure seen once stops
        // every later read of the same action.
        if (m_p.m_depth++ == 0) {
            m_p.m_lookupSpoke = false;
            m_p.m_catalogueFailed = false;
        }
    }
    // Unwinds the depth so that the next operator action starts afresh.
    ~DevicePanelsOperation() { --m_p.m_depth; }
    DevicePanelsOperation(const DevicePanelsOperation &) = delete;
    DevicePanelsOperation &operator=(const DevicePanelsOperation &) = delete;

private:
    DevicePanels &m_p;
};

namespace {

// These are the two sizes for which the window offers the new-or-old choice. The strings are
// compared untrimmed, with the leading space included.
bool isOldTypeChoiceSize(const QString &size)
{
    return size == QLatin1String(" 35") || size == QLatin1String(" 28");
}

// Every handler checks its axis index with this; an out-of-range call does nothing, or reports
// "not in list".
bool validAxis(int a)
{
    return a >= 0 && a < kAxisCount;
}

} // namespace

DevicePanels::DevicePanels(Kind kind)
    : m_kind(kind)
{
    for (Axis &x : axis) {
        // The texts the layout shows before the load puts the current setting in.
        x.comboDeviceSize.text = QStringLiteral(" 28");
        x.comboDeviceSpeed.text = QStringLiteral("H");
        x.comboDeviceStroke.text = QStringLiteral("100");
    }
    // Captured here as well as at load, so that Cancel has a set to restore even before a load.
    m_pendingAtLoad = PendingSnapshot::capture();
}

// Returns the text's leading number, rounded by roundHalfEven, or nothing when it lies outside
// -32768..32767. Without a value the refresh stops before any lookup, and Set stores 0.
std::optional<int> DevicePanels::strokeValue(const QString &text)
{
    const double v = core::calc::roundHalfEven(tables::leadingNumber(text));
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return int(v);
}

// For these sizes Set always stores new type and vertical, and the Offline refresh hides the
// vertical box.
bool DevicePanels::forcesNewAndVertical(const QString &size)
{
    return size == QLatin1String("E35") || size == QLatin1String(" 20") || size == QLatin1String(" 42")
           || size == QLatin1String(" 99");
}

// ---- choice lists ----------------------------------------------------------------------

void DevicePanels::SetSizeList(int a)
{
    if (!validAxis(a))
        return;
    Combo &box = axis[a].comboDeviceSize;
    box.items.clear();
    // At most kDevListChoices entries are taken, however many gDevSizeCount gives.
    for (int i = 0; i < gDevSizeCount[a] && i < kDevListChoices; ++i)
        box.items << gDevSizeList[a][i];
    // The items are refilled every time, but the text is chosen only when the box is empty. It is
    // then the current gDevSize if listed, else the first item, or empty when there are no items.
    if (!box.text.isEmpty())
        return;
    if (CheckSizeInList(a) == 0)
        box.text = gDevSize[a];
    else
        box.text = box.items.value(0);
}

void DevicePanels::SetSpeedList(int a, const QString &size)
{
    if (!validAxis(a))
        return;
    Combo &box = axis[a].comboDeviceSpeed;
    box.items.clear();
    for (int i = 0; i < gDevSpeedCount[a] && i < kDevListChoices; ++i)
        box.items << gDevSpeedList[a][i];
    // E35 and " 20" default to speed L, but a non-empty current gDevSpeed then replaces that: the
    // current speed if it is listed, else the first item.
    if (size == QLatin1String("E35") || size == QLatin1String(" 20"))
        box.text = QStringLiteral("L");
    if (gDevSpeed[a].isEmpty())
        return;
    if (CheckSpeedInList(a, gDevSpeed[a]) == 0)
        box.text = gDevSpeed[a];
    else
        box.text = box.items.value(0);
}

void DevicePanels::SetStrokeList(int a, const QString &size, const QString &speed)
{
    Q_UNUSED(size);
    Q_UNUSED(speed);
    // Only an enabled axis gets a stroke list; a disabled one keeps its old items and text.
    if (!validAxis(a) || axis[a].chkAxisEnable.value != 1)
        return;
    Combo &box = axis[a].comboDeviceStroke;
    box.items.clear();
    // The boxes as they stand, untrimmed, decide the rows.
    const QString shownSize = axis[a].comboDeviceSize.text;
    const QString shownSpeed = axis[a].comboDeviceSpeed.text;
    const QString current = QString::number(gDevStroke[a]);
    bool first = true;
    bool found = false;
    // Row 0 is not used. Rows run from 1 up to gDevListCount and stay below kDevListRows, and only
    // rows matching both shown texts exactly are listed.
    for (int r = 1; r <= gDevListCount[a] && r < kDevListRows; ++r) {
        const DevListRow &row = gDevList[a][r];
        if (row.size != shownSize || row.speed != shownSpeed)
            continue;
        if (row.stroke == gDevStroke[a])
            found = true;
        const QString item = QString::number(row.stroke, 'g', 15);
        box.items << item;
        // Until the current gDevStroke is met, the text is the first matching stroke. From the row
        // where it is met onward, the text is the current stroke.
        if (found) {
            box.text = current;
        } else if (first) {
            box.text = item;
            first = false;
        }
    }
    // With a current stroke of 0 the loop's choice stands. Otherwise the current stroke is shown
    // if some item's leading number equals it, else the first item, or empty when there are no
    // items.
    if (gDevStroke[a] == 0)
        return;
    if (CheckStrokeInList(a, gDevStroke[a]) == 0)
        box.text = current;
    else
        box.text = box.items.value(0);
}

// Returns 0 when the current gDevSize is among the listed sizes, and 1 otherwise or for a bad
// axis. The speed and stroke checks keep the same 0/1 rule.
int DevicePanels::CheckSizeInList(int a) const
{
    if (!validAxis(a))
        return 1;
    return axis[a].comboDeviceSize.items.contains(gDevSize[a]) ? 0 : 1;
}

int DevicePanels::CheckSpeedInList(int a, const QString &speed) const
{
    if (!validAxis(a))
        return 1;
    return axis[a].comboDeviceSpeed.items.contains(speed) ? 0 : 1;
}

int DevicePanels::CheckStrokeInList(int a, int stroke) const
{
    if (!validAxis(a))
        return 1;
    for (const QString &item : axis[a].comboDeviceStroke.items) {
        // Items are compared by their leading number rather than by their text.
        if (tables::leadingNumber(item) == stroke)
            return 0;
    }
    return 1;
}

// ---- catalogue access within one operation ---------------------------------------------

int DevicePanels::readDevList()
{
    // Once a read has failed within this operation, no further read is tried and 1 is returned at
    // once.
    if (m_catalogueFailed)
        return 1;
    const int r = ReadDevList();
    m_catalogueFailed = r != 0;
    return r;
}

int DevicePanels::readDevList2(int a)
{
    if (m_catalogueFailed) {
        // The axis is still marked in gDevListReadFailed, though no read is made.
        gDevListReadFailed[a] = true;
        return 1;
    }
    const int r = ReadDevList2(a);
    m_catalogueFailed = r != 0;
    return r;
}

int DevicePanels::lookupPg(const QString &size, const QString &speed, int stroke)
{
    if (m_catalogueFailed)
        return 99;
    // Only the first lookup of an operation, whether PG or vertical, uses the non-quiet call;
    // later ones use the quiet variant. The value 99 means the lookup failed.
    if (!m_lookupSpoke) {
        m_lookupSpoke = true;
        return DevListLookup4(size, speed, stroke);
    }
    return actuators::devPgOptionQuiet(size, speed, stroke);
}

int DevicePanels::lookupVertical(const QString &size, const QString &speed, int stroke)
{
    if (m_catalogueFailed)
        return 99;
    // Shares m_lookupSpoke with lookupPg. In a refresh the PG lookup comes first, so there the
    // vertical lookup is always the quiet one.
    if (!m_lookupSpoke) {
        m_lookupSpoke = true;
        return DevListLookup5(size, speed, stroke);
    }
    return actuators::devVerticalOptionQuiet(size, speed, stroke);
}

// ---- axis display ----------------------------------------------------------------------

void DevicePanels::DevAllAxisHyoji()
{
    // All axes run in one operation: the catalogue is read once, and a failure stops every axis's
    // refresh.
    DevicePanelsOperation op(*this);
    if (readDevList() != 0)
        return;
    for (int a = 0; a < kAxisCount; ++a)
        DevAxisHyoji(a);
}

void DevicePanels::DevAxisHyoji(int a)
{
    refresh(a, Refresh::Whole);
}

void DevicePanels::DevSizeChange(int a)
{
    refresh(a, Refresh::FromSize);
}

void DevicePanels::DevSpeedChange(int a)
{
    refresh(a, Refresh::FromSpeed);
}

void DevicePanels::DevAxisReload(int a)
{
    DevicePanelsOperation op(*this);
    // The axis's catalogue part is read first; a failure leaves the panel as it is.
    if (!validAxis(a) || readDevList2(a) != 0)
        return;
    DevAxisHyoji(a);
}

void DevicePanels::DevNewOldChange(int a)
{
    DevicePanelsOperation op(*this);
    if (!validAxis(a) || readDevList2(a) != 0)
        return;
    DevSizeChange(a);
}

void DevicePanels::oldTypeBoxForOtherSizes(int a, Refresh from)
{
    // Hidden before it is cleared, so that clearing it is no choice of the old type.
    axis[a].chkNewOrOld.visible = false;
    // The value is cleared to 0 (new type) only in the Offline window or on a speed choice.
    // Because the box is already hidden, setNewOrOld's click stops at its visibility check and
    // gDevSetteiNewType is left untouched.
    if (m_kind == Kind::Offline || from == Refresh::FromSpeed)
        setNewOrOld(a, 0);
}

// Whole rebuilds the size list first. FromSize keeps that list but rebuilds the catalogue data and
// the speed and stroke lists. FromSpeed rebuilds only the stroke list. Each then looks up PG and
// vertical for the shown size, trimmed speed and stroke.
void DevicePanels::refresh(int a, Refresh from)
{
    DevicePanelsOperation op(*this);
    if (!validAxis(a))
        return;
    Axis &x = axis[a];
    // A disabled axis hides its picture and stops before any list or lookup.
    if (x.chkAxisEnable.value != 1) {
        setAxisEnable(a, 0);
        x.pictureEnabled = false;
        x.pictureVisible = false;
        return;
    }
    if (from == Refresh::Whole)
        SetSizeList(a);
    const QString size = x.comboDeviceSize.text;
    if (isOldTypeChoiceSize(size))
        x.chkNewOrOld.visible = true;
    else
        oldTypeBoxForOtherSizes(a, from);
    if (from != Refresh::FromSpeed) {
        SetDevListData(a, size);
        SetSpeedList(a, size);
    }
    // The lookups take the trimmed speed, while SetStrokeList matches rows against the untrimmed
    // box texts.
    const QString speed = x.comboDeviceSpeed.text.trimmed();
    SetStrokeList(a, size, speed);
    const std::optional<int> stroke = strokeValue(x.comboDeviceStroke.text);
    if (!stroke)
        return;
    const int pg = lookupPg(size, speed, *stroke);
    // Any failed lookup (99) leaves both option boxes as they were.
    if (pg == 99)
        return;
    const int vertical = lookupVertical(size, speed, *stroke);
    if (vertical == 99)
        return;

    // Lookup results 0 and 2 fix the PG option and hide it: 2 checks it, 0 clears it. Any other
    // result offers the box, set from the pending gDevSetteiWithPG.
    if (pg == 0 || pg == 2) {
        x.chkDevPgUse.visible = false;
        x.chkDevPgUse.value = pg == 2 ? 1 : 0;
    } else {
        x.chkDevPgUse.visible = true;
        x.chkDevPgUse.value = gDevSetteiWithPG[a] ? 1 : 0;
    }
    // A pending new type always means vertical, ahead of the catalogue's answer.
    if (gDevSetteiNewType[a]) {
        x.chkDevVsiyou.visible = false;
        x.chkDevVsiyou.value = 1;
    } else if (vertical == 0 || vertical == 2) {
        x.chkDevVsiyou.visible = false;
        x.chkDevVsiyou.value = vertical == 2 ? 1 : 0;
    } else if (m_kind == Kind::Offline && forcesNewAndVertical(size)) {
        // The offline Set makes these sizes vertical whatever the box shows: not offered.
        x.chkDevVsiyou.visible = false;
        x.chkDevVsiyou.value = 1;
    } else {
        x.chkDevVsiyou.visible = true;
        x.chkDevVsiyou.value = gDevSetteiVertical[a] ? 1 : 0;
    }
}

// ---- window handlers -------------------------------------------------------------------

void DevicePanels::setAxisEnable(int a, int value)
{
    DevicePanelsOperation op(*this);
    // Does nothing when the value is unchanged, so the click's reload runs only on a real change.
    if (!validAxis(a) || axis[a].chkAxisEnable.value == value)
        return;
    axis[a].chkAxisEnable.value = value;
    chkAxisEnable_Click(a);
}

void DevicePanels::setNewOrOld(int a, int value)
{
    DevicePanelsOperation op(*this);
    if (!validAxis(a) || axis[a].chkNewOrOld.value == value)
        return;
    axis[a].chkNewOrOld.value = value;
    chkNewOrOld_Click(a);
}

void DevicePanels::chkAxisEnable_Click(int a)
{
    DevicePanelsOperation op(*this);
    if (!validAxis(a))
        return;
    Axis &x = axis[a];
    if (x.chkAxisEnable.value == 1) {
        x.pictureEnabled = true;
        x.pictureVisible = true;
        DevAxisReload(a);
    } else {
        x.pictureEnabled = false;
        x.pictureVisible = false;
    }
}

void DevicePanels::chkNewOrOld_Click(int a)
{
    DevicePanelsOperation op(*this);
    // A hidden box is no choice, so no setting changes and no reload is made.
    if (!validAxis(a) || !axis[a].chkNewOrOld.visible)
        return;
    // Value 0 means new type and 1 old. Value 2 (partly checked) leaves gDevSetteiNewType as it
    // was, but the axis is still reloaded.
    if (axis[a].chkNewOrOld.value == 0)
        gDevSetteiNewType[a] = true;
    else if (axis[a].chkNewOrOld.value == 1)
        gDevSetteiNewType[a] = false;
    DevNewOldChange(a);
}

void DevicePanels::comboDeviceSize_Click(int a)
{
    DevSizeChange(a);
}

void DevicePanels::comboDeviceSpeed_Click(int a)
{
    DevSpeedChange(a);
}

void DevicePanels::Form_Load()
{
    DevicePanelsOperation op(*this);
    // The pending set and axis use at this load are what Cancel restores.
    m_pendingAtLoad = PendingSnapshot::capture();
    CancelFlag = false;

    for (int a = 0; a < kAxisCount; ++a) {
        Axis &x = axis[a];
        // Online, every used axis is enabled and every unused one is disabled and skipped.
        // Offline, unused axes are skipped without touching their enable box.
        if (m_kind == Kind::Online) {
            if (gAxisUnused[a]) {
                setAxisEnable(a, 0);
                continue;
            }
            setAxisEnable(a, 1);
        } else if (gAxisUnused[a]) {
            continue;
        }
        x.comboDeviceSize.text = gDevSize[a];
        x.comboDeviceSpeed.text = gDevSpeed[a];
        x.comboDeviceStroke.text = QString::number(gDevStroke[a]);
        // Box value 0 stands for the new type and 1 for the old.
        setNewOrOld(a, gAxisNewType[a] ? 0 : 1);
        if (m_kind == Kind::Online)
            continue;
        // Offline, the new-or-old box is offered only when gDevWinCalled is set and the size is "
        // 35" or " 28". Other sizes are set to old (1) before the box is hidden.
        if (gDevWinCalled) {
            if (isOldTypeChoiceSize(gDevSize[a])) {
                x.chkNewOrOld.visible = true;
            } else {
                setNewOrOld(a, 1);
                x.chkNewOrOld.visible = false;
            }
        } else {
            x.chkNewOrOld.visible = false;
        }
    }

    // With gDevOptEdit, the Offline window enables exactly the used axes.
    if (m_kind == Kind::Offline && gDevOptEdit) {
        for (int a = 0; a < kAxisCount; ++a)
            setAxisEnable(a, gAxisUnused[a] ? 0 : 1);
    }
    for (Axis &x : axis) {
        // The PG and vertical boxes start shown and enabled only with gDevOptEdit; the refresh
        // then sets each one's visibility from the lookups.
        x.chkDevPgUse.enabled = x.chkDevPgUse.visible = gDevOptEdit;
        x.chkDevVsiyou.enabled = x.chkDevVsiyou.visible = gDevOptEdit;
    }
    // Cancel is hidden only in the Offline window under gDevSelectLock, the same case in which
    // mayCloseByOperator refuses.
    cancelShown = m_kind == Kind::Online || !gDevSelectLock;
    DevAllAxisHyoji();
}

void DevicePanels::cmdDeviceSet_Click()
{
    DevicePanelsOperation op(*this);
    if (m_kind == Kind::Offline) {
        bool requested[kAxisCount];
        bool changed = false;
        for (int a = 0; a < kAxisCount; ++a) {
            // An unchecked enable box asks for the axis to be unused. Only a difference from
            // gAxisUnused raises the yes/no question (messages 1151 and 1152, title 1150), and
            // only Yes changes the axis use.
            requested[a] = axis[a].chkAxisEnable.value == 0;
            changed = changed || requested[a] != gAxisUnused[a];
        }
        if (changed) {
            const int answer = platform::msgBox(ResLines({1151, 1152}), platform::MbYesNo, LoadResText(1150));
            if (answer == platform::IdYes)
                tables::setAxisUse(tables::axisUseMask(requested));
        }
    }

    // The family choice is hidden with "QZ" chosen, in both windows and for every axis.
    for (int a = 0; a < kAxisCount; ++a)
        gDevSetteiFamily[a] = QStringLiteral("QZ");

    for (int a = 0; a < kAxisCount; ++a) {
        const Axis &x = axis[a];
        if (m_kind == Kind::Offline && gAxisUnused[a])
            continue;
        // With every family set to QZ just above, qz is true here, so the PG and vertical values
        // follow their boxes.
        const bool qz = gDevSetteiFamily[a] == QLatin1String("QZ");
        gDevSetteiSize[a] = x.comboDeviceSize.text;
        gDevSetteiSpeed[a] = x.comboDeviceSpeed.text;
        gDevSetteiStroke[a] = strokeValue(x.comboDeviceStroke.text).value_or(0);
        if (forcesNewAndVertical(gDevSetteiSize[a])) {
            gDevSetteiNewType[a] = true;
            gDevSetteiVertical[a] = true;
        } else if (m_kind == Kind::Offline) {
            // Offline, a new type (box value 0) is always stored as vertical, and an old type
            // takes the vertical box.
            if (x.chkNewOrOld.value == 0) {
                gDevSetteiNewType[a] = true;
                gDevSetteiVertical[a] = true;
            } else {
                gDevSetteiNewType[a] = false;
                gDevSetteiVertical[a] = x.chkDevVsiyou.value == 1 && qz;
            }
        } else {
            // Online, new type and vertical both follow their boxes directly.
            gDevSetteiNewType[a] = x.chkNewOrOld.value == 0;
            gDevSetteiVertical[a] = qz && x.chkDevVsiyou.value == 1;
        }
        gDevSetteiWithPG[a] = x.chkDevPgUse.value == 1 && qz;
    }
}

void DevicePanels::cmdDeviceCancel_Click()
{
    CancelFlag = true;
    // Only the pending set and axis use captured at load are put back; the panels' own values are
    // not reset.
    m_pendingAtLoad.restore();
}

bool DevicePanels::mayCloseByOperator() const
{
    // The operator may close the window unless it is Offline and gDevSelectLock holds.
    return !(m_kind == Kind::Offline && gDevSelectLock);
}
