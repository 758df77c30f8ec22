// The score records by name, for headers that only pass them around. Records: score.h.
#pragma once

struct Document;
struct Part;
struct Portee;
struct NoteEvent;

typedef Part** PartHandle;
typedef Portee** PorteeHandle;
