// Open and print requests: what the command line asks for, the message a later copy of the program
// hands to the running one, and the high-level event (kind 23) the request becomes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/MacTypes.h"

enum : uint32_t {
    kOrvoOpenRequestCode = 0x15620001,
    kOrvoPrintRequestCode = 0x15620002,
};

// A kind-23 event's message is a handle to this record; fileRef a handle to an OrvoFileReference.
struct OrvoOpenRequest {
    uint32_t request;  // kOrvoOpenRequestCode or kOrvoPrintRequestCode
    Handle fileRef;
};

struct OrvoFileReference {
    int16_t vRefNum;  // the folder's number in the folder table (Files.h)
    int32_t dirID;    // the same number
    char name[256];   // NUL-terminated
};

// Builds the request for a toolbox path (drive-letter form; a bare name is in the current folder)
// and posts it as a kind-23 event; the current folder is left as it was. False, with nothing posted
// and nothing kept, when the folder cannot be entered, the name is empty or longer than 255 bytes,
// or the event cannot be posted.
bool OrvoPostOpenDocument(const char* path, bool print);
// Frees an event's request and its file reference (an event the application does not take).
void OrvoDisposeOpenRequest(Handle request);

// The hand-over: what a copy asks of the running one.
enum : uint16_t {
    kOrvoHandFront = 1,  // come to the front; every request also does
    kOrvoHandOpen = 2,
    kOrvoHandPrint = 3,
};
// The longest path that travels, without its NUL.
constexpr size_t kOrvoHandPathMax = 4096;

struct OrvoCommandRequest {
    uint16_t code = kOrvoHandFront;  // kOrvoHandOpen or kOrvoHandPrint when a path was given
    std::string path;                // absolute host path; empty when none was given
};

// The arguments after the program's name. "/p" or "-p" asks for printing; any other switch of that
// shape, and any "--" switch but "--headless" (the backend's), shows "Prm inconnu dans ligne de
// commande" and the rest is still read; after "--" every argument is a path. A later path replaces
// an earlier one; a relative path is taken from the folder the program started in.
OrvoCommandRequest OrvoParseCommandLine(int argc, const char* const* argv);

// The message's bytes, big-endian: a 4-byte tag, the request code (16 bits), the path's length
// (16 bits, at most kOrvoHandPathMax), the path and its NUL. Empty for a longer path, which is never
// cut short.
std::vector<uint8_t> OrvoEncodeHandOver(const OrvoCommandRequest& request);
// False for anything but a whole message: an unknown code, a path missing for a request or given
// for "front", not absolute, over-long, holding a NUL or not ending with one, bytes left over.
bool OrvoDecodeHandOver(const std::vector<uint8_t>& bytes, OrvoCommandRequest* request);
// The running copy's answer: accepted or refused. False when the bytes are no answer.
std::vector<uint8_t> OrvoEncodeHandOverAnswer(bool accepted);
bool OrvoDecodeHandOverAnswer(const std::vector<uint8_t>& bytes, bool* accepted);

// This copy's own command line, taken as a later copy's would be: the request is posted.
void OrvoHandCommandLine(const OrvoCommandRequest& request);
// The running copy, from its loop. The first call starts serving the socket on a thread of its own,
// which answers each later copy as soon as its request is kept (boxes and the loop never hold it
// up). Each call then acts on kept requests (the window comes to the front, a request is posted)
// while the event queue has room for them beside the user's input, one queued request at a time. A
// message that is not one shows "Mauvais message Orvo", once for a flood of them.
void OrvoServeHandOvers();
// A later copy: hands the request to the running copy in folder. True once that copy accepted it.
bool OrvoSendHandOver(const std::string& folder, const OrvoCommandRequest& request);
