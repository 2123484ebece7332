// The cursor step: the dead zone, a move's five ticks and 50 units, the grid's edge, the diagonal
// stick's draw, the routine's silence outside play, and the computer's sticks: at rest while it
// thinks, one deflection in the tick of a decision.
#include "game/section25/puzzle_cursor.h"

#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section25/addresses.h"
#include "game/section25/race_lifecycle.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace puzzle_cursor_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Section25Test;
using test_support::MinigameHookEvent;
using test_support::ReferenceRandom;

constexpr std::int32_t kPlayer = 1;
// Distinct starting coordinates, exact in single precision after any number of 10-unit steps.
constexpr float kStartX = -37.25f;
constexpr float kStartY = 81.5f;

class CursorStep : public Section25Test {
protected:
    CursorStep() {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), 0});
            const s0::objects::velm_object_record cursor = object(n);
            cursor.state = 1;
            cursor.view_x = kStartX + static_cast<float>(n - kPlayer);
            cursor.view_y = kStartY - static_cast<float>(n - kPlayer);
            cursor.view_z = 711.0f;
            mem.set_s8(s0::kPadStickX + static_cast<std::uint32_t>(n), 99);
            mem.set_s8(s0::kPadStickY + static_cast<std::uint32_t>(n), -99);
        }
        mem.set_s32(kPhase, kPhasePlay);
        set_random(kSeed);
    }
    s0::objects::velm_object_record object(std::int32_t n) const {
        return {mem, s0::objects::record(cursor_slot(static_cast<std::uint32_t>(n)))};
    }
    void stick(std::int8_t x, std::int8_t y) const {
        mem.set_s8(s0::kPadStickX + kPlayer, x);
        mem.set_s8(s0::kPadStickY + kPlayer, y);
    }
    std::array<std::int8_t, 2> sticks_of(std::int32_t n) const {
        return {mem.s8(s0::kPadStickX + static_cast<std::uint32_t>(n)),
                mem.s8(s0::kPadStickY + static_cast<std::uint32_t>(n))};
    }
    void step(std::int32_t n = kPlayer) {
        call(velm_s25_mini_801C59E8, {static_cast<std::uint32_t>(n), player_address(n)});
    }
    std::array<std::int16_t, 5> cursor_state(std::int32_t n = kPlayer) const {
        const velm_s25_player p = record(n);
        return {p.cursor_column, p.cursor_row, p.cursor_travel, p.cursor_step_x, p.cursor_step_y};
    }
    std::array<float, 2> position(std::int32_t n = kPlayer) const { return {object(n).view_x, object(n).view_y}; }
};

struct StickCase {
    std::int8_t x;
    std::int8_t y;
    std::array<std::int16_t, 5> after;  // column, row, travel, step x, step y
    std::array<float, 2> moved_by;
};

TEST_F(CursorStep, AStickBeyondSixtyStartsAMoveInThatTick) {
    const StickCase cases[] = {
        {60, 0, {2, 2, 0, 0, 0}, {0.0f, 0.0f}},        {-60, 60, {2, 2, 0, 0, 0}, {0.0f, 0.0f}},
        {0, -60, {2, 2, 0, 0, 0}, {0.0f, 0.0f}},       {61, 0, {3, 2, 40, 10, 0}, {10.0f, 0.0f}},
        {-61, 0, {1, 2, -40, -10, 0}, {-10.0f, 0.0f}}, {0, 61, {2, 1, 40, 0, 10}, {0.0f, 10.0f}},
        {0, -61, {2, 3, -40, 0, -10}, {0.0f, -10.0f}}, {127, -60, {3, 2, 40, 10, 0}, {10.0f, 0.0f}},
    };
    for (const StickCase& c : cases) {
        record(kPlayer).cursor_column = 2;
        record(kPlayer).cursor_row = 2;
        record(kPlayer).cursor_travel = 0;
        object(kPlayer).view_x = kStartX;
        object(kPlayer).view_y = kStartY;
        stick(c.x, c.y);
        step();
        EXPECT_EQ(cursor_state(), c.after) << int{c.x} << "," << int{c.y};
        EXPECT_EQ(position(), (std::array<float, 2>{kStartX + c.moved_by[0], kStartY + c.moved_by[1]}))
            << int{c.x} << "," << int{c.y};
    }
}

TEST_F(CursorStep, AMoveLastsFiveTicksAndCovers50Units) {
    stick(0, 100);
    std::vector<std::int16_t> travel;
    for (int tick = 0; tick < 5; ++tick) {
        step();
        travel.push_back(record(kPlayer).cursor_travel);
    }
    EXPECT_EQ(travel, (std::vector<std::int16_t>{40, 30, 20, 10, 0}));
    EXPECT_EQ(position(), (std::array<float, 2>{kStartX, kStartY + 50.0f}));
    // The held stick starts the next move in the tick after; the top row stops it.
    step();
    EXPECT_EQ(cursor_state(), (std::array<std::int16_t, 5>{2, 1, 0, 0, 0}));
    EXPECT_EQ(position(), (std::array<float, 2>{kStartX, kStartY + 50.0f}));
}

TEST_F(CursorStep, AtTheEdgeNothingStartsButThePositionIsStoredWithItsTags) {
    record(kPlayer).cursor_column = 3;
    stick(100, 0);
    lockstep->clear_events();
    step();
    EXPECT_EQ(cursor_state(), (std::array<std::int16_t, 5>{3, 2, 0, 0, 0}));
    EXPECT_EQ(position(), (std::array<float, 2>{kStartX, kStartY}));
    std::vector<std::uint32_t> tagged;
    for (const MinigameHookEvent& event : lockstep->events()) {
        if (event.kind == MinigameHookEvent::instruction && event.tag != 0) {
            EXPECT_EQ(event.tag, 1u);
            tagged.push_back(event.address);
        }
    }
    EXPECT_EQ(tagged, (std::vector<std::uint32_t>{site::kCursorStoreX, site::kCursorStoreY}));
}

TEST_F(CursorStep, ADiagonalStickMovesOneAxisChosenByOneDraw) {
    for (const std::uint16_t seed : {std::uint16_t{0x0001}, std::uint16_t{0x3A7D}, std::uint16_t{0xC0DE}}) {
        record(kPlayer).cursor_column = 2;
        record(kPlayer).cursor_row = 2;
        record(kPlayer).cursor_travel = 0;
        stick(90, -90);
        set_random(seed);
        ReferenceRandom reference{seed};
        const bool keeps_y = reference.below(2) == 1;
        step();
        EXPECT_EQ(random_state(), reference.state);
        EXPECT_EQ(cursor_state(), keeps_y ? (std::array<std::int16_t, 5>{2, 3, -40, 0, -10})
                                          : (std::array<std::int16_t, 5>{3, 2, 40, 10, 0}))
            << seed;
    }
}

TEST_F(CursorStep, OutsidePlayOrWithoutItsObjectNothingChanges) {
    record(kPlayer).computer = 1;
    record(kPlayer).think = 0;
    stick(100, 0);
    for (const bool playing : {false, true}) {
        mem.set_s32(kPhase, playing ? kPhasePlay : kPhaseResult);
        object(kPlayer).state = playing ? 0 : 1;
        step();
        EXPECT_EQ(cursor_state(), (std::array<std::int16_t, 5>{2, 2, 0, 0, 0}));
        EXPECT_EQ(sticks_of(kPlayer), (std::array<std::int8_t, 2>{100, 0}));
        EXPECT_EQ(record(kPlayer).think, 0);
        EXPECT_EQ(random_state(), kSeed);
    }
}

TEST_F(CursorStep, AComputerHoldsItsStickOnlyInTheTickOfADecision) {
    // The replaying computer aims at tile 2, up and right of the middle: the column first.
    plant_grid(kPlayer, solved());
    record(kPlayer).computer = 1;
    record(kPlayer).replays = 1;
    record(kPlayer).stack_depth = 1;
    record(kPlayer).stack_entry(0) = 2;
    record(kPlayer).think = 2;
    for (const std::int16_t think : {1, 0}) {
        step();
        EXPECT_EQ(record(kPlayer).think, think);
        EXPECT_EQ(sticks_of(kPlayer), (std::array<std::int8_t, 2>{0, 0}));
        EXPECT_EQ(cursor_state(), (std::array<std::int16_t, 5>{2, 2, 0, 0, 0}));
    }
    set_random(kSeed);
    ReferenceRandom reference{kSeed};
    step();
    EXPECT_EQ(record(kPlayer).think, 60 + reference.below(200));
    EXPECT_EQ(random_state(), reference.state);
    EXPECT_EQ(sticks_of(kPlayer), (std::array<std::int8_t, 2>{70, 0}));
    EXPECT_EQ(cursor_state(), (std::array<std::int16_t, 5>{3, 2, 40, 10, 0}));
    // The other controllers' sticks are the kernel's.
    EXPECT_EQ(sticks_of(0), (std::array<std::int8_t, 2>{99, -99}));
    EXPECT_EQ(position(0), (std::array<float, 2>{kStartX - 1.0f, kStartY + 1.0f}));
}

struct DecisionCase {
    std::int16_t target;
    std::array<std::int8_t, 2> sticks;
};

TEST_F(CursorStep, EachDirectionCodeGivesItsStick) {
    // From the middle: tile 1 above, 7 below, 3 left, 5 right, 4 under the cursor.
    plant_grid(kPlayer, solved());
    record(kPlayer).computer = 1;
    record(kPlayer).replays = 1;
    record(kPlayer).stack_depth = 1;
    for (const DecisionCase& c : {DecisionCase{1, {0, 70}}, DecisionCase{7, {0, -70}}, DecisionCase{3, {-70, 0}},
                                  DecisionCase{5, {70, 0}}, DecisionCase{4, {0, 0}}}) {
        record(kPlayer).cursor_column = 2;
        record(kPlayer).cursor_row = 2;
        record(kPlayer).cursor_travel = 0;
        record(kPlayer).think = 0;
        record(kPlayer).stack_entry(0) = c.target;
        step();
        EXPECT_EQ(sticks_of(kPlayer), c.sticks) << "target " << c.target;
    }
}

}  // namespace puzzle_cursor_test
