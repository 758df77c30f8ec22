// Tabbed modal dialogs: a row of tabs across the top, each tab an item list of its own ('DITL')
// swapped into the one dialog. Every tab's list begins with the same five items (OK, Cancel,
// previous tab, next tab, the tab row); the tab's own items follow from 6. The DLOG's list is tab 0's.
//
// 'Tong' (big-endian): a 16-bit count, then that many 16-bit 'Ongl' ids in tab order.
// 'Ongl': the tab's title, NUL-terminated, then the 16-bit id of the tab's 'DITL'.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"

enum : int16_t {
    kTabItemOK = 1,
    kTabItemCancel = 2,
    kTabItemPrevious = 3,
    kTabItemNext = 4,
    kTabItemRow = 5,
    kFirstTabOwnItem = 6,
    kTabTitleMax = 64,  // bytes with the NUL
};

struct TabRecord {
    char title[kTabTitleMax];
    int16_t ditlId;
    Rect rect;  // local to the dialog
};

// Fill a tab's items from the caller's data; take them back (false keeps the user on the tab);
// react to a click on one of its items. Any may be null.
typedef void (*TabFillProc)(DialogPtr dialog, int16_t tab);
typedef bool (*TabLeaveProc)(DialogPtr dialog, int16_t tab);
typedef void (*TabItemProc)(DialogPtr dialog, int16_t tab, int16_t item);

// Runs 'DLOG' dlogId with the tabs of 'Tong' tabListId until OK (true) or Cancel. Without the
// 'Tong' the dialog runs on its own items, with no tab to go to.
bool RunTabbedDialog(int16_t dlogId, int16_t tabListId, TabFillProc fill, TabLeaveProc leave, TabItemProc itemHit);
// Shows tab's items in the dialog and makes it the current tab. False, after the message, when its
// 'DITL' cannot be had: the dialog, its items and the current tab stay as they were.
bool ChangeVoletEdition(DialogPtr dialog, int16_t tab);

// The tabs the last tabbed dialog loaded (kept until the next one opens).
int16_t GetTabCount();
int16_t GetCurrentTab();
const TabRecord* GetTabRecord(int16_t tab);
// Tests: the next tabbed dialog opens where its DLOG puts it.
void ForgetTabbedDialogPlace();
