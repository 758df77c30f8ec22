// The resource compiler's source format: plain text, one resource a block.
//
//   # a comment, from a '#' that starts a token to the end of the line
//   'TYPE' id ["name"] [lang fr|us] [attributes n] {
//       statements of the type (see resources/README.md)
//   }
//
// Texts are UTF-8 in the source and stored in the Macintosh character set. A block tagged with a
// language is compiled only into that language's files; untagged blocks go into every file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/ResFileWriter.h"

// Compiles one source text, appending its resources; false with "file:line: message" on error.
bool OrvoCompileSource(const std::string& text, const std::string& fileName, const std::string& language,
                       std::vector<OrvoResource>* out, std::string* error);

