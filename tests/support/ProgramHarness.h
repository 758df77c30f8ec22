// The whole program in the test's process, headless, driven as a user drives it.
//
//   testsupport::ProgramHarness app(ORVO_STAGE_DIR);   // the staged program folder (build/Brivane)
//   ASSERT_TRUE(app.Start());                          // AppMain's start-up, without its loop
//   app.Click(40, 10);                                 // a mouse-down and -up at a global point
//   app.Key('d');  app.Key('z', cmdKey);               // a character, with modifiers
//   app.ChooseMenu(kMenuFile, 1);                      // a menu item, as MenuSelect would give it
//   app.RunUntilIdle();                                // DoEventLoopStep until nothing is pending
//   app.AdvanceTicks(60);                              // the virtual clock (and its timer) on
//   app.CheckGolden("app-start");                      // the screen against tests/golden/
//
// The program runs on a copy of the program folder (the sample base linked, not copied) and on a
// settings folder of its own (XDG_CONFIG_HOME and the toolbox's settings folder point at it), both
// removed afterwards; Settings() and Program() give their host paths, so a test can read the files
// the program wrote. The MIDI the program sent is host::headless::MidiLog(). The quit command ends
// the process through ExitToShell as in the program, so a test of it runs it under EXPECT_EXIT.
// One harness at a time; its destructor puts the toolbox back as the other tests expect it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/MacTypes.h"

namespace testsupport {

class ProgramHarness {
public:
    // language: 0 French, 1 English (the start-up's language question is not asked).
    explicit ProgramHarness(const std::string& stageFolder, int16_t language = 0);
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // Both start-up stages; false when the first found a required file missing.
    bool Start();

    // Scripted input, handed to the program by the next event-loop steps.
    void Click(int16_t h, int16_t v, uint16_t modifiers = 0);
    // The button down at the first point (modifiers held), kept still for holdMillis, then moved
    // through the others 20 ms apart and released at the last; the loops run it as time goes on.
    void Drag(const std::vector<Point>& points, uint16_t modifiers = 0, uint32_t holdMillis = 0);
    void MoveMouse(int16_t h, int16_t v);
    void Key(uint8_t character, uint16_t modifiers = 0);
    void ChooseMenu(int16_t menu, int16_t item);
    // Event-loop steps until no input or event is pending (at most maxSteps); the steps run.
    int RunUntilIdle(int maxSteps = 100);
    void AdvanceTicks(uint32_t ticks);

    // The screen as the user sees it.
    bool SaveScreen(const std::string& path) const;
    void CheckGolden(const std::string& goldenDir, const std::string& outputDir, const std::string& name) const;

    const std::string& Program() const { return program_.path(); }
    const std::string& Settings() const { return settings_.path(); }

private:
    TempFolder program_;
    TempFolder settings_;
    std::string savedConfigHome_;
    bool hadConfigHome_ = false;
    int16_t language_;
};

}  // namespace testsupport
