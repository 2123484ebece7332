// Section 8's linked pair: kind 18 and its companion of kind 19, which starts each animation kind
// 18 requests in the same object pass.
#include "game/section08/linked_pair.h"

#include "character_steps.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "game/section08/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "runtime/native_hook_site.h"

using namespace game::section08;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kStateStand = 1;
constexpr std::int32_t kStateConversation = 2;
// The base animations of the walking, resting and later variants; the later one alone turns to the
// player and back.
constexpr std::int16_t kWalkingBase = 0;
constexpr std::int16_t kRestingBase = 8;
constexpr std::int16_t kLaterBase = 4;
constexpr std::int16_t kLaterFaceSet = 2;
// The animations after the base: greeting, talking, turning back (held on its last frame).
constexpr std::int16_t kGreeting = 1;
constexpr std::int16_t kTalking = 2;
constexpr std::int16_t kTurningBack = 3;

std::int16_t base_animation(const StageObject& k) { return k.work.counter[work_word::kBaseAnimation]; }
void request(const StageObject& k, std::int32_t animation) {
    k.work.counter[work_word::kAnimationRequest] = static_cast<std::int16_t>(animation);
}

}  // namespace

void velm_s8_80230914(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t parent = k.pool_record(k.work.parent);
    if (parent == 0) {
        return;
    }
    const game::section03::velm_object_work parent_work{k.mem(), velm_object_record{k.mem(), parent}.work};
    const std::int16_t animation = parent_work.counter[work_word::kAnimationRequest];
    if (animation != kNoAnimationRequest) {
        k.start_held_animation(static_cast<std::uint32_t>(animation));
    }
}

void velm_s8_8023098C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (previewed(k, site::kPartnerEntrySite)) {
        return;
    }
    game::stage_overlays::run_state_routine(k, {{kStateStand, velm_s8_80230914}});
    previewed(k, site::kPartnerEndSite);
}

void velm_s8_802309C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int32_t variant = spawn_variant(k);
    const std::uint32_t record = spawn_group(k, kKind18List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const game::section03::velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    if (variant == kVariantResting) {
        start_face(k, record, kKind18RestingFace);
        created.state = kStateResting;
        created_work.counter[work_word::kBaseAnimation] = kRestingBase;
        make_companion(k, record, game::stage_overlays::kCompanionList);
    } else if (variant == kVariantWalking) {
        start_face(k, record, kKind18StandingFaces);
        created.state = kStateStand;
        created_work.counter[work_word::kBaseAnimation] = kWalkingBase;
        created_work.counter[work_word::kFaceSet] = 0;
        make_companion(k, record, kKind18CompanionList);
    } else {
        start_face(k, record, kKind18LaterFace);
        created.state = kStateStand;
        created_work.counter[work_word::kBaseAnimation] = kLaterBase;
        created_work.counter[work_word::kFaceSet] = kLaterFaceSet;
    }
}

void velm_s8_80230BB0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int32_t state = k.object.state;
    if (k.contact_code() != kContactAction || state == kStateConversation || state == kStateResting) {
        return;
    }
    k.enter(kStateConversation);
    const std::uint32_t message = k.flag_set(kLaterStoryFlag) ? kKind18LaterMessage : kKind18Message;
    k.call().arg(message).call_at(game::section03::fn::velm_world_show_message);
}

void velm_s8_80230C4C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        request(k, base_animation(k));
    }
}

void velm_s8_80230C7C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t base = base_animation(k);
    if (k.first_run()) {
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(base + kGreeting));
        k.work.counter[work_word::kTurnBack] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        request(k, base + kGreeting);
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        if (base == kLaterBase) {
            face_player(k, site::kCarrierTurnToPlayerSite);
        }
        if (k.animation_ended()) {
            start_face(k, face_of_set(k, kKind18TalkingFaces));
            request(k, base + kTalking);
            k.work.counter[work_word::kPhase] = 1;
        }
    }
    if (k.work.counter[work_word::kTurnBack] != 0) {
        const float step = k.work.value_float[work_float::kTurnStep];
        guest_set_fpr_s(ctx, 14, step);
        previewed(k, site::kCarrierTurnAddSite);
        k.object.rotation_y = k.wrap(k.object.rotation_y, step);
        if (k.animation_ended()) {
            k.enter(kStateStand);
            const float saved = k.work.value_float[work_float::kSavedHeading];
            k.work.heading = saved;
            k.object.rotation_y = saved;
        }
    } else if (!k.message_pending()) {
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(base + kTurningBack));
        start_face(k, face_of_set(k, kKind18StandingFaces));
        request(k, base + kTurningBack);
        k.work.counter[work_word::kTurnBack] = 1;
        k.work.counter[work_word::kPhase] = 1;
        if (base == kLaterBase) {
            const float turn = shorter_turn(k.work.value_float[work_float::kSavedHeading], k.work.heading);
            k.work.value_float[work_float::kTurnStep] = turn;
            k.work.value_float[work_float::kTurnStep] = turn_over_animation(k, turn);
        }
    }
}

void velm_s8_80230F70(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (previewed(k, site::kCarrierEntrySite)) {
        return;
    }
    request(k, kNoAnimationRequest);
    game::stage_overlays::run_state_routine(
        k,
        {{kStateStand, velm_s8_80230C4C}, {kStateConversation, velm_s8_80230C7C}, {kStateResting, velm_s8_80230C4C}});
    const std::int16_t animation = k.work.counter[work_word::kAnimationRequest];
    if (animation != kNoAnimationRequest) {
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(animation));
        if (animation == base_animation(k) + kTurningBack) {
            k.hold_animation();
        }
    }
    previewed(k, site::kCarrierEndSite);
}
