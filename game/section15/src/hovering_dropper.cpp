// Kinds 337 and 338, the hovering dropper and its shrinking child.
#include "game/section15/hovering_dropper.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_update.h"
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace hovering_dropper {

constexpr float kLegSpeed = 5.0f;
constexpr float kFloorAway = 250.0f;
constexpr float kRoofAway = 100.0f;
constexpr float kPush = 5.0f;
constexpr float kWakeRadius = 500.0f;
constexpr float kGiveUpRadius = 750.0f;
constexpr float kDropRadius = 200.0f;
constexpr float kSwimSpeed = 18.0f;
constexpr float kTurnBackSpeed = 15.0f;
constexpr float kSwimRise = 10.0f;
constexpr float kHoverRise = 5.0f;
constexpr float kBandLow = 250.0f;
constexpr float kBandHigh = 350.0f;
constexpr float kChaseTurn = 7.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 100.0f;
constexpr std::int16_t kCoolDownEnd = 25;
constexpr float kReleaseFrame = 27.0f;
constexpr float kPushSpeed = 5.0f;
constexpr std::int16_t kChildShrinksAfter = 30;

// The turn-back flag: none, after a contact, after a wall, then a cool-down from 10 to 24.
enum TurnBack : std::int16_t { kNone = 0, kAfterContact = 1, kAfterWall = 2, kCoolDown = 10 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : count(k.work.counter[0]),
          turn(k.work.counter[1]),
          released(k.work.counter[2]),
          kept(k.work.value_float[4]),
          step(k.work.value_float[5]),
          rise(k.work.value_float[6]) {}
    // The leg's ticks while patrolling; 1 once the player was beyond 750 while hovering.
    GuestField<std::int16_t> count;
    GuestField<std::int16_t> turn;
    GuestField<std::int16_t> released;
    // The kept vertical velocity while patrolling and releasing, the turn-back target while hovering.
    GuestField<float> kept;
    GuestField<float> step;
    GuestField<float> rise;
};

float player_height(const EnemyKind& k) { return k.mem().f32(game::section03::kPlayerCopyY); }

velm_object_record child_record(const EnemyKind& k) {
    return {k.mem(), game::section03::object_record_address(k.work.child[0])};
}

// Away from the floor by 250 (pushing the vertical velocity up at `site`) and 100 under the roof.
void keep_clear(const EnemyKind& k, std::uint32_t site) {
    if (k.probe_floor(-kFloorAway).result != 0) {
        k.work.velocity_y = k.equation(site, k.work.velocity_y + kPush);
    }
    const EnemyKind::FloorProbe roof = k.probe_floor(kRoofAway);
    if (roof.result != 0) {
        k.object.y = roof.first - kRoofAway;
    }
}

void keep_in_band(const EnemyKind& k) {
    const float p = player_height(k);
    if (k.object.y > p + kBandHigh) {
        k.work.velocity_y = k.equation(site::kDropperBandSite, k.work.velocity_y - kPush);
    } else if (k.object.y < p + kBandLow) {
        k.work.velocity_y = k.equation(site::kDropperBandSite, k.work.velocity_y + kPush);
    }
}

void steer(const EnemyKind& k, const Fields& f) {
    if (f.turn != kAfterContact && f.turn != kAfterWall) {
        k.work.heading = k.equation(site::kDropperHeadingSite, k.turn_toward_player(kChaseTurn));
        return;
    }
    if (f.count != 0) {
        return;
    }
    k.work.speed = f.turn == kAfterWall ? 0.0f : kTurnBackSpeed;
    if (turn_back_done(k, f.kept, f.step, kKind337TurnShare, true)) {
        f.turn = f.turn == kAfterContact ? kNone : kCoolDown;
        k.work.speed = kSwimSpeed;
        f.step = 0.0f;
        f.kept = 0.0f;
    }
    k.work.heading = k.equation(site::kDropperHeadingSite, k.wrap(k.work.heading, f.step));
}

// Once the child has shrunk to the overlay's limit, it is ended and let go, and the dropper swims
// its legs again.
void end_shrunk_child(const EnemyKind& k, const Fields& f) {
    if (f.released != 1 || k.work.child[0] == -1) {
        return;
    }
    const velm_object_record child = child_record(k);
    const float child_scale = velm_object_work{k.mem(), child.work}.value_float[4];
    if (k.constant(kKind337ChildEndScale) >= child_scale) {
        k.enter(kDropperPatrol);
        child.state = kStateDefeated;
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
}

void release_child(const EnemyKind& k, const Fields& f) {
    const bool reached = k.frame_reached(kReleaseFrame, frame_site(15, site::kDropperReleaseFrameSite));
    if (!reached || k.work.child[0] != -1) {
        return;
    }
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(kKind337ChildList)
        .arg_float_bits(k.object.x)
        .arg_float_bits(k.object.y)
        .arg_float_bits(k.object.z)
        .arg_float_bits(0.0f)
        .call_at(game::section03::fn::velm_object_create_child);
    f.released = 1;
}

}  // namespace hovering_dropper

void velm_s15_kind337_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_dropper;
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_body_hit();
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
        if (k.work.child[0] != -1) {
            child_record(k).state = kStateDefeated;
        }
    }
}

void velm_s15_kind337_patrol(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_dropper;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kLegSpeed;
        k.work.vertical_speed = kSwimRise;
        f.count = 0;
        f.kept = 0.0f;
        k.start_animation(k.object.address(), 0);
    }
    swim_legs(k, f.kept, {site::kDropperLegSpeedSite, 0, site::kDropperLegBrakeSite, site::kDropperLegBobSite});
    keep_clear(k, site::kDropperLegRiseSite);
    if (k.player_within_flat(kWakeRadius)) {
        k.enter(kDropperHover);
    }
}

void velm_s15_kind337_hover(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_dropper;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kSwimSpeed;
        k.work.vertical_speed = kSwimRise;
        f.turn = 0;
        f.count = 0;
        f.rise = 0.0f;
        f.step = 0.0f;
        f.kept = 0.0f;
        k.start_animation(k.object.address(), 1);
    }
    if (!k.player_within_flat(kGiveUpRadius)) {
        f.count = 1;
    }
    if (f.count != 1) {
        k.work.pitch = k.equation(site::kDropperBobSite, k.wrap(k.work.pitch, kSwimBobStep));
    } else {
        if (f.turn != kNone) {
            k.work.speed = 0.0f;
        } else if (k.work.speed > 0.0f) {
            k.work.speed = k.equation(site::kDropperBrakeSite, k.work.speed - 1.0f);
        }
        if (k.work.speed == 0.0f) {
            k.enter(kDropperPatrol);
        }
    }
    if (k.has_contact() && f.turn != kAfterContact) {
        f.kept = k.contact_angle_reversed();
        f.turn = kAfterContact;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    keep_in_band(k);
    f.rise = k.work.velocity_y.get();
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f}) && f.turn != kAfterWall) {
        f.kept = k.bounce_heading();
        f.turn = kAfterWall;
    }
    k.work.velocity_y = f.rise.get();
    steer(k, f);
    if (f.turn >= kCoolDown) {
        f.turn = static_cast<std::int16_t>(f.turn + 1);
        if (f.turn == kCoolDownEnd) {
            f.turn = kNone;
        }
    }
    k.object.rotation_y = k.equation(site::kDropperYawSite, k.work.heading);
    keep_clear(k, site::kDropperRiseSite);
    if (k.player_within_flat(kDropRadius)) {
        k.enter(kDropperRelease);
    }
}

void velm_s15_kind337_release(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_dropper;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.released = 0;
        f.turn = 0;
        f.count = 0;
        f.kept = 0.0f;
        k.work.vertical_speed = kHoverRise;
        k.work.pitch = 0.0f;
        k.start_animation(k.object.address(), 2);
        k.hold_animation();
    }
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kDropperReleaseBrakeSite, k.work.speed - 1.0f);
    }
    // It climbs or sinks back into the band above the player.
    const float p = player_height(k);
    k.work.pitch = k.object.y > p + kBandHigh ? 90.0f : k.object.y < p + kBandLow ? 270.0f : 0.0f;
    end_shrunk_child(k, f);
    release_child(k, f);
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        k.work.speed = kPushSpeed;
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    f.kept = k.work.velocity_y.get();
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        k.work.speed = kPushSpeed;
    }
    k.work.velocity_y = f.kept.get();
    keep_clear(k, site::kDropperReleaseRiseSite);
}

void velm_s15_kind337_flip_fall(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const bool first = k.first_run();
    if (first && k.work.child[0] != -1) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
    turn_over_and_fall(k, first, site::kDropperFallSpinSite, site::kDropperFallRollSite);
}

void velm_s15_kind337_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind337_behaviour, kRomAddress, velm_s15_kind337_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kDropperPatrol:
            k.call().call(velm_s15_kind337_patrol);
            break;
        case kDropperHover:
            k.call().call(velm_s15_kind337_hover);
            break;
        case kDropperRelease:
            k.call().call(velm_s15_kind337_release);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind337_flip_fall);
            break;
        default:
            break;
    }
}

void velm_s15_kind338_follow_and_shrink(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_dropper;
    const EnemyKind k{rdram, ctx};
    const auto ticks = k.work.counter[0];
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        ticks = 0;
        scale = 1.0f;
        k.call()
            .arg(k.object.address())
            .arg(2u)
            .arg(kKind338Script)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    if (!velm_native_enemy_original_replay_active()) {
        ticks = static_cast<std::int16_t>(ticks + 1);
        if (ticks >= kChildShrinksAfter) {
            scale = k.equation(site::kDropperChildShrinkSite, static_cast<float>(scale - k.constant(kKind338Shrink)));
            k.set_scale(scale);
        }
    }
    if (k.work.parent != -1) {
        const velm_object_record parent{k.mem(), game::section03::object_record_address(k.work.parent)};
        k.object.x = parent.x.get();
        k.object.y = parent.y.get();
        k.object.z = parent.z.get();
    }
}

void velm_s15_kind338_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind338_behaviour, kRomAddress, velm_s15_kind338_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s15_kind338_follow_and_shrink);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_with_drop);
    }
}
