// One-column lists inside dialog items, drawn in font 3 size 9, and the tracking of a scroll bar
// whose value a dialog item shows.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/lists/Lists.h"

// A cell is (column << 16) | row.
inline int32_t ListCell(int16_t column, int16_t row) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(column)) << 16) | static_cast<uint16_t>(row));
}
constexpr int32_t kListDataLimit = 32000;

ListHandle NewDialogList(DialogPtr dialog, int16_t item);
ListHandle NewStrListInDialog(DialogPtr dialog, int16_t item, int16_t listId);
void DrawDialogList(DialogPtr dialog, ListHandle list);
// True for a double click. With keepSelection the row under the mouse (clamped to the rows) is
// selected again when the click left none.
bool ClickDialogList(ListHandle list, bool keepSelection);
int32_t GetSelectedListCell(ListHandle list);
void ScrollListToSelection(ListHandle list);
// Adds rows, then columns, until the cell exists. Past the data limit "..." is stored instead,
// after the overflow message.
void SetListCellText(ListHandle list, int32_t cell, const char* text);
void SetListCellNumber(ListHandle list, int32_t cell, int16_t n);
// At most 254 bytes and a terminator: buf holds 255. The length.
int16_t GetListCellText(ListHandle list, int32_t cell, char* buf);
// 0 for anything but a whole 16-bit number.
int16_t GetListCellNumber(ListHandle list, int32_t cell);
int32_t SetListTextFont();
void RestoreTextFont(int32_t saved);

// A mouse-down on a scroll bar of the dialog whose value item shows: the thumb is tracked and the
// item redrawn at the end; the arrows and page parts step the value by one, every 10 ticks.
void TrackDialogScrollBar(DialogPtr dialog, int16_t item);
