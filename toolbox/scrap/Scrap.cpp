// The scrap is one handle of entries, each a type, the entry length (data length + 4), the data
// length and the data, in native order as the published layout has it.
#include "toolbox/scrap/Scrap.h"

#include <array>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/macroman.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/system/SysError.h"

namespace {

// Holds typed data in one memory block and trades its text with the host's clipboard. PutScrap
// appends entries, GetScrap walks them from the start, and ZeroScrap empties the block. Export
// sends the first text entry out as UTF-8; import replaces the whole scrap with the clipboard's
// text. Both share a change counter and the last exchanged text, which keep the same text from
// going back and forth. Separate calls convert between Mac and ANSI codes through one pair of
// tables.
constexpr int32_t kEntryHeader = 12;
constexpr ResType kTextType = 0x54455854;  // 'TEXT'

Handle gScrap = nullptr;
// Bytes covered by complete entries: where the next entry goes and where the walk ends.
int32_t gUsed = 0;
// Bumped by every change, so that an exchange with the clipboard knows whether the scrap moved.
uint32_t gChanges = 0;
uint32_t gChangesAtExchange = 0;
// Needed besides the counters, which are equal after a reset although nothing has been exchanged
// yet.
bool gExchanged = false;
std::string gLastExchanged;  // the clipboard's text, UTF-8, as last given or taken

bool MakeScrap() {
    if (!gScrap) {
        gScrap = NewHandle(0);
        gUsed = 0;
    }
    return gScrap != nullptr;
}

// Entries are not padded, so a header can fall on an odd offset: after 3 bytes of data the next
// one starts at 15. Hence memcpy rather than an int32_t pointer.
int32_t ReadInt(int32_t at) {
    int32_t v = 0;
    std::memcpy(&v, *gScrap + at, 4);
    return v;
}

void WriteInt(int32_t at, int32_t v) { std::memcpy(*gScrap + at, &v, 4); }

// Codes 128-255 paired by character where both sets have it; the rest paired as the published
// tables pair them.
struct Tables {
    std::array<uint8_t, 256> macToAnsi{};
    std::array<uint8_t, 256> ansiToMac{};
};

const Tables& CodeTables() {
    static const Tables tables = [] {
        static constexpr uint8_t kUnpaired[][2] = {
            {0xAD, 0x8D}, {0xB0, 0x8E}, {0xB2, 0x8F}, {0xB3, 0x90}, {0xB6, 0xF0}, {0xB7, 0x9D}, {0xB8, 0x8A},
            {0xB9, 0x9E}, {0xBA, 0x9A}, {0xBD, 0xDE}, {0xC3, 0x80}, {0xC5, 0x81}, {0xC6, 0xD0}, {0xD7, 0xAD},
            {0xDA, 0xFD}, {0xDE, 0xFE}, {0xDF, 0xBE}, {0xF0, 0xD7}, {0xF5, 0xA6}, {0xF9, 0xB2}, {0xFA, 0xB3},
            {0xFB, 0xDD}, {0xFD, 0xB9}, {0xFE, 0xBC}, {0xFF, 0xBD},
        };
        Tables t;
        for (int c = 0; c < 128; c++) t.macToAnsi[c] = t.ansiToMac[c] = static_cast<uint8_t>(c);
        for (int mac = 128; mac < 256; mac++) {
            const uint32_t u = host::MacRomanToUnicode(static_cast<uint8_t>(mac));
            for (int ansi = 128; ansi < 256; ansi++) {
                if (host::Cp1252ToUnicode(static_cast<uint8_t>(ansi)) != u) continue;
                t.macToAnsi[mac] = static_cast<uint8_t>(ansi);
                t.ansiToMac[ansi] = static_cast<uint8_t>(mac);
            }
        }
        // Runs after the matching by character, so these pairs win over it. The first makes Mac
        // 0xAD give ANSI 0x8D, and 0x8D give 0xAD back.
        for (const auto& pair : kUnpaired) {
            t.macToAnsi[pair[0]] = pair[1];
            t.ansiToMac[pair[1]] = pair[0];
        }
        return t;
    }();
    return tables;
}

Ptr CopyToPtr(const std::string& text) {
    Ptr p = NewPtr(static_cast<Size>(text.size() + 1));
    if (!p) return nullptr;
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

// The first 'TEXT' entry's bytes; false when there is none or it is empty.
bool ScrapText(std::string* text) {
    // With no destination handle GetScrap copies nothing and only reports where the data lie
    // inside gScrap.
    int32_t offset = 0;
    const int32_t length = GetScrap(nullptr, kTextType, &offset);
    if (length <= 0) return false;
    text->assign(*gScrap + offset, static_cast<size_t>(length));
    return true;
}

// The desktop keeps lines ending in LF; the scrap ends them in CR.
std::string MacToDesktop(const std::string& mac) {
    std::string lines(mac);
    for (char& c : lines)
        if (c == '\r') c = '\n';
    // A NUL would end the text for the clipboard's C string.
    lines = lines.substr(0, lines.find('\0'));
    return host::MacRomanToUtf8(lines.c_str());
}

std::string DesktopToMac(const std::string& utf8) {
    std::string mac = host::Utf8ToMacRomanLossy(utf8, '?');
    std::string lines;
    lines.reserve(mac.size());
    for (size_t i = 0; i < mac.size() && lines.size() < static_cast<size_t>(kOrvoMaxClipboardText); i++) {
        // Drops the CR of a CR LF pair; the LF then becomes the single CR. The length limit counts
        // characters after this folding.
        if (mac[i] == '\r' && i + 1 < mac.size() && mac[i + 1] == '\n') continue;
        lines += mac[i] == '\n' ? '\r' : mac[i];
    }
    return lines;
}

}  // namespace

int32_t ZeroScrap() {
    if (gScrap) DisposeHandle(gScrap);
    gScrap = NewHandle(0);
    gUsed = 0;
    gChanges++;
    return 0;
}

int32_t PutScrap(int32_t length, ResType type, const void* source) {
    if (length < 0 || (length > 0 && !source) || !MakeScrap()) return -1;
    // Written as a subtraction because adding the three sizes could overflow int32_t. With 100
    // bytes used, the longest data accepted are 2147483535 bytes.
    if (length > INT32_MAX - kEntryHeader - gUsed) return -1;
    const int32_t at = gUsed;
    SetHandleSize(gScrap, at + kEntryHeader + length);
    if (MemError() != noErr) {
        OrvoShowSystemError("ScrapManager: Putscrap: SetHandle Size Error");
        return -1;
    }
    WriteInt(at, static_cast<int32_t>(type));
    // Counts the data length field as well as the data: 5 bytes of data store 9 here and 5 in the
    // next field, and the entry takes 17 bytes in all.
    WriteInt(at + 4, length + 4);
    WriteInt(at + 8, length);
    if (length > 0) std::memcpy(*gScrap + at + kEntryHeader, source, static_cast<size_t>(length));
    // Moved only once the entry is complete, so a failed resize leaves the earlier entries as the
    // whole scrap.
    gUsed = at + kEntryHeader + length;
    gChanges++;
    return 0;
}

// Returns the data length of the first entry of the type, or a negative error. The offset points
// past the header and stays -1 when nothing matches; it is already set if resizing dest then
// fails.
int32_t GetScrap(Handle dest, ResType type, int32_t* offset) {
    if (offset) *offset = -1;
    if (!MakeScrap()) return noTypeErr;
    for (int32_t at = 0; at + kEntryHeader <= gUsed;) {
        const int32_t length = ReadInt(at + 8);
        // A length that does not fit in the used bytes ends the walk, before it can lead to a read
        // past the entries.
        if (length < 0 || length > gUsed - at - kEntryHeader) break;
        if (static_cast<ResType>(ReadInt(at)) == type) {
            if (offset) *offset = at + kEntryHeader;
            if (dest) {
                SetHandleSize(dest, length);
                if (MemError() != noErr) return memFullErr;
                if (length > 0) std::memcpy(*dest, *gScrap + at + kEntryHeader, static_cast<size_t>(length));
            }
            return length;
        }
        at += kEntryHeader + length;
    }
    return noTypeErr;
}

uint8_t OrvoMacToAnsiChar(uint8_t code) { return CodeTables().macToAnsi[code]; }
uint8_t OrvoAnsiToMacChar(uint8_t code) { return CodeTables().ansiToMac[code]; }

Ptr OrvoMacToAnsiText(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            out += "\r\n";
            continue;
        }
        out += static_cast<char>(OrvoMacToAnsiChar(static_cast<uint8_t>(*p)));
    }
    return CopyToPtr(out);
}

Ptr OrvoAnsiToMacText(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != '\n') out += static_cast<char>(OrvoAnsiToMacChar(static_cast<uint8_t>(*p)));
    return CopyToPtr(out);
}

void OrvoExportScrapText() {
    const host::Clipboard* clipboard = host::Current().clipboard;
    if (!clipboard || !clipboard->setText) return;
    // Text just imported or already exported is not sent again until PutScrap or ZeroScrap changes
    // the scrap.
    if (gExchanged && gChanges == gChangesAtExchange) return;
    std::string mac;
    if (!ScrapText(&mac)) return;
    const std::string utf8 = MacToDesktop(mac);
    if (!clipboard->setText(utf8)) return;
    // Recorded only after the clipboard took the text, so a refused export is tried again on the
    // next call.
    gExchanged = true;
    gLastExchanged = utf8;
    gChangesAtExchange = gChanges;
}

void OrvoImportScrapText() {
    const host::Clipboard* clipboard = host::Current().clipboard;
    std::string utf8;
    if (!clipboard || !clipboard->getText || !clipboard->getText(&utf8)) return;
    // Unchanged clipboard text leaves the scrap alone, which also keeps its entries of other
    // types.
    if (gExchanged && utf8 == gLastExchanged) return;
    const std::string mac = DesktopToMac(utf8);
    ZeroScrap();
    if (PutScrap(static_cast<int32_t>(mac.size()), kTextType, mac.data()) != 0) return;
    gExchanged = true;
    gLastExchanged = utf8;
    // Taken after ZeroScrap and PutScrap have both raised the counter; an earlier value would make
    // the next export send the imported text back.
    gChangesAtExchange = gChanges;
}

void OrvoResetScrap() {
    // Made at once, so that a test counting handles sees the scrap's among those it starts with.
    if (gScrap) DisposeHandle(gScrap);
    gScrap = NewHandle(0);
    gUsed = 0;
    gChanges = gChangesAtExchange = 0;
    gExchanged = false;
    gLastExchanged.clear();
}
