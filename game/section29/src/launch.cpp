// Section 29's throw launch and aiming: the twins' routines (twin_launch.cpp) over the section's
// lanes and throw origins, 400 deep.
#include "game/section29/launch.h"

#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_launch.h"

using namespace game::section29;

namespace section29_launch {

constexpr game::twin_throwing::LaunchLayout kLayout{
    .rom = kRomAddress,
    .yaw = fn::velm_s29_aim_yaw,
    .pitch = fn::velm_s29_aim_pitch,
    .launch = fn::velm_s29_throw_launch,
    .yaw_routine = velm_s29_aim_yaw,
    .pitch_routine = velm_s29_aim_pitch,
    .players = kPlayers,
    .player_size = velm_s29_player_record::kSize,
    .throws = kThrows,
    .lanes = kLanePositions,
    .origins = kThrowOrigins,
    .depth = 400,
    .radians = kDegreesToRadians,
};

}  // namespace section29_launch

void velm_s29_aim_yaw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::aim_yaw(rdram, ctx, section29_launch::kLayout);
}

void velm_s29_aim_pitch(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::aim_pitch(rdram, ctx, section29_launch::kLayout);
}

void velm_s29_throw_launch(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::throw_launch(rdram, ctx, section29_launch::kLayout);
}
