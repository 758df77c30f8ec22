// One reset of the whole toolbox between tests, in the one order that is safe: the managers built on
// the others first, then drawing, then the base, so that no reset finds a lower layer already gone.
#pragma once

namespace testsupport {

// Start-up, dialogs, menus, windows and the desktop; the drawing nesting, the writers' band, the
// screen port and the glyph cache; events and input, resources, folders.
void ResetToolbox();

}  // namespace testsupport
