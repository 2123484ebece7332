// Section 44's standing talkers of kinds 47-55: they stand until asked, then face the player while
// the message their kind, area, spawn value and flags choose shows, and turn back over their
// closing animation.
#include "game/section44/standing_talkers.h"

#include "character_steps.h"
#include "game/section44/hook_sites.h"
#include "runtime/fatal.h"

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace standing_talkers {

constexpr std::int32_t kStateTalk = 2;
constexpr std::uint32_t kKind51Message = 0x80232ECC;
constexpr std::uint32_t kKind52Flag43Message = 0x80232F10;
constexpr std::uint32_t kKind53Value2Message = 0x80232F20;
constexpr std::uint32_t kKind48Area189Message = 0x80232F48;
constexpr std::uint32_t kKind48Area237Message = 0x80232F54;
constexpr std::uint32_t kKind54Flag123Message = 0x80232F74;
constexpr std::uint32_t kKind54Flag91Message = 0x80232F80;
constexpr std::uint32_t kKind54Flag126Message = 0x80232F8C;
// The contact's jump table of kinds 48 to 54, behind the range test, and the jump through it.
constexpr std::uint32_t kReplyTable = 0x80236128;
constexpr std::uint32_t kReplyJump = 0x80230CD4;
constexpr std::uint32_t kReplyCases = 7;
constexpr std::int32_t kFirstTableKind = 48;

void spawn_talker(const StageObject& k, std::uint32_t list, ModelShape shape) {
    const std::uint32_t record = spawn_character(k, list);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    velm_object_work{k.mem(), created.work}.counter[work_word::kVariant] = spawn_value(k);
    set_up_models(k, record, shape);
    start_face(k, record, kStandingIdleFace);
}

void show_if(const StageObject& k, bool shown, std::uint32_t message) {
    if (shown) {
        show_message(k, message);
    }
}

void reply_of_kind(const StageObject& k, std::uint32_t kind_case) {
    const std::int16_t area = current_area(k);
    const std::int16_t value = k.work.counter[work_word::kVariant];
    switch (kind_case) {
        case 0:  // kind 48
            show_if(k, area == 189, kKind48Area189Message);
            show_if(k, area == 237, kKind48Area237Message);
            break;
        case 1:  // kind 49
            show_if(k, area == 189, kKind49Message);
            break;
        case 2:  // kind 50
            show_if(k, area == 237, kKind50Message);
            break;
        case 3:  // kind 51
            if (value != 1) {
                break;
            }
            if (k.flag_set(101) || !k.flag_set(79)) {
                show_message(k, kStandingCommonReply);
            } else {
                show_message(k, kKind51Message);
                if (!k.flag_set(80)) {
                    k.set_flag(80);
                }
            }
            break;
        case 4:  // kind 52
            if (value != 1) {
                break;
            }
            if (k.flag_set(43)) {
                show_message(k, kKind52Flag43Message);
            } else {
                show_message(k, kKind52Message);
                if (!k.flag_set(42)) {
                    k.set_flag(42);
                }
            }
            break;
        case 5:  // kind 53
            show_if(k, value == 1, kKind53Value1Message);
            show_if(k, value == 2, kKind53Value2Message);
            break;
        case 6:  // kind 54
            if (area != 194) {
                break;
            }
            if (k.flag_set(126)) {
                show_message(k, kKind54Flag126Message);
            } else if (k.flag_set(91)) {
                show_message(k, kKind54Flag91Message);
            } else if (k.flag_set(123) && k.flag_set(46)) {
                show_message(k, kKind54Flag123Message);
            } else {
                show_message(k, kKind54Message);
                if (!k.flag_set(46)) {
                    k.set_flag(46);
                }
            }
            break;
        default:
            switch_error("velm_s44_remaining_80230C4C", kReplyJump, kReplyTable);
    }
}

std::int32_t end_talk(const StageObject&) { return kStateStand; }

}  // namespace standing_talkers

void velm_s44_802304C8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind47List, ModelShape::face);
}
void velm_s44_80230578(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind48List, ModelShape::face);
}
void velm_s44_80230628(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind49List, ModelShape::face);
}
void velm_s44_802306D8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind50List, ModelShape::face);
}
void velm_s44_80230788(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind51List, ModelShape::second_model);
}
void velm_s44_8023086C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind52List, ModelShape::second_model);
}
void velm_s44_80230950(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind53List, ModelShape::second_model);
}
void velm_s44_80230A34(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind54List, ModelShape::flagged_nodes);
}
void velm_s44_80230B40(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    spawn_talker(StageObject{rdram, ctx}, kKind55List, ModelShape::flagged_nodes);
}

// Kinds 47 and 55 lie outside the jump table's range and give the common reply; a kind without a
// message in its area or for its spawn value talks without one.
void velm_s44_remaining_80230C4C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateTalk) {
        return;
    }
    k.enter(kStateTalk);
    const auto kind_case = static_cast<std::uint32_t>(k.work.kind - kFirstTableKind);
    if (kind_case >= kReplyCases) {
        show_message(k, kStandingCommonReply);
        return;
    }
    reply_of_kind(k, kind_case);
}

void velm_s44_80230F64(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = 0,
                                        .facing_site = 0,
                                        .exit_site = 0,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = false,
                                        .first_animation = 1,
                                        .first_held = false,
                                        .facing_animation = 2,
                                        .facing_face = kStandingTalkFace,
                                        .closing_animation = 3,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = 0,
                                        .turn_back_site = site::kStandingTurnBackSite,
                                        .idle_face = kStandingIdleFace,
                                        .holds_turn_back = nullptr,
                                        .end = end_talk});
}

void velm_s44_802311F8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace standing_talkers;
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s44_802311F8, velm_s44_802311F8)) {
        return;
    }
    dispatch_state(k, {{kStateTalk, velm_s44_80230F64}});
}
