// What the controller does on its own between the operator's acts: it changes its axis use,
// moves, leaves a command unanswered or stops answering a transfer at a block. A fault or a
// motion holds until an act of the operator has reached the controller.
#include "acts/OperatorAct.h"

#include "sim/ControllerSim.h"

#include <climits>

namespace acts {

namespace {

// Draws a mask of one to fifteen, never zero, and changes only the controller model's axis mask.
// The PC's own axis use is left as it was, so a later act can meet the two differing.
class ControllerAxisUse : public Act
{
public:
    ControllerAxisUse()
        : m_mask(*someAxes())
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        const int mask = m_mask;
        // The mask is copied into the lambda, so the lambda holds no pointer back to the act.
        bench.runController([&bench, mask] { bench.sim().model().setAxisMask(mask); });
    }

    void show(std::ostream &os) const override
    {
        os << "(the controller now uses axes " << axesText(m_mask) << ")";
    }

private:
    int m_mask;
};

class ControllerMoves : public Act
{
public:
    // One to four polls. OperatorBench::run calls moveFor(0) once an act has sent anything, so the
    // motion ends there even if not every poll was used.
    ControllerMoves()
        : m_polls(*rc::gen::element(1, 2, 3, 4))
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        const int polls = m_polls;
        bench.runController([&bench, polls] { bench.sim().model().moveFor(polls); });
    }

    void show(std::ostream &os) const override
    {
        os << "(the controller is moving: its next " << m_polls << " state queries answer \"moving\")";
    }

private:
    int m_polls;
};

class ControllerSilent : public Act
{
public:
    // A command and a count from one to three, drawn independently, so any of the four commands
    // can be silenced from its first, second or third time.
    ControllerSilent()
        : m_command(*rc::gen::element(std::string("0RA"), std::string("0CM"), std::string("0RD"), std::string("0WE")))
        , m_nth(*rc::gen::element(1, 2, 3))
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        sim::Fault fault = sim::Fault::always(sim::FaultKind::Silence, QByteArray::fromStdString(m_command));
        // Set after always() builds the fault, so the silence starts at the m_nth time as show()
        // tells it. With m_nth 2 the first "0RA" is still answered.
        fault.first = m_nth;
        bench.runController([&bench, fault] { bench.sim().controller().addFault(fault); });
    }

    void show(std::ostream &os) const override
    {
        os << "(the controller leaves \"" << m_command << "\" unanswered from its " << m_nth << ". time on)";
    }

private:
    std::string m_command;
    int m_nth;
};

class ControllerCutsTransfer : public Act
{
public:
    ControllerCutsTransfer()
        : m_block(*rc::gen::element(1, 2, 3, 4, 5, 6, 7, 8, 9, 10))
    {
    }

    void run(const ActModel &, OperatorBench &bench) const override
    {
        // "0WD" is the same write prefix that checkInvariants parses. Silencing it from block 1 to
        // 10 cuts a transfer off partway, leaving the controller holding only the blocks written
        // before it.
        sim::Fault fault = sim::Fault::always(sim::FaultKind::Silence, QByteArrayLiteral("0WD"));
        fault.first = m_block;
        bench.runController([&bench, fault] { bench.sim().controller().addFault(fault); });
    }

    void show(std::ostream &os) const override
    {
        os << "(the controller stops answering a write at its " << m_block << ". block)";
    }

private:
    int m_block;
};

} // namespace

// The weights are 4, 3, 1 and 1, so an axis-use change is drawn four times in nine and each
// silence once in nine.
ActGen controllerActs(const ActModel &model)
{
    return rc::gen::weightedOneOf<ActPtr>(
        {{4, rc::state::gen::execOneOfWithArgs<ControllerAxisUse>()(model)},
         {3, rc::state::gen::execOneOfWithArgs<ControllerMoves>()(model)},
         {1, rc::state::gen::execOneOfWithArgs<ControllerSilent>()(model)},
         {1, rc::state::gen::execOneOfWithArgs<ControllerCutsTransfer>()(model)}});
}

} // namespace acts
