// Kinds 374, 375 and 376, the hovering swarm.
#include "game/section05/hovering_swarm.h"

#include "game/section03/object_motion.h"
#include "game/section05/addresses.h"
#include "game/section05/hook_sites.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"

using namespace game::section05;
using namespace game::stage_overlays;

namespace hovering_swarm {

constexpr std::int16_t kFirstHover = 100;
constexpr std::int16_t kLowestHover = 50;
constexpr std::int16_t kHighestHover = 150;
constexpr std::int16_t kHoverStep = 5;
constexpr float kSpeed = 8.0f;
constexpr std::int32_t kLower = 1;
constexpr std::int32_t kRaiseAndTurn = 0;
constexpr std::int32_t kHeadings = 360;
constexpr std::uint32_t kGuardMode = 1;
constexpr float kGuardRadius = 70.0f;
// The probe's two heights lie in the routine's frame at sp + 24 and sp + 28, where the native
// layer reads the ground height when it takes the height's store.
constexpr std::uint32_t kGroundLocal = 8;
constexpr std::uint32_t kFrameLocals = 16;

}  // namespace hovering_swarm

void velm_s5_kind374_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_swarm;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind374_behaviour, kRomAddress, velm_s5_kind374_behaviour)) {
        return;
    }
    const GuestField<std::int16_t> hover = k.work.counter[0];
    if (k.first_run()) {
        hover = kFirstHover;
        k.work.speed = kSpeed;
        k.stop();
        k.start_animation(k.object.address(), 0);
    }
    const std::int32_t coin = k.random_below(2);
    if (coin == kLower) {
        if (hover > kLowestHover) {
            k.equation_site(site::kSwarmLowerSite);
            hover = static_cast<std::int16_t>(hover - kHoverStep);
        }
    } else if (coin == kRaiseAndTurn) {
        if (hover < kHighestHover) {
            k.equation_site(site::kSwarmRaiseSite);
            hover = static_cast<std::int16_t>(hover + kHoverStep);
        }
        const float heading = static_cast<float>(k.random_below(kHeadings));
        k.work.heading = heading;
        k.object.rotation_y = heading;
    }
    k.set_velocity_from_heading();
    k.move_blocked(kGuardMode, kGuardRadius, {0.0f, 0.0f, 0.0f});

    GuestStackFrame frame{ctx, kFrameLocals};
    const game::section03::velm_probe_heights heights{k.mem(), frame.local(kGroundLocal)};
    const std::uint32_t probed = k.call()
                                     .arg(k.object.address())
                                     .arg(heights.ground.address())
                                     .arg(heights.second.address())
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(0.0f)
                                     .call_at(game::section03::fn::velm_object_probe_next_position)
                                     .v0();
    if (probed != 0) {
        k.object.y = heights.second;
        return;
    }
    const float height = heights.ground + static_cast<float>(hover);
    NativeHookSite at{ctx};
    at.v0 = probed;
    guest_set_fpr_s(ctx, 2, height);
    velm_native_enemy_equation_hook(rdram, ctx, site::kSwarmHeightSite);
    k.object.y = guest_fpr_s(ctx, 2);
}
