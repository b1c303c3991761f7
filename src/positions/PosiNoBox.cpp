/*
 * Prepares a position-number line edit: at most three characters, only digits let in by an
 * InsertGuard, and Enter or Return passing the focus to a given next widget instead of reaching
 * the box.
 */
#include "positions/PosiNoBox.h"

#include "platform/InsertGuard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace positions::posinobox {

namespace {

class EnterMovesFocus : public QObject
{
public:
    EnterMovesFocus(QLineEdit *box, QWidget *next)
        : QObject(box)
        , m_next(next)
    {
    }

protected:
    // Returning true swallows Enter, so no default button fires; every other event goes on as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (m_next)
                    m_next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A QPointer turns null if the next widget is destroyed, which the check before setFocus
    // relies on.
    QPointer<QWidget> m_next;
};

} // namespace

void setUp(QLineEdit *box, QWidget *next)
{
    box->setMaxLength(3);
    box->installEventFilter(new EnterMovesFocus(box, next));
    // Typed, pasted, dropped or composed: three digits at most, and a refused key or text beeps.
    new platform::InsertGuard(box, {3, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }},
                              platform::InsertGuard::Keys::Judged);
}

} // namespace positions::posinobox
