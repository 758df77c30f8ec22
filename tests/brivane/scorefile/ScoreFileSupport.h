// Documents for the score-file tests: made, filled with every record, saved and loaded through the
// data-file layer in a temporary folder, compared field by field, and disposed of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"
#include "tests/support/TempFolder.h"

namespace scorefiletest {

// For a test's lifetime: a temporary folder as the current folder, the texts of 'STR#' 1000 as
// "t1", "t2" ..., a wall clock fixed at kNow, a quiet host, no password typed.
class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    const testsupport::TempFolder& folder() const { return folder_; }

private:
    testsupport::TempFolder folder_;
    std::vector<uint8_t> texts_;
};

// 2001-01-01 in seconds since 1904, and the Unix time of the same moment.
constexpr uint32_t kNow = 3061152000u;
constexpr int64_t kNowUnix = 978307200;
// The text of 'STR#' 1000 entry n in the environment.
std::string Text(int n);

// A score window's document with one part, as a new window makes it.
Document* NewDocument();
void DisposeDocument(Document* doc);

// Through "score.mus" in the current folder; *ok (when given) says whether write and close succeeded.
std::vector<uint8_t> Save(Document* doc, bool exportVariant, bool* ok = nullptr);
// Reads the bytes into doc (as "score.mus"); the reader's result.
bool Load(Document* doc, const std::vector<uint8_t>& bytes);

// Two parts using every record with values other than the defaults, a generated staff among them.
Document* BuildRichDocument();
// Every field the file keeps, with what a read is expected to give back.
void ExpectSameDocument(const Document* written, const Document* read);

// The password the rich document can be given, and the hook that types it.
constexpr const char* kPassword = "Secret";
void TypePassword(const char* text);  // nullptr: the prompt is cancelled

NoteEvent Event(int pitch, uint16_t duration, uint8_t flags = 0x20, uint8_t colour = 0, uint16_t legato = 90);

}  // namespace scorefiletest
