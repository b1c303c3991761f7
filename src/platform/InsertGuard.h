#pragma once

#include "platform/TypingRule.h"

#include <QObject>
#include <QString>
#include <optional>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace platform {

// Text put into a line edit by any road but a typed key: a paste (every key that pastes, with
// the text that key pastes: Ctrl+Shift+Insert takes the X selection on X11; the middle button's
// X selection; the field's own menu), a drop, an input method's text, and a text an assistive
// program sets, inserts or replaces through the accessibility interface. The text is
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
    // The text a paste key puts in, as Qt's line edit takes it for that key; nothing for any
    // other key.
    static std::optional<QString> pastedByKey(const QKeyEvent &key);

    // The guard of the line edit; null when it has none.
    static InsertGuard *of(const QLineEdit *line);
    // Whether the rule takes `inserted` in place of the characters [from, to); a refusal beeps.
    bool admits(int from, int to, const QString &inserted) const { return !refused(from, to, inserted); }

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
