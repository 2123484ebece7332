// Finish, score and ranking: a finished player's score is added once, in the tick its last cube
// rests, with the countdown of that tick; ties share a rank and a shared top sets the flag.
#include "game/section26/cube_scores.h"

#include "game/section26/addresses.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace cube_scores_test {

using namespace game::section26;
using section26_test::Section26Test;

class CubeScores : public Section26Test {
protected:
    CubeScores() {
        plant_face_table();
        mem.set_s16(kTargetFace, 3);  // row (180, 0)
        // Player 1: every cube at rest, cubes (0, 0), (1, 2) and (2, 1) on the target face.
        for (std::int32_t c = 0; c < kColumns; ++c) {
            for (std::int32_t r = 0; r < kRows; ++r) {
                cube(1, c, r).state = 1;
                cell(1, c, r).axis = 0;
                set_angles(cube(1, c, r), 90.0f, 0.0f, 0.0f);
            }
        }
        for (const auto& [c, r] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
            set_angles(cube(1, c, r), 180.0f, 0.0f, 0.0f);
        }
    }
    void rank(const std::array<std::int16_t, 4>& scores) {
        for (std::int32_t p = 0; p < kPlayerCount; ++p) {
            record(p).score = scores[static_cast<std::size_t>(p)];
        }
        call(velm_s26_rank_players);
    }
    std::array<std::int16_t, 4> ranks() const {
        return {record(0).rank, record(1).rank, record(2).rank, record(3).rank};
    }
};

TEST_F(CubeScores, TiesShareARankAndASharedTopSetsTheFlag) {
    rank({5, 5, 3, 2});
    EXPECT_EQ(ranks(), (std::array<std::int16_t, 4>{0, 0, 2, 3}));
    EXPECT_EQ(mem.s16(kSharedLead), 1);
    mem.set_s16(kSharedLead, 7);
    rank({2, 9, 3, 2});
    EXPECT_EQ(ranks(), (std::array<std::int16_t, 4>{2, 0, 1, 2}));
    EXPECT_EQ(mem.s16(kSharedLead), 7) << "a single top leaves the flag as it was";
    mem.set_s16(kSharedLead, 0);
    rank({4, 4, 4, 4});
    EXPECT_EQ(ranks(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(mem.s16(kSharedLead), 1);
}

TEST_F(CubeScores, AFinishedPlayerScoresOnceWithTheCountdownOfItsTick) {
    record(1).stopped = 3;
    record(1).score = 0;
    set_angles(cube(1, 2, 2), 88.0f, 0.0f, 0.0f);  // still braking
    cell(1, 2, 2).speed = 1;
    mem.set_s16(kPhaseCountdown, 120);
    call(velm_s26_players_finish_check, {0});
    EXPECT_EQ(record(1).finished, 0);
    EXPECT_EQ(record(1).score, 0);
    set_angles(cube(1, 2, 2), 90.0f, 0.0f, 0.0f);
    mem.set_s16(kPhaseCountdown, 118);
    call(velm_s26_players_finish_check, {3});
    EXPECT_EQ(record(1).finished, 1);
    EXPECT_EQ(record(1).score, 3);
    EXPECT_EQ(record(1).finish_time, 118);
    mem.set_s16(kPhaseCountdown, 100);
    call(velm_s26_players_finish_check, {1});
    EXPECT_EQ(record(1).score, 3) << "added once";
    EXPECT_EQ(record(1).finish_time, 118);
    EXPECT_EQ(record(0).finished, 0) << "no column stopped";
}

TEST_F(CubeScores, AnInactiveCubeRestsAndNeverScoresAndPlayEndsWithAllFour) {
    record(1).stopped = kTimeUpStops;
    cube(1, 0, 0).state = 0;
    call(velm_s26_players_finish_check, {1});
    EXPECT_EQ(record(1).score, 2);
    EXPECT_EQ(call(velm_s26_all_players_finished).v0(), 0u);
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).finished = 1;
    }
    EXPECT_EQ(call(velm_s26_all_players_finished).v0(), 1u);
}

}  // namespace cube_scores_test
