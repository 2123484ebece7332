// The projectile update's exit after a projectile's kind routine.
#include "native/preview/projectile_update_gates.h"

#include "native/preview/player_projectiles.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "runtime/guest_memory.h"

namespace velm::native_preview {

namespace projectile_update_gates {

constexpr std::uint32_t kAfterKindRoutine = 0x801D1160;
constexpr std::int16_t kLobbedKind = 89;

// s1 holds the projectile, s0 its work block. A native pass that lost its world or its slice leaves
// the loop.
std::int32_t after_kind_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (!preview_state().projectiles_pass) {
        return 0;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!native_gameplay_preview_running(rdram) || slice == nullptr) {
        return 1;
    }
    const GuestMemory mem{rdram};
    const auto object = static_cast<std::uint32_t>(ctx->r[reg::s1]);
    const auto work = static_cast<std::uint32_t>(ctx->r[reg::s0]);
    if (slice->ends_source_tick() && (mem.s16(work + 0x20) == kLobbedKind || mem.s32(object + 0x94) == 0)) {
        initialize_player_projectiles(rdram, ctx);
    }
    return 0;
}

}  // namespace projectile_update_gates

using namespace projectile_update_gates;

std::optional<std::int32_t> native_preview_projectile_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site) {
    if (site == kAfterKindRoutine) {
        return after_kind_routine(rdram, ctx);
    }
    return std::nullopt;
}

}  // namespace velm::native_preview
