/*
 * Builds and drives a modal options dialog with five tabs: port number, millimetre rounding,
 * display unit, language and the teaching jog feed. Form_Load fills the controls from
 * app::options::load(). cmdOK_Click gathers them into a Choices value for app::options::apply().
 * Cancel and cmdApply both end in the overridden reject(), which applies nothing. The two line
 * edits are checked key by key through app::options::portKey and jogVelKey, and text inserted in
 * other ways is held to the same rules. The jog velocity is checked both when the teaching tab is
 * left and on OK, and a refusal either way returns to that tab.
 */
#include "app/frmOptions2.h"

#include "core/FormText.h"
#include "core/Messages.h"
#include "app/Options.h"
#include "platform/Beep.h"
#include "platform/CloseGate.h"
#include "platform/Dialogs.h"
#include "platform/InsertGuard.h"
#include "platform/Screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used to turn sizes given in twips into pixels: 6500 x 4500 twips becomes 433 x 300 pixels after
// integer division.
constexpr int kTwipsPerPixel = 15;

// Adds the page with an empty title; the caption comes from the text id, so the tab order here
// fixes each tab's index.
QWidget *tabPage(QTabWidget *tabs, int textId)
{
    auto *page = new QWidget;
    tabs->addTab(page, QString());
    core::formtext::tagTab(page, textId);
    return page;
}

// Options that belong together but sit in no frame of their own still exclude each other.
void groupOf(QWidget *owner, std::initializer_list<QRadioButton *> buttons)
{
    auto *group = new QButtonGroup(owner);
    for (QRadioButton *b : buttons)
        group->addButton(b);
}
} // namespace

frmOptions2::frmOptions2(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    buildLayout();
    Form_Load();
}

void frmOptions2::buildLayout()
{
    core::formtext::tagWindow(this, 2501);
    SSTabOption = new QTabWidget(this);

    // RS-232C
    QWidget *port = tabPage(SSTabOption, 2505);
    lblPortNo = new QLabel(port);
    core::formtext::tag(lblPortNo, 2509);
    txtPortNo = new QLineEdit(port);
    // One character, so the port is a single digit; Form_Load trims the stored text to match, and
    // the InsertGuard below uses the same limit.
    txtPortNo->setMaxLength(1);
    txtPortNo->setFixedWidth(32);
    txtPortNo->setAccessibleName(lblPortNo->text());
    lblPortNo->setBuddy(txtPortNo);
    UpDown2Up = new QToolButton(port);
    UpDown2Up->setArrowType(Qt::UpArrow);
    UpDown2Up->setAccessibleName(QStringLiteral("+1"));
    UpDown2Down = new QToolButton(port);
    UpDown2Down->setArrowType(Qt::DownArrow);
    UpDown2Down->setAccessibleName(QStringLiteral("-1"));
    lblPortDevice = new QLabel(port);
    lblPortDevice->setObjectName(QStringLiteral("lblPortDevice"));
    chkPortOccupy = new QCheckBox(port);
    core::formtext::tag(chkPortOccupy, 2510);
    // Hidden and disabled, yet Form_Load still sets it from the stored value and cmdOK_Click still
    // passes its state on, so the setting is kept unchanged.
    chkPortOccupy->setVisible(false);
    chkPortOccupy->setEnabled(false);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(lblPortNo);
    portRow->addWidget(txtPortNo);
    auto *updown = new QVBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(UpDown2Up);
    updown->addWidget(UpDown2Down);
    portRow->addLayout(updown);
    portRow->addWidget(lblPortDevice, 1);
    auto *portLayout = new QVBoxLayout(port);
    portLayout->addLayout(portRow);
    portLayout->addWidget(chkPortOccupy);
    portLayout->addStretch(1);

    // Posi: the rounding of millimetres to pulses
    QWidget *posi = tabPage(SSTabOption, 2506);
    Label1 = new QLabel(posi);
    Label1->setWordWrap(true);
    core::formtext::tag(Label1, 2511);
    auto *posiLayout = new QVBoxLayout(posi);
    posiLayout->addWidget(Label1);
    for (int i = 0; i < 2; ++i) {
        optSutiSyori[i] = new QRadioButton(posi);
        core::formtext::tag(optSutiSyori[i], 2512 + i);
        core::formtext::tagTip(optSutiSyori[i], 2514 + i);
        posiLayout->addWidget(optSutiSyori[i]);
    }
    posiLayout->addStretch(1);

    // Unit
    QWidget *unit = tabPage(SSTabOption, 2507);
    framHyojiUnit = new QGroupBox(unit);
    core::formtext::tag(framHyojiUnit, 2520);
    auto *unitFrame = new QVBoxLayout(framHyojiUnit);
    for (int i = 0; i < 2; ++i) {
        optHyojiKirikae[i] = new QRadioButton(framHyojiUnit);
        core::formtext::tag(optHyojiKirikae[i], 2521 + i);
        unitFrame->addWidget(optHyojiKirikae[i]);
    }
    auto *unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(framHyojiUnit);
    unitLayout->addStretch(1);

    // Language
    QWidget *lang = tabPage(SSTabOption, 2508);
    framLanguege = new QGroupBox(lang);
    core::formtext::tag(framLanguege, 2526);
    // The table has this caption in English only; the layout carries the Japanese one.
    framLanguege->setTitle(QStringLiteral("言語選択"));
    auto *langFrame = new QVBoxLayout(framLanguege);
    for (int i = 0; i < 2; ++i) {
        optLanguege[i] = new QRadioButton(framLanguege);
        core::formtext::tag(optLanguege[i], 2527 + i);
        langFrame->addWidget(optLanguege[i]);
    }
    framAccDcc = new QGroupBox(lang);
    core::formtext::tag(framAccDcc, 2530);
    auto *accFrame = new QVBoxLayout(framAccDcc);
    for (int i = 0; i < 2; ++i) {
        optAccDcc[i] = new QRadioButton(framAccDcc);
        core::formtext::tag(optAccDcc[i], 2531 + i);
        accFrame->addWidget(optAccDcc[i]);
    }
    auto *langLayout = new QVBoxLayout(lang);
    langLayout->addWidget(framLanguege);
    langLayout->addWidget(framAccDcc);
    langLayout->addStretch(1);

    // Teaching
    QWidget *teach = tabPage(SSTabOption, 2543);
    lblJogVelSetumei = new QLabel(teach);
    lblJogVelSetumei->setWordWrap(true);
    core::formtext::tag(lblJogVelSetumei, 2544);
    lblJogVelCap = new QLabel(teach);
    core::formtext::tag(lblJogVelCap, 2545);
    txtJogVel = new QLineEdit(teach);
    // Two characters; the InsertGuard below and Form_Load's left(2) keep to the same length.
    txtJogVel->setMaxLength(2);
    txtJogVel->setFixedWidth(48);
    lblJogVelCap->setBuddy(txtJogVel);
    txtJogVel->setAccessibleName(lblJogVelCap->text());
    lblJogAccCap = new QLabel(teach);
    core::formtext::tag(lblJogAccCap, 2546);
    pictureJogAcc = new QWidget(teach);
    pictureJogAcc->setFocusPolicy(Qt::StrongFocus);
    pictureJogAcc->setAccessibleName(lblJogAccCap->text());
    lblJogAccCap->setBuddy(pictureJogAcc);
    lblJogAcc2Cap = new QLabel(teach);
    core::formtext::tag(lblJogAcc2Cap, 2547);
    pictureJogAcc2 = new QWidget(teach);
    pictureJogAcc2->setAccessibleName(lblJogAcc2Cap->text());
    lblJogAcc2Cap->setBuddy(pictureJogAcc2);
    auto *accRow = new QHBoxLayout(pictureJogAcc);
    auto *acc2Row = new QHBoxLayout(pictureJogAcc2);
    for (int i = 0; i < 3; ++i) {
        optJogAcc[i] = new QRadioButton(QString::number(i + 1), pictureJogAcc);
        accRow->addWidget(optJogAcc[i]);
        optJogAcc2[i] = new QRadioButton(QString::number(i + 1), pictureJogAcc2);
        acc2Row->addWidget(optJogAcc2[i]);
    }
    groupOf(this, {optJogAcc[0], optJogAcc[1], optJogAcc[2]});
    groupOf(this, {optJogAcc2[0], optJogAcc2[1], optJogAcc2[2]});
    auto *teachLayout = new QGridLayout(teach);
    teachLayout->addWidget(lblJogVelSetumei, 0, 0, 1, 2);
    teachLayout->addWidget(lblJogVelCap, 1, 0);
    teachLayout->addWidget(txtJogVel, 1, 1, Qt::AlignLeft);
    teachLayout->addWidget(lblJogAccCap, 2, 0);
    teachLayout->addWidget(pictureJogAcc, 2, 1);
    teachLayout->addWidget(lblJogAcc2Cap, 3, 0);
    teachLayout->addWidget(pictureJogAcc2, 3, 1);
    teachLayout->setRowStretch(4, 1);

    cmdOK = new QPushButton(this);
    core::formtext::tag(cmdOK, 1403);
    cmdCancel = new QPushButton(this);
    core::formtext::tag(cmdCancel, 1404);
    cmdApply = new QPushButton(this);
    core::formtext::tag(cmdApply, 2202);
    // QDialog makes push buttons auto-default, so Return in a field would press one; turning that
    // off leaves Return to the event filter's EnterMoves handling.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdApply->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTabOption, 1);
    layout->addLayout(buttons);
    // Sized in twips, so the result depends on kTwipsPerPixel.
    resize(6500 / kTwipsPerPixel, 4500 / kTwipsPerPixel);

    txtPortNo->installEventFilter(this);
    txtJogVel->installEventFilter(this);
    // A paste, a drop or an input method's text is taken only where these keys could type it.
    using app::options::KeyVerdict;
    // Each inserted character is tested as if it were typed into an empty field, and the number is
    // the length cap. A paste into the port field is therefore held to one character that portKey
    // would pass.
    new platform::InsertGuard(txtPortNo, {1, [](QChar c) { return app::options::portKey(c, 0) == KeyVerdict::Pass; }});
    new platform::InsertGuard(txtJogVel, {2, [](QChar c) { return app::options::jogVelKey(c, 0, false) == KeyVerdict::Pass; }});
    // The device label follows every change of the text, whether typed, stepped or loaded.
    connect(txtPortNo, &QLineEdit::textChanged, this, &frmOptions2::showPortDevice);
    connect(UpDown2Up, &QToolButton::clicked, this, [this] { stepPort(1); });
    connect(UpDown2Down, &QToolButton::clicked, this, [this] { stepPort(-1); });
    // m_tab holds the tab being left, because currentChanged reports only the new index. It starts
    // at 0, which matches the first tab shown.
    connect(SSTabOption, &QTabWidget::currentChanged, this, [this](int now) {
        const int previous = m_tab;
        m_tab = now;
        SSTabOption_Click(previous);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOptions2::Form_Load()
{
    platform::placeBesideOwner(this, parentWidget());
    Set_FormStr(this);

    const app::options::Loaded l = app::options::load();
    // Trimmed to the field's one-character limit before the device label is refreshed.
    txtPortNo->setText(l.portText.left(1));
    showPortDevice();
    if (l.japanese)
        optLanguege[0]->setChecked(true);
    else
        optLanguege[1]->setChecked(true);
    // Disabling the Japanese option does not uncheck it; the check made just above stands.
    optLanguege[0]->setEnabled(l.japaneseEnabled);
    // A true mmUnit selects the second unit option; cmdOK_Click reads it back as "first not
    // checked".
    optHyojiKirikae[l.mmUnit ? 1 : 0]->setChecked(true);
    optSutiSyori[l.roundUp ? 0 : 1]->setChecked(true);
    chkPortOccupy->setChecked(l.portOccupy);
    txtJogVel->setText(l.velText.left(2));
    // Values outside 1 to 3 leave the whole row unchecked rather than failing.
    if (l.acc >= 1 && l.acc <= 3)
        optJogAcc[l.acc - 1]->setChecked(true);
    if (l.acc2 >= 1 && l.acc2 <= 3)
        optJogAcc2[l.acc2 - 1]->setChecked(true);
}

void frmOptions2::showPortDevice()
{
    // Shows "(device)" only for port numbers 1 to 9; any other text, including empty text, clears
    // the label.
    const int n = app::options::boxNumber(txtPortNo->text());
    lblPortDevice->setText(n >= 1 && n <= 9 ? QStringLiteral("(%1)").arg(app::options::portDevice(n)) : QString());
}

void frmOptions2::stepPort(int delta)
{
    const int n = app::options::boxNumber(txtPortNo->text());
    // An invalid or empty field resets to 1 and ignores the step. A valid one moves by delta and
    // is clamped, so 9 + 1 stays 9, 3 - 1 gives 2, and empty + 1 gives 1.
    const int next = qBound(1, (n >= 1 && n <= 9 ? n : 1) + (n >= 1 && n <= 9 ? delta : 0), 9);
    txtPortNo->setText(QString::number(next));
}

// Returns 0 when jogVelValid accepts the text. Otherwise it shows message 2225 and returns 1,
// which both callers treat as "stay on the teaching tab".
int frmOptions2::JogVelCheck()
{
    if (app::options::jogVelValid(txtJogVel->text()))
        return 0;
    ResMsgBox({2225}, platform::MbOkOnly);
    return 1;
}

void frmOptions2::focusJogVel()
{
    txtJogVel->setFocus();
    txtJogVel->selectAll();
}

void frmOptions2::SSTabOption_Click(int previousTab)
{
    // Only leaving the teaching tab is checked. m_guardingTab stops the currentChanged raised by
    // the switch back below from checking again.
    if (m_guardingTab || previousTab != kTeachingTab)
        return;
    if (JogVelCheck() == 1) {
        m_guardingTab = true;
        // Switching back raises currentChanged again, and its handler resets m_tab to the teaching
        // tab.
        SSTabOption->setCurrentIndex(kTeachingTab);
        m_guardingTab = false;
        focusJogVel();
    }
}

bool frmOptions2::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the two filtered line edits are judged; everything else takes the normal
    // path.
    if (event->type() != QEvent::KeyPress || (watched != txtPortNo && watched != txtJogVel))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QChar ch;
    // Return and Enter are judged as character 13 and Backspace as 8, so both verdict functions
    // see the keys as codes.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        ch = QChar(13);
    else if (key->key() == Qt::Key_Backspace)
        ch = QChar(8);
    else if (!key->text().isEmpty() && key->text().at(0).isPrint())
        ch = key->text().at(0);
    else
        return QDialog::eventFilter(watched, event); // moves and deletions are not typing

    app::options::KeyVerdict verdict;
    // Both verdicts are based on the length before the key is applied; the jog field also reports
    // whether a selection would be replaced.
    if (watched == txtPortNo)
        verdict = app::options::portKey(ch, int(txtPortNo->text().size()));
    else
        verdict = app::options::jogVelKey(ch, int(txtJogVel->text().size()), txtJogVel->hasSelectedText());

    switch (verdict) {
    case app::options::KeyVerdict::Pass:
        // Returning false lets the line edit insert the character itself.
        return false;
    case app::options::KeyVerdict::Drop:
        platform::beep(); // a refused key is told, as in every other field
        return true;
    case app::options::KeyVerdict::EnterMoves:
        // Return moves focus onward instead of closing the dialog: to OK from the port field, and
        // to the first acceleration option from the velocity field.
        if (watched == txtPortNo)
            cmdOK->setFocus();
        else
            optJogAcc[0]->setFocus();
        return true;
    }
    return true;
}

void frmOptions2::reject()
{
    // Closes only when openEditLeft reports true; otherwise the dialog stays open.
    if (platform::openEditLeft(*this))
        QDialog::reject();
}

void frmOptions2::cmdOK_Click()
{
    // The same refusal as leaving the tab: nothing is applied and the velocity field is selected
    // for correction.
    if (JogVelCheck() == 1) {
        m_guardingTab = true;
        SSTabOption->setCurrentIndex(kTeachingTab);
        m_guardingTab = false;
        focusJogVel();
        return;
    }
    app::options::Choices c;
    c.portText = txtPortNo->text();
    c.japanese = optLanguege[0]->isChecked();
    c.mmUnit = !optHyojiKirikae[0]->isChecked();
    c.roundUp = optSutiSyori[0]->isChecked();
    c.portOccupy = chkPortOccupy->isChecked();
    c.velText = txtJogVel->text();
    // Each row is one exclusive group, so at most one button per row sets its value.
    for (int i = 0; i < 3; ++i) {
        if (optJogAcc[i]->isChecked())
            c.acc = i + 1;
        if (optJogAcc2[i]->isChecked())
            c.acc2 = i + 1;
    }
    const app::options::Outcome out = app::options::apply(c);
    // A refused unit change is reported, but the dialog still closes with the other choices
    // applied.
    if (out.unitRefused)
        ResMsgBox({2541, 2542}, platform::MbOkOnly);
    accept();
}
