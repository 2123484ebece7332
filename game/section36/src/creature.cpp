// Kind 435, the main creature: spawn, messages, the behaviour routine, the stage change and the
// defeat.
#include "game/section36/creature.h"

#include "creature_steps.h"
#include "game/section00/object_parts.h"
#include "game/section00/screen_fade.h"
#include "game/section03/area_changes.h"
#include "game/section03/camera_arena.h"
#include "game/section03/camera_services.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_setup.h"
#include "game/section03/world_module.h"
#include "game/section36/creature_course.h"
#include "game/section36/creature_orbits.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"

using namespace game::section36;
using namespace game::stage_overlays;

namespace game::section36::creature {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// The hit-flash counter's resting value, the only one at which a hit is taken.
constexpr std::int16_t kFlashAtRest = 1;
// The counter's value on the tick after a hit's flash started, when part 2's script restarts.
constexpr std::int16_t kFlashScriptAt = 10;
constexpr std::int16_t kHitFlash = 30;
// Where the stage change puts the player and the creature, and the pool slots that run on while
// the world is held.
constexpr float kPlayerZ = -100.0f;
constexpr float kReturnY = 300.0f;
constexpr float kReturnZ = 600.0f;
constexpr float kFacingOrigin = 180.0f;
constexpr std::uint32_t kFirstRunningSlot = 30;
constexpr std::uint32_t kRunningSlotsEnd = 230;
constexpr float kFadeBefore = 16.0f;
constexpr float kRoomBefore = 1.0f;
constexpr float kFlourishSlowdown = 3.0f;
constexpr std::uint32_t kRoomTransition = 1;
// The defeat: its shudder, the leap at the shudder's end, the bounces and the topple.
constexpr float kBurstBelow = 40.0f;
constexpr float kShudder = 5.0f;
constexpr std::int16_t kShudderEnd = 62;
constexpr std::int16_t kRumbleFrame = 15;
constexpr std::uint32_t kRumbleSound = 253;
constexpr std::uint32_t kCollapseSound = 234;
constexpr std::uint32_t kShakeFrames = 50;
constexpr float kShakeMagnitude = 40.0f;
constexpr std::uint32_t kLeapAnimation = 7;
constexpr std::uint32_t kBounceAnimation = 8;
constexpr std::int16_t kFirstBounce = 30;
constexpr std::int16_t kLastBounce = 10;
constexpr float kBounceGravity = 2.0f;
constexpr float kFallGravity = -10.0f;
constexpr float kSlideSpeed = 5.0f;
constexpr std::int16_t kToppleWait = 10;
constexpr float kToppleStep = -10.0f;
constexpr float kToppled = 270.0f;
constexpr std::int32_t kNextArea = 372;

enum DefeatPhase : std::int16_t { kBouncing = 0, kToppling = 1, kResting = 2 };

// The pool holds no more objects than this, so a search for a kind ends even if a destroy left
// the object where it was.
constexpr std::int32_t kPoolSearches = game::section03::kPoolSlots;

std::uint32_t find_kind(const EnemyKind& k, std::int16_t kind) {
    return k.call().arg(0u).arg(static_cast<std::int32_t>(kind)).call_at(fn3::velm_object_find_by_kind).v0();
}

// The defeat from whatever the creature did; once there, nothing more.
void defeat(const EnemyKind& k) {
    if (k.object.state != kDefeat) {
        k.end_by_contact(kDefeat);
    }
}

// A hit the contact handler took: a flash, the follower's flash, and at a threshold the request
// for the next stage with the creature immune until it comes.
void take_hit(const Creature& c) {
    if (c.w.hit_flash != kFlashAtRest) {
        return;
    }
    c.k.start_sprite_anim(2, kHitScript);
    c.w.hit_flash = kHitFlash;
    if (const std::uint32_t part = c.follower(); part != 0) {
        velm_object_work{c.k.mem(), velm_object_record{c.k.mem(), part}.work}.hit_flash = kHitFlash;
    }
    const std::int16_t hp = c.w.hit_points;
    const JumpTable hit_points{"velm_s36_remaining_8021F7CC",
                               fn::velm_s36_remaining_8021F7CC,
                               kHitPointTable,
                               kHitPointCases,
                               kRamAddress,
                               kCodeEnd};
    if (hp < 0 || !jump_table_has_case(c.k.mem(), hit_points, hp)) {
        return;
    }
    switch (hp) {
        case 0:
            defeat(c.k);
            break;
        case 7:
        case 11:
        case 15:
        case 19:
            c.w.stage_request = 1;
            c.set_immune(1);
            break;
        default:
            break;
    }
}

// The player ran into child `n`: a charger ends there; other children take nothing from it.
void take_touch(const EnemyKind& k, std::int32_t n) {
    const std::uint32_t child = main_creature_child(k.work, n);
    if (child == 0) {
        return;
    }
    const velm_object_record record{k.mem(), child};
    if (velm_object_work{k.mem(), record.work}.kind != kChargerKind) {
        return;
    }
    record.state = kStateDefeated;
    k.call().arg(k.object.address()).arg(static_cast<std::uint32_t>(n)).call_at(fn3::velm_object_detach_child);
}

// The part-2 script of a fresh hit flash, and every child that reached its end let go.
void before_dispatch(const EnemyKind& k) {
    if (k.work.hit_flash == kFlashScriptAt) {
        k.start_sprite_anim(2, kFlashScript);
    }
    for (std::uint32_t n = 0; n <= kLastMinionEntry; ++n) {
        const std::uint32_t child = EnemyKind::pool_record(k.work.child[n]);
        if (child == 0) {
            continue;
        }
        const velm_object_record record{k.mem(), child};
        if (record.state == kStateDefeated) {
            velm_object_work{k.mem(), record.work}.hit_flash = 0;
            k.call().arg(k.object.address()).arg(n).call_at(fn3::velm_object_detach_child);
        }
    }
}

// The flourish, where the area placed one, moved onto the creature and played: the transition
// lasts a third of its animation's length. Without one the length stays as it was.
void play_flourish(const Creature& c) {
    const std::uint32_t flourish = find_kind(c.k, kFlourishKind);
    if (flourish == 0) {
        return;
    }
    const velm_object_record record{c.k.mem(), flourish};
    record.x = c.k.object.x.get();
    record.y = c.k.object.y.get();
    record.z = c.k.object.z.get();
    record.state = 2;
    c.k.start_animation(flourish, 0);
    const float length = c.k.call().arg(flourish).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
    c.w.mark = length / kFlourishSlowdown;
}

void destroy_seekers(const EnemyKind& k) {
    for (std::int32_t n = 0; n < kPoolSearches; ++n) {
        const std::uint32_t seeker = find_kind(k, kSeekerKind);
        if (seeker == 0) {
            return;
        }
        k.call().arg(seeker).call_at(fn3::velm_object_destroy_with_drop);
    }
}

void request_room(const EnemyKind& k, std::uint32_t room) {
    k.call().arg(room).arg(kRoomTransition).call_at(fn3::velm_world_request_room_change);
}

void set_world_running(const EnemyKind& k, std::uint32_t running) {
    k.call().arg(running).call_at(fn3::velm_world_set_running);
}

// One tick before the end: the camera's mode moves on, and the room of the coming orbit.
void change_room(const Creature& c) {
    const GuestMemory mem = c.k.mem();
    mem.set_s16(game::section03::camera::kMode13SubMode,
                static_cast<std::int16_t>(mem.s16(game::section03::camera::kMode13SubMode) + 1));
    switch (c.w.hit_points) {
        case 11:
            request_room(c.k, kRoomAt11);
            break;
        case 15:
            request_room(c.k, kRoomAt15);
            c.set_axis_order(2, 0, 1);
            break;
        case 7:
            request_room(c.k, kRoomAt7);
            break;
        default:
            break;
    }
}

// The end: the orbit of the hit points left (none for other values, so the change starts over),
// the world running again, the player and the creature placed anew.
void end_stage_change(const Creature& c) {
    switch (c.w.hit_points) {
        case 15:
            c.k.object.state = kOrbitB;
            c.set_axis_order(2, 0, 1);
            break;
        case 11:
            c.k.object.state = kOrbitC;
            break;
        case 7:
            c.k.object.state = kOrbitD;
            break;
        default:
            break;
    }
    c.k.work.first_call = 0;
    set_world_running(c.k, 1);
    c.set_immune(0);
    c.follower_scripts(kStageChangeEndScripts);
    c.w.stage_request = 0;
    c.k.call().f12(0.0f).f14(0.0f).arg_float_bits(kPlayerZ).arg_float_bits(0.0f).call_at(fn3::velm_player_place);
    c.k.object.x = 0.0f;
    c.k.object.y = kReturnY;
    c.k.object.z = kReturnZ;
    c.k.object.rotation_y = kFacingOrigin;
    c.k.object.rotation_x = 0.0f;
    c.w.count = 0;
}

// The shudder, the leap and the bounces; false on the tick the bounces end, which moves nothing.
bool bounce(const Creature& c) {
    const EnemyKind& k = c.k;
    const auto n = static_cast<std::int16_t>(c.w.phase + 1);
    c.w.phase = n;
    if (n < kShudderEnd) {
        const float rest = c.w.mark;
        k.object.y = k.equation(site::kDefeatShudderSite, (n & 1) != 0 ? rest - kShudder : rest + kShudder);
        if (n == kRumbleFrame) {
            k.play_sound(kRumbleSound);
        }
        return true;
    }
    if (n == kShudderEnd) {
        k.call().arg(0u).arg(kShakeFrames).arg_float_bits(kShakeMagnitude).call_at(fn3::velm_camera_shake_start);
        k.play_sound(kCollapseSound);
        if (const std::uint32_t part = c.follower(); part != 0) {
            velm_object_record{k.mem(), part}.state = kStateDefeated;
            k.call().arg(k.object.address()).arg(kFollowerEntry).call_at(fn3::velm_object_detach_child);
        }
        k.start_animation(k.object.address(), kLeapAnimation);
        c.w.count = kFirstBounce;
        k.call()
            .arg(k.object.address())
            .arg_float_bits(static_cast<float>(kFirstBounce))
            .arg_float_bits(kBounceGravity)
            .call_at(fn3::velm_object_set_vertical_motion);
        return true;
    }
    const bool landed = k.call()
                            .arg(k.object.address())
                            .arg_float_bits(0.0f)
                            .arg_float_bits(0.0f)
                            .arg_float_bits(kFallGravity)
                            .arg_float_bits(0.0f)
                            .call_at(fn3::velm_object_fall_and_land)
                            .v0() != 0;
    if (!landed) {
        return true;
    }
    c.w.speed = kSlideSpeed;
    const std::int16_t u = c.w.count;
    if (u == kFirstBounce) {
        k.start_held_animation(kBounceAnimation);
    }
    if (u < kLastBounce) {
        c.w.direction = kToppling;
        c.w.count = 0;
        c.w.vertical_velocity = 0.0f;
        c.w.speed = 0.0f;
        return false;
    }
    if (u <= kFirstBounce) {
        const auto next = static_cast<std::int16_t>(static_cast<double>(u) * k.constant(kBounceDamping));
        c.w.count = next;
        k.call()
            .arg(k.object.address())
            .arg_float_bits(static_cast<float>(next))
            .arg_float_bits(kBounceGravity)
            .call_at(fn3::velm_object_set_vertical_motion);
    }
    return true;
}

// Tipped over 10 degrees a tick after a wait, until it lies at 270; then the area that follows,
// while someone of the party lives to go there.
void topple(const Creature& c) {
    const EnemyKind& k = c.k;
    const auto waited = static_cast<std::int16_t>(c.w.count + 1);
    c.w.count = waited;
    if (waited < kToppleWait) {
        return;
    }
    const float a = k.equation(site::kDefeatToppleSite, k.wrap(k.object.rotation_x, kToppleStep));
    k.object.rotation_x = a;
    if (a <= kToppled) {
        c.w.direction = kResting;
        if (k.call().call_at(fn3::velm_party_count_alive).v0() != 0) {
            k.call()
                .arg(static_cast<std::uint32_t>(kNextArea))
                .arg(kRoomTransition)
                .call_at(fn3::velm_world_request_area_number);
        }
    }
}

const MainCreatureFrame kFrame{
    .behaviour = fn::velm_s36_remaining_8022243C,
    .translated = velm_s36_remaining_8022243C,
    .section_rom = kRomAddress,
    .states = {"velm_s36_remaining_8022243C", fn::velm_s36_remaining_8022243C, kStateTable, kMainCreatureStates,
               kRamAddress, kCodeEnd},
    .state_routines = {velm_s36_creature_appear, velm_s36_creature_sway, velm_s36_creature_leap,
                       velm_s36_creature_resurface, velm_s36_creature_orbit_a, velm_s36_creature_orbit_b,
                       velm_s36_creature_orbit_c, velm_s36_creature_orbit_d, velm_s36_creature_stage_change,
                       velm_s36_creature_defeat},
    .before_dispatch = before_dispatch,
    .after_dispatch = nullptr,
};

}  // namespace game::section36::creature

void velm_s36_spawn_creature(std::uint8_t* rdram, guest_context* ctx) {
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    if (const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kCreatureList, false); created != 0) {
        open_main_creature_gauge(rdram, ctx, created);
    }
}

void velm_s36_remaining_8021F7CC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    switch (k.contact_code()) {
        case kContactHit:
            take_hit(c);
            break;
        case kContactLastHitPoint: {
            const std::int32_t part = contact_part(k.mem());
            if (part == game::section03::kNoHitPart || part == static_cast<std::int32_t>(kFollowerEntry)) {
                defeat(k);
            } else {
                defeat_main_creature_child(k, part);
            }
            break;
        }
        case kContactTouched:
            if (const std::int32_t part = contact_part(k.mem()); part != game::section03::kNoHitPart) {
                take_touch(k, part);
            }
            break;
        default:
            break;
    }
}

void velm_s36_creature_stage_change(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        play_flourish(c);
        c.follower_scripts(kStageChangeStartScripts);
        c.end_minions();
        destroy_seekers(k);
        c.w.phase = 0;
    }
    const auto n = static_cast<std::int16_t>(c.w.phase + 1);
    c.w.phase = n;
    const float frame = static_cast<float>(n);
    const float length = c.w.mark;
    if (frame == length - kFadeBefore) {
        k.call().call_at(fn0::velm_fade_out_start);
        set_world_running(k, 0);
        k.call().arg(1u).arg(kFirstRunningSlot).arg(kRunningSlotsEnd).call_at(fn3::velm_objects_set_frozen_range);
    } else if (frame == length - kRoomBefore) {
        change_room(c);
    } else if (frame == length) {
        end_stage_change(c);
    }
}

void velm_s36_creature_defeat(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        k.create_group(kBurstList, {k.object.x, k.object.y - kBurstBelow, k.object.z}, 0.0f);
        c.w.lap_frames = 0;
        c.w.direction = 0;
        c.w.count = 0;
        c.w.phase = 0;
        c.w.speed = 0.0f;
        c.w.mark = k.object.y.get();
        c.w.heading = k.object.rotation_y.get();
        c.end_minions();
        c.set_axis_order(2, 0, 1);
        k.call().call_at(fn3::velm_player_contact_clear_flash);
    }
    switch (c.w.direction) {
        case kBouncing:
            if (!bounce(c)) {
                return;
            }
            break;
        case kToppling:
            topple(c);
            break;
        default:
            break;
    }
    k.set_velocity_from_heading();
}

void velm_s36_remaining_8022243C(std::uint8_t* rdram, guest_context* ctx) {
    main_creature_frame(game::section36::creature::kFrame, rdram, ctx);
}
