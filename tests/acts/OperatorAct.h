#pragma once

#include "acts/OperatorBench.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <memory>
#include <ostream>
#include <vector>

// The operator's acts as rapidcheck commands over one bench. A family of acts lives in a file of
// its own and offers one generator (axisUseActs, controllerActs, ...); the property draws from
// all of them, so a new family is one more file and one more line in the property.
namespace acts {

// What the generators may look at: nothing yet, every act runs from any state (an act whose
// command is refused there is refused as the operator would see it).
struct ActModel
{
};

using Act = rc::state::Command<ActModel, OperatorBench>;
using ActPtr = std::shared_ptr<const Act>;
using ActGen = rc::Gen<ActPtr>;

// The answers to the boxes' questions, drawn: Yes or No in turn, Yes once they run out.
inline rc::Gen<std::vector<bool>> questionAnswers()
{
    return rc::gen::resize(4, rc::gen::container<std::vector<bool>>(rc::gen::arbitrary<bool>()));
}

// A mask of axes, at least one, each as likely (a range would favour the small ones early).
inline rc::Gen<int> someAxes()
{
    return rc::gen::element(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// "Yes, No" as the act's answers are shown.
void showAnswers(std::ostream &os, const std::vector<bool> &questions);
// "1+2" for a mask.
std::string axesText(int mask);

// Every act of a family: its draw in the constructor, show() as the operator would say it.
ActGen axisUseActs(const ActModel &model);
ActGen controllerActs(const ActModel &model);
ActGen fieldActs(const ActModel &model);

} // namespace acts
