#pragma once

#include <QChar>
#include <QString>
#include <functional>

namespace platform {

// What typing can put into a field: its length and its key filter.
struct TypingRule
{
    int maxLength = 0;                    // 0: no limit
    std::function<bool(QChar)> keyPasses; // asked only for printable characters

    // Whether typing could put `inserted` in place of the characters [from, to) of `text`:
    // every inserted character printable and one the filter lets through, and the result no
    // longer than the field. Removing characters is always possible.
    bool takes(const QString &text, int from, int to, const QString &inserted) const;
};

} // namespace platform
