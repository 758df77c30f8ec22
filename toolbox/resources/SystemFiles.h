// The resource files of the system: where each lies, who opens it, in what order, and what happens
// when it cannot be opened. Files opened later are searched first.
#pragma once

#include <cstddef>

enum class OrvoResFolder {
    Toolbox,  // the toolbox's folder (found by looking for WINIT.RSR)
    Rsrc,     // the application's Rsrc folder
};

enum class OrvoResMissing {
    SystemErrorThenExit,  // the message in the system error box, then the program ends
    Optional,             // nothing: the file is simply absent
    ExitSilently,         // the program ends without a message
    AlertThenExit,        // the message in an alert, then the program ends
};

enum class OrvoResOpener {
    ToolboxStartup,  // toolbox start-up, before the application runs
    ApplicationStartup,  // the application's first start-up stage
};

struct OrvoSystemResFile {
    const char* name;
    OrvoResFolder folder;
    OrvoResOpener opener;
    int language;  // -1 every language, 0 French, 1 English
    OrvoResMissing ifMissing;
    const char* message;  // shown when it cannot be opened, or nullptr
};

// In the order of opening. The last file of the language pair (PelTavFr/PelTavUs) is made the current
// resource file at the end of the application's start-up stage. The sample-base files come from the
// list in Digit.cfg and are opened on first use.
inline constexpr OrvoSystemResFile kOrvoSystemResFiles[] = {
    {"WLANG.RSR", OrvoResFolder::Toolbox, OrvoResOpener::ToolboxStartup, -1, OrvoResMissing::SystemErrorThenExit,
     "Le fichier 'Wlang.rsr' est introuvable."},
    {"WINIT.RSR", OrvoResFolder::Toolbox, OrvoResOpener::ToolboxStartup, -1, OrvoResMissing::SystemErrorThenExit,
     "Le fichier 'Winit.rsr' est introuvable."},
    {"WADD.RSR", OrvoResFolder::Toolbox, OrvoResOpener::ToolboxStartup, -1, OrvoResMissing::Optional, nullptr},
    {"GrafBank.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, -1, OrvoResMissing::Optional, nullptr},
    {"Tavrel.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, -1, OrvoResMissing::ExitSilently, nullptr},
    {"PelTavun.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, -1, OrvoResMissing::ExitSilently,
     nullptr},
    {"TavrelFr.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, 0, OrvoResMissing::AlertThenExit,
     "Resource File not found, please reinstall this software !"},
    {"TavrelUs.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, 1, OrvoResMissing::AlertThenExit,
     "Resource File not found, please reinstall this software !"},
    {"PelTavFr.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, 0, OrvoResMissing::AlertThenExit,
     "Resource File not found, please reinstall this software !"},
    {"PelTavUs.rsr", OrvoResFolder::Rsrc, OrvoResOpener::ApplicationStartup, 1, OrvoResMissing::AlertThenExit,
     "Resource File not found, please reinstall this software !"},
};

// The files one opener opens for a language, in order; returns how many were written to out.
inline size_t OrvoSystemResFilesFor(OrvoResOpener opener, int language, const OrvoSystemResFile** out,
                                    size_t capacity) {
    size_t n = 0;
    for (const auto& f : kOrvoSystemResFiles) {
        if (f.opener != opener || (f.language != -1 && f.language != language)) continue;
        if (n < capacity) out[n] = &f;
        n++;
    }
    return n < capacity ? n : capacity;
}

// The language file made current once the application's files are open.
inline const char* OrvoLanguageResFile(int language) { return language == 1 ? "PelTavUs.rsr" : "PelTavFr.rsr"; }
