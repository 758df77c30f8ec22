// A temporary program folder whose GMDigit folder holds a base made by the sample-base generator,
// made current and recorded as the program's folders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briioelt.h"
#include "digitaldrv.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "tools/samplegen/SampleBase.h"

namespace testsupport {

inline void WriteSampleBaseFolder(const TempFolder& folder, const std::vector<samplegen::Template>& base,
                                  const std::string& cfg) {
    folder.mkdir("GMDigit");
    std::string error;
    ASSERT_TRUE(samplegen::WriteSampleBase(base, folder.path() + "GMDigit/TINY.RSR", "", &error)) << error;
    folder.write("GMDigit/Digit.cfg", cfg);
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    InitFolders();
    ResetSampleBase();
}

}  // namespace testsupport
