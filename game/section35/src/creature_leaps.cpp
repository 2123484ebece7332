// The creature's states of steps and jumps: the riser attack, the leap and hops, the marker
// jumps and the double hop.
#include "game/section35/creature_leaps.h"

#include "creature_steps.h"
#include "game/section00/math.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "game/section35/functions.h"
#include "game/section35/hook_sites.h"
#include "runtime/guest_arith.h"

using namespace game::section35;
using namespace game::stage_overlays;

namespace creature_leaps {

constexpr std::uint32_t kMoveMode = 4;
constexpr float kMoveAhead = 20.0f;
constexpr std::int16_t kStandAnimation = 0;
constexpr std::int16_t kWalkAnimation = 1;
constexpr std::int16_t kHopAnimation = 2;
constexpr std::int16_t kJumpAnimation = 5;
constexpr float kWalkSpeed = 20.0f;
// The riser attack: its place, its turns, the attack on the standing riser's side, the heal.
constexpr float kAttackX = 0.0f;
constexpr float kAttackZ = -250.0f;
constexpr float kFaceStep = 20.0f;
constexpr float kSquareUpStep = 10.0f;
constexpr std::int16_t kAttackOnRiser1Side = 14;
constexpr std::int16_t kAttackOnRiser0Side = 15;
constexpr float kBurstX = 250.0f;
constexpr float kBlowFrame = 63.0f;
constexpr std::uint32_t kBlowFrameTest = 0x8021FBF4;
constexpr std::uint32_t kBlowSound = 245;
constexpr std::int16_t kHealBelow = 15;
constexpr std::int16_t kHeal = 5;
constexpr std::int16_t kHealedHitPoints = 20;
// The leap and hops: around a square of half-side 300, five hops after the leap.
constexpr std::uint32_t kLeapSound = 274;
constexpr std::int16_t kCrouchAnimation = 16;
constexpr std::int16_t kTakeOffAnimation = 10;
constexpr std::int16_t kRiseAnimation = 11;
constexpr std::int16_t kTopAnimation = 12;
constexpr std::int16_t kLandAnimation = 13;
constexpr float kCorner = 300.0f;
constexpr float kSpriteChangeFrame = 36.0f;
constexpr std::uint32_t kSpriteChangeFrameTest = 0x8021FDE8;
constexpr std::int32_t kLeapVariant = 1;
constexpr float kHopTurnStep = 15.0f;
constexpr float kPushFrame = 36.0f;
constexpr std::uint32_t kPushFrameTest = 0x80220110;
constexpr std::uint32_t kPushSound = 238;
constexpr std::int16_t kLastHop = 6;
// The marker jumps: the four points 400 from the middle a marker's yaw names, two jumps.
constexpr float kMarkerReach = 400.0f;
constexpr float kMarkerTurnStep = 15.0f;
constexpr std::int16_t kMarkerLandings = 1;
// The double hop.
constexpr std::int16_t kDoubleHopLandings = 2;

constexpr JumpTable steps(std::uint32_t jump, std::uint32_t table, std::uint32_t entries, const char* routine) {
    return {routine, jump, table, entries, kRamAddress, kCodeEnd};
}
constexpr JumpTable kRiserAttackTable =
    steps(kRiserAttackStepJump, kRiserAttackSteps, 6, "velm_s35_remaining_8021F7D0");
constexpr JumpTable kLeapTable = steps(kLeapStepJump, kLeapSteps, 5, "velm_s35_remaining_8021FD28");
constexpr JumpTable kMarkerJumpTable = steps(kMarkerJumpStepJump, kMarkerJumpSteps, 5, "velm_s35_remaining_80220654");

// True when the step has a case in its table; a step outside does no step work.
bool has_step(const Creature& c, const JumpTable& table) { return jump_table_has_case(c.k.mem(), table, c.w.step); }

float distance_to_target(const Creature& c) {
    const float dx = c.w.target_x - c.k.object.x;
    const float dz = c.w.target_z - c.k.object.z;
    return c.k.call().f12(dx * dx + dz * dz).call_at(game::section00::fn::velm_sqrtf).f0();
}

void heal(const Creature& c) {
    const std::int16_t hp = c.w.hit_points;
    c.w.hit_points = static_cast<std::int16_t>(hp < kHealBelow ? hp + kHeal : kHealedHitPoints);
}

// The yaw turned toward the heading by `step`, or the heading itself once within it.
void face_heading(const Creature& c, float step, std::uint32_t turn_site) {
    const std::int32_t dir = c.turn_direction(c.k.object.rotation_y, c.w.heading, step);
    if (dir != 0) {
        c.k.object.rotation_y = c.k.equation(
            turn_site, c.k.wrap(c.k.object.rotation_y, static_cast<float>(static_cast<std::int32_t>(step) * dir)));
    } else {
        c.k.object.rotation_y = c.w.heading.get();
    }
}

// The next corner of the hops: a neighbour after an odd hop, the opposite one after an even hop.
void next_corner(const Creature& c, std::int16_t hop) {
    if ((hop & 1) != 0) {
        if (c.k.random_below(2) == 0) {
            c.w.target_z = -c.w.target_z;
        } else {
            c.w.target_x = -c.w.target_x;
        }
    } else {
        c.w.target_z = -c.w.target_z;
        c.w.target_x = -c.w.target_x;
    }
}

// The target a marker's yaw names; other yaws leave the target as it is.
void aim_at_marker(const Creature& c, std::uint32_t marker) {
    const std::int32_t yaw = guest_trunc_w(velm_object_record{c.k.mem(), marker}.rotation_y.get());
    switch (yaw) {
        case 0:
            c.w.target_x = kMarkerReach;
            c.w.target_z = 0.0f;
            break;
        case 90:
            c.w.target_x = 0.0f;
            c.w.target_z = -kMarkerReach;
            break;
        case 180:
            c.w.target_x = -kMarkerReach;
            c.w.target_z = 0.0f;
            break;
        case 270:
            c.w.target_x = 0.0f;
            c.w.target_z = kMarkerReach;
            break;
        default:
            break;
    }
}

std::uint32_t find_marker(const Creature& c, std::uint32_t from) {
    return c.k.call()
        .arg(from)
        .arg(static_cast<std::int32_t>(kMarkerKind))
        .call_at(game::section03::fn::velm_object_find_by_kind)
        .v0();
}

// The first marker leaps away, every further one bobs.
void stir_markers(const Creature& c) {
    std::uint32_t marker = find_marker(c, 0);
    if (marker == 0) {
        return;
    }
    velm_object_record{c.k.mem(), marker}.state = kLeapAway;
    for (std::int32_t searched = 0; searched < game::section03::kPoolSlots; ++searched) {
        marker = find_marker(c, marker + game::section03::kObjectRecordSize);
        if (marker == 0) {
            return;
        }
        velm_object_record{c.k.mem(), marker}.state = kBob;
    }
}

}  // namespace creature_leaps

void velm_s35_remaining_8021F7D0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_leaps;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(kWalkAnimation);
        c.w.step = 0;
        c.w.speed = 0.0f;
        c.w.heading = c.heading_to(kAttackX, kAttackZ);
    }
    if (has_step(c, kRiserAttackTable)) {
        switch (c.w.step) {
            case 0: {
                const std::int32_t dir = c.turn_direction(k.object.rotation_y, c.w.heading, kFaceStep);
                if (dir != 0) {
                    k.object.rotation_y = k.equation(
                        site::kRiserAttackYawSite,
                        k.wrap(k.object.rotation_y, static_cast<float>(static_cast<std::int32_t>(kFaceStep) * dir)));
                } else {
                    c.w.speed = kWalkSpeed;
                    c.w.step = 1;
                }
                break;
            }
            case 1:
                if (c.flat_distance_squared(kAttackX, kAttackZ) <= c.w.speed * c.w.speed) {
                    k.object.x = kAttackX;
                    k.object.z = kAttackZ;
                    c.w.speed = 0.0f;
                    c.request(kStandAnimation);
                    c.w.step = 2;
                }
                break;
            case 2: {
                const float heading = c.w.heading;
                c.w.heading = k.equation(site::kRiserAttackHeadingSite,
                                         k.wrap(heading, heading > 180.0f ? kSquareUpStep : -kSquareUpStep));
                if (c.w.heading <= 10.0f || c.w.heading >= 350.0f) {
                    c.w.heading = 0.0f;
                    c.request(kJumpAnimation);
                    c.start_jump();
                    c.w.step = 3;
                }
                break;
            }
            case 3:
                if (c.landed()) {
                    c.landing_shake();
                    c.command_risers(kRise);
                    c.w.vertical_velocity = 0.0f;
                    c.w.step = 4;
                }
                break;
            case 4:
                if (k.animation_ended_unsampled()) {
                    // The attack on the side of the riser still standing; the draw decides while both stand.
                    std::int16_t attack = kAttackOnRiser1Side;
                    if (c.w.riser[0] != game::section03::kNoSlot) {
                        if (c.w.riser[1] == game::section03::kNoSlot) {
                            attack = kAttackOnRiser0Side;
                        } else if (k.random_below(2) == 0) {
                            attack = kAttackOnRiser0Side;
                        }
                    }
                    c.request(attack);
                    k.create_group(kBurstList, {attack == kAttackOnRiser1Side ? -kBurstX : kBurstX, 0.0f, kAttackZ},
                                   0.0f);
                    c.w.step = 5;
                }
                break;
            case 5:
                if (k.frame_reached(kBlowFrame, frame_site(kSectionNumber, kBlowFrameTest))) {
                    k.play_sound(kBlowSound);
                }
                if (k.animation_ended()) {
                    c.command_risers(kSink);
                    heal(c);
                    c.w.sprite_variant = 0;
                    k.enter(kLeapAndHops);
                }
                break;
            default:
                break;
        }
    }
    k.set_velocity_from_heading();
    if (c.w.step > 0) {
        k.object.rotation_y = k.equation(site::kRiserAttackFacingSite, c.w.heading);
    }
}

void velm_s35_remaining_8021FD28(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_leaps;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        k.play_sound(kLeapSound);
        c.request(kCrouchAnimation);
        c.w.hops = 0;
        c.w.count = 0;
        c.w.step = 0;
        c.w.target_x = 0.0f;
        c.w.target_z = 0.0f;
    }
    if (has_step(c, kLeapTable)) {
        switch (c.w.step) {
            case 0:
                if (k.frame_reached(kSpriteChangeFrame, frame_site(kSectionNumber, kSpriteChangeFrameTest))) {
                    c.start_sprites(kLeapVariant);
                }
                if (k.animation_ended_unsampled() && c.unrequested()) {
                    c.request(kTakeOffAnimation);
                    c.w.step = 1;
                }
                break;
            case 1:
                if (k.animation_ended_unsampled()) {
                    c.request(kRiseAnimation);
                    c.w.target_x = k.random_below(2) != 0 ? kCorner : -kCorner;
                    c.w.target_z = k.random_below(2) != 0 ? kCorner : -kCorner;
                    c.w.heading = c.heading_to(c.w.target_x, c.w.target_z);
                    c.w.speed =
                        static_cast<float>(static_cast<double>(distance_to_target(c)) * k.constant(kLeapSpeedFactor));
                    c.start_jump();
                    c.w.step = 2;
                }
                break;
            case 2:
                if (c.w.vertical_velocity == 0.0f) {
                    c.request(kTopAnimation);
                }
                if (c.landed()) {
                    c.w.vertical_velocity = 0.0f;
                    c.w.speed = 0.0f;
                    c.request(kLandAnimation);
                    c.w.step = 3;
                }
                break;
            case 3:
                if (k.animation_ended_unsampled()) {
                    c.w.step = 4;
                }
                break;
            case 4:
                if (k.animation_time() < kPushFrame) {
                    face_heading(c, kHopTurnStep, site::kHopTurnSite);
                }
                if (k.frame_reached(kPushFrame, frame_site(kSectionNumber, kPushFrameTest))) {
                    c.w.speed =
                        static_cast<float>(static_cast<double>(distance_to_target(c)) * k.constant(kHopSpeedFactor));
                    k.play_sound(kPushSound);
                }
                if (k.animation_ended()) {
                    const auto hop = static_cast<std::int16_t>(c.w.hops + 1);
                    c.w.hops = hop;
                    c.w.speed = 0.0f;
                    next_corner(c, hop);
                    c.w.heading = c.heading_to(c.w.target_x, c.w.target_z);
                    c.request(kHopAnimation);
                    if (hop >= kLastHop) {
                        c.request(kNoRequest);
                        c.start_sprites(c.w.sprite_variant);
                        k.enter(kChoose);
                    }
                }
                break;
            default:
                break;
        }
    }
    k.set_velocity_from_heading();
}

void velm_s35_remaining_80220654(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_leaps;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = 0;
        c.w.speed = 0.0f;
        if (const std::uint32_t marker = find_marker(c, 0); marker != 0) {
            aim_at_marker(c, marker);
        }
        c.w.heading = c.heading_to(c.w.target_x, c.w.target_z);
    }
    if (has_step(c, kMarkerJumpTable)) {
        switch (c.w.step) {
            case 0: {
                const std::int32_t dir = c.turn_direction(k.object.rotation_y, c.w.heading, kMarkerTurnStep);
                if (dir != 0) {
                    k.object.rotation_y =
                        k.equation(site::kMarkerJumpTurnSite,
                                   k.wrap(k.object.rotation_y,
                                          static_cast<float>(static_cast<std::int32_t>(kMarkerTurnStep) * dir)));
                } else {
                    k.object.rotation_y = c.w.heading.get();
                    c.request(kWalkAnimation);
                    c.w.speed = kWalkSpeed;
                    c.w.step = 1;
                }
                break;
            }
            case 1:
                if (c.flat_distance_squared(c.w.target_x, c.w.target_z) <= c.w.speed * c.w.speed) {
                    c.w.speed = 0.0f;
                    k.object.x = c.w.target_x.get();
                    k.object.z = c.w.target_z.get();
                    if (k.animation_ended_unsampled()) {
                        c.w.step = 2;
                    }
                }
                break;
            case 2:
                c.request(kJumpAnimation);
                c.start_jump();
                c.jump_sound();
                c.w.step = 3;
                break;
            case 3:
                if (c.landed()) {
                    c.landing_shake();
                    c.w.vertical_velocity = 0.0f;
                    c.w.count = static_cast<std::int16_t>(c.w.count + 1);
                    if (c.w.count > kMarkerLandings) {
                        c.w.step = 4;
                    } else {
                        c.w.step = 2;
                        stir_markers(c);
                    }
                }
                break;
            case 4:
                if (k.animation_ended()) {
                    k.enter(kChoose);
                }
                break;
            default:
                break;
        }
    }
    k.set_velocity_from_heading();
}

void velm_s35_creature_double_hop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature_leaps;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = 0;
        c.w.speed = kWalkSpeed;
    }
    c.turn_toward_player();
    if (c.w.step == 0) {
        c.request(kJumpAnimation);
        c.start_jump();
        c.jump_sound();
        c.w.step = 1;
    } else if (c.w.step == 1) {
        if (c.landed()) {
            c.landing_shake();
            c.w.vertical_velocity = 0.0f;
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            c.w.step = static_cast<std::int16_t>(c.w.count < kDoubleHopLandings ? 0 : 2);
        }
    } else if (c.w.step == 2) {
        if (k.animation_ended()) {
            k.enter(kChoose);
        }
    }
    k.set_velocity_from_heading();
    const float vertical = c.w.vertical_velocity;
    k.move_blocked(kMoveMode, kMoveAhead, {0.0f, 0.0f, 0.0f});
    c.w.vertical_velocity = vertical;
}
