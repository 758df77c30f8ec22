// A bounded reader of General MIDI SoundFonts (SF2): for each melodic program of bank 0 and each
// drum note of kit 0, the instrument zones of its first preset zone become a template of the base.
#pragma once

#include <string>
#include <vector>

#include "tools/samplegen/SampleBase.h"

namespace samplegen {

// False (error set) when the file is no SoundFont or holds nothing usable.
bool ReadSoundFontBase(const std::string& path, std::vector<Template>* templates, std::string* error);
// The same over the file's bytes (tests).
bool ReadSoundFontBytes(const std::vector<uint8_t>& bytes, std::vector<Template>* templates, std::string* error);

}  // namespace samplegen
