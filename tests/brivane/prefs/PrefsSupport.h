// What the preferences' tests share: a settings folder of their own, the PELRAND.CFG image built
// by hand from its layout, and the record compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "briioelt.h"
#include "host/host.h"
#include "preferences.h"
#include "quantize.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace prefs_test {

using Bytes = std::vector<uint8_t>;

struct ByteField {
    int16_t offset;
    uint8_t Preferences::*field;
};

inline constexpr ByteField kByteFields[] = {
    {2, &Preferences::playEnteredNotes},  {3, &Preferences::fillRestMode},         {4, &Preferences::pageFollow},
    {5, &Preferences::livePanel},         {6, &Preferences::reopenScores},         {7, &Preferences::playOnOpen},
    {8, &Preferences::karaoke},           {9, &Preferences::letterNoteNames},      {10, &Preferences::restoreWindowPlace},
    {11, &Preferences::saveReminder},     {12, &Preferences::printPreview},        {13, &Preferences::metricUnits},
    {18, &Preferences::helpLine},         {19, &Preferences::replaceMissingOutputs}, {20, &Preferences::quickNewStaff},
    {21, &Preferences::newInstrumentPerStaff}, {22, &Preferences::headerIcons},    {23, &Preferences::proportionalWidths},
    {24, &Preferences::noteLengthLines},  {25, &Preferences::fileLogWindow},       {28, &Preferences::askDrumChannel},
    {29, &Preferences::resetSampleSettings}, {30, &Preferences::placeInFreeArea},
};

// Every field, in file order, for comparisons that name the one that differs.
inline std::vector<int32_t> Fields(const Preferences& p) {
    std::vector<int32_t> v;
    for (const ByteField& f : kByteFields) v.push_back(p.*f.field);
    v.push_back(p.reminderInterval);
    v.push_back(p.drumChannel);
    return v;
}

inline void Put16(Bytes* b, size_t at, int32_t v) {
    (*b)[at] = static_cast<uint8_t>(v >> 8);
    (*b)[at + 1] = static_cast<uint8_t>(v);
}
inline void Put32(Bytes* b, size_t at, int32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v);
}

// The file of p and q by the layout's table.
inline Bytes Image(const Preferences& p, const QuantizeSettings& q, int16_t version = 526) {
    Bytes b(42, 0);
    Put16(&b, 0, version);
    for (const ByteField& f : kByteFields) b[static_cast<size_t>(f.offset)] = p.*f.field;
    Put32(&b, 14, p.reminderInterval);
    Put16(&b, 26, p.drumChannel);
    b[31] = q.triplets;
    Put16(&b, 32, q.largestIndex);
    Put16(&b, 34, q.smallestIndex);
    Put16(&b, 36, q.gridType);
    Put16(&b, 38, q.tolerance1Index);
    Put16(&b, 40, q.tolerance2Index);
    return b;
}

// Every option away from its default.
inline Preferences Changed(const Preferences& defaults) {
    Preferences p = defaults;
    for (const ByteField& f : kByteFields) p.*f.field = static_cast<uint8_t>(!(defaults.*f.field));
    p.reminderInterval = 7200;
    p.drumChannel = 3;
    return p;
}
inline constexpr QuantizeSettings kChangedQuantize = {1, 5, 2, 3, 4, 6};

inline bool SameQuantize(const QuantizeSettings& a, const QuantizeSettings& b) {
    return a.triplets == b.triplets && a.largestIndex == b.largestIndex && a.smallestIndex == b.smallestIndex &&
           a.gridType == b.gridType && a.tolerance1Index == b.tolerance1Index && a.tolerance2Index == b.tolerance2Index;
}

// The preferences folder inside a temporary one, the application folder the temporary one; the
// language and the defaults of a test, everything put back after it.
class PrefsFolder {
public:
    // The defaults of the language (0 French, 1 English).
    Preferences enter(int16_t language) {
        saved_ = gPreferences;
        SetLanguage(language);
        host::SetSettingsFolder(tmp_.path() + "settings");
        std::string path;
        EXPECT_TRUE(OrvoFromHostPath(tmp_.path(), &path));
        EXPECT_TRUE(OrvoEnterFolder(path.c_str()));
        InitFolders();
        ResetQuantizeSettings();
        SetDefaultPreferences();
        return gPreferences;
    }
    void leave() {
        CloseDataFile();
        host::SetSettingsFolder("");
        ResetQuantizeSettings();
        SetLanguage(-1);
        gPreferences = saved_;
    }
    std::string file() const { return tmp_.path() + "settings/ORVOPREF/PelrPref/" + kPreferencesFileName; }
    void write(const Bytes& bytes) const { tmp_.write("settings/ORVOPREF/PelrPref/PELRAND.CFG", bytes); }
    Bytes read() const { return testsupport::ReadFile(file()); }

private:
    testsupport::TempFolder tmp_;
    Preferences saved_{};
};

}  // namespace prefs_test
