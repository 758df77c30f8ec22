// Constructors and destructors of the score records, and the moving, copying and freeing of a
// part's lists by component flags (score.h).
#pragma once

#include <cstdint>

#include "score.h"
#include "toolbox/resources/ResourceContract.h"

// A new staff's name, with its number at the %d ('STR#' 1000).
enum : int16_t { kStaffNameText = 59 };
inline constexpr OrvoStringNeed kBripobjStrings[] = {{1000, kStaffNameText, kStaffNameText}};

// --- Documents and parts ---

// A zero-filled Document; the score window builds its window into it.
Document* AllocDocument();
// Bounded copies of the file's name and folder; false when the name was cut to fit.
bool SetDocumentFileName(Document* doc, const char* name);
bool SetDocumentFolderName(Document* doc, const char* name);

// A new part with the defaults (4/4 at 60, key 0, zoom 10, 13 measures, one instrument), appended to
// doc when given (whose dates it then sets). Null when out of memory; doc is then unchanged.
PartHandle NewPart(Document* doc);
// A cleared part, appended to doc's part block when doc is given. Null when out of memory.
PartHandle AppendNewPart(Document* doc);
int16_t FindPartIndex(const Document* doc, PartHandle part);
void SelectPart(Document* doc, int16_t n);
// Disposes of the part and takes it out of doc's block.
void RemovePart(Document* doc, PartHandle part);
// A copy of the part's fields with deep copies of the components named by flags; null (reported)
// when out of memory.
PartHandle DuplicatePart(PartHandle part, int32_t flags);
// Copies every field that is not a component.
void CopyPartFields(PartHandle src, PartHandle dst);
// dst takes over the flagged components src holds, and src forgets them.
void MovePartComponents(PartHandle src, PartHandle dst, int32_t flags);
// Deep copies into dst of the flagged components src holds; false at the first copy that fails.
bool CopyPartComponents(PartHandle src, PartHandle dst, int32_t flags);
// a and b exchange the flagged components and every field that is not a component; each keeps its
// staves pointing at it, and a part with an instrument table points its staves into it.
void SwapPartComponents(PartHandle a, PartHandle b, int32_t flags);
// Forgets every component without freeing it, after a whole-record copy.
void ClearPartComponents(PartHandle part);
void DisposePartComponents(PartHandle part, int32_t flags);
void DisposePart(PartHandle part);
void SetPartKey(PartHandle part, int16_t key);
void ComputeLeftMargin(PartHandle part);

// --- Staves ---

// A new staff with the defaults, appended to the part; null (reported) when out of memory.
PorteeHandle NewPortee(PartHandle part);
// A new staff of a kind; null when the kind is refused.
PorteeHandle NewPorteeOfKind(PartHandle part, int16_t kind);
// Installs the kind's callbacks and shape, keeping the staff's extra height. False for an unknown
// kind, which leaves the staff as it was.
bool SetPorteeKind(PorteeHandle staff, int16_t kind);
int16_t GetPorteeIndex(PartHandle part, PorteeHandle staff);
// The index of the part's staff with that serial; -1 when it has none.
int16_t FindPorteeBySerial(PartHandle part, uint32_t serial);
void RenumberPortees(PartHandle part);
bool DeletePortee(PartHandle part, int16_t n);
void DisposePortee(PorteeHandle staff);
void ClearNoteEvents(PorteeHandle staff);
// A copy of the staff with copies of all it owns, belonging to part; null when out of memory.
PorteeHandle DuplicatePortee(PartHandle part, PorteeHandle staff);
void RemoveGeneratedStaves(PartHandle part);
void DeleteEmptyPortees(PartHandle part);

// Points every bound staff of the part at its entry of the part's instrument table, after the table
// or the staves changed hands; a staff whose entry the part does not have is left unbound.
void RelinkStaffInstruments(PartHandle part);
// Callbacks that draw and answer nothing, for a staff before it has a kind (and kept when a kind is
// refused), so a drawing pass never meets an empty slot.
void InstallEmptyPorteeKind(PorteeHandle staff);
// False while the staff has only those callbacks.
bool HasPorteeKind(PorteeHandle staff);
