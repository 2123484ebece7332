// Section 29's figures: the twins' routines (twin_figure.cpp) over the section's
// records, with the walk-in stopping at depth 400.
#include "game/section29/figure.h"

#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_figure.h"

using namespace game::section29;

namespace section29_figure {

constexpr game::twin_throwing::FigureLayout kLayout{
    .rom = kRomAddress,
    .update = fn::velm_s29_figure_update,
    .face = fn::velm_s29_figure_face_cursor,
    .pose = fn::velm_s29_mini_801C4BA0,
    .loop = fn::velm_s29_figure_pose_loop,
    .face_routine = velm_s29_figure_face_cursor,
    .pose_routine = velm_s29_mini_801C4BA0,
    .loop_routine = velm_s29_figure_pose_loop,
    .players = kPlayers,
    .player_size = velm_s29_player_record::kSize,
    .rank = velm_s29_player_record::kResultRank,
    .throws = kThrows,
    .lanes = kLanePositions,
    .phase = kPhase,
    .counter = kPhaseCounter,
    .depth = 400.0f,
    .counts_elapsed = false,
    .loser_loops = 0x801C7D20,
    .winner_loops = 0x801C7D38,
    .figure = reg::s0,
    .index = reg::s1,
    .face_site = 0x2BC,
    .turn_site = 0x2C8,
};

}  // namespace section29_figure

void velm_s29_figure_face_cursor(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_face_cursor(rdram, ctx, section29_figure::kLayout);
}

void velm_s29_mini_801C4BA0(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_results_pose(rdram, ctx, section29_figure::kLayout);
}

void velm_s29_figure_pose_loop(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_pose_loop(rdram, ctx, section29_figure::kLayout);
}

void velm_s29_figure_update(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_update(rdram, ctx, section29_figure::kLayout);
}
