// Prompt dialogs. So far only the password: its hash, which the score file stores, and its prompt.
#pragma once

#include <cstddef>
#include <cstdint>

// The 32-bit hash of a password, letters folded to one case. Setting a password and testing one
// go through it, so it never changes: score files written with it rely on it.
uint32_t HashPassword(const char* text);
// Asks for a password with the prompt text; true on OK, with the hash of what was typed. The typed
// text itself is never kept.
bool AskPassword(const char* prompt, uint32_t* hash, bool showTyping);

// Until the dialog can be shown, the typed text comes from a hook (tests script it), which fills
// typed (capacity bytes) and returns true for OK. Without one the prompt is cancelled. Null removes it.
typedef bool (*PasswordPromptHook)(const char* prompt, char* typed, size_t capacity);
void SetPasswordPromptHook(PasswordPromptHook hook);
