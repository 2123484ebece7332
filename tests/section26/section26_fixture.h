#pragma once
// Section 26's tests on the one section fixture (test_support/section_test.h): the cube race
// resident behind the minigame framework, section 0 and the common overlay, its instrumented
// routines run under the recorder's lockstep stand-in, which must find nothing; the game's random
// generator worked out beside it (test_support/reference_random.h), so a test knows the draws a
// routine makes.

#include "../section25/lockstep_section_test.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section26/addresses.h"
#include "game/section26/functions.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/reference_random.h"
#include "test_support/section_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace section26_test {

// The routines the race's update reaches, which report their instruction streams.
inline std::vector<std::uint32_t> instrumented_routines() {
    namespace fn = game::section26::fn;
    return {fn::velm_s26_leave,
            fn::velm_s26_player_cubes_update,
            fn::velm_s26_mini_801C4BA4,
            fn::velm_s26_target_turn,
            fn::velm_s26_cube_spin_params,
            fn::velm_s26_axis_for_target,
            fn::velm_s26_cube_turn,
            fn::velm_s26_cube_distance_to_stop,
            fn::velm_s26_cube_brake,
            fn::velm_s26_cube_shows_target,
            fn::velm_s26_player_stop_input,
            fn::velm_s26_cpu_planned_count,
            fn::velm_s26_cpu_column_ready,
            fn::velm_s26_cpu_cube_would_match,
            fn::velm_s26_column_markers_update,
            fn::velm_s26_cursor_advance,
            fn::velm_s26_target_cube_update,
            fn::velm_s26_players_finish_check,
            fn::velm_s26_player_count_score,
            fn::velm_s26_all_players_finished,
            fn::velm_s26_rank_players,
            fn::velm_s26_mini_801C69F8};
}

class Section26Test : public section25_test::LockstepSectionTest {
protected:
    static constexpr std::uint16_t kSeed = 0x51C3;

    Section26Test()
        : LockstepSectionTest(velm_section26_definition(),
                              {&velm_section25_definition(), &velm_section20_definition(), &velm_section01_definition(),
                               &velm_section00_definition()},
                              instrumented_routines(), kSeed) {}
    static std::vector<std::uint32_t> instrumented() { return instrumented_routines(); }
    // The calls of `callee` the section's routines reported.
    std::size_t reported_calls(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const test_support::MinigameHookEvent& event : lockstep->events()) {
            n += event.kind == test_support::MinigameHookEvent::call && event.address == callee ? 1 : 0;
        }
        return n;
    }

    game::section26::velm_s26_player_record record(std::int32_t p) const { return game::section26::player(mem, p); }
    game::section26::velm_s26_cube_cell cell(std::int32_t p, std::int32_t c, std::int32_t r) const {
        return game::section26::cube_cell(mem, p, c, r);
    }
    game::section00::objects::velm_object_record object(std::uint32_t slot) const {
        return {mem, game::section00::objects::record(slot)};
    }
    game::section00::objects::velm_object_record cube(std::int32_t p, std::int32_t c, std::int32_t r) const {
        return object(game::section26::cube_slot(static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(c),
                                                 static_cast<std::uint32_t>(r)));
    }
    // Face-table row k = (x angle, y angle).
    void plant_face_row(std::int32_t k, std::int16_t x, std::int16_t y) const {
        mem.set_s16(game::section26::kFaceTable + 4 * static_cast<std::uint32_t>(k), x);
        mem.set_s16(game::section26::kFaceTable + 4 * static_cast<std::uint32_t>(k) + 2, y);
    }
    // The face table of a cube that shows face k at x angle 90k for faces 1-4 and y angle 90 or
    // -90 for faces 0 and 5 (distinct rows, one with a negative angle).
    void plant_face_table() const {
        plant_face_row(0, 0, 90);
        for (std::int32_t k = 1; k <= 4; ++k) {
            plant_face_row(k, static_cast<std::int16_t>(90 * (k - 1)), 0);
        }
        plant_face_row(5, 0, -90);
    }
    void set_angles(const game::section00::objects::velm_object_record& o, float x, float y, float z) const {
        o.rotation_x = x;
        o.rotation_y = y;
        o.rotation_z = z;
    }
    static std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
};

}  // namespace section26_test
