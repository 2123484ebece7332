// A hit target of these kinds starts its effect at its own place and is released, which frees its
// slot; its mark stays but is no longer drawn.
#include "game/section24/target_removal.h"

#include "game/section23/recorded_objects.h"
#include "game/section24/bursts.h"
#include "game/section24/effect_pools.h"
#include "recorded.h"

using namespace game::section24;
using game::section23::SavedRegister;

namespace target_removal {

constexpr std::int32_t kFrame = 24;
constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
constexpr std::int32_t kObjectHome = kFrame + 4;  // a1's home in the caller's frame
constexpr std::uint32_t kReturn = 0x2C;

// lw hit; beq over the effect; jal the effect with a0 the slot, a1 kept in its home in the delay
// slot; the release of the object reloaded from there.
void remove_when_hit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, std::uint32_t effect,
                     guest_func effect_function) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    game::section23::enter(r, kFrame, kSaved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr hit = r.lw(reg::t6, 0, r.gpr(reg::a2));
    if (!r.branch(hit.u32() == 0, kReturn)) {
        r.call(effect, effect_function, CallFlag::kept, [&] { r.sw(r.gpr(reg::a1), kObjectHome, sp); });
        game::section23::release_object(r, r.lw(reg::t7, kObjectHome, sp));
        block(r, routine, kReturn);
    }
    r.at(kReturn);
    game::section23::leave(r, kFrame, kSaved);
}

}  // namespace target_removal

void velm_s24_target11_step(std::uint8_t* rdram, guest_context* ctx) {
    target_removal::remove_when_hit(rdram, ctx, fn::velm_s24_target11_step, fn::velm_s24_spawn_burst,
                                    velm_s24_spawn_burst);
}

void velm_s24_common_target_step(std::uint8_t* rdram, guest_context* ctx) {
    target_removal::remove_when_hit(rdram, ctx, fn::velm_s24_common_target_step, fn::velm_s24_start_hit_effect,
                                    velm_s24_start_hit_effect);
}
