// The SoundFont reader of the sample-base generator, over a small SoundFont written here: what it
// keeps of each zone, and that no damaged copy makes it read outside the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolbox/memory/ByteStream.h"
#include "tools/samplegen/SoundFont.h"

namespace {

// The id must hold at least four characters. Exactly four bytes go out and no terminator, since a
// chunk id is a fixed-width field.
void Id(OrvoWriter* w, const char* id) {
    for (int i = 0; i < 4; i++) w->u8(static_cast<uint8_t>(id[i]));
}

// The size field counts the body alone, not the pad byte that keeps the next chunk on an even
// offset. A body of 3 bytes gives 4 + 4 + 3 + 1 = 12 bytes, with 3 in the size field.
std::vector<uint8_t> ChunkOf(const char* id, const std::vector<uint8_t>& body) {
    OrvoWriter w;
    Id(&w, id);
    w.u32le(static_cast<uint32_t>(body.size()));
    for (uint8_t b : body) w.u8(b);
    if (body.size() % 2) w.u8(0);
    return w.bytes();
}

// The four-byte kind is part of the body, so the LIST size includes it. The chunks come from
// ChunkOf already padded and can be joined as they are.
std::vector<uint8_t> List(const char* kind, const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body(kind, kind + 4);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return ChunkOf("LIST", body);
}

// The fixed 20-byte name field of the preset, instrument and sample records, left blank.
void Name(OrvoWriter* w) {
    for (int i = 0; i < 20; i++) w->u8(0);
}

struct Gen {
    uint16_t oper, amount;
};

// Presets: program 0 of bank 0 (instrument 0: two looped zones) and the drum kit (instrument 1: a
// hi-hat on key 42 in exclusive class 1). Samples at 44100 Hz: three of 4410 frames.
std::vector<uint8_t> TinySoundFont() {
    std::vector<uint8_t> smpl;
    for (int s = 0; s < 3; s++) {
        for (int i = 0; i < 4410; i++) {
            const auto v = static_cast<int16_t>(10000 * std::sin(2 * M_PI * i * (s + 1) / 100.0));
            // Frames are 16-bit little-endian: the low byte goes first, then the high byte with
            // its sign.
            smpl.push_back(static_cast<uint8_t>(v));
            smpl.push_back(static_cast<uint8_t>(v >> 8));
        }
        for (int i = 0; i < 92; i++) smpl.push_back(0);  // the 46 zero frames after each sample
    }
    OrvoWriter phdr, pbag, pgen, inst, ibag, igen, shdr, pmod, imod;
    struct P {
        uint16_t preset, bank, bag;
    };
    // The third record ends the table: its bag index, 2, only closes the drum kit's range. Preset
    // 0 owns zone 0 and the kit owns zone 1.
    for (const P& p : {P{0, 0, 0}, P{0, 128, 1}, P{0, 0, 2}}) {
        Name(&phdr);
        phdr.u16le(p.preset), phdr.u16le(p.bank), phdr.u16le(p.bag), phdr.u32le(0), phdr.u32le(0), phdr.u32le(0);
    }
    // Generator 41 names the instrument and has to be the last one in a preset zone.
    const std::vector<std::vector<Gen>> presetZones = {{{41, 0}}, {{41, 1}}};
    // Generator 43 is the key range, low key in the low byte and high key in the high byte, so 0 |
    // 59 << 8 covers keys 0 to 59. 54 turns looping on, 58 overrides the root key, 57 is the
    // exclusive class, and 53, the sample, closes the zone.
    const std::vector<std::vector<Gen>> instZones = {
        {{43, 0 | 59 << 8}, {54, 1}, {58, 48}, {53, 0}},
        {{43, 60 | 127 << 8}, {54, 1}, {53, 1}},
        {{43, 42 | 42 << 8}, {57, 1}, {53, 2}},
    };
    // A bag holds the index of its zone's first generator, and the zone ends where the next bag
    // begins. The instrument zones have 4, 3 and 3 generators, so their bags read 0, 4, 7 and the
    // closing 10. The closing bag and the zero generator are the end records of the two tables.
    auto zones = [](OrvoWriter* bag, OrvoWriter* gen, const std::vector<std::vector<Gen>>& list) {
        uint16_t n = 0;
        for (const auto& z : list) {
            bag->u16le(n), bag->u16le(0);
            for (const Gen& g : z) gen->u16le(g.oper), gen->u16le(g.amount), n++;
        }
        bag->u16le(n), bag->u16le(0);
        gen->u16le(0), gen->u16le(0);
    };
    zones(&pbag, &pgen, presetZones);
    zones(&ibag, &igen, instZones);
    // Instrument 0 takes zones 0 and 1, instrument 1 takes zone 2, and the last record only marks
    // the end at 3.
    for (uint16_t bag : {0, 2, 3}) Name(&inst), inst.u16le(bag);
    // One zeroed 10-byte record per modulator table, which is just its end record.
    for (int i = 0; i < 10; i++) pmod.u8(0), imod.u8(0);
    for (uint32_t s = 0; s < 4; s++) {
        Name(&shdr);
        // 4410 frames plus the 46 zero ones make a stride of 4456, so the samples start at 0, 4456
        // and 8912. The fourth header is the end record.
        const uint32_t start = s * 4456;
        shdr.u32le(start), shdr.u32le(s < 3 ? start + 4410 : 0), shdr.u32le(start + 1000), shdr.u32le(start + 1400);
        shdr.u32le(44100), shdr.u8(static_cast<uint8_t>(60 + s * 12)), shdr.u8(0), shdr.u16le(0), shdr.u16le(s < 3 ? 1 : 0);
    }
    std::vector<uint8_t> body = {'s', 'f', 'b', 'k'};
    for (const auto& part : {List("INFO", {ChunkOf("ifil", {2, 0, 1, 0})}), List("sdta", {ChunkOf("smpl", smpl)}),
                             List("pdta", {ChunkOf("phdr", phdr.bytes()), ChunkOf("pbag", pbag.bytes()),
                                           ChunkOf("pmod", pmod.bytes()), ChunkOf("pgen", pgen.bytes()),
                                           ChunkOf("inst", inst.bytes()), ChunkOf("ibag", ibag.bytes()),
                                           ChunkOf("imod", imod.bytes()), ChunkOf("igen", igen.bytes()),
                                           ChunkOf("shdr", shdr.bytes())})})
        body.insert(body.end(), part.begin(), part.end());
    return ChunkOf("RIFF", body);
}

TEST(SoundFontBase, ZonesLoopsAndDrumsComeFromTheFont) {
    std::vector<samplegen::Template> base;
    std::string error;
    ASSERT_TRUE(samplegen::ReadSoundFontBytes(TinySoundFont(), &base, &error)) << error;
    // Fatal on a mismatch, because base[0] and base[1] are indexed below.
    ASSERT_EQ(base.size(), 2u);
    const samplegen::Template& piano = base[0];
    EXPECT_EQ(piano.id, 0);
    ASSERT_EQ(piano.zones.size(), 2u);
    EXPECT_EQ(piano.zones[0].rootKey, 48);  // the zone's own root key overrides the sample's
    EXPECT_EQ(piano.zones[0].topKey, 59);
    EXPECT_EQ(piano.zones[1].rootKey, 72);
    EXPECT_EQ(piano.zones[1].topKey, 0);    // the last zone serves every higher note
    EXPECT_EQ(piano.zones[0].rate, 22050u);  // halved from 44100
    // Halving the rate halves the loop points too: 1000 becomes 500 and 1400 becomes 700.
    EXPECT_EQ(piano.zones[0].loopStart, 500);
    EXPECT_EQ(piano.zones[0].loopEnd, 700);  // the sample ends with its loop
    EXPECT_EQ(piano.zones[0].frames.size(), 700u);
    const samplegen::Template& hat = base[1];
    EXPECT_EQ(hat.id, 20042);
    EXPECT_EQ(hat.fixedDrumPitch, 42);
    EXPECT_EQ(hat.exclusiveGroup, 1);
    ASSERT_EQ(hat.zones.size(), 1u);
    // No override in this zone, so the root key is that of sample 2: 60 + 2 * 12 = 84.
    EXPECT_EQ(hat.zones[0].rootKey, 84);
}

TEST(SoundFontBase, DamagedFontsAreReadWithinTheirBytes) {
    const std::vector<uint8_t> font = TinySoundFont();
    std::vector<samplegen::Template> base;
    std::string error;
    EXPECT_FALSE(samplegen::ReadSoundFontBytes({}, &base, &error));
    // Twelve bytes hold just the RIFF header and the form type, with no list after them.
    EXPECT_FALSE(samplegen::ReadSoundFontBytes(std::vector<uint8_t>(font.begin(), font.begin() + 12), &base, &error));
    // Some cuts may still leave a readable font, so the result is not checked; the call only has
    // to return.
    for (size_t n = 0; n < font.size(); n += 97) {
        base.clear();
        samplegen::ReadSoundFontBytes(std::vector<uint8_t>(font.begin(), font.begin() + static_cast<ptrdiff_t>(n)),
                                      &base, &error);
    }
    // The records past the sample data: every byte of the preset and zone tables changed.
    for (size_t at = font.size() - 600; at < font.size(); at++) {
        std::vector<uint8_t> damaged = font;
        // XOR with a nonzero value changes the byte whatever it held.
        damaged[at] ^= 0xA5;
        base.clear();
        samplegen::ReadSoundFontBytes(damaged, &base, &error);
        for (const samplegen::Template& t : base)
            for (const samplegen::Zone& z : t.zones) ASSERT_LE(z.loopEnd, static_cast<int32_t>(z.frames.size()));
    }
}

}  // namespace
