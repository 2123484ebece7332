// The twin creature's children this file runs: its body segments, which trail one frame behind
// their leaders; the one-shot animation object; the diver it launches, which arcs off, shrinks
// away and comes back under the creature's companion; and the companions' frame and the attached
// state in which they hang under the creature and repeat its animations.
#include "game/section00/object_parts.h"
#include "game/section03/object_motion.h"
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_children {

// The segment's work: its index, the leader's place and rotation of the previous frame, its scale.
constexpr std::size_t kSegmentIndex = kCount;  // +0x42
constexpr std::uint32_t kSavedPosition = 4;    // +0x58, +0x5C, +0x60
constexpr std::uint32_t kSavedRotation = 7;    // +0x64, +0x68, +0x6C
constexpr std::uint32_t kSegmentScale = 10;    // +0x70
constexpr std::uint32_t kSegmentAnimation = 14;
constexpr std::uint32_t kSegmentSprites = 4;
constexpr double kSegmentsBehind = 10.0;

// The diver's work: its phase, trail frames and part 0's scale (+0x58).
constexpr std::uint32_t kDiverScale = 4;
constexpr std::uint32_t kDiverSprites = 5;
constexpr float kDiverSpeed = 40.0f;
constexpr float kLaunchPitch = 35.0f;
constexpr float kPitchStep = -3.0f;
constexpr std::int16_t kDiverTrailEvery = 2;
constexpr FramePoint kTrailPoints[] = {{60.0f, 0.0f, -50.0f}, {-60.0f, 0.0f, -50.0f}};
constexpr std::uint32_t kLaunchSound = 235;
constexpr std::uint32_t kLandingSound = 273;
constexpr float kLandingFrame = 42.0f;
constexpr std::uint32_t kFlightAnimation = 1;
constexpr std::uint32_t kLandingAnimation = 2;
constexpr std::uint32_t kAnchorAnimation = 17;
constexpr std::int16_t kReportShrunk = 1;
constexpr std::int16_t kReportLanded = 2;
enum DiverPhase : std::int16_t { kArc = 0, kShrink = 1, kLanding = 2 };
constexpr std::int32_t kDiverFlight = 1;

// The companions' states beside the attached one, in the order of their routines.
constexpr std::int32_t kCompanionStates[] = {1, 2, 3, 4, 10, 11, 12};
constexpr std::int32_t kAttackRun = 2;
constexpr std::int16_t kRequestTurnsScripts10 = 10;
constexpr std::int16_t kRequestTurnsScripts11 = 11;
constexpr std::int16_t kRequestAttack = 14;

std::uint32_t parent_record(const EnemyKind& k) { return pool_record(k.work.parent); }

void set_part_scale(const EnemyKind& k, float scale) { k.set_scale(scale); }

void drop_trail_pair(const TwinCreatureSection& s, const EnemyKind& k) {
    const EnemyKind::AxisTurn turns[] = {{k.object.rotation_x, {1.0f, 0.0f, 0.0f}},
                                         {k.object.rotation_y, {0.0f, 1.0f, 0.0f}}};
    for (const FramePoint& local : kTrailPoints) {
        const FramePoint at = k.point_through(turns, 2, {k.object.x, k.object.y, k.object.z}, local);
        k.create_group(s.diver_trail_list, at, 0.0f);
    }
}

// The diver has shrunk out of sight: it reports so and comes down under the creature's companion 0,
// which plays its catch, or under the creature itself.
void land_diver(const EnemyKind& k) {
    if (const std::uint32_t parent = parent_record(k); parent != 0) {
        const velm_object_work parent_work = work_of(k.mem(), parent);
        parent_work.counter[kStep] = kReportShrunk;
        std::uint32_t anchor = parent;
        if (const std::uint32_t catcher = child_record(parent_work, 0); catcher != 0) {
            anchor = catcher;
            set_animation(k, catcher, kAnchorAnimation);
            hold(k, catcher);
        }
        const velm_object_record a{k.mem(), anchor};
        k.object.x = a.x;
        k.object.y = 0.0f;
        k.object.z = a.z;
        k.object.rotation_y = a.rotation_y;
    }
    k.work.speed = 0.0f;
    k.work.pitch = 0.0f;
    set_animation(k, k.object.address(), kLandingAnimation);
    hold(k, k.object.address());
    k.work.counter[kStep] = kLanding;
}

}  // namespace twin_children

using namespace twin_children;

namespace game::stage_overlays {

void twin_creature_segment(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = parent_record(k);
    if (k.work.parent == game::section03::kNoSlot || parent == 0) {
        k.destroy();
        return;
    }
    const velm_object_record p{k.mem(), parent};
    const velm_object_work parent_work = work_of(k.mem(), parent);
    if (k.first_run()) {
        set_animation(k, k.object.address(), kSegmentAnimation);
        const float length = k.call()
                                 .arg(k.object.address())
                                 .arg(0u)
                                 .call_at(game::section00::fn::velm_object_part_get_anim_length)
                                 .f0();
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg_float_bits(length)
            .call_at(game::section00::fn::velm_object_part_set_anim_time);
        hold(k, k.object.address());
        for (std::uint32_t i = 0; i < kSegmentSprites; ++i) {
            start_script(k, k.object.address(), 2 + i, s.segment_scripts + kScriptStep * i);
        }
        for (std::uint32_t i = 0; i < kSegmentSprites; ++i) {
            k.call()
                .arg(k.object.address())
                .arg(2 + i)
                .arg(1u)
                .call_at(game::section00::fn::velm_object_part_set_sprite_anim_once);
        }
        k.work.hit_flash = 0;
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            k.work.value_float[kSavedPosition + axis] = p.world_position(axis);
            k.work.value_float[kSavedRotation + axis] = p.rotation(axis);
        }
        const double behind = kSegmentsBehind - static_cast<double>(k.work.counter[kSegmentIndex].get());
        k.work.value_float[kSegmentScale] = static_cast<float>(behind * k.constant(s.segment_scale));
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
    }
    set_part_scale(k, k.work.value_float[kSegmentScale]);
    const std::int16_t index = k.work.counter[kSegmentIndex];
    std::uint32_t leader = parent;
    if (index > 0) {
        if (const std::uint32_t ahead = child_record(parent_work, static_cast<std::uint32_t>(index - 1)); ahead != 0) {
            leader = ahead;
        }
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        k.object.world_position(axis) = k.equation(s.segment_sites[axis], k.work.value_float[kSavedPosition + axis]);
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        k.object.rotation(axis) = k.equation(s.segment_sites[3 + axis], k.work.value_float[kSavedRotation + axis]);
    }
    const velm_object_record l{k.mem(), leader};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        k.work.value_float[kSavedPosition + axis] = k.equation(s.segment_sites[6 + axis], l.world_position(axis));
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        k.work.value_float[kSavedRotation + axis] = k.equation(s.segment_sites[9 + axis], l.rotation(axis));
    }
}

void twin_one_shot_update(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(s.one_shot.address, s.rom, s.one_shot.translated)) {
        return;
    }
    if (k.first_run()) {
        set_animation(k, k.object.address(),
                      static_cast<std::uint32_t>(static_cast<std::int32_t>(k.work.counter[kAnimationRequest].get())));
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void twin_diver_update(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(s.diver.address, s.rom, s.diver.translated)) {
        return;
    }
    if (k.object.state == kDiverFlight) {
        run(k, s.diver_arc);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_on_marker);
    }
}

void twin_diver_arc(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kStep];
    const auto trail = k.work.counter[kSecond];
    const GuestField<float> scale = k.work.value_float[kDiverScale];
    if (k.first_run()) {
        trail = 0;
        phase = kArc;
        scale = 1.0f;
        for (std::uint32_t i = 0; i < kDiverSprites; ++i) {
            start_script(k, k.object.address(), 2 + i, s.diver_scripts + kScriptStep * i);
        }
        set_animation(k, k.object.address(), kFlightAnimation);
        k.work.speed = kDiverSpeed;
        k.work.pitch = kLaunchPitch;
        k.work.heading = k.object.rotation_y;
        play_sound(k, kLaunchSound, 0);
    }
    switch (phase) {
        case kArc:
            if (k.work.pitch < 90.0f || k.work.pitch > 270.0f) {
                k.work.pitch = k.equation(s.diver_pitch_site, k.wrap(k.work.pitch, kPitchStep));
                trail = static_cast<std::int16_t>(trail + 1);
                if (trail >= kDiverTrailEvery) {
                    trail = 0;
                    drop_trail_pair(s, k);
                }
            } else {
                phase = kShrink;
            }
            break;
        case kShrink: {
            const double step = k.constant(s.diver_shrink_step);
            const float shrunk = static_cast<float>(static_cast<double>(scale) - step);
            // The layer sees the new scale; the routine stores the value it computed.
            k.equation(s.diver_shrink_site, shrunk);
            scale = shrunk;
            set_part_scale(k, shrunk);
            if (step >= static_cast<double>(shrunk)) {
                land_diver(k);
            }
            break;
        }
        case kLanding:
            if (scale < 1.0f) {
                scale = k.equation(s.diver_growth_site,
                                   static_cast<float>(static_cast<double>(scale) + k.constant(s.diver_growth_step)));
            }
            set_part_scale(k, scale);
            if (k.frame_reached(kLandingFrame, frame_site(s.number, s.diver_landing_frame_test))) {
                play_sound(k, kLandingSound, 0);
            }
            if (k.animation_ended()) {
                if (const std::uint32_t parent = parent_record(k); parent != 0) {
                    work_of(k.mem(), parent).counter[kStep] = kReportLanded;
                }
                k.enter(kStateDefeated);
            }
            break;
        default:
            break;
    }
    k.work.pitch = k.equation(s.diver_last_pitch_site, k.work.pitch);
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
}

void twin_companion_update(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    if (k.enemy_layer_ran(c.behaviour.address, s.rom, c.behaviour.translated)) {
        return;
    }
    const std::int32_t state = k.object.state;
    for (std::uint32_t i = 0; i < c.states.size(); ++i) {
        if (kCompanionStates[i] == state) {
            run(k, c.states[i]);
            return;
        }
    }
}

void twin_companion_attached(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                             guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    const auto start_scripts = [&](std::uint32_t scripts) {
        for (std::uint32_t i = 0; i < c.sprite_slots; ++i) {
            start_script(k, k.object.address(), 2 + i, scripts + kScriptStep * i);
        }
    };
    if (k.first_run()) {
        start_scripts(c.first_scripts);
        if (c.attaches_with_animation) {
            set_animation(k, k.object.address(), 0);
            hold(k, k.object.address());
        }
    }
    const std::uint32_t parent = parent_record(k);
    if (parent == 0) {
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.z = p.z;
    k.object.y = p.y - c.depth;
    k.object.rotation_y = p.rotation_y;
    const std::int16_t request = work_of(k.mem(), parent).counter[kAnimationRequest];
    if (request == kNoRequest) {
        return;
    }
    set_animation(k, k.object.address(), static_cast<std::uint32_t>(static_cast<std::int32_t>(request)));
    hold(k, k.object.address());
    if (request == kRequestTurnsScripts10) {
        start_scripts(c.request_10_scripts);
    } else if (request == kRequestTurnsScripts11) {
        start_scripts(c.request_11_scripts);
    }
    for (std::uint32_t i = 0; i < c.sprite_slots; ++i) {
        k.call()
            .arg(k.object.address())
            .arg(2 + i)
            .arg(1u)
            .call_at(game::section00::fn::velm_object_part_set_sprite_anim_once);
    }
    if (request == kRequestAttack) {
        k.enter(kAttackRun);
    }
}

}  // namespace game::stage_overlays
