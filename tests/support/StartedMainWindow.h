#pragma once

#include <memory>

class frmMain;

// The program's main window as a test starts it: the axes as at the program's start, the texts
// in `language` (1 Japanese, any other English), laid out for a screen `screenWidth` pixels wide
// (0: the screen's own), shown and exposed, with the stored actuators taken offline
// (useStoredActuatorsOffline). Null when it was not exposed or the actuators were not taken.
// Build it inside a TestEnv.
std::unique_ptr<frmMain> startedMainWindow(int language, int screenWidth);
