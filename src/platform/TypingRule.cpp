/*
 * Checks one edit against a field's rule: the range is clamped, an overlong result is refused,
 * then each inserted character must be printable and pass the filter.
 */
#include "platform/TypingRule.h"

namespace platform {

bool TypingRule::takes(const QString &text, int from, int to, const QString &inserted) const
{
    from = qBound(0, from, int(text.size()));
    to = qBound(from, to, int(text.size()));
    // Example: 8 characters, [2,5) replaced by 4 gives 8-3+4 = 9, refused when maxLength is 8; a
    // pure deletion skips this test.
    if (maxLength > 0 && !inserted.isEmpty() && text.size() - (to - from) + inserted.size() > maxLength)
        return false;
    for (const QChar c : inserted) {
        // With no filter set, any insertion is refused.
        if (!c.isPrint() || !keyPasses || !keyPasses(c))
            return false;
    }
    return true;
}

} // namespace platform
