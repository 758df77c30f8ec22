// One running copy per user: the first copy holds a lock in a folder only this user can enter and
// listens on a Unix-domain socket beside it; a later copy connects, hands over a message and waits
// for the answer. Only a peer of the same user is ever heard, in either direction. The bytes are
// the toolbox's own; this layer only carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// $XDG_RUNTIME_DIR/brivane/ when the runtime folder is this user's alone, else "instance/" in the
// settings folder; made when missing and kept private (mode 0700). Empty when no such folder can be
// had: a folder of another user, a link, or a path too long for a socket.
std::string InstanceFolder();

enum class InstanceRole {
    kFirst,  // this copy holds the lock and listens
    kOther,  // another copy holds the lock: hand over to it
    kAlone,  // the folder, the lock or the socket cannot be had: run on our own
};

// Takes the lock in folder (one from InstanceFolder, or a test's private folder). The first copy
// removes a socket left by a copy that ended without cleaning up, and listens.
InstanceRole ClaimInstance(const std::string& folder);
// Gives up the lock and the socket (exit routines; a later ClaimInstance may take them again).
void ReleaseInstance();

// A later copy: sends message to the copy listening in folder and waits for its answer, trying to
// connect for up to connectMillis while that copy may still be starting, and waiting answerMillis
// for the answer. False when no copy of this user answered.
bool SendToInstance(const std::string& folder, const std::vector<uint8_t>& message, std::vector<uint8_t>* answer,
                    uint32_t connectMillis, uint32_t answerMillis);

// What a handler makes of a whole message: answered (the answer is sent and the connection closed),
// or not yet, when the message cannot be kept now; it is offered again shortly, and the peer waits.
enum class InstanceReply { kAnswered, kLater };
using InstanceHandler = InstanceReply (*)(const std::vector<uint8_t>& message, std::vector<uint8_t>* answer);

// The first copy: from now until ReleaseInstance the socket is served on a thread of its own, so
// that neither the program's loop nor a box it shows ever holds a later copy up. Connections of
// other users, messages over maxBytes and peers that stall are closed unanswered; a bounded number
// of connections is read at once, the rest wait to be accepted. handler runs on that thread with
// each whole message. False when this copy does not listen; a call while serving changes nothing.
// beforeStart (may be null) runs just before the serving begins, so that what the handler fills can
// be made ready before the first message can arrive.
bool ServeInstance(InstanceHandler handler, size_t maxBytes, void (*beforeStart)());

}  // namespace host
