/*
 * Checks the table of resource files opened at startup: which files each opener gets for a
 * language, and in what order. The order matters because the last file opened becomes the current
 * one, so the language file has to close the application's list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/resources/SystemFiles.h"

namespace {

std::vector<std::string> Names(OrvoResOpener opener, int language) {
    // Room for more entries than either list has, so that the limit does not cut the result.
    const OrvoSystemResFile* files[16];
    size_t n = OrvoSystemResFilesFor(opener, language, files, 16);
    std::vector<std::string> names;
    for (size_t i = 0; i < n; i++) names.push_back(files[i]->name);
    return names;
}

TEST(SystemResFiles, OpeningOrderByLanguage) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(OrvoResOpener::ToolboxStartup, 0), (V{"WLANG.RSR", "WINIT.RSR", "WADD.RSR"}));
    EXPECT_EQ(Names(OrvoResOpener::ApplicationStartup, 0),
              (V{"GrafBank.rsr", "Tavrel.rsr", "PelTavun.rsr", "TavrelFr.rsr", "PelTavFr.rsr"}));
    EXPECT_EQ(Names(OrvoResOpener::ApplicationStartup, 1),
              (V{"GrafBank.rsr", "Tavrel.rsr", "PelTavun.rsr", "TavrelUs.rsr", "PelTavUs.rsr"}));
    // The language file made current is the last one the application opens.
    EXPECT_EQ(Names(OrvoResOpener::ApplicationStartup, 1).back(), OrvoLanguageResFile(1));
    EXPECT_EQ(Names(OrvoResOpener::ApplicationStartup, 0).back(), OrvoLanguageResFile(0));
    const OrvoSystemResFile* two[2];
    // The list has five files but the array only two: the result counts the entries stored, not
    // those that match.
    EXPECT_EQ(OrvoSystemResFilesFor(OrvoResOpener::ApplicationStartup, 0, two, 2), 2u);
}

}  // namespace
