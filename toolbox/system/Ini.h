// The toolbox's INI file, WORVO.INI in the per-user settings folder, read and written with
// profile-function semantics (host/ini.h).
#pragma once

#include <cstdint>
#include <string>

// The value of key in section of the toolbox's INI file, or fallback when absent.
std::string OrvoReadIniString(const char* section, const char* key, const char* fallback);
// The value's leading number, 0 when it has none; fallback when the key is absent or empty.
int32_t OrvoReadIniInt(const char* section, const char* key, int32_t fallback);
// Sets key (a null value deletes it); false when the file could not be written.
bool OrvoWriteIniString(const char* section, const char* key, const char* value);
// The INI file's path (whatever the case of its name on disk); empty without a settings folder.
std::string OrvoIniFilePath();
