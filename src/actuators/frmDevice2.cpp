/*
 * The offline actuator setup dialog: builds a column with Set and Cancel, hands it to the shared
 * device-window helpers that lay out the axis panels, then loads the offline panels, shows their
 * state and wires them. Set closes with Accepted after the panels' Set. Cancel, Esc and the close
 * box all reach the panels' Cancel and close with Rejected. reject() first lets the panels and any
 * open edit keep the dialog open.
 */
#include "actuators/frmDevice2.h"

#include "core/FormText.h"
#include "platform/CloseGate.h"

#include <QPushButton>
#include <QVBoxLayout>

frmDevice2::frmDevice2(QWidget *parent)
    : QDialog(parent)
    , m_panels(DevicePanels::Kind::Offline)
{
    setObjectName(QStringLiteral("frmDevice2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    core::formtext::tagWindow(this, 1401);

    auto *commands = new QWidget(this);
    m_cmdDeviceSet = new QPushButton(commands);
    m_cmdDeviceSet->setObjectName(QStringLiteral("cmdDeviceSet"));
    core::formtext::tag(m_cmdDeviceSet, 1403);
    // Set is the default button, so Enter anywhere in the dialog runs Set.
    m_cmdDeviceSet->setDefault(true);
    m_cmdDeviceCancel = new QPushButton(commands);
    m_cmdDeviceCancel->setObjectName(QStringLiteral("cmdDeviceCancel"));
    core::formtext::tag(m_cmdDeviceCancel, 1404);
    auto *column = new QVBoxLayout(commands);
    column->addWidget(m_cmdDeviceSet);
    column->addSpacing(24);
    column->addWidget(m_cmdDeviceCancel);
    column->addStretch();

    auto *layout = new QVBoxLayout(this);
    // The command column must exist before this call, which places it beside the axis panels.
    actuators::devicewindow::buildPanels(this, layout, commands, m_controls);
    actuators::devicewindow::placeBesideMainWindow(this);
    Set_FormStr(this);

    // The panels must be loaded before cancelShown is read and before showState paints them.
    m_panels.Form_Load();
    // The panels decide whether Cancel is offered; it is hidden and disabled together, so neither
    // a click nor the keyboard reaches it.
    m_cmdDeviceCancel->setVisible(m_panels.cancelShown);
    m_cmdDeviceCancel->setEnabled(m_panels.cancelShown);
    actuators::devicewindow::showState(m_panels, m_controls);
    actuators::devicewindow::connectPanels(this, m_panels, m_controls);

    connect(m_cmdDeviceSet, &QPushButton::clicked, this, &frmDevice2::cmdDeviceSet_Click);
    connect(m_cmdDeviceCancel, &QPushButton::clicked, this, &frmDevice2::cmdDeviceCancel_Click);
}

void frmDevice2::cmdDeviceSet_Click()
{
    // The panels take the choice before done() ends exec(), so the caller sees the result at once.
    m_panels.cmdDeviceSet_Click();
    done(QDialog::Accepted);
}

void frmDevice2::cmdDeviceCancel_Click()
{
    m_panels.cmdDeviceCancel_Click();
    done(QDialog::Rejected);
}

void frmDevice2::reject()
{
    // Returning without calling QDialog::reject keeps the dialog open: the panels may forbid an
    // operator close, and an open edit whose value is refused also keeps it.
    if (!m_panels.mayCloseByOperator() || !platform::openEditLeft(*this))
        return;
    // Esc and the close box run the same Cancel path as the button.
    cmdDeviceCancel_Click();
}
