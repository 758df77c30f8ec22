#include "toolbox/startup/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/instance.h"
#include "host/signals.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/resources/SystemFiles.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/startup/DesktopDialogs.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Desktop.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr Size kMemoryProbe = 1048576;
constexpr int kMaxExitRoutines = 64;
constexpr int kFailureExitCode = 1;

struct ExitRoutine {
    void (*routine)();
    const char* name;
};
// A plain array, so that nothing of it is torn down before the routines have run at exit.
ExitRoutine gRoutines[kMaxExitRoutines];
int gRoutineCount = 0;
bool gAtExitRegistered = false;

enum ExitState { kRunning, kEndingByCall, kEndingByExit };
ExitState gExitState = kRunning;

bool gInitGrafDone = false;
std::string gDeferred;
OrvoCommandRequest gStartRequest;

void RunExitRoutines() {
    host::StopTimer();
    // Reading the figure joins the start-up's calibration thread, so no thread outlives the exit.
    OrvoMachineSpeed();
    while (gRoutineCount > 0) {
        const ExitRoutine r = gRoutines[--gRoutineCount];
        if (r.routine) r.routine();
    }
}

void AtExit() {
    if (gExitState == kRunning) gExitState = kEndingByExit;
    RunExitRoutines();
}

void ShowDeferredMessage() {
    std::string text;
    text.swap(gDeferred);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) OrvoShowSystemError(text.c_str());
}

void RestoreStartFolder() {
    if (const char* path = OrvoVolumePath(OrvoToolboxFolder(0))) OrvoEnterFolder(path);
}

void FatalFolderError(const char* message) {
    OrvoDeferFatalMessage(message);
    OrvoExit(kFailureExitCode);
}

void OpenToolboxFiles() {
    const OrvoSystemResFile* files[8];
    const size_t n = OrvoSystemResFilesFor(OrvoResOpener::ToolboxStartup, 0, files, 8);
    for (size_t i = 0; i < n; i++) {
        if (OpenResFile(files[i]->name) >= 0) continue;
        if (files[i]->ifMissing == OrvoResMissing::SystemErrorThenExit) {
            OrvoShowSystemError(files[i]->message);
            OrvoExit(kFailureExitCode);
        }
    }
}

// A "--headless" before any "--" asks for the headless backend.
void RebuildPalette() {
    OrvoCreePaletteWindows();
    OrvoSetWinGColors();
}

void DesktopMenu(const EventRecord*) { OrvoDesktopPopUp(); }

bool AsksHeadless(int argc, char** argv) {
    for (int i = 1; i < argc && argv && argv[i]; i++) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "--headless") == 0) return true;
    }
    return false;
}

}  // namespace

int WinMain(int argc, char** argv, void (*mainProgram)()) {
    host::SelectAtStart(AsksHeadless(argc, argv));
    host::WatchEndSignals();
    gStartRequest = OrvoParseCommandLine(argc, argv);

    const std::string folder = host::InstanceFolder();
    host::InstanceRole role = folder.empty() ? host::InstanceRole::kAlone : host::ClaimInstance(folder);
    if (role == host::InstanceRole::kOther) {
        if (OrvoSendHandOver(folder, gStartRequest)) return 0;
        // Asked to end while it waited for the answer: it ends now.
        if (host::EndSignalPending()) return kFailureExitCode;
        // No copy answered: one that was ending may have let the lock go. A copy that still holds
        // it is alive but not answering; a second program beside it would share its settings and
        // its requests, so this one tells the user and ends.
        role = host::ClaimInstance(folder);
        if (role == host::InstanceRole::kOther) {
            OrvoShowSystemError("Brivane est deja lance mais ne repond pas. Reessayez plus tard.");
            return kFailureExitCode;
        }
    }
    if (role == host::InstanceRole::kFirst) OrvoAddExitRoutine(host::ReleaseInstance, "single instance");

    // Every key has a default: only a settings folder that cannot be had is worth a warning.
    if (!OrvoEnsureIniFile() && OrvoIniFilePath().empty())
        OrvoShowSystemError(
            "Impossible d'initialiser les fichiers necessaires a Worvo. L'application risque de ne pas fonctionner.");
    if (Ptr probe = NewPtr(kMemoryProbe))
        DisposePtr(probe);
    else
        OrvoShowSystemError("Impossible d'allouer la memoire pour l'application");

    OrvoAddExitRoutine(OrvoReleaseScreenAndCursor, "screen and cursor");
    if (mainProgram) mainProgram();
    return 0;
}

namespace {

// At exit the palette goes with the screen.
void ReleaseScreenAndPalette() {
    OrvoReleaseWinG();
    OrvoDeletePalette();
}

}  // namespace

void InitGraf() {
    if (gInitGrafDone) return;
    gInitGrafDone = true;
    OrvoAddExitRoutine(ShowDeferredMessage, "deferred fatal message");
    OrvoAddExitRoutine(RestoreStartFolder, "start folder");

    OrvoResourceHooks resources = OrvoGetResourceHooks();
    resources.fatalPathError = FatalFolderError;
    OrvoSetResourceHooks(resources);
    orvo_init_path_ressource();
    OpenToolboxFiles();

    // The palette, the drawing primitives, the screen port, the global regions and randSeed.
    OrvoInitQuickDraw();
    OrvoInstallPictureManager();
    InitFonts();
    OrvoInstallWinFonts();
    CursHandle arrowCursor = GetCursor(0);
    const Cursor builtIn = OrvoSystemCursor(kOrvoArrowCursor);
    SetCursor(arrowCursor ? *arrowCursor : &builtIn);
    OrvoReadAudioFlag();
    OrvoPrefsHooks prefs{};
    prefs.setFrameBorderWidth = OrvoSetFrameBorderWidth;
    prefs.desktopPicture = OrvoDesktopPictureID;
    prefs.setDesktopPicture = OrvoSetDesktopPicture;
    prefs.rebuildPalette = RebuildPalette;
    OrvoSetPrefsHooks(prefs);
    OrvoEventHooks events = OrvoGetEventHooks();
    events.desktopMenu = DesktopMenu;
    OrvoSetEventHooks(events);
    OrvoReadIniPrefs();
    // The emulated screen is what the window shows, unless a caller put another in its place.
    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    if (!layers.resizeScreen) layers.resizeScreen = OrvoResizeScreen;
    if (!layers.blitScreenRect) layers.blitScreenRect = OrvoBlitScreenRect;
    if (!layers.releaseScreen) layers.releaseScreen = ReleaseScreenAndPalette;
    layers.endProgram = ExitToShell;
    layers.exportScrap = OrvoExportScrapText;
    layers.importScrap = OrvoImportScrapText;
    OrvoSetMainWindowHooks(layers);
    if (!OrvoCreateMainWindow(nullptr)) {
        OrvoShowSystemError("Impossible de creer la fenetre de l'application");
        OrvoExit(kFailureExitCode);
    }
    // The window is up: the program's own command line is served as a later copy's would be.
    OrvoHandCommandLine(OrvoStartRequest());
    OrvoAddExitRoutine(OrvoSaveAndCloseMainWindow, "window placement");
    OrvoStartCalibration();
}

void MaxApplZone() {}

void ExitToShell() { OrvoExit(0); }

void OrvoExit(int code) {
    if (gExitState == kEndingByExit) {
        // Already inside exit: the rest of the routines, then out without a second exit.
        RunExitRoutines();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    gExitState = kEndingByCall;
    RunExitRoutines();
    std::exit(code);
}

bool OrvoAddExitRoutine(void (*routine)(), const char* name) {
    if (!gAtExitRegistered) gAtExitRegistered = std::atexit(AtExit) == 0;
    if (!routine || gRoutineCount >= kMaxExitRoutines) return false;
    gRoutines[gRoutineCount++] = ExitRoutine{routine, name ? name : ""};
    return true;
}

std::vector<const char*> OrvoExitRoutineNames() {
    std::vector<const char*> names;
    for (int i = gRoutineCount; i-- > 0;) names.push_back(gRoutines[i].name);
    return names;
}

void OrvoDeferFatalMessage(const char* text) {
    if (!text) return;
    gDeferred += text;
    gDeferred += '\n';
}

const OrvoCommandRequest& OrvoStartRequest() { return gStartRequest; }

void OrvoResetStartup() {
    gRoutineCount = 0;
    gExitState = kRunning;
    gInitGrafDone = false;
    gDeferred.clear();
    gStartRequest = OrvoCommandRequest{};
}
