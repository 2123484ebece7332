#pragma once
// The players' figures, whose code is one in both twins: each section hands the four routines its
// addresses, records and sites and runs them at its own addresses.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct FigureLayout {
    std::uint32_t rom;
    std::uint32_t update;
    std::uint32_t face;
    std::uint32_t pose;
    std::uint32_t loop;
    guest_func face_routine;
    guest_func pose_routine;
    guest_func loop_routine;
    std::uint32_t players;
    std::uint32_t player_size;
    std::int32_t rank;
    std::uint32_t throws;
    std::uint32_t lanes;
    std::uint32_t phase;
    std::uint32_t counter;
    // Where the walk-in stops, and the cursor's distance the heading is taken over.
    float depth;
    // Section 27 counts the frames until all nine panels are won.
    bool counts_elapsed;
    std::uint32_t loser_loops;
    std::uint32_t winner_loops;
    // The saved registers of the figure record and of the player index.
    unsigned figure;
    unsigned index;
    // The offsets of the heading stores (toward the cursor, turning) and of the depth store.
    std::uint32_t face_site;
    std::uint32_t turn_site;
};

// a0 player p.
void figure_update(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout);
// a0 player p -> f0 the heading toward the cursor; without a cursor the figure's own heading.
void figure_face_cursor(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout);
// a0 the figure, a1 its player record: the results pose and its loop frame.
void figure_results_pose(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout);
// a0 the figure, a1 its player record: the pose held or looped once it ends.
void figure_pose_loop(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout);

}  // namespace game::twin_throwing
