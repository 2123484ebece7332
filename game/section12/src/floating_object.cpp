// Section 12's floating object, kind 559.
#include "game/section12/floating_object.h"

#include "game/section03/object_pool.h"
#include "game/section12/addresses.h"
#include "game/section12/hook_sites.h"
#include "game/section12/switches.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::StageObject;

namespace {

constexpr std::uint32_t kAngle = 0;  // work +0x34, whole degrees
constexpr float kAngleStep = 3.0f;
constexpr std::int16_t kBobReach = 50;
constexpr float kBobDrop = 50.0f;

}  // namespace

void velm_s12_8023EB7C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kFloatingList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const std::int16_t p = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    if ((p == 1 && k.flag_set(kFirstSwitchFlag)) || (p == 2 && k.flag_set(kSecondSwitchFlag))) {
        game::section00::velm_object_record{k.mem(), created}.state = kBobbing;
    }
}

// The height depends on the creation height and the angle alone, so the bob repeats every 120 ticks.
void velm_s12_8023EC68(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kAngle] = 0;
    }
    const auto a =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kAngle]), kAngleStep)));
    const std::int16_t b = k.work.home_y;
    const auto middle = static_cast<float>(static_cast<double>(b) * k.constant(kBobScale) + k.constant(kBobOffset));
    k.object.y = middle;
    k.work.counter[kAngle] = a;
    const float s = k.sin(static_cast<float>(static_cast<double>(a) * k.constant(kBobAngleFactor)));
    const float swing = static_cast<float>(b + kBobReach) * s;
    k.object.y = static_cast<float>(static_cast<double>(middle) + static_cast<double>(swing) * k.constant(kBobScale));
    k.object.y = k.equation(site::kBobHeightSite, k.object.y - kBobDrop);
}

void velm_s12_8023EDA4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023EDA4, kRomAddress, velm_s12_8023EDA4)) {
        return;
    }
    k.make_second_model_once(kFloatingModelFlag);
    if (k.object.state == kBobbing) {
        k.call().call(velm_s12_8023EC68);
    }
}
