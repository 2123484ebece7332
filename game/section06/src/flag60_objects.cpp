// Section 6's kinds 574, 575 and 576 of event flag 60.
#include "game/section06/flag60_objects.h"

#include "game/section00/scene_reset.h"
#include "game/section06/addresses.h"
#include "game/section06/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::kContactHit;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

constexpr float kTargetPitch = 90.0f;
constexpr std::uint32_t kTargetSound = 224;
constexpr std::uint32_t kFinishedAnimation = 0;
// Kind 576: the height its amplitude counts from, its 4-degree step, its amplitude (work +0x58).
constexpr std::int32_t kSwingCeiling = 775;
constexpr float kSwingStep = 4.0f;

// The target's finished look: animation 0 held, its finished script played once.
void finish_target(const StageObject& k, std::uint32_t record) {
    k.start_animation(record, kFinishedAnimation);
    k.call().arg(record).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_hold);
    game::stage_overlays::play_part_script_once(k.rdram(), k.context(), record, kSpriteSlot, kTargetFinishedScript);
}

// The behaviours of the still kinds: the native layer's gate alone, whose answer they return.
void gate_alone(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, guest_func routine) {
    const bool ran = StageObject{rdram, ctx}.object_layer_ran(address, kRomAddress, routine);
    guest_return(ctx, ran ? 1u : 0u);
}

}  // namespace

void velm_s6_8023F18C(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind574List, false);
}

void velm_s6_8023F214(std::uint8_t* rdram, guest_context* ctx) {
    gate_alone(rdram, ctx, fn::velm_s6_8023F214, velm_s6_8023F214);
}

void velm_s6_8023F21C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind575List, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(created, kSpriteSlot, kTargetScript);
    game::section00::velm_object_record{k.mem(), created}.rotation_x = kTargetPitch;
    if (k.flag_set(kTargetFlag)) {
        finish_target(k, created);
    }
}

void velm_s6_8023F324(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactHit || k.flag_set(kTargetFlag)) {
        return;
    }
    k.set_flag(kTargetFlag);
    finish_target(k, k.object.address());
    k.play_sound(kTargetSound);
}

void velm_s6_8023F3D0(std::uint8_t* rdram, guest_context* ctx) {
    gate_alone(rdram, ctx, fn::velm_s6_8023F3D0, velm_s6_8023F3D0);
}

void velm_s6_8023F3D8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind576List, false);
    if (created != 0 && StageObject{rdram, ctx}.flag_set(kTargetFlag)) {
        game::section00::velm_object_record{GuestMemory{rdram}, created}.state = kSwinging;
    }
}

void velm_s6_8023F490(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.target_scale =
            static_cast<float>(static_cast<double>(kSwingCeiling - k.work.home_y) * k.constant(kSwingAmplitudeFactor));
        k.work.counter[0] = 0;
    }
    const float amplitude = k.work.target_scale;
    const std::int16_t phase =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[0]), kSwingStep)));
    k.work.counter[0] = phase;
    k.object.y = static_cast<float>(k.work.home_y) + amplitude;
    const float s = k.sin(static_cast<float>(static_cast<double>(phase) * k.constant(kSwingAngleFactor)));
    k.object.y = k.equation_in(site::kSwingHeightSite, 2, k.object.y + s * amplitude);
}

void velm_s6_8023F59C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023F59C, kRomAddress, velm_s6_8023F59C)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_do_nothing);
    } else if (k.object.state == kSwinging) {
        k.call().call(velm_s6_8023F490);
    }
}
