// Section 6's machine, kind 568.
#include "game/section06/machine.h"

#include "game/section06/addresses.h"
#include "game/section06/turning_wheel.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

constexpr std::uint32_t kMachineSound = 262;
constexpr std::uint32_t kMachineSoundSlot = 2;
constexpr std::uint32_t kMachineSoundParam = 128;
constexpr std::uint32_t kFirstScriptSlot = 2;
constexpr std::uint32_t kScriptSlots = 5;
constexpr std::uint32_t kScriptStride = 12;

void start_running_sound(const StageObject& k, std::uint32_t record) {
    k.play_sound_in(record, kMachineSoundSlot, kMachineSound);
    k.set_sound_param(record, kMachineSoundSlot, kMachineSoundParam);
}

// Part slots 2 to 6 start the five scripts from `first`.
void start_scripts(const StageObject& k, std::uint32_t first) {
    for (std::uint32_t n = 0; n < kScriptSlots; ++n) {
        k.start_sprite_anim(kFirstScriptSlot + n, first + kScriptStride * n);
    }
}

}  // namespace

void velm_s6_8023EED8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind568List, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    if (k.flag_set(kMachineFlag)) {
        game::section00::velm_object_record{k.mem(), created}.state = kMachineRunning;
        start_running_sound(k, created);
    }
}

void velm_s6_8023EFB0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        start_scripts(k, kMachineIdleScripts);
    }
}

void velm_s6_8023F050(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    start_scripts(k, kMachineRunningScripts);
    if (!k.flag_set(kMachineFlag)) {
        k.set_flag(kMachineFlag);
        start_running_sound(k, k.object.address());
    }
}

void velm_s6_8023F138(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023F138, kRomAddress, velm_s6_8023F138)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s6_8023EFB0);
    } else if (k.object.state == kMachineRunning) {
        k.call().call(velm_s6_8023F050);
    }
}
