// Kind 353, the follower.
#include "game/section30/follower.h"

#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section30/addresses.h"
#include "game/section30/hook_sites.h"
#include "member_steps.h"
#include "runtime/guest_frame.h"

using namespace game::section30;
using namespace game::stage_overlays;

namespace follower {

// The delay line's first word among the work floats (+0x64).
constexpr std::uint32_t kFirstDelayValue = 7;
constexpr std::int16_t kDyingFrames = 14;

GuestField<float> delayed_yaw(const EnemyKind& k, std::uint32_t frame) {
    return k.work.value_float[kFirstDelayValue + frame];
}

// The follower's leader: its parent for index 0, else the parent's child before it; 0 for none.
std::uint32_t leader_of(const EnemyKind& k) {
    const std::uint32_t parent = k.pool_record(k.work.parent);
    if (parent == 0) {
        return 0;
    }
    const std::int16_t index = k.work.counter[kChildIndexCounter];
    if (index == 0) {
        return parent;
    }
    if (index < 0) {
        return 0;
    }
    const velm_object_work parent_work{k.mem(), velm_object_record{k.mem(), parent}.work};
    return child_record(parent_work, static_cast<std::uint32_t>(index - 1));
}

void tilt_to_ground(const EnemyKind& k) {
    GuestStackFrame frame{k.context(), game::section00::velm_tilt_angles::kSize};
    const game::section00::velm_tilt_angles tilt{k.mem(), frame.local(0)};
    k.call()
        .arg(k.object.address())
        .arg(tilt.about_x.address())
        .arg(tilt.about_y.address())
        .arg(tilt.about_z.address())
        .arg(tilt.steepest.address())
        .call_at(game::section03::fn::velm_object_ground_tilt);
    k.object.rotation_x = tilt.about_x;
    k.object.rotation_z = tilt.about_z;
}

}  // namespace follower

void velm_s30_k353_follow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace follower;
    const EnemyKind k{rdram, ctx};
    const auto found = k.work.counter[kPhaseCounter];
    // A replay of the frame must not set the line up again.
    if (!velm_native_enemy_original_replay_active() && k.first_run()) {
        found = 0;
        k.stop();
        for (std::uint32_t frame = 0; frame < kYawDelayFrames; ++frame) {
            delayed_yaw(k, frame) = k.object.rotation_y.get();
        }
    }
    const std::uint32_t leader = leader_of(k);
    found = leader != 0 ? 1 : 0;
    if (found != 1) {
        return;
    }
    const velm_object_record l{k.mem(), leader};
    tilt_to_ground(k);
    k.object.x = l.x.get();
    k.object.y = l.y.get();
    k.object.z = l.z.get();
    // The yaw and its line move once a game frame, not again when the frame is replayed.
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    k.object.rotation_y = k.equation(site::kFollowerYawSite, delayed_yaw(k, 0));
    k.equation_site(site::kFollowerShiftSite);
    for (std::uint32_t frame = 0; frame + 1 < kYawDelayFrames; ++frame) {
        delayed_yaw(k, frame) = delayed_yaw(k, frame + 1).get();
    }
    delayed_yaw(k, kYawDelayFrames - 1) = k.equation(site::kFollowerNewestSite, l.rotation_y);
}

void velm_s30_k353_dying(std::uint8_t* rdram, guest_context* ctx) {
    using namespace follower;
    const EnemyKind k{rdram, ctx};
    const auto frames = k.work.counter[kPhaseCounter];
    if (k.first_run()) {
        frames = 0;
        k.stop();
    }
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames > kDyingFrames) {
        k.destroy();
    }
}

void velm_s30_k353_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k353_update, kRomAddress, velm_s30_k353_update)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s30_k353_follow);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s30_k353_dying);
    }
}
