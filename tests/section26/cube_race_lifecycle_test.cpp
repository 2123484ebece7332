// The set-up's draws: the speed set by level, the cube template's shape over many seeds and its
// copy into every player's cells, the computer plans' ranges and odds, the players' records; and
// the leave's next mode.
#include "game/section26/cube_race_lifecycle.h"

#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/scene_reset.h"
#include "game/section26/addresses.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <tuple>

namespace cube_race_lifecycle_test {

using namespace game::section26;
namespace s0 = game::section00;
using section26_test::Section26Test;
using test_support::ReferenceRandom;

// Whether the plan's odds draw picks the alternative range: the generator's step, then the rule
// the kernel's draw follows for each kind of argument.
bool picks_alternative(std::uint16_t seed, std::int16_t odds) {
    const std::int16_t next = static_cast<std::int16_t>(static_cast<std::uint16_t>(seed * 549u - 1u));
    if (odds > 0) {
        return ((static_cast<std::uint16_t>(next) * odds) >> 16) > 0;
    }
    if (odds == 0) {
        return next > 0;
    }
    const std::int32_t p = next * odds;
    return (p < 0 ? (p + 0x7FFF) >> 15 : p >> 15) > 0;
}

class CubeRaceLifecycle : public Section26Test {
protected:
    CubeRaceLifecycle() { lockstep.reset(); }
    void plant_level_row(std::int32_t row, std::int16_t low, std::int16_t high, std::uint16_t alt_low,
                         std::uint16_t alt_high, std::int16_t odds) const {
        const velm_s26_level_row r{mem, kLevelTable + velm_s26_level_row::kSize * static_cast<std::uint32_t>(row)};
        r.low = low;
        r.high = high;
        r.alternative_low = alt_low;
        r.alternative_high = alt_high;
        r.alternative_odds = odds;
    }
    std::int16_t plan(std::int32_t p, std::int32_t c) const { return mem.s16(cpu_plan_address(p, c)); }
    std::array<std::int16_t, 3> speed_set() const {
        return {mem.s16(kFirstSpeed), mem.s16(kSecondSpeed), mem.s16(kThirdSpeed)};
    }
};

TEST_F(CubeRaceLifecycle, LevelZeroFixesTheSpeedSetAndOtherLevelsDrawOneOfThree) {
    mem.set_s32(game_state::kLevel, 0);
    for (std::uint16_t seed : {1, 77, 4000, 65535}) {
        set_random(seed);
        call(velm_s26_pick_speed_set);
        EXPECT_EQ(speed_set(), (std::array<std::int16_t, 3>{10, 16, 18})) << seed;
        EXPECT_EQ(random_state(), seed) << "level 0 draws nothing";
    }
    mem.set_s32(game_state::kLevel, 1);
    const std::array<std::int16_t, 3> sets[3] = {{10, 16, 18}, {10, 15, 20}, {8, 12, 16}};
    std::set<std::int32_t> seen;
    for (std::uint32_t k = 1; k < 40; ++k) {
        const std::uint16_t seed = static_cast<std::uint16_t>(1601 * k);
        set_random(seed);
        ReferenceRandom reference{seed};
        const std::int32_t j = reference.below(3);
        call(velm_s26_pick_speed_set);
        EXPECT_EQ(speed_set(), sets[j]) << seed;
        seen.insert(j);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CubeRaceLifecycle, TheTemplateHasOneOddAxisThreeSpeedsAndOneReversedCubePerColumn) {
    mem.set_s32(game_state::kLevel, 1);
    std::set<std::int32_t> odd_rows;
    for (std::uint16_t seed = 100; seed < 400; seed += 3) {
        set_random(seed);
        call(velm_s26_pick_speed_set);
        call(velm_s26_build_cube_template);
        const std::array<std::int16_t, 3> set = speed_set();
        for (std::int32_t c = 0; c < kColumns; ++c) {
            const velm_s26_cube_cell t[3] = {
                {mem, template_address(c, 0)}, {mem, template_address(c, 1)}, {mem, template_address(c, 2)}};
            const std::int32_t ones = (t[0].axis == 1) + (t[1].axis == 1) + (t[2].axis == 1);
            ASSERT_TRUE(ones == 1 || ones == 2) << seed;
            const std::int16_t majority = ones == 2 ? 1 : 0;
            std::array<std::int16_t, 3> magnitudes{};
            std::int32_t reversed = 0;
            std::int32_t first_majority = -1;
            for (std::int32_t r = 0; r < kRows; ++r) {
                ASSERT_TRUE(t[r].axis == 0 || t[r].axis == 1);
                magnitudes[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(std::abs(t[r].speed));
                if (t[r].axis != majority) {
                    odd_rows.insert(r);
                    EXPECT_GT(t[r].speed, 0) << seed;
                } else {
                    if (first_majority < 0) {
                        first_majority = r;
                    }
                    reversed += t[r].speed < 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(reversed, 1) << seed << " column " << c;
            EXPECT_LT(t[first_majority].speed, 0) << "the first cube of the majority axis turns back";
            std::sort(magnitudes.begin(), magnitudes.end());
            EXPECT_EQ(magnitudes, set) << seed;
        }
    }
    EXPECT_EQ(odd_rows, (std::set<std::int32_t>{0, 1, 2}));
}

TEST_F(CubeRaceLifecycle, ThePlanTakesTheHighEndOfAnEmptyRangeAndTheAlternativeByItsOdds) {
    mem.set_s32(game_state::kLevel, 1);
    // An empty normal range draws nothing for it: the odds draw comes first.
    struct Case {
        std::int16_t odds;
        std::int32_t alternatives;
    };
    for (const Case& c : {
             Case{1, 0},
             Case{3, 0},
             Case{0, 0},
             Case{-2, 0},
         }) {
        plant_level_row(1, 4, 2, 7, 7, c.odds);
        std::int32_t alternatives = 0;
        std::int32_t expected = 0;
        for (std::uint32_t seed = 0; seed < 0x10000u; ++seed) {
            set_random(static_cast<std::uint16_t>(seed));
            call(velm_s26_cpu_plan_roll, {2});
            const bool alternative = plan(2, 0) == 7;
            EXPECT_TRUE(alternative || plan(2, 0) == 2) << seed;
            alternatives += alternative ? 1 : 0;
            expected += picks_alternative(static_cast<std::uint16_t>(seed), c.odds) ? 1 : 0;
        }
        EXPECT_EQ(alternatives, expected) << "odds " << c.odds;
        if (c.odds == 1) {
            EXPECT_EQ(alternatives, 0);
        }
        if (c.odds == 3) {
            // The generator runs through all 65536 states: the draw is 0 for the first
            // ceil(65536 / 3) of them, so the alternative comes (n - 1) / n of the time.
            EXPECT_EQ(alternatives, 65536 - 21846);
        }
    }
    EXPECT_EQ(mem.s16(kCpuLevel), 1);
}

TEST_F(CubeRaceLifecycle, ThePlanDrawsItsRangesInOrder) {
    mem.set_s32(game_state::kLevel, 0);
    plant_level_row(0, 1, 3, 5, 8, 2);
    constexpr std::uint16_t seed = 0x2345;
    set_random(seed);
    call(velm_s26_cpu_plan_roll, {1});
    ReferenceRandom reference{seed};
    for (std::int32_t c = 0; c < kColumns; ++c) {
        std::int32_t v = 1 + reference.below(3);
        if (reference.below(2) > 0) {
            v = 5 + reference.below(4);
        }
        EXPECT_EQ(plan(1, c), v) << c;
    }
    EXPECT_EQ(random_state(), reference.state);
}

TEST_F(CubeRaceLifecycle, TheLeaveChoosesTheNextModeByTheModeByte) {
    watch();
    for (const auto& [byte, mode, next_byte] :
         {std::tuple{1u, 90u, 1u}, std::tuple{0u, 37u, 3u}, std::tuple{2u, 37u, 3u}}) {
        mem.set_s32(s0::kGameMode, 7);
        mem.set_u8(s0::kGameModeBytes + 7, static_cast<std::uint8_t>(byte));
        call(velm_s26_leave);
        EXPECT_EQ(mem.u32(s0::kGameMode), mode) << byte;
        EXPECT_EQ(mem.u8(s0::kGameModeBytes + mode), next_byte) << byte;
        EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    }
}

}  // namespace cube_race_lifecycle_test
