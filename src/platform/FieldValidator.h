#pragma once

#include "platform/InsertGuard.h"

#include <QValidator>
#include <functional>

namespace platform {

// The validator of a numeric entry box: a text is taken only when typed keys could have
// produced it: no longer than the box's length, and every character printable and one the
// box's key filter lets through. Made for a line edit (its parent), it also guards the box's
// other roads (InsertGuard: a paste, the middle button, a drop, an input method's text) with
// the same rule, so a text the keys would refuse is refused whole with their beep.
class FieldValidator : public QValidator
{
public:
    // `keys`: whether the guard judges the typed keys too (a box without a key filter of its own).
    FieldValidator(int maxLength, std::function<bool(QChar)> keyPasses, QObject *parent,
                   InsertGuard::Keys keys = InsertGuard::Keys::Elsewhere);

    State validate(QString &input, int &pos) const override;

private:
    TypingRule m_rule;
};

} // namespace platform
