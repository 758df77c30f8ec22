// The application's dialogs on the French resource files, driven by a script of steps taken one at a
// time whenever the input before them has been consumed.
#pragma once

#include <deque>
#include <functional>

#include "tabdialog.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"

namespace prefs_test {

class TabbedTest : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        ForgetTabbedDialogPlace();
        Script().clear();
        gStep = [](int) {
            if (Script().empty()) return false;
            std::function<void()> step = std::move(Script().front());
            Script().pop_front();
            step();
            return true;
        };
    }
    void TearDown() override {
        Script().clear();
        gStep = nullptr;
        AppDialogsTest::TearDown();
    }

public:
    static std::deque<std::function<void()>>& Script() {
        static std::deque<std::function<void()>> script;
        return script;
    }
    static void Then(std::function<void()> step) { Script().push_back(std::move(step)); }
    // A step that lets the dialog catch up with its updates.
    static void Wait(int steps = 2) {
        for (int i = 0; i < steps; i++) Then([] {});
    }
    static void ClickLocal(int16_t h, int16_t v) {
        const Rect k = OrvoWindowContentRect(FrontWindow());
        host::headless::PushMouseButton(static_cast<int16_t>(k.left + h), static_cast<int16_t>(k.top + v), 1, true);
        host::headless::PushMouseButton(static_cast<int16_t>(k.left + h), static_cast<int16_t>(k.top + v), 1, false);
    }
    static void Click(int16_t item) {
        Then([item] { ClickItem(FrontWindow(), item); });
    }
    static void ClickTab(int16_t tab) {
        Then([tab] {
            const TabRecord* t = GetTabRecord(tab);
            ASSERT_NE(t, nullptr);
            ClickLocal(static_cast<int16_t>((t->rect.left + t->rect.right) / 2),
                       static_cast<int16_t>((t->rect.top + t->rect.bottom) / 2));
        });
    }
    static void Keys(const std::string& text) {
        Then([text] { Type(text); });
    }
    // Command with the left (previous) or right (next) arrow.
    static void CommandArrow(bool right) {
        Then([right] {
            constexpr uint16_t kUsageCtrl = 0xE0;
            const uint16_t key = right ? 0x4F : 0x50;
            host::headless::PushKey(kUsageCtrl, true);
            host::headless::PushKey(key, true);
            host::headless::PushKey(key, false);
            host::headless::PushKey(kUsageCtrl, false);
        });
    }
};

}  // namespace prefs_test
