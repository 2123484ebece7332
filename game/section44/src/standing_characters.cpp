// Section 44's kinds 27 and 28: standing characters that talk whenever asked (even while turning
// back) and play the scenes an area trigger hands them, each ending with the trigger's report.
#include "game/section44/standing_characters.h"

#include "character_steps.h"
#include "game/section44/hook_sites.h"

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace standing_characters {

constexpr std::int32_t kStateTalk = 2;

// Kind 27.
constexpr std::uint32_t kCallerFlag43Message = 0x80232E5C;
constexpr std::uint32_t kCallOutAgainMessage = 0x80232E64;
constexpr std::int16_t kAfterCallOutAnimations = 1;
constexpr std::int16_t kBeforeCallOutAnimations = 4;
constexpr std::int16_t kCallOutFrames = 50;

// Kind 28.
constexpr std::uint32_t kAnnouncerFlag75Message = 0x80232D08;
constexpr std::uint32_t kAnnouncerFlag77Message = 0x80232D6C;
constexpr std::uint32_t kAnnouncerAllFlagsMessage = 0x80232D90;
constexpr std::uint32_t kAnnouncerFlag78Message = 0x80232DC4;
constexpr std::uint32_t kAnnouncerFlag87Message = 0x80232DE4;
constexpr std::uint32_t kGivenItem = 15;

std::int32_t end_kind27_talk(const StageObject& k) {
    if (k.work.counter[work_word::kReport] == 1) {
        k.work.counter[work_word::kReport] = 0;
        k.report_scene_done();
    }
    return kStateStand;
}

std::int32_t end_kind28_talk(const StageObject& k) {
    if (k.work.counter[work_word::kVariant] == 1) {
        k.work.counter[work_word::kVariant] = 0;
        k.report_scene_done();
    }
    return kStateStand;
}

// Item 15 is counted once a giving, whether or not flag 78 was set before.
std::int32_t end_giving(const StageObject& k) {
    k.set_flag(78);
    k.report_scene_done();
    k.give_item(kGivenItem, 1);
    return kStateStand;
}

TalkTurn kind28_talk(std::uint32_t entry, std::uint32_t facing, std::uint32_t angle, std::uint32_t exit,
                     std::uint32_t opening, std::uint32_t factor, std::int32_t (*end)(const StageObject&)) {
    return {.entry_site = entry,
            .facing_site = facing,
            .exit_site = exit,
            .angle_site = angle,
            .opening_message = opening,
            .saves_yaw = true,
            .first_animation = -1,
            .first_held = false,
            .facing_animation = -1,
            .facing_face = kAnnouncerTalkFace,
            .closing_animation = -1,
            .turns = true,
            .keeps_step_zero = false,
            .factor = factor,
            .turn_back_site = 0,
            .idle_face = kAnnouncerIdleFace,
            .holds_turn_back = nullptr,
            .end = end};
}

}  // namespace standing_characters

void velm_s44_8022F758(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_group(k, kAnnouncerList);
    if (record != 0) {
        start_face(k, record, kAnnouncerIdleFace);
        k.start_animation(record, 0);
    }
}

void velm_s44_8022F80C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    k.enter(kStateTalk);
    if (k.flag_set(87)) {
        show_message(k, kAnnouncerFlag87Message);
    } else if (k.flag_set(78)) {
        show_message(k, kAnnouncerFlag78Message);
    } else if (k.flag_set(77)) {
        const bool all = k.flag_set(93) && k.flag_set(84) && k.flag_set(44);
        show_message(k, all ? kAnnouncerAllFlagsMessage : kAnnouncerFlag77Message);
    } else {
        show_message(k, k.flag_set(75) ? kAnnouncerFlag75Message : kAnnouncerFirstMessage);
    }
}

void velm_s44_8022F920(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    talk_turn(StageObject{rdram, ctx},
              kind28_talk(site::kKind28DialogueEntrySite, site::kKind28DialogueTurnSite, 0,
                          site::kKind28DialogueEndSite, 0, kAnnouncerTurnBackFactor, end_kind28_talk));
}

void velm_s44_8022FBAC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    talk_turn(StageObject{rdram, ctx},
              kind28_talk(0, site::kSpecialTurnStepSite, site::kSpecialTurnStoreSite, site::kSpecialTurnEndSite,
                          kGivingMessage, kGivingTurnBackFactor, end_giving));
}

void velm_s44_8022FE4C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    if (!previewed(k, site::kKind28DecisionTestSite)) {
        switch (k.object.state) {
            case kStateTalk:
                k.call().call(velm_s44_8022F920);
                break;
            case kStateScene:
                show_message(k, kAnnouncerSceneMessage);
                k.object.state = kStateTalk;
                k.work.counter[work_word::kVariant] = 1;
                break;
            case kStateSecondScene:
                k.call().call(velm_s44_8022FBAC);
                break;
            default:
                break;
        }
    }
    previewed(k, site::kKind28DecisionRecordSite);
}

void velm_s44_8022FF08(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_group(k, kCallerList);
    if (record == 0) {
        return;
    }
    const velm_object_work created_work{k.mem(), velm_object_record{k.mem(), record}.work};
    created_work.counter[work_word::kVariant] = k.flag_set(43) ? kAfterCallOutAnimations : kBeforeCallOutAnimations;
    created_work.counter[work_word::kReport] = 0;
    start_face(k, record, kCallerIdleFace);
    k.start_animation(record, 0);
}

void velm_s44_8022FFE8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    k.enter(kStateTalk);
    if (k.flag_set(43)) {
        show_message(k, kCallerFlag43Message);
    } else {
        show_message(k, k.flag_set(42) ? kCallerFlag42Message : kCallerFirstMessage);
    }
}

void velm_s44_802300C0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    const std::int16_t base = k.work.counter[work_word::kVariant];
    talk_turn(k, {.entry_site = site::kKind27DialogueEntrySite,
                  .facing_site = site::kKind27DialogueTurnSite,
                  .exit_site = site::kKind27DialogueEndSite,
                  .angle_site = 0,
                  .opening_message = 0,
                  .saves_yaw = true,
                  .first_animation = base,
                  .first_held = true,
                  .facing_animation = base + 1,
                  .facing_face = kCallerTalkFace,
                  .closing_animation = base + 2,
                  .turns = true,
                  .keeps_step_zero = false,
                  .factor = 0,
                  .turn_back_site = 0,
                  .idle_face = kCallerIdleFace,
                  .holds_turn_back = nullptr,
                  .end = end_kind27_talk});
}

// 50 frames after the trigger's scene begins, the character calls out with a frozen message and
// talks with animations 1-3, reporting when that talk ends.
void velm_s44_80230390(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[work_word::kPhase] = 0;
    }
    const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kPhase] + 1);
    k.work.counter[work_word::kPhase] = frames;
    if (frames != kCallOutFrames) {
        return;
    }
    k.enter(kStateTalk);
    k.work.counter[work_word::kReport] = 1;
    k.work.counter[work_word::kVariant] = kAfterCallOutAnimations;
    if (k.flag_set(43)) {
        k.show_message_frozen(kCallOutAgainMessage);
    } else {
        k.set_flag(43);
        k.show_message_frozen(kCallOutFirstMessage);
    }
}

void velm_s44_80230448(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_characters;
    const StageObject k{rdram, ctx};
    if (!previewed(k, site::kKind27DecisionTestSite)) {
        dispatch_state(k, {{kStateTalk, velm_s44_802300C0}, {kStateScene, velm_s44_80230390}});
    }
    previewed(k, site::kKind27DecisionRecordSite);
}
