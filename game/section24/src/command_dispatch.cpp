// The stuck reaction: the actor halts where it stands and plays its stuck animation in a state
// that no routine runs, until the recovery takes it on. Its speeds and turn step are zero words.
#include "game/section24/command_dispatch.h"

#include "game/section24/actor_record.h"
#include "recorded.h"

using namespace game::section24;

void velm_s24_start_stuck_reaction(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_start_stuck_reaction);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr zero = r.gpr(0);
    const Gpr animation = r.li(reg::t6, kStuckAnimation);
    const Gpr state = r.li(reg::t7, kStuckState);
    r.sw(animation, velm_s24_actor::kRequestedAnimation, actor);
    r.sw(zero, velm_s24_actor::kTargetSpeed, actor);
    r.sw(zero, velm_s24_actor::kSpeed, actor);
    r.sw(zero, velm_s24_actor::kTurnStep, actor);
    r.ret([&] { r.sw(state, velm_s24_actor::kState, actor); });
}
