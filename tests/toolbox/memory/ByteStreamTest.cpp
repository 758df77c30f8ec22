#include <gtest/gtest.h>

#include <cstdio>

#include "toolbox/memory/ByteStream.h"

namespace {

// Every number, then a 32-bit place filled in later; its offset.
size_t WriteNumbers(OrvoWriter& w) {
    w.u8(0xFE);
    w.s16(-2);
    w.u32(0x80000001u);
    w.u16le(0x1234);
    w.u32le(0xA1B2C3D4u);
    w.pstring("abc");
    size_t at = w.size();
    w.u32(0);
    return at;
}

void ReadNumbers(OrvoReader& r) {
    EXPECT_EQ(r.u8(), 0xFE);
    EXPECT_EQ(r.s16(), -2);
    EXPECT_EQ(r.u32(), 0x80000001u);
    EXPECT_EQ(r.u16le(), 0x1234);
    EXPECT_EQ(r.u32le(), 0xA1B2C3D4u);
    std::string s;
    EXPECT_TRUE(r.pstring(&s));
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(r.u32(), 0xCAFEBABEu);
}

TEST(ByteStream, WriterAndReaderAgree) {
    OrvoWriter w;
    size_t at = WriteNumbers(w);
    w.patch32(at, 0xCAFEBABEu);

    OrvoReader r(w.bytes().data(), w.size());
    ReadNumbers(r);
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.ok());
}

TEST(ByteStream, ReadsPastTheEndFailForGood) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x05, 'h', 'i'};
    OrvoReader r(data, sizeof data);
    EXPECT_EQ(r.u16(), 0x0102);
    EXPECT_EQ(r.u32(), 0x03056869u);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.seek(0));  // failure sticks

    OrvoReader p(data + 3, 3);  // a length byte of 5 with only 2 bytes after it
    std::string s = "unchanged";
    EXPECT_FALSE(p.pstring(&s));
    EXPECT_EQ(s, "unchanged");

    OrvoReader q(data, sizeof data);
    EXPECT_FALSE(q.skip(7));
    OrvoReader z(nullptr, 100);
    EXPECT_EQ(z.size(), 0u);
    EXPECT_EQ(z.take(1), nullptr);
    OrvoReader huge(data, sizeof data);
    EXPECT_EQ(huge.take(SIZE_MAX), nullptr);  // no wrap-around in the bound check
}

// The same calls on a file, through buffers and windows of every small size, so that every number
// meets the buffer's end at every byte of it.
void WriteAll(OrvoWriter& w) {
    size_t at = WriteNumbers(w);
    w.zeros(5);
    w.raw("xyz", 3);
    w.patch32(at, 0xCAFEBABEu);  // in the buffer or written out already, by the buffer's size
    w.patch16(w.size() - 1, 1);  // past the end: nothing
}

void ReadAll(OrvoReader& r) {
    ReadNumbers(r);
    uint8_t tail[8];
    EXPECT_TRUE(r.bytes(tail, sizeof tail));
    EXPECT_EQ(tail[4], 0);
    EXPECT_EQ(tail[5], 'x');
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());
}

TEST(ByteStream, AFileReadsAndWritesAsMemory) {
    OrvoWriter memory;
    WriteAll(memory);
    for (size_t capacity = 1; capacity <= 9; capacity++) {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        OrvoWriter w;
        std::vector<uint8_t> buffer(capacity);
        ASSERT_TRUE(w.openFile(f, buffer.data(), capacity));
        WriteAll(w);
        EXPECT_EQ(w.size(), memory.size());
        ASSERT_TRUE(w.flush());
        std::vector<uint8_t> written(memory.size() + 1);
        std::rewind(f);
        EXPECT_EQ(std::fread(written.data(), 1, written.size(), f), memory.size()) << capacity;
        written.pop_back();
        EXPECT_EQ(written, memory.bytes()) << capacity;
        for (size_t window = 1; window <= 9; window++) {
            SCOPED_TRACE("buffer " + std::to_string(capacity) + ", window " + std::to_string(window));
            FILE* g = std::fopen(("/proc/self/fd/" + std::to_string(fileno(f))).c_str(), "rb");
            ASSERT_NE(g, nullptr);
            OrvoReader r;
            ASSERT_TRUE(r.openFile(g, window));
            EXPECT_EQ(r.size(), memory.size());
            EXPECT_EQ(r.data(), nullptr);
            ReadAll(r);
            // Backwards and past the window: every seek lands.
            OrvoReader again;
            ASSERT_TRUE(again.openFile(std::fopen(("/proc/self/fd/" + std::to_string(fileno(f))).c_str(), "rb"), window));
            EXPECT_TRUE(again.seek(memory.size() - 3));
            EXPECT_EQ(again.u8(), 'x');
            EXPECT_TRUE(again.seek(1));
            EXPECT_EQ(again.s16(), -2);
            const uint8_t* view = again.take(4);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view[0], 0x80);
        }
        EXPECT_TRUE(w.close());
    }
    OrvoReader memoryReader(memory.bytes().data(), memory.size());
    ReadAll(memoryReader);
}

TEST(ByteStream, AFileWriterSeeksAndKeepsItsFirstFailure) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    OrvoWriter w;
    ASSERT_TRUE(w.openFile(f, nullptr, 4));
    w.u16(0x0102);
    EXPECT_TRUE(w.seek(6));  // the gap reads as zeros
    w.u8(9);
    EXPECT_TRUE(w.seek(0));
    w.u8(7);
    EXPECT_TRUE(w.flush());
    uint8_t back[8] = {};
    std::rewind(f);
    EXPECT_EQ(std::fread(back, 1, sizeof back, f), 7u);
    EXPECT_EQ(back[0], 7);
    EXPECT_EQ(back[1], 2);
    EXPECT_EQ(back[4], 0);
    EXPECT_EQ(back[6], 9);
    EXPECT_TRUE(w.close());

    // A stream that cannot be written: the first flush fails, and every write after it does nothing.
    OrvoWriter r;
    FILE* readOnly = std::fopen("/proc/self/exe", "rb");
    ASSERT_NE(readOnly, nullptr);
    ASSERT_TRUE(r.openFile(readOnly, nullptr, 2));
    r.u16(1);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error(), 0);
    r.u32(2);
    EXPECT_EQ(r.size(), 2u);
    EXPECT_FALSE(r.close());

    OrvoWriter memory;
    EXPECT_FALSE(memory.seek(1));  // memory writers only append
    EXPECT_TRUE(memory.close());
}

}  // namespace
