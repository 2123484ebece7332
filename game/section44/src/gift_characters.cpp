// Section 44's kinds 25 and 26: characters that stand or pace along x, talk, and hand out items
// after a talk; kind 26 sends the player to area 373 after its first talk in area 253.
#include "character_steps.h"
#include "game/section00/progress_record.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section44/hook_sites.h"
#include "game/section44/walking_characters.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace gift_characters {

constexpr std::int32_t kStateFirstTalk = 2;
constexpr std::int32_t kStatePacing = 101;
constexpr std::int32_t kStateSecondTalk = 102;
constexpr float kGiverRange = 100.0f;
constexpr float kWalkerRange = 50.0f;

// Kind 25.
constexpr std::uint32_t kGiverBeforeFlag50Message = 0x80232B14;
constexpr std::uint32_t kGiverFlag48FirstMessage = 0x80232B28;
constexpr std::uint32_t kGiverFlag48Message = 0x80232B68;
constexpr std::uint32_t kGiverGiftMessage = 0x80232B74;
constexpr std::uint32_t kGiverFlag45Message = 0x80232B8C;
constexpr std::uint32_t kGiverFlag79Message = 0x80232B94;
constexpr std::uint32_t kGiverFlag81Message = 0x80232BA0;
constexpr std::uint32_t kGiverGiftScale = 0x802346F0;
constexpr std::uint32_t kGiverTurnBackFactor = 0x802346F8;
constexpr std::int16_t kStandingArea = 161;
constexpr std::int16_t kPacingArea = 192;
// Section-3 data: the pickup list of item 16.
constexpr std::uint32_t kItem16List = game::section03::kPickup127List;
constexpr std::uint32_t kGiverItem = 16;

// Kind 26.
constexpr std::uint32_t kArea172Message = 0x80232BD4;
constexpr std::uint32_t kArea172AgainMessage = 0x80232C1C;
constexpr std::uint32_t kArea193Message = 0x80232C30;
constexpr std::uint32_t kArea253Message = 0x80232C58;
constexpr std::uint32_t kFlag47Message = 0x80232CA0;
constexpr std::int16_t kArea172 = 172;
constexpr std::int16_t kArea193 = 193;
constexpr std::int16_t kSceneArea = 253;
constexpr std::int16_t kSceneTarget = 373;
constexpr std::uint32_t kSceneTransition = 1;
// Section-3 data: the pickup lists of items 7 and 17.
constexpr std::uint32_t kItem7List = game::section03::kPickup118List;
constexpr std::uint32_t kItem17List = game::section03::kPickup123List;
// The game-state byte that picks flag 19 over flag 18 (item-count byte 74).
constexpr std::int32_t kFlag19Byte = 74;

std::int32_t end_first_talk(const StageObject&) { return kStateStand; }
std::int32_t end_second_talk(const StageObject&) { return kStatePacing; }

// Kind 25's gift: flag 45 is set only once the pickup is made.
void give_item16(const StageObject& k) {
    if (!k.flag_set(45)) {
        give_gift(k, kItem16List, kGiverItem, kGiverGiftScale, {45});
    }
}

void kind25_pacing_talk_messages(const StageObject& k) {
    if (k.flag_set(81)) {
        show_message(k, kGiverFlag81Message);
    } else if (k.flag_set(79)) {
        show_message(k, kGiverFlag79Message);
    } else if (k.flag_set(45)) {
        show_message(k, kGiverFlag45Message);
    } else if (k.flag_set(124) && k.flag_set(50)) {
        show_message(k, kGiverGiftMessage);
        give_item16(k);
    } else if (k.flag_set(48)) {
        show_message(k, kGiverFlag48Message);
    } else if (!k.flag_set(50)) {
        show_message(k, kGiverBeforeFlag50Message);
    } else {
        show_message(k, kGiverFlag48FirstMessage);
        k.set_flag(48);
    }
}

// In area 253 before flag 91, the closed message sends the player to area 373 instead of starting
// the turn back; the next frame finds flag 91 set and turns back.
bool changes_scene(const StageObject& k) {
    if (current_area(k) != kSceneArea || k.flag_set(91)) {
        return false;
    }
    if (!previewed(k, site::kWalkerSceneTriggerSite)) {
        k.set_flag(91);
        k.call()
            .arg(static_cast<std::uint32_t>(kSceneTarget))
            .arg(kSceneTransition)
            .call_at(game::section03::fn::velm_world_request_area_number);
    }
    return true;
}

// Back to pacing when it paced before the talk; else it stands and gives its area's item the
// first time. The flags of a gift are set only once its pickup is made.
std::int32_t end_kind26_talk(const StageObject& k) {
    if (k.work.counter[work_word::kVariant] != 0) {
        return kStatePacing;
    }
    const std::int16_t area = current_area(k);
    if (area == kArea172 && !k.flag_set(16)) {
        const bool later = game::section00::velm_game_state{k.mem()}.item_count(kFlag19Byte) != 0;
        give_gift(k, kItem7List, 7, 0, {16, 11, later ? 19u : 18u});
    } else if (area == kArea193 && k.flag_set(123) && !k.flag_set(47)) {
        give_gift(k, kItem17List, 17, 0, {47, 44});
    }
    return kStateStand;
}

}  // namespace gift_characters

void velm_s44_8022E0FC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    const std::int16_t area = current_area(k);
    if (area == kStandingArea && k.flag_set(122)) {
        return;
    }
    const std::uint32_t record = spawn_character(k, kGiverList);
    if (record != 0) {
        velm_object_record{k.mem(), record}.state = area == kPacingArea ? kStatePacing : kStateStand;
    }
}

void velm_s44_8022E200(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    const std::int16_t area = current_area(k);
    if (area == kStandingArea && k.object.state != kStateFirstTalk) {
        if (k.flag_set(26)) {
            show_message(k, kGiverAgainMessage);
        } else {
            show_message(k, kGiverFirstMessage);
            k.set_flag(26);
        }
        k.enter(kStateFirstTalk);
    } else if (area == kPacingArea && k.object.state != kStateSecondTalk) {
        face_player_if_rested(k, kStateScene);
        k.enter(kStateSecondTalk);
        kind25_pacing_talk_messages(k);
    }
}

void velm_s44_8022E4F8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = site::kKind25DialogueEntrySite,
                                        .facing_site = site::kKind25DialogueTurnSite,
                                        .exit_site = site::kKind25DialogueEndSite,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = false,
                                        .first_animation = 3,
                                        .first_held = false,
                                        .facing_animation = 4,
                                        .facing_face = 0,
                                        .closing_animation = -1,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = kGiverTurnBackFactor,
                                        .turn_back_site = 0,
                                        .idle_face = 0,
                                        .holds_turn_back = nullptr,
                                        .end = end_first_talk});
}

void velm_s44_8022E700(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    game::stage_overlays::rest_then(StageObject{rdram, ctx}, kStatePacing);
}

void velm_s44_8022E7E0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    pace(StageObject{rdram, ctx}, PaceAxis::x, kGiverRange, kStateScene);
}

void velm_s44_8022E938(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = site::kKind25SecondDialogueEntrySite,
                                        .facing_site = site::kKind25SecondDialogueTurnSite,
                                        .exit_site = site::kKind25SecondDialogueEndSite,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = false,
                                        .first_animation = 5,
                                        .first_held = false,
                                        .facing_animation = 6,
                                        .facing_face = 0,
                                        .closing_animation = 7,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = 0,
                                        .turn_back_site = 0,
                                        .idle_face = 0,
                                        .holds_turn_back = nullptr,
                                        .end = end_second_talk});
}

void velm_s44_8022EB94(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    if (!previewed(k, site::kKind25DecisionTestSite)) {
        dispatch_state(k, {{kStateFirstTalk, velm_s44_8022E4F8},
                           {kStateScene, velm_s44_8022E700},
                           {kStatePacing, velm_s44_8022E7E0},
                           {kStateSecondTalk, velm_s44_8022E938}});
    }
    previewed(k, site::kKind25DecisionRecordSite);
    walk_when(k, kStatePacing);
}

void velm_s44_8022EC90(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    const std::int16_t area = current_area(k);
    bool comes = true;
    if (area == kArea193) {
        comes = !k.flag_set(123) || (k.flag_set(92) && !k.flag_set(121));
    } else if (area == kArea172) {
        comes = !k.flag_set(16);
    } else if (area == kSceneArea) {
        comes = !k.flag_set(44);
    }
    if (!comes) {
        return;
    }
    const std::uint32_t record = spawn_character(k, kWalkerList);
    if (record != 0) {
        start_face(k, record, kWalkerIdleFace);
        velm_object_record{k.mem(), record}.state = kStateStand;
    }
}

void velm_s44_8022EDF4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateSecondTalk) {
        return;
    }
    k.work.counter[work_word::kVariant] = k.object.state == kStateStand ? 0 : 1;
    face_player_if_rested(k, kStateScene);
    k.enter(kStateSecondTalk);
    const std::int16_t area = current_area(k);
    if (area == kArea193) {
        if (k.flag_set(123)) {
            show_message(k, k.flag_set(47) ? kFlag47Message : kWalkerFlag123Message);
        } else {
            show_message(k, kArea193Message);
        }
    } else if (area == kSceneArea) {
        if (!k.flag_set(91)) {
            k.show_message_frozen(kWalkerSceneMessage);
        } else if (k.flag_set(77)) {
            show_message(k, kWalkerFlag77Message);
            if (!k.flag_set(92)) {
                k.set_flag(92);
            }
        } else {
            show_message(k, kArea253Message);
        }
    } else if (area == kArea172) {
        show_message(k, k.flag_set(16) ? kArea172AgainMessage : kArea172Message);
    }
}

void velm_s44_8022F0FC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    pace(StageObject{rdram, ctx}, PaceAxis::x, kWalkerRange, kStateScene);
}

void velm_s44_8022F254(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = site::kKind26DialogueEntrySite,
                                        .facing_site = site::kKind26DialogueTurnSite,
                                        .exit_site = site::kKind26DialogueEndSite,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = false,
                                        .first_animation = 3,
                                        .first_held = false,
                                        .facing_animation = 4,
                                        .facing_face = kWalkerTalkFace,
                                        .closing_animation = 5,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = 0,
                                        .turn_back_site = 0,
                                        .idle_face = kWalkerIdleFace,
                                        .holds_turn_back = changes_scene,
                                        .end = end_kind26_talk});
}

void velm_s44_8022F674(std::uint8_t* rdram, guest_context* ctx) {
    using namespace gift_characters;
    const StageObject k{rdram, ctx};
    if (!previewed(k, site::kKind26DecisionTestSite)) {
        dispatch_state(k, {{kStateScene, velm_s44_8022E700},
                           {kStatePacing, velm_s44_8022F0FC},
                           {kStateSecondTalk, velm_s44_8022F254}});
    }
    previewed(k, site::kKind26DecisionRecordSite);
    walk_when(k, kStatePacing);
}
