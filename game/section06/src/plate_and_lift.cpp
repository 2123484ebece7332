// Section 6's touch plate, kind 491, and the lift it starts, kind 490.
#include "game/section06/plate_and_lift.h"

#include "game/section03/world_module.h"
#include "game/section06/addresses.h"
#include "game/section06/hook_sites.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::kPlateSinking;
using game::stage_overlays::StageObject;

namespace {

// The lift's height 725 - 475 cos(phase), its 3-degree step and its rest at phase 0 (work +0x36).
constexpr float kLiftMiddle = 725.0f;
constexpr float kLiftAmplitude = 475.0f;
constexpr float kLiftStep = 3.0f;
constexpr std::uint32_t kRestCounter = 1;
constexpr std::int16_t kRestTicks = 50;

}  // namespace

void velm_s6_8023E514(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind490List, false);
}

void velm_s6_8023E5A4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.work.counter[kRestCounter] = 0;
    }
    k.object.y = kLiftMiddle;
    const std::int16_t phase = k.work.counter[0];
    const float c = k.cos(static_cast<float>(static_cast<double>(phase) * k.constant(kLiftAngleFactor)));
    k.object.y = k.equation_in(site::kLiftHeightSite, 2, kLiftMiddle - kLiftAmplitude * c);
    if (phase == 0) {
        k.work.counter[kRestCounter] = static_cast<std::int16_t>(k.work.counter[kRestCounter] + 1);
        if (k.work.counter[kRestCounter] <= kRestTicks) {
            return;
        }
    }
    k.work.counter[0] = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase), kLiftStep)));
    k.work.counter[kRestCounter] = 0;
}

void velm_s6_8023E6C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023E6C0, kRomAddress, velm_s6_8023E6C0)) {
        return;
    }
    if (k.object.state == kLiftRunning) {
        k.call().call(velm_s6_8023E5A4);
    }
}

void velm_s6_8023E714(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind491List, false);
    if (created != 0) {
        game::stage_overlays::create_plate_child(StageObject{rdram, ctx}, created);
    }
}

void velm_s6_8023E864(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (game::stage_overlays::plate_sank(k)) {
        const std::uint32_t lift =
            k.call().arg(0u).arg(kLiftKind).call_at(game::section03::fn::velm_object_find_by_kind).v0();
        if (lift != 0) {
            game::section00::velm_object_record{k.mem(), lift}.state = kLiftRunning;
        }
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s6_8023E94C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023E94C, kRomAddress, velm_s6_8023E94C)) {
        return;
    }
    if (k.object.state == kPlateSinking) {
        k.call().call(velm_s6_8023E864);
    }
}
