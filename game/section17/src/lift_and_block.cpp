// Section 17's lift, object 495, and sinking block, object 578.
#include "game/section17/lift_and_block.h"

#include "game/section17/addresses.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace lift_and_block {

constexpr std::uint32_t kRaised = 8;  // work +0x44: 1 up, 0 down
constexpr float kRiseRadius = 500.0f;
constexpr float kSinkRadius = 600.0f;
constexpr std::int16_t kRise = 350;
constexpr float kLiftSpeed = 35.0f;
constexpr float kUpPitch = 270.0f;
constexpr float kDownPitch = 90.0f;
constexpr float kBlockSpeed = 25.0f;
constexpr std::uint32_t kBlockCalls = 0;  // work +0x34
constexpr std::int16_t kBlockEndCall = 15;

// The movement is over at `height`: the lift rests there, raised or not, its sound stopped.
void come_to_rest(const StageObject& k, float height, std::int16_t raised) {
    k.object.y = height;
    k.work.counter[kRaised] = raised;
    k.work.vertical_speed = 0.0f;
    k.object.state = kStateFirst;
    k.stop_sound_in(kMotionSoundSlot);
}

}  // namespace lift_and_block

void velm_s17_8023F67C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace lift_and_block;
    const StageObject k{rdram, ctx};
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kLiftList, false);
    if (created == 0) {
        return;
    }
    const game::section00::velm_object_record lift{k.mem(), created};
    const game::section03::velm_object_work work{k.mem(), lift.work};
    work.counter[kRaised] = 0;
    const bool near = k.call()
                          .arg(created)
                          .arg_float_bits(kRiseRadius)
                          .call_at(game::section03::fn::velm_object_player_within_radius)
                          .v0() != 0;
    if (near) {
        // The player is already near: the lift starts at the top.
        const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
        lift.y = static_cast<float>(spawn.y + kRise);
        work.counter[kRaised] = 1;
    }
}

void velm_s17_8023F75C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace lift_and_block;
    const StageObject k{rdram, ctx};
    if (k.work.counter[kRaised] != 0 && !k.player_within(kSinkRadius)) {
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kLiftSpeed;
        k.object.state = kLiftSinking;
    }
    if (k.work.counter[kRaised] == 0 && k.player_within(kRiseRadius)) {
        k.work.pitch = kUpPitch;
        k.work.vertical_speed = kLiftSpeed;
        k.object.state = kLiftRising;
    }
    if (k.work.vertical_speed != 0.0f) {
        k.play_sound_in(kMotionSoundSlot, kMotionSound);
    }
}

void velm_s17_8023F854(std::uint8_t* rdram, guest_context* ctx) {
    using namespace lift_and_block;
    const StageObject k{rdram, ctx};
    const auto top = static_cast<float>(k.work.home_y + kRise);
    if (k.object.y >= top) {
        come_to_rest(k, top, 1);
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s17_8023F8CC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace lift_and_block;
    const StageObject k{rdram, ctx};
    const auto bottom = static_cast<float>(k.work.home_y);
    if (k.object.y <= bottom) {
        come_to_rest(k, bottom, 0);
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s17_8023F93C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s17_8023F93C, kRomAddress, velm_s17_8023F93C)) {
        return;
    }
    game::stage_overlays::run_state_routine(
        k, {{kStateFirst, velm_s17_8023F75C}, {kLiftRising, velm_s17_8023F854}, {kLiftSinking, velm_s17_8023F8CC}});
}

void velm_s17_8023F9BC(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kBlockGoneFlag)) {
        game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kBlockList, false);
    }
}

void velm_s17_8023FA5C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace lift_and_block;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kBlockSpeed;
        k.work.counter[kBlockCalls] = 0;
        k.play_sound_in(kMotionSoundSlot, kMotionSound);
    }
    k.work.counter[kBlockCalls] = static_cast<std::int16_t>(k.work.counter[kBlockCalls] + 1);
    if (k.work.counter[kBlockCalls] < kBlockEndCall) {
        k.set_vertical_velocity_from_pitch();
        return;
    }
    k.stop_sound_in(kMotionSoundSlot);
    k.set_flag(kBlockGoneFlag);
    k.report_scene_done();
    k.destroy();
}

void velm_s17_8023FB30(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s17_8023FB30, kRomAddress, velm_s17_8023FB30)) {
        return;
    }
    game::stage_overlays::run_state_routine(k, {{kBlockSinking, velm_s17_8023FA5C}});
}
