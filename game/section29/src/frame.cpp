// Section 29's frame: the twins' update, phase and leave routines (twin_frame.cpp)
// over the section's variables, turning the shared panels once before the per-player routines.
#include "game/section29/frame.h"

#include "game/section29/addresses.h"
#include "game/section29/companion.h"
#include "game/section29/driver.h"
#include "game/section29/figure.h"
#include "game/section29/flight.h"
#include "game/section29/panels.h"
#include "game/section29/results.h"
#include "game/throwing_twins/twin_frame.h"

using namespace game::section29;

namespace section29_frame {

constexpr game::twin_throwing::FrameLayout kLayout{
    .rom = kRomAddress,
    .update = fn::velm_s29_mini_801C7508,
    .phases = fn::velm_s29_mini_801C378C,
    .leave = fn::velm_s29_leave,
    .phases_routine = velm_s29_mini_801C378C,
    .leave_routine = velm_s29_leave,
    .leave_countdown = kLeaveCountdown,
    .phase = kPhase,
    .counter = kPhaseCounter,
    .play_time = kPlayTime,
    .tie_flag = kTieFlag,
    .players = kPlayers,
    .player_size = static_cast<std::int32_t>(velm_s29_player_record::kSize),
    .rank = velm_s29_player_record::kResultRank,
    .computer = 0x12,
    .phase_table = 0x801C7CD0,
    .dispatch_table = 0x801C7D80,
    .voice_table = 0x801C7D98,
    .message_mode = 0,
    .before_players = {fn::velm_s29_panels_turn, velm_s29_panels_turn},
    .per_player = {{{fn::velm_s29_figure_update, velm_s29_figure_update},
                    {fn::velm_s29_companion_update, velm_s29_companion_update},
                    {fn::velm_s29_player_driver, velm_s29_player_driver},
                    {fn::velm_s29_throw_flight, velm_s29_throw_flight},
                    {fn::velm_s29_gain_countdown, velm_s29_gain_countdown},
                    {0, nullptr}}},
    .play_finished = {fn::velm_s29_play_finished, velm_s29_play_finished},
    .ranking = {fn::velm_s29_mini_801C47A8, velm_s29_mini_801C47A8},
};

}  // namespace section29_frame

void velm_s29_leave(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_leave(rdram, ctx, section29_frame::kLayout);
}

void velm_s29_mini_801C378C(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_phases(rdram, ctx, section29_frame::kLayout);
}

void velm_s29_mini_801C7508(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::frame_update(rdram, ctx, section29_frame::kLayout);
}
