// Stands in until the INI file is read: every key is absent.
#include "toolbox/system/Ini.h"

std::string OrvoReadIniString(const char*, const char*, const char* fallback) { return fallback ? fallback : ""; }
