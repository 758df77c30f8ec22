// Edit operations on the selection of a part, and the tidying of rests they share.
//
// Notes travel through the scrap as 'NOTE': a 32-bit entry count, then per entry the 16-bit staff
// offset from the first selected staff and the 8-byte event (pitch, velocity, colour, flags,
// duration, legato), little-endian as the program has always stored it. Instruments travel as
// 'INST': the part's table, capacity records of kInstrumentScrapRecord bytes each.
//
// The callers (the Edit menu) make the undo copy, the playback bracket and the modified mark.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

struct NoteEvent;

inline constexpr ResType kNoteScrapType = FourCC("NOTE");
inline constexpr ResType kInstrumentScrapType = FourCC("INST");
enum : int32_t {
    kNoteScrapHeader = 4,
    kNoteScrapEntry = 10,
    kInstrumentScrapRecord = 734,
};

// Ties asked over a rest ('STR#' 1000).
enum : int16_t { kTieOverRestText = 98 };
inline constexpr OrvoStringNeed kEditopsStrings[] = {{1000, kTieOverRestText, kTieOverRestText}};

// --- The selection ---

// Staff i's selected events, first up to (not including) end; null with an empty range when the
// part has no staff i.
PorteeHandle GetSelectionRange(PartHandle part, int16_t i, int16_t* first, int16_t* end);
bool InRangeMode(PartHandle part);
// The selected staff indexes that exist, in order.
void SelectedStaves(PartHandle part, int16_t* from, int16_t* to);
// Calls op(staff, first, end) for every selected staff of a range selection.
template <typename Op>
void ForEachSelectedRange(PartHandle part, Op op) {
    if (!InRangeMode(part)) return;
    int16_t from = 0, to = 0;
    SelectedStaves(part, &from, &to);
    for (int16_t i = from; i <= to; i++) {
        int16_t first = 0, end = 0;
        if (PorteeHandle staff = GetSelectionRange(part, i, &first, &end)) op(staff, first, end);
    }
}
// A range selection with at least one selected event.
bool SelectionHasNotes(PartHandle part);
// A range over the whole of staff i's used measures.
void SelectWholeStaff(PartHandle part, int16_t i);

// --- Scrap ---

// False when the scrap could not take the notes or the instruments; the scrap is then empty.
bool CopySelection(PartHandle part);
// Deletes only what it copied; the range collapses to one pixel at its start.
bool CutSelection(PartHandle part);
void DeleteSelection(PartHandle part);
// Each selected staff takes the entries of its offset, from the range's start; the range then
// collapses to one pixel after the latest pasted end (a whole-height range stays).
void PasteScrap(PartHandle part);
// The entries of staff i's offset placed by the editor's insertion rules, or on the drum grid;
// earliest and latest gather the times pasted. False when an insertion was refused.
bool PasteIntoStaff(PartHandle part, int16_t i, int32_t* earliest, int32_t* latest);
bool PasteIntoDrumStaff(PartHandle part, int16_t i, int32_t* latest);
// The entries merged into what each staff holds at the range's start; the range covers them after.
void PasteMerge(PartHandle part);

// The entries of the 'NOTE' scrap; 0 when there are none or the data is damaged (a count beyond
// the data, a pitch below -2 or a duration of 0).
int32_t OpenNoteScrap();
// The next entry; false when none is left (the copy is then freed).
bool ReadNoteScrapEntry(NoteEvent* event, int16_t* staffOffset);

// An 'INST' entry of whole records is in the scrap.
bool HasInstrumentScrap();
bool PutInstrumentsScrap(PartHandle part);
// The part's table replaced by the scrap's records (without samples); false, the table as it was,
// when the scrap holds none or its size is not whole records.
bool GetInstrumentsScrap(PartHandle part);

// --- Changes to the selected events ---

// The colour dialog: offered the kinds selected, it answers the kinds to colour and the palette
// index; false on Cancel.
enum : uint8_t {
    kColourNotes = 0x01,
    kColourTexts = 0x02,
    kColourDiagrammes = 0x04,
    kColourLiaisons = 0x08,
};
using ColourDialogProc = bool (*)(uint8_t offered, uint8_t* kinds, uint8_t* colour);
// Until the dialog exists every offer is cancelled; null restores that.
void SetColourDialogProc(ColourDialogProc proc);
bool ColourSelection(PartHandle part);
// False, with the message, when a range holds a rest; the staves before it keep their change.
bool ToggleTies(PartHandle part);
// Repeated notes joined into longer ones.
void JoinTies(PartHandle part);
// Clef staves only; a note that would leave 0..127 keeps its pitch.
void TransposeSelection(PartHandle part, int16_t semitones);
void SetSelectionLegato(PartHandle part, int16_t percent);

// --- Rests and stems ---

// Every bar-filling rest becomes an ordinary rest, on the staff or on every staff of the part.
void ClearFillRests(PorteeHandle staff);
void ClearPartFillRests(PartHandle part);
// Every bar-filling rest of the staff reaches from its start to the next bar line, and the last
// measure is padded: the staff follows bar lines that moved.
void FitBarRests(PorteeHandle staff);
// The whole-measure rests at the end of every staff are deleted.
void TrimTrailingRests(PartHandle part);
// Stem directions from the kind's hint, chords through ComputeChordStems.
void RecomputeStems(PorteeHandle staff);

// One new drum staff per pitch of the staff's notes, playing that sound of its kit, in place of the
// staff; false when a staff could not be made (those made stay).
bool SplitPorteeByPitch(PartHandle part, PorteeHandle staff);
