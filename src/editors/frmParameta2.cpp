/*
 * Edits the controller's parameter set. Per-axis values live in the table m_field[kind][axis] of
 * line edits and lists; single values sit beside them, and a special group stays locked until its
 * checkbox is confirmed. One window lives in g_window; showWindow builds it, shows it, then
 * reports any axes whose shown values were dropped. ParametaHyoji writes the global gPrm values
 * into the fields, and TorikomiParametaValue reads them back all or nothing. Commands run through
 * runCommand, which follows the current actuator set and disables this window's and the main
 * window's commands around the body. keepShown and showKept carry the shown fields across a close
 * and reopen, and m_madeFor records the actuator set those fields were made for.
 */
#include "editors/frmParameta2.h"

#include "actuators/DevCatalogue.h"
#include "actuators/DevWinFlags.h"
#include "actuators/PendingSnapshot.h"
#include "core/BusyGuard.h"
#include "core/FormText.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/Padding.h"
#include "core/WinFlags.h"
#include "tables/ParaInput.h"
#include "editors/frmDevice.h"
#include "tables/AxisUse.h"
#include "tables/ParaSet.h"
#include "tables/ParaWindowKeep.h"
#include "editors/ParaWindowCommands.h"
#include "link/LinkHooks.h"
#include "platform/Beep.h"
#include "platform/CloseGate.h"
#include "platform/Dialogs.h"
#include "platform/FieldLeave.h"
#include "platform/FocusGuard.h"
#include "platform/KeyInput.h"
#include "platform/Screen.h"
#include "platform/ScrollPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using tables::ParaField;

namespace {

// QPointer clears itself when the window, deleted on close, goes away; instance() then returns
// null and the free functions at the end of the file do nothing.
QPointer<frmParameta2> g_window;
// Fill for greyed fields. It is set on both Base and Button so that line edits and lists look
// alike.
const QColor kGrey(224, 224, 224);

// Indexed by kind; each name becomes kAxisCount controls named name_axis, such as txtHomeOffset_0.
// A name starting with 't' makes a line edit, any other a list. The order must match the kind
// enum, since m_field, kKindItems and the k >= PgCheckTimer test all index by it.
const char *const kKindNames[frmParameta2::KindCount] = {
    "txtHomeOffset", "txtHomePush",  "txtHomeVel",      "txtHomeOfsVel",    "txtHomePushVel",
    "txtHomeOrder",  "txtJogHighVel", "txtAxisStroke",  "txtAxisLead",      "txtAxisPulse",
    "comboAxisAutoDrv", "comboEtcJhOrQz", "comboActSize", "comboActSpeed",  "comboActStroke",
    "comboPgFunc",   "txtPgAlarm",   "txtPgCheckTimer", "txtLsSerchTimer",  "comboSoftLimit",
    "comboM0Disable"};

// The parameter item behind each kind of field, which holds its width and its limits.
constexpr int kKindItems[frmParameta2::KindCount] = {1,  2,  3,  4,  5,  6,  10, 7,  8,  9,  11,
                                                     12, 29, 30, 31, 14, 15, 23, 24, 25, 26};

// The numeric field behind each text kind.
std::optional<ParaField> paraFieldOf(int kind)
{
    // Only line-edit kinds have a field. List kinds and ActStroke return nullopt, so the intake
    // reads the stroke text with paraTextInteger at its item's width instead.
    switch (kind) {
    case frmParameta2::HomeOffset: return ParaField::HomeOffset;
    case frmParameta2::HomePush: return ParaField::HomePush;
    case frmParameta2::HomeVel: return ParaField::HomeVel;
    case frmParameta2::HomeOfsVel: return ParaField::HomeOfsVel;
    case frmParameta2::HomePushVel: return ParaField::HomePushVel;
    case frmParameta2::HomeOrder: return ParaField::HomeOrder;
    case frmParameta2::JogHighVel: return ParaField::JogHighVel;
    case frmParameta2::AxisStroke: return ParaField::AxisStroke;
    case frmParameta2::AxisLead: return ParaField::AxisLead;
    case frmParameta2::AxisPulse: return ParaField::AxisPulse;
    case frmParameta2::PgAlarm: return ParaField::PgAlarm;
    case frmParameta2::PgCheckTimer: return ParaField::PgCheckTimer;
    case frmParameta2::LsSerchTimer: return ParaField::LsSerchTimer;
    default: return std::nullopt;
    }
}

QString textOf(const QWidget *w)
{
    // Any other widget, such as the checkbox, reads as empty.
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

// A field as a new window shows it: no text, no entry chosen.
void clearValue(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->clear();
    else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable())
        c->setEditText(QString());
    else if (c)
        c->setCurrentIndex(-1);
}

void setTextOf(QWidget *w, const QString &text)
{
    // A non-editable list changes here only for empty text, which deselects it. A value is put
    // into such a list with showAtPosition instead.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable())
            c->setEditText(text);
        else if (text.isEmpty())
            c->setCurrentIndex(-1);
    }
}

void setGrey(QWidget *w, bool grey)
{
    // Greying is palette only and leaves the enabled state as it is; the "greyed" property records
    // the state for isGreyed.
    QPalette p = w->palette();
    const QColor base = grey ? kGrey : QApplication::palette(w).color(QPalette::Base);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Button, grey ? kGrey : QApplication::palette(w).color(QPalette::Button));
    w->setPalette(p);
    w->setProperty("greyed", grey);
}

void lock(QWidget *w)
{
    // lock and unlock pair the enabled state with the grey fill, which setGrey alone does not
    // touch.
    w->setEnabled(false);
    setGrey(w, true);
}

void unlock(QWidget *w)
{
    w->setEnabled(true);
    setGrey(w, false);
}

void fillList(QComboBox *c, std::initializer_list<int> ids)
{
    // Entry values are positions: ids {657, 658, 659, 660} give data 0 to 3. The list starts with
    // nothing chosen.
    int value = 0;
    for (int id : ids)
        c->addItem(LoadResText(id), value++);
    c->setCurrentIndex(-1);
}

// The entry at the value's position; a value with no entry leaves no selection, so the blank
// test of the next command catches it rather than a stale choice being taken for it.
void showAtPosition(QWidget *w, int value)
{
    auto *c = static_cast<QComboBox *>(w);
    // A value of 2 on a two-entry list, or a value of -1, gives index -1.
    c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
}

int selectedValue(const QWidget *w)
{
    auto *c = static_cast<const QComboBox *>(w);
    // No selection reads as 0, the same as the first entry, so only CheckParaBlank can tell a
    // blank list apart.
    return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
}

// Replaces a list's entries and keeps the text it showed.
void refill(QComboBox *c, const QStringList &entries)
{
    // Signals stay blocked while the list is emptied and refilled. The saved text is then put back
    // as edit text, which only shows on editable lists such as the actuator lists this is used
    // for.
    const QString text = c->currentText();
    c->blockSignals(true);
    c->clear();
    c->addItems(entries);
    c->setEditText(text);
    c->blockSignals(false);
}

QComboBox *newCombo(QWidget *parent, const QString &name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // NoInsert keeps typed text from being added to the entries of an editable list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit *newEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A per-axis control's name: its row's caption, then its axis as the column's heading says it.
QString axisName(const QString &caption, int axis)
{
    // Uses the same text id that axisHeader gives the heading of that axis's column.
    return caption + QLatin1Char(' ') + LoadResText(220 + axis);
}

QLabel *axisHeader(QWidget *parent, const char *array, int axis)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(axis));
    core::formtext::tag(l, 220 + axis);
    return l;
}

// A row caption with the fixed mark "*" where the row carries one.
QLabel *rowCaption(QWidget *parent, const QString &caption, bool mark, int &markIndex)
{
    // Marked and unmarked captions both get a two-character lead so their texts line up. Only
    // marked captions get a lblKomejirusi_ name, numbered through the shared counter.
    auto *l = new QLabel((mark ? QStringLiteral("* ") : QStringLiteral("  ")) + caption, parent);
    l->setAccessibleName(caption);
    if (mark)
        l->setObjectName(QStringLiteral("lblKomejirusi_%1").arg(markIndex++));
    return l;
}

// Runs an action each time the window is shown, as the first of its event filters.
class ShowHook : public QObject
{
public:
    ShowHook(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returns false, so the show event still reaches the window after the action.
        if (event->type() == QEvent::Show)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

frmParameta2::frmParameta2(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmParameta2"));
    setAttribute(Qt::WA_DeleteOnClose);
    core::formtext::tagWindow(this, 601);

    // Every per-axis control is made first with the window as parent; the frames below reparent
    // each one into place.
    for (int k = 0; k < KindCount; ++k) {
        for (int a = 0; a < kAxisCount; ++a) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(kKindNames[k])).arg(a);
            if (kKindNames[k][0] == 't') {
                auto *e = newEdit(this, name);
                e->installEventFilter(this);
                // Only kinds with a ParaField get a validator; every line-edit kind has one.
                if (const std::optional<ParaField> field = paraFieldOf(k))
                    e->setValidator(tables::newParaFieldValidator(*field, e));
                m_field[k][a] = e;
            } else {
                // Only the actuator lists take typed text; every other list is a choice.
                const bool editable = k == ActSize || k == ActSpeed || k == ActStroke;
                m_field[k][a] = newCombo(this, name, editable);
            }
        }
    }

    // Shared by every rowCaption call, so the lblKomejirusi_ numbers run across all frames in
    // build order.
    int mark = 0;
    // The content scrolls where a small screen cannot show it whole.
    auto *content = new QWidget;
    content->setAccessibleName(LoadResText(601));
    auto *outer = new QHBoxLayout(content);
    m_columns = outer;
    auto *leftCol = new QVBoxLayout;
    auto *rightCol = new QVBoxLayout;
    outer->addLayout(leftCol);
    outer->addLayout(rightCol);

    // A per-axis frame: the headers, then one row of four fields per kind.
    const auto axisFrame = [&](const char *name, int id, const char *header,
                               const QList<std::pair<QString, int>> &rows, bool marked) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QLatin1String(name));
        core::formtext::tag(frame, id);
        auto *grid = new QGridLayout(frame);
        // Row 0 holds the axis headings from column 1 on; captions go in column 0 from row 1 down.
        for (int a = 0; a < kAxisCount; ++a)
            grid->addWidget(axisHeader(frame, header, a), 0, 1 + a);
        int r = 1;
        for (const auto &[caption, kind] : rows) {
            // In a marked frame, every row except "6. SEQ" and "2. ALM" starts with the mark.
            const bool starred = marked && !(caption.startsWith(QLatin1String("6. SEQ"))
                                             || caption.startsWith(QLatin1String("2. ALM")));
            QLabel *lbl = rowCaption(frame, caption, starred, mark);
            grid->addWidget(lbl, r, 0);
            // A list whose choices are longer than one axis column shows two axes a line, each
            // named, so that every choice shows whole in both languages.
            const bool paired = kind == AxisAutoDrv || kind == PgFunc;
            // Paired lists go into a nested grid with axis a at row a / 2, column a % 2, so axis 2
            // starts the second line. The nested grid spans the four axis columns.
            auto *pairs = paired ? new QGridLayout : nullptr;
            for (int a = 0; a < kAxisCount; ++a) {
                m_field[kind][a]->setParent(frame);
                m_field[kind][a]->setAccessibleName(axisName(caption, a));
                if (!paired) {
                    grid->addWidget(m_field[kind][a], r, 1 + a);
                    continue;
                }
                auto *block = new QHBoxLayout;
                block->addWidget(axisHeader(frame, kind == PgFunc ? "lblPgFuncAxis" : "lblAutoDrvAxis", a));
                block->addWidget(m_field[kind][a], 1);
                pairs->addLayout(block, a / 2, a % 2);
            }
            if (paired) {
                lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                grid->addLayout(pairs, r, 1, 1, 4);
            }
            // The caption's buddy is the field of the first axis.
            lbl->setBuddy(m_field[kind][0]);
            ++r;
        }
        return std::make_pair(frame, grid);
    };

    auto home = axisFrame("framHomePara", 602, "lblHomeAxis",
                          {{QStringLiteral("1. OFFSET"), HomeOffset}, {QStringLiteral("2. PUSH"), HomePush},
                           {QStringLiteral("3. VEL"), HomeVel}, {QStringLiteral("4. OFSVEL"), HomeOfsVel},
                           {QStringLiteral("5. PUSHVEL"), HomePushVel}, {QStringLiteral("6. SEQ"), HomeOrder}},
                          true);
    leftCol->addWidget(home.first);

    auto axis = axisFrame("framAxisPara", 603, "lblAxisParaAxis",
                          {{QStringLiteral("1. STROKE"), AxisStroke}, {QStringLiteral("2. LEAD"), AxisLead},
                           {QStringLiteral("3. PULSE"), AxisPulse}, {QStringLiteral("4. JOG VEL"), JogHighVel},
                           {QStringLiteral("5. AutoDrive"), AxisAutoDrv}, {QStringLiteral("6. TYPE"), EtcJhOrQz}},
                          true);
    // "5. AutoDrive" carries no mark.
    if (auto *autoLbl = qobject_cast<QLabel *>(axis.second->itemAtPosition(5, 0)->widget())) {
        autoLbl->setText(QStringLiteral("  5. AutoDrive"));
    }
    auto *cmdCalculate = new QPushButton(QStringLiteral("?"), axis.first);
    cmdCalculate->setObjectName(QStringLiteral("cmdCalculate"));
    cmdCalculate->setAccessibleName(QStringLiteral("1. STROKE ") + LoadResText(1301));
    // As narrow as the layout has it, as high as its text needs.
    cmdCalculate->setFixedSize(18, cmdCalculate->sizeHint().height());
    // Beside its row's caption, as the layout has it: no column of its own widens the frame.
    axis.second->addWidget(cmdCalculate, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Minimum width of column 0: the marked stroke caption's width, plus the button's 18 pixels,
    // plus 6 more.
    axis.second->setColumnMinimumWidth(
        0, axis.first->fontMetrics().horizontalAdvance(QStringLiteral("* 1. STROKE")) + cmdCalculate->width() + 6);
    // The actuator row: size, speed and stroke of each axis, two axes a line.
    auto *actLbl = rowCaption(axis.first, QStringLiteral("7. ACTUATOR"), true, mark);
    axis.second->addWidget(actLbl, 7, 0);
    auto *actGrid = new QGridLayout;
    for (int a = 0; a < kAxisCount; ++a) {
        auto *block = new QHBoxLayout;
        for (int k : {ActSize, ActSpeed, ActStroke}) {
            m_field[k][a]->setParent(axis.first);
            m_field[k][a]->setAccessibleName(axisName(QStringLiteral("7. ACTUATOR"), a) + QLatin1Char(' ')
                                             + LoadResText(k == ActSize ? 1410 : k == ActSpeed ? 1411 : 1412));
            block->addWidget(m_field[k][a]);
        }
        // Each axis gets a heading above its three lists. Axis a's heading goes at row 2 * (a / 2)
        // and its lists on the row below, in column a % 2; axis 3 therefore has its heading on row
        // 2 and its lists on row 3 of column 1.
        actGrid->addWidget(axisHeader(axis.first, "lblActuatorAxis", a), 2 * (a / 2), a % 2);
        actGrid->addLayout(block, 2 * (a / 2) + 1, a % 2);
        // Never shown, but valueFields, clearAxis and axisHoldsValues keep, clear and count it
        // like the visible fields.
        m_txtActuator[a] = newEdit(axis.first, QStringLiteral("txtActuator_%1").arg(a));
        m_txtActuator[a]->setAccessibleName(axisName(QStringLiteral("7. ACTUATOR"), a));
        m_txtActuator[a]->hide();
    }
    axis.second->addLayout(actGrid, 7, 1, 1, 4);
    leftCol->addWidget(axis.first);

    auto pg = axisFrame("framPgPara", 604, "lblPgAxis",
                        {{QStringLiteral("1. FUNCTION"), PgFunc}, {QStringLiteral("2. ALM"), PgAlarm}}, true);
    leftCol->addWidget(pg.first);

    // The single values.
    auto *etc = new QGroupBox(this);
    etc->setObjectName(QStringLiteral("framEtcPara"));
    core::formtext::tag(etc, 605);
    auto *etcGrid = new QGridLayout(etc);
    m_comboHomeOut = newCombo(etc, QStringLiteral("comboHomeOut"), false);
    m_comboEtcAlmCode = newCombo(etc, QStringLiteral("comboEtcAlmCode"), false);
    m_comboEtcGrpEnable = newCombo(etc, QStringLiteral("comboEtcGrpEnable"), false);
    m_comboSmInTimer = newCombo(etc, QStringLiteral("comboSmInTimer"), false);
    m_txtSmTimeoutTimer = newEdit(etc, QStringLiteral("txtSmTimeoutTimer"));
    m_txtSmTimeoutTimer->installEventFilter(this);
    m_txtSmTimeoutTimer->setValidator(tables::newParaFieldValidator(ParaField::SmTimeoutTimer, m_txtSmTimeoutTimer));
    // The caption is parented to the field's own frame, takes the field as buddy and lends it its
    // text as accessible name; span widens the field over more columns.
    const auto singleRow = [&mark](QGridLayout *grid, int row, const QString &caption, QWidget *w, bool starred,
                                   int span = 1) {
        auto *lbl = rowCaption(w->parentWidget(), caption, starred, mark);
        lbl->setBuddy(w);
        w->setAccessibleName(caption);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(w, row, 1, 1, span);
    };
    singleRow(etcGrid, 0, QStringLiteral("1. HOME OUT"), m_comboHomeOut, false);
    singleRow(etcGrid, 1, QStringLiteral("2. ALM CODE"), m_comboEtcAlmCode, false);
    singleRow(etcGrid, 2, QStringLiteral("3. GRP ENABLE"), m_comboEtcGrpEnable, false);
    singleRow(etcGrid, 3, QStringLiteral("4. SM TIMEOUT"), m_comboSmInTimer, false);
    singleRow(etcGrid, 4, QStringLiteral("5. SM TIMER"), m_txtSmTimeoutTimer, false);
    rightCol->addWidget(etc);

    auto *sp = new QGroupBox(this);
    sp->setObjectName(QStringLiteral("framTokusyuPara"));
    core::formtext::tag(sp, 606);
    auto *spGrid = new QGridLayout(sp);
    m_chkTokuParaChange = new QCheckBox(sp);
    m_chkTokuParaChange->setObjectName(QStringLiteral("chkTokuParaChange"));
    core::formtext::tag(m_chkTokuParaChange, 619);
    spGrid->addWidget(m_chkTokuParaChange, 0, 0, 1, 5);
    m_txtOneAxis = newEdit(sp, QStringLiteral("txtOneAxis"));
    m_txtOneAxis->installEventFilter(this);
    m_txtOneAxis->setValidator(tables::newParaFieldValidator(ParaField::OneAxis, m_txtOneAxis));
    m_comboAutoHome = newCombo(sp, QStringLiteral("comboAutoHome"), false);
    m_comboStopPause = newCombo(sp, QStringLiteral("comboStopPause"), false);
    m_comboAccDcc = newCombo(sp, QStringLiteral("comboAccDcc"), false);
    singleRow(spGrid, 1, QStringLiteral("1. AXIS"), m_txtOneAxis, true);
    singleRow(spGrid, 2, QStringLiteral("2. AUTO HOME"), m_comboAutoHome, false, 2);
    for (int a = 0; a < kAxisCount; ++a)
        spGrid->addWidget(axisHeader(sp, "blSpAxis", a), 3, 1 + a);
    int spRow = 4;
    for (const auto &[caption, kind] : QList<std::pair<QString, int>>{
             {QStringLiteral("3. PG TIMER"), PgCheckTimer}, {QStringLiteral("4. LS TIMER"), LsSerchTimer},
             {QStringLiteral("5. SOFT LIMIT"), SoftLimit}, {QStringLiteral("6. M0 ENABLE"), M0Disable}}) {
        auto *lbl = rowCaption(sp, caption, false, mark);
        lbl->setBuddy(m_field[kind][0]);
        spGrid->addWidget(lbl, spRow, 0);
        for (int a = 0; a < kAxisCount; ++a) {
            m_field[kind][a]->setParent(sp);
            m_field[kind][a]->setAccessibleName(axisName(caption, a));
            spGrid->addWidget(m_field[kind][a], spRow, 1 + a);
        }
        ++spRow;
    }
    singleRow(spGrid, spRow++, QStringLiteral("7. STOP/PAUSE"), m_comboStopPause, false, 2);
    singleRow(spGrid, spRow++, QStringLiteral("8. ACC/DCC"), m_comboAccDcc, false, 2);
    rightCol->addWidget(sp);

    // The commands.
    const auto commandButton = [this](QWidget *parent, const char *name, int id) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        core::formtext::tag(b, id);
        return b;
    };
    // They stand together, under the single values or, on a screen too low for the content,
    // under the pane (placeCommands).
    m_commandBox = new QWidget(this);
    m_commandBox->setObjectName(QStringLiteral("commandBox"));
    // A QBoxLayout, so placeCommands can turn the command box from a column into a row.
    m_commandLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_commandBox);
    m_commandLayout->setContentsMargins(0, 0, 0, 0);
    auto *printRow = new QHBoxLayout;
    auto *cmdParaFilePrint = commandButton(m_commandBox, "cmdParaFilePrint", 607);
    auto *cmdParaPrint = commandButton(m_commandBox, "cmdParaPrint", 608);
    auto *cmdIniPrm = commandButton(m_commandBox, "cmdIniPrm", 609);
    printRow->addWidget(cmdParaFilePrint);
    printRow->addWidget(cmdParaPrint);
    printRow->addWidget(cmdIniPrm);
    m_commandLayout->addLayout(printRow);

    // Two tabs keep the file commands apart from the controller commands.
    m_SSTabPrm = new QTabWidget(m_commandBox);
    m_SSTabPrm->setObjectName(QStringLiteral("SSTabPrm"));
    auto *fileTab = new QWidget(m_SSTabPrm);
    auto *ctTab = new QWidget(m_SSTabPrm);
    auto *fileRow = new QHBoxLayout(fileTab);
    auto *cmdReadParaFile = commandButton(fileTab, "cmdReadParaFile", 616);
    auto *cmdSaveParaFile = commandButton(fileTab, "cmdSaveParaFile", 617);
    auto *cmdConpareFile = commandButton(fileTab, "cmdConpareFile", 618);
    fileRow->addWidget(cmdReadParaFile);
    fileRow->addWidget(cmdSaveParaFile);
    fileRow->addWidget(cmdConpareFile);
    auto *ctRow = new QHBoxLayout(ctTab);
    auto *cmdParaRead = commandButton(ctTab, "cmdParaRead", 613);
    auto *cmdParaWrite = commandButton(ctTab, "cmdParaWrite", 614);
    auto *cmdConpareCT = commandButton(ctTab, "cmdConpareCT", 615);
    ctRow->addWidget(cmdParaRead);
    ctRow->addWidget(cmdParaWrite);
    ctRow->addWidget(cmdConpareCT);
    m_SSTabPrm->addTab(fileTab, LayoutText(610));
    m_SSTabPrm->addTab(ctTab, LayoutText(611));
    core::formtext::tagTab(fileTab, 610);
    core::formtext::tagTab(ctTab, 611);
    m_commandLayout->addWidget(m_SSTabPrm);
    rightCol->addWidget(m_commandBox);
    rightCol->addStretch(1);
    // The pane holds the whole content widget. The window's own layout holds only the pane and,
    // once placeCommands moves it, the command box.
    m_pane = new platform::ScrollPane(content, this);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(m_pane);
    // The buttons that ParaCMDBTN_Muko and ParaCMDBTN_Yuko switch. The tab widget is not among
    // them; "?" is.
    m_commands = {cmdReadParaFile, cmdSaveParaFile, cmdParaRead, cmdParaWrite, cmdConpareFile,
                  cmdConpareCT, cmdParaFilePrint, cmdParaPrint, cmdIniPrm, cmdCalculate};
    // Tab follows the rows as they read: group by group, a row's axes in turn (the actuator
    // row axis by axis), "?" at its row's caption, then the commands.
    QList<QWidget *> tabOrder;
    const auto rows = [&](std::initializer_list<int> kinds) {
        for (int k : kinds)
            for (int a = 0; a < kAxisCount; ++a)
                tabOrder << m_field[k][a];
    };
    rows({HomeOffset, HomePush, HomeVel, HomeOfsVel, HomePushVel, HomeOrder});
    tabOrder << cmdCalculate;
    rows({AxisStroke, AxisLead, AxisPulse, JogHighVel, AxisAutoDrv, EtcJhOrQz});
    for (int a = 0; a < kAxisCount; ++a)
        tabOrder << m_field[ActSize][a] << m_field[ActSpeed][a] << m_field[ActStroke][a];
    rows({PgFunc, PgAlarm});
    tabOrder << m_comboHomeOut << m_comboEtcAlmCode << m_comboEtcGrpEnable << m_comboSmInTimer << m_txtSmTimeoutTimer;
    tabOrder << m_chkTokuParaChange << m_txtOneAxis << m_comboAutoHome;
    rows({PgCheckTimer, LsSerchTimer, SoftLimit, M0Disable});
    tabOrder << m_comboStopPause << m_comboAccDcc << cmdParaFilePrint << cmdParaPrint << cmdIniPrm
             << m_SSTabPrm << cmdReadParaFile << cmdSaveParaFile << cmdConpareFile << cmdParaRead
             << cmdParaWrite << cmdConpareCT;
    // Each widget is chained after the one before it, so the list's order becomes the Tab order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    const auto wire = [this](QPushButton *b, auto body) {
        // Each body receives this window and runs inside runCommand, so the main window is locked
        // and the actuator set followed first.
        connect(b, &QPushButton::clicked, this, [this, body] { runCommand([this, body] { body(*this); }); });
    };
    wire(cmdParaRead, &GetParametaValue);
    wire(cmdParaWrite, &ParaWriteToCt);
    wire(cmdConpareCT, &ParaCtShogo);
    wire(cmdConpareFile, &ParaFileShogo);
    wire(cmdReadParaFile, &ParaFileRead);
    wire(cmdSaveParaFile, &SaveParaFileAs);
    wire(cmdParaPrint, &ParaPrint);
    wire(cmdParaFilePrint, &ParaFilePrint);
    connect(cmdCalculate, &QPushButton::clicked, this, [this] {
        // The calculator is modal and lives only for the length of this call.
        frmDevice calculator(this);
        calculator.exec();
    });
    // The factory parameters keep the main window's commands as they are.
    connect(cmdIniPrm, &QPushButton::clicked, this, [this] {
        if (commandRefused())
            return;
        BusyGuard busy;
        // The actuator set is followed before IniParaSet, so it works on fields made for the
        // current actuators. Only this window's commands are disabled around it.
        followCurrentActuators();
        ParaCMDBTN_Muko();
        IniParaSet(*this);
        ParaCMDBTN_Yuko();
    });

    // The controller's commands take the focus only by the operator's aim.
    platform::keepFocusOffActs(*this, nullptr, {cmdParaRead, cmdParaWrite, cmdConpareCT});
    // Opening, in order: place, texts, lists, lock, actuator lists, axis states.
    platform::placeBesideOwner(this, parent);
    Set_FormStr(this);
    for (QPushButton *b : std::as_const(m_commands))
        b->setAccessibleName(b->text());
    m_chkTokuParaChange->setAccessibleName(m_chkTokuParaChange->text());
    for (int a = 0; a < kAxisCount; ++a) {
        // AutoDrive and the special lists take their values by position. TYPE gets value v at
        // entry v for each of the kParaTypeCount types, so ParametaHyoji finds it by data.
        fillList(static_cast<QComboBox *>(m_field[AxisAutoDrv][a]), {641, 642});
        auto *type = static_cast<QComboBox *>(m_field[EtcJhOrQz][a]);
        for (int v = 0; v < tables::kParaTypeCount; ++v)
            type->addItem(LoadResText(tables::kParaTypeText + v), v);
        type->setCurrentIndex(-1);
        fillList(static_cast<QComboBox *>(m_field[PgFunc][a]), {652, 653, 654});
        fillList(static_cast<QComboBox *>(m_field[SoftLimit][a]), {655, 656});
        fillList(static_cast<QComboBox *>(m_field[M0Disable][a]), {655, 656});
        // The special per-axis fields and single values start locked; chkTokuParaChange_Click
        // unlocks them.
        for (int k : {PgCheckTimer, LsSerchTimer, SoftLimit, M0Disable})
            lock(m_field[k][a]);
    }
    fillList(m_comboHomeOut, {657, 658, 659, 660});
    fillList(m_comboEtcAlmCode, {661, 662});
    fillList(m_comboEtcGrpEnable, {655, 656});
    fillList(m_comboSmInTimer, {655, 656});
    fillList(m_comboAutoHome, {663, 664});
    fillList(m_comboStopPause, {667, 668});
    for (QWidget *w : specialSingles())
        lock(w);
    // The second tab, holding the controller commands, shows first.
    m_SSTabPrm->setCurrentIndex(1);

    ActComboInit();
    for (int a = 0; a < kAxisCount; ++a) {
        for (int k : {ActSize, ActSpeed, ActStroke})
            static_cast<QComboBox *>(m_field[k][a])->setEditText(QString());
        auto *size = static_cast<QComboBox *>(m_field[ActSize][a]);
        auto *speed = static_cast<QComboBox *>(m_field[ActSpeed][a]);
        // activated fires only on the operator's pick. The event filter reruns the same updates
        // when the list is left, which covers typed text.
        connect(size, &QComboBox::activated, this, [this, a] { ActSize_Change(a); });
        connect(speed, &QComboBox::activated, this, [this, a] { ActSpeed_Change(a); });
        size->installEventFilter(this);
        speed->installEventFilter(this);
    }
    // What the window showed as it was last closed, before the axes not in use are emptied;
    // an axis whose use or actuator changed since loses its values, told once the window shows.
    showKept();
    const tables::ParaWindowKeep &kept = tables::keptParaWindow();
    // With nothing kept, the fields belong to the actuators current now, and adoptCurrentActuators
    // finds nothing to change. Otherwise it compares against the set kept with the fields and puts
    // any dropped axes in m_dropped, which showWindow reports after the window shows.
    m_madeFor = kept.fields.isEmpty() ? tables::ActuatorSet::current() : kept.madeFor;
    adoptCurrentActuators(&m_dropped);
    fitFieldWidths();
    m_commandColumn = rightCol;
    // The content is arranged as the window is shown, before the placement (an event filter
    // installed later runs first) sizes the window by it.
    installEventFilter(new ShowHook(this, [this] { placeCommands(); }));
    YukoJikuHyojiSettei();
    // The hook calls back into this window; the destructor clears it again.
    tables::setParaWindowActuatorsHook([this] { followCurrentActuators(); });

    // Connected last, so none of the setup above triggers the confirmation.
    connect(m_chkTokuParaChange, &QCheckBox::toggled, this, [this] { chkTokuParaChange_Click(); });
}

void frmParameta2::fitFieldWidths()
{
    // The window must fit a 1024 x 768 screen in both languages: every per-axis field gets
    // one width, enough for every choice of the lists one column wide and any value the
    // filters let through; the lists with longer choices show two axes a line.
    QComboBox probe;
    // Every choice of a list one axis column wide, in the current language.
    for (int id : {655, 656})
        probe.addItem(LoadResText(id));
    for (int v = 0; v < tables::kParaTypeCount; ++v)
        probe.addItem(LoadResText(tables::kParaTypeText + v));
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The field width is the probe list's width, but never less than 1215 / 15 = 81 pixels.
    const int field = qMax(1215 / 15, probe.sizeHint().width());
    const int spacing = 4;
    // Gives each field a fixed width. A list's popup is widened to its longest entry plus its
    // frame and 8 pixels, so entries show whole even though the box is narrow.
    const auto fit = [](QWidget *w, int width) {
        w->setFixedWidth(width);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(1);
            c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 2 * c->view()->frameWidth() + 8);
        }
    };
    for (int k = 0; k < KindCount; ++k) {
        // The actuator lists are sized further down from the block width.
        if (k == ActSize || k == ActSpeed || k == ActStroke)
            continue;
        for (int a = 0; a < kAxisCount; ++a) {
            if (k == AxisAutoDrv || k == PgFunc) {
                // Two axes a line: each list takes what its half of the row leaves.
                auto *c = static_cast<QComboBox *>(m_field[k][a]);
                c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                c->setMinimumContentsLength(1);
                c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                continue;
            }
            fit(m_field[k][a], field);
        }
    }
    // One actuator block (size, speed, stroke) spans two axis columns, in the layout's
    // proportions 735 : 615 : 975.
    const int block = 2 * field + spacing - 2 * spacing;
    for (int a = 0; a < kAxisCount; ++a) {
        fit(m_field[ActSize][a], block * 735 / 2325);
        fit(m_field[ActSpeed][a], block * 615 / 2325);
        fit(m_field[ActStroke][a], block - block * 735 / 2325 - block * 615 / 2325);
    }
    // Single values span two axis columns plus the spacing between them: 166 pixels when field is
    // 81.
    for (QWidget *w : std::initializer_list<QWidget *>{m_comboHomeOut, m_comboEtcAlmCode, m_comboEtcGrpEnable,
                                                      m_comboSmInTimer, m_txtSmTimeoutTimer})
        fit(w, 2 * field + spacing);
    // The special single lists span two axis columns, as the single values do.
    for (QWidget *w : specialSingles())
        fit(w, qobject_cast<QComboBox *>(w) ? 2 * field + spacing : field);
    // The spacing applies to every grid under the window, frames and nested grids alike.
    for (QGridLayout *grid : findChildren<QGridLayout *>()) {
        grid->setHorizontalSpacing(spacing);
        grid->setVerticalSpacing(spacing);
        // A frame's grid keeps off its border; a grid in one of its cells (the actuator blocks,
        // the lists two axes a line) fills the cell, or it outgrows the columns it spans.
        const int margin = grid->parent()->isWidgetType() ? 6 : 0;
        grid->setContentsMargins(margin, margin, margin, margin);
    }
    // Margins and spacing of the content layout, which sets the frames apart.
    m_pane->widget()->layout()->setContentsMargins(6, 6, 6, 6);
    m_pane->widget()->layout()->setSpacing(6);
}

void frmParameta2::placeCommands()
{
    // On a screen narrower than the two columns the single values stand under the per-axis
    // groups, so the pane scrolls down only. The commands stay in the pane where the screen
    // leaves room for the whole content; on a lower screen the pane scrolls and they stand
    // under it, always in view, in one row where the screen is wide enough for it. Measured as
    // the window is shown, in the sizes it is shown with, before it is placed.
    const QSize room = platform::contentRoom(this);
    // Acts once: after the box has moved it has the window as parent, so later shows return here.
    // An empty room also leaves the layout as built.
    if (m_commandBox->parentWidget() == this || room.isEmpty())
        return;
    // The content's layout as it stands now, not a hint it gave before.
    QLayout *content = m_pane->widget()->layout();
    // activate recomputes the layout so that minimumSize reflects the current texts and widths.
    content->activate();
    // A vertical scroll bar shows only when the content is taller than the room; its width then
    // counts against the room's width.
    const int bar = content->minimumSize().height() > room.height() ? m_pane->verticalScrollBar()->sizeHint().width() : 0;
    // Too wide for two columns side by side: the single values go below the per-axis groups, and
    // the layout is measured again.
    if (content->minimumSize().width() + bar > room.width()) {
        m_columns->setDirection(QBoxLayout::TopToBottom);
        content->activate();
    }
    // The content fits in height, so the commands stay in the pane.
    if (content->minimumSize().height() <= room.height())
        return;
    m_commandColumn->removeWidget(m_commandBox);
    m_commandLayout->setDirection(QBoxLayout::LeftToRight);
    m_commandLayout->setContentsMargins(6, 6, 6, 6);
    m_commandLayout->setSpacing(6);
    // If one row of commands is wider than the room, they stack again.
    if (m_commandBox->minimumSizeHint().width() > room.width())
        m_commandLayout->setDirection(QBoxLayout::TopToBottom);
    // layout() here is the window's layout, so the box lands below the pane.
    layout()->addWidget(m_commandBox);
    m_commandBox->show();
    m_pane->keepInViewBelow(m_commandBox);
}

frmParameta2 *frmParameta2::instance()
{
    return g_window;
}

frmParameta2 *frmParameta2::showWindow()
{
    if (!g_window) {
        auto *main = core::mainform::window();
        g_window = new frmParameta2(main);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    // Runs after the window shows, so any message about dropped axes appears over it.
    g_window->tellDropped();
    return g_window;
}

bool frmParameta2::isGreyed(const QWidget *w)
{
    // True for fields greyed by setGrey, whether through lock or through the unused-axis display.
    return w->property("greyed").toBool();
}

QList<QWidget *> frmParameta2::specialSingles() const
{
    // The axis-use box and the three special single lists, which are locked, unlocked and sized
    // together.
    return {m_txtOneAxis, m_comboAutoHome, m_comboStopPause, m_comboAccDcc};
}

// ------------------------------------------------------------------ actuator lists

void frmParameta2::ActComboInit()
{
    // The catalogue is read once here; an unreadable one has been reported by the reader.
    if (ReadDevList() != 0)
        return;
    for (int a = 0; a < kAxisCount; ++a)
        ActComboSet(a);
}

void frmParameta2::ActComboSet(int axis)
{
    // An unused axis gets no lists.
    if (gAxisUnused[axis])
        return;
    ActSizeListSet(axis);
    ActSize_Change(axis);
}

void frmParameta2::ActSize_Change(int axis)
{
    if (gAxisUnused[axis])
        return;
    // SetDevListData receives the size text before the speed and stroke lists are rebuilt. The
    // stroke list reads the speed box, so it must be rebuilt after the speed list.
    const QString s = textOf(m_field[ActSize][axis]);
    SetDevListData(axis, s);
    ActSpeedListSet(axis, s);
    ActStrokeListSet(axis);
}

void frmParameta2::ActSpeed_Change(int axis)
{
    if (gAxisUnused[axis])
        return;
    ActStrokeListSet(axis);
}

void frmParameta2::ActSizeListSet(int axis)
{
    auto *c = static_cast<QComboBox *>(m_field[ActSize][axis]);
    QStringList entries;
    // At most kDevListChoices entries are used.
    for (int i = 0; i < gDevSizeCount[axis] && i < kDevListChoices; ++i)
        entries << gDevSizeList[axis][i];
    refill(c, entries);
    // A text kept by refill stays. An empty one is replaced by gDevSize if the list holds it,
    // otherwise by the first entry.
    if (!c->currentText().isEmpty())
        return;
    // The Select helpers return 0 when the text is found and 1 when it is not.
    if (ActSizeSelect(axis) == 0)
        c->setEditText(gDevSize[axis]);
    else if (c->count() > 0)
        c->setEditText(c->itemText(0));
}

void frmParameta2::ActSpeedListSet(int axis, const QString &size)
{
    auto *c = static_cast<QComboBox *>(m_field[ActSpeed][axis]);
    QStringList entries;
    for (int i = 0; i < gDevSpeedCount[axis] && i < kDevListChoices; ++i)
        entries << gDevSpeedList[axis][i];
    refill(c, entries);
    // For the sizes "E35" and " 20" the speed box shows "L"; a non-empty gDevSpeed then replaces
    // it.
    if (size == QLatin1String("E35") || size == QLatin1String(" 20"))
        c->setEditText(QStringLiteral("L"));
    // A gDevSpeed found in the list is shown as it is. One not found gives the first entry, or
    // empty text if the list is empty.
    if (!gDevSpeed[axis].isEmpty())
        c->setEditText(ActSpeedSelect(axis, gDevSpeed[axis]) == 0 ? gDevSpeed[axis]
                                                                   : (c->count() ? c->itemText(0) : QString()));
}

void frmParameta2::ActStrokeListSet(int axis)
{
    if (gAxisUnused[axis])
        return;
    auto *c = static_cast<QComboBox *>(m_field[ActStroke][axis]);
    const QString size = textOf(m_field[ActSize][axis]);
    const QString speed = textOf(m_field[ActSpeed][axis]);
    const int current = gDevStroke[axis];
    QStringList entries;
    QString text = c->currentText();
    bool first = true;
    bool found = false;
    // Entries come from rows 1 up to gDevListCount, below kDevListRows, whose size and speed match
    // the two boxes.
    for (int r = 1; r <= gDevListCount[axis] && r < kDevListRows; ++r) {
        const DevListRow &row = gDevList[axis][r];
        if (row.size != size || row.speed != speed)
            continue;
        if (row.stroke == current)
            found = true;
        entries << QString::number(row.stroke);
        // The text is the first matching stroke until gDevStroke is met, then gDevStroke. With
        // strokes 50, 100 and 150, gDevStroke 100 shows "100" and gDevStroke 75 shows "50".
        if (found)
            text = QString::number(current);
        else if (first) {
            text = QString::number(row.stroke);
            first = false;
        }
    }
    refill(c, entries);
    c->setEditText(text);
    // With no stroke set, the text from the loop stands. Otherwise the set stroke shows if the
    // list holds it, else the first entry.
    if (current == 0)
        return;
    c->setEditText(ActStrokeSelect(axis, current) == 0 ? QString::number(current)
                                                       : (c->count() ? c->itemText(0) : QString()));
}

int frmParameta2::ActSizeSelect(int axis) const
{
    auto *c = static_cast<QComboBox *>(m_field[ActSize][axis]);
    return c->findText(gDevSize[axis], Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0 ? 0 : 1;
}

int frmParameta2::ActSpeedSelect(int axis, const QString &speed) const
{
    auto *c = static_cast<QComboBox *>(m_field[ActSpeed][axis]);
    return c->findText(speed, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0 ? 0 : 1;
}

int frmParameta2::ActStrokeSelect(int axis, int stroke) const
{
    auto *c = static_cast<QComboBox *>(m_field[ActStroke][axis]);
    for (int i = 0; i < c->count(); ++i) {
        // Entries are parsed as whole numbers, not at the wide width, to compare with the stroke.
        if (tables::paraTextInteger(c->itemText(i), false) == stroke)
            return 0;
    }
    return 1;
}

// ------------------------------------------------------------------ display

void frmParameta2::YukoJikuHyojiSettei()
{
    const bool unlocked = m_chkTokuParaChange->isChecked();
    for (int k = 0; k < KindCount; ++k) {
        for (int a = 0; a < kAxisCount; ++a) {
            QWidget *f = m_field[k][a];
            // Relies on the four special kinds, PgCheckTimer to M0Disable, coming last in the kind
            // order.
            const bool special = k >= PgCheckTimer;
            const bool list = k == AxisAutoDrv || k == EtcJhOrQz || k == PgFunc;
            if (gAxisUnused[a]) {
                // For an unused axis and an ordinary kind, text fields are emptied and greyed but
                // stay enabled; lists keep their entry and are greyed and disabled.
                if (!special) {
                    if (!list)
                        setTextOf(f, QString());
                    setGrey(f, true);
                    // A list keeps its entry but offers no choice: drawn as its row's grey
                    // fields are, not as a list of an axis in use.
                    if (list)
                        f->setEnabled(false);
                } else if (unlocked) {
                    setTextOf(f, QString());
                    setGrey(f, true);
                }
            } else if (!special) {
                setGrey(f, false);
                if (list)
                    f->setEnabled(true);
            } else if (unlocked) {
                unlock(f);
            }
        }
    }
}

void frmParameta2::ParametaHyoji()
{
    const auto num = [](qint64 v) { return QString::number(v); };
    for (int a = 0; a < kAxisCount; ++a) {
        // Unused axes keep whatever YukoJikuHyojiSettei left in them.
        if (gAxisUnused[a])
            continue;
        setTextOf(m_field[HomeOffset][a], num(gPrmHomeOffset[a]));
        setTextOf(m_field[HomePush][a], num(gPrmHomePush[a]));
        setTextOf(m_field[HomeVel][a], num(gPrmHomeVel[a]));
        setTextOf(m_field[HomeOfsVel][a], num(gPrmHomeOfsVel[a]));
        setTextOf(m_field[HomePushVel][a], num(gPrmHomePushVel[a]));
        setTextOf(m_field[HomeOrder][a], num(gPrmHomeOrder[a]));
        setTextOf(m_field[AxisStroke][a], num(gPrmAxisStroke[a]));
        setTextOf(m_field[AxisLead][a], num(gPrmAxisLead[a]));
        setTextOf(m_field[AxisPulse][a], num(gPrmAxisPulse[a]));
        setTextOf(m_field[JogHighVel][a], num(gPrmJogHighVel[a]));
        showAtPosition(m_field[AxisAutoDrv][a], gPrmAutoDrv[a]);
        // A TYPE value without an entry shows none, which the blank test then catches.
        auto *type = static_cast<QComboBox *>(m_field[EtcJhOrQz][a]);
        // findData gives -1 for a value that has no entry, which clears the selection.
        type->setCurrentIndex(type->findData(gPrmJhOrQz[a]));
        m_txtActuator[a]->setText(gPrmActuator[a]);
        setTextOf(m_field[ActSize][a], gPrmActSize[a]);
        setTextOf(m_field[ActSpeed][a], gPrmActSpeed[a]);
        setTextOf(m_field[ActStroke][a], num(gPrmActStroke[a]));
        showAtPosition(m_field[PgFunc][a], gPrmPgFunc[a]);
        setTextOf(m_field[PgAlarm][a], num(gPrmPgAlarm[a]));
        setTextOf(m_field[PgCheckTimer][a], num(gPrmPgCheckTimer[a]));
        setTextOf(m_field[LsSerchTimer][a], num(gPrmLsSerchTimer[a]));
        showAtPosition(m_field[SoftLimit][a], gPrmSoftLimit[a]);
        showAtPosition(m_field[M0Disable][a], gPrmM0Disable[a]);
    }
    showAtPosition(m_comboHomeOut, gPrmHomeOut);
    showAtPosition(m_comboEtcAlmCode, gPrmAlmCode);
    showAtPosition(m_comboEtcGrpEnable, gPrmGrpEnable);
    showAtPosition(m_comboSmInTimer, gPrmSmTimeoutSel);
    m_txtSmTimeoutTimer->setText(num(gPrmSmTimerVal));
    // The axis-use box shows gAxisMask.
    m_txtOneAxis->setText(num(gAxisMask));
    showAtPosition(m_comboAutoHome, gPrmAutoHome);
    showAtPosition(m_comboStopPause, gPrmStopPause);
}

void frmParameta2::chkTokuParaChange_Click()
{
    // Unchecking locks every special field, including those of unused axes, without asking.
    if (!m_chkTokuParaChange->isChecked()) {
        for (int a = 0; a < kAxisCount; ++a) {
            for (int k : {PgCheckTimer, LsSerchTimer, SoftLimit, M0Disable})
                lock(m_field[k][a]);
        }
        for (QWidget *w : specialSingles())
            lock(w);
        return;
    }
    // Answering No unchecks the box. toggled then runs this method again, which takes the
    // unchecked branch and locks everything.
    if (ResMsgBox({671, 672}, platform::MbYesNo | platform::MbExclamation) != platform::IdYes) {
        m_chkTokuParaChange->setChecked(false);
        return;
    }
    for (int a = 0; a < kAxisCount; ++a) {
        // Only axes in use are unlocked.
        if (gAxisUnused[a])
            continue;
        for (int k : {PgCheckTimer, LsSerchTimer, SoftLimit, M0Disable})
            unlock(m_field[k][a]);
    }
    for (QWidget *w : specialSingles())
        unlock(w);
}

// ------------------------------------------------------------------ input

int frmParameta2::TorikomiParametaValue()
{
    // All or nothing: a text that does not fit stops the intake and puts back what it took.
    tables::ParaSetGuard set;
    // The pending state is captured before the intake and restored if any text fails.
    // m_intakeFailed is kept for ParametaValueCheck. The method returns 1 on failure and 0 on
    // success, and only success calls keep on the set guard.
    const PendingSnapshot pending = PendingSnapshot::capture();
    m_intakeFailed = intakeFields() != 0;
    if (m_intakeFailed) {
        pending.restore();
        return 1;
    }
    set.keep();
    return 0;
}

int frmParameta2::intakeFields()
{
    // A box's text is read strictly in its field's form, the stroke list's as a whole number;
    // each at the width of the item it goes into.
    const auto number = [this](int kind, int a) {
        // The kind's item, found through kKindItems, gives the width for paraTextInteger and
        // receives the value. A text that does not parse writes nothing and returns false.
        const tables::ParaItem &item = tables::paraItem(kKindItems[kind]);
        const QString text = textOf(m_field[kind][a]);
        const std::optional<ParaField> field = paraFieldOf(kind);
        const auto v = field ? tables::paraFieldInteger(*field, text)
                             : tables::paraTextInteger(text, tables::paraItemWide(item.number));
        if (v)
            item.setValueAt(a, *v);
        return v.has_value();
    };
    const auto choice = [this](int kind, int a) {
        tables::paraItem(kKindItems[kind]).setValueAt(a, selectedValue(m_field[kind][a]));
    };
    // Axes are taken in order and the first failure returns. Earlier axes may already be written
    // by then, which is why TorikomiParametaValue restores its snapshot.
    for (int a = 0; a < kAxisCount; ++a) {
        if (gAxisUnused[a])
            continue;
        for (int kind : {HomeOffset, HomePush, HomeVel, HomeOfsVel, HomePushVel, HomeOrder, AxisStroke, AxisLead,
                         AxisPulse, JogHighVel}) {
            if (!number(kind, a))
                return 1;
        }
        choice(AxisAutoDrv, a);
        choice(EtcJhOrQz, a);
        // The actuator code is emptied here and rebuilt from size, speed and stroke once the
        // stroke has been taken.
        gPrmActuator[a].clear();
        gPrmActSize[a] = gDevSetteiSize[a] = textOf(m_field[ActSize][a]);
        // The size is stored as shown and the speed trimmed; each goes into both the gPrm and the
        // gDevSettei globals.
        gPrmActSpeed[a] = gDevSetteiSpeed[a] = textOf(m_field[ActSpeed][a]).trimmed();
        if (!number(ActStroke, a))
            return 1;
        // Copies gPrmActStroke as it stands after the stroke intake.
        gDevSetteiStroke[a] = gPrmActStroke[a];
        tables::rebuildActuatorCode(a);
        choice(PgFunc, a);
        for (int kind : {PgAlarm, PgCheckTimer, LsSerchTimer}) {
            if (!number(kind, a))
                return 1;
        }
        choice(SoftLimit, a);
        choice(M0Disable, a);
    }
    // Lists read as their position, with 0 for no selection.
    gPrmHomeOut = selectedValue(m_comboHomeOut);
    gPrmAlmCode = selectedValue(m_comboEtcAlmCode);
    gPrmGrpEnable = selectedValue(m_comboEtcGrpEnable);
    gPrmSmTimeoutSel = selectedValue(m_comboSmInTimer);
    const auto timer = tables::paraFieldInteger(ParaField::SmTimeoutTimer, m_txtSmTimeoutTimer->text());
    // The timer text must parse in its field's form, or the whole intake fails.
    if (!timer)
        return 1;
    gPrmSmTimerVal = int(*timer);
    // "1. AXIS" is not taken: it is the PC's axis use, which the commands compare it with.
    if (!typedAxisUse())
        return 1;
    gPrmAutoHome = selectedValue(m_comboAutoHome);
    gPrmStopPause = selectedValue(m_comboStopPause);
    return 0;
}

std::optional<int> frmParameta2::typedAxisUse() const
{
    // Parses the axis-use box; empty or unparsable text gives nullopt.
    const auto mask = tables::paraFieldInteger(ParaField::OneAxis, m_txtOneAxis->text());
    if (!mask)
        return std::nullopt;
    return int(*mask);
}

int frmParameta2::ParametaValueCheck() const
{
    // A text the intake could not take leaves an item behind that no longer is what is shown.
    const int checked = ::ParametaValueCheck();
    // "1. AXIS" is checked as typed: the set's is the PC's axis use, always within its limits.
    const tables::ParaItem &axisItem = tables::paraItem(tables::kAxisUseItem);
    const std::optional<int> typed = typedAxisUse();
    const bool typedOk = typed && *typed >= axisItem.min && *typed <= axisItem.max;
    // The result is 1 when the last intake failed, or when the typed axis use is missing or
    // outside the axis-use item's min to max; otherwise it is the global check's result.
    return m_intakeFailed || !typedOk ? 1 : checked;
}

void frmParameta2::CheckParaBlank()
{
    // Any empty field of an axis in use, special ones included, or any listed empty single value
    // sets gParaEmpty; unused axes are skipped.
    gParaEmpty = false;
    for (int a = 0; a < kAxisCount; ++a) {
        if (gAxisUnused[a])
            continue;
        for (int k = 0; k < KindCount; ++k) {
            if (textOf(m_field[k][a]).isEmpty())
                gParaEmpty = true;
        }
    }
    for (QWidget *w : {static_cast<QWidget *>(m_comboHomeOut), static_cast<QWidget *>(m_comboEtcAlmCode),
                       static_cast<QWidget *>(m_comboEtcGrpEnable), static_cast<QWidget *>(m_comboSmInTimer),
                       static_cast<QWidget *>(m_txtSmTimeoutTimer), static_cast<QWidget *>(m_txtOneAxis),
                       static_cast<QWidget *>(m_comboAutoHome), static_cast<QWidget *>(m_comboStopPause)}) {
        if (textOf(w).isEmpty())
            gParaEmpty = true;
    }
}

void frmParameta2::enterPressed(QLineEdit *box)
{
    const auto focusFirstEnabled = [](std::initializer_list<QWidget *> order) {
        for (QWidget *w : order) {
            if (w && w->isEnabled()) {
                w->setFocus();
                return;
            }
        }
    };
    QWidget *home0 = m_field[HomeOffset][0];
    // From the timer box, Enter goes to the axis-use box, or to the first home field while that
    // box is locked.
    if (box == m_txtSmTimeoutTimer) {
        focusFirstEnabled({m_txtOneAxis, home0});
        return;
    }
    // From the axis-use box, Enter goes to the first special field, which is disabled while
    // locked.
    if (box == m_txtOneAxis) {
        focusFirstEnabled({m_field[PgCheckTimer][0], home0});
        return;
    }
    for (int k = 0; k < KindCount; ++k) {
        for (int a = 0; a < kAxisCount; ++a) {
            if (m_field[k][a] != box)
                continue;
            // Enter first moves along the row to the next axis, if that axis's field is enabled.
            if (a < kAxisCount - 1 && m_field[k][a + 1]->isEnabled()) {
                m_field[k][a + 1]->setFocus();
                return;
            }
            QWidget *next = nullptr;
            // At the end of a row, Enter goes to the first axis of the next row. AxisPulse leads
            // to the AutoDrive list, JogHighVel back to AxisStroke, and PgAlarm to the first
            // single value.
            switch (k) {
            case HomeOffset: next = m_field[HomePush][0]; break;
            case HomePush: next = m_field[HomeVel][0]; break;
            case HomeVel: next = m_field[HomeOfsVel][0]; break;
            case HomeOfsVel: next = m_field[HomePushVel][0]; break;
            case HomePushVel: next = m_field[HomeOrder][0]; break;
            case HomeOrder: next = m_field[AxisStroke][0]; break;
            case AxisStroke: next = m_field[AxisLead][0]; break;
            case AxisLead: next = m_field[AxisPulse][0]; break;
            case AxisPulse: next = m_field[AxisAutoDrv][0]; break;
            case JogHighVel: next = m_field[AxisStroke][0]; break;
            case PgAlarm: next = m_comboHomeOut; break;
            case PgCheckTimer: next = m_field[LsSerchTimer][0]; break;
            case LsSerchTimer: next = m_field[SoftLimit][0]; break;
            default: break;
            }
            // A special field of an axis not in use is disabled: the focus goes on from the start.
            focusFirstEnabled({next, home0});
            return;
        }
    }
}

void frmParameta2::focusLeft(QLineEdit *box)
{
    // Finds the field behind the box. The axis-use box has none here, so it is never cleared on
    // leaving; its check is in ParametaValueCheck.
    std::optional<ParaField> field;
    if (box == m_txtSmTimeoutTimer)
        field = ParaField::SmTimeoutTimer;
    for (int k = 0; k < KindCount && !field; ++k) {
        for (int a = 0; a < kAxisCount; ++a) {
            if (m_field[k][a] == box)
                field = paraFieldOf(k);
        }
    }
    // A text its field does not accept is cleared with a beep.
    if (!field || tables::paraFieldAccepted(*field, box->text()))
        return;
    box->clear();
    platform::beep();
}

bool frmParameta2::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *combo = qobject_cast<QComboBox *>(watched)) {
        // Size and speed lists rerun their updates when the focus leaves them, so typed text
        // counts as a pick would.
        if (platform::leavesControl(*event)) {
            for (int a = 0; a < kAxisCount; ++a) {
                if (combo == m_field[ActSize][a])
                    ActSize_Change(a);
                else if (combo == m_field[ActSpeed][a])
                    ActSpeed_Change(a);
            }
        }
        // Combo events are never consumed here.
        return QWidget::eventFilter(watched, event);
    }
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    // Line edits have their text checked when they are left.
    if (platform::leavesControl(*event)) {
        focusLeft(box);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterPressed(box);
            return true;
        }
        const std::optional<QChar> typed = platform::typedCharacter(*key);
        // Keys that produce no character pass on unfiltered.
        if (!typed)
            return false;
        std::optional<ParaField> field;
        if (box == m_txtSmTimeoutTimer)
            field = ParaField::SmTimeoutTimer;
        else if (box == m_txtOneAxis)
            field = ParaField::OneAxis;
        for (int k = 0; k < KindCount && !field; ++k) {
            for (int a = 0; a < kAxisCount; ++a) {
                if (m_field[k][a] == box)
                    field = paraFieldOf(k);
            }
        }
        // A box with no field passes all its keys on.
        if (!field)
            return false;
        // The key is tested against the box's current text with paraKeyAccepted. dropsTypedKey's
        // result becomes the filter's return, and true stops the key.
        return platform::dropsTypedKey(*key, [&](QChar c) { return tables::paraKeyAccepted(*field, box->text(), c); });
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ commands

void frmParameta2::ParaCMDBTN_Muko()
{
    // Disables all of m_commands, "?" included, whatever their state was before.
    for (QPushButton *b : std::as_const(m_commands))
        b->setEnabled(false);
}

void frmParameta2::ParaCMDBTN_Yuko()
{
    for (QPushButton *b : std::as_const(m_commands))
        b->setEnabled(true);
}

void frmParameta2::runCommand(const std::function<void()> &body)
{
    if (commandRefused())
        return;
    // The busy guard spans the whole command, so closeEvent refuses to close meanwhile.
    BusyGuard busy;
    // Nothing made for actuators no longer current is read into the set, written or saved.
    followCurrentActuators();
    ParaCMDBTN_Muko();
    // The main window's commands, toolbar and menu are disabled after this window's buttons and
    // enabled again before them.
    CMDBTN_Muko();
    ToolBar_Muko();
    Menyu_Muko();
    // What the command changes of the axes or actuators without showing a whole set for them
    // is followed, and told, once it has ended.
    body();
    CMDBTN_Yuko();
    ToolBar_Yuko();
    Menyu_Yuko();
    ParaCMDBTN_Yuko();
}

frmParameta2::~frmParameta2()
{
    // Clears the hook so no later actuator change calls into a deleted window.
    tables::setParaWindowActuatorsHook(nullptr);
}

void frmParameta2::closeEvent(QCloseEvent *event)
{
    // A command running in a wait below must finish before its window goes.
    if (BusyGuard::busy()) {
        event->ignore();
        return;
    }
    // The field left is checked first: one emptied for its range stays in view.
    if (!platform::openEditLeft(*this)) {
        event->ignore();
        return;
    }
    // Only an accepted close stores the fields, so a refused close leaves the previous store as it
    // was.
    keepShown();
    event->accept();
}

QList<QWidget *> frmParameta2::valueFields() const
{
    // Every field that keepShown stores and showKept restores, matched by object name. The
    // checkbox is not among them, so a reopened window starts with the special fields locked.
    QList<QWidget *> out;
    for (int k = 0; k < KindCount; ++k)
        for (int a = 0; a < kAxisCount; ++a)
            out << m_field[k][a];
    for (QLineEdit *e : m_txtActuator)
        out << e;
    out << m_comboHomeOut << m_comboEtcAlmCode << m_comboEtcGrpEnable << m_comboSmInTimer << m_txtSmTimeoutTimer;
    out << specialSingles();
    return out;
}

void frmParameta2::keepShown() const
{
    tables::ParaWindowKeep &kept = tables::keptParaWindow();
    // The previous store is cleared first, so only this window's fields remain in it.
    kept.clear();
    // A choice list by its entry, which stands for the same value in either language.
    for (const QWidget *w : valueFields()) {
        const auto *c = qobject_cast<const QComboBox *>(w);
        // A line edit or editable list is stored as text, such as "120"; a choice list is stored
        // as its index.
        kept.fields.insert(w->objectName(), c && !c->isEditable() ? QVariant(c->currentIndex()) : QVariant(textOf(w)));
    }
    // The actuator set the stored fields belong to, compared again on reopening.
    kept.madeFor = m_madeFor;
}

void frmParameta2::showKept()
{
    const QHash<QString, QVariant> &kept = tables::keptParaWindow().fields;
    for (QWidget *w : valueFields()) {
        const auto it = kept.constFind(w->objectName());
        // Fields missing from the store keep what the constructor gave them.
        if (it == kept.constEnd())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(it->toString());
        else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable())
            c->setEditText(it->toString());
        else if (c)
            c->setCurrentIndex(it->toInt() < c->count() ? it->toInt() : -1);
    }
}

void frmParameta2::followCurrentActuators()
{
    // Drops are collected and reported at once here; in the constructor, showWindow reports them
    // after showing.
    adoptCurrentActuators(&m_dropped);
    tellDropped();
}

void frmParameta2::showParameters()
{
    // No drops are recorded, since the whole set is shown right after.
    adoptCurrentActuators(nullptr);
    ParametaHyoji();
}

void frmParameta2::adoptCurrentActuators(QList<tables::ParaAxisDrop> *dropped)
{
    const tables::ActuatorSet now = tables::ActuatorSet::current();
    // Nothing to do while the actuator set is still the one the fields were made for.
    if (now == m_madeFor)
        return;
    bool useChanged = false;
    for (const tables::ParaAxisDrop &d : tables::paraAxisDrops(m_madeFor, now)) {
        // A dropped axis is reported only if it showed something and a list was passed in; it is
        // cleared either way.
        if (dropped && axisHoldsValues(d.axis))
            dropped->append(d);
        clearAxis(d.axis);
    }
    for (int a = 0; a < kAxisCount; ++a) {
        const tables::ActuatorSet::Axis &before = m_madeFor.axis[a];
        // Any change of use on any axis is remembered for the axis-use box further down.
        useChanged = useChanged || before.used != now.axis[a].used;
        if (!now.axis[a].used || before == now.axis[a])
            continue;
        // An axis new in use, or with another actuator: its lists offer today's actuator, with
        // no choice made, as a new window's.
        const auto noChoice = [this, a] {
            for (int k : {ActSize, ActSpeed, ActStroke})
                static_cast<QComboBox *>(m_field[k][a])->setEditText(QString());
        };
        noChoice();
        ActComboSet(a);
        noChoice();
    }
    // "1. AXIS" is the axis use: a value shown follows it.
    if (useChanged && !m_txtOneAxis->text().isEmpty())
        m_txtOneAxis->setText(QString::number(tables::axisUseMask(gAxisUnused)));
    YukoJikuHyojiSettei();
    // Set last, so the next call compares against this set.
    m_madeFor = now;
}

bool frmParameta2::axisHoldsValues(int axis) const
{
    // True if any field of the axis, or its hidden actuator box, has text. A list with no choice
    // and no edit text counts as empty.
    for (int k = 0; k < KindCount; ++k) {
        if (!textOf(m_field[k][axis]).isEmpty())
            return true;
    }
    return !m_txtActuator[axis]->text().isEmpty();
}

void frmParameta2::emptyAxes(int mask)
{
    for (int a = 0; a < kAxisCount; ++a) {
        // Bit a of mask names axis a, so a mask of 5 empties axes 0 and 2.
        if (mask & (1 << a))
            clearAxis(a);
    }
}

void frmParameta2::clearAxis(int axis)
{
    // Lists lose their choice or edit text; their entries stay.
    for (int k = 0; k < KindCount; ++k)
        clearValue(m_field[k][axis]);
    m_txtActuator[axis]->clear();
}

void frmParameta2::tellDropped()
{
    if (m_dropped.isEmpty())
        return;
    const QString text = editors::paraDropText(m_dropped);
    // The list is emptied before the message box opens, so a call made while the box is open finds
    // nothing to report.
    m_dropped.clear();
    platform::msgBox(text);
}

void CheckParaBlank()
{
    // With no window open, gParaEmpty stays false.
    gParaEmpty = false;
    if (frmParameta2 *w = frmParameta2::instance())
        w->CheckParaBlank();
}

void ParaCMDBTN_Muko()
{
    // These do nothing when no window is open.
    if (frmParameta2 *w = frmParameta2::instance())
        w->ParaCMDBTN_Muko();
}

void ParaCMDBTN_Yuko()
{
    if (frmParameta2 *w = frmParameta2::instance())
        w->ParaCMDBTN_Yuko();
}

namespace editors {

void registerParameterWindowCommands()
{
    const auto open = [] {
        // Opens or raises the window and returns 0.
        frmParameta2::showWindow();
        return 0;
    };
    for (const char *name : {"cmdParaHyoji_Click", "mnuShowParameta_Click"})
        core::mainform::setCommand(QLatin1String(name), open);
    // The Settings menu's detail edit warns first; No leaves everything as it was.
    core::mainform::setCommand(QStringLiteral("mnuSettingsParameter_Click"), [open] {
        // Answering No returns 1 without opening the window.
        if (ResMsgBox({410, 411}, platform::MbYesNo | platform::MbExclamation) != platform::IdYes)
            return 1;
        return open();
    });
    link::setParameterWindowHooks(
        [] {
            // The first hook reads gDevSyosaiReq and clears it, so each request is reported once;
            // the second hook opens or raises the window.
            const bool asked = gDevSyosaiReq;
            gDevSyosaiReq = false;
            return asked;
        },
        [] { frmParameta2::showWindow(); });
}

} // namespace editors
