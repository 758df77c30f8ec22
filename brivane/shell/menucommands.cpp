/*
 * Carries out the menu choices of the program and keeps the menus in step with the front score.
 * DoMenuCommand splits a choice into menu and item, finds the front score's document and passes
 * both to one routine per menu; the File, Edit, Instruments and Display routines also look the
 * item up in the table gPending. An edit that goes through the undo asks for its copy first and
 * gives up when that is refused, then changes the part, usually with playback suspended, and marks
 * the document as modified. UpdateMenus works out from the document, the selection and the scrap
 * what may be chosen, and must run again after windows open or close. The remaining routines save,
 * restore or switch off menu states around dialogs and handle quitting.
 */
#include "menucommands.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "application.h"
#include "audiorender.h"
#include "autoload.h"
#include "bridiagr.h"
#include "bridial.h"
#include "brigrill.h"
#include "briioelt.h"
#include "briliais.h"
#include "bripobj.h"
#include "britext.h"
#include "cursors.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "karaoke.h"
#include "guitareditor.h"
#include "logwindow.h"
#include "openscore.h"
#include "measuredit.h"
#include "docfiles.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "printing.h"
#include "prompts.h"
#include "quantize.h"
#include "sclesol.h"
#include "scletemp.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "services.h"
#include "signatures.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "sselinst.h"
#include "staffdialogs.h"
#include "undo.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/text/Stricmp.h"

namespace {

// ---- Commands of modules still being built -------------------------------------------------------
// Each row is chosen from the menus and does nothing until its module fills the slot. The File
// menu's rows keep their fixed item numbers (the recent scores come before Quit, not among them).
struct PendingCommand {
    int16_t menu;
    int16_t item;
    void (*run)(Document* doc);
};
// RunPendingCommand searches these rows by menu and item. DoMenuFile passes its document on as it
// is, null when no score is in front, so several File rows test it; the Edit and Instruments
// routines have already returned when there is no part.
PendingCommand gPending[] = {
    {kMenuFile, 2, [](Document*) { DoOpenCommand(); }},
    {kMenuFile, 4, [](Document* doc) {
         if (doc) DoSaveCommand(doc);
     }},
    {kMenuFile, 5, [](Document* doc) {
         if (doc) DoSaveAsCommand(doc);
     }},
    {kMenuFile, 7, [](Document* doc) {
         if (doc) RenderScoreToAudioFile(doc);
     }},
    {kMenuFile, 9, [](Document* doc) {
         if (doc) DoScoreInfoDialog(doc, true);
     }},
    {kMenuFile, 12, [](Document*) { DoPageSetup(); }},
    {kMenuFile, 13, [](Document* doc) { PrintScore(doc); }},
    {kMenuEdit, 9, [](Document* doc) { InsertMeasuresDialog(doc); }},
    {kMenuEdit, 10, [](Document* doc) { DeleteMeasuresDialog(doc); }},
    {kMenuEdit, 20, [](Document*) { DoQuantizeDialog(); }},
    {kMenuEdit, 21, [](Document* doc) {
         // The undo copy comes first, and the command stops if either the copy or the settings are
         // refused. The document is marked only when QuantizeSelection reports a change, but the
         // music is redrawn either way.
         if (!doc || !PreserveDocument(doc, kPartStaves, 61) || !ApplyQuantizeSettings()) return;
         if (QuantizeSelection(doc)) SetDocumentModified(doc);
         InvalMusicArea(doc);
     }},
    {kMenuEdit, 23, [](Document* doc) { VelocitiesDialog(doc); }},
    {kMenuEdit, 24, [](Document* doc) { DurationsDialog(doc); }},
    {kMenuInstruments, 1, [](Document* doc) {
         DoPorteeListDialog(reinterpret_cast<WindowPtr>(doc));
         RelayoutAndRedrawWindow(doc);
     }},
    {kMenuInstruments, 3, [](Document* doc) {
         // The undo copy is made before the dialog opens. Cancel then skips both the playback
         // refresh and the modified mark.
         if (!PreserveDocument(doc, kPartAllComponents, kUndoOutputs) || !DoOutputAssignmentDialog(doc)) return;
         RefreshPlaybackAfterInstruments(doc->currentPart);
         SetDocumentModified(doc);
     }},
    {kMenuDisplay, 3, [](Document*) { EditGuitarChords(-1); }},
};
// AUTOLOAD.CFG, written at quit before any window closes.
void (*gWriteAutoloadFile)() = [] { WriteAutoloadFile(); };

// True means that a row exists, even one with an empty slot, so the caller's own switch is not
// tried for that item.
bool RunPendingCommand(int16_t menu, int16_t item, Document* doc) {
    for (const PendingCommand& c : gPending)
        if (c.menu == menu && c.item == item) {
            if (c.run) c.run(doc);
            return true;
        }
    return false;
}

uint8_t gDebugStatus = 0;

// A text of the resources with its "%d" replaced by n: the text is never used as a format.
void FormatWithNumber(const char* text, int32_t n, char* out, size_t size) {
    // The output becomes an empty string before the text is looked at, so a null text leaves
    // something valid to show.
    if (!out || size == 0) return;
    out[0] = 0;
    if (!text) return;
    const char* at = std::strstr(text, "%d");
    if (!at) {
        std::snprintf(out, size, "%s", text);
        return;
    }
    // Only the first "%d" is replaced: "Staff %d" with 3 gives "Staff 3". The precision copies
    // what stands before it, at + 2 steps over the two characters, and snprintf cuts the result to
    // the buffer.
    std::snprintf(out, size, "%.*s%d%s", static_cast<int>(at - text), text, static_cast<int>(n), at + 2);
}

// The cast relies on a document beginning with its window's record, so one address serves for
// both; null stays null.
WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(doc); }

// The floating palettes are passed over, so a command reaches the score beneath them.
Document* FrontScoreDocument() { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); }

// Item 0 stands for the menu as a whole, here and in the Menu Manager calls beneath.
void SetItemEnabled(MenuHandle menu, int16_t item, bool on) {
    if (on)
        EnableItem(menu, item);
    else
        DisableItem(menu, item);
}

void EnableItems(MenuHandle menu, std::initializer_list<int16_t> items, bool on) {
    for (int16_t item : items) SetItemEnabled(menu, item, on);
}

// ---- Edits: the undo copy and the playback bracket around them -----------------------------------

PartHandle PartOf(Document* doc) { return doc ? doc->currentPart : nullptr; }

// False means that no undo copy could be made, and the callers then leave the score untouched.
bool PartCopy(Document* doc, int16_t code) { return PreserveDocument(doc, kPartStaves, code); }

// The edit between SuspendPlayback and ResumePlayback.
template <typename F>
void Bracket(PartHandle part, F edit) {
    // A return inside edit leaves only the lambda, so playback resumes even when an edit gives up
    // halfway.
    SuspendPlayback(part);
    edit();
    ResumePlayback(part);
}

void TransposeCommand(Document* doc, int16_t semitones, int16_t code, bool coalesce) {
    PartHandle part = PartOf(doc);
    // Repeated steps of one semitone undo together: the copy before the first is kept.
    const bool pending = doc->undo.pending && GetUndoAction(doc) == code;
    // Three single steps up make one copy, at the first, and one undo takes back all three. A step
    // down has another code and so makes its own copy, and the octave commands pass false to get a
    // copy each time.
    if (!(coalesce && pending) && !PartCopy(doc, code)) return;
    Bracket(part, [&] { TransposeSelection(part, semitones); });
    InvalSelectionArea(doc);
    SetDocumentModified(doc);
}

bool AnyObjectSelected(PartHandle part) {
    return AnyTextSelected(part) || AnyDiagrammeSelected(part) || AnyLiaisonSelected(part);
}

// With a null handle GetScrap copies nothing and just answers the size, or a negative error when
// the type is absent. An entry of length 0 therefore counts as absent too.
bool ScrapHas(ResType type) {
    int32_t offset = 0;
    return GetScrap(nullptr, type, &offset) > 0;
}

// ---- Tempo slider ---------------------------------------------------------------------------------

PartHandle gTempoPart = nullptr;

// The slider's callback receives only the value, so the part comes through gTempoPart, which is
// set just while the tempo dialog runs; without it a call does nothing.
void LiveTempo(int16_t value) {
    if (!gTempoPart) return;
    (**gTempoPart).tempo = value;
    RefreshPlayback(gTempoPart);
}

// ---- The Windows menu ------------------------------------------------------------------------------

// The floating windows of items 1 to 9.
constexpr int16_t kWindowsItems[] = {kFloatButtonBar,  kFloatModes,       kFloatTransport,
                                     kFloatDurations,  kFloatAccidentals, kFloatRests,
                                     kFloatStaffSymbols, kFloatObjectTools, kFloatMixer};

}  // namespace

// ---- The bar ---------------------------------------------------------------------------------------

bool SetUpMenuBar(int16_t mbarId, int16_t deskMenuId) {
    // False when the menu bar resource can't be loaded, and then nothing has been installed.
    Handle bar = GetNewMBar(mbarId);
    if (!bar) return false;
    SetMenuBar(bar);
    // SetMenuBar takes its own copy of the menu list, so this handle can be freed at once.
    DisposeHandle(bar);
    // Adds the names of the desk accessory resources to the desk menu, before the bar is drawn.
    if (MenuHandle desk = GetMenuHandle(deskMenuId)) AddResMenu(desk, FourCC("DRVR"));
    DrawMenuBar();
    LibereRessource(FourCC("MBAR"), mbarId);
    return true;
}

// The key goes through DoMenuCommand, so it erases the ghost note and makes the undo copy exactly
// as the menu item does.
void DoDeleteKey() { DoMenuCommand((static_cast<int32_t>(kMenuEdit) << 16) | kEditClearItem); }

void DoMenuCommand(int32_t choice) {
    // The menu's number is in the high sixteen bits and the item in the low ones: 0x03EA0003 is
    // menu 1002, item 3.
    const auto menu = static_cast<int16_t>(choice >> 16);
    const auto item = static_cast<int16_t>(choice & 0xFFFF);
    Document* doc = FrontScoreDocument();
    if (doc) {
        // The ghost note goes before the command runs, since the command may redraw, change or
        // close the window it was drawn in.
        EraseGhostNote(doc);
        ForgetGhostNote(WindowOf(doc));
    }
    switch (menu) {
        case kMenuApple: DoMenuApple(item); break;
        case kMenuFile: DoMenuFile(doc, item); break;
        case kMenuEdit: DoMenuEdition(doc, item); break;
        case kMenuStaff: DoMenuPortee(doc, item); break;
        case kMenuScore: DoMenuPartition(doc, item); break;
        case kMenuDisplay: DoMenuDisplay(doc, item); break;
        case kMenuWindows: DoMenuWindows(doc, item); break;
        case kMenuInstruments: DoMenuIsntruments(doc, item); break;
        case kMenuConfiguration: DoMenuConfiguration(item); break;
        // No choice: the heap has no portable check here, but the idle moment still frees memory.
        case 0: MaxMem(nullptr); break;
        default: break;
    }
    // Takes the highlight off the menu's title. The document must not be used from here on: a
    // Close among the commands may have freed it.
    HiliteMenu(0);
    DrawMenuBar();
}

// Choices from the other menus are dropped. DoMenuWindows can take a null document here, because
// it uses the document only for the listed score windows, and those items are beyond the range let
// through.
void DoMenuCommandInDialog(int16_t menu, int16_t item) {
    // A score window brought to the front would come above the dialog: only the palettes toggle.
    if (menu == kMenuApple && item == 1)
        DoAboutBox();
    else if (menu == kMenuWindows && item >= 1 && item <= kWindowsAllItem)
        DoMenuWindows(nullptr, item);
}

// ---- 1000 -------------------------------------------------------------------------------------------

void DoMenuApple(int16_t item) {
    MenuHandle menu = GetMenuHandle(kMenuApple);
    // The whole menu stays off while its command runs, so the about box can't be opened a second
    // time from there.
    if (menu) DisableItem(menu, 0);
    if (item == 1) {
        DoAboutBox();
    } else if (item == 2) {
        SaveCurrentFolder();
        // The help file is tried only when its folder was reached. The former folder is restored
        // in both cases, before any message appears.
        const bool opened = GoToDocsFolder() == noErr &&
                            OrvoOpenWithShell(GetLanguage() == 1 ? "English.rtf" : "Francais.rtf");
        RestoreCurrentFolder();
        if (!opened) AlertStrMessage(kHelpFailedText);
    }
    // Desk accessories do not exist here: their items open nothing.
    if (menu) EnableItem(menu, 0);
}

void DoAboutBox() {
    DialogContext ctx;
    DialogPtr dialog = OpenModalDialog(kAboutDialog, false, false, &ctx);
    if (!dialog) return;
    char version[256];
    // Without a version text the item keeps what the resource gave it.
    if (GetVersionText(version, sizeof version)) SetItemText(dialog, 2, version);
    // Only item 1 ends the loop, and item 2 is turned into it. Item 3 flips the debug status
    // between 0 and 1 and leaves the box open.
    for (int16_t item = 0; item != 1;) {
        RunModalDialog(&ctx, &item);
        if (item == 2) item = 1;  // a close request of the host
        if (item == 3) {
            gDebugStatus ^= 1;
            SetDebugStatusShown(gDebugStatus != 0);
        }
    }
    CloseModalDialog(&ctx);
}

bool GetDebugStatusFlag() { return gDebugStatus != 0; }

// ---- 1001 -------------------------------------------------------------------------------------------

bool NewFromModelCommand() {
    Document* doc = NewScoreWindow();
    if (!doc) return false;
    // Once the window exists, a failed model must close it again, or an empty score would remain.
    if (!NewDocumentFromModel(doc, kStartupModelName)) {
        // The window and its document are freed here: nothing may be set in them afterwards.
        CloseScoreWindow(doc);
        return false;
    }
    // Set after the model is read, so that they replace whatever it brought along.
    SetGridChordsFixed(doc->currentPart, 0);
    doc->gridShown = 0;
    doc->carried2 = 0;
    doc->carried3 = 0;
    LayoutScoreWindow(doc);
    // The window in front is looked up here as the one to step back, and the new window is made
    // visible only after its layout is done.
    ActivateScoreWindow(FrontNonFloatingWindow(), WindowOf(doc));
    ShowHide(WindowOf(doc), true);
    UpdateMenus();
    return true;
}

// Runs save with an empty file name and the protection lifted, as for a score never saved before.
// When save answers false, both are put back and the document is as it was.
bool SaveDocumentAs(Document* doc, bool (*save)(Document* doc)) {
    if (!doc || !save) return false;
    char name[sizeof doc->fileName];
    // The whole array is copied, because the name is emptied before save is called.
    std::memcpy(name, doc->fileName, sizeof name);
    const uint8_t wasProtected = doc->isProtected;
    doc->isProtected = 0;
    doc->fileName[0] = 0;
    if (save(doc)) {
        // On success the name stays as save left it; only the modified mark is cleared.
        ClearDocumentModified(doc);
        return true;
    }
    std::memcpy(doc->fileName, name, sizeof name);
    doc->isProtected = wasProtected;
    return false;
}

void DoMenuFile(Document* doc, int16_t item) {
    // The item is passed by address because its place depends on how many recent scores are
    // listed. True means the choice was dealt with, and the menus are rebuilt.
    if (item >= kFileRecentFirstItem && DoRecentScoresItem(&item, kFileRecentFirstItem)) {
        UpdateMenus();
        return;
    }
    // Without the album's entries the last item is Quit, whatever its place.
    if (item >= kFileRecentFirstItem) item = kFileQuitItem;
    if (RunPendingCommand(kMenuFile, item, doc)) return;
    switch (item) {
        case 1: NewFromModelCommand(); break;
        case 3:
            // Closing may free the document, so UpdateMenus looks up the front score afresh
            // instead of being given this one.
            if (doc) DoCloseCommand(doc);
            UpdateMenus();
            break;
        case 10: DoPreferencesDialog(); break;
        case kFileQuitItem:
            // DoQuit answers false when the closing of the documents was stopped, and the program
            // then goes on.
            if (DoQuit()) ExitToShell();
            UpdateMenus();  // the windows closed before the Cancel are gone from the Windows menu
            break;
        default: break;
    }
}

// ---- 1002 -------------------------------------------------------------------------------------------

void DoMenuEdition(Document* doc, int16_t item) {
    PartHandle part = PartOf(doc);
    // The Delete key arrives here as well, through DoMenuCommand, even with no score in front.
    if (!part) {
        AlertMessage("%s", "DoMenuEdition : Dialog NULL");
        return;
    }
    // The table's commands can change the score too, so the palettes are updated here as they are
    // at the end of the switch.
    if (RunPendingCommand(kMenuEdit, item, doc)) {
        UpdateFloatingWindows();
        return;
    }
    switch (item) {
        case 1: DoUndo(doc); break;
        case 3:
            // The scrap is emptied before CutSelection runs, and nothing is removed from the score
            // unless both the scrap and the undo copy are ready.
            if (ZeroScrap() != noErr || !PartCopy(doc, kUndoCut)) break;
            SetDocumentModified(doc);
            Bracket(part, [&] { CutSelection(part); });
            UpdateVScrollRange(doc);
            break;
        // Copying leaves the score unchanged, so it needs no undo copy, bracket or mark.
        case 4: CopySelection(part); break;
        case 5:
            if (!PartCopy(doc, kUndoPaste)) break;
            Bracket(part, [&] {
                // In selection mode 1 the paste replaces what is selected. Otherwise the selection
                // is only cleared, and holding Shift keeps it. This has to happen before
                // PasteScrap runs.
                if ((**part).selectionMode == 1)
                    DeleteSelection(part);
                else if (!IsShiftDown())
                    ClearSelection(doc);
                PasteScrap(part);
            });
            SetDocumentModified(doc);
            UpdateVScrollRange(doc);
            break;
        case 6:
            // The bar's button also answers a scrap of texts or objects, which has no notes to merge.
            if (OpenNoteScrap() == 0 || !PartCopy(doc, kUndoPasteMerged)) break;
            Bracket(part, [&] { PasteMerge(part); });
            SetDocumentModified(doc);
            InvalMusicArea(doc);
            break;
        case 7:
            if (!PartCopy(doc, kUndoColour)) break;
            // ColourSelection tells whether it changed something, so a choice that alters nothing
            // does not mark the document.
            if (ColourSelection(part)) SetDocumentModified(doc);
            break;
        case kEditClearItem:
            if (!PartCopy(doc, kUndoClear)) break;
            Bracket(part, [&] { DeleteSelection(part); });
            SetDocumentModified(doc);
            UpdateVScrollRange(doc);
            break;
        case 12:
            if (!PartCopy(doc, kUndoJoinTies)) break;
            JoinTies(part);
            InvalSelectionArea(doc);
            SetDocumentModified(doc);  // the score changed: closing must ask to save
            break;
        case 13:
            if (!PartCopy(doc, kUndoToggleTies)) break;
            // A refusal leaves the staves before the rest changed.
            ToggleTies(part);
            InvalSelectionArea(doc);
            SetDocumentModified(doc);
            break;
        // The steps of one semitone pass true and share one undo copy while they follow each
        // other; the octaves below pass false.
        case 15: TransposeCommand(doc, 1, kUndoTransposeUp, true); break;
        case 16: TransposeCommand(doc, -1, kUndoTransposeDown, true); break;
        case 17: TransposeCommand(doc, 12, kUndoOctaveUp, false); break;
        case 18: TransposeCommand(doc, -12, kUndoOctaveDown, false); break;
        case 25: {
            int16_t value = 100;
            // The value is asked for before the undo copy is made, so Cancel leaves the previous
            // undo in place. The slider starts at 100 each time.
            if (!AskValueWithSlider(kLegatoSlider, &value, true, nullptr, kLegatoHelp)) break;
            if (!PartCopy(doc, kUndoLegato)) break;
            SetDocumentModified(doc);
            SetSelectionLegato(part, value);
            break;
        }
        default: break;
    }
    UpdateFloatingWindows();
}

// ---- 1003 -------------------------------------------------------------------------------------------

void NewStaffCommand(Document* doc) {
    // Makes a staff, gives it an instrument unless it is a text staff, and then refreshes playback
    // and layout. With quickNewStaff on it is a treble staff and no question is asked; otherwise
    // kind and name are asked for first, and a Cancel there ends the command before anything is
    // copied.
    PartHandle part = PartOf(doc);
    if (!part) return;
    PorteeHandle staff = nullptr;
    if (gPreferences.quickNewStaff) {
        Bracket(part, [&] {
            if (PreserveDocument(doc, kPartAllComponents, kUndoNewStaff)) staff = NewPorteeOfKind(part, kPorteeTreble);
        });
    } else {
        int16_t kind = kPorteeTreble;
        if (!ChooseStaffKind(&kind)) return;
        char name[64];
        // Offers a name numbered one above the present count: with 3 staves the number is 4.
        FormatWithNumber(GetStrText(kNewStaffNameText), (**part).staffCount + 1, name, sizeof name);
        char prompt[256];
        std::snprintf(prompt, sizeof prompt, "%s", GetStrText(kNewStaffPromptText));
        if (!AskText(prompt, name, sizeof name, kNewStaffHelp)) return;
        Bracket(part, [&] {
            // This return leaves only the lambda: playback still resumes, staff stays null, and
            // the test after the two branches ends the command.
            if (!PreserveDocument(doc, kPartAllComponents, kUndoNewStaff)) return;
            staff = NewPorteeOfKind(part, kind);
            if (staff) std::snprintf((**staff).name, sizeof((**staff).name), "%s", name);
        });
    }
    if (!staff) return;
    if ((**staff).kind != kPorteeText && gPreferences.newInstrumentPerStaff) {
        const int16_t n = NewInstrument(part);
        // No instrument could be had, so the staff just made is deleted again, and no staff is
        // left waiting for its own instrument.
        if (n < 0) {
            Bracket(part, [&] { DeletePortee(part, GetPorteeIndex(part, staff)); });
            return;
        }
        SetInstrumentDefaultsForStaffKind(part, (**staff).kind, GetAllocatedInstrument(part, n));
        char instrName[32];
        // Instruments count from 0 and their names from 1, so instrument 0 becomes "Instr 1".
        std::snprintf(instrName, sizeof instrName, "Instr %d", n + 1);
        SetInstrumentName(part, n, instrName);
        (**staff).instrument = n;
    } else if ((**staff).kind != kPorteeText) {
        char instrName[sizeof(Instrument::name)];
        // The instrument takes the staff's name, cut to the length its own name field can hold.
        CopyBoundedText(instrName, sizeof instrName, (**staff).name);
        const int16_t n = CreateNamedInstrument(part, instrName);
        if (n >= 0) {
            SetInstrumentDefaultsForStaffKind(part, (**staff).kind, GetAllocatedInstrument(part, n));
            (**staff).instrument = n;
        }
        // The instrument editor opens even when none could be created; the staff then keeps the
        // instrument number it was made with.
        EditStaffInstrument(doc, staff, false);
    }
    (**staff).generated = 0;
    RefreshPlaybackAfterInstruments(part);
    SetDocumentModified(doc);
    UpdateVScrollRange(doc);
    // A control holds its value within its range, so 9999 lands on the maximum and the view goes
    // to the bottom. The range must be updated first, or the old maximum would apply.
    if (doc->vScroll) SetCtlValue(doc->vScroll, 9999);
    RelayoutAndRedrawWindow(doc);
}

void DoMenuPortee(Document* doc, int16_t item) {
    PartHandle part = PartOf(doc);
    if (!part) {
        AlertMessage("%s", "DoMenuPortee : Dialog NULL");
        return;
    }
    switch (item) {
        case 1: NewStaffCommand(doc); break;
        case 2:
            if (!PartCopy(doc, kUndoDeleteEmptyStaves)) break;
            DeleteEmptyPortees(part);
            SetDocumentModified(doc);
            RelayoutAndRedrawWindow(doc);
            break;
        // Passes the opposite of the present state, so the item shows and hides the tempo staff in
        // turn.
        case 3: ShowTempoPortee(doc, !doc->tempoShown); break;
        default: break;
    }
}

// ---- 1004 -------------------------------------------------------------------------------------------

void DoMenuPartition(Document* doc, int16_t item) {
    PartHandle part = PartOf(doc);
    if (!part) return;
    switch (item) {
        case 1: {
            // The dialog works on copies of the part's key and time. The part is not touched
            // before ApplyKeyTimeChange, and the window is laid out again only when that answers
            // true.
            int16_t key = (**part).initialKey, mode = kTransposeNone;
            int16_t numerator = (**part).numerator, denominator = (**part).denominator;
            if (!AskKeyAndTime(&key, &mode, &numerator, &denominator)) break;
            if (ApplyKeyTimeChange(doc, 0, key, mode, numerator, denominator)) RelayoutAndRedrawWindow(doc);
            break;
        }
        case 2: {
            // The copy has to come before the slider opens, because LiveTempo writes each value
            // into the part while the slider moves.
            if (!PreserveDocument(doc, 0, kUndoTempo)) break;
            const int16_t before = (**part).tempo;
            int16_t value = before;
            gTempoPart = part;
            const bool ok = AskValueWithSlider(kTempoSlider, &value, true, LiveTempo, kTempoHelp);
            gTempoPart = nullptr;
            (**part).tempo = ok ? value : before;
            // Needed after Cancel as well: from 120 dragged to 90, the part is back at 120, but
            // playback last heard 90.
            RefreshPlayback(part);
            if (ok) SetDocumentModified(doc);
            break;
        }
        case 4: {
            // The lyrics staff is searched for first; failing that, the first text staff in order
            // serves, and only when there is none is a new one made. The loop stops as soon as one
            // is found.
            PorteeHandle lyrics = FindLyricsPortee(part);
            for (int16_t i = 0; i < (**part).staffCount && !lyrics; i++)
                if ((**(**part).staves[i]).kind == kPorteeText) lyrics = (**part).staves[i];
            if (!lyrics) {
                // Creating the staff can fail, and then the editor is not opened.
                Bracket(part, [&] { lyrics = NewPorteeOfKind(part, kPorteeText); });
                if (!lyrics) break;
                std::snprintf((**lyrics).name, sizeof((**lyrics).name), "%s", GetStrText(kLyricsStaffNameText));
                RelayoutAndRedrawWindow(doc);
            }
            EditLyrics(lyrics);
            InvalPortee(doc, lyrics);
            // EditLyrics gives no answer to go by, so the document is marked after each visit.
            SetDocumentModified(doc);
            break;
        }
        case 6: RunLivePanelFrontEnd(doc); break;
        case 7: PlayWithPageFollow(); break;
        case 8: ShowKaraokeWindow(); break;
        default: break;
    }
}

// ---- 1005 -------------------------------------------------------------------------------------------

void DoMenuDisplay(Document* doc, int16_t item) {
    switch (item) {
        case 1:
            // This is a preference and not part of a score, so it works without a document and is
            // saved at once; the ruler below belongs to its document and needs one.
            gPreferences.fillRestMode ^= 1;
            SavePreferences();
            UpdateFloatingWindows();
            break;
        case 2:
            if (!doc) break;
            doc->rulerShown ^= 1;
            RelayoutAndRedrawWindow(doc);
            break;
        default: RunPendingCommand(kMenuDisplay, item, doc); break;
    }
}

// ---- 1006 -------------------------------------------------------------------------------------------

void DoMenuWindows(Document* doc, int16_t item) {
    // Items count from 1 and the array from 0: item 3 toggles kWindowsItems[2], the transport. The
    // items from kWindowsFirstListed on are score windows, numbered from 0 for GetListedWindow.
    if (item >= 1 && item <= static_cast<int16_t>(std::size(kWindowsItems)))
        ToggleFloatingWindow(kWindowsItems[item - 1]);
    else if (item == kWindowsAllItem)
        ToggleAllFloatingWindows();
    else if (item >= kWindowsFirstListed)
        BringWindowNumberToFront(WindowOf(doc), static_cast<int16_t>(item - kWindowsFirstListed));
}

// Finds the score window number n, from 0, counting from front to back; hidden windows and other
// kinds are passed over without being counted. Null past the last one, which is what ends the loop
// in RebuildWindowsMenu. The numbers shift when another window comes to the front, so the menu
// must be rebuilt then.
WindowPtr GetListedWindow(int16_t n) {
    if (n < 0) return nullptr;
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow) {
        if (!w->visible || !IsScoreWindow(reinterpret_cast<WindowPtr>(w))) continue;
        if (n-- == 0) return reinterpret_cast<WindowPtr>(w);
    }
    return nullptr;
}

WindowPtr FindWindowByNumber(int16_t number) {
    // The number is a character code, '0' to '9', and not a value from 0 to 9. Unlike
    // GetListedWindow, the search covers hidden windows too.
    if (number < '0' || number > '9') return nullptr;
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w)); doc && doc->windowNumber == number)
            return reinterpret_cast<WindowPtr>(w);
    return nullptr;
}

void BringWindowNumberToFront(WindowPtr current, int16_t n) {
    WindowPtr window = GetListedWindow(n);
    // Nothing happens when the number is past the list or the window is already the current one.
    if (window && window != current) ActivateScoreWindow(current, window);
}

bool RebuildWindowsMenu(MenuHandle menu, bool enabled) {
    if (!menu) return false;
    while (CountMItems(menu) >= kWindowsFirstListed) DelMenuItem(menu, CountMItems(menu));
    // The old entries were removed from the last one up, so the numbers of those still to go did
    // not shift. The new ones are added in the order of GetListedWindow, which
    // BringWindowNumberToFront relies on to find the same window.
    int16_t n = 0;
    for (WindowPtr window; (window = GetListedWindow(n)) != nullptr; n++) {
        char title[256];
        GetWTitle(window, title);
        if (!title[0]) std::snprintf(title, sizeof title, "%s", GetStrText(kUntitledListedText));
        StripMenuMetaChars(title);
        AppendMenuItem(menu, title, false);
        // The entry just added is the last one, so the count is its item number.
        const int16_t item = CountMItems(menu);
        if (!enabled) DisableItem(menu, item);
        // The document needs no null test, since GetListedWindow answers score windows only. Its
        // number becomes the command key only when it is a digit character.
        const int16_t number = ScoreDocumentOfWindow(window)->windowNumber;
        if (number >= '0' && number <= '9') SetItemCmd(menu, item, static_cast<uint8_t>(number));
    }
    return n > 0;
}

// ---- 1007 -------------------------------------------------------------------------------------------

void DoMenuIsntruments(Document* doc, int16_t item) {
    PartHandle part = PartOf(doc);
    if (!part) {
        AlertMessage("%s", "DoMenuIsntruments: Dialog NULL");
        return;
    }
    if (RunPendingCommand(kMenuInstruments, item, doc)) return;
    switch (item) {
        case 2: {
            if (!PreserveDocument(doc, kPartAllComponents, kUndoDeleteInstruments)) break;
            const int16_t count = DeleteUnusedInstruments(part);
            // When no instrument was unused there is neither a message nor a modified mark.
            if (count == 0) break;
            char text[256];
            FormatWithNumber(GetStrText(kUnusedInstrumentsText), count, text, sizeof text);
            AlertMessage("%s", text);
            SetDocumentModified(doc);
            break;
        }
        case 4: {
            char text[256];
            std::snprintf(text, sizeof text, "%s", GetStrText(kEmbedSamplesText));
            // The question comes before the undo copy, so answering no leaves the undo as it was.
            if (!AlertYesNo(text, 0) || !PreserveDocument(doc, kPartAllComponents, kUndoEmbedSamples)) break;
            EmbedDigitalSamples(doc);
            SetDocumentModified(doc);
            break;
        }
        default: break;
    }
}

// ---- 1009 -------------------------------------------------------------------------------------------

void DoMenuConfiguration(int16_t item) {
    uint32_t saved[kMenuCount];
    // The states of all menus are kept before this one is switched off, and they all come back
    // once the dialog is done, whatever it did to them.
    SaveMenuEnables(saved);
    if (MenuHandle menu = GetMenuHandle(kMenuConfiguration)) DisableItem(menu, 0);
    if (item == 1)
        DoSoundDevicesDialog();
    else if (item == 2)
        DoDigitalOutputDialog();
    RestoreMenuEnables(saved);
}

// ---- Enabling ---------------------------------------------------------------------------------------

void UpdateMenus() {
    Document* doc = FrontScoreDocument();
    PartHandle part = PartOf(doc);
    // The document and its part are tested separately: w needs only a score in front, while the
    // tests on the selection need a part.
    const bool w = doc != nullptr;

    if (MenuHandle m = GetMenuHandle(kMenuApple)) EnableItems(m, {0, 1}, true);

    if (MenuHandle m = GetMenuHandle(kMenuFile)) {
        // The recent scores go before Quit, which stays the last item wherever that is.
        FillRecentScoresMenu(m, kFileRecentFirstItem);
        EnableItems(m, {0, 1, 2, 10, 12}, true);
        // Quit's place depends on the recent scores just filled in, so it is found by the count,
        // after the filling.
        EnableItem(m, CountMItems(m));
        EnableItems(m, {3, 5, 7, 9, 13}, w);
        // Save needs unsaved changes as well as a score, unlike the other items that ask for one.
        SetItemEnabled(m, 4, w && doc->modified);
    }

    if (MenuHandle m = GetMenuHandle(kMenuEdit)) {
        SetItemEnabled(m, 0, w);
        if (w) {
            char text[256];
            const bool undo = GetUndoMenuText(doc, text, sizeof text);
            // An empty text leaves the item's wording alone; whether it can be chosen depends on
            // the answer, not on the text.
            if (text[0]) SetItem(m, 1, text);
            SetItemEnabled(m, 1, undo);
            // These items have several sources: notes, measures, objects and the scrap. They are
            // all turned off first and each source then only turns on its own, so this line must
            // stay ahead of the tests below.
            EnableItems(m, {3, 4, 5, 6, 7, 8}, false);
            const std::initializer_list<int16_t> kNoteItems = {12, 13, 15, 16, 17, 18, 21, 23, 24, 25};
            if (part && SelectionHasNotes(part)) {
                EnableItems(m, {3, 4, 7, 8}, true);
                EnableItems(m, kNoteItems, true);
            } else {
                EnableItems(m, kNoteItems, false);
                // A measure selection without notes can still be copied and coloured, but not cut.
                if (part && (**part).measureSelection) EnableItems(m, {4, 7}, true);
            }
            if (AnyObjectSelected(part)) EnableItems(m, {3, 4, 7, 8}, true);
            // Notes in the scrap allow both the paste and the merging paste; texts, liaisons and
            // diagrams allow only the plain paste, item 5.
            if (ScrapHas(kNoteScrapType)) EnableItems(m, {5, 6}, true);
            if (ScrapHas(FourCC("TXTS")) || ScrapHas(FourCC("LIAI")) || ScrapHas(FourCC("DIAG"))) EnableItem(m, 5);
            EnableItems(m, {9, 10, 20}, true);
        }
    }

    if (MenuHandle m = GetMenuHandle(kMenuScore)) {
        SetItemEnabled(m, 0, w);
        if (w) {
            EnableItems(m, {2, 6, 7}, true);
            // The karaoke window is offered only when the part has texts to show.
            SetItemEnabled(m, 8, PartHasTexts(part));
        }
    }

    if (MenuHandle m = GetMenuHandle(kMenuStaff)) {
        SetItemEnabled(m, 0, w);
        if (w) CheckItem(m, 3, doc->tempoShown != 0);
    }

    if (MenuHandle m = GetMenuHandle(kMenuInstruments)) {
        // This menu needs a part and not merely a window, matching the test at the start of
        // DoMenuIsntruments.
        SetItemEnabled(m, 0, part != nullptr);
        if (part) SetItemEnabled(m, 1, (**part).staffCount > 0);
        SetItemEnabled(m, 2, w);
    }

    if (MenuHandle m = GetMenuHandle(kMenuDisplay)) {
        SetItemEnabled(m, 0, w);
        if (w) {
            CheckItem(m, 1, gPreferences.fillRestMode != 0);
            CheckItem(m, 2, doc->rulerShown != 0);
        }
    }

    if (MenuHandle m = GetMenuHandle(kMenuWindows)) {
        // Stays enabled without a score, since the palettes can be toggled at any time.
        EnableItem(m, 0);
        for (size_t i = 0; i < std::size(kWindowsItems); i++)
            CheckItem(m, static_cast<int16_t>(i + 1), IsFloatingWindowOpen(kWindowsItems[i]));
        // Comes after the check marks and replaces only the entries from kWindowsFirstListed on.
        RebuildWindowsMenu(m, w);
    }
    DrawMenuBar();
}

// ---- Quit -------------------------------------------------------------------------------------------

bool DoQuit() {
    // False means that a document stayed open and the program must go on; by then the autoload
    // file has been written already, because it needs the windows still open.
    SetLogStatus("Sortie du logiciel");
    PrintLogLine("%s", GetStrText(kQuitStatusText));
    if (gWriteAutoloadFile) gWriteAutoloadFile();
    PrintLogLine("%s", GetStrText(kQuitAutoloadText));
    if (!CloseAllDocuments()) return false;
    PrintLogLine("%s", GetStrText(kQuitClosingText));
    GoToAppFolder();
    return true;
}

// ---- Around modal dialogs ---------------------------------------------------------------------------

void SaveMenuEnables(uint32_t saved[kMenuCount]) {
    // Relies on the menus having consecutive numbers from kMenuApple on. A missing menu is stored
    // as 0, and RestoreMenuEnables passes over it if it is still missing.
    for (int16_t i = 0; i < kMenuCount; i++) {
        MenuHandle menu = GetMenuHandle(static_cast<int16_t>(kMenuApple + i));
        saved[i] = menu ? (**menu).enableFlags : 0;
    }
}

void RestoreMenuEnables(const uint32_t saved[kMenuCount]) {
    for (int16_t i = 0; i < kMenuCount; i++) {
        MenuHandle menu = GetMenuHandle(static_cast<int16_t>(kMenuApple + i));
        if (!menu) continue;
        // Bit 0 is the menu as a whole and bit n is item n: 0xFFFFFFF7 turns everything on except
        // item 3. The flags hold 32 bits, so items beyond 31 are not covered.
        for (int16_t item = 0; item < 32; item++) SetItemEnabled(menu, item, (saved[i] >> item) & 1);
    }
    DrawMenuBar();
}

void DisableAllMenus() {
    // Only item 0 of each menu is switched off; the items keep their own states for when the menu
    // comes back.
    for (int16_t id = kMenuApple; id <= kMenuSpare; id++)
        if (MenuHandle menu = GetMenuHandle(id)) DisableItem(menu, 0);
    DrawMenuBar();
}

void DisableMenuItems(MenuHandle menu) {
    if (!menu) return;
    // Starts at 1, so the menu can still be pulled down with its items dimmed.
    for (int16_t item = 1; item <= CountMItems(menu); item++) DisableItem(menu, item);
}

void DisableLastItem(MenuHandle menu) {
    // The test for an empty menu matters: its count of 0 would be taken as item 0 and switch off
    // the whole menu.
    if (menu && CountMItems(menu) > 0) DisableItem(menu, CountMItems(menu));
}

void AppendMenuItem(MenuHandle menu, const char* text, bool marked) {
    if (!menu || !text) return;
    // A blank item first, then its text set as it stands: AppendMenu would read its meta-characters.
    AppendMenu(menu, " ");
    // The blank item was added at the end, so the count is its number, and SetItem can then give
    // it the text unread.
    const int16_t item = CountMItems(menu);
    SetItem(menu, item, text);
    if (marked) CheckItem(menu, item, true);
}
