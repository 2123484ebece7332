// Section 27's frame: the twins' update, phase and leave routines (twin_frame.cpp) over the
// section's variables, with its six per-player routines, the last of them the player's panels.
#include "game/section27/frame.h"

#include "game/section27/addresses.h"
#include "game/section27/companion.h"
#include "game/section27/driver.h"
#include "game/section27/figure.h"
#include "game/section27/flight.h"
#include "game/section27/panels.h"
#include "game/section27/results.h"
#include "game/throwing_twins/twin_frame.h"

using namespace game::section27;

namespace section27_frame {

constexpr game::twin_throwing::FrameLayout kLayout{
    .rom = kRomAddress,
    .update = fn::velm_s27_mini_801C6844,
    .phases = fn::velm_s27_mini_801C378C,
    .leave = fn::velm_s27_leave,
    .phases_routine = velm_s27_mini_801C378C,
    .leave_routine = velm_s27_leave,
    .leave_countdown = kLeaveCountdown,
    .phase = kPhase,
    .counter = kPhaseCounter,
    .play_time = kPlayTime,
    .tie_flag = kTieFlag,
    .players = kPlayers,
    .player_size = static_cast<std::int32_t>(velm_s27_player_record::kSize),
    .rank = velm_s27_player_record::kResultRank,
    .computer = velm_s27_player_record::kComputer,
    .phase_table = 0x801C6F20,
    .dispatch_table = 0x801C6FC8,
    .voice_table = 0x801C6FE0,
    .message_mode = 2,
    .before_players = {0, nullptr},
    .per_player = {{{fn::velm_s27_figure_update, velm_s27_figure_update},
                    {fn::velm_s27_companion_update, velm_s27_companion_update},
                    {fn::velm_s27_lane_object_place, velm_s27_lane_object_place},
                    {fn::velm_s27_player_driver, velm_s27_player_driver},
                    {fn::velm_s27_throw_flight, velm_s27_throw_flight},
                    {fn::velm_s27_panels_turn, velm_s27_panels_turn}}},
    .play_finished = {fn::velm_s27_play_finished, velm_s27_play_finished},
    .ranking = {fn::velm_s27_mini_801C4070, velm_s27_mini_801C4070},
};

}  // namespace section27_frame

void velm_s27_leave(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_leave(rdram, ctx, section27_frame::kLayout);
}

void velm_s27_mini_801C378C(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_phases(rdram, ctx, section27_frame::kLayout);
}

void velm_s27_mini_801C6844(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_update(rdram, ctx, section27_frame::kLayout);
}
