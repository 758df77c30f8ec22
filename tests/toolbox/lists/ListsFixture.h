// A dialog-coloured test window to put lists in, with helpers to fill a list with texts and read
// back its cells and selection.
#pragma once

#include <string>
#include <vector>

#include "tests/toolbox/controls/ControlsFixture.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/memory/Memory.h"

namespace lists_test {

using windows_test::R;
using windows_test::Rgn;

class ListsTest : public controls_test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OrvoDefaultDialogColours(nullptr, &Peek(window)->fieldColour);
    }
    void TearDown() override {
        for (ListHandle l : lists_) LDispose(l);
        ControlsTest::TearDown();
    }

    // rows x cols of 16-pixel-high cells in a 100-pixel-wide view at (10, 10), holding "r,c".
    ListHandle Make(int16_t rows, int16_t cols, int16_t viewRows = 10, bool vBar = false, bool drawIt = true) {
        const Rect view = R(10, 10, 110, static_cast<int16_t>(10 + 16 * viewRows));
        const Rect bounds = R(0, 0, cols, rows);
        ListHandle l = LNew(&view, &bounds, Point{16, 0}, 0, window, false, false, false, vBar);
        EXPECT_NE(l, nullptr);
        lists_.push_back(l);
        for (int16_t v = 0; v < rows; v++)
            for (int16_t h = 0; h < cols; h++) Set(l, h, v, std::to_string(v) + "," + std::to_string(h));
        LDoDraw(drawIt, l);
        if (drawIt) {
            Rgn all(view);
            LUpdate(all, l);
        }
        return l;
    }
    static void Set(ListHandle l, int16_t h, int16_t v, const std::string& text) {
        LSetCell(text.data(), static_cast<int16_t>(text.size()), Cell{v, h}, l);
    }
    static std::string Get(ListHandle l, int16_t h, int16_t v) {
        char buffer[64];
        int16_t length = sizeof buffer;
        LGetCell(buffer, &length, Cell{v, h}, l);
        return std::string(buffer, static_cast<size_t>(length));
    }
    // Every cell's text, row by row, "|" between rows and " " between columns.
    static std::string Contents(ListHandle l) {
        std::string out;
        for (int16_t v = 0; v < (**l).dataBounds.bottom; v++) {
            if (v) out += "|";
            for (int16_t h = 0; h < (**l).dataBounds.right; h++) out += (h ? " " : "") + Get(l, h, v);
        }
        return out;
    }
    // The selected cells, row by row, as "v,h" separated by spaces.
    static std::string Selection(ListHandle l) {
        std::string out;
        Cell c = {0, 0};
        while (LGetSelect(true, &c, l)) {
            out += (out.empty() ? "" : " ") + std::to_string(c.v) + "," + std::to_string(c.h);
            if (!LNextCell(true, true, &c, l)) break;
        }
        return out;
    }

    std::vector<ListHandle> lists_;
};

}  // namespace lists_test
