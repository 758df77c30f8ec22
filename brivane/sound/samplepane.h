// The sample editor's pane: items 29 on of the digital instrument dialog (2002). It edits the six
// samples of the dialog's working copy of an instrument through plain edit copies kept in the
// converted-sample slots while it is open, shows the current one as a waveform with zoom,
// scrolling, a selection and two loop markers, and plays it through the preview voice. Its Edit
// and Effects pop-ups run the commands of sampleedit.h on the state below.
//
// Without an instrument (tests, the sample-file readers alone) the pane edits one loose sample.
#pragma once

#include <cstdint>

#include "samplepreview.h"
#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

struct DialogContext;
struct Instrument;

enum : int16_t {
    kSamplePaneDialog = 2002,
    kPaneLoopAfterRelease = 29,
    kPaneDecay = 30,
    kPaneRelease = 31,
    kPaneRootKey = 32,
    kPaneSamplePopup = 33,
    kPaneTopKey = 34,
    kPaneWave = 35,
    kPaneScroll = 36,
    kPaneZoom = 37,
    kPaneEditPopup = 38,
    kPaneEffectsPopup = 39,
    kPanePlay = 40,
    kPaneRecord = 41,
    kPaneSampleInfo = 42,
    kPaneSelectionInfo = 43,
    kPaneExclusive = 44,
    kPaneLoopSwitch = 50,
    kPaneFirstItem = kPaneLoopAfterRelease,
    kPaneLastItem = kPaneLoopSwitch,
};

// Texts of 'STR#' 1000.
enum : int16_t {
    kTextSlotEntry = 214,    // a slot's pop-up entry: %d its top key
    kTextSlotEmpty = 215,
    kTextEditTitle = 216,
    kTextEffectsTitle = 217,
    kTextSelectionRange = 218,  // %d to %d
    kTextCaretAt = 219,         // %d
    kTextLoopRange = 220,       // %d to %d, %d frames
    kTextNoLoop = 221,
    kTextFrameCount = 222,      // %d
    kTextRateAndBits = 223,     // %d Hz, %d bits
    kTextSampleSize = 224,      // %d Kb
    kTextLossyQuestion = 225,
    kTextTopKeyRange = 282,
    kTextRootKeyRange = 283,
    kTextRecordingLost = 284,
};

enum : int16_t {
    kMaxSampleZoom = 14,  // two pixels a frame; 13 one frame a pixel, 0 8192 frames a pixel
    kSampleSlots = 6,
};

struct SampleUndo {
    Handle sample;  // none while null
    int32_t selStart, selEnd;
    int32_t loopStart, loopEnd;
    uint8_t loopFraction;
    uint8_t ownSamples;
};

struct SamplePaneState {
    DialogPtr dialog;
    Instrument* instrument;
    int16_t current;
    int16_t zoom;
    int32_t unit;  // frames a scroll step
    Rect waveRect;
    Rect markerStrip;
    ControlHandle scrollBar;
    ControlHandle zoomSlider;
    int16_t scrollValue;  // kept here as well, for a pane without its bar
    int16_t scrollMax;
    int32_t selStart, selEnd;  // -1 both without a selection
    int32_t loopStart, loopEnd;
    uint8_t loopFraction;
    bool colour;
    bool caretShown;
    int32_t nextBlink;
    int32_t playCursor;  // -1 none drawn
    bool filled;
    SamplePreview preview;
    SampleUndo undo;
    Handle looseSample;  // the sample edited without an instrument
    uint8_t looseOwnSamples;
};

SamplePaneState* GetSamplePaneState();
// Tests: back to the state of a new run (zoom 2, unit 8, nothing edited).
void ResetSamplePane();

// --- The current edit copy and its selection (the sample-file readers and writers use these) ---

// The edit copy; null while nothing is being edited.
Handle GetEditedSample();
// The pane takes the handle (the former one is disposed of).
void SetEditedSample(Handle sample);
// A selection exists when end > start and covers end - start frames from start.
void GetSampleSelection(int32_t* start, int32_t* end);
// Also hands the range to the preview; kept within 0..frame count (or -1 both).
void SetSampleSelection(int32_t start, int32_t end);
// After a new sample came in: the scroll range, the loop points from its header, the whole sample
// in view, no selection.
void ResetSampleView();
// The frames the current copy holds (its header's count within its data); 0 without a copy.
int32_t EditedFrameCount();

// --- The instrument dialog's side ---

bool InstallSamplePane(DialogContext* ctx);
// On failure "Can't edit this sound." and false.
bool FillSamplePane(Instrument* instrument);
// False when a key field is out of range (the field selected) or the commit failed: the dialog
// stays open and the edit copies stay.
bool ReadSamplePane(Instrument* instrument);
// Every step of the dialog loop, with the item hit (-1 none).
void SamplePaneItem(int16_t item);
bool SamplePaneKeyFilter(DialogContext* ctx, int16_t modifiers, uint8_t character);
bool LeaveSamplePane();
void KeepMiddleSample(Instrument* instrument);
bool DisposeSampleSlots(Instrument* instrument);
bool MakeEditCopies(Instrument* instrument);
// Converts every kept copy back to a raw sample first and replaces the raw ones only when all
// converted: false (every copy still in place) otherwise.
bool CommitEditCopies(Instrument* instrument);
// Slots ordered by top key; slots of top key 0 stay where they are.
void SortSlotsByTopKey(Instrument* instrument);
// Item 34 read into the current copy, then the sort; false when out of 0..127.
bool ReadTopKeyAndSort();
void RecordIntoSample();
// The instrument dialog's modified mark, set on every change of a sample.
void SetSamplePaneModifiedHook(void (*hook)());

// --- The view ---

// The scroll unit for a frame count: frames / 32000 + 1, at least 8.
int32_t SampleScrollUnit(int32_t frames);
int16_t FrameToPixel(int32_t frame);
int32_t PixelToFrame(int16_t h);
void FitSampleView(int32_t start, int32_t end);
void SetSampleScroll(int32_t value);
// The first frame shown.
int32_t FirstShownFrame();
void SetSampleZoom(int16_t zoom);
// The wave view (item 35) with its selection and loop markers.
void DrawSampleWave();
// The slot made current, its keys shown and its view reset.
void SelectSampleSlot(int16_t slot);

// --- Used by the commands ---

void MarkSampleModified();
void SaveSampleUndo(Handle sample);
bool UndoSampleEdit();
void StartPanePreview();
void StopPanePreview();
void ErasePlayCursor();
void InvertSampleSelection();
void DrawLoopMarkers();
void RedrawPaneItem(int16_t item);
// The header's loop start and loop-end word from the pane's loop points and fraction.
void StoreLoopPoints();

inline constexpr OrvoResourceNeed kSamplePaneNeeds[] = {
    {FourCC("DLOG"), kSamplePaneDialog, 21, nullptr, 0},
    {FourCC("DITL"), kSamplePaneDialog, 0, "????????????????????????????ceeeueuusuuuuuue?????u", 0},
    {FourCC("cicn"), 135, 0, nullptr, 0},
    {FourCC("cicn"), 138, 0, nullptr, 0},
    {FourCC("cicn"), 143, 0, nullptr, 0},
    {FourCC("cicn"), 160, 0, nullptr, 0},
    {FourCC("cicn"), 161, 0, nullptr, 0},
    {FourCC("POTA"), 2037, 0, nullptr, 0},
};
inline constexpr OrvoStringNeed kSamplePaneStrings[] = {{1000, 214, 225}, {1000, 282, 284}};
