// The operator types into a field and leaves the window by one of its roads out, or turns the
// wheel over a pane with a control focused. After each: a typed value is in the field's store
// with the window's own question asked, or a refusal was told and the window stays; and no
// list, number box or check box of an open window changed, since none was aimed at.
#include "acts/OperatorAct.h"

#include "app/frmMain.h"
#include "core/Messages.h"
#include "editors/frmGrp.h"
#include "editors/frmParameta2.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "tables/GrpTable.h"
#include "tables/ParaWindowKeep.h"
#include "support/MouseWheel.h"
#include "support/X11Keys.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

namespace acts {

namespace {

QLineEdit *openEditor(QWidget *grid)
{
    for (QLineEdit *editor : grid->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

void showActive(QWidget *w)
{
    if (!w->isVisible()) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return;
    }
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

// The close box as the window manager asks it: the window system's close request.
void closeBox(QWidget *w)
{
    if (w->windowHandle())
        w->windowHandle()->close();
    else
        w->close();
}

// What every list, number box, slider, tab bar and check or option box of the open windows holds.
QStringList controlValues()
{
    QStringList all;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->window() != window)
                continue;
            QString value;
            if (auto *c = qobject_cast<QComboBox *>(w))
                value = QString::number(c->currentIndex()) + u' ' + c->currentText();
            else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
                value = s->text();
            else if (auto *t = qobject_cast<QTabBar *>(w))
                value = QString::number(t->currentIndex());
            else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
                value = QString::number(b->isChecked());
            else if (auto *s = qobject_cast<QAbstractSlider *>(w); s && !qobject_cast<QScrollBar *>(w))
                value = QString::number(s->value());
            else
                continue;
            all << window->objectName() + u'/' + w->objectName() + u'=' + value;
        }
    }
    return all;
}

const char *const kFieldWindows[] = {"main", "parameter", "group"};

// Typing a value and leaving the window: the main window's VEL cell of position 1 (45 taken, 0
// refused) left by its close box, File -> Exit or the session's end; the parameter window's home
// VEL of axis 1 (30 taken, 61 refused) by its close box; the group window's first START (5 or 0)
// by its close box or its own Close. Every question is answered Cancel, so the bench goes on.
class TypeAndLeave : public Act
{
public:
    TypeAndLeave()
        : m_window(*rc::gen::element(0, 1, 2))
        , m_taken(*rc::gen::arbitrary<bool>())
        , m_road(*rc::gen::element(0, 1, 2))
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        const QString typed = text();
        const QString road = roadName();
        QString kept;
        bool typedIn = false;
        bool open = true;
        bool question = false;
        int beeps = 0;
        Answers answers;
        answers.cancelQuestions = true;
        bench.run("TypeAndLeave", answers, [&] {
            const int beepsBefore = platform::beepCount();
            if (m_window == 0) {
                frmMain &main = bench.mainWindow();
                showActive(&main);
                platform::FixedGrid &g = *main.flgdData();
                g.setCursor(2, 1);
                g.body()->setFocus(Qt::MouseFocusReason);
                typeX11(g.body(), typed);
                typedIn = openEditor(g.body()) != nullptr;
                if (road == QLatin1String("close box"))
                    closeBox(&main);
                else if (road == QLatin1String("File -> Exit"))
                    bench.trigger(QStringLiteral("mnuFileExit"));
                else
                    main.sessionEnds();
                QCoreApplication::processEvents();
                kept = g.text(2, 1);
                open = main.isVisible();
            } else if (m_window == 1) {
                QPointer<frmParameta2> w = bench.paraWindow();
                auto *field = w ? w->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0")) : nullptr;
                if (!field || !field->isEnabled() || frmParameta2::isGreyed(field) || field->isReadOnly())
                    return;
                showActive(w);
                field->setFocus(Qt::TabFocusReason);
                field->selectAll();
                QTest::keyClicks(field, typed);
                typedIn = field->text() == typed;
                closeBox(w);
                QCoreApplication::processEvents();
                open = w && w->isVisible();
                kept = open ? w->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"))->text()
                            : tables::keptParaWindow().fields.value(QStringLiteral("txtHomeVel_0")).toString();
            } else {
                QPointer<frmGrp> w = frmGrp::showWindow();
                if (!w)
                    return;
                showActive(w);
                auto *field = w->findChild<QLineEdit *>(QStringLiteral("txtGrpStartNo_0"));
                if (!field || !field->isEnabled())
                    return;
                field->setFocus(Qt::TabFocusReason);
                field->selectAll();
                QTest::keyClicks(field, typed);
                typedIn = field->text() == typed;
                if (road == QLatin1String("close box"))
                    closeBox(w);
                else
                    w->findChild<QPushButton *>(QStringLiteral("cmdCloseGrpWindow"))->click();
                QCoreApplication::processEvents();
                open = w && w->isVisible();
                kept = QString::number(gGrpData[1][0]);
                if (w && open)
                    w->close(); // a window left open would take the next act's keys
            }
            beeps = platform::beepCount() - beepsBefore;
        });
        if (!typedIn)
            return;
        const QStringList &boxes = bench.trace().boxes;
        bool refusalBox = false;
        for (const QString &box : boxes) {
            question = question || box == LoadResText(391);
            refusalBox = refusalBox || box.startsWith(LoadResText(3060));
        }
        // The main window's close asks to save what changed; the others store what their fields
        // hold on their own.
        const bool stored = kept == typed && (m_window != 0 || (question && open));
        const bool told = (refusalBox || beeps > 0) && (m_window == 2 || open);
        bench.require("TypedValueKeptOrTold", stored || told,
                      QStringLiteral("\"%1\" typed into the %2 window, left by its %3: it keeps \"%4\", the window is %5, "
                                     "the save question %6, %7 beeps")
                          .arg(typed, QLatin1String(kFieldWindows[m_window]), road, kept,
                               open ? QStringLiteral("open") : QStringLiteral("closed"),
                               question ? QStringLiteral("asked") : QStringLiteral("not asked"))
                          .arg(beeps));
    }

    void show(std::ostream &os) const override
    {
        os << "type \"" << text().toStdString() << "\" into the " << kFieldWindows[m_window] << " window's "
           << (m_window == 0 ? "VEL cell of position 1" : m_window == 1 ? "home VEL of axis 1" : "first START")
           << " and leave it by its " << roadName().toStdString() << " (every question Cancel)";
    }

private:
    QString text() const
    {
        static const char *const taken[] = {"45", "30", "5"};
        static const char *const refused[] = {"0", "61", "0"};
        return QLatin1String(m_taken ? taken[m_window] : refused[m_window]);
    }

    QString roadName() const
    {
        if (m_window == 0)
            return QLatin1String(m_road == 0 ? "close box" : m_road == 1 ? "File -> Exit" : "session end");
        if (m_window == 2 && m_road == 1)
            return QStringLiteral("own Close");
        return QStringLiteral("close box");
    }

    int m_window;
    bool m_taken;
    int m_road;
};

// The control before `control` in its window's Tab order, from which Tab comes to it.
QWidget *beforeInTabOrder(QWidget *control)
{
    for (QWidget *w = control->previousInFocusChain(); w && w != control; w = w->previousInFocusChain()) {
        if (w->window() == control->window() && !control->isAncestorOf(w) && w->isEnabled() && w->isVisible()
            && (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() != control)
            return w;
    }
    return nullptr;
}

const char *const kWheelControls[] = {"comboEtcJhOrQz_0", "comboActStroke_0", "chkTokuParaChange", "comboHomeOut"};

// A wheel run over the parameter window's pane, a control focused and the pointer a notch from
// it: a first notch that scrolls nothing (up at the pane's top, down at its bottom, or across),
// then up to three the other way, 0.3 s apart by the device, each handled as it comes or all late.
class WheelRun : public Act
{
public:
    WheelRun()
        : m_control(*rc::gen::element(0, 1, 2, 3))
        , m_first(*rc::gen::element(0, 1, 2))
        , m_more(*rc::gen::element(0, 1, 2, 3))
        , m_late(*rc::gen::arbitrary<bool>())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        QStringList before;
        QStringList after;
        bench.run("WheelRun", Answers(), [&] {
            frmParameta2 *w = bench.paraWindow();
            if (!w)
                return;
            showActive(w);
            auto *pane = w->findChild<QScrollArea *>();
            auto *c = w->findChild<QWidget *>(QLatin1String(kWheelControls[m_control]));
            if (!pane || !c || !pane->widget()->isAncestorOf(c))
                return;
            for (QWidget *p = c; p && p != w; p = p->parentWidget()) {
                if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
                    stack->setCurrentWidget(p);
            }
            QCoreApplication::processEvents();
            if (!c->isVisibleTo(w) || !c->isEnabled())
                return;
            pane->ensureWidgetVisible(c, 0, 0);
            // Tabbed to, as the operator aims at a control.
            QWidget *previous = beforeInTabOrder(c);
            if (!previous)
                return;
            previous->setFocus(Qt::OtherFocusReason);
            sendX11Key(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (!c->hasFocus())
                return;
            QScrollBar *bar = pane->verticalScrollBar();
            const int way = m_first == 1 ? -1 : 1; // the later notches: down the content, or up
            bar->setValue(way < 0 ? bar->maximum() : 0);
            QCoreApplication::processEvents();
            QWidget *over = pane->viewport();
            const int notch = bar->singleStep() * QApplication::wheelScrollLines();
            QPoint rest = c->mapTo(over, c->rect().center()) - QPoint(0, way * notch);
            rest.setY(qBound(1, rest.y(), over->height() - 2));
            before = controlValues();
            static quint64 time = 1000000;
            time += 10000;
            queueNotch(over, rest, Notch{m_first == 2 ? QPoint(-120, 0) : QPoint(0, 120 * way), time});
            if (!m_late)
                QCoreApplication::processEvents();
            for (int n = 0; n < m_more; ++n) {
                time += 300;
                queueNotch(over, rest, Notch{QPoint(0, -120 * way), time});
                if (!m_late)
                    QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            after = controlValues();
        });
        QStringList changed;
        for (int i = 0; i < qMin(before.size(), after.size()); ++i) {
            if (before[i] != after[i])
                changed << before[i] + QStringLiteral(" -> ") + after[i].section(u'=', 1);
        }
        bench.require("NoUnaimedControlChanged", before == after,
                      QStringLiteral("the wheel turned %1").arg(changed.isEmpty() ? QStringLiteral("the set of controls")
                                                                                  : changed.join(QStringLiteral(", "))));
    }

    void show(std::ostream &os) const override
    {
        static const char *const first[] = {"up at the pane's top", "down at the pane's bottom", "across"};
        os << "in the parameter window, " << kWheelControls[m_control] << " focused, turn the wheel a notch "
           << first[m_first] << " a notch from it, then " << m_more << " notches " << (m_first == 1 ? "up" : "down")
           << (m_late ? ", all handled late" : "");
    }

private:
    int m_control;
    int m_first;
    int m_more;
    bool m_late;
};

} // namespace

ActGen fieldActs(const ActModel &model)
{
    return rc::gen::weightedOneOf<ActPtr>({{2, rc::state::gen::execOneOfWithArgs<TypeAndLeave>()(model)},
                                           {1, rc::state::gen::execOneOfWithArgs<WheelRun>()(model)}});
}

} // namespace acts
