#include "puzzle_race_play.h"

#include "game/section25/addresses.h"
#include "road_pad.h"

#include <optional>

namespace road_test {

namespace {

namespace s25 = game::section25;

constexpr Sint16 kStickAllTheWay = 32767;
constexpr std::uint64_t kStepsForAMove = 5 * kStepsPerSecond;
// The farthest two cells of the grid lie four steps apart; the rest is room for steps too far.
constexpr std::int32_t kCursorStepsForAMove = 8;

struct Cell {
    std::int16_t column;
    std::int16_t row;
};

std::optional<Cell> cell_of(const s25::velm_s25_player& player, std::int16_t tile) {
    for (std::int16_t row = 1; row < s25::kGridSide - 1; ++row) {
        for (std::int16_t column = 1; column < s25::kGridSide - 1; ++column) {
            if (player.cell(column, row) == tile) {
                return Cell{column, row};
            }
        }
    }
    return std::nullopt;
}

// The cursor a cell toward `to`, along its row first: the stick right moves it a column on, up a
// row back. Whether it moved; a loaded machine that lets the stick go late may move it twice,
// which the next step mends.
bool step_cursor(GuestMemory mem, const s25::velm_s25_player& human, const Cell& to) {
    const std::int16_t column = human.cursor_column;
    const std::int16_t row = human.cursor_row;
    const bool along_row = column != to.column;
    const SDL_GameControllerAxis axis = along_row ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    const bool forward = along_row ? to.column > column : to.row > row;
    const Sint16 push = forward ? kStickAllTheWay : static_cast<Sint16>(-kStickAllTheWay);
    return push_until(
        mem, axis, push, [&] { return human.cursor_column != column || human.cursor_row != row; }, kStepsForAMove);
}

std::string unsolved(const char* why, std::int32_t move) {
    return std::string("puzzle race ") + why + " at move " + std::to_string(move);
}

}  // namespace

std::string solve_the_humans_grid(GuestMemory mem) {
    const s25::velm_s25_player human = s25::player(mem, 0);
    const std::int16_t depth = human.stack_depth;
    if (depth <= 0 || depth > s25::kMoveStackRoom) {
        return "puzzle race move stack of " + std::to_string(depth);
    }
    for (std::int32_t move = depth - 1; move >= 0; --move) {
        if (mem.s32(s25::kPhase) != s25::kPhasePlay) {
            return unsolved("play ended", move);
        }
        const std::optional<Cell> cell = cell_of(human, human.stack_entry(move));
        if (!cell) {
            return unsolved("tile missing", move);
        }
        for (std::int32_t step = 0; human.cursor_column != cell->column || human.cursor_row != cell->row; ++step) {
            if (step == kCursorStepsForAMove || !step_cursor(mem, human, *cell)) {
                return unsolved("cursor stuck", move);
            }
        }
        if (!press_until(
                mem, SDL_CONTROLLER_BUTTON_A, [&] { return human.slide_left != 0 || human.solved != 0; },
                kStepsForAMove)) {
            return unsolved("tile never slid", move);
        }
        if (!becomes([&] { return human.slide_left == 0; }, in_steps(mem, kStepsForAMove))) {
            return unsolved("slide never ended", move);
        }
    }
    return human.solved != 0 ? "puzzle race grid solved" : unsolved("grid unsolved", 0);
}

}  // namespace road_test
