// A test fixture that keeps the headless host quiet and checks that every handle made during the
// test is disposed of by its end.
#pragma once

#include <gtest/gtest.h>

#include "host/headless/headless.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/scrap/Scrap.h"

namespace testsupport {

class HandleLeakTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        // The scrap's handle lives for the whole run: made before the count.
        ZeroScrap();
        startHandles = OrvoCountHandles();
    }
    void TearDown() override {
        EXPECT_EQ(OrvoCountHandles(), startHandles) << "handles leaked";
        host::headless::SetQuiet(false);
    }
    int32_t startHandles = 0;
};

}  // namespace testsupport
