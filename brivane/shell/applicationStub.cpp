// Stands in for the application shell until it is built: the modified flag alone.
#include "application.h"

#include "score.h"

void SetDocumentModified(Document* doc) {
    if (doc) doc->modified = 1;
}
