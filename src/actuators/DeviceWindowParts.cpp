/*
 * Builds the Qt widgets of the actuator window's axis panels and keeps them in step with the
 * DevicePanels model. buildPanels creates one framed panel per axis in a two-column grid beside
 * the command column, with the caution labels beneath. showState copies the model into the widgets
 * with their signals blocked. connectPanels sends each click, choice, typed text or departure from
 * a list back to the model and, where the model refreshes, shows the whole state again. The model
 * holds the values: the widgets are only written from it and report to it.
 */
#include "actuators/DeviceWindowParts.h"

#include "core/AppSettings.h"
#include "core/FormText.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "platform/FieldLeave.h"
#include "platform/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace actuators::devicewindow {

namespace {

// Layout sizes are given in twips and divided by this: 975 twips gives a 65-pixel list, and 735
// gives 49.
constexpr int kTwipsPerPixel = 15;

QCheckBox *checkBox(QWidget *parent, const QString &name, int id)
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(name);
    core::formtext::tag(b, id);
    return b;
}

QComboBox *comboBox(QWidget *parent, const QString &name, int widthTwips, QLabel *label)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Editable so that a size, speed or stroke can be typed. NoInsert keeps typed text out of the
    // items, which only showCombo fills from the model.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(widthTwips / kTwipsPerPixel);
    // The caption becomes the list's buddy, so the caption's mnemonic focuses the list.
    label->setBuddy(c);
    return c;
}

QLabel *label(QWidget *parent, const QString &name, int id)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    core::formtext::tag(l, id);
    return l;
}

Qt::CheckState stateOf(int value)
{
    // Model value 1 is checked, 0 unchecked and anything else partly checked. valueOf maps partly
    // checked back to 2, so 0, 1 and 2 survive a round trip.
    if (value == 1)
        return Qt::Checked;
    return value == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

int valueOf(const QCheckBox *b)
{
    switch (b->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    default:
        return 2;
    }
}

void showBox(QCheckBox *b, const DevicePanels::CheckBox &s)
{
    // Signals are blocked so that writing the model's state into the box does not report back into
    // the model.
    const QSignalBlocker block(b);
    b->setCheckState(stateOf(s.value));
    b->setVisible(s.visible);
    b->setEnabled(s.enabled);
}

void showCombo(QComboBox *c, const DevicePanels::Combo &s)
{
    const QSignalBlocker block(c);
    // The items are replaced only when their count or any text differs, so an unchanged list is
    // not cleared and refilled on every redraw.
    if (c->count() != s.items.size() || [&] {
            for (int i = 0; i < c->count(); ++i)
                if (c->itemText(i) != s.items.at(i))
                    return true;
            return false;
        }()) {
        c->clear();
        c->addItems(s.items);
    }
    // The edit text is set only on a difference. With signals blocked, this text never reaches the
    // editTextChanged handler.
    if (c->currentText() != s.text)
        c->setEditText(s.text);
}

} // namespace

void buildPanels(QDialog *window, QVBoxLayout *layout, QWidget *commandColumn, Controls &c)
{
    // The widgets are parented to the window or to their axis frame, and c receives a pointer to
    // each one; showState and connectPanels use all of them.
    c.lblDeviceSetumei = label(window, QStringLiteral("lblDeviceSetumei"), 1402);
    layout->addWidget(c.lblDeviceSetumei);

    auto *grid = new QGridLayout;
    for (int a = 0; a < kAxisCount; ++a) {
        AxisControls &x = c.axis[a];
        x.framAxis = new QGroupBox(window);
        x.framAxis->setObjectName(QStringLiteral("framAxis%1").arg(a + 1));
        // Frame captions use texts 1405 onward, one per axis; the same ids give the axis titles
        // below.
        core::formtext::tag(x.framAxis, 1405 + a);

        x.chkAxisEnable = checkBox(x.framAxis, QStringLiteral("chkAxisEnable%1").arg(a), 1409);
        x.PictureAxis = new QWidget(x.framAxis);
        x.PictureAxis->setObjectName(QStringLiteral("PictureAxis%1").arg(a + 1));

        x.lblDeviceSize = label(x.PictureAxis, QStringLiteral("lblDeviceSize%1").arg(a), 1410);
        x.lblDeviceSpeed = label(x.PictureAxis, QStringLiteral("lblDeviceSpeed%1").arg(a), 1411);
        x.lblDeviceStroke = label(x.PictureAxis, QStringLiteral("lblDeviceStroke%1").arg(a), 1412);
        x.comboDeviceSize = comboBox(x.PictureAxis, QStringLiteral("comboDeviceSize%1").arg(a), 975, x.lblDeviceSize);
        x.comboDeviceSpeed = comboBox(x.PictureAxis, QStringLiteral("comboDeviceSpeed%1").arg(a), 735, x.lblDeviceSpeed);
        x.comboDeviceStroke = comboBox(x.PictureAxis, QStringLiteral("comboDeviceStroke%1").arg(a), 975, x.lblDeviceStroke);
        x.chkNewOrOld = checkBox(x.PictureAxis, QStringLiteral("chkNewOrOld%1").arg(a), 1417);
        x.chkDevPgUse = checkBox(x.PictureAxis, QStringLiteral("chkDevPgUse%1").arg(a), 1413);
        x.chkDevVsiyou = checkBox(x.PictureAxis, QStringLiteral("chkDevVsiyou%1").arg(a), 1414);

        auto *lists = new QGridLayout;
        lists->addWidget(x.lblDeviceSize, 0, 0);
        lists->addWidget(x.lblDeviceSpeed, 0, 1);
        lists->addWidget(x.lblDeviceStroke, 0, 2);
        lists->addWidget(x.comboDeviceSize, 1, 0);
        lists->addWidget(x.comboDeviceSpeed, 1, 1);
        lists->addWidget(x.comboDeviceStroke, 1, 2);
        auto *options = new QHBoxLayout;
        options->addWidget(x.chkDevPgUse);
        options->addWidget(x.chkDevVsiyou);
        options->addStretch();
        auto *picture = new QVBoxLayout(x.PictureAxis);
        picture->setContentsMargins(0, 0, 0, 0);
        picture->addWidget(x.chkNewOrOld);
        picture->addLayout(lists);
        picture->addStretch();
        picture->addLayout(options);

        auto *frame = new QVBoxLayout(x.framAxis);
        frame->addWidget(x.chkAxisEnable);
        frame->addWidget(x.PictureAxis, 1);

        // Each list is named by its axis and its caption, in the running language ("AXIS1
        // SIZE"), and each option box says its axis: the reader tells the four panels apart.
        const QString axisTitle = LoadResText(1405 + a);
        for (const auto &[list, id] : {std::pair{x.comboDeviceSize, 1410}, std::pair{x.comboDeviceSpeed, 1411},
                                       std::pair{x.comboDeviceStroke, 1412}})
            list->setAccessibleName(axisTitle + QLatin1Char(' ') + LoadResText(id));
        for (QCheckBox *b : {x.chkAxisEnable, x.chkNewOrOld, x.chkDevPgUse, x.chkDevVsiyou})
            b->setAccessibleDescription(axisTitle);

        // Axis a goes to row a / 2 and column a % 2: axis 0 top left, 1 top right, 2 second row
        // left.
        grid->addWidget(x.framAxis, a / 2, a % 2);
    }
    // A frame is at least as large as the layout draws it, and as its lists and captions need:
    // a minimum of the frame itself would stand for what they need and squeeze them.
    for (int i = 0; i < 2; ++i) {
        // 3255 and 2175 twips give minimums of 217 by 145 pixels per cell.
        grid->setColumnMinimumWidth(i, 3255 / kTwipsPerPixel);
        grid->setRowMinimumHeight(i, 2175 / kTwipsPerPixel);
    }
    auto *body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addWidget(commandColumn);
    layout->addLayout(body, 1);

    // The caution lies below the window's edge unless positions are shown in millimetres.
    for (int i = 0; i < 3; ++i) {
        c.cautions[i] = label(window, QStringLiteral("Label%1").arg(i + 1), 1504 + i);
        c.cautions[i]->setWordWrap(true);
        // Shown or hidden once, at build time, by gDispMmUnit as it stands then.
        c.cautions[i]->setVisible(gDispMmUnit);
        layout->addWidget(c.cautions[i]);
    }
}

void showState(const DevicePanels &panels, Controls &c)
{
    for (int a = 0; a < kAxisCount; ++a) {
        const DevicePanels::Axis &s = panels.axis[a];
        AxisControls &x = c.axis[a];
        showBox(x.chkAxisEnable, s.chkAxisEnable);
        x.PictureAxis->setVisible(s.pictureVisible);
        x.PictureAxis->setEnabled(s.pictureEnabled);
        showCombo(x.comboDeviceSize, s.comboDeviceSize);
        showCombo(x.comboDeviceSpeed, s.comboDeviceSpeed);
        showCombo(x.comboDeviceStroke, s.comboDeviceStroke);
        showBox(x.chkNewOrOld, s.chkNewOrOld);
        showBox(x.chkDevPgUse, s.chkDevPgUse);
        showBox(x.chkDevVsiyou, s.chkDevVsiyou);
    }
}

void connectPanels(QDialog *window, DevicePanels &panels, Controls &c)
{
    // The lambdas hold raw pointers to the model and the controls, so both must outlive the
    // window, whose destruction ends the connections.
    Controls *controls = &c;
    DevicePanels *state = &panels;
    auto refreshShown = [controls, state] { showState(*state, *controls); };

    for (int a = 0; a < kAxisCount; ++a) {
        AxisControls &x = c.axis[a];
        // The enable and new-or-old boxes go through the model's setters, which run its click
        // handlers. The whole state is then shown again, since other boxes may change.
        QObject::connect(x.chkAxisEnable, &QCheckBox::clicked, window, [=] {
            state->setAxisEnable(a, valueOf(controls->axis[a].chkAxisEnable));
            refreshShown();
        });
        QObject::connect(x.chkNewOrOld, &QCheckBox::clicked, window, [=] {
            state->setNewOrOld(a, valueOf(controls->axis[a].chkNewOrOld));
            refreshShown();
        });
        // The PG and vertical boxes only store their value: no refresh follows, and Set reads them
        // later.
        QObject::connect(x.chkDevPgUse, &QCheckBox::clicked, window, [=] {
            state->axis[a].chkDevPgUse.value = valueOf(controls->axis[a].chkDevPgUse);
        });
        QObject::connect(x.chkDevVsiyou, &QCheckBox::clicked, window, [=] {
            state->axis[a].chkDevVsiyou.value = valueOf(controls->axis[a].chkDevVsiyou);
        });

        // Typing changes the text alone; a choice or leaving the list refreshes the axis.
        QObject::connect(x.comboDeviceSize, &QComboBox::editTextChanged, window,
                         [=](const QString &t) { state->axis[a].comboDeviceSize.text = t; });
        QObject::connect(x.comboDeviceSpeed, &QComboBox::editTextChanged, window,
                         [=](const QString &t) { state->axis[a].comboDeviceSpeed.text = t; });
        QObject::connect(x.comboDeviceStroke, &QComboBox::editTextChanged, window,
                         [=](const QString &t) { state->axis[a].comboDeviceStroke.text = t; });
        // A choice first stores the list's current text, so that the refresh works on what the
        // list now shows, then refreshes the axis and shows the state.
        auto sizeChosen = [=] {
            state->axis[a].comboDeviceSize.text = controls->axis[a].comboDeviceSize->currentText();
            state->comboDeviceSize_Click(a);
            refreshShown();
        };
        auto speedChosen = [=] {
            state->axis[a].comboDeviceSpeed.text = controls->axis[a].comboDeviceSpeed->currentText();
            state->comboDeviceSpeed_Click(a);
            refreshShown();
        };
        QObject::connect(x.comboDeviceSize, &QComboBox::activated, window, sizeChosen);
        QObject::connect(x.comboDeviceSpeed, &QComboBox::activated, window, speedChosen);
        // Leaving a list for another control takes its text, as choosing from it does.
        platform::onLeaving(x.comboDeviceSize, sizeChosen);
        platform::onLeaving(x.comboDeviceSpeed, speedChosen);
    }
}

void placeBesideMainWindow(QWidget *window)
{
    // The window is placed only when a main window is shown; otherwise it keeps its own position.
    if (QWidget *w = core::mainform::shownWindow())
        platform::placeBesideOwner(window, w);
}

} // namespace actuators::devicewindow
