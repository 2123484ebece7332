#pragma once
// What the twin main-creature overlays (sections 34 and 38) share: each holds one main creature with
// a gauge, two companions hanging under it, body segments of its own kind and a cast of subordinate
// kinds. The two sections run the same routines at their own addresses, with their own data; a
// routine written here once takes the section's constants from its `TwinCreatureSection`, and the
// section's own host function at its address only hands them over. The routines that are one
// routine in both sections (and in the other creature overlays) stand here by their own names and
// are listed at each section's addresses.

#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

// The creature's hit-point routine: the record's hit points less one, returned; 0 when none were
// left (nothing stored).
void velm_s34_lose_hit_point(std::uint8_t* rdram, guest_context* ctx);
// The creature's message routine: hits on the creature and on its children, the block bytes that
// shield the parts not hit, and the phase requests its states serve.
void velm_s34_k410_message(std::uint8_t* rdram, guest_context* ctx);
// The end routine of a child in its state 10: destroyed once its parent has let it go.
void velm_current_object_destroy_on_marker(std::uint8_t* rdram, guest_context* ctx);
// Contact codes 0 and 3 defeat the current object (state 10, no flash); the others change nothing.
void velm_current_object_contact_defeat(std::uint8_t* rdram, guest_context* ctx);
// As velm_current_object_contact_defeat, and the first-frame flag cleared too.
void velm_current_object_contact_defeat_reset(std::uint8_t* rdram, guest_context* ctx);
// A companion's state 12: it rides on the creature, without hanging under it, until the creature
// lets it go, and is then destroyed.
void velm_s34_companion_follow_parent(std::uint8_t* rdram, guest_context* ctx);

namespace game::stage_overlays {

// A routine of the section: its guest address and, once translated, its host function; a routine
// still pending is reached at its address.
struct TwinRoutine {
    std::uint32_t address;
    guest_func translated;
};

// How a companion attacks on its own: section 34's companion 0 circles in to 600 firing volleys,
// its companion 1 circles out to 800, waits and charges on command; section 38's companions side
// step, aim and fire.
enum class TwinAttack { kClosingOrbit, kOuterOrbit, kSideStep };

// What a companion of the creature holds in its section.
struct TwinCompanion {
    TwinRoutine behaviour;
    // The routines of states 1, 2, 3, 4, 10, 11 and 12.
    std::array<TwinRoutine, 7> states;
    // How far under the parent's height it hangs.
    float depth;
    // Its sprite part slots from 2 on, and its three script sets (12 bytes a script).
    std::uint32_t sprite_slots;
    std::uint32_t first_scripts;
    std::uint32_t request_10_scripts;
    std::uint32_t request_11_scripts;
    // Section 34's companions take the parent's animation 0, held, when they attach.
    bool attaches_with_animation;

    // The attack run: how it attacks, its turn and climb as it drops off, section 38's side-step
    // heading and first aim count, the orbit's argument factor and snap windows (doubles: the first
    // window's upper and lower bound, then the second's), the wobble factor (a double), the
    // projectiles' list and the sites (the orbit's radius, angle, x and z; the charge's wobble
    // heading, turn-back yaw, turn-back speed and yaw; section 38's aim heading and yaw).
    TwinAttack attack;
    float drop_turn;
    float drop_climb;
    float side_step_heading;
    std::int16_t first_aim_count;
    std::uint32_t orbit_factor;
    std::array<std::uint32_t, 4> snap_windows;
    std::uint32_t wobble_factor;
    std::uint32_t projectile_list;
    std::array<std::uint32_t, 4> orbit_sites;
    std::array<std::uint32_t, 4> charge_sites;
    std::array<std::uint32_t, 2> aim_sites;

    // Its end: the effect scale factors (doubles) of its smoke while it is shot down and while it
    // smolders, the sites of the sinking height and of the height shaken about it, and whether it
    // sinks only once its second animation has ended too (companion 0).
    std::uint32_t shot_down_factor;
    std::uint32_t smolder_factor;
    std::uint32_t sink_site;
    std::uint32_t sink_shake_site;
    bool sinks_after_second_animation;

    // Its return (state 3): whether it pauses before it climbs (companion 0), the height it is put
    // back at above the arena, the height its descent eases toward, the height at or below which
    // it has arrived and the one it is then set to, the descent's factor (a double), the sites of
    // the climb speed and of the descent's height, and the frame test of its re-attach (0: none,
    // companion 0). Its solo role (state 4): the animation its burst plays and whether it moves
    // with the creature and answers its sub-states 7 and 8 (companion 1).
    bool pauses_before_return;
    float reentry_height;
    float descent_goal;
    float arrival_limit;
    float arrival_height;
    std::uint32_t descent_factor;
    std::uint32_t climb_site;
    std::uint32_t descent_site;
    std::uint32_t reattach_frame_test;
    std::int16_t solo_burst_animation;
    bool solo_moves;
};

// Section 34's swing: its factors (doubles) of the height and the pitch from either start side and
// of the roll about either centre, and its sites.
struct SwingFactors {
    std::uint32_t height_positive;
    std::uint32_t pitch_positive;
    std::uint32_t height_negative;
    std::uint32_t pitch_negative;
    std::uint32_t roll_behind;
    std::uint32_t roll_ahead;
};
struct SwingSites {
    std::uint32_t yaw;
    std::uint32_t angle_from_positive;
    std::uint32_t height_from_positive;
    std::uint32_t yaw_turned_positive;
    std::uint32_t angle_from_negative;
    std::uint32_t height_from_negative;
    std::uint32_t rotation_x;
    std::uint32_t x;
    std::uint32_t z;
    std::uint32_t z_centre_ahead;
    std::uint32_t yaw_turned_ahead;
    std::uint32_t z_centre_behind;
    std::uint32_t rotation_z;
};

// One twin section: its number, cartridge address and code, and the addresses and data of each of
// its routines written here.
struct TwinCreatureSection {
    std::uint32_t number;
    std::uint32_t rom;
    std::uint32_t code_start;
    std::uint32_t code_end;

    // The creature's frame, its jump over states 1 to 100, the routines of states 1 to 11 and of
    // the body segment (state 100).
    TwinRoutine frame;
    JumpTable frame_states;
    std::array<TwinRoutine, 11> states;
    TwinRoutine segment;

    // The spawn routine: the event flag that keeps the creature away, its list, its companions'
    // lists and the sprite scripts of its parts 2 to 5; section 38's creature is raised to 330 and
    // summons its satellites in state 1 before it roams.
    std::uint32_t spawn_flag;
    std::uint32_t creature_list;
    std::array<std::uint32_t, 2> companion_lists;
    std::uint32_t creature_scripts;
    bool summons_first;
    // Section 38's summon: the index factor (a double) and the satellites' list.
    std::uint32_t summon_factor;
    std::uint32_t summon_list;

    // State 2: the corner run's sub-steps, the stride acceleration (a double), the trail list and
    // the two speed sites.
    JumpTable corner_steps;
    std::uint32_t stride_acceleration;
    std::uint32_t trail_list;
    std::uint32_t stride_site;
    std::uint32_t corner_site;

    // State 3: the turn factor (a double), the two sprite script sets, the debris list, the speed
    // sites of the charge and the slowing, and section 38's sites of the turn's heights (325 and 335),
    // its heading and the yaw at the frame's end (0 where the section has none).
    std::uint32_t charge_turn_factor;
    std::uint32_t charge_scripts;
    std::uint32_t slowing_scripts;
    std::uint32_t debris_list;
    std::uint32_t charge_speed_site;
    std::uint32_t slowing_speed_site;
    std::uint32_t turn_low_height_site;
    std::uint32_t turn_high_height_site;
    std::uint32_t turn_heading_site;
    std::uint32_t charge_yaw_site;

    // State 4: the lists of child 4 (the diver) and child 5 (the object below the creature), the frame
    // test of the launch, section 38's sites of the turn (0 where none) and its waking of the
    // satellites.
    std::uint32_t diver_list;
    std::uint32_t below_list;
    std::uint32_t launch_frame_test;
    std::uint32_t launch_heading_site;
    std::uint32_t launch_yaw_site;
    bool launch_wakes_satellites;

    // State 5: its sub-steps, the descent's easing (a double), the list of children 2 and 3, the
    // dropped objects' list, the fly-off's frame test and the descent's height site; the circle's
    // factor (a double) and sites (section 34's orbit, section 38's circling: the radius, shrinking
    // in section 38, and its growth there, the angle, x and z, section 38's yaw); section 34's orbit
    // end windows (doubles: the high and low bound toward 90, then toward 270), its swing's turn
    // factor and argument factor (doubles), the turn's yaw site and the swing's factors and sites.
    JumpTable flight_steps;
    std::uint32_t flight_easing;
    std::uint32_t flight_children_list;
    std::uint32_t dropped_list;
    std::uint32_t fly_off_frame_test;
    std::uint32_t flight_height_site;
    std::uint32_t orbit_factor;
    std::uint32_t orbit_radius_site;
    std::uint32_t circle_grow_site;
    std::uint32_t orbit_angle_site;
    std::uint32_t orbit_x_site;
    std::uint32_t orbit_z_site;
    std::uint32_t circle_yaw_site;
    std::array<std::uint32_t, 4> orbit_windows;
    std::uint32_t swing_turn_factor;
    std::uint32_t swing_factor;
    std::uint32_t swing_turn_yaw_site;
    SwingFactors swing_factors;
    SwingSites swing_sites;

    // State 6: its sub-steps, the sink's easing factor (a double), the object made at height 100,
    // section 34's list of child 3 (0: section 38 makes none), the released children's list, section
    // 38's release by turns with its index factor (a double), the sites (the tip, 0 where none; the
    // climb, the sink, the shake) and the drop's frame test.
    JumpTable rise_steps;
    std::uint32_t rise_easing;
    std::uint32_t rise_object_list;
    std::uint32_t rise_child_3_list;
    std::uint32_t release_list;
    bool timed_release;
    std::uint32_t release_factor;
    std::uint32_t rise_tip_site;
    std::uint32_t rise_climb_site;
    std::uint32_t rise_sink_site;
    std::uint32_t rise_shake_site;
    std::uint32_t rise_drop_frame_test;

    // State 100: the segment's four sprite scripts, its scale factor (a double) and its twelve copy
    // sites (position, rotation, saved position, saved rotation; x, y, z each).
    std::uint32_t segment_scripts;
    std::uint32_t segment_scale;
    std::array<std::uint32_t, 12> segment_sites;

    // Kind 413 and its twin.
    TwinRoutine one_shot;

    // The diver: its behaviour and state-1 routine, its five sprite scripts, the shrink and growth
    // steps (doubles), its trail list, its sites (the arc's pitch, the shrink, the growth, the last
    // pitch) and its landing's frame test.
    TwinRoutine diver;
    TwinRoutine diver_arc;
    std::uint32_t diver_scripts;
    std::uint32_t diver_shrink_step;
    std::uint32_t diver_growth_step;
    std::uint32_t diver_trail_list;
    std::uint32_t diver_pitch_site;
    std::uint32_t diver_shrink_site;
    std::uint32_t diver_growth_site;
    std::uint32_t diver_last_pitch_site;
    std::uint32_t diver_landing_frame_test;

    std::array<TwinCompanion, 2> companions;

    // States 10 and 11: whether the hand-over to the defeat clears the creature's hit flash
    // (section 34), the tremble's height sites (up, down; 0 where none), the smoke's and the
    // bursts' lists the creature and its companions make as they end, the defeat's effect scale
    // factor (a double) and its sites (the shaken height, the sinking base height, the tilt).
    bool tremble_clears_flash;
    std::uint32_t tremble_up_site;
    std::uint32_t tremble_down_site;
    std::uint32_t smoke_list;
    std::uint32_t burst_list;
    std::uint32_t defeat_factor;
    std::uint32_t defeat_height_site;
    std::uint32_t defeat_base_site;
    std::uint32_t defeat_tilt_site;
    // Section 38's companions stop as they start their return.
    bool return_stops;

    // State 9, the final cycle: its sub-steps, the climb's brake, the dive's height and speed
    // factors and the sway's angle factor (doubles), the list of the pairs dropped while swaying,
    // and its sites (the climb speed; section 38's heading and yaw as it faces the player, 0 in
    // section 34; the tilt; the dive's height and speed; section 38's dive tilt; the yaw when
    // stopped, spinning back and swaying). Its tail is the creature's list, the objects it releases
    // are the charge's debris, its sprites the charge's and the slowing's, and what it drops while
    // stopped the roam's trail.
    JumpTable final_steps;
    std::uint32_t final_climb_brake;
    std::uint32_t final_dive_height;
    std::uint32_t final_dive_speed;
    std::uint32_t final_sway_factor;
    std::uint32_t final_pair_list;
    std::uint32_t final_climb_site;
    std::uint32_t final_heading_site;
    std::uint32_t final_yaw_site;
    std::uint32_t final_tilt_site;
    std::uint32_t final_dive_height_site;
    std::uint32_t final_dive_speed_site;
    std::uint32_t final_dive_tilt_site;
    std::uint32_t final_stopped_yaw_site;
    std::uint32_t final_spin_yaw_site;
    std::uint32_t final_sway_yaw_site;

    // State 7, the track pursuit: its sub-steps; section 34's list of the two satellites it lands
    // with (section 38 restarts or makes all four from its summon's list and sends them off whenever
    // its cycle restarts); the state the satellites are awaited in; the list of children 10 and 11;
    // the sites of the height taken from companion 0, of the shake and (section 38) of the turn,
    // and the frame test of the move back. Child 5 comes from the launch's list below the creature.
    JumpTable pursuit_steps;
    std::uint32_t pursuit_satellite_list;
    bool pursuit_wakes_satellites;
    std::int32_t pursuit_satellite_state;
    std::uint32_t pursuit_pair_list;
    std::uint32_t pursuit_height_site;
    std::uint32_t pursuit_shake_site;
    std::uint32_t pursuit_turn_site;
    std::uint32_t pursuit_back_frame_test;

    // State 8, the weaving run: its sub-steps; the run's top speed and speed-up, its swing (the
    // phase factor, a double, and the amplitude), the speeds after a stop and toward the middle;
    // the list of the middle's children; the spin's decay and approach factors and section 38's
    // damping while it faces the player (doubles; 0: none); the drop's frame test; and the sites
    // (the shake; the speed-up; section 38's weave heading and yaw; the yaw and heading with 360
    // made 0; section 38's turns toward the middle and the player; the slowing; the spin rate,
    // section 38's damping, the spin's yaw; section 38's heading and yaw facing the player again).
    // Its pairs come from the pursuit's list, child 5 from the launch's.
    JumpTable weave_steps;
    float weave_speed_limit;
    float weave_speed_step;
    std::uint32_t weave_factor;
    float weave_amplitude;
    float speed_after_stop;
    float middle_speed;
    std::uint32_t middle_list;
    std::uint32_t spin_decay;
    std::uint32_t spin_approach;
    std::uint32_t spin_damp;
    std::uint32_t weave_drop_frame_test;
    std::uint32_t weave_shake_site;
    std::uint32_t weave_speed_site;
    std::uint32_t weave_heading_site;
    std::uint32_t weave_yaw_site;
    std::uint32_t weave_yaw_360_site;
    std::uint32_t weave_heading_360_site;
    std::uint32_t weave_middle_yaw_site;
    std::uint32_t weave_player_heading_site;
    std::uint32_t weave_player_yaw_site;
    std::uint32_t weave_slow_site;
    std::uint32_t spin_rate_site;
    std::uint32_t spin_damp_site;
    std::uint32_t spin_yaw_site;
    std::uint32_t face_heading_site;
    std::uint32_t face_yaw_site;
};

// The creature's states and the companions', as their routines set them.
namespace twin_state {
inline constexpr std::int32_t kSummon = 1;
inline constexpr std::int32_t kRoam = 2;
inline constexpr std::int32_t kCharge = 3;
inline constexpr std::int32_t kLaunch = 4;
inline constexpr std::int32_t kArenaFlight = 5;
inline constexpr std::int32_t kRise = 6;
inline constexpr std::int32_t kTrackPursuit = 7;
inline constexpr std::int32_t kWeavingRun = 8;
inline constexpr std::int32_t kFinalCycle = 9;
inline constexpr std::int32_t kTremble = 10;
inline constexpr std::int32_t kDefeat = 11;
inline constexpr std::int32_t kSegment = 100;
}  // namespace twin_state

// The routines written once for both sections, each on its section's constants.
void twin_creature_frame(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_spawn(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_summon(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_roam(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_charge(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_arena_flight(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_launch(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_rise(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_segment(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_track_pursuit(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_weaving_run(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_final_cycle(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_tremble(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_creature_defeat(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_one_shot_update(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_diver_update(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_diver_arc(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx);
void twin_companion_update(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx);
void twin_companion_attack(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx);
void twin_companion_attached(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                             guest_context* ctx);
void twin_companion_return(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx);
void twin_companion_solo(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                         guest_context* ctx);
void twin_companion_shot_down(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                              guest_context* ctx);
void twin_companion_smolder(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                            guest_context* ctx);

}  // namespace game::stage_overlays
