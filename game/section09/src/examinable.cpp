// Section 9's examinable object: examined, it faces the player while its message is open and turns
// back afterwards; the gameplay preview may take over each step of the turning.
#include "game/section09/examinable.h"

#include "game/section00/progress_record.h"
#include "game/section03/world_module.h"
#include "game/section09/addresses.h"
#include "game/section09/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section09;
using game::stage_overlays::kContactAction;
using game::stage_overlays::StageObject;

namespace {

constexpr float kTurnStep = 30.0f;
constexpr std::uint32_t kExamineSound = 246;
constexpr std::int16_t kFacingPlayer = 0;
constexpr std::int16_t kTurningBack = 1;
constexpr std::uint32_t kSavedYaw = 4;  // work float +0x58

bool previewed(const StageObject& k, std::uint32_t site) {
    return velm_native_preview_hook(k.rdram(), k.context(), site) != 0;
}

void face_player(const StageObject& k) {
    // Taken over, the step leaves the heading in f0.
    const float heading =
        previewed(k, site::kExaminedFaceSite) ? guest_fpr_s(k.context(), 0) : k.turn_toward_player(kTurnStep);
    k.work.heading = heading;
    k.object.rotation_y = heading;
    // The preview may answer "still pending" in v0 until the tick's last slice.
    guest_return(k.context(), k.message_pending() ? 1u : 0u);
    previewed(k, site::kExaminedPendingSite);
    if (static_cast<std::uint32_t>(k.context()->r[reg::v0]) == 0) {
        k.work.counter[0] = kTurningBack;
    }
}

void turn_back(const StageObject& k) {
    guest_context* ctx = k.context();
    const float yaw = k.object.rotation_y;
    const float saved = k.work.value_float[kSavedYaw];
    // The direction query's arguments stand in their registers for the preview's own query.
    guest_set_fpr_s(ctx, 12, yaw);
    guest_set_fpr_s(ctx, 14, saved);
    ctx->r[reg::a2] = guest_sext32(std::bit_cast<std::uint32_t>(kTurnStep));
    const std::int32_t way = previewed(k, site::kExaminedTurnWaySite)
                                 ? static_cast<std::int32_t>(ctx->r[reg::v0])
                                 : k.call()
                                       .f12(yaw)
                                       .f14(saved)
                                       .arg_float_bits(kTurnStep)
                                       .call_at(game::section03::fn::velm_angle_turn_direction)
                                       .s_v0();
    // The turn's rate is f22 x f20, the step and the direction as the game holds them; both are
    // callee-saved and put back afterwards.
    const guest_fpr kept20 = ctx->f[20];
    const guest_fpr kept22 = ctx->f[22];
    guest_set_fpr_s(ctx, 12, yaw);
    guest_set_fpr_s(ctx, 20, static_cast<float>(way));
    guest_set_fpr_s(ctx, 22, kTurnStep);
    const float turned =
        previewed(k, site::kExaminedTurnSite) ? guest_fpr_s(ctx, 0) : k.wrap(yaw, static_cast<float>(way) * kTurnStep);
    ctx->f[20] = kept20;
    ctx->f[22] = kept22;
    guest_set_fpr_s(ctx, 0, turned);
    if (previewed(k, site::kExaminedTurnStoreSite)) {
        return;
    }
    k.object.rotation_y = turned;
    if (way == 0) {
        k.object.rotation_y = saved;
        k.enter(kExaminableIdle);
    }
}

}  // namespace

void velm_s9_8023DD00(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    k.play_sound(kExamineSound);
    const bool other = game::section00::velm_game_state{k.mem()}.current_character != 0;
    k.call()
        .arg(other ? kOtherCharacterMessage : kFirstCharacterMessage)
        .call_at(game::section03::fn::velm_world_show_message);
    k.start_animation(k.object.address(), other ? 2 : 1);
    k.enter(kExaminableTalking);
}

void velm_s9_8023DE08(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = kFacingPlayer;
        k.work.value_float[kSavedYaw] = k.object.rotation_y;
        k.work.heading = k.object.rotation_y;
    }
    if (k.work.counter[0] == kFacingPlayer) {
        face_player(k);
    } else {
        turn_back(k);
    }
    previewed(k, site::kExaminedTurnEndSite);
}

void velm_s9_8023DF3C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object.state == kExaminableIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kExaminableTalking) {
        k.call().call(velm_s9_8023DE08);
    }
}
