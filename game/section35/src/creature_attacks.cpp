// The creature's states on the ground: approach, charge, weak-point shots and spray.
#include "game/section35/creature_attacks.h"

#include "creature_steps.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section35/functions.h"
#include "game/section35/hook_sites.h"
#include "runtime/guest_arith.h"

#include <array>
#include <optional>

using namespace game::section35;
using namespace game::stage_overlays;

namespace creature_attacks {

constexpr std::uint32_t kMoveMode = 4;
constexpr float kMoveAhead = 20.0f;
// The approach: its walk, speeding up from 10 to 30.
constexpr std::int16_t kWalkAnimation = 1;
constexpr float kApproachSpeed = 10.0f;
constexpr float kApproachTopSpeed = 30.0f;
constexpr float kApproachSpeedUp = 5.0f;
// The charge: a swipe to the player's side, slowing from 30, its sound at frame 30.
constexpr std::int16_t kSwipeLeftAnimation = 3;
constexpr std::int16_t kSwipeRightAnimation = 4;
constexpr float kChargeSpeed = 30.0f;
constexpr float kChargeBrake = 3.0f;
constexpr float kBouncedSpeed = 5.0f;
constexpr float kSwipeFrame = 30.0f;
constexpr std::uint32_t kSwipeFrameTest = 0x8021F28C;
constexpr std::uint32_t kSwipeSound = 240;
// The weak-point shots: every 15th frame from each intact weak point.
constexpr std::int16_t kShootAnimation = 6;
constexpr std::uint32_t kArmNode = 7;
constexpr std::uint32_t kArmSound = 62;
constexpr std::int32_t kVolleyFrames = 15;
constexpr float kShotStartScale = 0.3f;
// The spray: 100 particles in 50 volleys while walking at speed 5.
constexpr std::int16_t kSprayStartAnimation = 7;
constexpr std::int16_t kSprayLoopAnimation = 8;
constexpr std::int16_t kSprayEndAnimation = 9;
constexpr std::uint32_t kSpraySound = 274;
constexpr float kSprayWalkSpeed = 5.0f;
constexpr std::int16_t kSprayFrames = 100;
constexpr std::int32_t kSprayX = 28;
constexpr std::int32_t kSprayY = 165;
constexpr float kSprayZ = 76.0f;

enum SprayStep : std::int16_t { kStarting = 0, kSpraying = 1, kEnding = 2 };

// The muzzle of each weak point at each volley, in the creature's frame.
struct Volley {
    std::int32_t frame;
    std::array<FramePoint, 2> sides;
};
constexpr std::array<Volley, 4> kVolleys{{
    {15, {{{-116.0f, 225.0f, 32.0f}, {68.0f, 254.0f, 61.0f}}}},
    {30, {{{-102.0f, 240.0f, 39.0f}, {83.0f, 253.0f, 49.0f}}}},
    {45, {{{-78.0f, 250.0f, 53.0f}, {106.0f, 231.0f, 37.0f}}}},
    {60, {{{-73.0f, 256.0f, 56.0f}, {113.0f, 234.0f, 35.0f}}}},
}};

// The muzzles of the volley at frame `n`; none past the last listed volley, where the shot would
// have no place to start from.
std::optional<Volley> volley_at(std::int32_t n) {
    for (const Volley& v : kVolleys) {
        if (v.frame == n) {
            return v;
        }
    }
    return std::nullopt;
}

void move_on(const EnemyKind& k) { k.move_blocked(kMoveMode, kMoveAhead, {0.0f, 0.0f, 0.0f}); }

void fire_volley(const Creature& c, const Volley& volley) {
    const std::array<float, 2> hits{c.w.weak_point_a, c.w.weak_point_b};
    for (std::uint32_t side = 0; side < 2; ++side) {
        if (hits[side] == 0.0f) {
            continue;
        }
        const FramePoint at = c.in_frame(volley.sides[side]);
        const std::uint32_t shot = c.k.create_group(kShotList, at, c.k.object.rotation_y);
        if (shot == 0) {
            continue;
        }
        const velm_object_record record{c.k.mem(), shot};
        velm_object_work{c.k.mem(), record.work}.counter[kShotSideCounter] = static_cast<std::int16_t>(side);
        record.scale_x = kShotStartScale;
        record.scale_y = kShotStartScale;
        record.scale_z = kShotStartScale;
        c.k.turn_axes(shot);
    }
}

}  // namespace creature_attacks

void velm_s35_creature_approach(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_attacks;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(kWalkAnimation);
        c.w.speed = kApproachSpeed;
        c.w.heading = k.object.rotation_y.get();
    }
    c.turn_toward_player();
    if (c.w.speed < kApproachTopSpeed) {
        c.w.speed = k.equation(site::kApproachSpeedSite, c.w.speed + kApproachSpeedUp);
    }
    if (k.animation_ended() && c.unrequested()) {
        k.enter(kCharge);
    }
    k.set_velocity_from_heading();
    move_on(k);
}

void velm_s35_creature_charge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_attacks;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        const float d = k.wrap(c.w.heading, -k.angle_to_player());
        c.request(d <= 180.0f ? kSwipeLeftAnimation : kSwipeRightAnimation);
        c.w.speed = kChargeSpeed;
        c.w.count = 0;
        c.w.heading = k.object.rotation_y.get();
    }
    if (c.w.count == 0) {
        if (c.w.speed > 0.0f) {
            c.w.speed = k.equation(site::kChargeSpeedSite, c.w.speed - kChargeBrake);
        }
        c.turn_toward_player();
    }
    if (k.frame_reached(kSwipeFrame, frame_site(kSectionNumber, kSwipeFrameTest))) {
        k.play_sound(kSwipeSound);
    }
    if (k.animation_ended() && c.unrequested()) {
        c.w.speed = 0.0f;
        k.enter(kChoose);
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kMoveMode, kMoveAhead, {0.0f, 0.0f, 0.0f})) {
        c.w.heading = k.bounce_heading();
        c.w.count = 1;
        c.w.speed = kBouncedSpeed;
    }
}

void velm_s35_creature_arm_shots(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_attacks;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(kShootAnimation);
        c.w.heading = k.object.rotation_y.get();
        k.start_sprite_anim(2, sprite_script(kPart2ShootingScripts, c.w.sprite_variant));
        c.w.step = 0;
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg(1u)
            .arg(kArmNode)
            .arg(1u)
            .call_at(game::section00::fn::velm_object_part_attach_node);
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg(kArmSound)
            .arg(1u)
            .arg(0u)
            .call_at(game::section00::fn::velm_object_play_sound);
    }
    c.turn_toward_player();
    const auto n = static_cast<std::int16_t>(c.w.step + 1);
    c.w.step = n;
    if (guest_remainder(n, kVolleyFrames) == 0) {
        if (const std::optional<Volley> volley = volley_at(n)) {
            fire_volley(c, *volley);
        }
    }
    if (k.animation_ended() && c.unrequested()) {
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg(kArmNode)
            .call_at(game::section00::fn::velm_object_part_detach_node);
        k.start_sprite_anim(2, sprite_script(kPart2Scripts, c.w.sprite_variant));
        k.enter(kChoose);
    }
    k.set_velocity_from_heading();
}

void velm_s35_creature_spray(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_attacks;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = kStarting;
        c.w.speed = 0.0f;
        c.request(kSprayStartAnimation);
        k.play_sound(kSpraySound);
    }
    c.turn_toward_player();
    switch (c.w.step) {
        case kStarting:
            if (k.animation_ended_unsampled() && c.unrequested()) {
                c.w.speed = kSprayWalkSpeed;
                c.request(kSprayLoopAnimation);
                c.w.step = kSpraying;
            }
            break;
        case kSpraying:
            if ((c.w.count & 1) != 0) {
                for (std::int32_t side = 0; side < 2; ++side) {
                    const std::int32_t a = k.random_below(-2);
                    const std::int32_t b = k.random_below(-2);
                    const std::int32_t x = 10 * a + (side == 0 ? kSprayX : -kSprayX);
                    const FramePoint at =
                        c.in_frame({static_cast<float>(x), static_cast<float>(kSprayY + 12 * b), kSprayZ});
                    k.create_group(kSprayList, at, k.object.rotation_y);
                }
            }
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            if (c.w.count == kSprayFrames) {
                c.request(kSprayEndAnimation);
                c.w.step = kEnding;
            }
            break;
        case kEnding:
            if (k.animation_ended()) {
                k.enter(kChoose);
            }
            break;
        default:
            break;
    }
    k.set_velocity_from_heading();
}
