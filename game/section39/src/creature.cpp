// Section 39's main creature (kind 472): it rises in with child 0 growing on it, dives at the
// player from height 200 again and again, is knocked down once its hit points run low, then hops
// after the player until beaten, when it ends its children and shakes itself away.
#include "game/section39/creature.h"

#include "game/section03/camera_services.h"
#include "game/section03/object_creation.h"
#include "game/section03/player_parts.h"
#include "game/section39/addresses.h"
#include "game/section39/hook_sites.h"
#include "game/stage_overlays/main_creature_frame.h"
#include "runtime/guest_arith.h"

using namespace game::section39;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The creature's work block as its states use it.
struct velm_s39_creature_work : velm_object_work {
    using velm_object_work::velm_object_work;
    // The sub-step of the state (state 10: its frame count) and the sub-step's frame or angle count.
    GuestField<std::int16_t> step{this, 0x34};
    GuestField<std::int16_t> count{this, 0x36};
    // 1 when the message routine asks state 3 to give way to state 4.
    GuestField<std::int16_t> knockdown_request{this, 0x42};
    // State 1: the rise's amplitude; state 3: the height the rise starts from.
    GuestField<float> rise{this, 0x58};
    GuestField<float> knockdown_timer{this, 0x78};
};

constexpr float kTopHeight = 200.0f;
constexpr std::int16_t kKnockdownRequested = 1;
// The children the knockdown (from 2) and the defeat (from 0) end.
constexpr std::int32_t kFirstRidingChild = 2;
constexpr std::int32_t kLastChild = 7;
constexpr std::uint32_t kMoveMode = 3;
constexpr float kMoveAhead = 100.0f;
constexpr std::int16_t kContactTypeForChild1 = 15;

// Effects the creature plays in its sound slot 0.
constexpr std::uint32_t kDiveSound = 240;
constexpr std::uint32_t kImpactSound = 236;
constexpr std::uint32_t kLandSound = 248;
constexpr std::uint32_t kDefeatCrySound = 253;
constexpr std::uint32_t kDefeatEndSound = 234;

struct Creature {
    const EnemyKind& k;
    velm_s39_creature_work w;

    explicit Creature(const EnemyKind& kind) : k(kind), w(kind.mem(), kind.work.address()) {}

    std::int32_t turn_direction(float from, float to, float tolerance) const {
        return k.call().f12(from).f14(to).arg_float_bits(tolerance).call_at(fn3::velm_angle_turn_direction).s_v0();
    }
    // The counter turned on by `step` degrees and wrapped, kept as its whole part.
    std::int16_t counted_on(float step) const {
        return static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(w.count.get()), step)));
    }
    // The sine of the counter times the double at `factor`.
    float sine_of_count(std::uint32_t factor) const {
        return k.sin(static_cast<float>(static_cast<double>(w.count.get()) * k.constant(factor)));
    }
    void set_hidden(std::uint32_t hidden) const {
        k.call().arg(k.object.address()).arg(0u).arg(hidden).call_at(fn0::velm_object_part_set_hidden);
    }
    void set_vertical_motion(float speed, float gravity) const {
        k.call()
            .arg(k.object.address())
            .arg_float_bits(speed)
            .arg_float_bits(gravity)
            .call_at(fn3::velm_object_set_vertical_motion);
    }
    bool landed() const {
        return k.call()
                   .arg(k.object.address())
                   .arg(0u)
                   .arg(0u)
                   .arg(0u)
                   .arg(0u)
                   .call_at(fn3::velm_object_fall_and_land)
                   .v0() != 0;
    }
    void detach(std::int32_t n) const {
        k.call().arg(k.object.address()).arg(static_cast<std::uint32_t>(n)).call_at(fn3::velm_object_detach_child);
    }
    // The height shaken 10 up on an odd count and 10 down on an even one.
    void shake(std::int16_t count, std::uint32_t site) const {
        k.object.y = k.equation(site, k.object.y + ((count & 1) != 0 ? 10.0f : -10.0f));
    }
};

void create_child_at_creature(std::uint8_t* rdram, guest_context* ctx, std::uint32_t creature, std::uint32_t index,
                              std::uint32_t list, bool turned_axes) {
    const velm_object_record record{GuestMemory{rdram}, creature};
    const std::uint32_t child = GuestCall{rdram, ctx}
                                    .arg(creature)
                                    .arg(index)
                                    .arg(list)
                                    .arg_float_bits(record.x)
                                    .arg_float_bits(record.y)
                                    .arg_float_bits(record.z)
                                    .arg_float_bits(0.0f)
                                    .call_at(fn3::velm_object_create_child)
                                    .v0();
    if (turned_axes && child != 0) {
        turn_object_axes(rdram, ctx, child);
    }
}

const MainCreatureFrame& creature_frame() {
    static constexpr MainCreatureFrame kFrame{
        .behaviour = fn::velm_s39_remaining_8021F048,
        .translated = velm_s39_remaining_8021F048,
        .section_rom = kRomAddress,
        .states = JumpTable{"velm_s39_remaining_8021F048", kStateJump, kStateTable,
                            static_cast<std::uint32_t>(kMainCreatureStates), kRamAddress, kCodeEnd},
        .state_routines = {velm_s39_creature_entrance, nullptr, velm_s39_creature_charge, velm_s39_creature_knockdown,
                           nullptr, velm_s39_creature_hop, nullptr, nullptr, nullptr, velm_s39_creature_defeat},
        .before_dispatch = nullptr,
        .after_dispatch = nullptr,
    };
    return kFrame;
}

}  // namespace

void velm_s39_creature_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    const GuestMemory mem{rdram};
    mem.set_u32(kEncounterWord, 0);
    mem.set_s16(kBeatenParts, 0);
    const std::uint32_t creature = spawn_group_at_spawn_point(rdram, ctx, kCreatureList, false);
    if (creature == 0) {
        return;
    }
    velm_object_work{mem, velm_object_record{mem, creature}.work}.hit_flash = 0;
    open_main_creature_gauge(rdram, ctx, creature);
    turn_object_axes(rdram, ctx, creature);
    GuestCall{rdram, ctx}.arg(creature).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_hidden);
    GuestCall{rdram, ctx}
        .arg(creature)
        .arg(kPartSlotSprites)
        .arg(kCreatureScript)
        .call_at(fn0::velm_object_part_start_sprite_anim);
    create_child_at_creature(rdram, ctx, creature, 0, kChild0List, true);
}

void velm_s39_remaining_8021F048(std::uint8_t* rdram, guest_context* ctx) {
    main_creature_frame(creature_frame(), rdram, ctx);
}

void velm_s39_creature_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const std::int32_t code = k.contact_code();
    const std::int32_t part = contact_part(k.mem());
    if (code == kContactHit) {
        if (part == game::section03::kNoHitPart) {
            k.flash_on_hit();
            return;
        }
        const std::uint32_t child = main_creature_child(k.work, part);
        if (child == 0) {
            return;
        }
        const velm_object_work child_work{k.mem(), velm_object_record{k.mem(), child}.work};
        if (part == 0) {
            child_work.hit_flash = kHitFlashTicks;
            const std::int16_t hit_points = k.work.hit_points;
            if (hit_points == 6) {
                create_child_at_creature(rdram, ctx, k.object.address(), 1, kChild1List, false);
                k.set_immune(k.object.address(), 1);
            } else if (hit_points < 5) {
                k.set_immune(child, 1);
                k.set_immune(k.object.address(), 1);
                c.w.knockdown_request = kKnockdownRequested;
            }
        } else if (part == 1 && child_work.contact_type == kContactTypeForChild1) {
            child_work.hit_flash = kHitFlashTicks;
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
    if (defeat_main_creature_child(k, part) == 0) {
        return;
    }
    k.mem().set_s16(kBeatenParts, static_cast<std::int16_t>(k.mem().s16(kBeatenParts) + 1));
    if (part == 1) {
        k.set_immune(k.object.address(), 0);
    }
}

void velm_s39_creature_entrance(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const std::uint32_t child = main_creature_child(k.work, 0);
    if (child == 0) {
        return;
    }
    const velm_object_record p0{k.mem(), child};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = 0;
        c.w.rise = static_cast<float>(200 - static_cast<std::int32_t>(k.work.home_y.get()));
    }
    if (c.w.step == 0) {
        c.w.count = c.counted_on(3.0f);
        const float s = c.sine_of_count(kEntranceArgumentFactor);
        const float grown = 0.5f * s + 0.5f;
        p0.scale_x = k.equation(site::kEntranceChildScaleXSite, grown);
        p0.scale_z = k.equation(site::kEntranceChildScaleZSite, grown);
        p0.scale_y = k.equation(site::kEntranceChildScaleYSite, grown);
        k.object.y = static_cast<float>(k.work.home_y.get());
        k.object.y =
            k.equation(site::kEntranceHeightSite, k.object.y + c.w.rise * c.sine_of_count(kEntranceArgumentFactor));
        const float spin = static_cast<float>(static_cast<double>(100 - c.w.count) * k.constant(kEntranceSpinFactor));
        k.object.rotation_y = k.equation(site::kEntranceSpinSite, k.wrap(k.object.rotation_y, spin));
        if (c.w.count >= 90) {
            p0.scale_z = 1.0f;
            p0.scale_y = 1.0f;
            p0.scale_x = 1.0f;
            k.object.y = kTopHeight;
            c.w.count = 0;
            c.w.step = 1;
        }
        return;
    }
    if (c.w.step == 1) {
        const std::int32_t d = c.turn_direction(k.object.rotation_y, 0.0f, 5.0f);
        k.object.rotation_y =
            k.equation(site::kEntranceTurnSite, k.wrap(k.object.rotation_y, static_cast<float>(d) * 5.0f));
        if (d == 0) {
            k.object.rotation_y = 0.0f;
            k.enter(creature_state::kCharge);
        }
    }
}

void velm_s39_creature_charge(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.work.first_call == 0) {
        if (c.w.knockdown_request == kKnockdownRequested) {
            c.w.knockdown_request = 0;
            k.object.state = creature_state::kKnockdown;
            return;
        }
        k.work.first_call = 1;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
        k.work.pitch = k.wrap(k.object.rotation_x, -90.0f);
        c.w.count = 0;
        c.w.step = 0;
        c.w.rise = 0.0f;
    }
    switch (c.w.step) {
        case 0: {
            k.work.heading = k.equation(site::kAimHeadingSite, k.turn_toward_player(10.0f));
            const float pitch = k.call()
                                    .arg(k.object.address())
                                    .arg_float_bits(10.0f)
                                    .call_at(fn3::velm_object_turn_pitch_toward_player)
                                    .f0();
            k.work.pitch = k.equation(site::kAimPitchSite, pitch);
            k.object.rotation_y = k.equation(site::kAimYawSite, k.work.heading);
            k.object.rotation_x = k.equation(site::kAimModelPitchSite, k.wrap(k.work.pitch, 90.0f));
            if (c.turn_direction(k.object.rotation_y, k.angle_to_player(), 10.0f) == 0 && k.work.pitch <= 180.0f) {
                k.play_sound(kDiveSound);
                k.work.speed = 15.0f;
                c.w.step = 1;
            }
            break;
        }
        case 1:
            k.work.speed = k.equation(site::kDiveSpeedSite, k.work.speed + 2.0f);
            if (k.probe_floor(-50.0f).result != 0) {
                c.w.count = 0;
                k.work.speed = 10.0f;
                k.object.y = 50.0f;
                c.w.rise = 50.0f;
                k.play_sound(kImpactSound);
                c.w.step = 2;
            }
            break;
        case 2:
            c.w.count = c.counted_on(3.0f);
            k.object.y = c.w.rise;
            k.object.y = k.equation(site::kRiseHeightSite,
                                    k.object.y + (kTopHeight - c.w.rise) * c.sine_of_count(kRiseArgumentFactor));
            k.object.rotation_x = k.equation(
                site::kRisePitchSite,
                k.wrap(k.object.rotation_x,
                       static_cast<float>(static_cast<double>(90 - c.w.count) * k.constant(kRiseSpinFactor))));
            if (c.w.count > 90) {
                k.work.first_call = 0;
                k.work.speed = 0.0f;
            }
            break;
        default:
            break;
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kMoveMode, kMoveAhead, {0.0f, 0.0f, 0.0f})) {
        if (c.w.step == 1) {
            k.play_sound(kImpactSound);
            k.work.speed = 10.0f;
            c.w.step = 2;
            c.w.rise = k.object.y;
        }
        k.work.heading = k.bounce_heading();
    }
}

void velm_s39_creature_knockdown(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        for (std::int32_t n = kFirstRidingChild; n <= kLastChild; ++n) {
            if (const std::uint32_t child = main_creature_child(k.work, n); child != 0) {
                c.detach(n);
                velm_object_record{k.mem(), child}.state = kStateDefeated;
            }
        }
        k.stop();
        c.w.knockdown_timer = 0.0f;
        c.w.count = 0;
        c.w.step = 0;
    }
    if (c.w.step == 0) {
        c.w.count = static_cast<std::int16_t>(c.w.count + 1);
        c.shake(c.w.count, site::kShakeHeightSite);
        const std::int32_t d = c.turn_direction(k.object.rotation_x, 0.0f, 15.0f);
        k.object.rotation_x =
            k.equation(site::kShakePitchSite, k.wrap(k.object.rotation_x, static_cast<float>(d) * 15.0f));
        if (d == 0) {
            k.object.rotation_x = 0.0f;
        }
        if (c.w.count >= 40) {
            c.detach(0);
            c.set_hidden(0);
            k.start_held_animation(4);
            k.work.hit_flash = 1;
            k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn3::velm_object_work_set_byte_2c);
            k.work.shadow_size = 4.0f;
            c.set_vertical_motion(0.0f, 2.0f);
            k.object.scale_y = 0.5f;
            k.object.scale_z = 0.5f;
            k.object.scale_x = 0.5f;
            k.set_immune(k.object.address(), 0);
            c.w.step = 1;
        }
        return;
    }
    if (c.w.step == 1) {
        if (k.object.scale_x < 1.0f) {
            const float grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kFallScaleStep));
            k.object.scale_x = k.equation(site::kFallScaleXSite, grown);
            k.object.scale_z = k.equation(site::kFallScaleZSite, grown);
            k.object.scale_y = k.equation(site::kFallScaleYSite, grown);
        }
        if (c.landed()) {
            k.play_sound(kLandSound);
            k.work.velocity_y = 0.0f;
            k.enter(creature_state::kHop);
        }
    }
}

void velm_s39_creature_hop(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.count = 0;
        c.w.step = 0;
        k.start_held_animation(2);
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
    }
    const float toward = k.turn_toward_player(10.0f);
    k.work.heading = k.equation(site::kHopHeadingSite, toward);
    k.object.rotation_y = k.equation(site::kHopYawSite, toward);
    switch (c.w.step) {
        case 0:
            if (k.animation_ended()) {
                k.start_held_animation(3);
                c.set_vertical_motion(20.0f, 2.0f);
                k.play_sound(kLandSound);
                k.work.speed = 5.0f;
                c.w.step = 1;
            }
            break;
        case 1:
            k.work.speed =
                k.equation(site::kJumpSpeedSite, k.work.velocity_y > 0.0f ? k.work.speed + 1.0f : k.work.speed - 1.0f);
            if (c.landed()) {
                k.work.velocity_y = 0.0f;
                c.w.step = 2;
                return;
            }
            if (k.work.velocity_y == 0.0f) {
                k.start_held_animation(4);
            }
            break;
        case 2:
            k.work.speed = k.equation(site::kBrakeSpeedSite, k.work.speed - 1.0f);
            if (k.work.speed <= 0.0f) {
                k.work.first_call = 0;
            }
            break;
        default:
            break;
    }
    k.set_velocity_from_heading();
    const float vertical = k.work.velocity_y;
    k.move_blocked(kMoveMode, kMoveAhead, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = vertical;
}

void velm_s39_creature_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        k.work.velocity_z = 0.0f;
        k.work.velocity_y = 0.0f;
        k.work.velocity_x = 0.0f;
        for (std::int32_t n = 0; n <= kLastChild; ++n) {
            if (const std::uint32_t child = main_creature_child(k.work, n); child != 0) {
                velm_object_record{k.mem(), child}.state = kStateDefeated;
                c.detach(n);
            }
        }
        c.w.step = 0;
        k.create_group(kEndingList, {k.object.x, k.object.y + 30.0f, k.object.z}, 0.0f);
    }
    c.shake(c.w.step, site::kDefeatShakeSite);
    c.w.step = static_cast<std::int16_t>(c.w.step + 1);
    if (c.w.step == 15) {
        k.play_sound(kDefeatCrySound);
    }
    if (c.w.step > 60) {
        k.call().arg(0u).arg(50u).arg_float_bits(40.0f).call_at(fn3::velm_camera_shake_start);
        k.play_sound(kDefeatEndSound);
        k.destroy();
    }
}
