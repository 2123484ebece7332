// Kind 292, the ball kind 291 grows.
#include "game/section40/growing_ball.h"

#include "game/section00/service_wrappers.h"
#include "game/section03/object_orientation.h"
#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section40;
using namespace game::stage_overlays;

namespace growing_ball {

constexpr FramePoint kHeldAt{0.0f, 90.0f, 200.0f};
constexpr float kStartScale = 0.1f;
constexpr float kFlightSpeed = 25.0f;
// The flight pitch, folded toward level, kept within 20 degrees of it either way.
constexpr float kSteepestDown = 20.0f;
constexpr float kSteepestUp = 340.0f;
constexpr std::uint32_t kReleaseSound = 240;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 50.0f;
constexpr float kFloorBelow = 50.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : timer(k.work.counter[0]), released(k.work.counter[1]), touched(k.work.counter[2]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> released;
    GuestField<std::int16_t> touched;
};

// Let go by its parent: off at 25 along the parent's last heading, pitched toward the player.
void release(const EnemyKind& k, const Fields& f) {
    f.released = 1;
    k.work.speed = kFlightSpeed;
    k.work.pitch = k.folded_pitch_to_player();
    if (k.work.pitch > kSteepestDown && k.work.pitch <= 180.0f) {
        k.work.pitch = kSteepestDown;
    }
    if (k.work.pitch > 180.0f && k.work.pitch < kSteepestUp) {
        k.work.pitch = kSteepestUp;
    }
    k.work.hit_flash = 1;
    play_slot0_sound(k, kReleaseSound, 0);
}

// Held 90 above and 200 ahead of its parent, turned with it; growing unless the native layer
// replays the routine. False when the routine ends there.
bool ride_and_grow(const EnemyKind& k, std::uint32_t parent) {
    const velm_object_record p{k.mem(), parent};
    const FramePoint at = k.point_in_frame(p.rotation_y, {p.x, p.y, p.z}, kHeldAt);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    k.work.heading = p.rotation_y;
    if (velm_native_enemy_original_replay_active()) {
        return false;
    }
    const auto grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kBallGrowth));
    k.object.rotation_y = p.rotation_y;
    k.object.scale_x = k.equation(site::kBallScaleXSite, grown);
    k.object.scale_z = k.equation(site::kBallScaleZSite, grown);
    k.object.scale_y = k.equation(site::kBallScaleYSite, grown);
    return true;
}

}  // namespace growing_ball

// Held and growing, then flying until its first contact, wall or ground below its path.
void velm_s40_kind292_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace growing_ball;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (!velm_native_enemy_original_replay_active() && k.first_run()) {
        k.work.speed = 0.0f;
        f.touched = 0;
        f.released = 0;
        f.timer = 0;
        k.object.scale_x = kStartScale;
        k.object.scale_y = kStartScale;
        k.object.scale_z = kStartScale;
        k.work.hit_flash = 0;
    }
    if (f.released == 0) {
        if (k.work.parent == game::section03::kNoSlot) {
            release(k, f);
        } else {
            // A parent slot outside the pool (a patched record) holds the ball nowhere: it flies.
            const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
            if (parent == 0) {
                release(k, f);
            } else if (!ride_and_grow(k, parent)) {
                return;
            }
        }
    }
    if (f.released == 1 && k.has_contact()) {
        f.touched = 1;
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (f.released == 1) {
        if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
            f.touched = 1;
        }
        if (k.probe_floor(-kFloorBelow).result != 0) {
            f.touched = 1;
        }
    }
    if (f.touched == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s40_kind292_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s40_kind292_behaviour, kRomAddress, velm_s40_kind292_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s40_kind292_state1}, {kStateDefeated, velm_current_object_clear_and_destroy}});
}
