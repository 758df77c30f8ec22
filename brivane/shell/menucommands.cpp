#include "menucommands.h"

#include "services.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/Resources.h"

bool SetUpMenuBar(int16_t mbarId, int16_t deskMenuId) {
    Handle bar = GetNewMBar(mbarId);
    if (!bar) return false;
    SetMenuBar(bar);
    DisposeHandle(bar);
    if (MenuHandle desk = GetMenuHandle(deskMenuId)) AddResMenu(desk, FourCC("DRVR"));
    DrawMenuBar();
    LibereRessource(FourCC("MBAR"), mbarId);
    return true;
}

void DoDeleteKey() { DoMenuCommand((static_cast<int32_t>(kMenuEdit) << 16) | kEditClearItem); }
