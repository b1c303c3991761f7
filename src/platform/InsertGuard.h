#pragma once

#include "platform/TypingRule.h"

#include <QObject>
#include <QString>
#include <optional>

class QEvent;
class QLineEdit;

namespace platform {

// Text put into a line edit by any road but a typed key: a paste (its key, the middle
// button's X selection, the field's own menu), a drop, an input method's text. The text is
// taken whole when typing could have put it there (TypingRule), or else refused whole with the
// beep a dropped key sounds; nothing is cut short or taken in part, so no text stands in the
// field that the keys would have refused. With Keys::Judged a typed key meets the rule too,
// for a field whose key filter does not already judge it.
// Text the program sets is not judged. Belongs to the line edit.
class InsertGuard : public QObject
{
public:
    enum class Keys { Elsewhere, Judged };

    InsertGuard(QLineEdit *line, TypingRule rule, Keys keys = Keys::Elsewhere);

    // The text the event would put into the line edit when it is one of the roads above (a
    // paste key, a middle-button release, a drop, an input method's commit); nothing otherwise.
    static std::optional<QString> incoming(const QLineEdit *line, const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True (and the beep sounded) when the rule refuses `inserted` in place of [from, to).
    bool refused(int from, int to, const QString &inserted) const;
    void showMenu(const QPoint &globalPos);

    QLineEdit *m_line;
    TypingRule m_rule;
    Keys m_keys;
};

} // namespace platform
