/*
 * Formats the parts of an act's description: the drawn answers to its questions, and the axes of a
 * bit mask.
 */
#include "acts/OperatorAct.h"

namespace acts {

void showAnswers(std::ostream &os, const std::vector<bool> &questions)
{
    if (questions.empty())
        return;
    os << "; answers";
    for (size_t i = 0; i < questions.size(); ++i)
        os << (i ? ", " : " ") << (questions[i] ? "Yes" : "No");
}

std::string axesText(int mask)
{
    std::string out;
    for (int a = 0; a < 4; ++a) {
        if (!(mask & (1 << a)))
            continue;
        if (!out.empty())
            out += '+';
        out += char('1' + a);
    }
    // A mask with no bit of axes 1 to 4 reads "none"; mask 5 reads "1+3".
    return out.empty() ? std::string("none") : out;
}

} // namespace acts
