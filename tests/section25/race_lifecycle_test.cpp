// The race's set-up pieces and its leave: a player's record after its set-up, the solved grid, the
// pick of the computer player that may retrace its scramble with the draws it costs, and the
// fade, countdown and next mode the leave sets with the calls it reports.
#include "game/section25/race_lifecycle.h"

#include "game/section00/addresses.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section25/addresses.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace race_lifecycle_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Section25Test;
using test_support::MinigameHookEvent;
using test_support::ReferenceRandom;

class RaceLifecycle : public Section25Test {
protected:
    // Every field holds a value of its own before the set-up, so a field it leaves shows.
    void soil_record(std::int32_t n) const {
        for (std::uint32_t offset = 0; offset < velm_s25_player::kSize; offset += 2) {
            mem.set_u16(player_address(n) + offset, static_cast<std::uint16_t>(0x4100 + offset));
        }
    }
};

struct InitCase {
    std::int32_t level;
    std::int16_t think_base;
};

TEST_F(RaceLifecycle, PlayerInitSolvesTheGridCentresTheCursorAndDrawsTheThinkCountdown) {
    const std::array<std::int32_t, kPlayerCount> computers = {0, 3, 0, -1};
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        mem.set_s32(game_state::kComputers + 4 * static_cast<std::uint32_t>(n), computers[n]);
    }
    for (const InitCase& c : {InitCase{1, 30}, InitCase{0, 200}, InitCase{2, 200}}) {
        mem.set_s32(game_state::kLevel, c.level);
        set_random(kSeed);
        ReferenceRandom reference{kSeed};
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            soil_record(n);
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), 0x70000u + 2 * static_cast<std::uint32_t>(n)});
            const velm_s25_player p = record(n);
            EXPECT_EQ(p.character, 2 * n);
            EXPECT_EQ(p.finish_time, 6000);
            EXPECT_EQ(p.a_flag, 0);
            EXPECT_EQ(p.solved, 0);
            EXPECT_EQ(p.place, 0);
            EXPECT_EQ(p.computer, computers[n]);
            EXPECT_EQ(p.think, reference.below(100) + c.think_base) << "level " << c.level << " player " << n;
            EXPECT_EQ(p.cursor_column, 2);
            EXPECT_EQ(p.cursor_row, 2);
            for (const std::int16_t cleared :
                 {p.replays.get(), p.first_target_taken.get(), p.cursor_travel.get(), p.cursor_step_x.get(),
                  p.cursor_step_y.get(), p.unused_1c.get(), p.slide_left.get(), p.slide_step_x.get(),
                  p.slide_step_y.get(), p.stack_depth.get(), p.slide_sound.get()}) {
                EXPECT_EQ(cleared, 0);
            }
            EXPECT_EQ(p.last_moved, 7);
            EXPECT_EQ(p.number, n);
            EXPECT_EQ(grid(n), solved());
        }
        EXPECT_EQ(random_state(), reference.state);
    }
}

TEST_F(RaceLifecycle, TheCellTileOfTheSolvedGridIsMinusOneOnTheBorder) {
    const std::vector<std::pair<std::array<std::uint32_t, 2>, std::int32_t>> cases = {
        {{1, 1}, 0},  {{3, 1}, 2},  {{1, 2}, 3},  {{2, 3}, 7},  {{3, 3}, 8},
        {{0, 2}, -1}, {{4, 1}, -1}, {{2, 0}, -1}, {{3, 4}, -1},
    };
    for (const auto& [cell, tile] : cases) {
        EXPECT_EQ(call(velm_s25_grid_cell_tile, {cell[0], cell[1]}).s_v0(), tile) << cell[0] << "," << cell[1];
    }
}

struct PickCase {
    const char* name;
    std::array<std::int16_t, kPlayerCount> computers;
    std::int32_t draws;  // 0, 1 (the variant) or 2 (the player, then the variant)
};

TEST_F(RaceLifecycle, TheComputerPickChoosesOneComputerAndDrawsItsVariant) {
    const PickCase cases[] = {
        {"no computer", {0, 0, 0, 0}, 0},
        {"one computer", {0, 0, 5, 0}, 1},
        {"three computers", {2, 0, 1, -3}, 2},
        {"four computers", {1, 1, 1, 1}, 2},
    };
    for (const PickCase& c : cases) {
        for (const std::uint16_t seed : {kSeed, std::uint16_t{0x0101}, std::uint16_t{0xBEEF}}) {
            set_random(seed);
            for (std::int32_t n = 0; n < kPlayerCount; ++n) {
                record(n).computer = c.computers[n];
                record(n).replays = static_cast<std::int16_t>(10 + n);
            }
            call(velm_s25_pick_computer_variant);
            ReferenceRandom reference{seed};
            std::vector<std::int32_t> computer_players;
            for (std::int32_t n = 0; n < kPlayerCount; ++n) {
                if (c.computers[n] != 0) {
                    computer_players.push_back(n);
                }
            }
            std::int32_t chosen = -1;
            std::int32_t variant = 0;
            if (c.draws == 1) {
                chosen = computer_players[0];
            } else if (c.draws == 2) {
                chosen = computer_players[static_cast<std::size_t>(
                    reference.below(static_cast<std::int32_t>(computer_players.size())))];
            }
            if (chosen >= 0) {
                variant = reference.below(2);
            }
            EXPECT_EQ(random_state(), reference.state) << c.name;
            for (std::int32_t n = 0; n < kPlayerCount; ++n) {
                EXPECT_EQ(record(n).replays, n == chosen ? variant : 10 + n) << c.name << " player " << n;
            }
        }
    }
}

struct LeaveCase {
    std::uint8_t mode_byte;
    std::int32_t next_mode;
    std::uint8_t next_byte;
};

TEST_F(RaceLifecycle, TheLeaveFadesToWhiteCountsSixteenAndChoosesTheNextMode) {
    constexpr std::int32_t kRaceMode = 6;
    for (const LeaveCase& c : {LeaveCase{1, 90, 1}, LeaveCase{0, 37, 3}, LeaveCase{3, 37, 3}, LeaveCase{2, 37, 3}}) {
        mem.set_s32(s0::kGameMode, kRaceMode);
        mem.set_u8(s0::kGameModeBytes + kRaceMode, c.mode_byte);
        mem.set_s32(kLeaveCountdown, 0);
        lockstep->clear_events();
        call(velm_s25_leave);
        EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
        EXPECT_EQ(mem.s32(s0::kGameMode), c.next_mode);
        EXPECT_EQ(mem.u8(s0::kGameModeBytes + static_cast<std::uint32_t>(c.next_mode)), c.next_byte);
        EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingOut);
        EXPECT_EQ((std::array<std::uint8_t, 4>{mem.u8(s0::fade::kRed), mem.u8(s0::fade::kGreen),
                                               mem.u8(s0::fade::kBlue), mem.u8(s0::fade::kStep)}),
                  (std::array<std::uint8_t, 4>{255, 255, 255, 16}));
        EXPECT_EQ((std::array<std::int16_t, 4>{mem.s16(s0::fade::kX0), mem.s16(s0::fade::kY0), mem.s16(s0::fade::kX1),
                                               mem.s16(s0::fade::kY1)}),
                  (std::array<std::int16_t, 4>{0, 0, 320, 240}));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
        for (const MinigameHookEvent& event : lockstep->events()) {
            EXPECT_EQ(event.section, kRomAddress);
            EXPECT_EQ(event.tag, 0u);
            if (event.kind == MinigameHookEvent::call) {
                calls.emplace_back(event.address, event.flag);
            }
        }
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
            {0x8002889C, 0}, {0x80028878, 0}, {0x800288EC, 0}, {0x800314CC, 0}, {0x800314B4, 0}, {0x80044330, 0}};
        EXPECT_EQ(calls, expected) << "mode byte " << int{c.mode_byte};
    }
}

// The character pictures of player n lie in a block of 40 bytes a player, and the quarter
// backgrounds right behind the fourth block: a player number past the four must load nothing,
// or its pictures would land on the backgrounds.
TEST_F(RaceLifecycle, APlayerPastTheFourLoadsNoPicturesOverTheBackgrounds) {
    constexpr std::uint32_t kPlanted[kPlayerCount] = {0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4, 0xD1D2D3D4};
    for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
        mem.set_u32(kBackgroundAssets + 4 * n, kPlanted[n]);
    }
    for (std::uint32_t n = 0; n <= kPlayerCount; ++n) {
        mem.set_s32(game_state::kCharacters + 4 * n, 0);
    }
    call(velm_s25_mini_801C5F24, {kPlayerCount});
    for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
        EXPECT_EQ(mem.u32(kBackgroundAssets + 4 * n), kPlanted[n]) << "background " << n;
    }
}

}  // namespace race_lifecycle_test
