#include <gtest/gtest.h>

#include "toolbox/memory/ByteStream.h"

namespace {

TEST(ByteStream, WriterAndReaderAgree) {
    OrvoWriter w;
    w.u8(0xFE);
    w.s16(-2);
    w.u32(0x80000001u);
    w.u16le(0x1234);
    w.u32le(0xA1B2C3D4u);
    w.pstring("abc");
    size_t at = w.size();
    w.u32(0);
    w.patch32(at, 0xCAFEBABEu);

    OrvoReader r(w.bytes().data(), w.size());
    EXPECT_EQ(r.u8(), 0xFE);
    EXPECT_EQ(r.s16(), -2);
    EXPECT_EQ(r.u32(), 0x80000001u);
    EXPECT_EQ(r.u16le(), 0x1234);
    EXPECT_EQ(r.u32le(), 0xA1B2C3D4u);
    std::string s;
    EXPECT_TRUE(r.pstring(&s));
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(r.u32(), 0xCAFEBABEu);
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

}  // namespace
