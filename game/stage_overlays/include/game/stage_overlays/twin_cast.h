#pragma once
// The twin creature overlays' small kinds (sections 34 and 38): the side pieces a parent holds
// beside itself, the tethered effect and the glow that ride on their parents, the seeker shot,
// the straight shot and the ground runner, the puffs and debris, the bursts and the sized
// one-shots. Each section runs them at its own addresses on its own data (`TwinCast`); the state
// routines that are one routine in both sections stand here by their names and are listed at each
// section's addresses.

#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_context.h"

#include <cstdint>

// The tethered effect's state 1: its variant's animation once, held, turning with its parent.
void velm_s34_k415_play(std::uint8_t* rdram, guest_context* ctx);
// The ground runner's state 1: along its yaw at 20 until its next step is blocked.
void velm_s34_k419_run(std::uint8_t* rdram, guest_context* ctx);
// The side piece's state 2: the closing animation, then the release wait.
void velm_s34_k420_close(std::uint8_t* rdram, guest_context* ctx);
// The fixed side piece's state 1: animation 0 and straight into the release wait.
void velm_s34_k421_settle(std::uint8_t* rdram, guest_context* ctx);
// The seeker shot's end: an effect at scale 2 with sound 210, then destroyed.
void velm_s34_k422_burst(std::uint8_t* rdram, guest_context* ctx);
// The straight shot's state 1: along its yaw and pitch at 40 until it is down at height 0.
void velm_s34_k424_flight(std::uint8_t* rdram, guest_context* ctx);

namespace game::stage_overlays {

// Where the final burst takes the party once the creature is gone: section 34 to area 370,
// section 38 (after event flag 127) to the destination its area's record names.
enum class TwinFinalDestination { kArea370, kAreaRecordDestination };

// One section's addresses and data of its small kinds.
struct TwinCast {
    std::uint32_t number;
    std::uint32_t rom;

    // The side piece: its behaviour, show state and the show's frame test; the fixed side piece.
    TwinRoutine side_piece;
    TwinRoutine side_piece_show;
    std::uint32_t show_frame_test;
    TwinRoutine fixed_side_piece;

    // The tethered effect; the glow with its states, part-2 script, growth and shrink steps
    // (doubles) and the sites of both.
    TwinRoutine tethered;
    TwinRoutine glow;
    TwinRoutine glow_fade_in;
    TwinRoutine glow_fade_out;
    std::uint32_t glow_script;
    std::uint32_t glow_growth;
    std::uint32_t glow_shrink;
    std::uint32_t glow_growth_site;
    std::uint32_t glow_shrink_site;

    // The shots: the seeker's behaviour, flight and script and the sites of its heading and of its
    // yaw (0: the yaw takes the heading's value without a site); the straight shot; the runner.
    TwinRoutine seeker;
    TwinRoutine seeker_flight;
    std::uint32_t seeker_script;
    std::uint32_t seeker_heading_site;
    std::uint32_t seeker_yaw_site;
    TwinRoutine straight_shot;
    TwinRoutine ground_runner;

    // The puff: its part shrink and object growth steps (doubles) and the sites of the part scale
    // and the object scale on x, z and y, in the order of the stores.
    TwinRoutine puff;
    std::uint32_t puff_shrink;
    std::uint32_t puff_growth;
    std::uint32_t puff_part_scale_site;
    std::uint32_t puff_scale_x_site;
    std::uint32_t puff_scale_z_site;
    std::uint32_t puff_scale_y_site;

    // The debris: its behaviour, fall and the tip's site.
    TwinRoutine debris;
    TwinRoutine debris_fall;
    std::uint32_t debris_tip_site;

    // The burst: its part-2 script, shrink step (a double), scale site and the final one's
    // destination; the sized one-shot and its scale factor (a double).
    TwinRoutine burst;
    std::uint32_t burst_script;
    std::uint32_t burst_shrink;
    std::uint32_t burst_scale_site;
    TwinFinalDestination final_destination;
    TwinRoutine sized_one_shot;
    std::uint32_t sized_factor;
};

// The behaviour and state routines written once for both sections, each on its section's data.
void twin_side_piece_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_side_piece_show(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_fixed_side_piece_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_tethered_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_glow_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_glow_fade_in(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_glow_fade_out(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_seeker_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_seeker_flight(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_straight_shot_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_ground_runner_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_puff_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_debris_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_debris_fall(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_burst_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);
void twin_sized_one_shot_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::stage_overlays
