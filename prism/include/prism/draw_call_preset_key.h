#pragma once
// The key by which draw-call presets match a draw call: its first eight texture hashes (0 for a
// tile that samples a tile copy, whose id lasts one frame), combine, other mode and geometry mode.
// The matcher at full sync and the debugger's "Create draw call mod" both make it here, so a preset
// made from a draw call matches that draw call. (DrawCallMod, makeDrawCallMod)

#include "prism/presets.h"
#include "prism/workload.h"

namespace Prism {

DrawCallPresetKey makeDrawCallPresetKey(const Workload& workload, const DrawCall& drawCall);

}  // namespace Prism
