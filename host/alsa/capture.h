// Wave input through ALSA capture: each capture PCM of the machine's cards is a device, opened
// through the plug layer so that any rate and width is converted. A thread of the stream reads
// the PCM and fills the program's buffers in order.
#pragma once

#include "host/audio.h"

namespace host::alsa {

const AudioIn& Capture();

// Lists only the PCM of that name (tests, or a machine whose capture is a plug-in such as "null");
// null returns to the machine's cards. Applies from the next listing; no stream may be open.
void SetCapturePcm(const char* pcm);

}  // namespace host::alsa
