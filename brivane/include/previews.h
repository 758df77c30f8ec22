// Notes heard while editing.
#pragma once

// Ends the note held by a preview, if any.
void StopHeldNote();
