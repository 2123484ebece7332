// Section 46's switch (kind 557) and swinging objects (kind 558).
#include "game/section46/switch_and_swingers.h"

#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"
#include "game/section46/addresses.h"
#include "game/section46/hook_sites.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section46;
using game::stage_overlays::StageObject;

namespace {

// Work: the swing's phase in whole degrees (+0x34), its amplitudes (+0x58, +0x5C), its centre
// (+0x60, +0x64) and its target (z at +0x74, x at +0x78).
constexpr std::uint32_t kSwingPhase = 0;
constexpr std::uint32_t kAmplitudeX = 4;
constexpr std::uint32_t kAmplitudeZ = 5;
constexpr std::uint32_t kCentreX = 6;
constexpr std::uint32_t kCentreZ = 7;
constexpr std::uint32_t kSwingTargetZ = 11;
constexpr std::uint32_t kSwingTargetX = 12;
constexpr float kSwingStep = 2.0f;
constexpr unsigned kSwingRegister = 2;

}  // namespace

void velm_s46_8023E268(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_switch(rdram, ctx, kSwitchList, kSwitchFlag);
}

void velm_s46_8023E350(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::press_switch(StageObject{rdram, ctx}, kSwitchFlag);
}

void velm_s46_8023E4A0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023E4A0, kRomAddress, velm_s46_8023E4A0)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kSwitchSinking) {
        k.call().call(velm_s12_8023F108);
    }
    k.set_vertical_velocity_from_pitch();
}

// A swinger made while the switch's flag is set swings from its first tick; made before, it stays
// still for good.
void velm_s46_8023E500(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSwingerList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const game::section00::velm_object_record swinger{k.mem(), created};
    const game::section03::velm_object_work w{k.mem(), swinger.work};
    w.value_float[kSwingTargetX] = static_cast<float>(spawn.parameter[1].get());
    w.value_float[kSwingTargetZ] = static_cast<float>(spawn.parameter[2].get());
    if (k.flag_set(kSwitchFlag)) {
        swinger.state = kSwinging;
    }
}

// Along the line through the centre between the creation point and the target, one period every
// 180 ticks, at the creation height.
void velm_s46_8023E5E8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        const auto x0 = static_cast<float>(k.work.home_x.get());
        const auto z0 = static_cast<float>(k.work.home_z.get());
        const double factor = k.constant(kSwingAmplitudeFactor);
        k.work.value_float[kAmplitudeX] =
            static_cast<float>(static_cast<double>(k.work.value_float[kSwingTargetX] - x0) * factor);
        k.work.value_float[kAmplitudeZ] =
            static_cast<float>(static_cast<double>(k.work.value_float[kSwingTargetZ] - z0) * factor);
        k.work.value_float[kCentreX] = x0 + k.work.value_float[kAmplitudeX];
        k.work.value_float[kCentreZ] = z0 + k.work.value_float[kAmplitudeZ];
        k.work.counter[kSwingPhase] = 0;
    }
    const auto phase = static_cast<std::int16_t>(
        guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kSwingPhase].get()), kSwingStep)));
    k.work.counter[kSwingPhase] = phase;
    k.object.x = k.work.value_float[kCentreX];
    k.object.z = k.work.value_float[kCentreZ];
    const auto angle = static_cast<float>(static_cast<double>(phase) * k.constant(kSwingFactor));
    k.object.x =
        k.equation_in(site::kSwingXSite, kSwingRegister, k.object.x + k.sin(angle) * k.work.value_float[kAmplitudeX]);
    k.object.z =
        k.equation_in(site::kSwingZSite, kSwingRegister, k.object.z + k.sin(angle) * k.work.value_float[kAmplitudeZ]);
}

void velm_s46_8023E7A4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023E7A4, kRomAddress, velm_s46_8023E7A4)) {
        return;
    }
    if (k.object.state == kSwinging) {
        k.call().call(velm_s46_8023E5E8);
    }
}
