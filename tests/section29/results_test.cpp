// Section 29's end of play under the lockstep stand-in: the ranking by score, where equal scores
// share a place and the place after them skips, with the tie flag and the winners' voice delays,
// and the tests that let the play end early once every panel is turned or a penalty.
#include "game/section29/results.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace results_test {

using namespace section29_test;

using Four = std::array<std::int16_t, 4>;

struct ScoreRankingCase {
    std::string name;
    Four scores;
    Four characters;
    Four ranks;
    std::int16_t tie;
    Four voice_delays;
};

class Section29Ranking : public Section29Test, public ::testing::WithParamInterface<ScoreRankingCase> {};

TEST_P(Section29Ranking, RanksByTheNumberOfHigherScores) {
    const ScoreRankingCase& c = GetParam();
    for (std::uint32_t p = 0; p < s29::kPlayerCount; ++p) {
        player(p).score = c.scores[p];
        player(p).character = c.characters[p];
        player(p).voice_delay = static_cast<std::int16_t>(111 + p);
        player(p).result_rank = 9;
    }
    mem.set_s16(s29::kTieFlag, 0);
    const std::uint32_t sp = static_cast<std::uint32_t>(ctx.r[reg::sp]);
    run(velm_s29_mini_801C47A8);
    for (std::uint32_t p = 0; p < s29::kPlayerCount; ++p) {
        EXPECT_EQ(player(p).result_rank, c.ranks[p]) << "player " << p;
        EXPECT_EQ(player(p).voice_delay, c.voice_delays[p]) << "player " << p;
        // The ranks and scores the routine kept in its frame, below the caller's stack.
        EXPECT_EQ(mem.s16(sp - 16 + 2 * p), c.ranks[p]) << "player " << p;
        EXPECT_EQ(mem.s16(sp - 8 + 2 * p), c.scores[p]) << "player " << p;
    }
    EXPECT_EQ(mem.s16(s29::kTieFlag), c.tie);
}

// Voice delays by character: 8, 20, 24, 0, 6, 0; the others keep 111 + p.
INSTANTIATE_TEST_SUITE_P(
    Cases, Section29Ranking,
    ::testing::Values(
        ScoreRankingCase{"SharedFirstSkipsSecond", {50, 50, 30, 10}, {0, 1, 2, 4}, {0, 0, 2, 3}, 1, {8, 20, 113, 114}},
        ScoreRankingCase{"OneWinner", {12, 40, -3, 39}, {4, 2, 0, 1}, {2, 0, 3, 1}, 0, {111, 24, 113, 114}},
        ScoreRankingCase{"AllEqual", {7, 7, 7, 7}, {5, 3, 4, 1}, {0, 0, 0, 0}, 1, {0, 0, 6, 20}},
        // Penalties can drive a score below 0; the comparison is signed.
        ScoreRankingCase{"NegativeScores", {-20, -5, -5, -30}, {1, 0, 6, 2}, {2, 0, 0, 3}, 1, {111, 8, 113, 114}}),
    [](const ::testing::TestParamInfo<ScoreRankingCase>& info) { return info.param.name; });

// The board's panels: state and value per panel, given for the first panels, the rest as `rest`.
struct SharedBoardCase {
    std::string name;
    std::int16_t counter;
    std::int16_t rest_state;
    std::int16_t rest_value;
    std::array<std::int16_t, 3> first_states;
    std::array<std::int16_t, 3> first_values;
    std::int16_t throw_in_flight;  // of player 1
    std::uint32_t all_done;
    std::uint32_t game_over;
    std::uint32_t finished;
};

class Section29PlayEnd : public Section29Test, public ::testing::WithParamInterface<SharedBoardCase> {};

TEST_P(Section29PlayEnd, EndsOnceEveryPanelIsTurnedOrAPenalty) {
    const SharedBoardCase& c = GetParam();
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        panel(i).state = i < 3 ? c.first_states[i] : c.rest_state;
        panel(i).value = i < 3 ? c.first_values[i] : c.rest_value;
    }
    for (std::uint32_t p = 0; p < s29::kPlayerCount; ++p) {
        throw_of(p).in_flight = p == 1 ? c.throw_in_flight : 0;
    }
    mem.set_s16(s29::kPhaseCounter, c.counter);
    EXPECT_EQ(run(velm_s29_panels_all_done), c.all_done);
    EXPECT_EQ(run(velm_s29_game_over), c.game_over);
    EXPECT_EQ(run(velm_s29_play_finished), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Section29PlayEnd,
    ::testing::Values(SharedBoardCase{"AllTurned", 200, 2, 5, {2, 2, 2}, {1, 9, 4}, 0, 1, 1, 1},
                      // Penalty panels need not be turned.
                      SharedBoardCase{"PenaltiesNeedNotBeTurned", 200, 2, 5, {0, 0, 0}, {-4, -5, -6}, 0, 1, 1, 1},
                      SharedBoardCase{"OneUnturnedValue", 200, 2, 5, {0, 2, 2}, {3, -5, -6}, 0, 0, 0, 0},
                      // A panel still turning holds the play open; a turned one does not.
                      SharedBoardCase{"ATurningPanelHoldsThePlay", 0, 2, 5, {1, 0, 2}, {3, 3, 3}, 0, 0, 1, 0},
                      SharedBoardCase{"ATurningPenaltyHoldsTheDoneBoard", 200, 2, 5, {1, 2, 2}, {-4, 7, 8}, 0, 1, 1, 0},
                      SharedBoardCase{"AThrowInFlightHoldsThePlay", 0, 0, 3, {0, 0, 0}, {3, 3, 3}, 1, 0, 1, 0},
                      SharedBoardCase{"TimeUp", 0, 0, 3, {0, 0, 0}, {3, 3, 3}, 0, 0, 1, 1}),
    [](const ::testing::TestParamInfo<SharedBoardCase>& info) { return info.param.name; });

}  // namespace results_test
