/*
 * Each read or write works out the settings file's path afresh and hands it to the host's profile
 * functions, so no path or value is cached here.
 */
#include "toolbox/system/Ini.h"

#include "host/host.h"
#include "host/ini.h"

namespace {
constexpr const char* kIniName = "WORVO.INI";
}  // namespace

std::string OrvoIniFilePath() {
    std::string folder = host::SettingsFolder();
    // Without this return, an empty folder would give the bare file name, a path relative to the
    // working directory.
    if (folder.empty()) return std::string();
    std::string found = host::ini::FindFile(folder, kIniName);
    // The fallback path is for a file not found; no separator is added, so folder must already end
    // with one.
    return found.empty() ? folder + kIniName : found;
}

std::string OrvoReadIniString(const char* section, const char* key, const char* fallback) {
    return host::ini::GetString(OrvoIniFilePath(), section, key, fallback);
}

int32_t OrvoReadIniInt(const char* section, const char* key, int32_t fallback) {
    return host::ini::GetInt(OrvoIniFilePath(), section, key, fallback);
}

bool OrvoWriteIniString(const char* section, const char* key, const char* value) {
    return host::ini::WriteString(OrvoIniFilePath(), section, key, value);
}
