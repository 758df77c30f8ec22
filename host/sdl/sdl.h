// The SDL2 backend: the main window showing the 8-bit screen through its palette, with scroll bars
// of its own; mouse, keyboard (keys by their physical position) and focus; cursors; message boxes;
// the beep as a short tone; the periodic timer on a thread. Its MIDI is the ALSA sequencer's.
// Everything but the message box, the beep and the timer belongs to the main thread.
#pragma once

#include <string>

#include "host/host.h"

namespace host::sdl {

// Starts SDL's video system when a display is named (DISPLAY or WAYLAND_DISPLAY); false when there
// is none or it cannot be opened, with why in *reason. Once open, it stays open (SDL stops at exit).
bool Open(std::string* reason = nullptr);
// Fills the clock, timer, presenter and input records; Open must have succeeded.
void Fill(Services* services);
// Shuts the video system down (a test about to lose its display); Open may start it again.
void Close();

}  // namespace host::sdl
