#include "toolbox/system/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/ini.h"
#include "toolbox/files/Files.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"

namespace {

constexpr int16_t kFrameBorderWidth = 4;

int16_t gStandInDesktopPict = kOrvoDefaultDesktopPict;

void NoBorderWidth(int16_t) {}
int16_t StandInDesktopPicture() { return gStandInDesktopPict; }
void StandInSetDesktopPicture(int16_t id) { gStandInDesktopPict = id; }
void NoPaletteRebuild() {}

OrvoPrefsHooks gHooks = {NoBorderWidth, StandInDesktopPicture, StandInSetDesktopPicture, NoPaletteRebuild};

// This run's statistics, open between main-window creation and exit.
struct RunStatistics {
    bool open = false;
    int32_t startTick = 0;
    int32_t secondsBefore = 0;
};
RunStatistics gRun;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// A "%hd" entry: absent, empty, not a number or out of range gives fallback.
int16_t ReadShort(const char* section, const char* key, int16_t fallback) {
    int64_t v = 0;
    if (host::ini::ScanIntegers(OrvoReadIniString(section, key, ""), &v, 1) != 1) return fallback;
    if (v < INT16_MIN || v > INT16_MAX) return fallback;
    return static_cast<int16_t>(v);
}

void WriteNumber(const char* section, const char* key, long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    OrvoWriteIniString(section, key, text);
}

// Changes to the run statistics, written in one durable rewrite of the INI file: each write costs
// two flushes to the disk, and start-up and exit make several changes each.
class StatisticsWrite {
public:
    void Set(const char* key, const char* value) {
        if (count_ >= kMaxChanges) return;
        std::snprintf(values_[count_], sizeof values_[count_], "%s", value);
        changes_[count_] = {kOrvoProductTitle, key, values_[count_]};
        count_++;
    }
    void Write() { host::ini::WriteStrings(OrvoIniFilePath(), changes_, count_); }

private:
    static constexpr size_t kMaxChanges = 3;
    char values_[kMaxChanges][80];
    host::ini::Change changes_[kMaxChanges];
    size_t count_ = 0;
};

// Counts one more in a "%d (...)" statistic; never wraps.
void CountOneMore(StatisticsWrite& write, const char* key, const char* note) {
    int32_t n = std::max<int32_t>(OrvoReadIniInt(kOrvoProductTitle, key, 0), 0);
    if (n < INT32_MAX) ++n;
    char text[80];
    std::snprintf(text, sizeof text, "%d %s", static_cast<int>(n), note);
    write.Set(key, text);
}

// The crash marker reaches the disk, with the counts, before the program goes on, so that a run
// that never reaches its exit is counted by the next.
void OpenRunStatistics() {
    gRun.startTick = TickCount();
    gRun.secondsBefore = std::max<int32_t>(OrvoReadIniInt(kOrvoProductTitle, "Duree", 0), 0);
    StatisticsWrite write;
    if (OrvoReadIniInt(kOrvoProductTitle, "Crash", 0) != 0)
        CountOneMore(write, "NbCrash", "(arrets illegaux de l'application)");
    CountOneMore(write, "NbExec", "(executions de l'application)");
    write.Set("Crash", "1 (Derniere execution incomplete)");
    write.Write();
    gRun.open = true;
}

void CloseRunStatistics(StatisticsWrite& write) {
    // Ticks compared by difference, so a wrap of the counter costs nothing.
    int32_t ticks = static_cast<int32_t>(static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(gRun.startTick));
    int64_t total = std::max<int32_t>(ticks, 0) / 60 + static_cast<int64_t>(gRun.secondsBefore);
    long t = static_cast<long>(std::min<int64_t>(total, INT32_MAX));
    char text[80];
    std::snprintf(text, sizeof text, "%ld (%ldh %ldmn %ldsec d'utilisation)", t, t / 3600, (t % 3600) / 60, t % 60);
    write.Set("Duree", text);
    write.Set("Crash", "0 (Derniere execution complete)");
    gRun.open = false;
}

}  // namespace

void OrvoSetPrefsHooks(const OrvoPrefsHooks& hooks) {
    gHooks.setFrameBorderWidth = hooks.setFrameBorderWidth ? hooks.setFrameBorderWidth : NoBorderWidth;
    gHooks.desktopPicture = hooks.desktopPicture ? hooks.desktopPicture : StandInDesktopPicture;
    gHooks.setDesktopPicture = hooks.setDesktopPicture ? hooks.setDesktopPicture : StandInSetDesktopPicture;
    gHooks.rebuildPalette = hooks.rebuildPalette ? hooks.rebuildPalette : NoPaletteRebuild;
}

bool OrvoEnsureIniFile() {
    std::string folder = host::SettingsFolder();
    if (folder.empty()) return false;
    std::string contents;
    std::string path = host::ini::FindFile(folder, "WORVO.INI");
    // A file that is there but cannot be read whole is still the user's: never copied over.
    if (!path.empty() && host::ini::ReadFile(path, &contents, host::ini::kMaxFileBytes) != host::ini::ReadResult::Missing)
        return true;
    // The shipped copy lies in the toolbox's current folder; names on disk are matched without
    // regard to case, as the program's file names always were.
    std::string current;
    if (!OrvoToHostPath(OrvoCurrentFolder().c_str(), &current)) return false;
    std::string source = host::ini::FindFile(current, "worvo.ini");
    if (source.empty()) return false;
    if (host::ini::ReadFile(source, &contents, host::ini::kMaxFileBytes) != host::ini::ReadResult::Ok) return false;
    return host::ini::ReplaceFile(path.empty() ? folder + "WORVO.INI" : path, contents);
}

void OrvoReadIniPrefs() {
    gHooks.setFrameBorderWidth(kFrameBorderWidth);
    int16_t id = OrvoGetDesktopPictPref();
    if (id != gHooks.desktopPicture()) gHooks.setDesktopPicture(id);
    OrvoReadAudioFlag();
}

bool OrvoReadWindowArea(Rect* rect, Boolean* maximised) {
    OpenRunStatistics();
    if (!rect || !maximised) return false;
    std::string area = OrvoReadIniString(kOrvoProductTitle, "Aire", "");
    if (area.empty()) return false;
    int64_t f[5] = {rect->left, rect->top, rect->right, rect->bottom, *maximised ? 1 : 0};
    host::ini::ScanIntegers(area, f, 5);
    host::ScreenArea d = host::DesktopArea();
    int64_t dl = Clamp(d.left, INT16_MIN, INT16_MAX), dr = Clamp(d.right, dl, INT16_MAX);
    int64_t dt = Clamp(d.top, INT16_MIN, INT16_MAX), db = Clamp(d.bottom, dt, INT16_MAX);
    Rect r;
    r.left = static_cast<int16_t>(Clamp(f[0], dl, dr));
    r.top = static_cast<int16_t>(Clamp(f[1], dt, db));
    r.right = static_cast<int16_t>(Clamp(f[2], dl, dr));
    r.bottom = static_cast<int16_t>(Clamp(f[3], dt, db));
    // A damaged entry may leave no window at all: better the default placement.
    if (r.right <= r.left || r.bottom <= r.top) return false;
    *rect = r;
    *maximised = f[4] != 0;
    return true;
}

void OrvoWriteWindowArea(const Rect* rect, Boolean maximised) {
    StatisticsWrite write;
    if (rect) {
        char text[80];
        std::snprintf(text, sizeof text, "%d %d %d %d %d", rect->left, rect->top, rect->right, rect->bottom,
                      maximised ? 1 : 0);
        write.Set("Aire", text);
    }
    // Without statistics opened this run, the stored total would be overwritten by this run alone.
    if (gRun.open) CloseRunStatistics(write);
    write.Write();
}

int16_t OrvoReadFontMode() { return ReadShort("Impression", "ModeFonteSysteme", 1); }

void OrvoWriteFontMode(int16_t mode) { WriteNumber("Impression", "ModeFonteSysteme", mode); }

void OrvoReadAudioFlag() { OrvoSetAudioFlagValue(ReadShort("Audio", "Volume", 1)); }

void OrvoWriteAudioFlag(int16_t flag) {
    OrvoSetAudioFlagValue(flag);
    WriteNumber("Audio", "Volume", OrvoAudioFlagValue());
}

void OrvoGetAudioFlag(int16_t* flag) {
    if (flag) *flag = static_cast<int16_t>(OrvoAudioFlagValue());
}

int16_t OrvoGetDesktopPictPref() {
    int32_t id = OrvoReadIniInt("Bureau", "PICT", kOrvoDefaultDesktopPict);
    if (id < INT16_MIN || id > INT16_MAX) return kOrvoDefaultDesktopPict;
    return static_cast<int16_t>(id);
}

void OrvoSetDesktopPictPref(int16_t id) {
    if (id == gHooks.desktopPicture()) return;
    WriteNumber("Bureau", "PICT", id);
    gHooks.setDesktopPicture(id);
}

void OrvoGetInvertColorPref(int16_t* red, int16_t* green, int16_t* blue) {
    int64_t c[3] = {0, 0, 0};
    host::ini::ScanIntegers(OrvoReadIniString("Couleurs", "CouleurInvert", "0 0 0"), c, 3);
    if (red) *red = static_cast<int16_t>(Clamp(c[0], 0, 255));
    if (green) *green = static_cast<int16_t>(Clamp(c[1], 0, 255));
    if (blue) *blue = static_cast<int16_t>(Clamp(c[2], 0, 255));
}

void OrvoSetInvertColorPref(int16_t red, int16_t green, int16_t blue) {
    char text[24];
    std::snprintf(text, sizeof text, "%d %d %d", static_cast<int>(Clamp(red, 0, 255)),
                  static_cast<int>(Clamp(green, 0, 255)), static_cast<int>(Clamp(blue, 0, 255)));
    OrvoWriteIniString("Couleurs", "CouleurInvert", text);
    gHooks.rebuildPalette();
}
