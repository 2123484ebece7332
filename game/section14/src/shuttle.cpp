// Section 14's shuttle, kind 520.
#include "game/section14/shuttle.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section14/addresses.h"
#include "game/section14/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section14;
using game::stage_overlays::StageObject;

namespace {

// Work: the pulse angle (+0x34), the leg (+0x42: 1 bound for the creation point, 0 for the far
// point), the shuttle switch (+0x44) and the far point's x and y (+0x74, +0x78).
constexpr std::uint32_t kPulseAngle = 0;
constexpr std::uint32_t kLeg = 7;
constexpr std::uint32_t kShuttling = 8;
constexpr std::uint32_t kFarX = 11;
constexpr std::uint32_t kFarY = 12;
constexpr std::int16_t kBoundHome = 1;
constexpr std::int16_t kBoundFar = 0;
constexpr float kShuttleSpeed = 10.0f;
constexpr float kPulseStep = 5.0f;

struct PlanePoint {
    float x;
    float y;
};

PlanePoint home_point(const StageObject& k) {
    return {static_cast<float>(k.work.home_x), static_cast<float>(k.work.home_y)};
}

PlanePoint far_point(const StageObject& k) { return {k.work.value_float[kFarX], k.work.value_float[kFarY]}; }

// One step toward the leg's end; within one step of it (closer than the speed, so the end need not
// be met exactly) the leg turns and the heading and pitch aim at the other end, in the x-y plane.
void shuttle_step(const StageObject& k) {
    namespace fn0 = game::section00::fn;
    const PlanePoint target = k.work.counter[kLeg] != kBoundFar ? home_point(k) : far_point(k);
    float dx = target.x - k.object.x;
    float dy = target.y - k.object.y;
    const float speed = k.work.speed;
    if (dx * dx + dy * dy < speed * speed) {
        const bool to_far = k.work.counter[kLeg] != kBoundFar;
        k.work.counter[kLeg] = to_far ? kBoundFar : kBoundHome;
        const PlanePoint next = to_far ? far_point(k) : home_point(k);
        dx = next.x - k.object.x;
        dy = next.y - k.object.y;
        k.work.heading = k.call().f12(dx).f14(0.0f).call_at(fn0::velm_atan2_deg360).f0();
        const float run = game::section00::hardware_sqrt(k.rdram(), k.context(), dx * dx);
        k.work.pitch = k.call().f12(dy).f14(run).call_at(fn0::velm_atan2_deg_reverse).f0();
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
}

}  // namespace

void velm_s14_8023DBAC(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kShuttleList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const game::section00::velm_object_record m{k.mem(), created};
    const game::section03::velm_object_work w{k.mem(), m.work};
    const std::int16_t shuttling = spawn.parameter[1];
    if (shuttling != 0) {
        w.counter[kShuttling] = shuttling;
        w.counter[kLeg] = kBoundHome;
        w.value_float[kFarX] = static_cast<float>(spawn.parameter[2]);
        w.speed = kShuttleSpeed;
        w.value_float[kFarY] = static_cast<float>(spawn.parameter[3]);
    } else {
        w.counter[kShuttling] = 0;
    }
    k.start_animation(created, 0);
}

// The pulse: part 0's scale follows |sin| of an angle stepping 5 degrees a frame, so it repeats
// every 72 frames.
void velm_s14_8023DCA4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kPulseAngle] = 0;
        k.work.target_scale = 0.0f;
    }
    const auto a =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kPulseAngle]), kPulseStep)));
    k.work.counter[kPulseAngle] = a;
    const auto argument = static_cast<float>(static_cast<double>(a) * k.constant(kPulseAngleFactor));
    float s = k.sin(argument);
    if (s < 0.0f) {
        s = -k.sin(argument);
    }
    k.work.target_scale =
        k.equation(site::kPulseScaleSite,
                   static_cast<float>(static_cast<double>(s) * k.constant(kPulseScale) + k.constant(kPulseOffset)));
    k.set_scale(k.work.target_scale);
}

// The growth from the pulse's last scale by E5 a frame while below E4, then full size.
void velm_s14_8023DE04(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
    }
    const float e = k.work.target_scale;
    const float grown = k.constant(kGrowthEnd) > static_cast<double>(e)
                            ? static_cast<float>(static_cast<double>(e) + k.constant(kGrowthStep))
                            : 1.0f;
    k.work.target_scale = k.equation(site::kGrowthScaleSite, grown);
    k.set_scale(k.work.target_scale);
}

void velm_s14_8023DEA4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023DEA4, kRomAddress, velm_s14_8023DEA4)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kStateFirst) {
        k.call().call(velm_s14_8023DCA4);
    } else if (k.object.state == kShuttleGrowing) {
        k.call().call(velm_s14_8023DE04);
    }
    if (k.work.counter[kShuttling] != 0) {
        shuttle_step(k);
    }
}
