// Stands in for the previews until they are built: no note is ever held.
#include "previews.h"

void StopHeldNote() {}
void NotePreviewIdle() {}
