/*
 * Builds the main window for a test. The axes, language globals and screen width are set before
 * construction so the window loads with them. It then waits for the window to be exposed and takes
 * the stored actuators offline.
 */
#include "support/StartedMainWindow.h"

#include "app/AxesAtStart.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "support/StoredActuators.h"

#include <QtTest>

std::unique_ptr<frmMain> startedMainWindow(int language, int screenWidth)
{
    app::startup::resetAxesForStart();
    gLanguage = language;
    gLangOffset = core::settings::languageOffsetFor(language);
    frmMain::setScreenWidthForLoad(screenWidth);
    auto main = std::make_unique<frmMain>();
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()) || useStoredActuatorsOffline() != 0)
        return nullptr;
    return main;
}
