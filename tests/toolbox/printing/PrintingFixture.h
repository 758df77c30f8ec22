// The Printing Manager over the toolbox's dialogs and fonts (WLANG.RSR, and the application's
// Tavrel.rsr for the music font's strikes), the Windows fonts installed, the headless printers
// reset and a temporary folder for the pages.
#pragma once

#include <cstdio>
#include <string>

#include "host/headless/headless.h"
#include "host/print/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbox/dialogs/DialogsFixture.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/printing/PrintingInternal.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Recorder.h"

namespace printing_test {

class PrintingTest : public dialogs_test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* name : {"/Worvo/WLANG.RSR", "/Rsrc/Tavrel.rsr"}) {
            FILE* f = std::fopen((std::string(ORVO_STAGE_DIR) + name).c_str(), "rb");
            ASSERT_NE(f, nullptr) << name;
            const int16_t ref = OrvoOpenResStream(f, name + 1);
            ASSERT_GT(ref, 0);
            if (!dialogsFile_) dialogsFile_ = ref;
        }
        // Pages are recorded as this system records pictures, as after start-up.
        OrvoInstallPictureManager();
        OrvoInstallWinFonts();
        OrvoRebuildWinFontTable();
        host::headless::SetPrinters({});
        host::headless::ClearSpooledJobs();
        OrvoResetPrinting();
        PrOpen();
        record_ = NewHandle(0);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override {
        DisposeHandle(record_);
        OrvoResetPrinting();
        host::headless::SetPrinters({});
        OrvoSetWinFontHooks({});
        OrvoSetPictureProcs(nullptr);
        DialogsTest::TearDown();
    }

    static int16_t Word(THPrint record, int32_t offset) { return static_cast<int16_t>(OrvoPrWord(record, offset)); }
    static Rect RecordRect(THPrint record, int32_t offset) {
        return Rect{Word(record, offset), Word(record, offset + 2), Word(record, offset + 4), Word(record, offset + 6)};
    }

    THPrint record_ = nullptr;
    int16_t dialogsFile_ = 0;  // WLANG.RSR
    testsupport::TempFolder folder_;
};

}  // namespace printing_test
