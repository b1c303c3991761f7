/*
 * Starts a main window on the stored actuators without a connection and checks, for each axis,
 * that its designation label and both headings of its columns match the shared axis tables, and
 * that the status panel shows the conversion of axis 1; then it takes axis 1 out of use, redraws
 * the names and checks that label and heading change.
 */
#include "actuators/DevDesignation.h"
#include "support/AxisUseSet.h"
#include "tables/DevSetting.h"
#include "core/Messages.h"
#include "app/AxesAtStart.h"
#include "app/frmMain.h"
#include "platform/FixedGrid.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "support/StoredActuators.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QtTest>

// The main window's designations, axis headings and conversion panel follow the current
// actuators.
class TestAxisHeadings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultActuators();
};

namespace {
// Each construction resets the position image and start-of-program axes first, so the window loads
// from the same state in every test.
struct Window
{
    Window()
    {
        tables::resetPosiImage();
        app::startup::resetAxesForStart();
        frmMain::setScreenWidthForLoad(1280);
        w = new frmMain;
    }
    ~Window() { delete w; }
    frmMain *w = nullptr;
};
} // namespace

void TestAxisHeadings::defaultActuators()
{
    TestEnv env;
    Window win;
    QCOMPARE(useStoredActuatorsOffline(), 0);
    QVERIFY(win.w->lamp(QStringLiteral("imgGreenLedOnline"))->isHidden());
    for (int a = 0; a < kAxisCount; ++a) {
        QVERIFY(!gAxisUnused[a]);
        QVERIFY(!gDevTypeLabel[a].isEmpty());
        QCOMPARE(win.w->deviceLabel(a), gDevTypeLabel[a]);
        // Each axis owns four grid columns: axis 0 spans columns 1 to 4, axis 1 spans columns 5 to
        // 8, and the heading sits on the first and last of them.
        QCOMPARE(win.w->flgdData()->text(0, 4 * a + 1), DevGridHeading(a));
        QCOMPARE(win.w->flgdData()->text(0, 4 * a + 4), DevGridHeading(a));
    }
    QCOMPARE(win.w->statusPanel(2)->text(), QStringLiteral("<1>1mm = 200Pulse"));
    QVERIFY(!win.w->flgdData()->isHidden());

    // An axis taken out of use shows asterisks over its columns and no designation.
    testsupport::setAxisUnused(1, true);
    // Marking the axis unused changes only the tables, so the names must be redrawn before the
    // window shows the change.
    DispDeviceName();
    QCOMPARE(win.w->deviceLabel(1), QString());
    // Column 6 lies inside axis 1's span of 5 to 8.
    QCOMPARE(win.w->flgdData()->text(0, 6), LoadResText(221) + QStringLiteral(":************"));
    QVERIFY(!win.w->flgdData()->isHidden());
}

QTEST_MAIN(TestAxisHeadings)
#include "tst_axisheadings.moc"
