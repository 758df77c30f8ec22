// The File menu's Open command scripted as a user works it: the kind box is clicked until the file
// shows in the list, then its first letter selects it and Return opens it.
#pragma once

#include <string>

#include "host/headless/headless.h"
#include "menucommands.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/events/Events.h"
#include "toolbox/standardfile/StandardFile.h"

namespace apptest {

namespace openscript {

inline std::string gWanted;
inline int gSteps = 0;
inline bool gTyped = false;

inline bool Listed() {
    char name[64];
    for (int16_t i = 0; i < OrvoSFCountEntries(); i++)
        if (OrvoSFGetEntry(i, nullptr, nullptr, name, sizeof name) && gWanted == name) return true;
    return false;
}

inline Boolean Choose(DialogPtr, EventRecord* event, int16_t* item) {
    if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
    if (++gSteps > 40) {
        *item = sfItemCancel;
        return true;
    }
    if (!Listed()) {
        *item = sfItemFilter;
        return true;
    }
    if (!gTyped) {
        PostEvent(keyDown, static_cast<uint8_t>(gWanted[0]));
        PostEvent(keyDown, '\r');
        gTyped = true;
    }
    return false;
}

}  // namespace openscript

// name must lie in the current folder and be the only file there beginning with its first letter.
inline void OpenThroughFileMenu(testsupport::ProgramHarness& app, const char* name) {
    openscript::gWanted = name;
    openscript::gSteps = 0;
    openscript::gTyped = false;
    OrvoSetSFExtraFilter(openscript::Choose);
    app.ChooseMenu(kMenuFile, 2);  // Open
    app.RunUntilIdle();
    OrvoSetSFExtraFilter(nullptr);
    OrvoResetStandardFile();
}

}  // namespace apptest
