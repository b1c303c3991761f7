/*
 * Judges a numeric box's whole text by one TypingRule, and for a line-edit parent also puts an
 * InsertGuard holding the same rule and key setting on that box.
 */
#include "platform/FieldValidator.h"

#include <QLineEdit>

namespace platform {

FieldValidator::FieldValidator(int maxLength, std::function<bool(QChar)> keyPasses, QObject *parent,
                               InsertGuard::Keys keys)
    : QValidator(parent), m_rule{maxLength, std::move(keyPasses)}
{
    if (auto *line = qobject_cast<QLineEdit *>(parent))
        new InsertGuard(line, m_rule, keys);
}

QValidator::State FieldValidator::validate(QString &input, int & /*pos*/) const
{
    return m_rule.takes(QString(), 0, 0, input) ? Acceptable : Invalid;
}

} // namespace platform
