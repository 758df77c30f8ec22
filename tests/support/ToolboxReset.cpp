/*
 * Calls the reset of each toolbox layer in turn and keeps no state of its own. A layer that gains
 * global state needs its reset here, before those of the layers it uses and after those of the
 * layers that use it.
 */
#include "tests/support/ToolboxReset.h"

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/windows/Windows.h"

namespace testsupport {

void ResetToolbox() {
    OrvoResetStartup();
    OrvoResetDialogs();
    OrvoResetMenus();
    OrvoResetWindows();  // the desktop with them
    OrvoResetDrawNesting();
    OrvoResetWriterBand();
    OrvoResetScreenPort();
    OrvoResetGlyphCache();
    OrvoResetEvents();  // input with them
    OrvoResetResources();
    OrvoResetFolders();
    OrvoResetScrap();
}

}  // namespace testsupport
