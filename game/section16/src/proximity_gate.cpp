// Object kind 584, the proximity gate.
#include "game/section16/proximity_gate.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/section16/addresses.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace proximity_gate {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kOpenRadius = 600.0f;
// The second spawn parameter: sealed until flag 127 is set, or sealed once it is.
constexpr std::int16_t kSealedUntilTheFlag = 1;
constexpr std::int16_t kSealedOnceTheFlag = 2;
constexpr float kForward = 0.0f;  // the library's default step, 3 a frame
constexpr float kBackward = -3.0f;
constexpr float kClosedBelow = 3.0f;

void set_paused(const StageObject& k, std::uint32_t record, bool paused) {
    k.call().arg(record).arg(0u).arg(paused ? 1u : 0u).call_at(fn0::velm_object_part_set_anim_paused);
}

void set_passable(const StageObject& k, std::uint32_t record, bool open) {
    k.call().arg(record).arg(open ? 1u : 0u).call_at(fn3::velm_object_work_set_byte_dd);
}

void set_rate(const StageObject& k, float rate) {
    k.call().arg(k.object.address()).arg_float_bits(rate).call_at(fn3::velm_object_set_anim_rate);
}

// Part 0's time at the end of its animation.
void to_the_end(const StageObject& k, std::uint32_t record) {
    const float length = k.call().arg(record).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
    k.call().arg(record).arg(0u).arg_float_bits(length).call_at(fn0::velm_object_part_set_anim_time);
}

}  // namespace proximity_gate

// Made sealed, open (the player near) or closed: the distance is tested before the flag's seal.
void velm_s16_kind584_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace proximity_gate;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind584List, false);
    if (made == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const velm_object_record gate{k.mem(), made};
    k.start_sprite_anim(made, 2, kGateScript);
    const std::int16_t binding =
        game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    const bool flag = k.flag_set(kGateEventFlag);
    bool sealed = binding == kSealedOnceTheFlag && flag;
    if (!sealed) {
        const bool near =
            k.call().arg(made).arg_float_bits(kOpenRadius).call_at(fn3::velm_object_player_within_radius).v0() != 0;
        if (near) {
            k.start_animation(made, 0);
            set_paused(k, made, true);
            to_the_end(k, made);
            gate.state = kGateOpen;
            set_passable(k, made, true);
        } else {
            sealed = binding == kSealedUntilTheFlag && !flag;
        }
    }
    if (sealed) {
        gate.state = kGateSealed;
        k.start_sprite_anim(made, 2, kGateSealedScript);
    }
}

// Closed: opening forward when the player comes within 600, open once the animation has ended.
void velm_s16_kind584_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace proximity_gate;
    const StageObject k{rdram, ctx};
    if (k.work.first_call == 0) {
        if (k.player_within(kOpenRadius)) {
            k.start_animation(k.object.address(), 0);
            set_paused(k, k.object.address(), false);
            set_rate(k, kForward);
            k.hold_animation();
            set_passable(k, k.object.address(), true);
            k.work.first_call = 1;
        }
        return;
    }
    if (k.animation_ended()) {
        k.enter(kGateOpen);
    }
}

// Open: closing backward from the end when the player goes, closed once below time 3.
void velm_s16_kind584_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace proximity_gate;
    const StageObject k{rdram, ctx};
    if (k.work.first_call == 0) {
        if (!k.player_within(kOpenRadius)) {
            k.start_animation(k.object.address(), 0);
            set_paused(k, k.object.address(), false);
            set_rate(k, kBackward);
            to_the_end(k, k.object.address());
            set_passable(k, k.object.address(), false);
            k.work.first_call = 1;
        }
        return;
    }
    if (k.animation_time() < kClosedBelow) {
        set_paused(k, k.object.address(), true);
        k.enter(kGateClosed);
    }
}

void velm_s16_kind584_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s16_kind584_behaviour, kRomAddress, velm_s16_kind584_behaviour)) {
        return;
    }
    run_state_routine(k, {{kGateClosed, velm_s16_kind584_state1}, {kGateOpen, velm_s16_kind584_state2}});
}
