// The Event Manager's questions about the mouse and the keyboard.
#pragma once

#include "toolbox/MacTypes.h"

typedef uint32_t KeyMap[4];

// Fills the key map: key code k is bit ((k mod 32) XOR 24) of word k / 32.
void GetKeys(KeyMap keys);
// The button byte: 1 left, 2 right, 0 none.
int16_t Button();
