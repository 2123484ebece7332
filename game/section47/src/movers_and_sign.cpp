// Section 47's hopping object (kind 480), weaving mover (kind 567) and message sign (kind 81).
#include "game/section47/movers_and_sign.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/world_module.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section47;
using game::stage_overlays::StageObject;

namespace {

namespace fn3 = game::section03::fn;

// Work: the hopper's phase (+0x34); the weaver's phase (+0x34) and centre heading (+0x58); the
// sign's message (+0x44).
constexpr std::uint32_t kHopPhase = 0;
constexpr std::uint32_t kWeavePhase = 0;
constexpr std::uint32_t kMessage = 8;
constexpr float kHopReach = 300.0f;
constexpr float kHopUp = 15.0f;
constexpr float kHopGravity = 5.0f;
constexpr std::uint32_t kHopSound = 256;
constexpr std::uint32_t kSoundRestarted = 1;
constexpr float kHopProbeBelow = -50.0f;
constexpr float kWeaverSpeed = 20.0f;
constexpr std::int16_t kWeaveStart = 90;
constexpr float kWeaveStep = 25.0f;
constexpr float kWeaveReach = 40.0f;
constexpr float kWeaverStartScale = 0.3f;
constexpr std::uint32_t kBlockedMode = 3;
constexpr float kBlockedAhead = 100.0f;
constexpr unsigned kWeaveRegister = 4;

}  // namespace

void velm_s47_8023F1E0(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kHopperList, false);
}

// At rest until the player comes within 300 units; it jumps with its sound and goes when it lands
// or bumps into something above.
void velm_s47_8023F268(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023F268, kRomAddress, velm_s47_8023F268)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kHopPhase] = 0;
    }
    if (k.work.counter[kHopPhase] == 0) {
        if (k.player_within(kHopReach)) {
            k.call()
                .arg(k.object.address())
                .arg_float_bits(kHopUp)
                .arg_float_bits(kHopGravity)
                .call_at(fn3::velm_object_set_vertical_motion);
            k.call()
                .arg(k.object.address())
                .arg(0u)
                .arg(kHopSound)
                .arg(kSoundRestarted)
                .call_at(game::section00::fn::velm_object_play_sound);
            k.work.counter[kHopPhase] = 1;
        }
    } else if (k.work.counter[kHopPhase] == 1) {
        const std::uint32_t ended = k.call()
                                        .arg(k.object.address())
                                        .arg_float_bits(0.0f)
                                        .arg_float_bits(0.0f)
                                        .arg_float_bits(kHopProbeBelow)
                                        .arg_float_bits(0.0f)
                                        .call_at(fn3::velm_object_fall_and_land)
                                        .v0();
        if (ended != 0) {
            k.destroy();
        }
    }
}

// From 0.3 it grows to full size at 20 units a frame, weaving up to 40 degrees either side of its
// starting yaw; at full size a blocked motion ends it.
void velm_s47_8023F3C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kWeaverScript);
        k.work.speed = kWeaverSpeed;
        k.work.heading = k.object.rotation_y;
        k.work.counter[kWeavePhase] = kWeaveStart;
        k.work.target_scale = k.object.rotation_y;
        k.object.scale_z = kWeaverStartScale;
        k.object.scale_y = kWeaverStartScale;
        k.object.scale_x = kWeaverStartScale;
    }
    const auto p = static_cast<std::int16_t>(
        guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kWeavePhase].get()), kWeaveStep)));
    k.work.counter[kWeavePhase] = p;
    const float s = k.sin(static_cast<float>(static_cast<double>(p) * k.constant(kWeaveFactor)));
    const float h = k.wrap(k.work.target_scale, kWeaveReach * s);
    k.work.heading = k.equation_in(site::kWeaveSite, kWeaveRegister, h == 360.0f ? 0.0f : h);
    if (k.object.scale_x < 1.0f) {
        const auto g = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kWeaverGrowStep));
        k.object.scale_x = k.equation(site::kWeaverGrowXSite, g);
        k.object.scale_z = k.equation(site::kWeaverGrowZSite, k.object.scale_x);
        k.object.scale_y = k.equation(site::kWeaverGrowYSite, k.object.scale_x);
    }
    k.set_velocity_from_heading();
    if (k.object.scale_x >= 1.0f && k.move_blocked(kBlockedMode, kBlockedAhead, {0.0f, 0.0f, 0.0f})) {
        k.object.state = game::stage_overlays::kStateDefeated;
    }
}

void velm_s47_8023F5E4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023F5E4, kRomAddress, velm_s47_8023F5E4)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kStateFirst) {
        k.call().call(velm_s47_8023F3C0);
    } else if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call_at(game::section03::fn::velm_current_object_destroy_with_drop);
    }
}

void velm_s47_8023F638(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSignList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    game::section03::velm_object_work{k.mem(), game::section00::velm_object_record{k.mem(), created}.work}
        .counter[kMessage] = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
}

// Examined, the sign shows its message. An index outside the table's five entries (a patched
// spawn parameter), or an entry naming no message, shows nothing.
void velm_s47_8023F6D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactAction) {
        return;
    }
    const std::int16_t index = k.work.counter[kMessage];
    if (index < 0 || static_cast<std::uint32_t>(index) >= kSignMessageCount) {
        return;
    }
    const std::uint32_t message = k.mem().u32(kSignMessages + 4u * static_cast<std::uint32_t>(index));
    if (message == 0) {
        return;
    }
    k.call().arg(message).call_at(fn3::velm_world_show_message);
}

void velm_s47_8023F730(std::uint8_t* rdram, guest_context* ctx) {
    (void)StageObject{rdram, ctx}.object_layer_ran(fn::velm_s47_8023F730, kRomAddress, velm_s47_8023F730);
}
