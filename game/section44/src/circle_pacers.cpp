// Section 44's circle pacers of kinds 56-64: each walks through its home along its heading out to
// its radius, rests at each end (section 18's rest), and talks, with something to say only in area
// 245.
#include "game/section44/circle_pacers.h"

#include "character_steps.h"
#include "game/section00/math.h"
#include "game/section44/hook_sites.h"

using namespace game::section44;
using game::stage_overlays::kContactAction;

namespace circle_pacers {

constexpr std::int32_t kStatePace = 1;
constexpr std::int32_t kStateRest = 2;
constexpr std::int32_t kStateTalk = 3;
constexpr std::uint32_t kTalkFace = 0x80233188;
constexpr std::uint32_t kTalkMessage = 0x80233138;
constexpr std::uint32_t kFlag96Message = 0x80233164;
constexpr std::int16_t kTalkArea = 245;
constexpr float kDefaultRadius = 100.0f;
constexpr float kHalfTurn = 180.0f;
constexpr std::uint32_t kWalkAnimation = 2;

void spawn_pacer(const StageObject& k, std::uint32_t list, ModelShape shape) {
    const std::uint32_t record = spawn_character(k, list);
    if (record == 0) {
        return;
    }
    set_up_models(k, record, shape);
    start_face(k, record, kPacerIdleFace);
    const std::int16_t value = spawn_parameter(k);
    const velm_object_work created_work{k.mem(), velm_object_record{k.mem(), record}.work};
    created_work.value_float[work_float::kMark] = value != 0 ? static_cast<float>(value) : kDefaultRadius;
}

std::int32_t end_talk(const StageObject&) { return kStatePace; }

}  // namespace circle_pacers

void velm_s44_8023124C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[0], ModelShape::face);
}
void velm_s44_80231324(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[1], ModelShape::face);
}
void velm_s44_802313FC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[2], ModelShape::face);
}
void velm_s44_802314D4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[3], ModelShape::face);
}
void velm_s44_802315AC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[4], ModelShape::second_model);
}
void velm_s44_802316B8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[5], ModelShape::second_model);
}
void velm_s44_802317C4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[6], ModelShape::second_model);
}
void velm_s44_802318D0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[7], ModelShape::flagged_nodes);
}
void velm_s44_80231A04(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    spawn_pacer(StageObject{rdram, ctx}, kPacerLists[8], ModelShape::flagged_nodes);
}

void velm_s44_80231B38(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateTalk) {
        return;
    }
    face_player_if_rested(k, kStateRest);
    if (current_area(k) == kTalkArea) {
        show_message(k, k.flag_set(96) ? kFlag96Message : kTalkMessage);
    }
    k.enter(kStateTalk);
}

// The target is the point at the radius from home along the heading; the character snaps onto it
// from within one step (the speed its behaviour stored the frame before), turns about and rests.
void velm_s44_80231C14(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), kWalkAnimation);
    }
    const auto a = static_cast<float>(static_cast<double>(k.work.heading) * k.constant(kPacerRadians));
    const float radius = k.work.value_float[work_float::kMark];
    const float target_x = static_cast<float>(k.work.home_x) + radius * k.sin(a);
    const float target_z =
        static_cast<float>(k.work.home_z) + radius * k.call().f12(a).call_at(game::section00::fn::velm_cosf).f0();
    const float dx = target_x - k.object.x;
    const float dz = target_z - k.object.z;
    const float speed = k.work.speed;
    if (dx * dx + dz * dz <= speed * speed) {
        k.object.x = target_x;
        k.object.z = target_z;
        k.work.heading = k.wrap(k.work.heading, kHalfTurn);
        k.enter(kStateRest);
    }
}

void velm_s44_80231E44(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    talk_turn(StageObject{rdram, ctx}, {.entry_site = 0,
                                        .facing_site = 0,
                                        .exit_site = 0,
                                        .angle_site = 0,
                                        .opening_message = 0,
                                        .saves_yaw = false,
                                        .first_animation = 3,
                                        .first_held = false,
                                        .facing_animation = 4,
                                        .facing_face = kTalkFace,
                                        .closing_animation = 5,
                                        .turns = true,
                                        .keeps_step_zero = false,
                                        .factor = 0,
                                        .turn_back_site = site::kPacerTurnBackSite,
                                        .idle_face = kPacerIdleFace,
                                        .holds_turn_back = nullptr,
                                        .end = end_talk});
}

void velm_s44_802320D8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circle_pacers;
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s44_802320D8, velm_s44_802320D8)) {
        return;
    }
    game::stage_overlays::run_state_routine(
        k, {{kStatePace, velm_s44_80231C14}, {kStateRest, velm_s18_802307D4}, {kStateTalk, velm_s44_80231E44}});
    walk_when(k, kStatePace);
}
