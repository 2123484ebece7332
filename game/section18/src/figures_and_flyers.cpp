// Section 18's figures with a companion and its circling flyers.
#include "game/section18/figures_and_flyers.h"

#include "game/section03/object_creation.h"
#include "game/section18/hook_sites.h"
#include "runtime/guest_arith.h"
#include "talk_steps.h"

using namespace game::section18;

namespace {

constexpr float kSmallCompanionScale = 0.7f;
constexpr float kFlyerRadius = 800.0f;
constexpr float kFlyerBob = 30.0f;
constexpr float kCircleStep = 1.0f;
constexpr float kBobStep = 15.0f;
constexpr float kFacingAlongCircle = 90.0f;
constexpr std::int16_t kModeWatched = 1;
// The float registers the flyer's code holds its stored values in.
constexpr unsigned kFlyerValueRegister = 2;
constexpr unsigned kYawRegister = 0;

void spawn_if(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, bool comes) {
    if (comes) {
        spawn_group(StageObject{rdram, ctx}, list);
    }
}

// On its first frame the figure shows its sprite and makes its companion, unless it has one; the
// first frame is over whether or not a companion could be made.
void figure(std::uint8_t* rdram, guest_context* ctx, std::uint32_t sprite, float companion_scale) {
    const StageObject k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    k.start_sprite_anim(k.object.address(), kFacePart, sprite);
    k.start_animation(k.object.address(), 0);
    if (k.work.child[0] != game::section03::kNoSlot) {
        return;
    }
    const std::uint32_t companion = k.call()
                                        .arg(k.object.address())
                                        .arg(0u)
                                        .arg(game::stage_overlays::kCompanionList)
                                        .arg_float_bits(k.object.x)
                                        .arg_float_bits(k.object.y)
                                        .arg_float_bits(k.object.z)
                                        .arg_float_bits(k.object.rotation_y)
                                        .call_at(game::section03::fn::velm_object_create_child)
                                        .v0();
    if (companion != 0 && companion_scale != 1.0f) {
        const velm_object_record child{k.mem(), companion};
        child.scale_x = companion_scale;
        child.scale_y = companion_scale;
        child.scale_z = companion_scale;
    }
}

// The angle word stepped by `step` degrees and brought into [0, 360), kept in whole degrees.
std::int16_t step_angle(const StageObject& k, std::uint32_t word, float step) {
    const std::int16_t angle =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[word]), step)));
    k.work.counter[word] = angle;
    return angle;
}

float radians(const StageObject& k, std::int16_t degrees) {
    return static_cast<float>(static_cast<double>(degrees) * k.constant(kFlyerRadians));
}

}  // namespace

void velm_s18_8022E880(std::uint8_t* rdram, guest_context* ctx) {
    spawn_if(rdram, ctx, kKind33List, !StageObject{rdram, ctx}.flag_set(kLaterStoryFlag));
}

void velm_s18_8022E910(std::uint8_t* rdram, guest_context* ctx) {
    spawn_if(rdram, ctx, kKind34List, !StageObject{rdram, ctx}.flag_set(kLaterStoryFlag));
}

void velm_s18_8022E9A8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_8022E9A8, velm_s18_8022E9A8)) {
        return;
    }
    figure(rdram, ctx, kSmallFigureSprite, kSmallCompanionScale);
}

void velm_s18_80230C14(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    spawn_if(rdram, ctx, kKind42List, spawn_mode(k) != kModeWatched || !k.flag_set(kLaterStoryFlag));
}

void velm_s18_80230CB4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    spawn_if(rdram, ctx, kKind43List, spawn_mode(k) != kModeWatched || !k.flag_set(kLaterStoryFlag));
}

void velm_s18_80230D5C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80230D5C, velm_s18_80230D5C)) {
        return;
    }
    figure(rdram, ctx, kFigureSprite, 1.0f);
}

void velm_s18_80230E00(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    spawn_if(rdram, ctx, kKind44List, spawn_mode(k) != kModeWatched || k.flag_set(kLaterStoryFlag));
}

void velm_s18_80230EA0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    spawn_if(rdram, ctx, kKind45List, spawn_mode(k) != kModeWatched || k.flag_set(kFlag112));
}

// The flyer stands at its home each frame and is placed on its circle from there: 800 out along its
// circle angle, facing along the circle, bobbing 30 up and down.
void velm_s18_80230F48(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80230F48, velm_s18_80230F48)) {
        return;
    }
    if (k.first_run()) {
        k.start_sprite_anim(k.object.address(), kFacePart, kFlyerSprite);
        k.start_animation(k.object.address(), 0);
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
    }
    k.object.x = static_cast<float>(k.work.home_x);
    k.object.y = static_cast<float>(k.work.home_y);
    k.object.z = static_cast<float>(k.work.home_z);
    const std::int16_t circle = step_angle(k, work_word::kPhase, kCircleStep);
    k.object.x =
        k.equation_in(site::kFlyerXSite, kFlyerValueRegister, k.object.x + kFlyerRadius * k.sin(radians(k, circle)));
    k.object.z =
        k.equation_in(site::kFlyerZSite, kFlyerValueRegister, k.object.z + kFlyerRadius * k.cos(radians(k, circle)));
    k.object.rotation_y =
        k.equation_in(site::kFlyerYawSite, kYawRegister,
                      k.wrap(static_cast<float>(k.work.counter[work_word::kPhase]), kFacingAlongCircle));
    const std::int16_t bob = step_angle(k, work_word::kCount, kBobStep);
    k.object.y =
        k.equation_in(site::kFlyerHeightSite, kFlyerValueRegister, k.object.y + kFlyerBob * k.sin(radians(k, bob)));
}
