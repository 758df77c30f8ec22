// Stand-in for the Window Manager's desktop: it will rebuild GrayRgn as the screen minus the bar.
#include "toolbox/menus/MenuBar.h"

void OrvoMenuBarRectChanged(const Rect&) {}
