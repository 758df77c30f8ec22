// The toolbox's INI file, read and written with profile-function semantics.
#pragma once

#include <string>

// The value of key in section of the toolbox's INI file, or fallback when absent.
std::string OrvoReadIniString(const char* section, const char* key, const char* fallback);
