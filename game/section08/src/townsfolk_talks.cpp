// The walking townsfolk's conversations, each handing its kind's row to the step all eight kinds
// share, and kind 21's standing variant.
#include "game/section08/townsfolk_talks.h"

#include "game/section08/hook_sites.h"
#include "townsfolk_steps.h"

using namespace game::section08;

namespace {

constexpr std::uint32_t kStandingAnimation = 6;

}  // namespace

void velm_s8_8022E0A8(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk13); }
void velm_s8_8022EA08(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk14); }
void velm_s8_8022F2D8(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk15); }
void velm_s8_8022FBC0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk16); }
void velm_s8_802304A4(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk17); }
void velm_s8_8023147C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk20); }
void velm_s8_80231D54(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk21); }
void velm_s8_80232860(std::uint8_t* rdram, guest_context* ctx) { townsfolk_talk(rdram, ctx, kTownsfolk22); }

void velm_s8_80232070(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (previewed(k, site::kSpecialDialogueEntrySite)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), kStandingAnimation);
    }
    previewed(k, site::kSpecialDialogueEndSite);
}

// It turns to the player only when it already faces it to within 50 degrees on one side and 10 on
// the other, and faces its saved heading again five frames after the window closed; the preview may
// have stored this tick's count already, and then answers it in v0.
void velm_s8_802320B0(std::uint8_t* rdram, guest_context* ctx) {
    constexpr float kFacingFrom = 310.0f;
    constexpr float kFacingTo = 10.0f;
    const StageObject k{rdram, ctx};
    if (previewed(k, site::kSpecialCountEntrySite)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[work_word::kTurnBack] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        const float off = k.wrap(k.work.heading, -k.angle_to_player());
        if (off >= kFacingFrom || off <= kFacingTo) {
            const float toward = k.angle_to_player();
            k.work.heading = toward;
            k.object.rotation_y = toward;
            start_face(k, kStandingTalkFace);
            k.work.counter[work_word::kPhase] = 1;
        }
    }
    if (k.work.counter[work_word::kTurnBack] != 0) {
        NativeHookSite site{ctx};
        site.v0 = static_cast<std::uint32_t>(static_cast<std::int16_t>(k.work.counter[work_word::kTurnBack] + 1));
        const bool stored = previewed(k, site::kSpecialCountStoreSite);
        const std::int16_t count = static_cast<std::int16_t>(static_cast<std::uint32_t>(site.v0));
        if (!stored) {
            k.work.counter[work_word::kTurnBack] = count;
        }
        if (count >= kStandingTurnBackCount) {
            k.enter(kStateStanding);
            const float saved = k.work.value_float[work_float::kSavedHeading];
            k.work.heading = saved;
            k.object.rotation_y = saved;
        }
    } else if (!k.message_pending()) {
        start_face(k, kStandingRestFace);
        const float turn = shorter_turn(k.work.value_float[work_float::kSavedHeading], k.work.heading);
        k.work.counter[work_word::kTurnBack] = 1;
        k.work.counter[work_word::kPhase] = 1;
        k.work.value_float[work_float::kTurnStep] =
            static_cast<float>(static_cast<double>(turn) * k.constant(kStandingTurnBackFactor));
    }
    previewed(k, site::kSpecialCountEndSite);
}
