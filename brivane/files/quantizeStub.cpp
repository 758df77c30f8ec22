// Dialog 1051 waits for the dialog helpers and its slider controls; until then the settings in
// force stay as they are.
#include "quantize.h"

bool DoQuantizeDialog() { return false; }
