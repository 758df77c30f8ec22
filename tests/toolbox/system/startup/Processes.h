// Child processes for the start-up tests: a forked copy of the test running a body, or the program
// itself, each with what it writes to stderr kept.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace startup_test {

struct ChildResult {
    int exitCode = -1;  // -1 when it did not exit by itself (killed, or still running at the limit)
    std::string output;  // its stderr
};

// Forks; the child runs body with stderr going to the parent, then leaves with body's result
// without running any exit handler. The body may end the child itself.
ChildResult RunChild(const std::function<int()>& body, int timeoutMillis = 20000);

// Forks a child that runs body and leaves with its result (stderr shared with the test).
pid_t ForkChild(const std::function<int()>& body);
// Whether the child has ended, with its exit code (-1 when killed by a signal); does not wait.
bool Finished(pid_t pid, int* exitCode);

// Starts a program with args (argv[0] first), extra environment entries ("NAME=value", replacing
// those of the same name; "NAME=" alone removes it), in folder cwd, its stderr to errFile.
pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
                   const std::string& errFile);
// Waits for it: its exit code, or -1 when it did not end within timeoutMillis (it is then killed).
int WaitProgram(pid_t pid, int timeoutMillis);

// Polls test until it holds or timeoutMillis pass.
bool WaitFor(const std::function<bool()>& test, int timeoutMillis);

std::string ReadText(const std::string& path);
// A folder of mode 0700 under /tmp, with a trailing slash (a runtime folder for the children).
std::string MakePrivateFolder();

}  // namespace startup_test
