#pragma once
// Steps the walkers of section 32 share (kinds 283, 293 and 295): the distance walked, the block
// that restarts the turn standing, the ground placement, the turn by a random angle in 10-degree
// steps, and the child held at the walker's own place.

#include "game/stage_overlays/enemy_frame.h"

#include <cstddef>
#include <cstdint>

namespace game::section32 {

// The walkers' counters in the work block.
inline constexpr std::size_t kDistance = 0;    // +0x34, whole units walked
inline constexpr std::size_t kBlockLatch = 1;  // +0x36, 1 after a block restarted the turn
inline constexpr std::size_t kTurnMode = 2;    // +0x38
inline constexpr std::size_t kTurnLimit = 3;   // +0x3A, degrees
inline constexpr std::size_t kTurnStep = 4;    // +0x3C, +10 or -10 degrees
inline constexpr std::size_t kTurned = 4;      // value +0x58, degrees turned so far
inline constexpr std::size_t kTurnFrom = 5;    // value +0x5C, the heading the turn started from

// Work +0x38: the turn standing or while walking.
enum TurnMode : std::int16_t { kTurnStanding = 0, kTurnWalking = 1 };

// The distance counter moved on by the speed, truncated to whole units.
void walk_distance(const game::stage_overlays::EnemyKind& k);
// The turn state's set-up after the velocity and the animation: nothing turned yet, the start
// heading and yaw, the step
// drawn (+10 or, on a nonzero draw, -10), then the limit and speed of the turn mode.
void start_turn(const game::stage_overlays::EnemyKind& k);

struct TurnSites {
    std::uint32_t turned;
    std::uint32_t heading;
    std::uint32_t yaw;
};
// One step of the turn: the degrees turned, the heading and the yaw.
void turn_step(const game::stage_overlays::EnemyKind& k, const TurnSites& s);
// True once the degrees turned reach the limit; the heading is then left at the start heading plus
// the limit (plus 360 minus the limit for a negative step).
bool turn_complete(const game::stage_overlays::EnemyKind& k);

// The obstacle test 70 ahead of the object raised by `offset`: a block while the latch is clear
// restarts the turn standing (entering state 1 where `enter_turn`); the first frame without one
// clears the latch.
void handle_block(const game::stage_overlays::EnemyKind& k, game::stage_overlays::FramePoint offset, bool enter_turn);
// The object set on the floor under its next position.
void place_on_ground(const game::stage_overlays::EnemyKind& k);

// The object's own place through the matrices of its frame.
game::stage_overlays::FramePoint own_place(const game::stage_overlays::EnemyKind& k);
// Child 0 of `list` created at the object's own place, given the axis order (2, 0, 1), where child
// slot 0 is free; and released without being destroyed where it is taken.
void hold_child(const game::stage_overlays::EnemyKind& k, std::uint32_t list);
void release_child(const game::stage_overlays::EnemyKind& k);

}  // namespace game::section32
