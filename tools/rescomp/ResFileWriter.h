// Writes resource files in the layout the Resource Manager reads, map scrambled with the shared
// keystream. Build-time only: the running system never writes resource files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/MacTypes.h"

struct OrvoResource {
    ResType type = 0;
    int16_t id = 0;
    uint8_t attributes = 0;
    bool hasName = false;
    std::string name;  // Macintosh characters, at most 255
    std::vector<uint8_t> data;
};

// The whole file: header, data area, map. Types keep the order of their first resource, resources
// their order within a type. False (error set) when two resources share a type and id or the data
// area outgrows the 24-bit offsets.
bool OrvoWriteResFile(const std::vector<OrvoResource>& resources, std::vector<uint8_t>* file, std::string* error);
