// Section 33's main creature (kind 399): its spawn, its answers to hits, its frame, and the states
// around its attacks: the entrance that may bring its guard, the watch that faces the player and
// chooses the next attack, and the finish once it is beaten.
#include "game/section33/creature.h"

#include "creature_steps.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/player_parts.h"
#include "game/section03/world_module.h"
#include "game/section33/addresses.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/main_creature_frame.h"

using namespace game::section33;
using namespace game::section33::creature_steps;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace game::section33::creature_steps {

void turn_toward_player(const EnemyKind& k, std::uint32_t heading_site, std::uint32_t yaw_site) {
    const float turned = k.turn_toward_player(5.0f);
    k.work.heading = k.equation(heading_site, turned);
    k.object.rotation_y = k.equation(yaw_site, turned);
}

void play_change_script(const EnemyKind& k) {
    k.start_sprite_anim(kSlotCrown, kChangeScript);
    k.call().arg(k.object.address()).arg(kSlotCrown).arg(1u).call_at(fn0::velm_object_part_set_sprite_anim_once);
}

std::uint32_t create_child(const EnemyKind& k, std::uint32_t n, std::uint32_t list, FramePoint at, float yaw) {
    return k.call()
        .arg(k.object.address())
        .arg(n)
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(yaw)
        .call_at(fn3::velm_object_create_child)
        .v0();
}

void detach_child(const EnemyKind& k, std::uint32_t n) {
    k.call().arg(k.object.address()).arg(n).call_at(fn3::velm_object_detach_child);
}

}  // namespace game::section33::creature_steps

namespace {

constexpr std::int16_t kCounterContactType = 8;
constexpr std::int16_t kRequested = 1;
// Effects the creature plays in its sound slot 0.
constexpr std::uint32_t kChangeSound = 272;
constexpr std::uint32_t kDefeatSound = 253;
// Part 0's animations of the entrance, the watch and the finish.
constexpr std::uint32_t kEnterAnimation = 0;
constexpr std::uint32_t kWatchAnimation = 1;
constexpr std::uint32_t kRiseAnimation = 12;
constexpr std::uint32_t kRoarAnimation = 10;
constexpr std::uint32_t kGuardAnimation = 6;
constexpr std::uint32_t kFinishAnimation = 9;
// The side attack's windows of the player's bearing off the yaw and their animations.
constexpr float kLeftFrom = 80.0f;
constexpr float kLeftTo = 100.0f;
constexpr float kRightFrom = 260.0f;
constexpr float kRightTo = 280.0f;

// Part slot 3's script for `hit_points`: the health sprite, or the one a hit shows.
std::uint32_t health_script(std::int16_t hit_points) {
    return hit_points >= 15 ? kHealthScriptHigh : hit_points >= 8 ? kHealthScriptMiddle : kHealthScriptLow;
}
std::uint32_t hit_script(const EnemyKind& k, std::int16_t hit_points) {
    if (hit_points > k.constant(kHitScriptHighAbove)) {
        return kHitScriptHigh;
    }
    return hit_points > k.constant(kHitScriptMiddleAbove) ? kHitScriptMiddle : kHitScriptLow;
}

void flash_health_at_the_end(const EnemyKind& k) {
    if (k.work.hit_flash == 2) {
        k.start_sprite_anim(kSlotHealth, health_script(k.work.hit_points));
    }
}

const MainCreatureFrame& creature_frame() {
    static constexpr MainCreatureFrame kFrame{
        .behaviour = fn::velm_s33_remaining_8021EB4C,
        .translated = velm_s33_remaining_8021EB4C,
        .section_rom = kRomAddress,
        .states = JumpTable{"velm_s33_remaining_8021EB4C", kStateJump, kStateTable,
                            static_cast<std::uint32_t>(kMainCreatureStates), kRamAddress, kCodeEnd},
        .state_routines = {velm_s33_creature_entrance, velm_s33_creature_watch, velm_s33_creature_shot_attack,
                           velm_s33_creature_side_attack, velm_s33_creature_spinner_attack,
                           velm_s33_creature_faller_attack, velm_s33_creature_fan_attack, nullptr, nullptr,
                           velm_s33_finish_after_animation},
        .before_dispatch = flash_health_at_the_end,
        .after_dispatch = nullptr,
    };
    return kFrame;
}

// The next attack the watch chooses at the end of a loop of its animation, from the hit points and
// the attack-choice counter, which it moves on (not below 6 hit points). 0: none.
std::int32_t choose_attack(const EnemyKind& k) {
    const auto& choice = k.work.counter[creature_word::kChoice];
    const std::int16_t hit_points = k.work.hit_points;
    if (hit_points < 6) {
        return creature_state::kFanAttack;
    }
    const std::int32_t first = hit_points >= 14 ? creature_state::kSpinnerAttack : creature_state::kFanAttack;
    std::int32_t chosen = 0;
    switch (choice.get()) {
        case 0:
            chosen = first;
            break;
        case 1:
            chosen = creature_state::kFallerAttack;
            break;
        case 2:
            chosen = k.random_below(2) == 1 ? first : creature_state::kFallerAttack;
            choice = -1;
            break;
        default:
            break;
    }
    choice = static_cast<std::int16_t>(choice + 1);
    return chosen;
}

// Part 0's first animation of an attack state 2 chooses; states 3 and 4 have theirs already.
void start_attack(const EnemyKind& k, std::int32_t state) {
    k.play_sound(kChangeSound);
    if (state == creature_state::kSpinnerAttack || state == creature_state::kFanAttack) {
        k.start_sprite_anim(kSlotBody, kAttackBodyScript);
    }
    if (state == creature_state::kSpinnerAttack) {
        set_animation(k, 2);
    } else if (state == creature_state::kFallerAttack) {
        set_animation(k, kRoarAnimation);
    } else if (state == creature_state::kFanAttack) {
        set_animation(k, 4);
    }
    k.hold_animation();
    play_change_script(k);
    k.work.first_call = 0;
}

void start_finish(const EnemyKind& k) {
    const std::uint32_t companion =
        k.call().arg(0u).arg(static_cast<std::uint32_t>(kCompanionKind)).call_at(fn3::velm_object_find_by_kind).v0();
    if (companion != 0) {
        velm_object_record{k.mem(), companion}.state = kStateDefeated;
        velm_object_work{k.mem(), velm_object_record{k.mem(), companion}.work}.first_call = 0;
    }
    k.play_sound(kChangeSound);
    k.play_sound(kDefeatSound);
    set_animation(k, kFinishAnimation);
    k.create_group(kEndingList, {k.object.x, k.object.y, k.object.z}, k.object.rotation_y);
    k.object.state = creature_state::kFinish;
}

}  // namespace

void velm_s33_creature_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    const std::uint32_t creature = spawn_group_at_spawn_point(rdram, ctx, kCreatureList, false);
    if (creature == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t scripts[][2] = {{kSlotBody, kBodyScript},
                                        {kSlotHealth, kHealthScriptHigh},
                                        {kSlotCrown, kCrownScript},
                                        {kSlotMouth, kMouthScript}};
    for (const auto& [slot, script] : scripts) {
        GuestCall{rdram, ctx}.arg(creature).arg(slot).arg(script).call_at(fn0::velm_object_part_start_sprite_anim);
    }
    velm_object_work{mem, velm_object_record{mem, creature}.work}.contact_handling = 1;
    mem.set_s16(kBeatenFlag, 0);
    open_main_creature_gauge(rdram, ctx, creature);
}

void velm_s33_remaining_8021EB4C(std::uint8_t* rdram, guest_context* ctx) {
    main_creature_frame(creature_frame(), rdram, ctx);
}

void velm_s33_creature_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    const std::int32_t part = contact_part(k.mem());
    if (code == kContactHit) {
        if (part == game::section03::kNoHitPart) {
            if (k.work.contact_type == kCounterContactType) {
                k.work.counter[creature_word::kCounterAttack] = kRequested;
                k.start_sprite_anim(kSlotMouth, kCounterScript);
            }
            k.flash_on_hit();
            k.start_sprite_anim(kSlotHealth, hit_script(k, k.work.hit_points));
        } else if (part == 0) {
            if (const std::uint32_t guard = main_creature_child(k.work, 0); guard != 0) {
                const velm_object_record g{k.mem(), guard};
                if (g.state == creature_state::kWatch) {
                    g.state = 3;
                    velm_object_work{k.mem(), g.work}.first_call = 0;
                }
            }
        }
        return;
    }
    if (code != kContactLastHitPoint) {
        return;
    }
    if (part == game::section03::kNoHitPart) {
        k.mem().set_s16(kBeatenFlag, 1);
        k.work.hit_flash = 0;
        k.call().call_at(fn3::velm_player_contact_clear_flash);
    } else if (part == 0 && main_creature_child(k.work, 0) != 0) {
        k.set_immune(0);
        defeat_main_creature_child(k, 0);
    }
}

void velm_s33_creature_entrance(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[creature_word::kStep];
    if (k.first_run()) {
        step = 0;
        k.work.counter[creature_word::kChoice] = 0;
        set_animation(k, kEnterAnimation);
    }
    if (k.animation_ended()) {
        switch (step.get()) {
            case 0:
                set_animation(k, kRiseAnimation);
                break;
            case 1:
                if (k.call().call_at(fn3::velm_game_byte_15_get).v0() != 0) {
                    set_animation(k, kRoarAnimation);
                } else {
                    k.set_immune(0);
                    step = 3;
                }
                break;
            case 2:
                set_animation(k, kGuardAnimation);
                play_change_script(k);
                if (main_creature_child(k.work, 0) == 0) {
                    const std::uint32_t guard = create_child(k, 0, kGuardList, {0.0f, 0.0f, 0.0f}, 0.0f);
                    if (guard != 0) {
                        k.call().arg(guard).arg(1u).arg(2u).arg(0u).call_at(fn0::velm_object_set_transform_order);
                    }
                }
                break;
            default:
                break;
        }
        k.hold_animation();
        step = static_cast<std::int16_t>(step + 1);
    }
    if (step > 3) {
        k.enter(creature_state::kWatch);
    }
}

void velm_s33_creature_watch(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        set_animation(k, kWatchAnimation);
        k.work.counter[creature_word::kStep] = 0;
    }
    const auto& request = k.work.counter[creature_word::kCounterAttack];
    if (request == kRequested) {
        request = 0;
        set_animation(k, kRoarAnimation);
        k.object.state = creature_state::kShotAttack;
    } else {
        const float bearing = k.wrap(k.object.rotation_y, -k.angle_to_player());
        if (bearing >= kLeftFrom && bearing <= kLeftTo) {
            k.work.counter[creature_word::kStep] = kLeftSide;
            set_animation(k, 7);
            k.object.state = creature_state::kSideAttack;
        } else if (bearing >= kRightFrom && bearing <= kRightTo) {
            k.work.counter[creature_word::kStep] = kRightSide;
            set_animation(k, 8);
            k.object.state = creature_state::kSideAttack;
        } else {
            turn_toward_player(k, site::kWatchHeadingSite, site::kWatchYawSite);
            if (k.animation_ended()) {
                if (const std::int32_t next = choose_attack(k); next != 0) {
                    k.object.state = next;
                }
            }
        }
    }
    if (k.object.state != creature_state::kWatch) {
        start_attack(k, k.object.state);
    }
    if (k.mem().s16(kBeatenFlag) == 1) {
        start_finish(k);
    }
}

void velm_s33_finish_after_animation(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.animation_ended()) {
        k.destroy();
    }
}
