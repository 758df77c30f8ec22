// Stands in for the menu commands until they are built: the items keep their resource states and
// only Quit is carried out, through the quit procedure's stand-in.
#include "menucommands.h"

#include "autoload.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/startup/Startup.h"

void DoMenuCommand(int32_t choice) {
    const int16_t menu = static_cast<int16_t>(choice >> 16);
    const int16_t item = static_cast<int16_t>(choice & 0xFFFF);
    if (menu == kMenuFile && item == kFileQuitItem && DoQuit()) ExitToShell();
    HiliteMenu(0);
    DrawMenuBar();
}

void UpdateMenus() {}

// Nothing can be saved yet, so nothing is asked; the windows to reopen are listed before any closes.
bool DoQuit() {
    WriteAutoloadFile();
    return true;
}
