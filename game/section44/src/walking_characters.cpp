// Section 44's kind 24: it paces along z and rests (or, in area 240, stands), talks, announces a
// scene and rewards the player at the end of another.
#include "game/section44/walking_characters.h"

#include "character_steps.h"
#include "game/section01/game_state.h"
#include "game/section44/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace walking_characters {

constexpr std::int32_t kStateRest = 1;
constexpr std::int32_t kStatePace = 2;
constexpr std::int32_t kStateTalk = 3;
constexpr std::int32_t kStateStander = 4;
constexpr std::int16_t kWalkerAnimations = 3;
constexpr std::int16_t kStanderAnimations = 7;
constexpr std::uint32_t kStandAnimation = 6;
constexpr float kPaceRange = 100.0f;
constexpr float kReportDue = 1.0f;
constexpr std::uint32_t kFirstMessage = 0x80232990;
constexpr std::uint32_t kFlag57Message = 0x802329B4;
constexpr std::uint32_t kFlag96Message = 0x80232A10;
constexpr std::uint32_t kFlag79Message = 0x80232A38;
constexpr std::uint32_t kFlag81Message = 0x80232A60;
constexpr std::int16_t kArea207 = 207;
constexpr std::int16_t kArea240 = 240;
constexpr std::uint32_t kRewardCounter = 14;
constexpr std::uint32_t kRewardSound = 208;

std::int32_t end_kind24_talk(const StageObject& k) {
    if (k.work.value_float[work_float::kMark] == kReportDue) {
        k.work.value_float[work_float::kMark] = 0.0f;
        k.report_scene_done();
    }
    return k.work.counter[work_word::kVariant] == kWalkerAnimations ? kStatePace : kStateStander;
}

void announce(const StageObject& k) {
    k.enter(kStateTalk);
    show_message(k, kKind24AnnounceMessage);
    k.set_flag(79);
    k.work.value_float[work_float::kMark] = kReportDue;
}

}  // namespace walking_characters

void velm_s44_8022D6D0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    const std::int16_t area = current_area(k);
    const bool flag123 = k.flag_set(123);
    if ((area == kArea207 && flag123) || (area == kArea240 && !flag123)) {
        return;
    }
    const bool stander = area == kArea240;
    const std::uint32_t record = spawn_character(k, kKind24List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created.state = stander ? kStateStander : kStatePace;
    created_work.counter[work_word::kVariant] = stander ? kStanderAnimations : kWalkerAnimations;
}

void velm_s44_8022D800(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateTalk) {
        return;
    }
    face_player_if_rested(k, kStateRest);
    k.enter(kStateTalk);
    if (k.flag_set(81)) {
        show_message(k, kFlag81Message);
    } else if (k.flag_set(79)) {
        show_message(k, kFlag79Message);
    } else if (k.flag_set(96)) {
        show_message(k, kFlag96Message);
    } else if (k.flag_set(123)) {
        show_message(k, kKind24Flag123Message);
        if (!k.flag_set(75)) {
            k.set_flag(75);
        }
    } else if (k.flag_set(57)) {
        show_message(k, kFlag57Message);
    } else {
        show_message(k, kFirstMessage);
        k.set_flag(57);
    }
}

void velm_s44_8022D980(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    game::stage_overlays::rest_then(StageObject{rdram, ctx}, kStatePace);
}

void velm_s44_8022DA60(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    pace(StageObject{rdram, ctx}, PaceAxis::z, kPaceRange, kStateRest);
}

// The walker (animations 3-5) turns to the player and back over its closing animation; the stander
// (7-9) keeps facing ahead and snaps back to its saved heading at the end.
void velm_s44_8022DBB8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    const std::int16_t base = k.work.counter[work_word::kVariant];
    const bool walker = base == kWalkerAnimations;
    talk_turn(k, {.entry_site = site::kKind24DialogueEntrySite,
                  .facing_site = site::kKind24DialogueTurnSite,
                  .exit_site = site::kKind24DialogueEndSite,
                  .angle_site = 0,
                  .opening_message = 0,
                  .saves_yaw = false,
                  .first_animation = base,
                  .first_held = false,
                  .facing_animation = base + 1,
                  .facing_face = 0,
                  .closing_animation = base + 2,
                  .turns = walker,
                  .keeps_step_zero = !walker,
                  .factor = 0,
                  .turn_back_site = 0,
                  .idle_face = 0,
                  .holds_turn_back = nullptr,
                  .end = end_kind24_talk});
}

void velm_s44_8022DEB4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), kStandAnimation);
    }
}

void velm_s44_8022DEF4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), kStandAnimation);
        show_message(k, kRewardMessage);
    }
    if (k.message_pending()) {
        return;
    }
    k.report_scene_done();
    k.set_flag(81);
    k.call().arg(kRewardCounter).arg(1u).call_at(game::section01::fn::velm_stat_counter_add);
    game::stage_overlays::play_slot0_sound(k, kRewardSound, 0);
    k.enter(kStateStander);
}

void velm_s44_8022DFA4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walking_characters;
    const StageObject k{rdram, ctx};
    if (!previewed(k, site::kKind24DecisionTestSite)) {
        switch (k.object.state) {
            case kStateRest:
                k.call().call(velm_s44_8022D980);
                break;
            case kStatePace:
                k.call().call(velm_s44_8022DA60);
                break;
            case kStateTalk:
                k.call().call(velm_s44_8022DBB8);
                break;
            case kStateStander:
                k.call().call(velm_s44_8022DEB4);
                break;
            case kStateScene:
                announce(k);
                break;
            case kStateSecondScene:
                k.call().call(velm_s44_8022DEF4);
                break;
            default:
                break;
        }
    }
    previewed(k, site::kKind24DecisionRecordSite);
    walk_when(k, kStatePace);
}
