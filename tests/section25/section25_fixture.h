#pragma once
// Section 25's tests on the one section fixture (test_support/section_test.h): the race resident
// behind the minigame framework, section 0 and the common overlay, its instrumented routines run
// under the recorder's lockstep stand-in, which must find nothing; the game's random generator
// worked out beside it (test_support/reference_random.h), so a test knows the draws a routine makes.

#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section25/addresses.h"
#include "game/section25/functions.h"
#include "game/section_definitions.h"
#include "lockstep_section_test.h"
#include "runtime/native_hooks.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/reference_random.h"
#include "test_support/section_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace section25_test {

using Grid = std::vector<std::vector<std::int16_t>>;  // rows of five cells, row 0 on top

class Section25Test : public LockstepSectionTest {
protected:
    static constexpr std::uint16_t kSeed = 0x3A7D;

    Section25Test()
        : LockstepSectionTest(
              velm_section25_definition(),
              {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()},
              instrumented(), kSeed) {}
    static std::vector<std::uint32_t> instrumented();

    game::section25::velm_s25_player record(std::int32_t n) const { return game::section25::player(mem, n); }
    // A grid given row by row; the rows' five cells left to right.
    void plant_grid(std::int32_t n, const Grid& rows) const {
        for (std::int32_t r = 0; r < game::section25::kGridSide; ++r) {
            for (std::int32_t c = 0; c < game::section25::kGridSide; ++c) {
                record(n).cell(c, r) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            }
        }
    }
    Grid grid(std::int32_t n) const {
        Grid rows(game::section25::kGridSide, std::vector<std::int16_t>(game::section25::kGridSide));
        for (std::int32_t r = 0; r < game::section25::kGridSide; ++r) {
            for (std::int32_t c = 0; c < game::section25::kGridSide; ++c) {
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = record(n).cell(c, r);
            }
        }
        return rows;
    }
    static Grid solved() {
        return {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 5, -1}, {-1, 6, 7, 8, -1}, {-1, -1, -1, -1, -1}};
    }
};

inline std::vector<std::uint32_t> Section25Test::instrumented() {
    namespace fn = game::section25::fn;
    return {fn::velm_s25_leave,          fn::velm_s25_find_cell,      fn::velm_s25_cell_neighbours,
            fn::velm_s25_tile_can_slide, fn::velm_s25_slide_tile,     fn::velm_s25_random_move_tile,
            fn::velm_s25_scramble_one,   fn::velm_s25_scramble_all,   fn::velm_s25_computer_direction,
            fn::velm_s25_computer_press, fn::velm_s25_player_buttons, fn::velm_s25_mini_801C59E8,
            fn::velm_s25_assign_places,  fn::velm_s25_update_tiles,   fn::velm_s25_update_reveal_tiles,
            fn::velm_s25_mini_801C378C,  fn::velm_s25_check_solved,   fn::velm_s25_update};
}

}  // namespace section25_test
