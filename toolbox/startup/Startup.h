// The program's start and end: the entry that keeps one copy running per user, the toolbox's
// start-up and the exit routines.
#pragma once

#include <vector>

#include "toolbox/system/HandOver.h"

// The program's entry, called by main. Chooses the backend (headless with "--headless" or
// BRIVANE_HEADLESS), reads the command line, hands it to the copy already running (then returns 0)
// or becomes the running copy, makes sure of the INI file and calls the main program, which is not
// expected to return (0 when it does).
int WinMain(int argc, char** argv, void (*mainProgram)());
// The toolbox's start-up: folders and the toolbox's resource files (a missing one ends the program
// with its message), QuickDraw, the arrow cursor, the preferences, the main window, the loop
// calibration, and the exit routines that undo them. Runs once; a second call returns at once.
void InitGraf();
// Nothing to do: memory is never short of a zone.
void MaxApplZone();
// Ends the program with exit code 0, running the exit routines.
[[noreturn]] void ExitToShell();
// The same with another exit code (start-up failures end with 1).
[[noreturn]] void OrvoExit(int code);

// Exit routines run last registered first, each once, whether the program ends through ExitToShell
// or through exit (and one of them may itself end the program). The system timer is stopped before
// the first one runs, so no timer task meets what they take down. False when the list is full.
bool OrvoAddExitRoutine(void (*routine)(), const char* name);
// The routines' names in the order they will run.
std::vector<const char*> OrvoExitRoutineNames();
// A fatal message kept as a line and shown, in the system error box, while the program ends.
void OrvoDeferFatalMessage(const char* text);
// What this copy's command line asked for (empty until WinMain read it).
const OrvoCommandRequest& OrvoStartRequest();

// Tests: the routines forgotten without running them, the deferred message dropped, InitGraf able
// to run again.
void OrvoResetStartup();
