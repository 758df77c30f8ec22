// Everything QuickDraw offers its callers, in one include.
#pragma once

#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Palette.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/RegionRecording.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Shapes.h"
