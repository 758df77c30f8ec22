// Prompt dialogs: a value chosen with a slider, a free text, a number, and a password, which only
// ever leaves the prompt as its hash. Escape and a close request of the host cancel each of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

// The 32-bit hash of a password, letters folded to one case. Setting a password and testing one
// go through it, so it never changes: score files written with it rely on it.
uint32_t HashPassword(const char* text);
// Asks for a password with the prompt text; true on OK, with the hash of what was typed. Unless
// showTyping is set the field only ever holds bullets, whatever redraws it; the typed text is never
// kept, copied to the scrap or shown.
bool AskPassword(const char* prompt, uint32_t* hash, bool showTyping);
// Tests that read score files answer the password prompt through a hook instead of the dialog: it
// fills typed (capacity bytes) and returns true for OK. Null gives the dialog back.
typedef bool (*PasswordPromptHook)(const char* prompt, char* typed, size_t capacity);
void SetPasswordPromptHook(PasswordPromptHook hook);

// Asks for a text (capacity maxLength bytes, the terminator included; false at once below 1).
bool AskText(const char* prompt, char* text, int16_t maxLength, int16_t helpTopic);
// Asks for a whole number; OK with junk, or past 16 bits, keeps the prompt open with a message.
bool AskNumber(const char* prompt, int16_t* n, int16_t helpTopic);
// The same within min..max.
bool AskNumberInRange(const char* prompt, int16_t* n, int16_t min, int16_t max, int16_t helpTopic);
// A value chosen with slider sliderId, with a number field when withNumber; liveAction follows it.
bool AskValueWithSlider(int16_t sliderId, int16_t* value, bool withNumber, void (*liveAction)(int16_t),
                        int16_t helpTopic);

inline constexpr OrvoResourceNeed kPromptNeeds[] = {
    {FourCC("DLOG"), 1009, 20, nullptr, 0},
    {FourCC("DITL"), 1009, 0, "bbes", 0},
    {FourCC("DLOG"), 1034, 20, nullptr, 0},
    {FourCC("DITL"), 1034, 0, "bb?e", 0},
};
