#pragma once
// The thrown object's flight, whose code is one in both twins: the routine's frame, the tests that a
// throw is in flight and its object in use, and the flight step, a straight line at the launch's
// speed, yaw and pitch laid out around the section's store sites. Only the landing is each
// section's own.

#include "game/minigame_recording.h"

#include <cstdint>

namespace game::twin_throwing {

// The step of the thrown object in s1 with its work block in s0, from `start`; the velocity's
// three stores and the place's three follow at the section's sites from `first_site` on, each
// as far from the first as in the other twin. `radians` is the section's degree-to-radian f64;
// the frame keeps two words free at `scratch` from sp.
void flight_step(game::recording::RecordedRoutine& r, std::uint32_t routine, std::uint32_t start,
                 std::uint32_t first_site, std::uint32_t radians, std::int32_t scratch);

// A section's addresses of the flight routine: the routine, where its flight step and the step's
// first store site lie in it, where every path returns, the section's throw records (8 bytes a
// player) and its degree-to-radian f64.
struct ThrowFlightLayout {
    std::uint32_t routine;
    std::uint32_t step;
    std::uint32_t first_site;
    std::uint32_t ret;
    std::uint32_t throws;
    std::uint32_t radians;
};

// What the landing finds: the player in s2 and the landed object's record in s1 (its work block
// in s0). The landing ends at the layout's return, by a jump or a branch.
struct ThrowLanding {
    const ThrowFlightLayout& layout;
    const game::recording::Gpr& player;
    const game::recording::Gpr& object;
};

// The flight routine of a player's throw (a0), from its entry to its return: a throw in flight whose
// object is in use steps on until the object passes below depth 0, then `landing` runs.
void throw_flight(game::recording::RecordedRoutine& r, const ThrowFlightLayout& layout,
                  void (*landing)(game::recording::RecordedRoutine& r, const ThrowLanding& at));

}  // namespace game::twin_throwing
