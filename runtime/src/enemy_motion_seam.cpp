// The runtime's side of the native enemy motion while it is not built: no enemy is evaluated
// natively, so there is nothing to latch.
#include "runtime/native_enemy_motion.h"

void velm_native_enemy_latch_model(std::uint8_t*, std::uint32_t) {}
