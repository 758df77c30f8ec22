// Stands in for the autoload list until it is built: nothing is reopened.
#include "autoload.h"

bool ReadAutoloadFile() { return false; }
