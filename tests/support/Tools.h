// Outside programs the tests check what was written with (the PDF tools, midicsv, sox, ...).
#pragma once

#include <string>

namespace testsupport {

// Whether the program is on the PATH.
bool HasTool(const char* name);
// A command's standard output; empty when it cannot run or exits with an error. The command goes
// through the shell: tests give it only their own paths.
std::string RunTool(const std::string& command);

}  // namespace testsupport
