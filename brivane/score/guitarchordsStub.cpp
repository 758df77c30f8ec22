// Stands in for the guitar chord dictionary until it is built: the dictionary stays empty.
#include "guitarchords.h"

void LoadGuitarChords() {}
