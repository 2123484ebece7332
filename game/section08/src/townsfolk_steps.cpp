// The walking townsfolk's rows and the steps that run them.
#include "townsfolk_steps.h"

#include "game/section00/object_parts.h"
#include "game/section03/world_module.h"
#include "game/section08/addresses.h"
#include "game/section08/townsfolk.h"
#include "game/section08/townsfolk_talks.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "runtime/guest_call.h"

#include <cmath>

namespace game::section08 {

// clang-format off
const TownsfolkRow kTownsfolk13{13,
                                  kTownsfolk13List,
                                  {kTownsfolk13WalkingFace, 6, 2},
                                  {0x80232DA0, 3, 4},
                                  kStateWalk,
                                  0x80232D7C,
                                  19,
                                  0x80232D44,
                                  0x80232D4C,
                                  {TownAxis::z, 300, 0, 0},
                                  {false, true, 0x80232D7C, kTownsfolk13WalkingFace, true, kTownsfolk13WalkingFace},
                                  {site::kKind13PatrolEntrySite, site::kKind13PatrolEndSite, site::kKind13SecondPatrolEntrySite, site::kKind13SecondPatrolEndSite, site::kKind13DialogueEntrySite, site::kKind13DialogueTurnSite, site::kKind13DialogueEndSite},
                                  velm_s8_8022DE70,
                                  velm_s8_8022DF50,
                                  velm_s8_8022E0A8,
                                  velm_s8_8022E3F4};
const TownsfolkRow kTownsfolk14{14,
                                  kTownsfolk14List,
                                  {kTownsfolk14WalkingFace, 6, 0},
                                  {0x80232E40, 3, 2},
                                  kStateWalk,
                                  0x80232E58,
                                  19,
                                  0x80232DF8,
                                  0x80232E04,
                                  {TownAxis::z, 150, 0, 0},
                                  {false, true, 0x80232E34, kTownsfolk14WalkingFace, false, 0},
                                  {site::kKind14PatrolEntrySite, site::kKind14PatrolEndSite, site::kKind14SecondPatrolEntrySite, site::kKind14SecondPatrolEndSite, site::kKind14DialogueEntrySite, site::kKind14DialogueTurnSite, site::kKind14DialogueEndSite},
                                  velm_s8_8022E7D0,
                                  velm_s8_8022E8B0,
                                  velm_s8_8022EA08,
                                  velm_s8_8022E3F4};
const TownsfolkRow kTownsfolk15{15,
                                  kTownsfolk15List,
                                  {kTownsfolk15WalkingFace, 6, 0},
                                  {0x80232EE0, 3, 2},
                                  kStateWalk,
                                  0x80232EF8,
                                  0,
                                  0x80232EA0,
                                  0x80232EA8,
                                  {TownAxis::x, 100, 0, 0},
                                  {false, true, 0x80232ED4, kTownsfolk15WalkingFace, false, 0},
                                  {site::kKind15PatrolEntrySite, site::kKind15PatrolEndSite, site::kKind15SecondPatrolEntrySite, site::kKind15SecondPatrolEndSite, site::kKind15DialogueEntrySite, site::kKind15DialogueTurnSite, site::kKind15DialogueEndSite},
                                  velm_s8_8022F0A0,
                                  velm_s8_8022F180,
                                  velm_s8_8022F2D8,
                                  velm_s8_8022E3F4};
const TownsfolkRow kTownsfolk16{16,
                                  kTownsfolk16List,
                                  {kTownsfolk16WalkingFace, kBaseAnimationLeft, 1},
                                  {0x80232F94, kBaseAnimationLeft, 3},
                                  kStateWalk,
                                  0x80232F94,
                                  18,
                                  0x80232F40,
                                  0x80232F50,
                                  {TownAxis::x, 50, 0, 0},
                                  {true, true, 0x80232F7C, kTownsfolk16WalkingFace, false, 0},
                                  {site::kKind16PatrolEntrySite, site::kKind16PatrolEndSite, site::kKind16SecondPatrolEntrySite, site::kKind16SecondPatrolEndSite, site::kKind16DialogueEntrySite, site::kKind16DialogueTurnSite, site::kKind16DialogueEndSite},
                                  velm_s8_8022F988,
                                  velm_s8_8022FA68,
                                  velm_s8_8022FBC0,
                                  velm_s8_8022FEB8};
const TownsfolkRow kTownsfolk17{17,
                                  kTownsfolk17List,
                                  {kTownsfolk17WalkingFace, 3, 0},
                                  {0x80233030, 6, 2},
                                  kStateWalk,
                                  0x80233030,
                                  0,
                                  0x80232FE4,
                                  0x80232FF8,
                                  {TownAxis::z, 100, 0, 0},
                                  {false, true, 0x80233024, kTownsfolk17WalkingFace, false, 0},
                                  {site::kKind17PatrolEntrySite, site::kKind17PatrolEndSite, site::kKind17SecondPatrolEntrySite, site::kKind17SecondPatrolEndSite, site::kKind17DialogueEntrySite, site::kKind17DialogueTurnSite, site::kKind17DialogueEndSite},
                                  velm_s8_8023026C,
                                  velm_s8_8023034C,
                                  velm_s8_802304A4,
                                  velm_s8_80230788};
const TownsfolkRow kTownsfolk20{20,
                                  kTownsfolk20List,
                                  {kTownsfolk20WalkingFace, kBaseAnimationLeft, 0},
                                  {0x80233184, kBaseAnimationLeft, 2},
                                  kStateWalk,
                                  0x8023319C,
                                  0,
                                  0x80233144,
                                  0x8023314C,
                                  {TownAxis::x, 0, -4800, -2300},
                                  {true, true, 0x80233178, kTownsfolk20WalkingFace, false, 0},
                                  {site::kKind20PatrolEntrySite, site::kKind20PatrolEndSite, site::kKind20SecondPatrolEntrySite, site::kKind20SecondPatrolEndSite, site::kKind20DialogueEntrySite, site::kKind20DialogueTurnSite, site::kKind20DialogueEndSite},
                                  velm_s8_80231270,
                                  velm_s8_80231350,
                                  velm_s8_8023147C,
                                  velm_s8_8022FEB8};
const TownsfolkRow kTownsfolk21{21,
                                  kTownsfolk21List,
                                  {kTownsfolk21WalkingFace, kBaseAnimationLeft, 0},
                                  {0x80233224, kBaseAnimationLeft, 2},
                                  kStateStanding,
                                  0x8023323C,
                                  0,
                                  0x802331DC,
                                  0x802331E8,
                                  {TownAxis::x, 50, 0, 0},
                                  {true, false, 0x80233218, kTownsfolk21WalkingFace, false, 0},
                                  {site::kKind21PatrolEntrySite, site::kKind21PatrolEndSite, site::kKind21SecondPatrolEntrySite, site::kKind21SecondPatrolEndSite, site::kKind21DialogueEntrySite, site::kKind21DialogueTurnSite, site::kKind21DialogueEndSite},
                                  velm_s8_80231B1C,
                                  velm_s8_80231BFC,
                                  velm_s8_80231D54,
                                  velm_s8_80231FE4};
const TownsfolkRow kTownsfolk22{22,
                                  kTownsfolk22List,
                                  {kTownsfolk22WalkingFace, 3, 0},
                                  {0x802332D0, 6, 2},
                                  kStateWalk,
                                  0x802332E8,
                                  0,
                                  0x8023327C,
                                  0x80233290,
                                  {TownAxis::z, 0, 3500, -800},
                                  {false, true, 0x802332C4, kTownsfolk22WalkingFace, false, 0},
                                  {site::kKind22PatrolEntrySite, site::kKind22PatrolEndSite, site::kKind22SecondPatrolEntrySite, site::kKind22SecondPatrolEndSite, site::kKind22DialogueEntrySite, site::kKind22DialogueTurnSite, site::kKind22DialogueEndSite},
                                  velm_s8_80232654,
                                  velm_s8_80232734,
                                  velm_s8_80232860,
                                  velm_s8_8022E3F4};  // clang-format on

namespace {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kReverse = 180.0f;
// Animations of part 0: standing, turning, walking; the fixed conversation animations.
constexpr std::uint32_t kStandingAnimation = 0;
constexpr std::uint32_t kTurningAnimation = 1;
constexpr std::uint32_t kWalkingAnimation = 2;
constexpr std::int16_t kFixedFirstAnimation = 3;

GuestField<float> axis_position(const StageObject& k, TownAxis axis) {
    return k.object.world_position(axis == TownAxis::x ? 0 : 2);
}
std::int16_t axis_home(const StageObject& k, TownAxis axis) {
    return axis == TownAxis::x ? k.work.home_x : k.work.home_z;
}

// The stretch's end reached: the character stands on it, heading the other way, and waits.
void turn_at_end(const StageObject& k) {
    k.work.heading = k.wrap(k.work.heading, kReverse);
    k.enter(kStateWait);
}

// A home-relative stretch: at or beyond its low end the character is placed one unit beyond it, at
// or beyond its high end one unit inside it.
bool end_around_home(const StageObject& k, const TownsfolkStretch& s) {
    const GuestField<float> position = axis_position(k, s.axis);
    const std::int32_t home = axis_home(k, s.axis);
    const float d = static_cast<float>(home) - position;
    if (std::fabs(d) < static_cast<float>(s.radius)) {
        return false;
    }
    const std::int32_t placed = d >= static_cast<float>(s.radius) ? home - (s.radius + 1) : home + (s.radius - 1);
    position = static_cast<float>(placed);
    return true;
}

// One fixed end: reached from the side of the other end at or past it, the character is placed
// one unit back inside.
bool passed_fixed_end(const GuestField<float>& position, std::int16_t end, std::int16_t other) {
    const float at = static_cast<float>(end);
    if (end < other ? position <= at : position >= at) {
        position = static_cast<float>(end < other ? end + 1 : end - 1);
        return true;
    }
    return false;
}

bool end_between_fixed_ends(const StageObject& k, const TownsfolkStretch& s) {
    const GuestField<float> position = axis_position(k, s.axis);
    const GuestField<std::int16_t> direction = k.work.counter[work_word::kDirection];
    if (direction != 0) {
        if (passed_fixed_end(position, s.watched_when_set, s.watched_when_clear)) {
            direction = 0;
            return true;
        }
        return false;
    }
    if (passed_fixed_end(position, s.watched_when_clear, s.watched_when_set)) {
        direction = 1;
        return true;
    }
    return false;
}

std::uint32_t first_talk_animation(const StageObject& k, const TownsfolkRow& row, std::uint32_t step) {
    const std::int32_t base =
        row.talk.fixed_animations ? kFixedFirstAnimation : k.work.counter[work_word::kBaseAnimation];
    return static_cast<std::uint32_t>(base) + step;
}

std::uint32_t talk_face(const StageObject& k, const TownsfolkRow& row, std::uint32_t base) {
    return row.talk.faces_by_set ? face_of_set(k, base) : base;
}

void give_look(const StageObject& k, const velm_object_record& created, const TownsfolkLook& look) {
    const game::section03::velm_object_work created_work{k.mem(), created.work};
    start_face(k, created.address(), look.face);
    if (look.base_animation != kBaseAnimationLeft) {
        created_work.counter[work_word::kBaseAnimation] = look.base_animation;
    }
    created_work.counter[work_word::kFaceSet] = look.face_set;
}

}  // namespace

void townsfolk_spawn(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    const std::int32_t variant = spawn_variant(k);
    const std::uint32_t record = spawn_group(k, row.list);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const game::section03::velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    if (variant == kVariantResting) {
        start_face(k, record, row.resting_face);
        if (row.extra_model_node != 0) {
            k.call().arg(record).arg(kExtraModelPart).arg(1u).call_at(fn0::velm_object_part_create_model);
            k.call()
                .arg(record)
                .arg(kBodyPart)
                .arg(kExtraModelPart)
                .arg(row.extra_model_node)
                .arg(0u)
                .call_at(fn0::velm_object_part_attach_node);
        }
        created.state = kStateResting;
    } else if (variant == kVariantWalking) {
        give_look(k, created, row.walking);
        created.state = kStateWalk;
    } else {
        give_look(k, created, row.later);
        created.state = row.later_state;
        if (row.later_state == kStateStanding) {
            created.rotation_y = 0.0f;
            created_work.heading = 0.0f;
        }
    }
}

void snap_turning_waiter_to_player(const StageObject& k) {
    if (k.object.state == kStateWait && k.work.counter[work_word::kPhase] >= kTownsfolkWaitFrames) {
        k.object.rotation_y = k.angle_to_player();
    }
}

void townsfolk_contact(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactAction) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (state == kStateTalk || state == kStateResting) {
        return;
    }
    snap_turning_waiter_to_player(k);
    k.enter(kStateTalk);
    const std::uint32_t message = k.flag_set(kLaterStoryFlag) ? row.later_message : row.message;
    k.call().arg(message).call_at(fn3::velm_world_show_message);
}

void townsfolk_walk_speed(const StageObject& k) {
    k.work.speed = k.object.state == kStateWalk ? kTownsfolkWalkSpeed : 0.0f;
    k.set_velocity_from_heading();
}

void townsfolk_behaviour(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    game::stage_overlays::run_state_routine(
        k, {{kStateWait, row.wait}, {kStateWalk, row.walk}, {kStateTalk, row.converse}, {kStateResting, row.rest}});
    townsfolk_walk_speed(k);
}

void townsfolk_wait(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    if (previewed(k, row.sites.wait_entry)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[work_word::kPhase] = 0;
        k.start_animation(k.object.address(), kStandingAnimation);
    }
    const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kPhase] + 1);
    k.work.counter[work_word::kPhase] = frames;
    if (frames == kTownsfolkWaitFrames) {
        k.start_animation(k.object.address(), kTurningAnimation);
    } else if (frames > kTownsfolkWaitFrames && k.animation_ended()) {
        k.enter(kStateWalk);
        k.object.rotation_y = k.work.heading;
    }
    previewed(k, row.sites.wait_end);
}

void townsfolk_walk(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    if (previewed(k, row.sites.walk_entry)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), kWalkingAnimation);
    }
    const bool at_end =
        row.stretch.radius != 0 ? end_around_home(k, row.stretch) : end_between_fixed_ends(k, row.stretch);
    if (at_end) {
        turn_at_end(k);
    }
    previewed(k, row.sites.walk_end);
}

void townsfolk_talk(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row) {
    const StageObject k{rdram, ctx};
    if (previewed(k, row.sites.talk_entry)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), first_talk_animation(k, row, 0));
        if (row.talk.turning_back_face_first) {
            start_face(k, talk_face(k, row, row.talk.turning_back_faces));
        }
        k.work.counter[work_word::kTurnBack] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
        k.work.heading = k.object.rotation_y;
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        face_player(k, row.sites.talk_turn);
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), first_talk_animation(k, row, 1));
            start_face(k, talk_face(k, row, row.talk.talking_faces));
            k.work.counter[work_word::kPhase] = 1;
        }
    }
    if (k.work.counter[work_word::kTurnBack] != 0) {
        k.object.rotation_y = k.wrap(k.object.rotation_y, k.work.value_float[work_float::kTurnStep]);
        if (k.animation_ended()) {
            if (row.talk.face_after_set_2 != 0 && k.work.counter[work_word::kFaceSet] == 2) {
                start_face(k, row.talk.face_after_set_2);
            }
            k.enter(kStateWalk);
            const float saved = k.work.value_float[work_float::kSavedHeading];
            k.work.heading = saved;
            k.object.rotation_y = saved;
        }
    } else if (!k.message_pending()) {
        k.start_held_animation(first_talk_animation(k, row, 2));
        start_face(k, talk_face(k, row, row.talk.turning_back_faces));
        const float turn = shorter_turn(k.work.value_float[work_float::kSavedHeading], k.work.heading);
        k.work.counter[work_word::kTurnBack] = 1;
        k.work.counter[work_word::kPhase] = 1;
        k.work.value_float[work_float::kTurnStep] = turn;
        k.work.value_float[work_float::kTurnStep] = turn_over_animation(k, turn);
    }
    previewed(k, row.sites.talk_end);
}

void townsfolk_rest(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pose_animation, float companion_scale) {
    const StageObject k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    k.start_animation(k.object.address(), pose_animation);
    const std::uint32_t companion = make_companion(k, k.object.address(), game::stage_overlays::kCompanionList);
    if (companion != 0 && companion_scale != 1.0f) {
        const velm_object_record child{k.mem(), companion};
        child.scale_x = companion_scale;
        child.scale_y = companion_scale;
        child.scale_z = companion_scale;
    }
}

}  // namespace game::section08
