// Section 44's kind 65: a standing character whose scene turns it 90 degrees, walks it 20 frames of
// 5 units sideways, turns it back and reports; once its area's flag is set it is made where the
// scene left it.
#include "game/section44/stepping_aside.h"

#include "character_steps.h"
#include "game/section44/hook_sites.h"

#include <optional>

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace stepping_aside {

constexpr std::int32_t kStateTalk = 2;
constexpr std::uint32_t kBeforeFlagMessage = 0x80233334;
constexpr std::uint32_t kAfterFlagMessage = 0x80233360;
constexpr std::int16_t kToPlusX = 1;
constexpr float kStepAside = 100.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kTurnStep = 10.0f;
constexpr std::int16_t kWalkFrames = 20;
constexpr std::uint32_t kWalkAnimation = 2;

// The scene's phases in work +0x34.
constexpr std::int16_t kPhaseMessage = 0;
constexpr std::int16_t kPhaseTurnAside = 1;
constexpr std::int16_t kPhaseWalk = 2;

// The flag of the character's area (41 in area 190, 76 in area 238); none elsewhere.
std::optional<std::uint32_t> area_flag(const StageObject& k) {
    const std::int16_t area = current_area(k);
    if (area == 190) {
        return 41;
    }
    if (area == 238) {
        return 76;
    }
    return std::nullopt;
}

// A turn of 10 degrees toward `target` through the equation site `site`: true once the heading
// lies within 10 degrees of it.
bool turned_toward(const StageObject& k, float target, std::uint32_t site) {
    const std::int32_t dir = game::stage_overlays::turn_direction(k, k.work.heading, target, kTurnStep);
    const float turned = k.wrap(k.work.heading, static_cast<float>(dir) * kTurnStep);
    k.work.heading = k.equation(site, turned);
    return dir == 0;
}

std::int32_t end_talk(const StageObject&) { return kStateStand; }

}  // namespace stepping_aside

void velm_s44_802321A4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stepping_aside;
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_character(k, kStepperList);
    if (record == 0) {
        return;
    }
    start_face(k, record, kStepperIdleFace);
    const velm_object_record created{k.mem(), record};
    const std::int16_t value = spawn_value(k);
    velm_object_work{k.mem(), created.work}.counter[work_word::kVariant] = value;
    const std::optional<std::uint32_t> flag = area_flag(k);
    if (flag && k.flag_set(*flag)) {
        created.x = value == kToPlusX ? created.x + kStepAside : created.x - kStepAside;
    }
}

void velm_s44_802322F8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stepping_aside;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateTalk) {
        return;
    }
    k.enter(kStateTalk);
    const std::optional<std::uint32_t> flag = area_flag(k);
    if (flag) {
        show_message(k, k.flag_set(*flag) ? kAfterFlagMessage : kBeforeFlagMessage);
    }
}

void velm_s44_80232408(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stepping_aside;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = 0,
                                        .facing_site = 0,
                                        .exit_site = 0,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = true,
                                        .first_animation = 3,
                                        .first_held = false,
                                        .facing_animation = 4,
                                        .facing_face = kStepperTalkFace,
                                        .closing_animation = 5,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = 0,
                                        .turn_back_site = 0,
                                        .idle_face = kStepperIdleFace,
                                        .holds_turn_back = nullptr,
                                        .end = end_talk});
}

// The scene: a message (spawn value 1 only), the turn aside, the walk, the turn back and the report.
void velm_s44_80232698(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stepping_aside;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.counter[work_word::kTurnBack] = 0;
        k.work.counter[work_word::kPhase] = kPhaseMessage;
        k.work.heading = k.object.rotation_y;
        k.work.value_float[work_float::kSavedAngle] = k.object.rotation_y;
        if (k.work.counter[work_word::kVariant] == kToPlusX) {
            k.work.value_float[work_float::kTurnStep] = k.wrap(k.work.heading, kQuarterTurn);
            k.show_message_frozen(kStepperSceneMessage);
        } else {
            k.work.value_float[work_float::kTurnStep] = k.wrap(k.work.heading, -kQuarterTurn);
        }
    }
    const float aside = k.work.value_float[work_float::kTurnStep];
    const float facing = k.work.value_float[work_float::kSavedAngle];
    switch (k.work.counter[work_word::kPhase]) {
        case kPhaseMessage:
            if (!k.message_pending()) {
                k.work.counter[work_word::kPhase] = kPhaseTurnAside;
                k.start_animation(k.object.address(), kWalkAnimation);
            }
            break;
        case kPhaseTurnAside:
            if (turned_toward(k, aside, site::kAsideHeadingSite)) {
                k.work.heading = aside;
                k.work.speed = kWalkSpeed;
                k.work.counter[work_word::kPhase] = kPhaseWalk;
            }
            break;
        case kPhaseWalk: {
            const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kTurnBack] + 1);
            k.work.counter[work_word::kTurnBack] = frames;
            if (frames == kWalkFrames) {
                k.work.speed = 0.0f;
                k.work.counter[work_word::kPhase] = kPhaseWalk + 1;
            }
            break;
        }
        default:
            if (turned_toward(k, facing, site::kBackHeadingSite)) {
                k.work.heading = facing;
                k.enter(kStateStand);
                k.report_scene_done();
            }
            break;
    }
    k.object.rotation_y = k.equation(site::kAsideYawSite, k.work.heading);
    k.set_velocity_from_heading();
}

void velm_s44_80232910(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stepping_aside;
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s44_80232910, velm_s44_80232910)) {
        return;
    }
    dispatch_state(k, {{kStateTalk, velm_s44_80232408}, {kStateScene, velm_s44_80232698}});
}
