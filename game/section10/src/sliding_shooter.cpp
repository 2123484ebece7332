// Kind 312, the sliding shooter, and kind 313, its child.
#include "game/section10/sliding_shooter.h"

#include "cave_steps.h"
#include "game/section10/addresses.h"
#include "game/section10/hook_sites.h"

#include <bit>

using namespace game::section10;
using namespace game::stage_overlays;

namespace sliding_shooter {

constexpr float kShrunk = std::bit_cast<float>(0x3A83126Fu);
constexpr float kChildAbove = 100.0f;
constexpr float kWakeRadius = 650.0f;
constexpr float kGiveUpRadius = 700.0f;
constexpr float kShootRadius = 500.0f;
constexpr std::int16_t kGrowthDelay = 12;
constexpr float kSlideSpeed = 10.0f;
constexpr float kSlideRise = 10.0f;
constexpr float kBelowHome = 200.0f;
constexpr float kLeash = 62500.0f;
constexpr float kLeashedAt = 240.0f;
constexpr float kFloorBelow = 100.0f;
constexpr float kShotFrame = 39.0f;
constexpr std::int32_t kChildReplays = 50;
constexpr std::int16_t kChildReplayBase = 100;

constexpr JumpTable kAttackJumps{
    "velm_s10_cave_8021E064", fn::velm_s10_cave_8021E064, kKind312AttackJumps, 5, kRamAddress, kCodeEnd};

velm_object_record child_of(const EnemyKind& k) {
    return {k.mem(), game::section03::object_record_address(k.work.child[0])};
}

// Which way along its axis the player lies decides the slide: straight on, back, or standing where
// the player is across it.
void slide(const EnemyKind& k) {
    const auto axis = k.work.value_float[4];
    const auto off = k.work.value_float[5];
    if (!k.player_within(kGiveUpRadius)) {
        k.play_script_once(2, kKind312WaitScript);
        k.work.speed = 0.0f;
        k.enter(kCaveWait);
    }
    off = k.wrap(axis, -k.angle_to_player());
    if (off < 85.0f || off > 275.0f) {
        k.work.speed = kSlideSpeed;
        k.work.heading = axis.get();
    } else if (off > 95.0f && off < 265.0f) {
        k.work.speed = kSlideSpeed;
        k.work.heading = k.wrap(axis, 180.0f);
    } else {
        k.work.speed = 0.0f;
    }
    k.work.vertical_speed = kSlideRise;
    k.work.pitch = k.folded_pitch_to_player();
}

void grow(const EnemyKind& k) {
    const auto grown = k.work.counter[0];
    const auto delay = k.work.counter[2];
    if (delay < kGrowthDelay) {
        delay = static_cast<std::int16_t>(delay + 1);
    } else if (k.object.scale_x < 1.0f) {
        const auto scale = static_cast<float>(k.object.scale_x + k.constant(kKind312Growth));
        k.object.scale_x = k.equation(site::kSliderGrowXSite, scale);
        k.object.scale_z = k.equation(site::kSliderGrowZSite, scale);
        k.object.scale_y = k.equation(site::kSliderGrowYSite, scale);
        k.work.shadow_size = static_cast<float>(k.work.shadow_size + k.constant(kKind312SizeGrowth));
    } else {
        grown = 1;
    }
}

// Within 200 below its home height, and, grown, back on a circle of 240 about its home once it is
// 250 or more away.
void keep_near_home(const EnemyKind& k) {
    const auto home_y = static_cast<float>(k.work.home_y.get());
    if (k.object.y > home_y) {
        k.object.y = home_y;
    } else if (k.object.y < home_y - kBelowHome) {
        k.object.y = home_y - kBelowHome;
    }
    if (k.work.counter[0] == 0) {
        return;
    }
    const auto home_x = static_cast<float>(k.work.home_x.get());
    const auto home_z = static_cast<float>(k.work.home_z.get());
    const float dx = home_x - k.object.x;
    const float dz = home_z - k.object.z;
    if (dx * dx + dz * dz >= kLeash) {
        const auto angle = static_cast<float>(k.work.heading * k.constant(kKind312SineFactor));
        k.object.x = home_x + kLeashedAt * k.sin(angle);
        k.object.z = home_z + kLeashedAt * k.call().f12(angle).call_at(game::section00::fn::velm_cosf).f0();
    }
}

void attack_step(const EnemyKind& k, std::int16_t step) {
    const auto next = k.work.counter[0];
    const auto shots = k.work.counter[1];
    switch (step) {
        case 0:
            if (k.animation_ended()) {
                k.start_held_animation(1);
                next = 1;
            }
            break;
        case 1:
            if (k.frame_reached(kShotFrame, frame_site(10, site::kSliderShotFrameSite))) {
                const EnemyKind::AxisTurn turns[] = {{k.object.rotation_x, {1.0f, 0.0f, 0.0f}},
                                                     {k.object.rotation_z, {0.0f, 0.0f, 1.0f}},
                                                     {k.object.rotation_y, {0.0f, 1.0f, 0.0f}}};
                const std::uint32_t shot = fire_from(k, turns, 3);
                if (shot != 0) {
                    const velm_object_work shot_work{k.mem(), velm_object_record{k.mem(), shot}.work};
                    shot_work.counter[8] = 1;
                    shot_work.counter[7] = static_cast<std::int16_t>(k.object.rotation_z);
                }
                next = 2;
            }
            break;
        case 2:
            if (k.animation_ended()) {
                shots = static_cast<std::int16_t>(shots + 1);
                if (shots == 1) {
                    next = 0;
                } else {
                    k.start_held_animation(2);
                    shots = 0;
                    next = 3;
                }
            }
            break;
        case 3:
            if (k.animation_ended()) {
                if (k.player_within(kShootRadius)) {
                    k.start_animation(k.object.address(), 3);
                    next = 4;
                } else {
                    k.enter(kCaveMove);
                }
            }
            break;
        default:
            // Turned to the player, the volley starts again.
            if (turn_body_limited(k, k.work.value_float[4],
                                  {site::kSliderAimMemorySite, site::kSliderAimAngleSite, site::kSliderAimKeptSite})) {
                k.work.first_call = 0;
            }
            break;
    }
}

}  // namespace sliding_shooter

void velm_s10_kind312_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind312List, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, created};
    record.rotation_x = 90.0f;
    record.scale_z = kShrunk;
    record.scale_y = kShrunk;
    record.scale_x = kShrunk;
    GuestCall{rdram, ctx}.arg(created).arg(0u).arg(2u).arg(1u).call_at(
        game::section00::fn::velm_object_set_rotation_axis_order);
    velm_object_work{mem, record.work}.hit_flash = 0;
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(0u)
        .arg(kKind312ChildList)
        .arg_float_bits(record.x)
        .arg_float_bits(record.y + kChildAbove)
        .arg_float_bits(record.z)
        .arg_float_bits(record.rotation_y)
        .call_at(game::section03::fn::velm_object_create_child);
}

void velm_s10_kind312_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_body_hit();
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
        if (k.work.child[0] != -1) {
            const velm_object_record child = child_of(k);
            child.state = kStateDefeated;
            velm_object_work{k.mem(), child.work}.first_call = 0;
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
}

void velm_s10_kind312_wait(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 0);
    }
    if (k.player_within(kWakeRadius)) {
        if (k.work.child[0] != -1) {
            child_of(k).state = kCaveMove;
        }
        wake(k);
    }
}

void velm_s10_kind312_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const EnemyKind k{rdram, ctx};
    const auto grown = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        grown = k.constant(kKind312GrownScale) <= static_cast<double>(k.object.scale_x) ? 1 : 0;
        k.work.counter[2] = 0;
        k.work.value_float[4] = k.wrap(k.object.rotation_y, 90.0f);
        k.work.value_float[5] = 0.0f;
        k.work.value_float[6] = k.object.rotation_z.get();
        k.start_animation(k.object.address(), 3);
        k.call()
            .arg(k.object.address())
            .arg(2u)
            .arg(kKind312MoveScript)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    if (grown != 0) {
        slide(k);
    } else {
        grow(k);
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    keep_near_home(k);
    const EnemyKind::FloorProbe floor = k.probe_floor(-kFloorBelow);
    if (floor.result == 1) {
        k.object.y = floor.second + kFloorBelow;
    }
    const bool aligned = turn_body_limited(
        k, k.work.value_float[6], {site::kSliderTurnMemorySite, site::kSliderTurnAngleSite, site::kSliderTurnKeptSite});
    if (aligned && grown != 0 && k.player_within(kShootRadius)) {
        k.stop();
        k.enter(kCaveAttack);
    }
}

void velm_s10_cave_8021E064(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[1] = 0;
        k.work.counter[0] = 0;
        k.stop();
        k.work.value_float[4] = k.object.rotation_z.get();
        k.start_animation(k.object.address(), 4);
    }
    const std::int16_t step = k.work.counter[0];
    if (jump_table_has_case(k.mem(), kAttackJumps, step)) {
        attack_step(k, step);
    }
    k.walker_blocked();
}

void velm_s10_kind312_spin_out(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    spin_out(k, k.object.rotation_z, site::kSliderSpinSite);
}

void velm_s10_kind312_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s10_kind312_behaviour, kRomAddress, velm_s10_kind312_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kCaveWait:
            k.call().call(velm_s10_kind312_wait);
            break;
        case kCaveMove:
            k.call().call(velm_s10_kind312_move);
            break;
        case kCaveAttack:
            k.call().call(velm_s10_cave_8021E064);
            break;
        case kStateDefeated:
            k.call().call(velm_s10_kind312_spin_out);
            break;
        default:
            break;
    }
}

void velm_s10_kind313_wait(std::uint8_t* rdram, guest_context* ctx) { EnemyKind{rdram, ctx}.object.scale_y = 0.0f; }

void velm_s10_kind313_grow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sliding_shooter;
    const EnemyKind k{rdram, ctx};
    const auto countdown = k.work.counter[0];
    k.first_run();
    if (k.object.scale_y < 1.0f) {
        k.object.scale_y =
            k.equation(site::kChildGrowSite, static_cast<float>(k.object.scale_y + k.constant(kKind313Growth)));
    }
    if (countdown > 0) {
        countdown = static_cast<std::int16_t>(countdown - 1);
    } else {
        countdown = static_cast<std::int16_t>(k.random_below(kChildReplays) + kChildReplayBase);
        k.start_held_animation(0);
    }
}

void velm_s10_kind313_shrink_out(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        scale = 1.0f;
    }
    k.set_scale(scale);
    scale = k.equation(site::kChildShrinkSite, static_cast<float>(scale - k.constant(kKind313Shrink)));
    if (k.constant(kKind313LastScale) >= scale) {
        k.destroy();
    }
}

void velm_s10_kind313_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s10_kind313_behaviour, kRomAddress, velm_s10_kind313_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kCaveWait:
            k.call().call(velm_s10_kind313_wait);
            break;
        case kCaveMove:
            k.call().call(velm_s10_kind313_grow);
            break;
        case kStateDefeated:
            k.call().call(velm_s10_kind313_shrink_out);
            break;
        default:
            break;
    }
}
