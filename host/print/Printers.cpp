/*
 * Lists CUPS queues and sends PDF files to them by running lpstat and lp. What lpstat prints is
 * parsed into names, and each must pass the queue name check before it is used. Spooling lists the
 * queues again and goes on only if the wanted one is there. All programs go through one runner,
 * which captures output and waits for the exit.
 */
#include "host/print/Printers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace host::print {

// A leading '-' is refused because lp and lpstat would read it as an option. The characters are
// taken as unsigned so that bytes from 0x80 up fail the upper bound instead of turning negative.
bool ValidQueueName(const std::string& name) {
    if (name.empty() || name.size() > 127 || name[0] == '-') return false;
    for (unsigned char c : name)
        if (c <= ' ' || c >= 0x7F || std::strchr("/\\#\"'", c)) return false;
    return name != kFilePrinter;
}

// Blank lines fail the name check and repeats are skipped: "Office\r\n\nOffice\nLab" gives Office,
// Lab. The last line needs no newline.
std::vector<std::string> ParseDestinations(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (ValidQueueName(line) && !IsListed(out, line)) out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Takes what follows the first colon up to the line's end, so "destination: Office\n" gives
// Office. Text without a colon, or with only spaces after it, gives an empty string.
std::string ParseDefaultDestination(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return {};
    std::string name = text.substr(colon + 1);
    name.erase(0, name.find_first_not_of(' '));
    const size_t end = name.find_first_of("\r\n");
    if (end != std::string::npos) name.erase(end);
    return ValidQueueName(name) ? name : std::string();
}

bool IsListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Reads the child's output to the end before waiting for it; in the other order, a child with more
// output than the pipe holds would block forever. *output is set even when the exit code isn't 0.
bool RunProgram(const std::vector<std::string>& argv, std::string* output) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never see the end of the output. After
    // a failed spawn no writer is left, so the loop ends at once.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            // What a listing can hold; the rest is drained and dropped.
            if (text.size() < (1u << 20)) text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    if (spawned != 0) return false;
    int status = 0;
    // A signal may interrupt the wait, so it is repeated until the child has been collected.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    if (output) *output = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> CupsPrinters() {
    std::string listing, fallback;
    std::vector<std::string> names;
    if (RunProgram({"lpstat", "-e"}, &listing)) names = ParseDestinations(listing);
    if (!names.empty() && RunProgram({"lpstat", "-d"}, &fallback)) {
        const std::string def = ParseDefaultDestination(fallback);
        auto it = std::find(names.begin(), names.end(), def);
        // Moves the default to the front and keeps the others in order: A, B, C with default B
        // becomes B, A, C.
        if (it != names.end()) std::rotate(names.begin(), it, it + 1);
    }
    names.push_back(kFilePrinter);
    return names;
}

// The path must be absolute. "--" ends lp's options, so the path is taken as a file name.
bool CupsSpool(const std::string& queue, const std::string& pdfPath, int copies, const char* title) {
    if (!ValidQueueName(queue) || pdfPath.empty() || pdfPath[0] != '/' || copies < 1 || copies > 999) return false;
    if (!IsListed(CupsPrinters(), queue)) return false;
    return RunProgram({"lp", "-d", queue, "-n", std::to_string(copies), "-t", title ? title : "", "--", pdfPath},
                      nullptr);
}

namespace {
void ListCups(std::vector<std::string>* names) { *names = CupsPrinters(); }
// The null checks come first because a std::string can't be made from a null pointer.
bool SpoolCups(const char* printer, const char* pdfPath, int copies, const char* title) {
    return printer && pdfPath && CupsSpool(printer, pdfPath, copies, title);
}
constexpr Printer kCups = {.listPrinters = ListCups, .spool = SpoolCups};
}  // namespace

const Printer& CupsPrinterService() { return kCups; }

}  // namespace host::print
