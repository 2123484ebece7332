// Section 27's throw launch and aiming: the twins' routines (twin_launch.cpp) over the section's
// lanes and throw origins, 300 deep.
#include "game/section27/launch.h"

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_launch.h"

using namespace game::section27;

namespace section27_launch {

constexpr game::twin_throwing::LaunchLayout kLayout{
    .rom = kRomAddress,
    .yaw = fn::velm_s27_aim_yaw,
    .pitch = fn::velm_s27_aim_pitch,
    .launch = fn::velm_s27_throw_launch,
    .yaw_routine = velm_s27_aim_yaw,
    .pitch_routine = velm_s27_aim_pitch,
    .players = kPlayers,
    .player_size = velm_s27_player_record::kSize,
    .throws = kThrows,
    .lanes = kLanePositions,
    .origins = kThrowOrigins,
    .depth = 300,
    .radians = kDegreesToRadians,
};

}  // namespace section27_launch

void velm_s27_aim_yaw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::aim_yaw(rdram, ctx, section27_launch::kLayout);
}

void velm_s27_aim_pitch(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::aim_pitch(rdram, ctx, section27_launch::kLayout);
}

void velm_s27_throw_launch(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::throw_launch(rdram, ctx, section27_launch::kLayout);
}
