// The application's hold on its score windows.
#pragma once

#include "scorefwd.h"

// Marks the score as changed since it was last saved.
void SetDocumentModified(Document* doc);
