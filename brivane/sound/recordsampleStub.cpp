// Stands in for the recording dialog until it is built: nothing is recorded.
#include "samplepane.h"

Handle RecordSampleDialog(Handle) { return nullptr; }
