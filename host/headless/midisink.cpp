// The headless MIDI sink: what the program would have played, recorded for the tests to read.
#include <cstring>
#include <mutex>

#include "host/headless/headless.h"

namespace host::headless {
namespace {

// A device's handle is its index in gDevices plus one, which leaves 0 free to mean no handle.
struct SinkDevice {
    std::string name;
    bool open = false;
};

// Guards the device list, the log, the failure codes and gDevicesSet together, so the log's order
// is the order in which operations succeeded.
std::mutex gMidiMutex;
std::vector<SinkDevice> gDevices;
std::vector<MidiRecord> gLog;
// Indexed by MidiOperation; a code other than 0 is returned to the caller as it stands.
uint32_t gFailures[kMidiOperationCount] = {};
// False asks EnsureDevices to build the default list. An empty gDevices could not say this, since
// a test may want a list with no devices.
bool gDevicesSet = false;

// With gMidiMutex held.
void EnsureDevices() {
    if (gDevicesSet) return;
    gDevices.clear();
    for (int32_t i = 0; i < kMidiPortCount; i++) gDevices.push_back(SinkDevice{MidiPortName(i), false});
    gDevicesSet = true;
}

// The device a handle names while it is open, else -1. With gMidiMutex held.
int32_t OpenDevice(MidiOutHandle handle) {
    EnsureDevices();
    // Handle 1 gives device 0. The upper bound also catches a handle left over from a longer list
    // that SetMidiDevices has replaced.
    if (handle == 0 || handle > gDevices.size()) return -1;
    const auto device = static_cast<int32_t>(handle - 1);
    return gDevices[device].open ? device : -1;
}

// Call with gMidiMutex held. The clock is read once and both times derive from it, so they cannot
// disagree: 1234567890 ns is logged as 1234 ms.
void Record(MidiRecord::Kind kind, int32_t device, const uint8_t* bytes = nullptr, size_t count = 0) {
    const uint64_t nanos = MonotonicNanos();
    MidiRecord rec{kind, nanos / 1000000, nanos, device, {}};
    if (bytes) rec.bytes.assign(bytes, bytes + count);
    gLog.push_back(std::move(rec));
}

int32_t DeviceCount() {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    EnsureDevices();
    return static_cast<int32_t>(gDevices.size());
}

bool DeviceName(int32_t device, char* name, size_t size) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    EnsureDevices();
    if (!name || size == 0 || device < 0 || device >= static_cast<int32_t>(gDevices.size())) return false;
    // strncpy adds no terminator when it cuts a name short, so the last byte is set by hand: a
    // five-letter name in a buffer of 4 gives its first three letters.
    std::strncpy(name, gDevices[device].name.c_str(), size - 1);
    name[size - 1] = '\0';
    return true;
}

uint32_t Open(int32_t device, MidiOutHandle* handle) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    EnsureDevices();
    // Past this check the handle is set to 0 at once, so that after any later failure the caller
    // holds a value that OpenDevice refuses.
    if (!handle) return kMidiErrInvalidParam;
    *handle = 0;
    if (gFailures[kMidiOpenOp]) return gFailures[kMidiOpenOp];
    if (device < 0 || device >= static_cast<int32_t>(gDevices.size())) return kMidiErrBadDevice;
    // An open device stays with its first opener until Close.
    if (gDevices[device].open) return kMidiErrAllocated;
    gDevices[device].open = true;
    *handle = static_cast<MidiOutHandle>(device + 1);
    Record(MidiRecord::kOpen, device);
    return kMidiNoError;
}

// Shared by short and long messages, which differ only in the form check. A bad handle is reported
// ahead of a failure set by the test, and that ahead of a malformed message; none of the three is
// logged.
uint32_t Send(MidiRecord::Kind kind, MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    const int32_t device = OpenDevice(handle);
    if (device < 0) return kMidiErrInvalidHandle;
    if (gFailures[kMidiSendOp]) return gFailures[kMidiSendOp];
    const bool wellFormed =
        kind == MidiRecord::kShort ? IsShortMidiMessage(bytes, count) : IsLongMidiMessage(bytes, count);
    if (!wellFormed) return kMidiErrInvalidParam;
    Record(kind, device, bytes, count);
    return kMidiNoError;
}

uint32_t SendShort(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    return Send(MidiRecord::kShort, handle, bytes, count);
}

uint32_t SendLong(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    return Send(MidiRecord::kLong, handle, bytes, count);
}

// Leaves the device open; the only effect is the log entry.
uint32_t Reset(MidiOutHandle handle) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    const int32_t device = OpenDevice(handle);
    if (device < 0) return kMidiErrInvalidHandle;
    if (gFailures[kMidiResetOp]) return gFailures[kMidiResetOp];
    Record(MidiRecord::kReset, device);
    return kMidiNoError;
}

uint32_t Close(MidiOutHandle handle) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    const int32_t device = OpenDevice(handle);
    if (device < 0) return kMidiErrInvalidHandle;
    // Tested before the flag is cleared, so after a failed close the handle still works and can be
    // closed again.
    if (gFailures[kMidiCloseOp]) return gFailures[kMidiCloseOp];
    gDevices[device].open = false;
    Record(MidiRecord::kClose, device);
    return kMidiNoError;
}

const MidiOutput kSink = {
    .name = "headless",
    .deviceCount = DeviceCount,
    .deviceName = DeviceName,
    .open = Open,
    .sendShort = SendShort,
    .sendLong = SendLong,
    .reset = Reset,
    .close = Close,
};

}  // namespace

const MidiOutput& Midi() { return kSink; }

std::vector<MidiRecord> MidiLog() {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    return gLog;
}

void ClearMidiLog() {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    gLog.clear();
}

// The new devices start closed, so handles from the old list are refused until a device with that
// number is opened again. The log and the failure codes stay.
void SetMidiDevices(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    gDevices.clear();
    for (const std::string& n : names) gDevices.push_back(SinkDevice{n, false});
    // Set even for an empty list, or EnsureDevices would bring the defaults back.
    gDevicesSet = true;
}

void SetMidiFailure(MidiOperation op, uint32_t code) {
    // The operation is used as an array index below.
    if (op < 0 || op >= kMidiOperationCount) return;
    std::lock_guard<std::mutex> lock(gMidiMutex);
    gFailures[op] = code;
}

void ResetMidi() {
    std::lock_guard<std::mutex> lock(gMidiMutex);
    // With the flag cleared, EnsureDevices discards the current list and builds the defaults, all
    // closed.
    gDevicesSet = false;
    EnsureDevices();
    gLog.clear();
    for (uint32_t& f : gFailures) f = 0;
}

}  // namespace host::headless
