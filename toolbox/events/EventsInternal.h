// What the Event Manager's files share among themselves.
#pragma once

#include "toolbox/events/Events.h"

namespace orvo_events {

// How long a poll that found nothing lets the host wait for input.
inline constexpr uint32_t kIdleWaitMillis = 5;

const OrvoEventHooks& Hooks();

// The modifiers of an event posted now: keys held and buttons down.
EventModifiers CurrentModifiers();
// The button byte as the input left it, without pumping.
uint8_t ButtonByte();
// Records the time of a mouseDown being posted (double clicks).
void NoteMouseDown();

// Posts with extra modifiers or'ed in.
OSErr Post(EventKind what, uintptr_t message, EventModifiers extra, EvQElPtr* element);
// Whether an event of the mask is queued; TakeQueued also takes the first out.
bool Queued(EventMask mask);
bool TakeQueued(EventMask mask);

// Shows the cursor: the current one, or a sizing cursor over the frame of the active window.
void ApplyCursor();
void ResetCursor();

}  // namespace orvo_events
