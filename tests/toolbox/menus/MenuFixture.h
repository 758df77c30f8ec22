// The Menu Manager started afresh for each test, with the bar's drawing recorded, menus made by
// the test disposed at its end, handles counted, and resource files compiled from source text
// and opened from memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/HandleLeakTest.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/windows/Windows.h"
#include "tools/rescomp/ResFileWriter.h"
#include "tools/rescomp/Source.h"

namespace menutest {

// What the bar's drawing was asked: "bar", or "<id>+" / "<id>-" for a title highlighted or not.
inline std::vector<std::string>& Drawn() {
    static std::vector<std::string> calls;
    return calls;
}

inline std::string Text(MenuHandle menu, int16_t item) {
    char buf[256];
    GetItem(menu, item, buf);
    return buf;
}

// The texts of every item, joined by '|'.
inline std::string Items(MenuHandle menu) {
    std::string all;
    for (int16_t i = 1; i <= CountMItems(menu); i++) all += (i > 1 ? "|" : "") + Text(menu, i);
    return all;
}

class MenuTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        OrvoResetResources();
        // The desktop's regions live for the whole run; made before the count starts.
        OrvoSetMenuBarRect(Rect{0, 0, 0, 0});
        // The first text drawn makes the font layer's caches, which live for the whole run.
        OrvoDrawMenuBarCore();
        testsupport::HandleLeakTest::SetUp();
        InitMenus();
        OrvoSetMenuBarDrawing({[] { Drawn().push_back("bar"); },
                               [](MenuHandle m, bool on) {
                                   Drawn().push_back(m ? std::to_string((**m).menuID) + (on ? "+" : "-") : "bar");
                               }});
        Drawn().clear();
    }
    void TearDown() override {
        for (MenuHandle m : menus) DisposeMenu(m);
        for (Handle h : lists) DisposeHandle(h);
        OrvoResetMenus();
        OrvoResetResources();
        testsupport::HandleLeakTest::TearDown();
    }

    // A menu disposed at the end of the test, its items appended from text.
    MenuHandle Make(int16_t id, const char* title, const char* items = "") {
        MenuHandle m = NewMenu(id, title);
        EXPECT_NE(m, nullptr);
        menus.push_back(m);
        if (items[0]) AppendMenu(m, items);
        return m;
    }
    MenuHandle Keep(MenuHandle m) {
        if (m) menus.push_back(m);
        return m;
    }

    // Compiles the source into a resource file opened from memory and made current.
    void Resources(const std::string& source) {
        std::vector<OrvoResource> res;
        std::string error;
        ASSERT_TRUE(OrvoCompileSource(source, "test.r", "fr", &res, &error)) << error;
        OpenResources(res);
    }
    void OpenResources(const std::vector<OrvoResource>& res) {
        std::string error;
        auto file = std::make_unique<std::vector<uint8_t>>();
        ASSERT_TRUE(OrvoWriteResFile(res, file.get(), &error)) << error;
        FILE* f = fmemopen(file->data(), file->size(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_GT(OrvoOpenResStream(f, "test.rsr"), 0);
        files.push_back(std::move(file));
    }
    static OrvoResource Raw(const char (&type)[5], int16_t id, const std::vector<uint8_t>& data) {
        OrvoResource r;
        r.type = FourCC(type);
        r.id = id;
        r.data = data;
        return r;
    }

    std::vector<MenuHandle> menus;
    std::vector<Handle> lists;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> files;
};

}  // namespace menutest
