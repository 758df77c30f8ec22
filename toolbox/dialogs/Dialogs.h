// The Dialog Manager: dialog records, their items and the alerts built from 'ALRT' resources.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/windows/Windows.h"

// The dialog window's record. A placeholder until the Dialog Manager fills it in (window record,
// item list, text-edit record, edit field, default item); records that begin with one, such as the
// score window's Document, keep it as their first field.
struct DialogRecord {
    uint8_t placeholder;
};

// Sets the texts substituted for ^0 to ^3 in the static texts of alerts and dialogs. A null
// argument leaves that text as it was; each text is kept up to 255 characters.
void ParamText(const char* param0, const char* param1, const char* param2, const char* param3);

// The text ParamText set for ^n (n 0 to 3); empty for any other n.
const char* OrvoGetParamText(int16_t n);

// Redraws the dialog's items that meet the region (local coordinates).
void UpdtDialog(WindowPtr dialog, RgnHandle region);
