// The sample base the digital driver plays from: 'DGIT' templates and their 'son ' samples in one
// resource file, and the Digit.cfg that names it. Made at build time, and small ones by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/ResFileWriter.h"

namespace samplegen {

struct Zone {
    uint8_t rootKey;
    uint8_t topKey;  // 0: every higher note
    uint32_t rate;   // Hz
    int32_t loopStart;
    int32_t loopEnd;  // equal to loopStart: no loop
    std::vector<int16_t> frames;
};

struct Template {
    int16_t id;  // the sound id as a 16-bit resource id
    int16_t fixedDrumPitch;
    int16_t exclusiveGroup;
    int16_t loopAfterRelease;
    int16_t decayRate;
    int16_t releaseRate;
    std::vector<Zone> zones;  // at most six, ascending top keys
};

// The 'son ' resource of a zone: the header big-endian, the frames big-endian, two spare bytes.
std::vector<uint8_t> SampleResourceData(const Zone& zone);
// The templates and their samples as resources, samples numbered from firstSampleId.
std::vector<OrvoResource> BaseResources(const std::vector<Template>& templates, int16_t firstSampleId = 1000);

// The synthesized base: one sound per General MIDI family and the common drum notes.
std::vector<Template> SynthesizedBase();
// A handful of short sounds for tests: ids 0, 1100, 1200, 20038 and 22036.
std::vector<Template> TinyBase();

// Digit.cfg naming the given resource files.
std::string DigitCfgText(const std::vector<std::string>& names);
// Writes the base resource file and, when cfgPath is not empty, Digit.cfg naming it; false with error.
bool WriteSampleBase(const std::vector<Template>& templates, const std::string& resPath, const std::string& cfgPath,
                     std::string* error);

}  // namespace samplegen
