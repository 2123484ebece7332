// Section 47's timed mechanisms: the swinging object (kind 537), the pulsing object (kind 540),
// the shuttle or spinner (kind 542) and the sliding object (kind 479).
#include "game/section47/timed_mechanisms.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/camera_services.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section47;
using game::stage_overlays::StageObject;

namespace {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// Work: the wait (+0x34) up to the period or limit (+0x44); kind 537's swing counter (+0x36) and
// share (+0x58); kind 540's pulse frame (+0x38) and amplitude (+0x58); kind 542's mode (+0x44),
// leg or step (+0x42) and target (+0x74, +0x78); kind 479's counter (+0x34) and far end (+0x44).
constexpr std::uint32_t kWait = 0;
constexpr std::uint32_t kSwingCounter = 1;
constexpr std::uint32_t kPulseFrame = 2;
constexpr std::uint32_t kCleared = 1;
constexpr std::uint32_t kLimit = 8;
constexpr std::uint32_t kLeg = 7;
constexpr std::uint32_t kTargetX = 11;
constexpr std::uint32_t kTargetHeight = 12;

constexpr float kSwingRest = 270.0f;
constexpr float kSwingCentre = 315.0f;
constexpr float kSwingReach = 45.0f;
constexpr std::int16_t kSwingStep = 9;
constexpr std::int16_t kSwingEnd = 360;
constexpr std::int16_t kSlamAt = 180;
constexpr float kSlamHeight = 650.0f;
constexpr float kSlamAhead = 400.0f;
constexpr float kSlamReachSquared = 360000.0f;
constexpr std::uint32_t kSlamSound = 236;
constexpr std::uint32_t kShakeFrames = 20;
constexpr float kShakeMagnitude = 10.0f;

constexpr float kPulseAmplitude = 0.4f;
constexpr float kPulseAbove = 130.0f;
constexpr std::int16_t kPulseFrames = 20;

constexpr std::int16_t kShuttleMode = 1;
constexpr std::int16_t kSpinnerMode = 2;
constexpr float kShuttleSpeed = 10.0f;

constexpr std::int16_t kSlideStart = 100;
constexpr float kSlideSpeed = 10.0f;
constexpr float kTurnAround = 180.0f;
constexpr std::uint32_t kSlideSound = 237;
constexpr std::uint32_t kSlideSoundSlot = 2;

game::section03::velm_object_work work_of(const StageObject& k, std::uint32_t record) {
    return {k.mem(), game::section00::velm_object_record{k.mem(), record}.work};
}

game::section03::velm_spawn_context spawn_context(const StageObject& k) {
    return {k.mem(), game::section03::kSpawnContext};
}

// The slam: the player standing at height 650 or more within 600 units, in x and z, of the point
// 400 units beyond the object in z.
void slam_if_player_near(const StageObject& k) {
    const GuestMemory mem = k.mem();
    if (!(mem.f32(game::section03::kPlayerCopyY) >= kSlamHeight)) {
        return;
    }
    const float dx = mem.f32(game::section03::kPlayerCopyX) - k.object.x;
    const float dz = mem.f32(game::section03::kPlayerCopyZ) - (k.object.z + kSlamAhead);
    if (dx * dx + dz * dz < kSlamReachSquared) {
        k.play_sound(kSlamSound);
        k.call().arg(0u).arg(kShakeFrames).arg_float_bits(kShakeMagnitude).call_at(fn3::velm_camera_shake_start);
    }
}

// The sliding object's run along its facing axis, out to its far end and back to its creation
// point; a yaw off the three axes has no end test.
void slide_run(const StageObject& k) {
    const auto facing = guest_trunc_w(k.object.rotation_y);
    const auto far = static_cast<float>(k.work.counter[kLimit].get());
    const auto turn = [&] {
        k.work.heading = k.wrap(k.work.heading, kTurnAround);
        k.stop_sound_in(kSlideSoundSlot);
    };
    const auto home_x = static_cast<float>(k.work.home_x.get());
    const auto home_z = static_cast<float>(k.work.home_z.get());
    if (facing == 90) {
        if (k.object.x >= far) {
            k.object.x = far;
            turn();
        } else if (home_x >= k.object.x) {
            k.object.x = home_x;
            k.work.speed = 0.0f;
        }
    } else if (facing == 270) {
        if (far >= k.object.x) {
            k.object.x = far;
            turn();
        } else if (k.object.x >= home_x) {
            k.object.x = home_x;
            k.work.speed = 0.0f;
        }
    } else if (facing == 0) {
        if (k.object.z >= far) {
            k.object.z = far;
            turn();
        } else if (home_z >= k.object.z) {
            k.object.z = home_z;
            k.work.speed = 0.0f;
        }
    }
}

}  // namespace

void velm_s47_8023E648(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSwingerList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    game::section00::velm_object_record{k.mem(), created}.rotation_x = kSwingRest;
    const game::section03::velm_object_work w = work_of(k, created);
    w.counter[kLimit] = spawn_context(k).parameter[1];
    w.counter[kWait] = spawn_context(k).parameter[2];
}

// After its wait it swings its rotation about x for 40 frames, 315 minus 45 times the cosine of
// its counter, slamming at the swing's middle, and rests at 270.
void velm_s47_8023E700(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023E700, kRomAddress, velm_s47_8023E700)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kSwingCounter] = 0;
    }
    if (k.work.counter[kWait] < k.work.counter[kLimit]) {
        k.work.counter[kWait] = static_cast<std::int16_t>(k.work.counter[kWait] + 1);
        return;
    }
    const auto a = static_cast<std::int16_t>(k.work.counter[kSwingCounter] + kSwingStep);
    k.work.counter[kSwingCounter] = a;
    const float c = k.cos(static_cast<float>(static_cast<double>(a) * k.constant(kSwingFactor)));
    k.work.target_scale = k.equation(site::kSwingShareSite, kSwingReach * c);
    k.object.rotation_x = kSwingCentre;
    k.object.rotation_x = k.equation(site::kSwingSite, k.wrap(kSwingCentre, -k.work.target_scale));
    if (a >= kSwingEnd) {
        k.object.rotation_x = kSwingRest;
        k.work.counter[kWait] = 0;
        k.work.counter[kSwingCounter] = 0;
    } else if (a == kSlamAt) {
        slam_if_player_near(k);
    }
}

void velm_s47_8023E8CC(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kPulserList, false);
    if (created != 0) {
        const StageObject k{rdram, ctx};
        work_of(k, created).counter[kLimit] = spawn_context(k).parameter[1];
    }
}

// After its wait it makes its group above itself and pulses its z scale for 20 frames, 1 + t and
// 1 - t in turn while t falls.
void velm_s47_8023E96C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023E96C, kRomAddress, velm_s47_8023E96C)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kPulseFrame] = 0;
        k.work.counter[kCleared] = 0;
        k.work.counter[kWait] = 0;
        k.work.target_scale = kPulseAmplitude;
    }
    if (k.work.counter[kWait] < k.work.counter[kLimit]) {
        k.work.counter[kWait] = static_cast<std::int16_t>(k.work.counter[kWait] + 1);
        return;
    }
    if (k.work.counter[kPulseFrame] == 0) {
        k.create_group(kPulseGroupList, {k.object.x, k.object.y + kPulseAbove, k.object.z}, k.object.rotation_y);
    }
    const auto n = static_cast<std::int16_t>(k.work.counter[kPulseFrame] + 1);
    k.work.counter[kPulseFrame] = n;
    const float t = k.work.target_scale;
    k.object.scale_z = k.equation(site::kPulseScaleSite, (n & 1) != 0 ? 1.0f + t : 1.0f - t);
    k.work.target_scale =
        k.equation(site::kPulseAmplitudeSite, static_cast<float>(static_cast<double>(t) - k.constant(kPulseStep)));
    if (n >= kPulseFrames) {
        k.work.target_scale = kPulseAmplitude;
        k.work.counter[kWait] = 0;
        k.work.counter[kPulseFrame] = 0;
    }
}

void velm_s47_8023EAC8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kShuttleList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn = spawn_context(k);
    const game::section03::velm_object_work w = work_of(k, created);
    const std::int16_t mode = spawn.parameter[1];
    w.counter[kLimit] = mode;
    if (mode == kShuttleMode) {
        w.counter[kLeg] = 1;
        w.value_float[kTargetX] = static_cast<float>(spawn.parameter[2].get());
        w.speed = kShuttleSpeed;
        w.value_float[kTargetHeight] = static_cast<float>(spawn.parameter[3].get());
    } else if (mode == kSpinnerMode) {
        w.counter[kLeg] = spawn.parameter[2];
    }
}

// Mode 1 shuttles between its creation point and its target in x and height, aiming anew at each
// end; mode 2 turns about its yaw by its step each frame.
void velm_s47_8023EBD8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023EBD8, kRomAddress, velm_s47_8023EBD8)) {
        return;
    }
    const std::int16_t mode = k.work.counter[kLimit];
    if (mode == kSpinnerMode) {
        k.object.rotation_y =
            k.equation(site::kSpinSite, k.wrap(k.object.rotation_y, static_cast<float>(k.work.counter[kLeg].get())));
        return;
    }
    if (mode != kShuttleMode) {
        return;
    }
    const auto home_x = static_cast<float>(k.work.home_x.get());
    const auto home_y = static_cast<float>(k.work.home_y.get());
    const bool homeward = k.work.counter[kLeg] != 0;
    const float ex = (homeward ? home_x : k.work.value_float[kTargetX]) - k.object.x;
    const float ey = (homeward ? home_y : k.work.value_float[kTargetHeight]) - k.object.y;
    if (ex * ex + ey * ey < k.work.speed * k.work.speed) {
        float dx = 0.0f;
        float dy = 0.0f;
        if (homeward) {
            k.work.counter[kLeg] = 0;
            dx = k.work.value_float[kTargetX] - k.object.x;
            dy = k.work.value_float[kTargetHeight] - k.object.y;
        } else {
            k.work.counter[kLeg] = 1;
            dx = home_x - k.object.x;
            dy = home_y - k.object.y;
        }
        k.work.heading = k.call().f12(dx).f14(0.0f).call_at(fn0::velm_atan2_deg360).f0();
        const float run = k.call().f12(dx * dx).call_at(fn0::velm_sqrtf).f0();
        k.work.pitch = k.call().f12(dy).f14(run).call_at(fn0::velm_atan2_deg_reverse).f0();
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

// The far end of the run on the axis the slider faces: x + p facing 90, z + p facing 0, x - p
// facing 270; none for any other yaw.
void velm_s47_8023EDC0(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSliderList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn = spawn_context(k);
    const game::section00::velm_object_record slider{k.mem(), created};
    const game::section03::velm_object_work w = work_of(k, created);
    w.counter[kWait] = spawn.parameter[1];
    const auto facing = guest_trunc_w(slider.rotation_y);
    const auto p = static_cast<float>(spawn.parameter[2].get());
    if (facing == 90) {
        w.counter[kLimit] = static_cast<std::int16_t>(guest_trunc_w(p + slider.x));
    } else if (facing == 0) {
        w.counter[kLimit] = static_cast<std::int16_t>(guest_trunc_w(p + slider.z));
    } else if (facing == 270) {
        w.counter[kLimit] = static_cast<std::int16_t>(guest_trunc_w(slider.x - p));
    }
}

// It counts to 100, slides at 10 a frame to its far end with its sound, turns back and stops on its
// creation point, where the count starts again.
void velm_s47_8023EF1C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023EF1C, kRomAddress, velm_s47_8023EF1C)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kCleared] = 0;
        k.start_sprite_anim(2, kSliderRestScript);
        k.work.heading = k.object.rotation_y;
    }
    const auto c = static_cast<std::int16_t>(k.work.counter[kWait] + 1);
    k.work.counter[kWait] = c;
    if (c == kSlideStart) {
        k.start_sprite_anim(2, kSliderMovingScript);
        k.work.speed = kSlideSpeed;
        k.play_sound_in(kSlideSoundSlot, kSlideSound);
    }
    if (c > kSlideStart) {
        slide_run(k);
        if (k.work.speed == 0.0f) {
            k.work.first_call = 0;
            k.work.counter[kWait] = 0;
        }
    }
    k.set_velocity_from_heading();
}
