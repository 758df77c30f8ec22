// The resource files the build stages hold what the code fetches, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accomp.h"
#include "tests/support/ToolboxReset.h"
#include "audiorender.h"
#include "karaoke.h"
#include "bridial.h"
#include "briiobiab.h"
#include "briiocmf.h"
#include "briiomid.h"
#include "briioelt.h"
#include "bripobj.h"
#include "britext.h"
#include "britextEditor.h"
#include "customscroll.h"
#include "diagramdialog.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "guitareditor.h"
#include "sselgaffDialog.h"
#include "midiout.h"
#include "palettes.h"
#include "potard.h"
#include "preferences.h"
#include "prompts.h"
#include "quantize.h"
#include "recording.h"
#include "samplefiles.h"
#include "sampleedit.h"
#include "samplepane.h"
#include "ruler.h"
#include "sclesol.h"
#include "scoda.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "scorefile.h"
#include "sdomuse.h"
#include "signatures.h"
#include "briconv.h"
#include "chordline.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "undo.h"
#include "application.h"
#include "menucommands.h"
#include "album.h"
#include "logwindow.h"
#include "cursors.h"
#include "windowclick.h"
#include "docfiles.h"
#include "mixer.h"
#include "measuredit.h"
#include "staffdialogs.h"
#include "transport.h"
#include "liaisonclick.h"
#include "livepanel.h"
#include "picturedialog.h"
#include "metronomedialog.h"
#include "sselinst.h"
#include "printing.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/resources/SystemFiles.h"
#include "toolbox/startup/DesktopDialogs.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/windows/Windows.h"

namespace {

// One component's list of needed resources or texts, tagged with a name that appears in failure
// messages. It only points at the list, so the array behind it must outlive the table.
template <typename Need>
struct Needs {
    const char* owner;
    const Need* needs;
    size_t count;
};
using NeedTable = Needs<OrvoResourceNeed>;

// Taking the array by reference lets the compiler deduce N, so the count follows the list when
// entries are added or removed. A plain pointer would not match this parameter.
template <typename Need, size_t N>
Needs<Need> Table(const char* owner, const Need (&needs)[N]) {
    return {owner, needs, N};
}

// The resource test walks only the lists named here: a component's needs go unchecked until its
// list has a row. The rows are visited in order.
const NeedTable kTables[] = {
    Table("toolbox start-up", kOrvoToolboxStartupNeeds),
    Table("briioelt", kBriioeltNeeds),
    Table("fonts", kOrvoFontNeeds),
    Table("toolbox menus", kOrvoToolboxMenuNeeds),
    Table("windows", kOrvoWindowNeeds),
    Table("controls", kOrvoControlNeeds),
    Table("bridial", kBridialNeeds),
    Table("prompts", kPromptNeeds),
    Table("drawing helpers", kDrawHelperNeeds),
    Table("potard", kPotardNeeds),
    Table("custom scroll bar", kCustomScrollNeeds),
    Table("sample files", kSampleFileNeeds),
    Table("sample pane", kSamplePaneNeeds),
    Table("sample editor commands", kSampleEditNeeds),
    Table("key and time dialog", kKeyTimeDialogNeeds),
    Table("application", kApplicationNeeds),
    Table("menu commands", kMenuCommandsNeeds),
    Table("preferences", kPreferencesNeeds),
    Table("score window", kScoreWindowNeeds),
    Table("score selection", kScoreSelectionNeeds),
    Table("ruler", kRulerNeeds),
    Table("sound settings", kSoundSettingsNeeds),
    Table("floating windows", kFloatingWindowNeeds),
    Table("palettes", kPaletteNeeds),
    Table("desktop pop-up", kOrvoDesktopDialogNeeds),
    Table("log window", kLogWindowNeeds),
    Table("render", kRenderNeeds),
    Table("quantize dialog", kQuantizeDialogNeeds),
    Table("drum channel dialog", kDrumChannelNeeds),
    Table("window clicks", kWindowClickNeeds),
    Table("cursors", kToolCursorNeeds),
    Table("information window", kInfoWindowNeeds),
    Table("standard file", kOrvoStandardFileNeeds),
    Table("mixer", kMixerResources),
    Table("chord editor", kChordDialogNeeds),
    Table("measure editing", kMeasureEditNeeds),
    Table("staff dialogs", kStaffDialogNeeds),
    Table("transport", kTransportNeeds),
    Table("repeat-marks dialog", kRepeatMarksDialogNeeds),
    Table("styled text editor", kBritextEditorNeeds),
    Table("picture dialog", kPictureDialogNeeds),
    Table("printing", kOrvoPrintingNeeds),
    Table("metronome dialog", kMetronomeDialogNeeds),
    Table("instrument dialogs", kInstrumentDialogNeeds),
    Table("live panel", kLivePanelNeeds),
    Table("karaoke", kKaraokeNeeds),
    Table("guitar chord editor", kGuitarEditorNeeds),
    Table("recording", kRecordingNeeds),
    Table("diagram dialog", kDiagrammeDialogNeeds),
    Table("instrument import", kInstrumentImportNeeds),
    Table("tablature dialogs", kTablatureDialogNeeds),
    Table("print options and preview", kPrintingNeeds),
    Table("accompaniment tracks", kAccompNeeds),
};

// The same register for texts. Each need names a 'STR#' list and an inclusive range of entries in
// it, and a component may have a row here, in kTables or in both.
const Needs<OrvoStringNeed> kStringTables[] = {
    Table("bripobj", kBripobjStrings),   Table("midiout", kMidiOutStrings),   Table("staff kinds", kStaffKindStrings),
    Table("scoda", kScodaStrings),       Table("score files", kScoreFileStrings), Table("sdomuse", kSdomuseStrings),
    Table("signatures", kSignatureStrings), Table("sinstrum", kSinstrumStrings), Table("undo", kUndoStrings),
    Table("sample files", kSampleFileStrings),
    Table("sample pane", kSamplePaneStrings),
    Table("drawing helpers", kDrawHelperStrings),
    Table("editops", kEditopsStrings),
    Table("application", kApplicationStrings),
    Table("preferences", kPreferencesStrings),
    Table("ruler", kRulerStrings),
    Table("sound settings", kSoundSettingsStrings),
    Table("floating windows", kFloatingWindowStrings),
    Table("menu commands", kMenuCommandsStrings),
    Table("album", kAlbumStrings),
    Table("render", kRenderStrings),
    Table("palettes", kPaletteStrings),
    Table("window clicks", kWindowClickStrings),
    Table("cursors", kCursorStrings),
    Table("guitar chord editor", kGuitarEditorStrings),
    Table("document files", kDocFilesStrings),
    Table("mixer", kMixerStrings),
    Table("chord names", kBriconvStrings),
    Table("measure editing", kMeasureEditStrings),
    Table("staff dialogs", kStaffDialogStrings),
    Table("transport", kTransportStrings),
    Table("repeat-marks dialog", kRepeatMarksDialogStrings),
    Table("texts", kBritextStrings),
    Table("styled text editor", kBritextEditorStrings),
    Table("graphic objects", kLiaisonUndoStrings),
    Table("metronome dialog", kMetronomeDialogStrings),
    Table("instrument dialogs", kInstrumentDialogStrings),
    Table("cmf files", kBriiocmfStrings),
    Table("band-in-a-box files", kBriiobiabStrings),
    Table("karaoke", kKaraokeStrings),
    Table("recording", kRecordingStrings),
    Table("diagram dialog", kDiagrammeStrings),
    Table("tablature dialogs", kTablatureDialogStrings),
    Table("print options and preview", kPrintingStrings),
    Table("accompaniment tracks", kAccompStrings),
};

// Takes the four characters from the high byte down, so 0x4D454E55 gives "MENU".
std::string TypeName(ResType t) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((t >> shift) & 0xFF);
    return s;
}

// The kind letter of a 'DITL' item type.
char Kind(uint8_t type) {
    // The top bit only marks an item as disabled, so it is masked off: 0x88 and 0x08 are both
    // static text, 's'.
    switch (type & 0x7F) {
        case 0: return 'u';
        case 4: return 'b';
        case 5: return 'c';
        case 6: return 'r';
        case 7: return 'k';
        case 8: return 's';
        case 16: return 'e';
        case 32: return 'i';
        case 64: return 'p';
        // No known kind, so it differs from the letters above. Only a '?' in the wanted list lets
        // such an item through.
        default: return '!';
    }
}

// Entries of a resource that lists things; -1 when the data are malformed.
int Count(ResType type, const uint8_t* p, size_t n, std::string* kinds) {
    // Each branch follows the layout of one resource type. Only the 'DITL' branch adds to kinds,
    // one letter per item in item order.
    OrvoReader r(p, n);
    // The count is the leading word, hence the need for two bytes. The strings behind it are not
    // walked here; the text test reads the entries that matter.
    if (type == FourCC("STR#")) return r.ok() && n >= 2 ? r.u16() : -1;
    // A small icon is 16 rows of 16 bits, 32 bytes: 96 bytes make three icons, while 100 bytes are
    // malformed.
    if (type == FourCC("SICN")) return n % 32 == 0 ? static_cast<int>(n / 32) : -1;
    if (type == FourCC("FONT")) {
        // A family resource holds nothing; a strike must be whole. Its count: the glyphs it has.
        OrvoFontStrike strike;
        // Must come before the parse, which is meant for strikes and not for an empty family
        // resource.
        if (n == 0) return 0;
        if (!OrvoParseStrike(p, n, &strike)) return -1;
        int glyphs = 0;
        // The last two table entries are not characters of the font, so 98 entries give at most 96
        // glyphs. Writing i + 2 on the left avoids the unsigned wrap that size() - 2 would give
        // for a table shorter than two.
        for (size_t i = 0; i + 2 < strike.offsetWidths.size(); i++) glyphs += strike.offsetWidths[i] != kOrvoMissingGlyph;
        return glyphs;
    }
    if (type == FourCC("MENU")) {
        // The fixed part of a menu is 14 bytes; the title follows as a length byte and its
        // characters.
        r.skip(14);
        r.skip(r.u8());
        int items = 0;
        while (r.ok() && !r.atEnd()) {
            uint8_t len = r.u8();
            // A zero length byte ends the item list. Without this stop it would be counted as an
            // item with an empty text.
            if (len == 0) break;
            // After the text come four bytes: icon, key equivalent, mark and style. An item called
            // "Save" thus takes 1 + 4 + 4 bytes.
            r.skip(len + 4u);
            items++;
        }
        return r.ok() ? items : -1;
    }
    if (type == FourCC("DITL")) {
        // The list stores its item count less one: a stored 2 means three items.
        int count = r.u16() + 1;
        for (int i = 0; i < count && r.ok(); i++) {
            // Skips the four-byte handle placeholder and the eight-byte rectangle in front of the
            // type byte.
            r.skip(12);
            *kinds += Kind(r.u8());
            uint8_t len = r.u8();
            // Item data are padded to an even length, so a length of 5 skips 6 bytes and a length
            // of 4 skips 4. Without the padding the next item would be read one byte off.
            r.skip(len + (len & 1u));
        }
        return r.ok() ? count : -1;
    }
    // Other types are not lists: for them the test checks presence and size, and minItems has to
    // be 0.
    return 0;
}

// Opens the toolbox files, then the application's, then the language file. The order matters
// because the Resource Manager searches from the current file back through those opened earlier,
// so the language file is asked first. The function returns void because ASSERT_TRUE needs that.
void OpenSystemFiles(int language) {
    std::string stage = ORVO_STAGE_DIR;
    const OrvoSystemResFile* files[16];
    for (OrvoResOpener opener : {OrvoResOpener::ToolboxStartup, OrvoResOpener::ApplicationStartup}) {
        size_t n = OrvoSystemResFilesFor(opener, language, files, 16);
        for (size_t i = 0; i < n; i++) {
            std::string folder = stage + (files[i]->folder == OrvoResFolder::Toolbox ? "/Worvo" : "/Rsrc");
            std::string path;
            ASSERT_TRUE(OrvoFromHostPath(folder, &path));
            // The file is opened by its bare name, so its folder has to be entered first.
            ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
            EXPECT_GT(OpenResFile(files[i]->name), 0) << files[i]->name;
        }
    }
    // No folder is entered for this one: the folder left by the last pass of the loop is still
    // current.
    int16_t languageFile = OpenResFile(OrvoLanguageResFile(language));
    UseResFile(languageFile);
    // The number returned by the open is not tested itself; this check after UseResFile stands for
    // it.
    EXPECT_EQ(ResError(), noErr);
}

// The parameter is the language number handed to OpenSystemFiles. Toolbox state is global, so it
// is reset both before and after each test.
class ResourceContract : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        testsupport::ResetToolbox();
        OrvoSetProgramFolder(ORVO_STAGE_DIR "/");
        OrvoResourceHooks hooks{};
        // Turns a fatal path error into a test failure that carries its message.
        hooks.fatalPathError = [](const char* m) { ADD_FAILURE() << m; };
        OrvoSetResourceHooks(hooks);
    }
    // Takes back the folder and the hook so that neither reaches the tests that run afterwards.
    void TearDown() override {
        OrvoSetProgramFolder(nullptr);
        OrvoSetResourceHooks({});
        testsupport::ResetToolbox();
    }
};

TEST_P(ResourceContract, EveryFetchedResourceIsThere) {
    OpenSystemFiles(GetParam());
    for (const NeedTable& table : kTables) {
        for (size_t i = 0; i < table.count; i++) {
            const OrvoResourceNeed& need = table.needs[i];
            std::string what = std::string(table.owner) + ": '" + TypeName(need.type) + "' " + std::to_string(need.id);
            Handle h = GetResource(need.type, need.id);
            // Stops the test for this language, since the handle is dereferenced below; needs
            // further down the tables are then not looked at.
            ASSERT_NE(h, nullptr) << what;
            auto size = static_cast<size_t>(GetHandleSize(h));
            EXPECT_GE(size, static_cast<size_t>(need.minSize)) << what;
            std::string kinds;
            int count = Count(need.type, reinterpret_cast<const uint8_t*>(*h), size, &kinds);
            EXPECT_GE(count, 0) << what << " is malformed";
            EXPECT_GE(count, need.minItems) << what;
            // The wanted kinds are a prefix: "bb?s" asks for two buttons, any item, then static
            // text, and further items are allowed. The size assertion keeps kinds[k] in range.
            if (need.items) {
                std::string want = need.items;
                ASSERT_GE(kinds.size(), want.size()) << what;
                for (size_t k = 0; k < want.size(); k++)
                    if (want[k] != '?') {
                        // Dialog items are numbered from 1, hence k + 1.
                        EXPECT_EQ(kinds[k], want[k]) << what << " item " << k + 1;
                    }
            }
        }
    }
}

TEST_P(ResourceContract, EveryFetchedTextIsThereAndNotEmpty) {
    OpenSystemFiles(GetParam());
    for (const auto& table : kStringTables)
        for (size_t i = 0; i < table.count; i++) {
            const OrvoStringNeed& need = table.needs[i];
            // With a reversed range the loop below would not run at all and the need would pass
            // unread.
            ASSERT_LE(need.first, need.last) << table.owner;
            for (int16_t n = need.first; n <= need.last; n++) {
                // Room for the longest Pascal string, 255 characters, and a terminator. Only an
                // empty result fails, so the test relies on GetIndString giving an empty string
                // for an entry that is not there.
                char text[256] = "unread";
                GetIndString(text, need.list, n);
                EXPECT_NE(text[0], 0) << table.owner << ": 'STR#' " << need.list << " entry " << n;
            }
        }
}

TEST_P(ResourceContract, CursorsAreConvertedOnceAndMarkedAsTheSystemOnes) {
    OpenSystemFiles(GetParam());
    for (int16_t id : {0, 1, 2, 4}) {
        CursHandle c = GetCursor(id);
        ASSERT_NE(c, nullptr) << id;
        // The same handle on a second call shows that the first conversion was kept.
        EXPECT_EQ(GetCursor(id), c) << "converted again";
        // A system cursor's hot spot carries no position here: h holds the mark and v the cursor's
        // id.
        EXPECT_EQ((**c).hotSpot.h, kOrvoSystemCursorMark);
        EXPECT_EQ((**c).hotSpot.v, id);
    }
    // The id travels with the cursor record, so the current cursor can be recognised after
    // SetCursor, which is given the record and not the handle.
    SetCursor(*GetCursor(2));
    EXPECT_EQ(OrvoCurrentCursor().hotSpot.v, kOrvoCrossCursor);
}

// Runs each test above once per language, 0 for French and 1 for English, and puts the language in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, ResourceContract, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "French" : "English"; });

}  // namespace
