// Section 12's spinning object, kind 582.
#include "game/section12/spinning_object.h"

#include "game/section00/service_wrappers.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section12/addresses.h"
#include "game/section12/hook_sites.h"
#include "game/section12/placed_pickup.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <bit>
#include <cstdint>

using namespace game::section12;
using game::stage_overlays::FramePoint;
using game::stage_overlays::StageObject;

namespace {

constexpr std::uint32_t kMadeFlag = 78;
constexpr std::uint32_t kDoneFlag = 87;
constexpr std::uint32_t kHighPickupFlag = 86;
constexpr std::uint32_t kLowPickupFlag = 85;
constexpr std::int16_t kPickupTilt = 45;
constexpr float kPickupDepth = -4000.0f;
constexpr float kHighPickupHeight = 180.0f;
constexpr float kLowPickupHeight = 250.0f;
constexpr float kSpinnerScale = 0.5f;
constexpr std::int16_t kSpinStep = 10;
constexpr std::uint32_t kSpinStepTag = 8;  // work +0x44
constexpr std::uint32_t kPulseAngle = 1;   // work +0x36
constexpr std::int16_t kPulseEnd = 90;
constexpr float kLeftBehindHeight = 90.0f;
constexpr float kFiveDegrees = 0.08726646f;

std::uint32_t create_pickup(const StageObject& k, float x, float height) {
    return k.create_group(game::section03::kPickup125List, FramePoint{x, height, kPickupDepth}, 0.0f);
}

}  // namespace

void velm_s12_8023F228(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.flag_set(kMadeFlag) || k.flag_set(kDoneFlag)) {
        return;
    }
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const std::int16_t p = spawn.parameter[1];
    const auto x = static_cast<float>(spawn.x);
    if (k.flag_set(kHighPickupFlag)) {
        const std::uint32_t m = p == kPickupTilt ? create_pickup(k, x, kHighPickupHeight) : 0;
        if (m != 0) {
            k.call().arg(m).call_at(game::section03::fn::velm_pickup_apply_kind_scale);
            k.call().arg(m).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
        }
        return;
    }
    if (k.flag_set(kLowPickupFlag)) {
        if (p == kPickupTilt) {
            place_pickup(k, FramePoint{x, kLowPickupHeight, kPickupDepth});
        }
        return;
    }
    const std::uint32_t m = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSpinnerList, false);
    if (m == 0) {
        return;
    }
    const game::section00::velm_object_record r{k.mem(), m};
    r.rotation_z = static_cast<float>(p);
    game::section03::velm_object_work{k.mem(), r.work}.counter[kSpinStepTag] =
        p == kPickupTilt ? kSpinStep : static_cast<std::int16_t>(-kSpinStep);
    k.call().arg(m).arg(0u).arg(2u).arg(1u).call_at(game::section00::fn::velm_object_set_rotation_axis_order);
    r.scale_x = kSpinnerScale;
    r.scale_z = kSpinnerScale;
    r.scale_y = kSpinnerScale;
}

// The pulse: the scale swells from 0.5 toward 1 with the sine of its angle, the model's scale
// follows the cosine, and at 90 degrees the object is done. A tilt other than 45 leaves nothing
// behind and goes without a word to the scene: item 15 sets every spinner pulsing at once, and the
// scene's end is the follow-up object's that the tilt-45 spinner leaves, which an early report
// would cut short.
void velm_s12_8023F44C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kPulseAngle] = 0;
        k.work.counter[0] = 0;
    }
    const auto a =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kPulseAngle]), 5.0f)));
    k.work.counter[kPulseAngle] = a;
    k.object.scale_x = kSpinnerScale;
    const auto argument = static_cast<float>(static_cast<double>(a) * k.constant(kPulseAngleFactor));
    const auto v = static_cast<float>(static_cast<double>(k.sin(argument)) * 0.5 + 0.5);
    k.object.scale_x = k.equation(site::kPulseScaleXSite, v);
    k.object.scale_z = k.equation(site::kPulseScaleZSite, k.object.scale_x);
    k.object.scale_y = k.equation(site::kPulseScaleYSite, v);
    const float c = k.cos(argument);
    // The model's scale is handed over in a2, the argument register of its store.
    ctx->r[6] = guest_sext32(std::bit_cast<std::uint32_t>(c));
    velm_native_enemy_equation_hook(rdram, ctx, site::kPulseModelSite);
    k.set_scale(std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[6])));
    if (a != kPulseEnd) {
        return;
    }
    if (k.object.rotation_z != static_cast<float>(kPickupTilt)) {
        k.destroy();
        return;
    }
    const std::uint32_t m =
        k.create_group(kLeftBehindList, FramePoint{k.object.x, kLeftBehindHeight, kPickupDepth}, 0.0f);
    if (m != 0) {
        const game::section00::velm_object_record r{k.mem(), m};
        const float width = 2.0f * k.sin(kFiveDegrees);
        r.scale_x = width;
        r.scale_z = width;
    }
    k.object.state = game::stage_overlays::kStateFirst;
}

void velm_s12_8023F61C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023F61C, kRomAddress, velm_s12_8023F61C)) {
        return;
    }
    const std::int32_t state = k.object.state;
    k.object.rotation_x =
        k.equation(site::kSpinSite, k.wrap(k.object.rotation_x, static_cast<float>(k.work.counter[kSpinStepTag])));
    if (state == kPulsing) {
        k.call().call(velm_s12_8023F44C);
    }
}
