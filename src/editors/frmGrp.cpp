/*
 * Shows and edits a table of numbered groups, each a start and an end value held in gGrpData,
 * through 33 rows of boxes that page over groups 1 to 99 with three radio buttons. One window
 * exists at a time, kept in g_window; showWindow builds it under the main form on first use and
 * raises it on later calls. GrpPageHyoji fills the boxes from gGrpData for the page shown, and
 * storeBox writes a box back into gGrpData whenever the box loses focus. Command buttons run their
 * bodies through runControllerCommand or runFileCommand. Each of these disables the commands,
 * raises a running flag that closeEvent checks, and refills the page once the body returns.
 */
#include "editors/frmGrp.h"

#include "core/BusyGuard.h"
#include "core/FormText.h"
#include "core/MainForm.h"
#include "core/WinFlags.h"
#include "editors/GrpCommands.h"
#include "tables/GrpTable.h"
#include "link/LinkState.h"
#include "platform/CloseGate.h"
#include "platform/FocusGuard.h"
#include "platform/KeyInput.h"
#include "platform/Screen.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// QPointer clears itself when the window is deleted on close (WA_DeleteOnClose), so the next
// showWindow builds a new window.
QPointer<frmGrp> g_window;
// Rows shown per page. The page arithmetic below also writes 33 directly, so the two must agree.
constexpr int kRows = 33;

} // namespace

frmGrp::frmGrp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGrp"));
    setAttribute(Qt::WA_DeleteOnClose);
    core::formtext::tagWindow(this, 801);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_framHyoujiNo = new QGroupBox(this);
    m_framHyoujiNo->setObjectName(QStringLiteral("framHyoujiNo"));
    core::formtext::tag(m_framHyoujiNo, 804);
    auto *pages = new QVBoxLayout(m_framHyoujiNo);
    m_optGrpNo = new QButtonGroup(this);
    const char *captions[] = {"No. 1 - 33", "No.34 - 66", "No.67 - 99"};
    // Button id p is the page number that page() and optGrpNo_Click receive: id 0 shows groups 1
    // to 33, id 2 shows groups 67 to 99.
    for (int p = 0; p < 3; ++p) {
        auto *opt = new QRadioButton(QLatin1String(captions[p]), m_framHyoujiNo);
        opt->setObjectName(QStringLiteral("optGrpNo_%1").arg(p));
        m_optGrpNo->addButton(opt, p);
        pages->addWidget(opt);
    }
    // A page is checked from the start, so page() falls back to 0 only if no button is checked.
    m_optGrpNo->button(0)->setChecked(true);
    connect(m_optGrpNo, &QButtonGroup::idClicked, this, [this](int p) { optGrpNo_Click(p); });
    left->addWidget(m_framHyoujiNo);

    auto *grid = new QGridLayout;
    auto *lblStart = new QLabel(this);
    lblStart->setObjectName(QStringLiteral("lblStartPosi"));
    core::formtext::tag(lblStart, 802);
    auto *lblEnd = new QLabel(this);
    lblEnd->setObjectName(QStringLiteral("lblEndPosi"));
    core::formtext::tag(lblEnd, 803);
    grid->addWidget(lblStart, 0, 1);
    grid->addWidget(lblEnd, 0, 2);
    for (int i = 0; i < kRows; ++i) {
        m_lblGrpNo[i] = new QLabel(QStringLiteral("%1.").arg(i + 1), this);
        m_lblGrpNo[i]->setObjectName(QStringLiteral("lblGrpNo_%1").arg(i));
        m_txtGrpStartNo[i] = new QLineEdit(this);
        m_txtGrpStartNo[i]->setObjectName(QStringLiteral("txtGrpStartNo_%1").arg(i));
        m_txtGrpEndNo[i] = new QLineEdit(this);
        m_txtGrpEndNo[i]->setObjectName(QStringLiteral("txtGrpEndNo_%1").arg(i));
        for (QLineEdit *box : {m_txtGrpStartNo[i], m_txtGrpEndNo[i]}) {
            // Both boxes of a row go through eventFilter, which stores them on focus loss and
            // filters the keys typed into them.
            box->installEventFilter(this);
            box->setValidator(editors::newGrpBoxValidator(box));
            box->setMaximumWidth(60);
        }
        m_lblGrpNo[i]->setBuddy(m_txtGrpStartNo[i]);
        // Three blocks of 11 rows. Row i goes to grid row 1 + i % 11 in the column block starting
        // at 3 * (i / 11). For example, i = 12 lands on grid row 2, columns 3 to 5. Grid row 0
        // holds the column heads.
        const int row = 1 + i % 11;
        const int col = 3 * (i / 11);
        grid->addWidget(m_lblGrpNo[i], row, col);
        grid->addWidget(m_txtGrpStartNo[i], row, col + 1);
        grid->addWidget(m_txtGrpEndNo[i], row, col + 2);
    }
    // Every third column pair carries the column heads.
    for (int block = 1; block < 3; ++block) {
        auto *s = new QLabel(lblStart->text(), this);
        s->setAccessibleName(lblStart->text());
        auto *e = new QLabel(lblEnd->text(), this);
        e->setAccessibleName(lblEnd->text());
        core::formtext::tag(s, 802);
        core::formtext::tag(e, 803);
        grid->addWidget(s, 0, 3 * block + 1);
        grid->addWidget(e, 0, 3 * block + 2);
    }
    left->addLayout(grid);
    outer->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    // The last argument picks the run path: true sends controller commands through
    // runControllerCommand, false sends file and print commands through runFileCommand.
    buttons->addWidget(button("cmdReadGrp", 805, &GrpReadFromCt, true));
    buttons->addWidget(button("cmdGrpFileOpen", 806, &GrpFileOpen, false));
    buttons->addWidget(button("cmdWriteGrp", 807, &GrpWriteToCt, true));
    buttons->addWidget(button("cmdGrpFileSave", 808, &GrpFileSave, false));
    buttons->addWidget(button("cmdGrpCtVerify", 809, &GrpCtShogo, true));
    buttons->addWidget(button("cmdGrpFileVerify", 810, &GrpFileShogo, false));
    buttons->addWidget(button("cmdGrpDataPrint", 811, &GrpDispPrint, false));
    buttons->addWidget(button("cmdGrpFilePrint", 812, &GrpFilePrint, false));
    auto *closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("cmdCloseGrpWindow"));
    core::formtext::tag(closeButton, 813);
    // The close button is refused like any command while commandRefused says so; closeEvent adds
    // its own checks after that.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (!commandRefused())
            close();
    });
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);

    // The order the switches name them in.
    const char *order[] = {"cmdReadGrp",     "cmdWriteGrp",     "cmdGrpCtVerify", "cmdGrpFileVerify",
                           "cmdGrpFileOpen", "cmdGrpFileSave",  "cmdGrpDataPrint", "cmdGrpFilePrint"};
    // m_commands keeps this order with the close button last. setCommandsEnabled relies on that
    // position to switch the page frame together with the buttons.
    for (const char *name : order)
        m_commands << findChild<QPushButton *>(QLatin1String(name));
    m_commands << closeButton;

    Set_FormStr(this);
    // Accessible names are taken after Set_FormStr, so they carry whatever texts the buttons have
    // at that point.
    for (QPushButton *b : std::as_const(m_commands))
        b->setAccessibleName(b->text());
    for (int i = 0; i < kRows; ++i) {
        m_txtGrpStartNo[i]->setAccessibleName(lblStart->text() + QLatin1Char(' ') + m_lblGrpNo[i]->text());
        m_txtGrpEndNo[i]->setAccessibleName(lblEnd->text() + QLatin1Char(' ') + m_lblGrpNo[i]->text());
    }

    // The groups were set once as the program started; the window shows what they hold now.
    GrpPageHyoji();

    platform::placeBesideOwner(this, parent);
    // The first group's start takes the first focus; the controller's commands only by aim.
    platform::keepFocusOffActs(*this, m_txtGrpStartNo[0],
                               {findChild<QPushButton *>(QStringLiteral("cmdReadGrp")),
                                findChild<QPushButton *>(QStringLiteral("cmdWriteGrp")),
                                findChild<QPushButton *>(QStringLiteral("cmdGrpCtVerify"))});
}

frmGrp *frmGrp::instance()
{
    return g_window;
}

frmGrp *frmGrp::showWindow()
{
    if (!g_window) {
        auto *main = core::mainform::window();
        g_window = new frmGrp(main);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

QPushButton *frmGrp::button(const char *name, int id, void (*body)(), bool controller)
{
    auto *b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    core::formtext::tag(b, id);
    connect(b, &QPushButton::clicked, this, [this, body, controller] {
        if (controller)
            runControllerCommand(body);
        else
            runFileCommand(body);
    });
    return b;
}

int frmGrp::page() const
{
    // checkedId is -1 when no radio button is checked; that case reads as page 0.
    return qMax(0, m_optGrpNo->checkedId());
}

void frmGrp::setCommandsEnabled(bool on)
{
    // The page frame is switched along with the buttons, so paging is disabled together with the
    // commands.
    for (QPushButton *b : std::as_const(m_commands)) {
        if (b == m_commands.last())
            m_framHyoujiNo->setEnabled(on);
        b->setEnabled(on);
    }
}

void frmGrp::GrpCMDBTN_Muko()
{
    setCommandsEnabled(false);
}

void frmGrp::GrpCMDBTN_Yuko()
{
    setCommandsEnabled(true);
}

void frmGrp::runControllerCommand(void (*body)())
{
    // A refused command returns at once. Otherwise the busy guard spans the whole call, and the
    // commands are disabled before gCmdNow is raised and enabled again after it is lowered.
    if (commandRefused())
        return;
    BusyGuard busy;
    AllCMD_Muko();
    GrpCMDBTN_Muko();
    gCmdNow = true;
    body();
    gCmdNow = false;
    AllCMD_Yuko();
    GrpCMDBTN_Yuko();
    // The command may have changed gGrpData, so the page is refilled from it.
    GrpPageHyoji();
}

void frmGrp::runFileCommand(void (*body)())
{
    if (commandRefused())
        return;
    BusyGuard busy;
    // Unlike the controller path, gFileCmdNow is raised before the commands are disabled and
    // lowered only after they are enabled again.
    gFileCmdNow = true;
    AllCMD_Muko();
    GrpCMDBTN_Muko();
    body();
    AllCMD_Yuko();
    GrpCMDBTN_Yuko();
    gFileCmdNow = false;
    GrpPageHyoji();
}

void frmGrp::GrpPageHyoji()
{
    const int p = page();
    for (int i = 0; i < kRows; ++i) {
        // Groups count from 1 in gGrpData: row 0 of page 1 is group 34. Column 0 holds the start
        // value and column 1 the end value.
        const int g = 33 * p + i + 1;
        m_txtGrpStartNo[i]->setText(QString::number(gGrpData[g][0]));
        m_txtGrpEndNo[i]->setText(QString::number(gGrpData[g][1]));
    }
}

void frmGrp::optGrpNo_Click(int p)
{
    for (int i = 0; i < kRows; ++i)
        m_lblGrpNo[i]->setText(QStringLiteral("%1.").arg(33 * p + i + 1));
    GrpPageHyoji();
}

void frmGrp::storeBox(QLineEdit *box)
{
    // The group is worked out from the page shown at the moment of the store, so a box's text goes
    // to the group its row currently shows.
    const int g0 = 33 * page() + 1;
    for (int i = 0; i < kRows; ++i) {
        if (box == m_txtGrpStartNo[i])
            gGrpData[g0 + i][0] = editors::grpBoxValue(box->text());
        else if (box == m_txtGrpEndNo[i])
            gGrpData[g0 + i][1] = editors::grpBoxValue(box->text());
    }
}

bool frmGrp::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Only the group boxes are handled here; any other watched object goes to the base class.
    if (!box)
        return QWidget::eventFilter(watched, event);
    // Taking the box's text changes nothing shown: it runs on every focus lost, a window switch
    // too, so that no command elsewhere misses what was typed.
    if (event->type() == QEvent::FocusOut) {
        storeBox(box);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter moves from a start box to its end box, and from an end box to the next row's start
        // box; the last row's end box wraps to row 0. Returning true keeps the key out of the box.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < kRows; ++i) {
                if (box == m_txtGrpStartNo[i])
                    m_txtGrpEndNo[i]->setFocus();
                else if (box == m_txtGrpEndNo[i])
                    m_txtGrpStartNo[(i + 1) % kRows]->setFocus();
            }
            return true;
        }
        // Any other key goes to dropsTypedKey, which tests the box's current text and the typed
        // character with grpBoxKeyAccepted; its result becomes the filter's result.
        return platform::dropsTypedKey(*key, [box](QChar c) { return editors::grpBoxKeyAccepted(box->text(), c); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmGrp::closeEvent(QCloseEvent *event)
{
    // A command running in a wait below must finish before its window goes.
    if (gCmdNow || gFileCmdNow || BusyGuard::busy()) {
        event->ignore();
        return;
    }
    // The last edit of a box counts even when the window closes with its focus in it.
    if (!platform::openEditLeft(*this)) {
        event->ignore();
        return;
    }
    event->accept();
}

namespace editors {

void registerGrpWindowCommands()
{
    // The three command names all run this lambda, which calls EditCMD_Muko before showing the
    // window and returns 0.
    const auto open = [] {
        EditCMD_Muko();
        frmGrp::showWindow();
        return 0;
    };
    for (const char *name : {"cmdOpenGrpWindow_Click", "mnuShowGroup_Click", "ShowGrpWindow"})
        core::mainform::setCommand(QLatin1String(name), open);
}

} // namespace editors
