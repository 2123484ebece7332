// The player on slopes. Uphill means within 90 degrees of the heading opposite to the ground
// normal's horizontal direction; the slide turns the player a tenth of the way toward uphill per
// tick, so that, facing away from its motion, it slides down the fall line.
#include "game/section03/player_slopes.h"

#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;
namespace angles = game::section03::player_angles;

namespace {

constexpr float kSteepSlope = 30.0f;
constexpr float kSlope = 15.0f;
constexpr float kSlideTurnShare = 10.0f;
constexpr double kSlideTurnCoefficient = 0.1;
// The state of the forward slide in which the model faces its motion.
constexpr std::int32_t kStateSlideFacingMotion = 12;

float ground_normal_x(const GuestMemory& mem) { return mem.f32(player_globals::kGroundPlane[0]); }
float ground_normal_z(const GuestMemory& mem) { return mem.f32(player_globals::kGroundPlane[2]); }

float uphill_heading(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_ground_uphill_heading).f0();
}

bool within_quarter_of_uphill(std::uint8_t* rdram, guest_context* ctx, float heading) {
    float a = uphill_heading(rdram, ctx) - heading;
    if (a < 0.0f) {
        a = a + 360.0f;
    }
    return a <= 90.0f || a >= 270.0f;
}

bool test(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
    return GuestCall{rdram, ctx}.call(routine).v0() != 0;
}

// One degree per tick (scaled to the slice) toward the ground's tilt, none within a degree of it.
float tilted_toward(std::uint8_t* rdram, guest_context* ctx, float angle, float tilt) {
    const float l = angles::wrap_add(rdram, ctx, tilt, -angle);
    float step = 0.0f;
    if (!(l < 1.0f || l > 359.0f)) {
        step = l < 180.0f ? 1.0f : -1.0f;
    }
    return angles::wrap_add(rdram, ctx, angle, velm_native_slice_scale_float(step));
}

}  // namespace

void velm_ground_uphill_heading(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    guest_return_f32(
        ctx, GuestCall{rdram, ctx}.f12(-ground_normal_x(mem)).f14(-ground_normal_z(mem)).call(velm_atan2_deg).f0());
}

void velm_ground_downhill_heading(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    guest_return_f32(
        ctx, GuestCall{rdram, ctx}.f12(ground_normal_x(mem)).f14(ground_normal_z(mem)).call(velm_atan2_deg).f0());
}

void velm_player_moving_uphill(std::uint8_t* rdram, guest_context* ctx) {
    const float heading = player_work(GuestMemory{rdram}).heading;
    guest_return(ctx, within_quarter_of_uphill(rdram, ctx, heading) ? 1 : 0);
}

void velm_player_facing_uphill(std::uint8_t* rdram, guest_context* ctx) {
    const float heading = player_object(GuestMemory{rdram}).rotation_y;
    guest_return(ctx, within_quarter_of_uphill(rdram, ctx, heading) ? 1 : 0);
}

void velm_player_slide_check(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int32_t slide = kNoSlide;
    if (player_params(mem).slippery != 0) {
        if (!test(rdram, ctx, velm_player_facing_uphill)) {
            slide = kSlideForward;
        } else if (!test(rdram, ctx, velm_player_moving_uphill)) {
            slide = kSlideBackward;
        } else {
            slide = player_work(mem).speed <= 0.0f ? kSlideBackward : kNoSlide;
        }
    }
    guest_return_s32(ctx, slide);
}

void velm_player_grip_forward(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const bool grip = player_params(mem).slippery == 0 && player_work(mem).speed >= 0.0f;
    guest_return(ctx, grip ? 1 : 0);
}

void velm_player_not_slippery(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, player_params(GuestMemory{rdram}).slippery == 0 ? 1 : 0);
}

void velm_player_slope_drift(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    if (params.slippery != 0) {
        params.surface_drift = kSlipperyDrift;
        return;
    }
    const float steepness = mem.f32(player_globals::kGroundSteepness);
    float drift = 0.0f;
    if (steepness > kSteepSlope) {
        drift = kSteepUphillDrift;
    } else if (steepness > kSlope) {
        drift = kUphillDrift;
    }
    params.surface_drift = drift;
    if (!test(rdram, ctx, velm_player_moving_uphill)) {
        params.surface_drift = 0.0f;
    }
}

void velm_player_slide_turn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const velm_object_record player = player_object(mem);
    float turn = 0.0f;
    if (mem.f32(player_globals::kGroundSteepness) != 0.0f) {
        turn = angles::turn_between(rdram, ctx, work.heading, uphill_heading(rdram, ctx)) / kSlideTurnShare;
    }
    if (velm_native_in_continuous_slice()) {
        turn = static_cast<float>(static_cast<double>(turn) * velm_native_approach_coefficient(kSlideTurnCoefficient) /
                                  kSlideTurnCoefficient);
    }
    work.heading = angles::wrap_add(rdram, ctx, work.heading, turn);
    player.rotation_y = player.state == kStateSlideFacingMotion ? static_cast<float>(work.heading)
                                                                : angles::wrap_add(rdram, ctx, work.heading, 180.0f);
    player.rotation_x = tilted_toward(rdram, ctx, player.rotation_x, mem.f32(player_globals::kGroundTiltX));
    player.rotation_z = tilted_toward(rdram, ctx, player.rotation_z, mem.f32(player_globals::kGroundTiltZ));
}

// A slide entered while moving downhill turns the player round with a negative speed, so that it
// keeps moving the same way.
void velm_player_slide_enter(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t slide = GuestCall{rdram, ctx}.call(velm_player_slide_check).s_v0();
    if (slide == kNoSlide) {
        guest_return(ctx, 0);
        return;
    }
    GuestCall{rdram, ctx}.call(slide == kSlideBackward ? velm_player_enter_slide_backward_start
                                                       : velm_player_enter_slide_forward_start);
    if (!test(rdram, ctx, velm_player_moving_uphill)) {
        const velm_player_work_block work = player_work(GuestMemory{rdram});
        work.heading = angles::wrap_add(rdram, ctx, work.heading, 180.0f);
        work.speed = -work.speed;
    }
    guest_return(ctx, 1);
}
