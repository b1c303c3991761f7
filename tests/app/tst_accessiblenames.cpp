// Every window's accessible names in the running language, as the desktop's reader gets them:
// in English no name holds a Japanese character, in Japanese no name is the English text of one
// the window has in Japanese, and no name is a program identifier.
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/MessageTable.h"
#include "core/Messages.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "editors/frmParameta2.h"
#include "support/AllWindows.h"
#include "support/TestEnv.h"
#include "support/StartedMainWindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesInTheRunningLanguage_data();
    void namesInTheRunningLanguage();
    void parameterControlsNameTheirAxis_data();
    void parameterControlsNameTheirAxis();
    void filledListsToldApart_data();
    void filledListsToldApart();
};

namespace {

// English texts of the message table that have a Japanese text of their own.
QSet<QString> englishOnlyTexts()
{
    QSet<QString> out;
    const MessageTable &table = MessageTable::instance();
    for (int id : table.ids()) {
        if (id >= 10000)
            continue;
        const QString ja = table.text(id).value_or(QString());
        const QString en = table.text(id + 10000).value_or(QString());
        if (!en.isEmpty() && en != ja)
            out.insert(en);
    }
    return out;
}

// What is wrong with one control's accessible name, as the desktop's reader gets it (the name
// set, else the caption of the label that names it); empty: nothing.
QString nameFault(QWidget *c, bool english)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
    const QString name = iface ? iface->text(QAccessible::Name) : c->accessibleName();
    static const QRegularExpression japanese(QStringLiteral("[\\x{3001}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    if (english && name.contains(japanese))
        return QStringLiteral("\"%1\", Japanese in English").arg(name);
    static const QSet<QString> englishTexts = englishOnlyTexts();
    if (!english && englishTexts.contains(name))
        return QStringLiteral("\"%1\", English where the window has Japanese").arg(name);
    static const QRegularExpression identifier(QStringLiteral("^(frm|flgd|txt|cmd|lbl|combo|opt|chk|img|picture|fram)[A-Z]\\w*$"));
    if (!name.isEmpty() && (name == c->objectName() || name.contains(identifier)))
        return QStringLiteral("\"%1\", a program identifier").arg(name);
    return QString();
}

// The main window in the language, as the program starts it on a 1280-pixel screen.
std::unique_ptr<frmMain> mainWindowIn(int language)
{
    return startedMainWindow(language, 1280);
}

} // namespace

void TestAccessibleNames::namesInTheRunningLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 2;
    QTest::newRow("Japanese") << 1;
}

// Each window of the program beside one main window, as its callers make it.
void TestAccessibleNames::namesInTheRunningLanguage()
{
    QFETCH(int, language);
    TestEnv env;
    const std::unique_ptr<frmMain> main = mainWindowIn(language);
    QVERIFY(main);

    QStringList faults;
    int checked = 0;
    for (const ProgramWindow &made : programWindows()) {
        QPointer<QWidget> w = made.make(main.get());
        QVERIFY(w);
        w->show();
        ++checked;
        QList<QWidget *> controls = w->findChildren<QWidget *>();
        controls.prepend(w);
        for (QWidget *c : std::as_const(controls)) {
            const QString fault = nameFault(c, language == 2);
            if (!fault.isEmpty())
                faults << QStringLiteral("%1 %2 %3: %4").arg(QLatin1String(made.name),
                                                            QLatin1String(c->metaObject()->className()),
                                                            c->objectName(), fault);
        }
        if (w && w != main.get()) {
            w->hide();
            delete w.data();
        }
    }
    QCOMPARE(checked, programWindows().size());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
}

void TestAccessibleNames::parameterControlsNameTheirAxis_data()
{
    namesInTheRunningLanguage_data();
}

// In the parameter window every control the operator can reach, and the text field of every
// editable list (the actuator lists), has a name of its own as the desktop's reader gets it,
// and a per-axis control says its axis as its column's heading does ("1軸" in Japanese).
void TestAccessibleNames::parameterControlsNameTheirAxis()
{
    QFETCH(int, language);
    TestEnv env;
    const std::unique_ptr<frmMain> main = mainWindowIn(language);
    QVERIFY(main);
    auto window = std::make_unique<frmParameta2>(main.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const auto readerName = [](QWidget *c) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    QStringList faults;
    QHash<QString, QString> named; // name -> control
    for (QWidget *c : window->findChildren<QWidget *>()) {
        auto *list = qobject_cast<QComboBox *>(c->parentWidget());
        const bool listField = list && list->isEditable() && c == list->lineEdit();
        // The control that takes the focus: a tab control's tab bar, not the control itself.
        const bool reached = (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy() && c->isVisibleTo(window.get()) && !list;
        if (!reached && !listField)
            continue;
        const QString name = readerName(c);
        const QString which = listField ? list->objectName() + QStringLiteral("'s text field") : c->objectName();
        if (name.isEmpty())
            faults << which + QStringLiteral(": no name");
        else if (listField && name != readerName(list))
            faults << QStringLiteral("%1: \"%2\"").arg(which, name);
        else if (!listField && named.contains(name))
            faults << QStringLiteral("%1 and %2 both \"%3\"").arg(named.value(name), c->objectName(), name);
        if (!listField)
            named.insert(name, c->objectName());
    }
    static const QRegularExpression englishAxis(QStringLiteral("AXIS ?\\d"));
    for (int kind = 0; kind < frmParameta2::KindCount; ++kind) {
        for (int a = 0; a < kAxisCount; ++a) {
            QWidget *field = window->field(kind, a);
            const QString name = readerName(field);
            // The heading over the axis' column, as the window shows it.
            const QString heading = LoadResText(220 + a);
            if (!name.contains(heading) || (language == 1 && name.contains(englishAxis)))
                faults << QStringLiteral("%1: \"%2\" for the column \"%3\"").arg(field->objectName(), name, heading);
        }
    }
    QVERIFY(named.size() > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
}

void TestAccessibleNames::filledListsToldApart_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("value");       // what the list shows once filled
    QTest::addColumn<QString>("description"); // what the reader says it is
    const auto both = [](const char *window, const char *list, const QString &value, const QString &english,
                         const QString &japanese, const QString &japaneseValue = QString()) {
        QTest::addRow("English, %s %s", window, list) << 2 << window << list << value << english;
        QTest::addRow("Japanese, %s %s", window, list)
            << 1 << window << list << (japaneseValue.isEmpty() ? value : japaneseValue) << japanese;
    };
    // The factory parameters of the stored actuators, as Initial Parameter or a read shows them.
    both("frmParameta2", "comboAxisAutoDrv_0", QStringLiteral("0. Drive-ON"), QStringLiteral("5. AutoDrive AXIS 1"),
         QStringLiteral("5. AutoDrive 1軸"), QStringLiteral("0. ドライブON"));
    both("frmParameta2", "comboEtcJhOrQz_1", QStringLiteral("QZ(LS)"), QStringLiteral("6. TYPE AXIS 2"), QStringLiteral("6. TYPE 2軸"));
    both("frmParameta2", "comboActSize_0", QStringLiteral(" 28"), QStringLiteral("7. ACTUATOR AXIS 1 SIZE"), QStringLiteral("7. ACTUATOR 1軸 サイズ"));
    both("frmParameta2", "comboActSpeed_1", QStringLiteral("L"), QStringLiteral("7. ACTUATOR AXIS 2 SPEED"), QStringLiteral("7. ACTUATOR 2軸 スピード"));
    both("frmParameta2", "comboActStroke_0", QStringLiteral("100"), QStringLiteral("7. ACTUATOR AXIS 1 STROKE"), QStringLiteral("7. ACTUATOR 1軸 ストローク"));
    // The setup windows as they open on the stored actuators.
    both("frmDevice2", "comboDeviceSize0", QStringLiteral(" 28"), QStringLiteral("AXIS1 SIZE"), QStringLiteral("1軸 サイズ"));
    both("frmDevice2", "comboDeviceSpeed1", QStringLiteral("L"), QStringLiteral("AXIS2 SPEED"), QStringLiteral("2軸 スピード"));
    both("frmDevice3", "comboDeviceStroke0", QStringLiteral("100"), QStringLiteral("AXIS1 STROKE"), QStringLiteral("1軸 ストローク"));
}

// Qt on Linux gives the desktop's reader a list's shown value as its name. Once a window is
// filled, each list still says which it is: its description (or a label naming it) says its row
// and axis in the running language, and no two lists of the window are said alike.
void TestAccessibleNames::filledListsToldApart()
{
    QFETCH(int, language);
    QFETCH(QString, window);
    QFETCH(QString, list);
    QFETCH(QString, value);
    QFETCH(QString, description);
    TestEnv env;
    const std::unique_ptr<frmMain> main = mainWindowIn(language);
    QVERIFY(main);
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("frmParameta2")) {
        auto *parameters = new frmParameta2(main.get());
        w.reset(parameters);
        parameters->ParametaHyoji();
    } else if (window == QLatin1String("frmDevice2")) {
        w = std::make_unique<frmDevice2>(main.get());
    } else {
        w = std::make_unique<frmDevice3>(main.get());
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    // What the reader says of a list besides its value: its description and the labels that
    // name it (relations).
    const auto told = [](QWidget *c) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
        QStringList said{iface->text(QAccessible::Description)};
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            said << other->text(QAccessible::Name);
        said.removeAll(QString());
        return said.join(QLatin1Char(' '));
    };
    auto *shown = w->findChild<QComboBox *>(list);
    QVERIFY(shown);
    QCOMPARE(shown->currentText(), value);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Description), description);

    QHash<QString, QString> said; // what is said -> list
    QStringList faults;
    for (QComboBox *c : w->findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(w.get()))
            continue;
        const QString text = told(c);
        if (text.isEmpty())
            faults << c->objectName() + QStringLiteral(": nothing said");
        else if (said.contains(text))
            faults << QStringLiteral("%1 and %2 both \"%3\"").arg(said.value(text), c->objectName(), text);
        said.insert(text, c->objectName());
    }
    QVERIFY(said.size() >= 6);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
