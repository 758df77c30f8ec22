// Stands in for the prompt dialogs until they are built: the password's text comes from the hook.
#include <cstring>

#include "prompts.h"

namespace {

PasswordPromptHook gHook = nullptr;

}  // namespace

void SetPasswordPromptHook(PasswordPromptHook hook) { gHook = hook; }

bool AskPassword(const char* prompt, uint32_t* hash, bool) {
    char typed[256] = {};
    bool ok = gHook && gHook(prompt ? prompt : "", typed, sizeof typed);
    typed[sizeof typed - 1] = 0;
    if (ok && hash) *hash = HashPassword(typed);
    // The text must not linger on the stack for anything to find later.
    volatile char* wipe = typed;
    for (size_t i = 0; i < sizeof typed; i++) wipe[i] = 0;
    return ok;
}
