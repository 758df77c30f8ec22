// The menu bar and the menu commands: the bar installed at start-up, a choice dispatched to the
// handler of its menu, the items' states kept up to date, and the quit procedure.
#pragma once

#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

// The bar's menus, first to last.
enum : int16_t {
    kMenuApple = 1000,
    kMenuFile = 1001,
    kMenuEdit = 1002,
    kMenuStaff = 1003,
    kMenuScore = 1004,
    kMenuDisplay = 1005,
    kMenuWindows = 1006,
    kMenuInstruments = 1007,
    kMenuSpare = 1008,
    kMenuConfiguration = 1009,
    kMenuCount = 10,
};
// Items with fixed numbers.
enum : int16_t {
    kFileQuitItem = 15,
    kEditClearItem = 8,
};

// Each menu with as many items as the commands number.
inline constexpr OrvoResourceNeed kMenuCommandsNeeds[] = {
    {FourCC("MBAR"), 129, 2 + 2 * kMenuCount, nullptr, 0},
    {FourCC("MENU"), kMenuApple, 0, nullptr, 2},
    {FourCC("MENU"), kMenuFile, 0, nullptr, 15},
    {FourCC("MENU"), kMenuEdit, 0, nullptr, 25},
    {FourCC("MENU"), kMenuStaff, 0, nullptr, 3},
    {FourCC("MENU"), kMenuScore, 0, nullptr, 8},
    {FourCC("MENU"), kMenuDisplay, 0, nullptr, 3},
    {FourCC("MENU"), kMenuWindows, 0, nullptr, 10},
    {FourCC("MENU"), kMenuInstruments, 0, nullptr, 4},
    {FourCC("MENU"), kMenuSpare, 0, nullptr, 0},
    {FourCC("MENU"), kMenuConfiguration, 0, nullptr, 2},
};

// The bar of MBAR mbarId, the desk accessories appended to menu deskMenuId; false without the bar.
bool SetUpMenuBar(int16_t mbarId, int16_t deskMenuId);
// A choice of MenuSelect or MenuKey: menu id high, item low.
void DoMenuCommand(int32_t choice);
// The Clear command of the Edit menu.
void DoDeleteKey();
// The items' states for the front window, the selection and the scrap.
void UpdateMenus();
// True when the program may end.
bool DoQuit();
