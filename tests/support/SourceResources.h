// A resource file compiled from rescomp source and opened from a temporary file, made current.
// For tests that link orvo_rescomp.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolbox/resources/Resources.h"
#include "tools/rescomp/ResFileWriter.h"
#include "tools/rescomp/Source.h"

namespace testsupport {

inline void OpenSourceResources(const std::string& source, const char* name) {
    std::vector<OrvoResource> resources;
    std::string error;
    ASSERT_TRUE(OrvoCompileSource(source, name, "fr", &resources, &error)) << error;
    std::vector<uint8_t> file;
    ASSERT_TRUE(OrvoWriteResFile(resources, &file, &error)) << error;
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::rewind(f);
    ASSERT_GT(OrvoOpenResStream(f, name), 0);
}

}  // namespace testsupport
