/*
 * Builds a real main window with position editing and its commands wired, with only axis 0 in use,
 * fixed lead, pulse and stroke settings, and a position table showing numbers 1 to 3. A caller's
 * hook runs just before the table is initialised. Destruction deletes the window and clears the
 * commands and the link probe.
 */
#include "support/PosiMainWindow.h"
#include "support/AxisUseSet.h"

#include "tables/DevSetting.h"
#include "app/MainCommands.h"
#include "core/MainForm.h"
#include "app/frmMain.h"
#include "app/MainLinkProbe.h"
#include "positions/PosiEditor.h"
#include "positions/PosiFileCommands.h"
#include "tables/PosiTable.h"

PosiMainWindow::PosiMainWindow(const std::function<void()> &beforeTable)
{
    frmMain::setScreenWidthForLoad(1280);
    w = new frmMain;
    positions::attachPosiEditing(*w);
    wireMainCommands(*w);
    positions::registerPosiFileCommands();
    for (int a = 0; a < kAxisCount; ++a)
        testsupport::setAxisUnused(a, a != 0);
    gDevLead[0] = 2;
    gDevPPR[0] = 400;
    gDevMaxPulse[0] = 20000;
    gStrokeMm[0] = 100;
    if (beforeTable)
        beforeTable();
    InitPosiData();
    gPosiNoFrom = gPosiNoDefFrom = 1;
    gPosiNoTo = gPosiNoDefTo = 3;
    w->QzDataHyoji_3();
}

PosiMainWindow::~PosiMainWindow()
{
    delete w;
    core::mainform::clearCommands();
    app::setLinkProbe({});
}
