// Section 37's main creature (kind 446): dropped a rider onto its back at its entrance, it rises,
// cruises, grows objects on its back and charges, spins, hops after the player and shoots missiles
// while the player stays close; hits at 27 and 18 hit points break off what it does, and beaten it
// stays where it is while its defeat effect ends the encounter.
#include "game/section37/creature.h"

#include "creature_steps.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_parts.h"
#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/decoy_sweep.h"
#include "game/stage_overlays/main_creature_frame.h"
#include "runtime/guest_arith.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The hit points at which a hit on the body breaks off the current state, and at or below which a
// hit on the alternate body does.
constexpr std::int16_t kFirstHurtHitPoints = 27;
constexpr std::int16_t kSecondHurtHitPoints = 18;
constexpr std::int16_t kAlternateBodyHurtHitPoints = 10;
// A hit on the rider counts only from the player's shot of this contact type; the growth reacts
// only to a touch of type 0.
constexpr std::int16_t kRiderContactType = 15;
constexpr std::int16_t kGrowthContactType = 0;
// The slow the growth's touch puts on the player: the camera eases out over 50 frames to 300.
constexpr float kSlowStarted = 1.0f;
constexpr float kSlowLastFrame = 51.0f;
constexpr std::uint32_t kSlowCameraFrames = 50;
constexpr float kSlowCameraDistance = 300.0f;
// The post-dispatch move: mode 3, radius 70.
constexpr std::uint32_t kMoveMode = 3;
constexpr float kMoveRadius = 70.0f;
// Requests of this animation or above also hold its last frame.
constexpr std::int16_t kFirstHeldRequest = 4;

constexpr std::uint32_t kEntranceAnimation = 5;
constexpr float kRiderDropFrame = 42.0f;
constexpr std::uint32_t kRiderDropPc = 0x8021EFB0;
constexpr float kRiderDropHeight = 320.0f;
// The rider writes this sub-step into the creature once it has landed.
constexpr std::int16_t kRiderLanded = 100;
constexpr std::int16_t kRiseHitPoints = 30;

constexpr std::uint32_t kDefeatAnimation = 12;
constexpr float kDefeatEffectHeight = 50.0f;
constexpr std::uint32_t kDefeatSound = 253;

void set_reduced_mode(const EnemyKind& k, std::uint32_t on) {
    k.call().arg(on).call_at(fn3::velm_player_set_reduced_mode);
}

// The growth touched by the player's attack or body: it withers, and unless a slow still runs the
// player is slowed and the camera eases out.
void touch_growth(const Creature& c) {
    const std::uint32_t growth = c.child(kGrowth);
    if (growth == 0) {
        return;
    }
    const velm_object_record record{c.k.mem(), growth};
    if (velm_object_work{c.k.mem(), record.work}.contact_type != kGrowthContactType) {
        return;
    }
    record.state = kGrowthWithering;
    if (c.w.slow_timer != 0.0f) {
        return;
    }
    c.w.slow_timer = kSlowStarted;
    set_reduced_mode(c.k, 1);
    // velm_camera_distance_ease_start: the camera's distance approach.
    c.k.call()
        .arg(kSlowCameraFrames)
        .arg_float_bits(kSlowCameraDistance)
        .call_at(fn3::velm_camera_distance_approach_start);
}

// A hit that left hit points, on the creature (`part` -1) or on one of its children.
void take_hit(const Creature& c, std::int32_t part) {
    const std::int16_t hit_points = c.w.hit_points;
    if (part == game::section03::kNoHitPart) {
        c.k.flash_on_hit();
        if (hit_points == kFirstHurtHitPoints || hit_points == kSecondHurtHitPoints) {
            c.w.hurt = kHurt;
        }
        return;
    }
    if (part == kGrowth) {
        touch_growth(c);
        return;
    }
    if (part != kRider && part != kAlternateBody) {
        return;
    }
    const std::uint32_t child = c.child(part);
    if (child == 0) {
        return;
    }
    const velm_object_work child_work{c.k.mem(), velm_object_record{c.k.mem(), child}.work};
    if (part == kAlternateBody) {
        child_work.hit_flash = kHitFlashTicks;
        if (hit_points <= kAlternateBodyHurtHitPoints) {
            c.w.hurt = kHurt;
        }
    } else if (child_work.contact_type == kRiderContactType) {
        child_work.hit_flash = kHitFlashTicks;
    }
}

void after_dispatch(const EnemyKind& k, std::int32_t state) {
    if (state == creature_state::kDefeat) {
        return;
    }
    const Creature c{k};
    k.set_velocity_from_heading();
    k.move_blocked(kMoveMode, kMoveRadius, {0.0f, 0.0f, 0.0f});
    if (!c.unrequested()) {
        const std::int16_t request = c.w.request;
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(static_cast<std::int32_t>(request)));
        if (request >= kFirstHeldRequest) {
            k.hold_animation();
        }
    }
    if (c.w.slow_timer != 0.0f) {
        c.w.slow_timer = c.w.slow_timer + 1.0f;
        if (c.w.slow_timer > kSlowLastFrame) {
            set_reduced_mode(k, 0);
            c.w.slow_timer = 0.0f;
        }
    }
}

void before_dispatch(const EnemyKind& k) { Creature{k}.request(kNoRequest); }

const MainCreatureFrame kFrame{
    .behaviour = fn::velm_s37_remaining_80221674,
    .translated = velm_s37_remaining_80221674,
    .section_rom = kRomAddress,
    .states = {"velm_s37_remaining_80221674", kStateJump, kStateTable, kMainCreatureStates, kRamAddress, kCodeEnd},
    .state_routines = {velm_s37_creature_entrance, velm_s37_remaining_8021F084, velm_s37_creature_spin,
                       velm_s37_remaining_8021FB90, velm_s37_creature_missile_attack, velm_s37_remaining_8022019C,
                       velm_s37_creature_decoy_sweep, nullptr, nullptr, velm_s37_creature_defeat},
    .before_dispatch = before_dispatch,
    .after_dispatch = after_dispatch,
};

}  // namespace

void Creature::advance_count(float step) const {
    w.count = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(w.count.get()), step)));
}

float Creature::sine_of_count(std::uint32_t factor) const {
    return k.sin(static_cast<float>(static_cast<double>(w.count.get()) * k.constant(factor)));
}

float Creature::cosine_of_count(std::uint32_t factor) const {
    return k.call()
        .f12(static_cast<float>(static_cast<double>(w.count.get()) * k.constant(factor)))
        .call_at(fn0::velm_cosf)
        .f0();
}

bool Creature::frame_reached(float frame, std::uint32_t pc) const {
    return k.frame_reached_short(frame, frame_site(kSectionNumber, pc));
}

std::uint32_t Creature::child(std::int32_t n) const { return main_creature_child(k.work, n); }

bool Creature::child_in_state(std::int32_t n, std::int32_t state) const {
    const std::uint32_t record = child(n);
    return record != 0 && velm_object_record{k.mem(), record}.state == state;
}

std::uint32_t Creature::create_child(std::int32_t n, std::uint32_t list, float rotation) const {
    if (child(n) != 0) {
        return 0;
    }
    return k.call()
        .arg(k.object.address())
        .arg(static_cast<std::uint32_t>(n))
        .arg(list)
        .arg_float_bits(k.object.x)
        .arg_float_bits(k.object.y)
        .arg_float_bits(k.object.z)
        .arg_float_bits(rotation)
        .call_at(fn3::velm_object_create_child)
        .v0();
}

void Creature::detach(std::int32_t n) const {
    k.call().arg(k.object.address()).arg(static_cast<std::uint32_t>(n)).call_at(fn3::velm_object_detach_child);
}

void Creature::pause_animation(std::uint32_t paused) const {
    k.call().arg(k.object.address()).arg(0u).arg(paused).call_at(fn0::velm_object_part_set_anim_paused);
}

void Creature::play_sound_restarted(std::uint32_t effect) const {
    k.call().arg(k.object.address()).arg(0u).arg(effect).arg(1u).arg(0u).call_at(fn0::velm_object_play_sound);
}

std::int32_t Creature::turn_direction(float angle, float target, float tolerance) const {
    return k.call().f12(angle).f14(target).arg_float_bits(tolerance).call_at(fn3::velm_angle_turn_direction).s_v0();
}

void Creature::store_counted(std::uint32_t site, const GuestField<std::int16_t>& field, std::int32_t value) const {
    k.context()->r[reg::v0] = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(value)));
    k.equation_site(site);
    field = static_cast<std::int16_t>(value);
}

void velm_s37_creature_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    const std::uint32_t creature = spawn_group_at_spawn_point(rdram, ctx, kCreatureList, false);
    if (creature != 0) {
        open_main_creature_gauge(rdram, ctx, creature);
    }
}

void velm_s37_remaining_80221674(std::uint8_t* rdram, guest_context* ctx) { main_creature_frame(kFrame, rdram, ctx); }

void velm_s37_creature_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const std::int32_t code = k.contact_code();
    const std::int32_t part = contact_part(k.mem());
    if (code == kContactHit) {
        take_hit(c, part);
        return;
    }
    if (code == kContactTouched) {
        if (part == kGrowth) {
            touch_growth(c);
        }
        return;
    }
    if (code != kContactLastHitPoint) {
        return;
    }
    if (part == game::section03::kNoHitPart) {
        k.end_by_contact(creature_state::kDefeat);
        k.call().call_at(fn3::velm_player_contact_clear_flash);
        return;
    }
    if (defeat_main_creature_child(k, part) != 0 && part == kRider) {
        k.set_immune(0);
    }
}

void velm_s37_creature_entrance(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(kEntranceAnimation);
        k.work.speed = 0.0f;
        c.w.step = 0;
        k.set_immune(1);
    }
    if (c.w.step == 0) {
        if (c.frame_reached(kRiderDropFrame, kRiderDropPc)) {
            if (c.child(kRider) == 0) {
                k.call()
                    .arg(k.object.address())
                    .arg(static_cast<std::uint32_t>(kRider))
                    .arg(kRiderList)
                    .arg_float_bits(k.object.x)
                    .arg_float_bits(k.object.y + kRiderDropHeight)
                    .arg_float_bits(k.object.z)
                    .arg_float_bits(0.0f)
                    .call_at(fn3::velm_object_create_child);
            }
            c.pause_animation(1);
            c.w.step = 1;
        }
        return;
    }
    if (c.w.step == kRiderLanded) {
        k.enter(c.w.hit_points == kRiseHitPoints ? creature_state::kRiseAndCharge : creature_state::kHop);
    }
}

void velm_s37_creature_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (!k.first_run()) {
        return;
    }
    k.stop();
    for (std::int32_t n = kRider; n <= kAlternateBody; ++n) {
        if (c.child(n) != 0) {
            c.detach(n);
        }
    }
    k.start_held_animation(kDefeatAnimation);
    k.object.rotation_x = 0.0f;
    c.w.step = 0;
    k.create_group(kDefeatEffectList, {k.object.x, k.object.y + kDefeatEffectHeight, k.object.z}, 0.0f);
    k.play_sound(kDefeatSound);
}
