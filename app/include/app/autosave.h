#pragma once
// The shell's side of autosave that settings and program entry reach: the enabled latch and the
// per-boot reset. The autosave itself comes with the PC menu; src/autosave_seam.cpp stands in.

namespace app {

void autosave_set_enabled(bool enabled);
void autosave_reset();

}  // namespace app
