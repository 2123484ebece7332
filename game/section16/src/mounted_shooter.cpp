// Kinds 382 and 383, the mounted shooter and its attached part.
#include "game/section16/mounted_shooter.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/spawner.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace mounted_shooter {

namespace fn3 = game::section03::fn;

// The mounting of its spawn point: upright, upside down, turned 90 or 270 about its forward axis.
constexpr std::int16_t kUpsideDown = 1;
constexpr std::int16_t kTurnedQuarter = 2;
constexpr std::int16_t kTurnedThreeQuarters = 3;
constexpr float kFacingTurn = 10.0f;
constexpr float kAlertRadius = 1000.0f;
constexpr std::int16_t kArmedFrames = 49;
// The muzzle, in the shooter's mounted frame.
constexpr FramePoint kMuzzle{0.0f, 60.0f, 80.0f};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : armed(k.work.counter[0]), count(k.work.counter[1]), mounting(k.work.counter[8]) {}
    GuestField<std::int16_t> armed;
    GuestField<std::int16_t> count;
    GuestField<std::int16_t> mounting;
};

// The shot from the muzzle, turned by the mounting about z and by the yaw about y.
void fire(const StageObject& k) {
    const EnemyKind::AxisTurn turns[] = {{k.object.rotation_z, {0.0f, 0.0f, 1.0f}},
                                         {k.object.rotation_y, {0.0f, 1.0f, 0.0f}}};
    const FramePoint muzzle = k.point_through(turns, 2, {k.object.x, k.object.y, k.object.z}, kMuzzle);
    const std::uint32_t shot = k.create_group(kShooterShotList, muzzle, k.object.rotation_y);
    if (shot != 0) {
        k.call().arg(k.object.address()).arg(shot).call_at(fn3::velm_object_group_join);
        k.turn_axes(shot);
    }
}

}  // namespace mounted_shooter

// Mounted by its spawn point's first parameter (a value not listed keeps it upright), with its
// attached part as child 0 turned the same way.
void velm_s16_kind382_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace mounted_shooter;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind382List, false);
    if (made == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_record shooter{mem, made};
    const game::section03::velm_object_work w{mem, shooter.work};
    w.counter[8] = game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1];
    const std::int16_t mounting = w.counter[8];
    if (mounting == kUpsideDown) {
        shooter.rotation_z = 180.0f;
    } else if (mounting == kTurnedQuarter) {
        shooter.rotation_z = 90.0f;
    } else if (mounting == kTurnedThreeQuarters) {
        shooter.rotation_z = 270.0f;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(made, 2, kShooterIdleScript);
    const std::uint32_t part = k.call()
                                   .arg(made)
                                   .arg(0u)
                                   .arg(kAttachedPartList)
                                   .arg_float_bits(shooter.x)
                                   .arg_float_bits(shooter.y)
                                   .arg_float_bits(shooter.z)
                                   .arg_float_bits(shooter.rotation_y)
                                   .call_at(fn3::velm_object_create_child)
                                   .v0();
    if (part != 0) {
        velm_object_record{mem, part}.rotation_z = shooter.rotation_z;
    }
}

// Armed when the player comes within 1000, it fires on the 50th armed frame whatever the player
// does meanwhile, then rests a frame: every 51 frames while the player stays in range.
void velm_s16_kind382_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace mounted_shooter;
    const StageObject k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.count = 0;
        f.armed = 0;
    }
    if (f.mounting < kTurnedQuarter) {
        const float h = k.turn_toward_player(kFacingTurn);
        k.work.heading = k.equation(site::kMountedHeadingSite, h);
        k.object.rotation_y = k.equation(site::kMountedYawSite, h);
    }
    if (f.armed == 0) {
        if (k.player_within(kAlertRadius)) {
            k.start_sprite_anim(2, kShooterAlertScript);
            f.armed = 1;
        } else {
            k.start_sprite_anim(2, kShooterIdleScript);
        }
    } else {
        f.count = static_cast<std::int16_t>(f.count + 1);
        if (f.count > kArmedFrames) {
            k.start_held_animation(0);
            f.count = 0;
            f.armed = 0;
            fire(k);
        }
    }
}

// Down: its attached part let go, which then destroys itself, and the shooter destroyed.
void velm_s16_kind382_state10(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.work.child[0] != game::section03::kNoSlot) {
        k.call().arg(k.object.address()).arg(0u).call_at(mounted_shooter::fn3::velm_object_detach_child);
    }
    k.destroy();
}

void velm_s16_kind382_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind382_behaviour, kRomAddress, velm_s16_kind382_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s16_kind382_state1}, {kStateDefeated, velm_s16_kind382_state10}});
}

// The attached part lives only as its parent's child.
void velm_s16_kind383_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind383_behaviour, kRomAddress, velm_s16_kind383_behaviour)) {
        return;
    }
    if (k.work.parent == game::section03::kNoSlot) {
        k.destroy();
    }
}
