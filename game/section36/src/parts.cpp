// The flourish, the gate and the follower part.
#include "game/section36/parts.h"

#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section36/addresses.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"
#include "game/stage_overlays/twin_creature.h"
#include "kind_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section36;
using namespace game::stage_overlays;
namespace fn3 = game::section03::fn;

namespace parts {

constexpr std::uint32_t kFlourishSounds[2] = {258, 266};
// The gate: it opens in steps of 6 degrees, faces the arena's centre line, rings as it opens.
constexpr float kOpenStep = 6.0f;
constexpr std::int16_t kOpen = 90;
constexpr std::int16_t kShut = 180;
constexpr std::int16_t kClosedFrames = 10;
constexpr std::int16_t kHeldFrames = 30;
constexpr float kWideOpen = 2.0f;
constexpr std::uint32_t kGateSound = 238;
enum GatePhase : std::int16_t { kOpening = 0, kWaitingForDive = 1, kClosed = 2, kReopening = 3, kHeldOpen = 4 };
// The creature's state while it waits hidden for the gate, and its phase the gate's reopening sets.
constexpr std::int32_t kCreatureDived = kResurface;
constexpr std::int16_t kCreatureReleased = 1;

// The opening angle stepped on by 6 degrees, kept in whole degrees, and the sine of the opening.
float open_further(const EnemyKind& k, std::uint32_t factor) {
    const auto angle = k.work.counter[kGateAngle];
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(angle, kOpenStep)));
    return k.sin(static_cast<float>(static_cast<double>(angle) * k.constant(factor)));
}

void gate_first_frame(const EnemyKind& k) {
    k.work.counter[kGateHold] = 0;
    k.work.counter[kGateAngle] = 0;
    k.work.counter[kGatePhase] = 0;
    set_scales(k, 0.0f);
    const bool near_side = k.object.z < 0.0f;
    k.object.rotation_y = near_side ? 0.0f : 180.0f;
    k.object.rotation_x = near_side ? 310.0f : 50.0f;
    k.play_sound(kGateSound);
}

void gate_phase(const EnemyKind& k, const velm_object_record& creature) {
    const auto phase = k.work.counter[kGatePhase];
    const auto angle = k.work.counter[kGateAngle];
    switch (phase) {
        case kOpening:
            store_scales(k, open_further(k, kFirstOpening),
                         {site::kGateOpenXSite, site::kGateOpenZSite, site::kGateOpenYSite});
            if (angle == kOpen) {
                phase = kWaitingForDive;
            }
            if (angle == kShut) {
                phase = kClosed;
                angle = 0;
                set_hidden(k, k.object.address(), true);
            }
            return;
        case kWaitingForDive:
            if (creature.state == kCreatureDived) {
                phase = kOpening;
            }
            return;
        case kClosed:
            angle = static_cast<std::int16_t>(angle + 1);
            if (angle == kClosedFrames) {
                angle = 0;
                set_hidden(k, k.object.address(), false);
                k.play_sound(kGateSound);
                phase = kReopening;
            }
            return;
        case kReopening:
            store_scales(k, kWideOpen * open_further(k, kSecondOpening),
                         {site::kGateReopenXSite, site::kGateReopenZSite, site::kGateReopenYSite});
            if (angle == kOpen) {
                velm_object_work{k.mem(), creature.work}.counter[0] = kCreatureReleased;
                phase = kHeldOpen;
            }
            if (angle == kShut) {
                k.object.state = kStateDefeated;
            }
            return;
        case kHeldOpen: {
            const auto held = k.work.counter[kGateHold];
            held = static_cast<std::int16_t>(held + 1);
            if (held == kHeldFrames) {
                phase = kReopening;
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace parts

void velm_s36_spawn_hidden(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t flourish = spawn_group_at_spawn_point(rdram, ctx, kFlourishList, false);
    if (flourish == 0) {
        return;
    }
    const EnemyKind k{rdram, ctx};
    set_hidden(k, flourish, true);
    k.call().arg(flourish).arg(1u).call_at(fn3::velm_object_work_set_byte_2b);
    k.call().arg(flourish).arg(1u).call_at(fn3::velm_object_set_draw_variant);
}

void velm_s36_flourish_play(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        set_hidden(k, k.object.address(), false);
        for (const std::uint32_t sound : parts::kFlourishSounds) {
            k.play_sound(sound);
        }
    }
    if (k.animation_ended()) {
        set_hidden(k, k.object.address(), true);
        k.enter(kStateFirst);
    }
}

void velm_s36_flourish_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_flourish_behaviour, kRomAddress, velm_s36_flourish_behaviour)) {
        return;
    }
    // State 1 is the overlay's empty routine: the flourish waits hidden.
    if (k.object.state == kFlourishPlaying) {
        k.call().call(velm_s36_flourish_play);
    }
}

void velm_s36_remaining_8021EA44(std::uint8_t* rdram, guest_context* ctx) {
    using namespace parts;
    const EnemyKind k{rdram, ctx};
    const std::uint32_t creature = EnemyKind::pool_record(k.work.parent);
    if (creature == 0) {
        return;
    }
    if (k.first_run()) {
        gate_first_frame(k);
    }
    const JumpTable phases{"velm_s36_remaining_8021EA44",
                           fn::velm_s36_remaining_8021EA44,
                           kGatePhaseTable,
                           kGatePhases,
                           kRamAddress,
                           kCodeEnd};
    const auto phase = static_cast<std::uint16_t>(k.work.counter[kGatePhase]);
    if (phase < kGatePhases && jump_table_has_case(k.mem(), phases, phase)) {
        gate_phase(k, velm_object_record{k.mem(), creature});
    }
}

void velm_s36_gate_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_gate_behaviour, kRomAddress, velm_s36_gate_behaviour)) {
        return;
    }
    live_or_end(k, velm_s36_remaining_8021EA44, velm_current_object_destroy_on_marker);
}

void velm_s36_follower_step(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            k.start_sprite_anim(n + 2, kStageChangeEndScripts[n]);
        }
        k.turn_axes(k.object.address());
    }
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    if (parent == 0) {
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x.get();
    k.object.y = p.y.get();
    k.object.z = p.z.get();
    k.object.rotation_y = p.rotation_y.get();
    k.object.rotation_x = p.rotation_x.get();
}

void velm_s36_follower_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_follower_behaviour, kRomAddress, velm_s36_follower_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s36_follower_step);
    } else if (k.object.state == kStateDefeated) {
        k.call().call_at(fn3::velm_current_object_destroy_with_drop);
    }
}
