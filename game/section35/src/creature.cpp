// Kind 428, the main creature: spawn, messages, the behaviour routine, the choice and the finish.
#include "game/section35/creature.h"

#include "creature_steps.h"
#include "game/section00/object_parts.h"
#include "game/section03/camera_services.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/world_module.h"
#include "game/section35/addresses.h"
#include "game/section35/functions.h"
#include "game/stage_overlays/main_creature_frame.h"

using namespace game::section35;
using namespace game::stage_overlays;

namespace creature {

constexpr float kWeakPointHits = 2.0f;
// The risers' places under the floor, child 0 on the positive-x side.
constexpr float kRiserX = 250.0f;
constexpr float kRiserDepth = -250.0f;
// A weak point's break: where its effect goes in the creature's frame, how big, its sound, and
// the body node that then follows the second model's node 0.
constexpr std::int16_t kWeakPointAPart = 14;
constexpr std::int16_t kWeakPointBPart = 15;
constexpr float kWeakPointAX = -41.0f;
constexpr float kWeakPointBX = 110.0f;
constexpr float kWeakPointY = 225.0f;
constexpr float kWeakPointZ = 30.0f;
constexpr float kBreakScale = 2.5f;
constexpr std::uint32_t kBreakSound = 210;
constexpr std::uint32_t kWeakPointANode = 12;
constexpr std::uint32_t kWeakPointBNode = 13;
// The hit points that start phases 1 and 2 and change the sprite variant.
constexpr std::int16_t kPhase1HitPoints = 15;
constexpr std::int16_t kPhase2HitPoints = 10;
constexpr std::int16_t kVariantHitPoints = 5;
constexpr std::int16_t kChangedVariant = 2;
// The choice's shooting range (its charge range is kChargeRange).
constexpr float kShootingRange = 700.0f;
// The finish: its fall, its sounds and the frames until the creature is gone.
constexpr std::int16_t kDeathAnimation = 17;
constexpr std::uint32_t kFinishSound = 274;
constexpr float kFinishGravity = 3.0f;
constexpr float kRemainsAbove = 50.0f;
constexpr std::int16_t kRumbleFrame = 15;
constexpr std::int16_t kLastFrame = 60;
constexpr std::uint32_t kRumbleSound = 253;
constexpr std::uint32_t kCollapseSound = 234;
constexpr std::uint32_t kCollapseShakeFrames = 50;
constexpr float kCollapseShakeMagnitude = 40.0f;

enum FinishStep : std::int16_t { kFalling = 0, kDying = 1, kCollapsing = 2 };

// One weak point's hit on collision part `part`: a hit off its count, and at the last one the
// effect where it sits and its body node hung on the second model.
void hit_weak_point(const Creature& c, const GuestField<float>& hits, float local_x, std::uint32_t node) {
    if (hits == 0.0f) {
        return;
    }
    hits = hits - 1.0f;
    if (hits != 0.0f) {
        return;
    }
    const FramePoint at = c.in_frame({local_x, kWeakPointY, kWeakPointZ});
    c.k.call()
        .f12(at.x)
        .f14(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(kBreakScale)
        .arg(kBreakSound)
        .call_at(game::section03::fn::velm_effect_spawn);
    c.k.call()
        .arg(c.k.object.address())
        .arg(0u)
        .arg(1u)
        .arg(node)
        .arg(0u)
        .call_at(game::section00::fn::velm_object_part_attach_node);
}

// A hit the creature's body took: its weak points, its phases and its sprite variant.
void take_body_hit(const Creature& c) {
    c.k.flash_on_hit();
    if (c.w.struck_part == kWeakPointAPart) {
        hit_weak_point(c, c.w.weak_point_a, kWeakPointAX, kWeakPointANode);
    } else if (c.w.struck_part == kWeakPointBPart) {
        hit_weak_point(c, c.w.weak_point_b, kWeakPointBX, kWeakPointBNode);
    }
    const std::int16_t hp = c.w.hit_points;
    if (hp == kPhase1HitPoints && c.w.phase == 0) {
        c.w.phase = 1;
        const bool unmarked = c.k.call().call_at(game::section03::fn::velm_game_byte_15_get).v0() == 0;
        c.w.cycle = static_cast<std::int16_t>(unmarked ? 2 : 0);
    } else if (hp == kPhase2HitPoints && c.w.phase == 1) {
        c.w.phase = 2;
        c.w.cycle = 0;
    }
    if (hp == kVariantHitPoints) {
        c.w.sprite_variant = static_cast<std::int16_t>(c.w.sprite_variant == 0 ? kChangedVariant : 0);
        c.start_sprites(c.w.sprite_variant);
    }
}

void detach(const Creature& c, std::uint32_t n) {
    c.k.call().arg(c.k.object.address()).arg(n).call_at(game::section03::fn::velm_object_detach_child);
}

// The creature's last hit point: the finish from whatever it did, the risers set loose.
void take_defeat(const Creature& c) {
    c.k.end_by_contact(kFinish);
    c.k.call().call_at(game::section03::fn::velm_player_contact_clear_flash);
    for (std::uint32_t n = 0; n < 2; ++n) {
        if (c.w.riser[n] != game::section03::kNoSlot) {
            detach(c, n);
        }
    }
}

bool marker_left(const Creature& c) {
    return c.k.call()
               .arg(0u)
               .arg(static_cast<std::int32_t>(kMarkerKind))
               .call_at(game::section03::fn::velm_object_find_by_kind)
               .v0() != 0;
}

// The riser attack, or the leaping hops once both risers are gone.
std::int32_t riser_attack(const Creature& c) { return c.w.risers == -1 ? kLeapAndHops : kRiserAttack; }

// The state chosen at the end of the standing animation; 0 keeps state 1.
std::int32_t choose(const Creature& c) {
    const auto close_choice = [&c] {
        return c.k.player_within_flat(kShootingRange) && c.weak_point_left() ? kArmShots : kApproach;
    };
    const std::int16_t cycle = c.w.cycle;
    switch (c.w.phase) {
        case 0:
            if (c.k.player_within_flat(kChargeRange)) {
                return kCharge;
            }
            return close_choice();
        case 1: {
            const std::int32_t next = cycle < 2 ? kMarkerJumps : cycle == 2 ? riser_attack(c) : close_choice();
            const auto counted = static_cast<std::int16_t>(cycle + 1);
            c.w.cycle = static_cast<std::int16_t>(counted > 3 ? 2 : counted);
            return next;
        }
        case 2: {
            const std::int32_t next = cycle == 0   ? (marker_left(c) ? kMarkerJumps : kDoubleHop)
                                      : cycle == 1 ? riser_attack(c)
                                                   : kSpray;
            const auto counted = static_cast<std::int16_t>(cycle + 1);
            c.w.cycle = static_cast<std::int16_t>(counted >= 3 ? 0 : counted);
            return next;
        }
        default:
            return 0;
    }
}

void before_dispatch(const EnemyKind& k) {
    const Creature c{k};
    if (!c.unrequested()) {
        c.request(kNoRequest);
    }
}

// The animation a state asked for goes to part 0; all but the walk (1) and the spray's loop (8)
// hold their last frame.
void after_dispatch(const EnemyKind& k, std::int32_t) {
    const Creature c{k};
    const std::int16_t request = c.w.request;
    if (request == kNoRequest) {
        return;
    }
    k.start_animation(k.object.address(), static_cast<std::uint32_t>(static_cast<std::int32_t>(request)));
    if (request != 1 && request != 8) {
        k.hold_animation();
    }
}

const MainCreatureFrame kFrame{
    .behaviour = fn::velm_s35_remaining_80220EAC,
    .translated = velm_s35_remaining_80220EAC,
    .section_rom = kRomAddress,
    .states = {"velm_s35_remaining_80220EAC", kStateDispatchJump, kStateTable, kMainCreatureStates, kRamAddress,
               kCodeEnd},
    .state_routines = {velm_s35_creature_choose, velm_s35_creature_approach, velm_s35_creature_charge,
                       velm_s35_creature_arm_shots, velm_s35_remaining_8021F7D0, velm_s35_remaining_8021FD28,
                       velm_s35_creature_spray, velm_s35_remaining_80220654, velm_s35_creature_double_hop,
                       velm_s35_creature_finish},
    .before_dispatch = before_dispatch,
    .after_dispatch = after_dispatch,
};

}  // namespace creature

void velm_s35_creature_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature;
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kCreatureList, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(2u)
        .arg(kPart2Scripts)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(3u)
        .arg(kPart3Scripts)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(4u)
        .arg(kPart4Scripts)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    const velm_s35_creature_work w{mem, velm_object_record{mem, created}.work};
    w.weak_point_b = kWeakPointHits;
    w.weak_point_a = kWeakPointHits;
    open_main_creature_gauge(rdram, ctx, created);
    GuestCall{rdram, ctx}.arg(created).arg(1u).arg(1u).call_at(game::section00::fn::velm_object_part_create_model);
    for (std::uint32_t n = 0; n < 2; ++n) {
        const std::uint32_t riser = GuestCall{rdram, ctx}
                                        .arg(created)
                                        .arg(n)
                                        .arg(kRiserList)
                                        .arg_float_bits(n == 0 ? kRiserX : -kRiserX)
                                        .arg_float_bits(kRiserDepth)
                                        .arg_float_bits(kRiserDepth)
                                        .arg_float_bits(0.0f)
                                        .call_at(game::section03::fn::velm_object_create_child)
                                        .v0();
        if (riser != 0) {
            GuestCall{rdram, ctx}.arg(riser).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_df);
        }
    }
}

void velm_s35_creature_message(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const std::int32_t part = contact_part(k.mem());
    switch (k.contact_code()) {
        case kContactHit:
            if (part == game::section03::kNoHitPart) {
                take_body_hit(c);
            } else if (const std::uint32_t child = main_creature_child(k.work, part); child != 0) {
                velm_object_work{k.mem(), velm_object_record{k.mem(), child}.work}.hit_flash = kHitFlashTicks;
            }
            break;
        case kContactLastHitPoint:
            if (part == game::section03::kNoHitPart) {
                take_defeat(c);
            } else {
                defeat_main_creature_child(k, part, true);
            }
            break;
        default:
            break;
    }
}

void velm_s35_creature_choose(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(0);
        c.w.speed = 0.0f;
        c.w.heading = k.object.rotation_y.get();
    }
    c.turn_toward_player();
    if (k.animation_ended() && c.unrequested()) {
        k.work.first_call = 0;
        if (const std::int32_t next = choose(c); next != 0) {
            k.object.state = next;
        }
    }
    k.set_velocity_from_heading();
}

void velm_s35_creature_finish(std::uint8_t* rdram, guest_context* ctx) {
    using namespace creature;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(kDeathAnimation);
        k.start_sprite_anim(2, sprite_script(kPart2ShootingScripts, c.w.sprite_variant));
        k.play_sound(kFinishSound);
        k.stop();
        k.call()
            .arg(k.object.address())
            .arg_float_bits(0.0f)
            .arg_float_bits(kFinishGravity)
            .call_at(game::section03::fn::velm_object_set_vertical_motion);
        c.w.count = 0;
        c.w.step = kFalling;
    }
    switch (c.w.step) {
        case kFalling:
            if (c.landed()) {
                c.w.vertical_velocity = 0.0f;
                c.w.step = kDying;
            }
            break;
        case kDying:
            if (k.animation_ended_unsampled() && c.unrequested()) {
                k.create_group(kRemainsList, {k.object.x, k.object.y + kRemainsAbove, k.object.z}, 0.0f);
                c.w.step = kCollapsing;
            }
            break;
        case kCollapsing:
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            if (c.w.count == kRumbleFrame) {
                k.play_sound(kRumbleSound);
            }
            if (c.w.count > kLastFrame) {
                k.call()
                    .arg(0u)
                    .arg(kCollapseShakeFrames)
                    .arg_float_bits(kCollapseShakeMagnitude)
                    .call_at(game::section03::fn::velm_camera_shake_start);
                k.play_sound(kCollapseSound);
                k.destroy();
            }
            break;
        default:
            break;
    }
}

void velm_s35_remaining_80220EAC(std::uint8_t* rdram, guest_context* ctx) {
    main_creature_frame(creature::kFrame, rdram, ctx);
}
