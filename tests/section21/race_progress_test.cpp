// Race progress on a synthetic course: the checkpoint step's answers to the real zone step (the
// counter up and down, the lap line's first pass and later laps, laps_left never below 0), the
// snapshot, and which of two racers is ahead on each kind of checkpoint line, with the record of
// a count below 0 taken round the lap, the positions, and a lap of no checkpoints ending through
// the break handler.
#include "game/section21/race_progress.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section21/course_contact.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include <unistd.h>

namespace race_progress_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kZoneStep = 0x801C78FC;
constexpr std::uint32_t kAtan2Deg360 = 0x80031AA4;

class RaceProgress : public section21_test::RecordingTest {
protected:
    static constexpr std::int16_t kCourseUnderTest = 1;
    static constexpr std::int16_t kFirst = 5;
    static constexpr std::int16_t kLast = 3;  // four checkpoints a lap
    static constexpr std::int16_t kLaps = 3;
    RaceProgress()
        : RecordingTest({fn::velm_s21_checkpoint_step, fn::velm_s21_checkpoint_zone_step,
                         fn::velm_s21_progress_snapshot, fn::velm_s21_is_ahead, fn::velm_s21_progress_step,
                         fn::velm_s21_update_positions}) {
        mem.set_s16(kCourse, kCourseUnderTest);
        mem.set_s16(kCourseFirstCheckpoint + 2 * kCourseUnderTest, kFirst);
        mem.set_s16(kCourseLastCheckpoint + 2 * kCourseUnderTest, kLast);
        mem.set_s16(kCourseStartValues + 4 * kCourseUnderTest, kLaps);
        mem.set_s16(kCourseStartValues + 4 * kCourseUnderTest + 2, -7);
        // Zones 0..3 along x, 100 units each; their lines: 0 along x, smaller ahead; 1 along x
        // (kind 0.75 truncated), larger ahead; 2 along z, smaller ahead; 3 by the angle around
        // (100, 200), larger ahead. Records 9 and 10 carry the kinds -2.5 and 3.0.
        const float kinds[6] = {0.0f, 0.75f, 2.0f, 1.0f, -2.5f, 3.0f};
        const float directions[6] = {0.0f, 1.0f, 0.0f, 5.0f, 0.0f, 0.0f};
        for (std::uint32_t k = 0; k < 6; ++k) {
            const std::uint32_t zone = kCheckpointZones + kZoneSize * (kFirst + k);
            if (k < 4) {
                mem.set_f32(zone, 100.0f * k);
                mem.set_f32(zone + 4, 100.0f * k + 100.0f);
                mem.set_f32(zone + 8, 0.0f);
                mem.set_f32(zone + 12, 50.0f);
            }
            mem.set_f32(zone + 0x10, 100.0f);
            mem.set_f32(zone + 0x14, 200.0f);
            mem.set_f32(zone + 0x18, kinds[k]);
            mem.set_f32(zone + 0x1C, directions[k]);
        }
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
    }
    static s0::velm_object_record body(std::int32_t n, const GuestMemory& m) {
        return {m, s0::objects::record(static_cast<std::uint32_t>(n) + 1)};
    }
    s0::velm_object_record body(std::int32_t n) const { return body(n, mem); }
    // Player n moved from the middle of zone `from` to that of zone `to`.
    void moved_between(std::int32_t n, std::int32_t from, std::int32_t to) const {
        player(n).prev_x = 100.0f * from + 50.0f;
        player(n).prev_z = 25.0f;
        body(n).x = 100.0f * to + 50.0f;
        body(n).z = 25.0f;
    }
};

TEST_F(RaceProgress, TheCheckpointStepCountsTheZoneStepsAndTheLapLine) {
    struct Case {
        const char* name;
        std::int32_t from, to;
        std::int32_t checkpoint;
        std::int16_t laps_left;
        std::int32_t checkpoint_after;
        std::int16_t laps_left_after;
        std::int16_t lap_done;
    };
    for (const Case& c : {
             Case{"forward", 1, 2, 1, 2, 2, 2, 0},
             Case{"back", 2, 1, 2, 2, 1, 2, 0},
             Case{"back over the lap line", 1, 0, 0, 2, -1, 2, 0},
             Case{"same zone", 2, 2, 2, 2, 2, 2, 0},
             Case{"skipped", 0, 2, 0, 2, -1, 2, 0},
             Case{"lap line on the first pass", 3, 0, kLast, kLaps, 0, kLaps - 1, 0},
             Case{"lap line on a later lap", 3, 0, kLast, 2, 0, 1, 1},
             Case{"lap line with no lap left", 3, 0, kLast, 0, 0, 0, 1},
             Case{"last to 0 short of the count", 3, 0, kLast - 1, 2, kLast, 2, 0},
         }) {
        moved_between(1, c.from, c.to);
        player(1).checkpoint = c.checkpoint;
        player(1).laps_left = c.laps_left;
        player(1).lap_done = 0;
        run([&] { call(velm_s21_checkpoint_step, {player_record(1), body(1).address()}); });
        EXPECT_EQ(player(1).checkpoint, c.checkpoint_after) << c.name;
        EXPECT_EQ(player(1).laps_left, c.laps_left_after) << c.name;
        EXPECT_EQ(player(1).lap_done, c.lap_done) << c.name;
        EXPECT_EQ(calls(), (Calls{{kZoneStep, 1}})) << c.name;
    }
}

TEST_F(RaceProgress, TheProgressStepBooksAndSnapshotsEveryPlayerInTurn) {
    for (std::int32_t n = 0; n < 4; ++n) {
        moved_between(n, n % 3, n % 3 + 1);
        body(n).z = 10.0f + n;
        player(n).checkpoint = 10 * n;
        player(n).laps_left = static_cast<std::int16_t>(n + 1);
    }
    run([&] { call(velm_s21_progress_step); });
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(player(n).snap_x, 100.0f * (n % 3 + 1) + 50.0f) << n;
        EXPECT_EQ(player(n).snap_z, 10.0f + n) << n;
        EXPECT_EQ(player(n).snap_checkpoint, 10 * n + 1) << n;
        EXPECT_EQ(player(n).snap_laps_left, n + 1) << n;
    }
    const Calls each{{kZoneStep, 1}, {fn::velm_s21_checkpoint_step, 1}, {fn::velm_s21_progress_snapshot, 1}};
    Calls all;
    for (int n = 0; n < 4; ++n) {
        all.insert(all.end(), each.begin(), each.end());
    }
    EXPECT_EQ(calls(), all);
}

TEST_F(RaceProgress, IsAheadComparesAlongTheLineOfTheFirstRacersCheckpoint) {
    struct Case {
        const char* name;
        std::int32_t checkpoint;  // A's snapshot
        float a_x, a_z, b_x, b_z;
        std::uint32_t ahead;
        std::size_t angles;
    };
    for (const Case& c : {
             Case{"x, smaller ahead", 0, 10.0f, 0.0f, 20.0f, 0.0f, 1, 0},
             Case{"x, smaller behind", 0, 20.0f, 0.0f, 10.0f, 0.0f, 0, 0},
             Case{"x, equal", 0, 10.0f, 0.0f, 10.0f, 0.0f, 0, 0},
             Case{"x by a truncated kind, larger ahead", 1, 20.0f, 0.0f, 10.0f, 0.0f, 1, 0},
             Case{"x by a truncated kind, larger behind", 1, 10.0f, 0.0f, 20.0f, 0.0f, 0, 0},
             Case{"z, smaller ahead", 2, 0.0f, 5.0f, 0.0f, 7.0f, 1, 0},
             Case{"z, larger behind", 2, 0.0f, 7.0f, 0.0f, 5.0f, 0, 0},
             Case{"z, equal", 2, 0.0f, 7.0f, 0.0f, 7.0f, 0, 0},
             // Around (100, 200): 90 degrees east of the point, 270 west; the larger is ahead.
             Case{"angle, larger ahead", 3, 40.0f, 200.0f, 160.0f, 200.0f, 1, 2},
             Case{"angle, smaller behind", 3, 160.0f, 200.0f, 40.0f, 200.0f, 0, 2},
             // A count below 0 is taken round the lap: -1 and -5 are checkpoint 3.
             Case{"back over the lap line", -1, 40.0f, 200.0f, 160.0f, 200.0f, 1, 2},
             Case{"two laps back", -5, 40.0f, 200.0f, 160.0f, 200.0f, 1, 2},
             Case{"a kind below 0", 4, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0},
             Case{"a kind above 2", 5, 0.0f, 0.0f, 0.0f, 0.0f, 2, 0},
             Case{"-4 is the lap's start past the last", -4, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0},
         }) {
        player(0).snap_checkpoint = c.checkpoint;
        player(0).snap_x = c.a_x;
        player(0).snap_z = c.a_z;
        player(2).snap_checkpoint = 77;  // only A's count chooses the line
        player(2).snap_x = c.b_x;
        player(2).snap_z = c.b_z;
        std::uint32_t ahead = 99;
        run([&] { ahead = call(velm_s21_is_ahead, {player_record(0), player_record(2)}).v0(); });
        EXPECT_EQ(ahead, c.ahead) << c.name;
        EXPECT_EQ(calls(), Calls(c.angles, {kAtan2Deg360, 0})) << c.name;
    }
}

TEST_F(RaceProgress, PositionsFollowLapsThenCheckpointsThenTheLine) {
    struct Racer {
        std::int32_t checkpoint;
        std::int16_t laps_left;
        float z;
        std::int16_t place;
    };
    struct Case {
        const char* name;
        Racer racers[4];
        std::int16_t positions[4];
    };
    const Case cases[] = {
        // Player 3 drove back over the lap line: a lap behind player 1 at the last checkpoint.
        {"laps and checkpoints", {{1, 2, 0, 0}, {kLast, 2, 0, 0}, {0, 1, 0, 0}, {-1, 2, 0, 0}}, {3, 2, 1, 4}},
        // Checkpoint 2's line runs along z, the smaller ahead; equal z keeps the later one behind.
        {"along the line", {{2, 2, 9, 0}, {2, 2, 5, 0}, {2, 2, 9, 0}, {2, 2, 1, 0}}, {3, 2, 4, 1}},
        {"placed players show their place",
         {{1, 2, 0, 2}, {kLast, 2, 0, 0}, {0, 1, 0, 1}, {-1, 2, 0, 0}},
         {2, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).snap_checkpoint = c.racers[n].checkpoint;
            player(n).snap_laps_left = c.racers[n].laps_left;
            player(n).snap_x = 0.0f;
            player(n).snap_z = c.racers[n].z;
            player(n).place = c.racers[n].place;
            player(n).position = 0;
        }
        run([&] { call(velm_s21_update_positions); });
        for (std::int32_t n = 0; n < 4; ++n) {
            EXPECT_EQ(player(n).position, c.positions[n]) << c.name << " " << n;
        }
        for (const auto& [callee, flag] : calls()) {
            EXPECT_EQ(callee, fn::velm_s21_is_ahead) << c.name;
            EXPECT_EQ(flag, 1u) << c.name;
        }
    }
}

using RaceProgressDeathTest = RaceProgress;

TEST_F(RaceProgressDeathTest, ALapOfNoCheckpointsEndsThroughTheBreakHandlerAtItsTrap) {
    player(0).snap_checkpoint = -1;
    mem.set_s16(kCourseLastCheckpoint + 2 * kCourseUnderTest, -1);
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            call(velm_s21_is_ahead, {player_record(0), player_record(1)});
        },
        ::testing::ExitedWithCode(1), "Encountered break at original vram 0x801C9DD8");
    // N + 1 = -1 with the smallest count overflows the quotient: the second trap.
    player(0).snap_checkpoint = INT32_MIN;
    mem.set_s16(kCourseLastCheckpoint + 2 * kCourseUnderTest, -2);
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            call(velm_s21_is_ahead, {player_record(0), player_record(1)});
        },
        ::testing::ExitedWithCode(1), "Encountered break at original vram 0x801C9DF0");
}

}  // namespace race_progress_test
