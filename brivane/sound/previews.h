// Notes heard while editing.
#pragma once

// Ends the note held by a preview, if any.
void StopHeldNote();
// Ends a preview note whose time is over; from the playback idle.
void NotePreviewIdle();
