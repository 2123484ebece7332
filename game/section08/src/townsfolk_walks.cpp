// The walking townsfolk's waits, walks and resting poses: each wait and walk hands its kind's row
// to the step all eight kinds share; the resting poses differ in their pose animation and kind 17's
// smaller companion.
#include "game/section08/townsfolk_walks.h"

#include "townsfolk_steps.h"

using namespace game::section08;

namespace {

constexpr std::uint32_t kRestingPose = 9;
constexpr std::uint32_t kSittingPose = 6;
constexpr std::uint32_t kKind21Pose = 7;
constexpr float kFullSizeCompanion = 1.0f;
constexpr float kKind17CompanionScale = 0.8f;

}  // namespace

void velm_s8_8022DE70(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk13); }
void velm_s8_8022DF50(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk13); }
void velm_s8_8022E7D0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk14); }
void velm_s8_8022E8B0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk14); }
void velm_s8_8022F0A0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk15); }
void velm_s8_8022F180(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk15); }
void velm_s8_8022F988(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk16); }
void velm_s8_8022FA68(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk16); }
void velm_s8_8023026C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk17); }
void velm_s8_8023034C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk17); }
void velm_s8_80231270(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk20); }
void velm_s8_80231350(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk20); }
void velm_s8_80231B1C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk21); }
void velm_s8_80231BFC(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk21); }
void velm_s8_80232654(std::uint8_t* rdram, guest_context* ctx) { townsfolk_wait(rdram, ctx, kTownsfolk22); }
void velm_s8_80232734(std::uint8_t* rdram, guest_context* ctx) { townsfolk_walk(rdram, ctx, kTownsfolk22); }

void velm_s8_8022E3F4(std::uint8_t* rdram, guest_context* ctx) {
    townsfolk_rest(rdram, ctx, kRestingPose, kFullSizeCompanion);
}
void velm_s8_8022FEB8(std::uint8_t* rdram, guest_context* ctx) {
    townsfolk_rest(rdram, ctx, kSittingPose, kFullSizeCompanion);
}
void velm_s8_80230788(std::uint8_t* rdram, guest_context* ctx) {
    townsfolk_rest(rdram, ctx, kRestingPose, kKind17CompanionScale);
}
void velm_s8_80231FE4(std::uint8_t* rdram, guest_context* ctx) {
    townsfolk_rest(rdram, ctx, kKind21Pose, kFullSizeCompanion);
}
