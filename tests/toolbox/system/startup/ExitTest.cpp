// The exit routines, and the start-up's failures, each in a child process since they end it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Processes.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/system/Ini.h"

namespace {

using startup_test::RunChild;

// Writes straight to descriptor 2, with no stdio buffer that could be lost or doubled around a
// fork, so the order of the letters is the order of the calls.
void Say(const char* text) {
    if (write(2, text, std::strlen(text)) < 0) std::abort();
}

// How the child ends: the first two leave from its main code, the last two from within RoutineB,
// when the exit routines are already running.
enum Ending { kByExitToShell, kByExit, kExitToShellInside, kExitInside };
// Set by the parent before the child starts, since neither the routines nor the child's lambda can
// be given an argument.
Ending gEnding;

void RoutineA() { Say("A"); }
void RoutineB() {
    Say("B");
    // Ending again from here must neither run C and B a second time nor skip A, so the output is
    // still CBA.
    if (gEnding == kExitToShellInside) ExitToShell();
    if (gEnding == kExitInside) std::exit(0);
}
void RoutineC() {
    // The timer is already stopped when the first routine runs.
    Say(host::headless::TimerRunning() ? "C(timer)" : "C");
}
void Tick(uint32_t) {}

TEST(ExitRoutines, RunOnceLastFirstHoweverTheProgramEnds) {
    for (Ending ending : {kByExitToShell, kByExit, kExitToShellInside, kExitInside}) {
        gEnding = ending;
        const auto r = RunChild([] {
            OrvoResetStartup();
            OrvoAddExitRoutine(RoutineA, "A");
            OrvoAddExitRoutine(RoutineB, "B");
            OrvoAddExitRoutine(RoutineC, "C");
            // Started so that RoutineC has a timer to look for; were it still running then, the
            // output would begin with C(timer).
            host::StartTimer(5, Tick);
            if (gEnding == kByExit) std::exit(0);
            ExitToShell();
            // Reached only if ExitToShell returned, and the check for exit code 0 then fails.
            return 2;
        });
        EXPECT_EQ(r.exitCode, 0) << ending;
        EXPECT_EQ(r.output, "CBA") << ending;
    }
}

// A program folder under a temporary folder, with the toolbox's files asked for.
struct ProgramFolder {
    // The order of the members matters: settings and program are made inside temp, so temp has to
    // be constructed first. runtime is made apart from it, which is why the destructor removes
    // that one by hand.
    testsupport::TempFolder temp;
    std::string settings = temp.mkdir("settings") + "/";
    std::string runtime = startup_test::MakePrivateFolder();
    std::string program = temp.mkdir("prog") + "/";

    // Copies one file into the program's Worvo folder, from the stage folder unless another source
    // is given. copy_file throws when the target exists, so a name can be copied once for each
    // ProgramFolder.
    void copyToolboxFile(const char* name, const std::string& from = std::string()) {
        std::filesystem::create_directories(program + "Worvo");
        std::filesystem::copy_file(from.empty() ? std::string(ORVO_STAGE_DIR) + "/Worvo/" + name : from,
                                   program + "Worvo/" + name);
    }
    ~ProgramFolder() { std::filesystem::remove_all(runtime); }
};

// The lambda given to RunChild captures nothing, so the folder and the main program reach it
// through these two globals, set just before the call.
ProgramFolder* gProgram = nullptr;
void (*gMain)() = nullptr;

// The program's start in a child: WinMain on the headless backend with the folders above, then
// the main program.
startup_test::ChildResult StartInChild(ProgramFolder& folder, void (*mainProgram)()) {
    gProgram = &folder;
    gMain = mainProgram;
    return RunChild([] {
        setenv("BRIVANE_HEADLESS", "1", 1);
        setenv("XDG_RUNTIME_DIR", gProgram->runtime.c_str(), 1);
        // A value inherited from the caller's environment would otherwise reach the child and
        // could change the result.
        unsetenv("WORVO");
        host::SetSettingsFolder(gProgram->settings);
        testsupport::ResetToolbox();
        OrvoSetProgramFolder(gProgram->program.c_str());
        // WinMain takes pointers to writable characters, hence an array and not a literal; the
        // null pointer ends argv as in a real main.
        char name[] = "brivane";
        char* argv[] = {name, nullptr};
        WinMain(1, argv, gMain);
        return 2;  // the main program never returns
    });
}

TEST(Startup, RegistersTheExitRoutinesInOrderAndEndsThroughThem) {
    ProgramFolder folder;
    for (const char* name : {"WLANG.RSR", "WINIT.RSR", "WADD.RSR"}) folder.copyToolboxFile(name);
    const auto r = StartInChild(folder, [] {
        InitGraf();
        InitGraf();  // a second call does nothing
        // Each name is followed by a semicolon, so a single comparison checks both which routines
        // are registered and their order.
        std::string names;
        for (const char* n : OrvoExitRoutineNames()) names += std::string(n) + ";";
        Say(names.c_str());
        OrvoDeferFatalMessage("deferred line");
        ExitToShell();
    });
    EXPECT_EQ(r.exitCode, 0);
    // The deferred message shows at the end, after the window is gone.
    EXPECT_EQ(r.output,
              "window placement;start folder;deferred fatal message;screen and cursor;single instance;"
              "[Erreur systeme W-ORVO] deferred line\n");
    // The child wrote these settings, and the parent reads them back from the same folder. The
    // default of -1 tells an entry that was never written from a written one: Crash must be 0 and
    // NbExec 1 after this first run.
    host::SetSettingsFolder(folder.settings);
    EXPECT_EQ(OrvoReadIniInt("Brivane", "Crash", -1), 0);
    EXPECT_EQ(OrvoReadIniInt("Brivane", "NbExec", -1), 1);
    EXPECT_EQ(OrvoReadIniString("Brivane", "Aire", ""), "0 0 650 480 1");
    host::SetSettingsFolder("");
    EXPECT_FALSE(std::filesystem::exists(folder.runtime + "brivane/socket")) << "the running copy's socket is left";
}

TEST(Startup, AMissingToolboxFileEndsTheProgramWithItsMessage) {
    // One start with an incomplete set of files. message is looked for within the output, or is
    // empty when nothing at all may be written.
    struct Case {
        std::vector<const char*> files;
        bool damagedInit;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{}, false, 1, "Impossible de trouver le repertoire contenant les fichiers du systeme W-ORVO"},
        {{"WINIT.RSR"}, false, 1, "[Erreur systeme W-ORVO] Le fichier 'Wlang.rsr' est introuvable.\n"},
        {{"WLANG.RSR"}, true, 1, "[Erreur systeme W-ORVO] Le fichier 'Winit.rsr' est introuvable.\n"},
        // The third file may be missing.
        {{"WLANG.RSR", "WINIT.RSR"}, false, 0, ""},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        for (const char* name : c.files) folder.copyToolboxFile(name);
        // Here the file exists but is no resource file, and the same message as for a missing one
        // is expected. The copy of WLANG.RSR has already made the Worvo folder.
        if (c.damagedInit) folder.temp.write("prog/Worvo/WINIT.RSR", std::string("not a resource file"));
        const auto r = StartInChild(folder, [] {
            InitGraf();
            ExitToShell();
        });
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Searching for an empty text succeeds in any output, so the silent case needs an exact
        // comparison.
        if (c.message.empty())
            EXPECT_EQ(r.output, "");
        else
            EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(Startup, WithoutAnArrowCursorResourceTheBuiltInArrowShows) {
    ProgramFolder folder;
    folder.copyToolboxFile("WLANG.RSR");
    // A sound resource file with no resources at all.
    folder.copyToolboxFile("WINIT.RSR", std::string(ORVO_SOURCE_DIR) + "/tests/fuzz/corpus/resfile/empty.rsr");
    const auto r = StartInChild(folder, [] {
        InitGraf();
        const host::CursorShape shown = host::headless::LastCursor();
        // Both conditions are needed: the shape alone could be a starting value that nothing ever
        // set.
        Say(host::headless::CursorChanges() > 0 && shown.system == host::kCursorArrow ? "arrow" : "no arrow");
        ExitToShell();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "arrow");
}

}  // namespace
