// Places on a synthetic one-lap course with the real checkpoint, snapshot, ahead and position
// routines: two finishers of one tick ordered by their checkpoint's line, the winner's cheer once
// and by character, the race's end once every human is home, and the results: shared places
// settled, the unplaced as not finished, the course record as the unsigned minimum (rewritten
// unchanged when no human finished, never written through an index outside the record times),
// the progress copied into the save image, and the recorder's call flags.
#include "game/section21/race_results.h"
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section21/course_contact.h"
#include "game/section21/race_progress.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

namespace race_results_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kRecordIndexTable = 0x801CC72C;
constexpr std::int16_t kCourseUnderTest = 1;
constexpr std::int16_t kFirst = 5;
constexpr std::int16_t kLast = 3;  // four checkpoints a lap
constexpr std::int32_t kRecordIndex = 4;
constexpr std::uint32_t kPlaySound = 0x800444C0;
constexpr std::uint32_t kSetLevel = 0x800445E0;
constexpr std::uint32_t kHalfwordGet = 0x801B5208;
constexpr std::uint32_t kHalfwordSet = 0x801B51F4;
constexpr std::uint32_t kStoreProgress = 0x80043800;
constexpr std::uint8_t kImagePattern = 0xA5;

class RaceResults : public section21_test::RecordingTest {
protected:
    RaceResults()
        : RecordingTest({fn::velm_s21_order_tied_finishers, fn::velm_s21_mini_801CA5D8, fn::velm_s21_results,
                         fn::velm_s21_checkpoint_step, fn::velm_s21_checkpoint_zone_step,
                         fn::velm_s21_progress_snapshot, fn::velm_s21_is_ahead, fn::velm_s21_update_positions}) {
        mem.set_s16(kCourse, kCourseUnderTest);
        mem.set_s16(kCourseFirstCheckpoint + 2 * kCourseUnderTest, kFirst);
        mem.set_s16(kCourseLastCheckpoint + 2 * kCourseUnderTest, kLast);
        // Zones 0..3 along x, 100 units each; every line along x, the smaller x ahead.
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t zone = kCheckpointZones + kZoneSize * (kFirst + k);
            mem.set_f32(zone, 100.0f * k);
            mem.set_f32(zone + 4, 100.0f * k + 100.0f);
            mem.set_f32(zone + 8, 0.0f);
            mem.set_f32(zone + 12, 50.0f);
        }
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_s16(kNextPlace, 1);
        mem.set_s16(kPhaseTimer, 100);
        for (std::int32_t c = 0; c < kCourseCount; ++c) {
            mem.set_s32(kRecordIndexTable + 4 * c, c == kCourseUnderTest ? kRecordIndex : 6 - c);
        }
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).character = n + 1;
            player(n).laps_left = 1;
            player(n).position = 9;
            staying(n);
        }
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            for (std::uint32_t i = 0; i < s0::kSaveSlotSize; ++i) {
                mem.set_u8(s0::save_slot(slot) + i, kImagePattern);
            }
        }
    }
    s0::velm_object_record body(std::int32_t n) const { return {mem, s0::objects::record(n + 1)}; }
    // Player n stays in zone 1 this tick.
    void staying(std::int32_t n) const {
        player(n).prev_x = 150.0f;
        player(n).prev_z = 25.0f;
        body(n).x = 150.0f;
        body(n).z = 25.0f;
        player(n).checkpoint = 1;
    }
    // Player n crosses the lap line from zone 3 to x in zone 0 on its last lap.
    void crossing(std::int32_t n, float x) const {
        player(n).prev_x = 350.0f;
        player(n).prev_z = 25.0f;
        body(n).x = x;
        body(n).z = 25.0f;
        player(n).checkpoint = kLast;
    }
    void humans(const std::vector<std::int32_t>& ns) const {
        std::int16_t computers = 4;
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).computer = 1;
        }
        for (const std::int32_t n : ns) {
            player(n).computer = 0;
            --computers;
        }
        mem.set_s16(kComputerCount, computers);
    }
    void step() {
        run([&] { call(velm_s21_mini_801CA5D8); });
    }
    void results() {
        run([&] { call(velm_s21_results); });
    }
    std::vector<std::int16_t> places() const {
        std::vector<std::int16_t> out;
        for (std::int32_t n = 0; n < 4; ++n) {
            out.push_back(player(n).place);
        }
        return out;
    }
    std::vector<std::int16_t> finish_list() const {
        std::vector<std::int16_t> out;
        for (std::uint32_t i = 0; i < 4; ++i) {
            out.push_back(mem.s16(kFinishList + 2 * i));
        }
        return out;
    }
    s0::velm_game_state state() const { return s0::velm_game_state{mem}; }
    // The flag of each callee's hooks, which must be the same at every call.
    std::map<std::uint32_t, std::uint32_t> flags() const {
        std::map<std::uint32_t, std::uint32_t> out;
        for (const auto& [callee, flag] : calls()) {
            const auto [at, fresh] = out.emplace(callee, flag);
            EXPECT_EQ(at->second, flag) << std::hex << callee;
        }
        return out;
    }
};

TEST_F(RaceResults, TwoFinishersOfOneTickTakeConsecutivePlacesByWhoIsAhead) {
    humans({0, 1, 2, 3});
    mem.set_s16(kNextPlace, 2);
    player(0).place = 1;
    player(0).finished = 1;
    crossing(1, 60.0f);
    crossing(3, 20.0f);  // further along: the smaller x
    step();
    EXPECT_EQ(places(), (std::vector<std::int16_t>{1, 3, 0, 2}));
    EXPECT_EQ(finish_list(), (std::vector<std::int16_t>{1, 3, -1, -1}));
    EXPECT_EQ(mem.s16(kNextPlace), 4);
    EXPECT_EQ(player(1).finished, 1);
    EXPECT_EQ(player(3).finished, 1);
    EXPECT_EQ(player(2).finished, 0);
    EXPECT_EQ(player(1).checkpoint, 0);
    // Behind the two on no lap left and level with player 0, whom it is not ahead of.
    EXPECT_EQ(player(2).position, 4) << "the positions follow while the phase runs";
    const auto made = flags();
    for (const std::uint32_t own :
         {fn::velm_s21_checkpoint_step, fn::velm_s21_progress_snapshot, fn::velm_s21_order_tied_finishers,
          fn::velm_s21_is_ahead, fn::velm_s21_update_positions}) {
        EXPECT_EQ(made.at(own), 1u) << std::hex << own;
    }
    // The order is by the line, not by the player number.
    crossing(2, 80.0f);
    crossing(0, 90.0f);
    player(0).place = 0;
    player(0).finished = 0;
    mem.set_s16(kNextPlace, 1);
    player(1).finished = player(3).finished = 1;
    step();
    EXPECT_EQ(player(2).place, 1);
    EXPECT_EQ(player(0).place, 2);
}

TEST_F(RaceResults, TheWinnersCheerPlaysOnceByTheCharacterOfPlaceOne) {
    struct Case {
        std::int32_t character;
        std::int32_t effect;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 163}, Case{2, 196}, Case{3, 185}, Case{4, 152}, Case{5, 174},
                          Case{6, section21_test::kNoEffect}, Case{-1, section21_test::kNoEffect}}) {
        SCOPED_TRACE(c.character);
        humans({0, 1, 2, 3});
        mem.set_s32(kWinnerCheered, 0);
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).place = 0;
        }
        clear_effect();
        step();
        EXPECT_EQ(last_effect(), section21_test::kNoEffect) << "nobody holds place 1 yet";
        EXPECT_EQ(mem.s32(kWinnerCheered), 0);
        player(2).place = 1;
        player(2).finished = 1;
        player(2).character = c.character;
        step();
        EXPECT_EQ(last_effect(), c.effect);
        EXPECT_EQ(mem.s32(kWinnerCheered), 1);
        if (c.effect != section21_test::kNoEffect) {
            const auto made = flags();
            EXPECT_EQ(made.at(kPlaySound), 0u);
            EXPECT_EQ(made.at(kSetLevel), 0u);
        }
        clear_effect();
        step();
        EXPECT_EQ(last_effect(), section21_test::kNoEffect) << "once per minigame";
    }
}

TEST_F(RaceResults, WithSoundOffTheCheerHasNoSlotToSetALevelOn) {
    humans({0, 1, 2, 3});
    mem.set_u32(s0::kSoundOff, 1);
    player(0).place = 1;
    player(0).finished = 1;
    player(0).character = 3;
    step();
    EXPECT_EQ(mem.s32(kWinnerCheered), 1);
    EXPECT_EQ(flags().at(kSetLevel), 0u) << "its hook stands where the paths meet";
}

TEST_F(RaceResults, TheRaceEndsOnTheTickEveryHumanIsHome) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> humans;
        std::vector<std::int16_t> finished;
        std::vector<std::int16_t> places_after;
        std::int16_t timer_after;
    };
    const Case cases[] = {
        {"one human home", {0}, {1, 0, 0, 1}, {1, 5, 5, 2}, 0},
        {"one of two humans home", {0, 2}, {1, 0, 0, 1}, {1, 0, 0, 2}, 100},
        {"no human at all", {}, {0, 0, 0, 0}, {5, 5, 5, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        humans(c.humans);
        mem.set_s16(kPhaseTimer, 100);
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).finished = c.finished[n];
            player(n).place = c.finished[n] != 0 ? static_cast<std::int16_t>(n == 0 ? 1 : 2) : 0;
        }
        step();
        EXPECT_EQ(places(), c.places_after);
        EXPECT_EQ(mem.s16(kPhaseTimer), c.timer_after);
    }
}

TEST_F(RaceResults, TheResultsSettleSharedPlacesAndMarkTheUnfinished) {
    humans({0});
    // Players 1 and 3 share place 2, behind 0; player 2 never finished.
    const std::int16_t before[4] = {1, 2, 0, 2};
    for (std::int32_t n = 0; n < 4; ++n) {
        player(n).place = before[n];
        player(n).snap_checkpoint = 2;
        player(n).snap_laps_left = 0;
    }
    player(1).snap_x = 250.0f;
    player(3).snap_x = 220.0f;
    results();
    EXPECT_EQ(places(), (std::vector<std::int16_t>{1, 3, 5, 2}));
    EXPECT_EQ(flags(), (std::map<std::uint32_t, std::uint32_t>{{fn::velm_s21_is_ahead, 1},
                                                               {fn::velm_s21_order_tied_finishers, 1},
                                                               {kHalfwordGet, 0},
                                                               {kHalfwordSet, 0},
                                                               {kStoreProgress, 0}}));
}

TEST_F(RaceResults, TheCourseRecordIsTheUnsignedMinimumOfHumansWhoFinished) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> humans;
        std::uint16_t times[4];
        std::int16_t places[4];
        std::uint16_t old_record, new_record;
    };
    const Case cases[] = {
        {"a faster human", {0, 1}, {500, 450, 300, 0x9000}, {2, 1, 3, 4}, 600, 450},
        {"slower than the record", {0, 1}, {700, 650, 300, 300}, {1, 2, 3, 4}, 600, 600},
        {"times above 0x7FFF", {0, 3}, {0x9000, 100, 100, 0x8800}, {1, 2, 3, 4}, 0xFFFF, 0x8800},
        {"no human finished", {0, 1}, {10, 20, 30, 40}, {5, 5, 1, 2}, 1234, 1234},
        {"a computer is not booked", {2}, {100, 200, 900, 50}, {1, 2, 3, 4}, 0xFFFF, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        humans(c.humans);
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).race_time = c.times[n];
            player(n).place = c.places[n];
        }
        for (std::int32_t j = 0; j < s0::kGameHalfwords; ++j) {
            state().game_halfword(j) = static_cast<std::uint16_t>(0x1100 + j);
        }
        state().game_halfword(kRecordIndex) = c.old_record;
        results();
        EXPECT_EQ(state().game_halfword(kRecordIndex), c.new_record);
        EXPECT_EQ(state().game_halfword(kRecordIndex - 1), 0x1100 + kRecordIndex - 1);
        EXPECT_EQ(state().game_halfword(kRecordIndex + 1), 0x1100 + kRecordIndex + 1);
        const Calls made = calls();
        EXPECT_EQ(std::count(made.begin(), made.end(), std::pair<std::uint32_t, std::uint32_t>{kHalfwordSet, 0}), 1)
            << "written once, also unchanged";
    }
}

TEST_F(RaceResults, TheProgressGoesIntoThePlayedSlotsImage) {
    humans({0});
    state().save_slot = 2;
    results();
    bool written = false;
    for (std::uint32_t i = 0; i < s0::kSaveSlotSize; ++i) {
        written = written || mem.u8(s0::save_slot(2) + i) != kImagePattern;
        ASSERT_EQ(mem.u8(s0::save_slot(0) + i), kImagePattern);
        ASSERT_EQ(mem.u8(s0::save_slot(1) + i), kImagePattern);
    }
    EXPECT_TRUE(written);
}

TEST_F(RaceResults, ARecordIndexOutsideTheRecordTimesBooksNothing) {
    humans({0});
    player(0).place = 1;
    player(0).race_time = 10;
    for (const std::int32_t index : {7, -1, 0x10000}) {
        SCOPED_TRACE(index);
        mem.set_s32(kRecordIndexTable + 4 * kCourseUnderTest, index);
        const std::vector<std::uint8_t> around = [&] {
            std::vector<std::uint8_t> bytes;
            for (std::uint32_t a = s0::velm_game_state::kAddress; a < s0::velm_game_state::kAddress + 0x200; ++a) {
                bytes.push_back(mem.u8(a));
            }
            return bytes;
        }();
        results();
        for (std::uint32_t i = 0; i < around.size(); ++i) {
            ASSERT_EQ(mem.u8(s0::velm_game_state::kAddress + i), around[i]) << i;
        }
        const auto made = flags();
        EXPECT_EQ(made.count(kHalfwordGet), 0u);
        EXPECT_EQ(made.count(kHalfwordSet), 0u);
        EXPECT_EQ(made.count(kStoreProgress), 1u) << "the progress is still saved";
    }
}

}  // namespace race_results_test
