/*
 * Checks the conversion between Mac Roman and UTF-8 in both directions, first on fixed texts and
 * then on every single code there and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/macroman.h"

TEST(MacRoman, TextsShownByTheHostBecomeUtf8) {
    const struct {
        const char* mac;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"RmvTime: Impossible d'arr\x90" "ter le timer", "RmvTime: Impossible d'arrêter le timer"},
        {"non impl\x8ement\x8e", "non implémenté"},
        {"\xc9 \xa5 \xd0 \xf0", "… • – \xef\xa3\xbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::MacRomanToUtf8(c.mac), c.utf8) << c.mac;
    EXPECT_EQ(host::MacRomanToUtf8(nullptr), "");
}

TEST(MacRoman, EveryCodeComesBackThroughUtf8) {
    // Code 0 would end the C string, so the loop starts at 1. Two codes sharing one UTF-8 form
    // would fail here.
    for (int code = 1; code < 256; code++) {
        const char mac[2] = {static_cast<char>(code), 0};
        std::string back;
        ASSERT_TRUE(host::Utf8ToMacRoman(host::MacRomanToUtf8(mac), &back)) << code;
        EXPECT_EQ(back, std::string(mac)) << code;
    }
}
