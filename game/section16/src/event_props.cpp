// Kinds 385 and 386, the event-bound props.
#include "game/section16/event_props.h"

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section03/item_use.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace event_props {

namespace fn0 = game::section00::fn;

constexpr float kLargeScale = 3.0f;
constexpr float kTilt = 10.0f;
constexpr float kBeforeX = 3600.0f;
constexpr float kAfterX = 3450.0f;
constexpr std::uint32_t kFlaggedNodes[] = {9, 10, 11, 12};
constexpr float kGrowStep = 9.0f;
constexpr std::int16_t kFullGrowth = 90;
constexpr std::int16_t kShrunk = 1;
constexpr std::uint32_t kFoundFlag = 95;
enum RevealPhase : std::int16_t { kGrowing = 0, kMessage = 1, kShrinking = 2 };

void flag_nodes(const StageObject& k, std::uint32_t mode) {
    for (const std::uint32_t node : kFlaggedNodes) {
        k.call().arg(k.object.address()).arg(0u).arg(node).arg(mode).call_at(fn0::velm_object_part_set_node_flag);
    }
}

// The prop's scale at `angle` whole degrees of its growth (radians factor at `radians`): x, then
// z and y the same.
void scale_by_angle(const StageObject& k, std::int16_t angle, std::uint32_t radians, const std::uint32_t (&sites)[3]) {
    const auto a = static_cast<float>(static_cast<double>(angle) * k.constant(radians));
    const float s = k.sin(a);
    k.object.scale_x = k.equation(sites[0], s);
    k.object.scale_z = k.equation(sites[1], k.object.scale_x);
    k.object.scale_y = k.equation(sites[2], k.object.scale_x);
}

// The growth's angle moved by `step` and truncated to whole degrees, as the prop keeps it.
std::int16_t step_angle(const StageObject& k, const GuestField<std::int16_t>& angle, float step) {
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(angle), step)));
    return angle;
}

}  // namespace event_props

// Before the event: tilted at x 3600 with four nodes flagged, until flag 96 is set.
void velm_s16_kind385_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace event_props;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.object.rotation_z = kTilt;
        k.object.scale_x = kLargeScale;
        k.object.scale_y = kLargeScale;
        k.object.scale_z = kLargeScale;
        k.object.x = kBeforeX;
        flag_nodes(k, 1);
    }
    if (k.flag_set(kPropEventFlag)) {
        k.enter(kPropAfterTheEvent);
    }
}

// After the event: upright at x 3450, its animation held at its last frame, its script running.
void velm_s16_kind385_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace event_props;
    const StageObject k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    k.object.rotation_z = 0.0f;
    flag_nodes(k, 0);
    k.start_animation(k.object.address(), 0);
    const float length = k.call().arg(k.object.address()).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
    k.call().arg(k.object.address()).arg(0u).arg_float_bits(length).call_at(fn0::velm_object_part_set_anim_time);
    k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_paused);
    k.start_sprite_anim(2, kLargePropScript);
    k.object.scale_x = kLargeScale;
    k.object.scale_y = kLargeScale;
    k.object.scale_z = kLargeScale;
    k.object.x = kAfterX;
}

void velm_s16_kind385_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind385_behaviour, kRomAddress, velm_s16_kind385_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s16_kind385_state1}, {kPropAfterTheEvent, velm_s16_kind385_state2}});
}

// The reveal: it grows in over 10 frames, shows the message the event flag chose at full growth,
// waits for the player to close it, shrinks away, reports itself found and sets flag 95 once.
void velm_s16_kind386_state100(std::uint8_t* rdram, guest_context* ctx) {
    using namespace event_props;
    const StageObject k{rdram, ctx};
    const GuestField<std::int16_t> phase = k.work.counter[0];
    const GuestField<std::int16_t> angle = k.work.counter[1];
    if (k.first_run()) {
        angle = 0;
        phase = kGrowing;
        k.set_part_hidden(false);
    }
    switch (phase) {
        case kGrowing:
            scale_by_angle(k, step_angle(k, angle, kGrowStep), kGrowRadians,
                           {site::kPropGrowXSite, site::kPropGrowZSite, site::kPropGrowYSite});
            if (angle >= kFullGrowth) {
                k.show_message_frozen(k.flag_set(kPropEventFlag) ? kMessageAfter : kMessageBefore);
                phase = kMessage;
            }
            break;
        case kMessage:
            if (!k.message_pending()) {
                phase = kShrinking;
            }
            break;
        case kShrinking:
            scale_by_angle(k, step_angle(k, angle, -kGrowStep), kShrinkRadians,
                           {site::kPropShrinkXSite, site::kPropShrinkZSite, site::kPropShrinkYSite});
            if (angle < kShrunk) {
                k.enter(kStateFirst);
                k.set_part_hidden(true);
                // velm_trigger_set_found_object: the trigger word the area triggers compare.
                k.report_scene_done();
                if (!k.flag_set(kFoundFlag)) {
                    k.set_flag(kFoundFlag);
                }
            }
            break;
        default:
            break;
    }
}

void velm_s16_kind386_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind386_behaviour, kRomAddress, velm_s16_kind386_behaviour)) {
        return;
    }
    run_state_routine(k, {{game::section16::kRevealState, velm_s16_kind386_state100}});
}
