// Section 27's end of play under the lockstep stand-in: the ranking by panels won and frames
// taken, with the tie flag and the winners' voice delays, and the tests that let the play end
// early once the board is done and nothing moves.
#include "game/section27/results.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace results_test {

using namespace section27_test;

using Four = std::array<std::int16_t, 4>;

struct RankingCase {
    std::string name;
    Four panels_won;
    Four elapsed;
    Four characters;
    Four ranks;
    std::int16_t tie;
    Four voice_delays;
};

// Voice delays before the ranking: told apart from every delay the table gives.
constexpr std::int16_t kUntouchedDelay = 111;

class Section27Ranking : public Section27Test, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(Section27Ranking, RanksTheFastestFinishersFirst) {
    const RankingCase& c = GetParam();
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        player(p).panels_won = c.panels_won[p];
        player(p).elapsed = c.elapsed[p];
        player(p).character = c.characters[p];
        player(p).voice_delay = static_cast<std::int16_t>(kUntouchedDelay + p);
        player(p).result_rank = 7;
    }
    mem.set_s16(s27::kTieFlag, 0);
    run(velm_s27_mini_801C4070);
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        EXPECT_EQ(player(p).result_rank, c.ranks[p]) << "player " << p;
        EXPECT_EQ(player(p).voice_delay, c.voice_delays[p]) << "player " << p;
    }
    EXPECT_EQ(mem.s16(s27::kTieFlag), c.tie);
}

// Voice delays by character: 8, 20, 24, 0, 6, 0; untouched players keep 111 + p.
INSTANTIATE_TEST_SUITE_P(
    Cases, Section27Ranking,
    ::testing::Values(
        RankingCase{
            "NobodyFinished", {3, 8, 0, 5}, {600, 600, 600, 600}, {0, 1, 2, 4}, {1, 1, 1, 1}, 0, {111, 112, 113, 114}},
        RankingCase{
            "EqualBestTimesTie", {9, 9, 9, 4}, {300, 250, 250, 100}, {0, 1, 2, 4}, {1, 0, 0, 1}, 1, {111, 20, 24, 114}},
        RankingCase{
            "MoreFramesLoses", {9, 2, 9, 9}, {400, 100, 380, 390}, {2, 0, 4, 1}, {1, 1, 0, 1}, 0, {111, 112, 6, 114}},
        RankingCase{
            "LoneFinisherWins", {1, 9, 0, 0}, {600, 590, 600, 600}, {0, 3, 1, 2}, {1, 0, 1, 1}, 0, {111, 0, 113, 114}},
        // A character outside the voice table keeps its delay, and the fastest of several wins
        // even when it is the last player.
        RankingCase{"CharacterOutsideTheTable",
                    {9, 9, 9, 9},
                    {40, 41, 42, 39},
                    {1, 2, 0, 6},
                    {1, 1, 1, 0},
                    0,
                    {111, 112, 113, 114}},
        RankingCase{"AllFourEqual", {9, 9, 9, 9}, {77, 77, 77, 77}, {5, 4, 0, 1}, {0, 0, 0, 0}, 1, {0, 6, 8, 20}}),
    [](const ::testing::TestParamInfo<RankingCase>& info) { return info.param.name; });

// The board: player p's panels in the given states, the other panels at rest.
struct BoardCase {
    std::string name;
    std::int16_t counter;
    std::uint32_t player;
    std::array<std::int16_t, 9> states;
    std::int16_t throw_in_flight;  // of player 3
    std::uint32_t game_over;
    std::uint32_t finished;
};

class Section27PlayEnd : public Section27Test, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(Section27PlayEnd, EndsOnceTheBoardIsDoneAndNothingMoves) {
    const BoardCase& c = GetParam();
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        for (std::uint32_t i = 0; i < s27::kPanelsPerPlayer; ++i) {
            panel(p, i).state = p == c.player ? c.states[i] : s27::kPanelAtRest;
            panel(p, i).number = static_cast<std::int16_t>(i);
        }
        throw_of(p).in_flight = 0;
    }
    throw_of(3).in_flight = c.throw_in_flight;
    mem.set_s16(s27::kPhaseCounter, c.counter);
    EXPECT_EQ(run(velm_s27_game_over), c.game_over);
    EXPECT_EQ(run(velm_s27_play_finished), c.finished);
}

constexpr std::array<std::int16_t, 9> kAllTurned{3, 3, 3, 3, 3, 3, 3, 3, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, Section27PlayEnd,
    ::testing::Values(BoardCase{"PlayGoesOn", 120, 1, {3, 3, 3, 3, 3, 3, 3, 3, 0}, 0, 0, 0},
                      BoardCase{"AllNineTurned", 120, 2, kAllTurned, 0, 1, 1},
                      BoardCase{"TimeUpWithAThrowInFlight", 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, 0},
                      BoardCase{"TimeUpWhenTheCounterIsNegative", -1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 1},
                      BoardCase{"AThrowInFlightHoldsThePlay", 120, 0, kAllTurned, 2, 1, 0},
                      // The last number still turning over, or a wrong hit swinging back, holds
                      // the play open; a player's ninth panel alone decides the board.
                      BoardCase{"APanelTurningOverHoldsThePlay", 0, 3, {3, 3, 3, 3, 3, 3, 3, 3, 2}, 0, 1, 0},
                      BoardCase{"APanelSwingingBackHoldsThePlay", 0, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 0},
                      BoardCase{"EightTurnedAndOneSwingingBack", 120, 0, {3, 3, 3, 3, 1, 3, 3, 3, 3}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

// One player done while another's panel still turns: the play waits for it, then ends.
TEST_F(Section27Test, APlayerDoneWaitsForAnotherPlayersTurningPanel) {
    for (std::uint32_t i = 0; i < s27::kPanelsPerPlayer; ++i) {
        panel(0, i).state = s27::kPanelTurnedOver;
    }
    panel(2, 4).state = s27::kPanelTurningOver;
    mem.set_s16(s27::kPhaseCounter, 300);
    EXPECT_EQ(run(velm_s27_play_finished), 0u);
    panel(2, 4).state = s27::kPanelTurnedOver;
    EXPECT_EQ(run(velm_s27_play_finished), 1u);
}

}  // namespace results_test
