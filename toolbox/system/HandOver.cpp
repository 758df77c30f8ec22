#include "toolbox/system/HandOver.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "host/clock.h"
#include "host/files.h"
#include "host/host.h"
#include "host/instance.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr uint32_t kMessageTag = 0x4252484F;  // "BRHO"
constexpr uint32_t kAnswerTag = 0x42524841;   // "BRHA"
constexpr size_t kMessageMax = 4 + 2 + 2 + kOrvoHandPathMax + 1;
// A running copy still starting may take a while to listen and then to answer.
constexpr uint32_t kConnectMillis = 2000;
constexpr uint32_t kAnswerMillis = 5000;
// Requests kept for the event queue; a later copy waits for its answer while this many are kept.
constexpr size_t kKeptMax = 256;
// A request enters the event queue only while it leaves this many elements for the user's input,
// and one at a time, so that a burst of hand-overs never pushes a click or a key out.
constexpr int16_t kRoomForInput = 10;
// Malformed messages this soon after the box for one are folded into that box.
constexpr uint64_t kBadMessageQuietMillis = 2000;

// Filled by the serving thread, emptied by the loop.
std::mutex gKeptMutex;
std::deque<OrvoCommandRequest> gKept;
std::atomic<uint32_t> gMalformed{0};
uint64_t gQuietUntil = 0;

bool IsSwitch(const char* arg) { return (arg[0] == '/' || arg[0] == '-') && std::strlen(arg) <= 2; }

// "dir/name" as the toolbox names it: the folder in drive-letter form, then the name. A host name
// holding a backslash, or without a Macintosh spelling, has no such form.
bool ToolboxPath(const std::string& hostPath, std::string* path) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return false;
    std::string name;
    if (!OrvoNameFromHost(hostPath.substr(slash + 1), &name) || name.find('\\') != std::string::npos) return false;
    std::string folder;
    if (!OrvoFromHostPath(hostPath.substr(0, slash + 1), &folder)) return false;
    *path = folder + name;
    return true;
}

// A request is posted only as an open or print request; nothing else is ever done with its path.
void Act(const OrvoCommandRequest& request) {
    if (request.code != kOrvoHandOpen && request.code != kOrvoHandPrint) return;
    std::string path;
    if (!ToolboxPath(request.path, &path) || !OrvoPostOpenDocument(path.c_str(), request.code == kOrvoHandPrint)) {
        const std::string text = "Le fichier '" + request.path + "' est introuvable.";
        OrvoShowSystemError(text.c_str());
    }
}

// The serving thread: a request is answered "accepted" only once it is kept.
host::InstanceReply Receive(const std::vector<uint8_t>& message, std::vector<uint8_t>* answer) {
    OrvoCommandRequest request;
    const bool ok = OrvoDecodeHandOver(message, &request);
    if (ok) {
        std::lock_guard<std::mutex> lock(gKeptMutex);
        if (gKept.size() >= kKeptMax) return host::InstanceReply::kLater;
        gKept.push_back(std::move(request));
    } else {
        gMalformed.fetch_add(1);
    }
    *answer = OrvoEncodeHandOverAnswer(ok);
    return host::InstanceReply::kAnswered;
}

bool TakeKept(OrvoCommandRequest* request) {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    if (gKept.empty()) return false;
    *request = std::move(gKept.front());
    gKept.pop_front();
    return true;
}

// Whatever a former serving left belongs to no one now. Cleared before the serving thread starts,
// so that nothing it receives is cleared with it.
void ForgetFormerServing() {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    gKept.clear();
    gMalformed.store(0);
    gQuietUntil = 0;
}

void ReportMalformed() {
    if (gMalformed.exchange(0) == 0) return;
    if (host::SteadyMillis() >= gQuietUntil) OrvoShowSystemError("Mauvais message Orvo");
    gQuietUntil = host::SteadyMillis() + kBadMessageQuietMillis;
}

}  // namespace

bool OrvoPostOpenDocument(const char* path, bool print) {
    if (!path) return false;
    const char* sep = nullptr;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') sep = p;
    const char* name = sep ? sep + 1 : path;
    const size_t nameLength = std::strlen(name);
    if (nameLength == 0 || nameLength > 255) return false;
    int16_t vRefNum = 0;
    if (sep) {
        const std::string saved = OrvoCurrentFolder();
        if (!OrvoEnterFolder(std::string(path, static_cast<size_t>(sep - path + 1)).c_str())) return false;
        GetVol(nullptr, &vRefNum);
        OrvoEnterFolder(saved.c_str());
    } else {
        GetVol(nullptr, &vRefNum);
    }
    // A folder the table could not number would name another one.
    if (vRefNum <= 0) return false;
    Handle ref = NewHandleClear(sizeof(OrvoFileReference));
    Handle request = NewHandleClear(sizeof(OrvoOpenRequest));
    if (!ref || !request) {
        if (ref) DisposeHandle(ref);
        if (request) DisposeHandle(request);
        return false;
    }
    auto* file = reinterpret_cast<OrvoFileReference*>(*ref);
    file->vRefNum = vRefNum;
    file->dirID = vRefNum;
    std::memcpy(file->name, name, nameLength + 1);
    auto* r = reinterpret_cast<OrvoOpenRequest*>(*request);
    r->request = print ? kOrvoPrintRequestCode : kOrvoOpenRequestCode;
    r->fileRef = ref;
    if (PostEvent(kHighLevelEvent, reinterpret_cast<uintptr_t>(request)) != noErr) {
        OrvoDisposeOpenRequest(request);
        return false;
    }
    return true;
}

void OrvoDisposeOpenRequest(Handle request) {
    if (!request) return;
    if (*request) {
        Handle ref = reinterpret_cast<OrvoOpenRequest*>(*request)->fileRef;
        if (ref) DisposeHandle(ref);
    }
    DisposeHandle(request);
}

OrvoCommandRequest OrvoParseCommandLine(int argc, const char* const* argv) {
    OrvoCommandRequest result;
    bool print = false;
    bool pathsOnly = false;
    for (int i = 1; i < argc && argv; i++) {
        const char* arg = argv[i];
        if (!arg || !arg[0]) continue;
        if (!pathsOnly && std::strcmp(arg, "--") == 0) {
            pathsOnly = true;
            continue;
        }
        if (!pathsOnly && std::strcmp(arg, "--headless") == 0) continue;
        if (!pathsOnly && (IsSwitch(arg) || std::strncmp(arg, "--", 2) == 0)) {
            if (IsSwitch(arg) && arg[1] == 'p')
                print = true;
            else
                OrvoShowSystemError("Prm inconnu dans ligne de commande");
            continue;
        }
        result.path = arg[0] == '/' ? std::string(arg) : host::StartFolder() + arg;
    }
    if (!result.path.empty()) result.code = print ? kOrvoHandPrint : kOrvoHandOpen;
    return result;
}

std::vector<uint8_t> OrvoEncodeHandOver(const OrvoCommandRequest& request) {
    // A path cut short would name another file: it does not travel at all.
    if (request.path.size() > kOrvoHandPathMax) return {};
    OrvoWriter out;
    out.u32(kMessageTag);
    out.u16(request.code);
    out.u16(static_cast<uint16_t>(request.path.size()));
    out.raw(request.path.data(), request.path.size());
    out.u8(0);
    return out.bytes();
}

bool OrvoDecodeHandOver(const std::vector<uint8_t>& bytes, OrvoCommandRequest* request) {
    if (!request) return false;
    OrvoReader in(bytes.data(), bytes.size());
    if (in.u32() != kMessageTag) return false;
    const uint16_t code = in.u16();
    const uint16_t length = in.u16();
    if (!in.ok() || length > kOrvoHandPathMax || !in.has(static_cast<size_t>(length) + 1)) return false;
    const uint8_t* path = in.take(length);
    const uint8_t nul = in.u8();
    if (!in.ok() || !in.atEnd() || nul != 0) return false;
    std::string text(reinterpret_cast<const char*>(path), length);
    if (text.find('\0') != std::string::npos) return false;
    if (code == kOrvoHandFront) {
        if (!text.empty()) return false;
    } else if (code == kOrvoHandOpen || code == kOrvoHandPrint) {
        // Only an absolute path names one file whatever folder the receiver is in.
        if (text.size() < 2 || text[0] != '/' || text.back() == '/') return false;
    } else {
        return false;
    }
    request->code = code;
    request->path = std::move(text);
    return true;
}

std::vector<uint8_t> OrvoEncodeHandOverAnswer(bool accepted) {
    OrvoWriter out;
    out.u32(kAnswerTag);
    out.u16(accepted ? 0 : 1);
    return out.bytes();
}

bool OrvoDecodeHandOverAnswer(const std::vector<uint8_t>& bytes, bool* accepted) {
    OrvoReader in(bytes.data(), bytes.size());
    const uint32_t tag = in.u32();
    const uint16_t status = in.u16();
    if (!in.ok() || !in.atEnd() || tag != kAnswerTag || status > 1) return false;
    if (accepted) *accepted = status == 0;
    return true;
}

void OrvoHandCommandLine(const OrvoCommandRequest& request) { Act(request); }

void OrvoServeHandOvers() {
    if (!host::ServeInstance(Receive, kMessageMax, ForgetFormerServing)) return;
    ReportMalformed();
    OrvoCommandRequest request;
    while (!EventAvail(highLevelEventMask, nullptr) && OrvoEventQueueRoom() >= kRoomForInput && TakeKept(&request)) {
        host::CurrentPresenter().raiseWindow();
        Act(request);
    }
}

bool OrvoSendHandOver(const std::string& folder, const OrvoCommandRequest& request) {
    const std::vector<uint8_t> message = OrvoEncodeHandOver(request);
    std::vector<uint8_t> answer;
    bool accepted = false;
    return !message.empty() && host::SendToInstance(folder, message, &answer, kConnectMillis, kAnswerMillis) &&
           OrvoDecodeHandOverAnswer(answer, &accepted) && accepted;
}
