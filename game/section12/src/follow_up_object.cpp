// Section 12's follow-up object, kind 583.
#include "game/section12/follow_up_object.h"

#include "game/section03/object_creation.h"
#include "game/section12/addresses.h"
#include "game/section12/hook_sites.h"
#include "game/section12/placed_pickup.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::FramePoint;
using game::stage_overlays::StageObject;

namespace {

// Work: the phase (+0x34), the phase's angle or tick count (+0x36) and the model's scale (+0x58).
constexpr std::uint32_t kFollowUpPhase = 0;
constexpr std::uint32_t kPhaseAngle = 1;
constexpr std::int16_t kPhaseEnd = 90;
constexpr std::int16_t kWaitTicks = 45;

std::int16_t step_angle(const StageObject& k, float step) {
    const auto a =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kPhaseAngle]), step)));
    k.work.counter[kPhaseAngle] = a;
    return a;
}

float angle_argument(const StageObject& k, std::int16_t a, std::uint32_t factor) {
    return static_cast<float>(static_cast<double>(a) * k.constant(factor));
}

void swell(const StageObject& k) {
    const std::int16_t a = step_angle(k, 10.0f);
    const float s = k.sin(angle_argument(k, a, kSwellAngleFactor));
    k.object.scale_y = k.equation(site::kSwellHeightSite, static_cast<float>(s * k.constant(kSwellHeight)));
    if (a == kPhaseEnd) {
        k.work.counter[kPhaseAngle] = 5;
        k.work.counter[kFollowUpPhase] = 1;
    }
}

void squash(const StageObject& k) {
    const std::int16_t a = step_angle(k, 5.0f);
    const float x = angle_argument(k, a, kSquashAngleFactor);
    k.object.scale_x = k.equation(site::kSquashWidthSite, 2.0f * k.sin(x));
    k.object.scale_y = 0.5f;
    k.object.scale_z = k.equation_in(site::kSquashDepthSite, 2, k.object.scale_x);
    k.object.scale_y = k.equation_in(site::kSquashHeightSite, 2, k.cos(x) + 0.5f);
    if (a != kPhaseEnd) {
        return;
    }
    k.work.counter[kPhaseAngle] = 0;
    place_pickup(k, FramePoint{k.object.x, 0.0f, k.object.z});
    k.work.counter[kFollowUpPhase] = 2;
}

void shrink(const StageObject& k) {
    k.work.target_scale = k.equation(
        site::kShrinkScaleSite, static_cast<float>(static_cast<double>(k.work.target_scale) - k.constant(kShrinkStep)));
    k.set_scale(k.work.target_scale);
    if (k.constant(kShrinkEnd) >= static_cast<double>(k.work.target_scale)) {
        k.report_scene_done();
        k.destroy();
    }
}

}  // namespace

void velm_s12_8023F6AC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023F6AC, kRomAddress, velm_s12_8023F6AC)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kPhaseAngle] = 0;
        k.work.counter[kFollowUpPhase] = 0;
        k.work.target_scale = 1.0f;
        k.start_animation(k.object.address(), 0);
    }
    switch (k.work.counter[kFollowUpPhase]) {
        case 0:
            swell(k);
            break;
        case 1:
            squash(k);
            break;
        case 2:
            k.work.counter[kPhaseAngle] = static_cast<std::int16_t>(k.work.counter[kPhaseAngle] + 1);
            if (k.work.counter[kPhaseAngle] == kWaitTicks) {
                k.work.counter[kFollowUpPhase] = 3;
            }
            break;
        case 3:
            shrink(k);
            break;
        default:
            break;
    }
    // Taken by the culler before its scene's end (the spinning object leaves it at depth -4000,
    // where the scene need not be near the view), it ends the scene on its last tick, so that the
    // trigger waiting for it lets the world run again.
    if (k.leaving_by_cull()) {
        k.report_scene_done();
    }
}
