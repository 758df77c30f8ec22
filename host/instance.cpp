#include "host/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "host/clock.h"
#include "host/host.h"

namespace host {
namespace {

constexpr char kLockName[] = "lock";
constexpr char kSocketName[] = "socket";
// A peer of this user sends its whole message at once; one that stalls longer is dropped, so that the
// first copy's loop is never held up for long.
constexpr uint32_t kMessageMillis = 500;
constexpr size_t kMaxAnswerBytes = 4096;

int gLockFd = -1;
int gListenFd = -1;
std::string gSocketPath;

std::string WithSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

bool FitsSocketPath(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A folder of this user that no one else may enter: made when missing, its mode put right when it
// is ours; refused when it is a link or belongs to someone else.
std::string PrivateFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path[0] != '/') return std::string();
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return std::string();
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return std::string();
    path += "/";
    if (!FitsSocketPath(path + kSocketName)) return std::string();
    return path;
}

bool PeerIsThisUser(int fd) {
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return false;
    return credentials.uid == geteuid();
}

bool SendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Everything the peer sends until it closes its side; false when it sends more than maxBytes or
// has not finished within millis.
bool ReceiveAll(int fd, size_t maxBytes, uint32_t millis, std::vector<uint8_t>* bytes) {
    bytes->clear();
    const uint64_t deadline = SteadyMillis() + millis;
    uint8_t buffer[1024];
    for (;;) {
        const uint64_t now = SteadyMillis();
        if (now >= deadline) return false;
        pollfd p = {fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (bytes->size() + static_cast<size_t>(n) > maxBytes) return false;
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
}

bool RuntimeFolderIsPrivate(const char* folder) {
    if (!folder || folder[0] != '/') return false;
    struct stat st;
    return lstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string InstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (RuntimeFolderIsPrivate(runtime)) {
        std::string folder = PrivateFolder(WithSlash(runtime) + "brivane");
        if (!folder.empty()) return folder;
    }
    std::string settings = SettingsFolder();
    if (settings.empty()) return std::string();
    return PrivateFolder(settings + "instance");
}

InstanceRole ClaimInstance(const std::string& folderGiven) {
    if (gLockFd >= 0) return InstanceRole::kFirst;
    const std::string folder = PrivateFolder(folderGiven);
    if (folder.empty()) return InstanceRole::kAlone;
    int lock = open((folder + kLockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) return InstanceRole::kAlone;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(lock);
        return error == EWOULDBLOCK ? InstanceRole::kOther : InstanceRole::kAlone;
    }
    // Holding the lock, whatever socket is there was left by a copy that is gone.
    const std::string path = folder + kSocketName;
    unlink(path.c_str());
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address = SocketAddress(path);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        if (listener >= 0) close(listener);
        unlink(path.c_str());
        close(lock);
        return InstanceRole::kAlone;
    }
    gLockFd = lock;
    gListenFd = listener;
    gSocketPath = path;
    return InstanceRole::kFirst;
}

void ReleaseInstance() {
    if (gListenFd >= 0) {
        close(gListenFd);
        // Still under the lock, so the socket removed is our own.
        unlink(gSocketPath.c_str());
        gListenFd = -1;
    }
    if (gLockFd >= 0) {
        close(gLockFd);
        gLockFd = -1;
    }
    gSocketPath.clear();
}

bool SendToInstance(const std::string& folderGiven, const std::vector<uint8_t>& message, std::vector<uint8_t>* answer,
                    uint32_t connectMillis, uint32_t answerMillis) {
    const std::string folder = WithSlash(folderGiven);
    if (folder.empty() || !FitsSocketPath(folder + kSocketName)) return false;
    const sockaddr_un address = SocketAddress(folder + kSocketName);
    const uint64_t deadline = SteadyMillis() + connectMillis;
    int fd = -1;
    for (;;) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        close(fd);
        if (SteadyMillis() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<uint8_t> received;
    bool ok = PeerIsThisUser(fd) && SendAll(fd, message) && shutdown(fd, SHUT_WR) == 0 &&
              ReceiveAll(fd, kMaxAnswerBytes, answerMillis, &received) && !received.empty();
    close(fd);
    if (ok && answer) *answer = std::move(received);
    return ok;
}

bool NextInstanceMessage(std::vector<uint8_t>* message, int* connection, size_t maxBytes) {
    if (gListenFd < 0 || !message || !connection) return false;
    for (;;) {
        int fd = accept4(gListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (PeerIsThisUser(fd) && ReceiveAll(fd, maxBytes, kMessageMillis, message)) {
            *connection = fd;
            return true;
        }
        close(fd);
    }
}

void AnswerInstance(int connection, const std::vector<uint8_t>& answer) {
    if (connection < 0) return;
    SendAll(connection, answer);
    close(connection);
}

}  // namespace host
