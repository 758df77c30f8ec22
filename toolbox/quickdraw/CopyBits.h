// Copying images into the current port: CopyBits from a 1-bit BitMap, a PixMap (depth 1, 2, 4 or 8
// with its own colour table) or an 8-bit port bitmap, scaled to the destination under a transfer
// mode; CopyMask through a mask; and the icons built on them.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

// The destination argument is never read: the copy goes to the current port, dstRect local. The
// mask region is ignored. Records BitsRect while a picture records.
void CopyBits(const BitMap* source, const BitMap* destination, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle maskRgn);
// The source where the mask is set; no transfer mode, nothing recorded.
void CopyMask(const BitMap* source, const BitMap* mask, const Rect* srcRect, const Rect* maskRect,
              const Rect* dstRect);

// A colour icon in native order. The icon's handle holds this header, then the mask data, the
// 1-bit data and the pixel data, each at an offset iconData's three sizes give.
struct CIcon {
    PixMap iconPMap;
    BitMap iconMask;
    BitMap iconBMap;
    Handle iconData;  // three int32_t sizes: mask data, 1-bit data, pixel data
};
typedef CIcon* CIconPtr;
typedef CIconPtr* CIconHandle;

// 'cicn' resource data to an icon; nil when the data is damaged or an allocation fails.
CIconHandle OrvoCIconFromData(const uint8_t* data, size_t size);
CIconHandle GetCIcon(int16_t id);
void DisposeCIcon(CIconHandle icon);
void PlotCIcon(const Rect* rect, CIconHandle icon);
void OrvoPlotCIconId(int16_t id, const Rect* rect);

Handle GetIcon(int16_t id);
// A 32 x 32 1-bit icon at rect's top-left corner in srcCopy; icons under 128 bytes draw nothing.
void PlotIcon(const Rect* rect, Handle icon);
