// Resource files written into a temporary folder made current, with the toolbox's folder table
// pointed there and the fatal exit of a failed folder search recorded instead of taken.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/memory/Memory.h"
#include "tools/rescomp/ResFileWriter.h"

namespace restest {

// One list for the whole test program, reachable from a hook that captures nothing. It outlives
// each test, so SetUp empties it.
inline std::vector<std::string>& FatalMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// The array of 5 makes the compiler insist on four characters and the final zero. A null name
// leaves the resource unnamed, while "" makes it named with an empty name.
inline OrvoResource Res(const char (&type)[5], int16_t id, const std::string& data, const char* name = nullptr) {
    OrvoResource r;
    r.type = FourCC(type);
    r.id = id;
    r.data.assign(data.begin(), data.end());
    if (name) {
        r.hasName = true;
        r.name = name;
    }
    return r;
}

inline std::vector<uint8_t> Build(const std::vector<OrvoResource>& resources) {
    std::vector<uint8_t> file;
    std::string error;
    // A failed write is reported but does not stop the test, which goes on with whatever the
    // writer left in the vector.
    EXPECT_TRUE(OrvoWriteResFile(resources, &file, &error)) << error;
    return file;
}

// Null and empty handles both read as "", so a test that must tell a missing resource from a
// zero-length one has to check the handle itself.
inline std::string Data(Handle h) {
    if (!h || !*h) return std::string();
    return std::string(*h, static_cast<size_t>(GetHandleSize(h)));
}

inline std::vector<std::string> SystemTexts() {
    std::vector<std::string> texts;
    for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
    return texts;
}

class ResFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetToolbox();
        FatalMessages().clear();
        OrvoResourceHooks hooks{};
        hooks.fatalPathError = [](const char* m) { FatalMessages().push_back(m); };
        OrvoSetResourceHooks(hooks);
        OrvoSetProgramFolder(tmp.path().c_str());
        Enter(tmp.path());
        host::headless::SetQuiet(true);
        // Last, so that nothing recorded during the setup is counted as a message of the test.
        host::headless::ClearRecords();
    }
    void TearDown() override {
        OrvoSetProgramFolder(nullptr);
        OrvoSetResourceHooks({});
        testsupport::ResetToolbox();
        host::headless::SetQuiet(false);
    }
    // A failed ASSERT returns from this function only; the caller goes on in the folder it had.
    static void Enter(const std::string& hostFolder) {
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(hostFolder, &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    }
    // The name is relative, so the file is found because SetUp made the temporary folder current.
    // Returns the file's number, or a negative result when the open fails.
    int16_t Open(const std::string& name, const std::vector<OrvoResource>& resources) {
        tmp.write(name, Build(resources));
        return OpenResFile(name.c_str());
    }

    testsupport::TempFolder tmp;
};

}  // namespace restest
