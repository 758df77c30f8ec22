/*
 * Forks children and execs programs for the tests, then watches them by polling with deadlines on
 * one monotonic clock, so a hung child cannot block a test forever. A child is reaped once, by
 * whichever of the two wait functions first sees it end, and its status is gone for later calls.
 * Children leave through _exit, which skips the exit handlers and static destructors copied from
 * the test process.
 */
#include "Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace startup_test {
namespace {

uint64_t NowMillis() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Only the low 8 bits of an exit code survive, so a body returning -1 reads as 255 and -1 stays
// free to mean a signal.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildResult RunChild(const std::function<int()>& body, int timeoutMillis) {
    int fds[2];
    ChildResult result;
    if (pipe(fds) != 0) return result;
    // Text still buffered here would be copied into the child and written twice, as the child
    // flushes too.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        close(fds[1]);
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    // While the parent kept this write end open, read would never report end of file after the
    // child ends.
    close(fds[1]);
    const uint64_t deadline = NowMillis() + static_cast<uint64_t>(timeoutMillis);
    char buffer[4096];
    for (;;) {
        const uint64_t now = NowMillis();
        if (now >= deadline) break;
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(deadline - now)) <= 0) break;
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    // Reading and waiting share one deadline: if 15000 of 20000 ms went on output, about 5000
    // remain here.
    result.exitCode = WaitProgram(pid, static_cast<int>(deadline > NowMillis() ? deadline - NowMillis() : 0));
    return result;
}

pid_t ForkChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    return pid;
}

bool Finished(pid_t pid, int* exitCode) {
    int status = 0;
    // A pid already reaped gives -1 here, so a second call after success returns false.
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    if (exitCode) *exitCode = ExitCodeOf(status);
    return true;
}

pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
                   const std::string& errFile) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& entry : env) {
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        // "WORVO=" has its '=' at 5 and size 6, so the variable is removed; an entry without '='
        // does the same.
        if (eq == std::string::npos || eq + 1 == entry.size())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), entry.c_str() + eq + 1, 1);
    }
    // Done before the opening and execve below, so a relative errFile or program path resolves in
    // cwd.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (err >= 0) {
        dup2(err, 2);
        close(err);
    }
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        close(null);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), environ);
    _exit(127);
}

int WaitProgram(pid_t pid, int timeoutMillis) {
    const uint64_t deadline = NowMillis() + static_cast<uint64_t>(timeoutMillis);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return ExitCodeOf(status);
        if (done < 0) return -1;
        if (NowMillis() >= deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon and leaves no zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool WaitFor(const std::function<bool()>& test, int timeoutMillis) {
    const uint64_t deadline = NowMillis() + static_cast<uint64_t>(timeoutMillis);
    for (;;) {
        // Tested before the clock, so even a zero timeout gives one try.
        if (test()) return true;
        if (NowMillis() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string ReadText(const std::string& path) {
    // A file that cannot be opened reads as empty, which lets callers poll for one not yet
    // created.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MakePrivateFolder() {
    char name[] = "/tmp/orvo-run-XXXXXX";
    if (!mkdtemp(name)) return std::string();
    return std::string(name) + "/";
}

}  // namespace startup_test
