#include "host/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/clock.h"
#include "host/host.h"
#include "host/signals.h"

namespace host {
namespace {

constexpr char kLockName[] = "lock";
constexpr char kSocketName[] = "socket";
// A peer of this user sends its whole message at once; one that stalls longer is dropped, so that the
// first copy's loop is never held up for long.
constexpr uint32_t kMessageMillis = 500;
// A whole message not yet kept waits this long at most; its sender has given up by then.
constexpr uint32_t kKeptMillis = 10000;
// How often a message that could not be kept is offered again.
constexpr int kRetryMillis = 10;
// Connections read at once; further ones wait in the backlog until a slot is free.
constexpr size_t kMaxConnections = 32;
constexpr int kBacklog = 128;
constexpr size_t kMaxAnswerBytes = 4096;

int gLockFd = -1;
int gListenFd = -1;
std::string gSocketPath;

// The serving thread, and the pipe that tells it to stop. Never destroyed while it runs, so that
// an exit without ReleaseInstance cannot end in std::terminate.
std::thread* gServer = nullptr;
int gWake[2] = {-1, -1};
std::mutex gServerMutex;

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
        // Asked to end while waiting: the wait ends with it.
        if (now >= deadline || EndSignalPending()) return false;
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

struct Connection {
    int fd = -1;
    uint64_t deadline = 0;
    bool whole = false;  // the peer closed its side: the message is complete
    std::vector<uint8_t> bytes;
};

// Reads what has arrived without waiting; false once the connection is of no more use.
bool ReadAvailable(Connection* c, size_t maxBytes) {
    uint8_t buffer[1024];
    for (;;) {
        ssize_t n = recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) {
            c->whole = true;
            c->deadline = SteadyMillis() + kKeptMillis;
            return true;
        }
        if (c->bytes.size() + static_cast<size_t>(n) > maxBytes) return false;
        c->bytes.insert(c->bytes.end(), buffer, buffer + n);
    }
}

void Serve(int listener, int wake, InstanceHandler handler, size_t maxBytes) {
    // End signals belong to the main thread, which acts on them.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    for (;;) {
        polled.clear();
        polled.push_back({wake, POLLIN, 0});
        const bool accepting = connections.size() < kMaxConnections;
        polled.push_back({accepting ? listener : -1, POLLIN, 0});
        const uint64_t now = SteadyMillis();
        int timeout = -1;
        for (const Connection& c : connections) {
            polled.push_back({c.whole ? -1 : c.fd, POLLIN, 0});
            const int left = c.deadline > now ? static_cast<int>(c.deadline - now) : 0;
            const int wait = c.whole ? std::min(left, kRetryMillis) : left;
            if (timeout < 0 || wait < timeout) timeout = wait;
        }
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) return;
        if (polled[0].revents) break;
        for (size_t i = 0; i < connections.size(); i++) {
            Connection& c = connections[i];
            if (!c.whole && polled[i + 2].revents && !ReadAvailable(&c, maxBytes)) c.deadline = 0;
        }
        while (accepting && connections.size() < kMaxConnections) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (!PeerIsThisUser(fd)) {
                close(fd);
                continue;
            }
            Connection c;
            c.fd = fd;
            c.deadline = SteadyMillis() + kMessageMillis;
            // A peer may have sent and closed already.
            if (ReadAvailable(&c, maxBytes))
                connections.push_back(std::move(c));
            else
                close(fd);
        }
        const uint64_t after = SteadyMillis();
        for (size_t i = 0; i < connections.size();) {
            Connection& c = connections[i];
            bool done = after >= c.deadline;
            if (!done && c.whole) {
                std::vector<uint8_t> answer;
                if (handler(c.bytes, &answer) == InstanceReply::kAnswered) {
                    send(c.fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                    done = true;
                }
            }
            if (done) {
                close(c.fd);
                connections.erase(connections.begin() + static_cast<long>(i));
            } else {
                i++;
            }
        }
    }
    for (Connection& c : connections) close(c.fd);
}

// A forked child has no serving thread, and must never stop its parent's.
void ForgetServingInChild() {
    gServer = nullptr;
    for (int& fd : gWake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void StopServing() {
    std::lock_guard<std::mutex> lock(gServerMutex);
    if (!gServer) return;
    const char stop = 1;
    while (write(gWake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    gServer->join();
    delete gServer;
    gServer = nullptr;
    close(gWake[0]);
    close(gWake[1]);
    gWake[0] = gWake[1] = -1;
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
        listen(listener, kBacklog) != 0) {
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
    StopServing();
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
        // Not blocking: a full backlog would otherwise hold the connect past any deadline.
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const int flags = fcntl(fd, F_GETFL);
            if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) break;
        }
        close(fd);
        if (SteadyMillis() >= deadline || EndSignalPending()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<uint8_t> received;
    bool ok = PeerIsThisUser(fd) && SendAll(fd, message) && shutdown(fd, SHUT_WR) == 0 &&
              ReceiveAll(fd, kMaxAnswerBytes, answerMillis, &received) && !received.empty();
    close(fd);
    if (ok && answer) *answer = std::move(received);
    return ok;
}

bool ServeInstance(InstanceHandler handler, size_t maxBytes, void (*beforeStart)()) {
    std::lock_guard<std::mutex> lock(gServerMutex);
    if (gListenFd < 0 || !handler) return false;
    if (gServer) return true;
    static const bool kForkHandled = pthread_atfork(nullptr, nullptr, ForgetServingInChild) == 0;
    (void)kForkHandled;
    if (pipe2(gWake, O_CLOEXEC) != 0) {
        gWake[0] = gWake[1] = -1;
        return false;
    }
    if (beforeStart) beforeStart();
    gServer = new std::thread(Serve, gListenFd, gWake[0], handler, maxBytes);
    return true;
}

}  // namespace host
