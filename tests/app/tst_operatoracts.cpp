// Random sequences of the operator's acts, mixed with what the controller does on its own: after
// every act the PC's axis use, the set's "1. AXIS", the windows' views of it and what the
// controller holds agree (acts/OperatorBench). A sequence that breaks one is shrunk to the
// shortest that still does and printed as the acts an operator would make.
//
// A few sequences of a fixed seed keep the suite quick and its verdict steady;
// RC_PARAMS="max_success=2000" draws many more from a random seed (rapidcheck's own settings:
// seed=..., max_size=..., noshrink=1).
#include "acts/OperatorAct.h"

#include <QtTest>

namespace {

// The axes both sides use as a sequence starts.
struct StartAxes
{
    int mask = 1;
};

void showValue(const StartAxes &start, std::ostream &os)
{
    os << "the PC and the controller both use axes " << acts::axesText(start.mask) << ", online";
}

} // namespace

class TestOperatorActs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void axisUseAgreesAfterEveryAct();

private:
    acts::OperatorBench m_bench;
};

void TestOperatorActs::initTestCase()
{
    // The suite's run draws the same few sequences every time, so that its verdict is the code's;
    // a run with RC_PARAMS of its own draws new ones from a random seed.
    if (!qEnvironmentVariableIsSet("RC_PARAMS"))
        qputenv("RC_PARAMS", "max_success=8 max_size=24 seed=15713957410877526657");
    QString error;
    const bool started = m_bench.startController(&error);
    QVERIFY2(started, qPrintable(error));
}

void TestOperatorActs::cleanupTestCase()
{
    m_bench.close();
}

void TestOperatorActs::axisUseAgreesAfterEveryAct()
{
    const bool held = rc::check("the axis use agrees after every act", [this] {
        const StartAxes start = *rc::gen::map(rc::gen::element(1, 3), [](int mask) { return StartAxes{mask}; });
        m_bench.fresh(start.mask);
        const acts::ActModel model;
        const auto sequence = *rc::state::gen::commands(model, [](const acts::ActModel &m) {
            return rc::gen::weightedOneOf<acts::ActPtr>({{3, acts::axisUseActs(m)}, {1, acts::controllerActs(m)}, {2, acts::fieldActs(m)}});
        });
        rc::state::runAll(sequence, model, m_bench);
    });
    m_bench.close();
    QVERIFY2(held, "a sequence of acts broke the axis use: the shortest is printed above");
}

QTEST_MAIN(TestOperatorActs)
#include "tst_operatoracts.moc"
