// The recent-scores list: the album value under a key, in the stored layout of 946 bytes.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>

#include "album.h"
#include "services.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/scrap/Scrap.h"

namespace {

// A slot starts with two bytes of vRefNum and four of dirID, then come the path and the name, each
// in a field of fixed size.
constexpr size_t kSlotPath = 6;
constexpr size_t kSlotName = kSlotPath + kRecentPathSize;

// The first two bytes hold the count, so slot 0 starts at byte 2.
size_t SlotOffset(int16_t i) { return 2 + static_cast<size_t>(i) * kRecentSlotSize; }

void CopyField(char* dest, const uint8_t* src, size_t size) {
    std::memcpy(dest, src, size);
    // A field the file filled to its end still ends inside it.
    dest[size - 1] = 0;
}

// Clears the whole field first, so nothing stale is stored after the text. Text that is too long
// is cut to leave a final zero, and null gives an empty field.
void PutText(uint8_t* dest, const char* text, size_t size) {
    std::memset(dest, 0, size);
    if (text) std::memcpy(dest, text, std::min(std::strlen(text), size - 1));
}

// Case is ignored: "Duo.mus" and "DUO.MUS" are one entry. Returns -1 when the name is absent.
int16_t IndexOfName(const RecentScoreList& list, const char* name) {
    for (int16_t i = 0; i < list.count; i++)
        if (strcasecmp(list.entries[i].name, name) == 0) return i;
    return -1;
}

// strchr also finds the string's own terminator, hence the separate test for zero.
bool IsMenuMeta(char c) { return std::strchr("!(-/;<>", c) != nullptr && c != 0; }

}  // namespace

// Accepts a single name within a folder: null, empty, the two dot names and anything with a
// separator of any platform are refused.
bool IsPlainFileName(const char* name) {
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\:") == nullptr;
}

// On failure the caller still gets an empty list, which AddRecentScore relies on.
bool GetRecentScoreList(const char* key, RecentScoreList* list) {
    *list = RecentScoreList{};
    uint8_t bytes[kRecentListSize];
    int32_t length = 0;
    // A value of another size is not a list this program wrote.
    if (!GetAlbumValue(key, bytes, kRecentListSize, &length) || length != kRecentListSize) return false;
    // Low byte first: 3 and 0 give 3. Two bytes of 255 give -1, which counts as an empty list.
    const int16_t stored = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    const int16_t count = std::clamp<int16_t>(stored, 0, kMaxRecentScores);
    for (int16_t i = 0; i < count; i++) {
        const uint8_t* slot = bytes + SlotOffset(i);
        // The target index moves on only after a plain name, so a rejected slot is overwritten by
        // the next one and the list has no gaps.
        RecentScore& e = list->entries[list->count];
        e.vRefNum = static_cast<int16_t>(slot[0] | slot[1] << 8);
        e.dirID = static_cast<int32_t>(static_cast<uint32_t>(slot[2]) | static_cast<uint32_t>(slot[3]) << 8 |
                                       static_cast<uint32_t>(slot[4]) << 16 | static_cast<uint32_t>(slot[5]) << 24);
        CopyField(e.path, slot + kSlotPath, kRecentPathSize);
        CopyField(e.name, slot + kSlotName, kRecentNameSize);
        if (IsPlainFileName(e.name)) list->count++;
    }
    // Wipes what a rejected last slot may have left beyond the count.
    for (int16_t i = list->count; i < kMaxRecentScores; i++) list->entries[i] = RecentScore{};
    return true;
}

// The value has its full size whatever the count, since the reader refuses another length. Unused
// slots are stored as zeros.
bool SetRecentScoreList(const char* key, const RecentScoreList& list) {
    uint8_t bytes[kRecentListSize] = {};
    const int16_t count = std::clamp<int16_t>(list.count, 0, kMaxRecentScores);
    bytes[0] = static_cast<uint8_t>(count);
    bytes[1] = static_cast<uint8_t>(count >> 8);
    for (int16_t i = 0; i < count; i++) {
        const RecentScore& e = list.entries[i];
        uint8_t* slot = bytes + SlotOffset(i);
        slot[0] = static_cast<uint8_t>(e.vRefNum);
        slot[1] = static_cast<uint8_t>(static_cast<uint16_t>(e.vRefNum) >> 8);
        for (int b = 0; b < 4; b++) slot[2 + b] = static_cast<uint8_t>(static_cast<uint32_t>(e.dirID) >> (8 * b));
        PutText(slot + kSlotPath, e.path, kRecentPathSize);
        PutText(slot + kSlotName, e.name, kRecentNameSize);
    }
    return SetAlbumValue(key, bytes, kRecentListSize);
}

bool AddRecentScore(const char* key, const char* name, int16_t vRefNum, const char* path, int32_t dirID) {
    if (!path) path = "";
    // A cut name or folder would later open another file, or none.
    if (!IsPlainFileName(name) || std::strlen(name) >= kRecentNameSize || std::strlen(path) >= kRecentPathSize)
        return false;
    RecentScoreList list;
    // The result is ignored: with no readable list, the new score starts one.
    GetRecentScoreList(key, &list);
    const int16_t found = IndexOfName(list, name);
    if (found >= 0) {
        // The known entry changes places with the first and the others stay put: adding C to A, B,
        // C, D gives C, B, A, D.
        std::swap(list.entries[0], list.entries[found]);
    } else {
        // Runs from the end so that no entry is overwritten before it is copied. In a full list
        // the last one drops out.
        for (int16_t i = kMaxRecentScores - 1; i > 0; i--) list.entries[i] = list.entries[i - 1];
        if (list.count < kMaxRecentScores) list.count++;
    }
    RecentScore& first = list.entries[0];
    first = RecentScore{};
    first.vRefNum = vRefNum;
    first.dirID = dirID;
    // Both lengths were checked above, so these copies fit their fields.
    std::strcpy(first.path, path);
    std::strcpy(first.name, name);
    return SetRecentScoreList(key, list);
}

void RemoveRecentScore(const char* key, const char* name) {
    RecentScoreList list;
    if (!name || !GetRecentScoreList(key, &list)) return;
    const int16_t found = IndexOfName(list, name);
    if (found < 0) return;
    for (int16_t i = found; i + 1 < list.count; i++) list.entries[i] = list.entries[i + 1];
    list.count--;
    // After the decrement the count is the index of the freed last entry.
    list.entries[list.count] = RecentScore{};
    SetRecentScoreList(key, list);
}

bool GetRecentScore(const char* key, int16_t* item, int16_t firstItem, char* name, int16_t* vRefNum, int32_t* dirID,
                    char* path) {
    RecentScoreList list;
    if (!item || *item < firstItem || !GetRecentScoreList(key, &list)) return false;
    // With firstItem 10 and three scores, items 10 to 12 are scores and 13 is the separator. Item
    // 14 becomes 10, its number without the block.
    if (*item >= firstItem + list.count) {
        // The items after the block keep the numbers they have without it (the separator counts).
        *item = static_cast<int16_t>(*item - (list.count + 1));
        return false;
    }
    const RecentScore& e = list.entries[*item - firstItem];
    // The caller's buffers must hold kRecentNameSize and kRecentPathSize bytes. A null pointer
    // skips that result.
    if (name) std::strcpy(name, e.name);
    if (path) std::strcpy(path, e.path);
    if (vRefNum) *vRefNum = e.vRefNum;
    if (dirID) *dirID = e.dirID;
    return true;
}

void AddRecentScoresToMenu(const char* key, MenuHandle menu, int16_t position) {
    RecentScoreList list;
    if (!menu || position < 1 || !GetRecentScoreList(key, &list)) return;
    // Removes an earlier block but spares the menu's last item: with 12 items and position 10, two
    // deletions leave the old item 12 at 10. The menu must therefore have just one item of its own
    // from position on.
    for (int16_t n = CountMItems(menu) - position; n > 0; n--) DelMenuItem(menu, position);
    // The separator goes in first, and each score is then inserted before it, so it ends up
    // between the scores and the last item.
    InsMenuItem(menu, "(-", static_cast<int16_t>(position - 1));
    const std::string prefix = GetStrText(kRecentScorePrefixText);
    for (int16_t i = 0; i < list.count; i++) {
        std::string text = prefix + list.entries[i].name;
        // The prefix's first two characters may be meta-characters; a name's never are.
        for (size_t c = std::min<size_t>(2, prefix.size()); c < text.size(); c++)
            if (IsMenuMeta(text[c])) text[c] = ' ';
        // Short of memory the name goes in unconverted rather than shifting the items after it.
        Ptr mac = OrvoAnsiToMacText(text.c_str());
        InsMenuItem(menu, mac ? mac : text.c_str(), static_cast<int16_t>(position + i - 1));
        if (mac) DisposePtr(mac);
    }
}
