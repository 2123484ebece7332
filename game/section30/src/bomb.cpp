// Kind 352, the bomb; its burst is the puff every shot of sections 30 and 36 ends with.
#include "game/section30/bomb.h"

#include "game/section30/addresses.h"
#include "member_steps.h"

using namespace game::section30;
using namespace game::stage_overlays;

namespace bomb {

constexpr float kGravity = 1.0f;
constexpr float kFallingOffset = -10.0f;
constexpr float kGroundOffset = 10.0f;
constexpr std::int16_t kGroundFrames = 9;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeDistance = 10.0f;

}  // namespace bomb

void velm_s30_k352_fall(std::uint8_t* rdram, guest_context* ctx) {
    using namespace bomb;
    const EnemyKind k{rdram, ctx};
    const auto on_ground = k.work.counter[kPhaseCounter];
    const auto burst = k.work.counter[kBumpCounter];
    if (k.first_run()) {
        burst = 0;
        on_ground = 0;
        k.stop();
        set_vertical_motion(k, 0.0f, kGravity);
    }
    k.set_scale(1.0f);
    if (on_ground == 0) {
        if (fall_and_land(k, kFallingOffset) == 1) {
            k.work.velocity_y = 0.0f;
            on_ground = 1;
        }
    } else {
        on_ground = static_cast<std::int16_t>(on_ground + 1);
        if (on_ground > kGroundFrames) {
            burst = 1;
        }
        glue_to_ground(k, kGroundOffset);
    }
    if (k.has_contact()) {
        burst = 1;
    }
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        burst = 1;
    }
    if (burst == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s30_k352_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k352_update, kRomAddress, velm_s30_k352_update)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s30_k352_fall);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s30_k352_burst);
    }
}
