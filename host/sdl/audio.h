// The SDL wave output: SDL's playback devices; the audio callback serves the queued buffers and
// hands each finished one to the output's own thread, which reports it done (so the program mixes
// the next buffer there, never inside SDL's callback).
#pragma once

#include "host/audio.h"

namespace host::sdl {

const AudioOut& Audio();

}  // namespace host::sdl
