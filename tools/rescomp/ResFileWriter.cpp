/*
 * Turns a list of resources into the bytes of one resource file. It first checks ids and names,
 * then lays the contents end to end as length-prefixed blocks, and finally builds the map from the
 * type list, the reference lists and the names. Counts and offsets that are known late are written
 * as zeros and patched afterwards. The caller's file is assigned only at the end, so a failure
 * leaves it untouched.
 */
#include "tools/rescomp/ResFileWriter.h"

#include <set>
#include <utility>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/resources/MapKeystream.h"
#include "toolbox/resources/ResFileLayout.h"

using namespace orvo_res;

namespace {
// The data area starts after the header and the 240 bytes the classic layout keeps free.
constexpr uint32_t kDataStart = 256;
}  // namespace

bool OrvoWriteResFile(const std::vector<OrvoResource>& resources, std::vector<uint8_t>* file, std::string* error) {
    std::vector<ResType> types;
    std::set<std::pair<ResType, int16_t>> seen;
    for (const auto& r : resources) {
        if (!seen.insert({r.type, r.id}).second) {
            *error = "two resources of one type share the id " + std::to_string(r.id);
            return false;
        }
        bool known = false;
        for (ResType t : types) known = known || t == r.type;
        if (!known) types.push_back(r.type);
        if (r.hasName && r.name.size() > 255) {
            *error = "a resource name is longer than 255 characters";
            return false;
        }
    }
    // The map stores the type count less one in 16 bits, so 0x10000 types is the most that fits,
    // and an empty list is stored as 0xFFFF.
    if (types.size() > 0x10000) {
        *error = "too many types";
        return false;
    }

    OrvoWriter data;
    std::vector<uint32_t> offsets(resources.size());
    for (size_t i = 0; i < resources.size(); i++) {
        offsets[i] = static_cast<uint32_t>(data.size());
        // The limit applies to where a resource starts. Each block is a 4-byte length and its
        // bytes, so after a first resource of 10 bytes the second starts at 14.
        if (offsets[i] > kMaxDataOffset) {
            *error = "the data area is larger than 16 MB";
            return false;
        }
        data.u32(static_cast<uint32_t>(resources[i].data.size()));
        data.raw(resources[i].data.data(), resources[i].data.size());
    }

    OrvoWriter map, names;
    map.zeros(kMapHeaderSize);
    size_t offsetsAt = map.size();
    map.u16(0);  // type list offset
    map.u16(0);  // name list offset
    uint32_t typeList = static_cast<uint32_t>(map.size());
    map.u16(static_cast<uint16_t>(types.size() - 1));
    size_t typeEntries = map.size();
    map.zeros(types.size() * kTypeEntrySize);
    for (size_t t = 0; t < types.size(); t++) {
        uint16_t count = 0;
        // Reference lists are located from the start of the type list, not from the start of the
        // map.
        size_t refList = map.size() - typeList;
        if (refList > 0xFFFF) {
            *error = "the map's reference lists are too long";
            return false;
        }
        for (size_t i = 0; i < resources.size(); i++) {
            const OrvoResource& r = resources[i];
            if (r.type != types[t]) continue;
            count++;
            map.s16(r.id);
            if (r.hasName) {
                if (names.size() > 0xFFFE) {
                    *error = "the map's name list is too long";
                    return false;
                }
                map.u16(static_cast<uint16_t>(names.size()));
                names.pstring(r.name);
            } else {
                map.u16(kNoName);
            }
            // Attributes share a word with the offset: attributes 0x20 and offset 0x1234 give
            // 0x20001234.
            map.u32((static_cast<uint32_t>(r.attributes) << 24) | offsets[i]);
            map.u32(0);
        }
        map.patch32(typeEntries + t * kTypeEntrySize, types[t]);
        map.patch16(typeEntries + t * kTypeEntrySize + 4, static_cast<uint16_t>(count - 1));
        map.patch16(typeEntries + t * kTypeEntrySize + 6, static_cast<uint16_t>(refList));
    }
    if (map.size() > 0x7FFF) {
        *error = "the map is too large";
        return false;
    }
    map.patch16(offsetsAt, static_cast<uint16_t>(typeList));
    // The map's size is the name list's offset only until the names are appended, so this patch
    // must come first.
    map.patch16(offsetsAt + 2, static_cast<uint16_t>(map.size()));
    map.raw(names.bytes().data(), names.size());

    uint32_t dataLength = static_cast<uint32_t>(data.size());
    uint32_t mapOffset = kDataStart + dataLength;
    uint32_t mapLength = static_cast<uint32_t>(map.size());
    OrvoWriter out;
    // The same four header words go to two places: the first pass appends them to the file, the
    // second patches them into the zeros at the front of the map. This has to precede the
    // scrambling, which covers the map's copy as well.
    for (int copy = 0; copy < 2; copy++) {
        OrvoWriter& w = copy ? map : out;
        size_t at = 0;
        uint32_t header[4] = {kDataStart, mapOffset, dataLength, mapLength};
        for (uint32_t v : header) {
            if (copy)
                w.patch32(at, v);
            else
                w.u32(v);
            at += 4;
        }
    }
    out.zeros(kDataStart - kHeaderSize);
    out.raw(data.bytes().data(), data.size());
    std::vector<uint8_t> scrambled = map.bytes();
    OrvoScrambleMap(scrambled.data(), scrambled.size());
    out.raw(scrambled.data(), scrambled.size());
    *file = std::move(out.bytes());
    return true;
}
