// Section 27's figures: the twins' routines (twin_figure.cpp) over the section's records, with
// the walk-in stopping at depth 300 and the frames counted until all nine panels are won.
#include "game/section27/figure.h"

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_figure.h"

using namespace game::section27;

namespace section27_figure {

constexpr game::twin_throwing::FigureLayout kLayout{
    .rom = kRomAddress,
    .update = fn::velm_s27_figure_update,
    .face = fn::velm_s27_figure_face_cursor,
    .pose = fn::velm_s27_mini_801C4510,
    .loop = fn::velm_s27_figure_pose_loop,
    .face_routine = velm_s27_figure_face_cursor,
    .pose_routine = velm_s27_mini_801C4510,
    .loop_routine = velm_s27_figure_pose_loop,
    .players = kPlayers,
    .player_size = velm_s27_player_record::kSize,
    .rank = velm_s27_player_record::kResultRank,
    .throws = kThrows,
    .lanes = kLanePositions,
    .phase = kPhase,
    .counter = kPhaseCounter,
    .depth = 300.0f,
    .counts_elapsed = true,
    .loser_loops = 0x801C6F70,
    .winner_loops = 0x801C6F88,
    .figure = reg::s1,
    .index = reg::s0,
    .face_site = 0x2D0,
    .turn_site = 0x2E0,
};

}  // namespace section27_figure

void velm_s27_figure_face_cursor(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_face_cursor(rdram, ctx, section27_figure::kLayout);
}

void velm_s27_mini_801C4510(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_results_pose(rdram, ctx, section27_figure::kLayout);
}

void velm_s27_figure_pose_loop(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_pose_loop(rdram, ctx, section27_figure::kLayout);
}

void velm_s27_figure_update(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::figure_update(rdram, ctx, section27_figure::kLayout);
}
