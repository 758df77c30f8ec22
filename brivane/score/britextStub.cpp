// Stands in for the text objects until they are built: the staff's objects as one plain handle.
#include "britext.h"

#include <algorithm>
#include <cstring>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

// Keeps a staff's texts packed in one handle, each a TextObject header followed by its
// zero-terminated characters, and appends, frees or duplicates that handle as a whole.
// AppendTextObject returns the new object's index, or -1 with the staff unchanged.
int16_t AppendTextObject(PorteeHandle staff, const char* text) {
    if (!staff || !text || (**staff).textCount == INT16_MAX) return -1;
    // Counts the terminating zero and cuts longer texts, so that the length fits the header's 16
    // bits.
    size_t length = std::min<size_t>(std::strlen(text), UINT16_MAX - 1) + 1;
    Handle list = (**staff).texts;
    bool made = !list;
    if (made && !(list = NewClearedHandle(0))) return -1;
    Size at = GetHandleSize(list);
    ResizeHandle(list, at + static_cast<Size>(sizeof(TextObject) + length));
    // The size is read back to detect a failed resize; only a handle created here is disposed of,
    // since an existing one still belongs to the staff.
    if (GetHandleSize(list) != at + static_cast<Size>(sizeof(TextObject) + length)) {
        if (made) DisposeHandle(list);
        return -1;
    }
    TextObject header{};
    header.length = static_cast<uint16_t>(length);
    std::memcpy(*list + at, &header, sizeof header);
    std::memcpy(*list + at + sizeof header, text, length - 1);
    (*list)[at + static_cast<Size>(sizeof header + length) - 1] = 0;
    (**staff).texts = list;
    // Counted last, once the object is complete.
    return (**staff).textCount++;
}

void DisposeTextObjects(PorteeHandle staff) { DisposeCountedList(&(**staff).texts, &(**staff).textCount); }

Handle DuplicateTextObjects(PorteeHandle staff) { return DuplicateHandle((**staff).texts); }

bool AnyTextSelected(PartHandle) { return false; }
void DeleteSelectedTexts(PartHandle) {}
void SetSelectedTextsColour(PartHandle, uint8_t) {}
void CopyTexts(PartHandle) {}
bool PasteTexts(PartHandle) { return false; }

// No staff holds a placed text object yet.
void InsertMeasuresInTexts(PorteeHandle, int16_t, int16_t) {}
void DeleteMeasuresInTexts(PorteeHandle, int16_t, int16_t) {}
