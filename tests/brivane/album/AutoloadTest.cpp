// AUTOLOAD.CFG: the reader on damaged lists, and the whole program writing the list at quit and
// reopening its scores at the next start.
#include <filesystem>
#include <fstream>

#include "AlbumSupport.h"
#include "autoload.h"
#include "floatwin.h"
#include "openscore.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/windows/Windows.h"

namespace album_test {
namespace {

// One score's record: tag, name field, a 16-bit and a 32-bit number, path field, 10 + 2 *
// kAutoloadFieldSize bytes in all. A name as long as its field is stored without a terminating
// zero.
Bytes PartRecord(const std::string& name, const std::string& path, size_t nameBytes = kAutoloadFieldSize) {
    Bytes b = {'P', 'A', 'R', 'T'};
    AddText(&b, name, nameBytes);
    Add16(&b, 1562);
    Add32(&b, 12);
    AddText(&b, path, kAutoloadFieldSize);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs the reader over bytes in memory and joins each entry as name@path, so one string comparison
// covers both fields. The entries are returned whatever ok says, which lets a case check that a
// refused file yields none.
std::vector<std::string> ReadNames(const Bytes& file, bool* ok) {
    std::vector<AutoloadEntry> entries;
    *ok = OpenDataMemory(file.data(), file.size()) && ReadAutoloadEntries(&entries);
    // Closed after a failed read too, so the next case starts with no data file open.
    CloseDataFile();
    std::vector<std::string> names;
    for (const AutoloadEntry& e : entries) names.push_back(std::string(e.name) + "@" + e.path);
    return names;
}

TEST(AutoloadReader, DamagedListsGiveTheWholeRecordsOnly) {
    const Bytes head = {'3', '.', '0', '0'};
    Bytes cut = PartRecord("B.MUS", "C:\\b\\");
    // One missing byte at the end of the path field is enough for the reader to drop the whole
    // record.
    cut.resize(cut.size() - 1);
    // The name takes up its whole field with no zero after it; the reader has to stop at
    // kAutoloadFieldSize - 1 characters rather than run on into the numbers.
    const Bytes noEnd = PartRecord(std::string(kAutoloadFieldSize, 'L'), "C:\\");
    const struct {
        const char* what;
        Bytes file;
        // Whether the version was accepted, not whether the list was complete: a record or tag cut
        // by the end still gives true, with the records before it.
        bool ok;
        std::vector<std::string> names;
    } cases[] = {
        {"two scores and a tag without body",
         Concat({head, PartRecord("A.MUS", "C:\\a\\"), {'V', 'U', 'M', 'E'}, PartRecord("B.MUS", "C:\\b\\")}), true,
         {"A.MUS@C:\\a\\", "B.MUS@C:\\b\\"}},
        {"another version", Concat({{'2', '.', '0', '0'}, PartRecord("A.MUS", "C:\\")}), false, {}},
        {"empty file", {}, false, {}},
        {"only the version", head, true, {}},
        {"a record cut by the end", Concat({head, PartRecord("A.MUS", "C:\\a\\"), cut}), true, {"A.MUS@C:\\a\\"}},
        {"a tag cut by the end", Concat({head, {'P', 'A'}}), true, {}},
        {"names leaving the folder",
         Concat({head, PartRecord("..", "C:\\"), PartRecord("..\\x.MUS", "C:\\"), PartRecord("s/x.MUS", "C:\\"),
                 PartRecord("", "C:\\"), PartRecord("OK.MUS", "C:\\")}),
         true, {"OK.MUS@C:\\"}},
        {"a name filling its field", Concat({head, noEnd}), true,
         {std::string(kAutoloadFieldSize - 1, 'L') + "@C:\\"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        EXPECT_EQ(ReadNames(c.file, &ok), c.names);
        EXPECT_EQ(ok, c.ok);
    }
}

namespace fs = std::filesystem;

// The stream creates the file but no folders, so the caller must have made the path first.
void WriteHostFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The preferences folder of the running program, as a host path.
std::string PrefsHostFolder() {
    // Going to the preferences folder changes the current one, so it is saved here and put back
    // once the path has been taken.
    SaveCurrentFolder();
    GoToPrefsFolder();
    std::string host;
    EXPECT_TRUE(OrvoToHostPath(OrvoCurrentFolder().c_str(), &host));
    RestoreCurrentFolder();
    // Callers append a file name directly, so the path has to end with a slash.
    if (!host.empty() && host.back() != '/') host += '/';
    return host;
}

// Front to back, starting behind the floating windows; windows that hold no score are skipped.
// Index 0 is therefore the score in front, which the order checks below depend on.
std::vector<Document*> ScoreWindows() {
    std::vector<Document*> docs;
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow)
        if (Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w))) docs.push_back(doc);
    return docs;
}

void CloseScoreWindows() {
    // The loop runs over a collected list, not the window chain, because closing a window takes it
    // out of the chain being walked.
    for (Document* doc : ScoreWindows()) CloseScoreWindow(doc);
}

TEST(AutoloadProgram, ScoresOpenAtQuitAreReopenedAtTheNextStart) {
    testsupport::TempFolder scores;
    // Both files are copies of one model, so only their names tell the reopened windows apart.
    for (const char* name : {"SONG.MUS", "OTHER.MUS"})
        fs::copy_file(std::string(ORVO_STAGE_DIR) + "/Models/TAVREL.MUS", scores.path() + name);
    std::string folder;
    std::string relativePrefs;
    Bytes prefsFile;
    Bytes autoloadFile;
    {
        // This block is the first run; the program ends with it, before the second one is created
        // below.
        testsupport::ProgramHarness app(ORVO_STAGE_DIR);
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(OrvoFromHostPath(scores.path(), &folder));
        gPreferences.reopenScores = 1;
        // Saved to disk because the second run learns of the setting only from the copied
        // preferences file.
        ASSERT_TRUE(SavePreferences());
        ASSERT_NE(OpenScoreFile(folder.c_str(), "SONG.MUS"), nullptr);
        ASSERT_NE(OpenScoreFile(folder.c_str(), "OTHER.MUS"), nullptr);
        // A failed opening must leave no window behind: the count below is the two scores and the
        // model, 3.
        EXPECT_EQ(OpenScoreFile(folder.c_str(), "MISSING.MUS"), nullptr);
        // The untitled model behind them is not listed.
        ASSERT_EQ(ScoreWindows().size(), 3u);
        // Written while the scores are still open, since the list is made from the open windows.
        ASSERT_TRUE(WriteAutoloadFile());
        const std::string prefs = PrefsHostFolder();
        // The settings folder must be a prefix of this path, or the substr below would cut it at
        // the wrong place.
        ASSERT_EQ(prefs.compare(0, app.Settings().size(), app.Settings()), 0);
        relativePrefs = prefs.substr(app.Settings().size());
        prefsFile = testsupport::ReadFile(prefs + kPreferencesFileName);
        autoloadFile = testsupport::ReadFile(prefs + kAutoloadFileName);
        CloseScoreWindows();
    }
    const Bytes head = {'3', '.', '0', '0'};
    // The list goes front to back: OTHER.MUS was opened last, so it comes first.
    const Bytes expected = Concat({head, PartRecord("OTHER.MUS", folder), PartRecord("SONG.MUS", folder)});
    // The numbers are the run's own; the names and the folder decide.
    ASSERT_EQ(autoloadFile.size(), expected.size());
    bool ok = false;
    EXPECT_EQ(ReadNames(autoloadFile, &ok), (std::vector<std::string>{"OTHER.MUS@" + folder, "SONG.MUS@" + folder}));

    testsupport::ProgramHarness app(ORVO_STAGE_DIR);
    // The files are put in place before Start, which reads them.
    fs::create_directories(app.Settings() + relativePrefs);
    WriteHostFile(app.Settings() + relativePrefs + kPreferencesFileName, prefsFile);
    WriteHostFile(app.Settings() + relativePrefs + kAutoloadFileName, autoloadFile);
    ASSERT_TRUE(app.Start());
    // Reopened in the file's order, each in front in turn; no model window besides.
    const std::vector<Document*> docs = ScoreWindows();
    // Reopening reverses the order: the file lists OTHER then SONG, and SONG, opened last, ends in
    // front.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_STREQ(docs[0]->fileName, "SONG.MUS");
    EXPECT_STREQ(docs[1]->fileName, "OTHER.MUS");
    EXPECT_STREQ(docs[0]->folderName, folder.c_str());
    EXPECT_EQ((**docs[0]->currentPart).staffCount, 4);
    app.CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "autoload-reopened");

    // Every listed file gone: windows were tried, so the start-up model is not opened either.
    CloseScoreWindows();
    fs::remove(scores.path() + "SONG.MUS");
    fs::remove(scores.path() + "OTHER.MUS");
    // True means the list was gone through, not that a score was opened.
    EXPECT_TRUE(ReadAutoloadFile());
    EXPECT_TRUE(ScoreWindows().empty());
    // Only the setting has changed since the call above, so it alone turns the answer to false.
    gPreferences.reopenScores = 0;
    EXPECT_FALSE(ReadAutoloadFile());
}

}  // namespace
}  // namespace album_test
