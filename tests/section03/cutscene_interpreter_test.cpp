// The cutscene track step and its flow commands, on command streams in guest RAM: waits, pauses,
// the skip, opcodes met inside a batch, the routine each opcode reaches, and scripts that name
// tracks that do not exist or never end their batch.
#include "cutscene_fixture.h"
#include "game/section00/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cutscene_interpreter_test {

using namespace game::section03;
using section03_test::CutsceneTest;
namespace fn3 = game::section03::fn;

constexpr std::uint16_t kFlipA = 47;
constexpr std::uint16_t kFlipB = 48;
constexpr std::uint16_t kWait = 2;
constexpr std::uint16_t kPause = 3;
constexpr std::uint16_t kResume = 4;
constexpr std::uint16_t kStop = 5;
constexpr std::uint16_t kStopAll = 6;
constexpr std::uint16_t kStartButton = osemu::kContButtonStart;

class InterpreterTest : public CutsceneTest {
protected:
    InterpreterTest() { finish_all_tracks(); }
};

TEST_F(InterpreterTest, AWaitSleepsExactlyItsFramesAndResumesInTheFrameAfter) {
    for (const std::uint16_t n : {0, 1, 3, 7}) {
        mem.set_s32(kCutsceneToggleA, 0);
        give_track(0, {kWait, n, 1, kFlipA, 1, 1, 1});
        frames(1 + n);
        EXPECT_EQ(toggle_a(), 0) << "still asleep after " << n << " frames";
        frames(1);
        EXPECT_EQ(toggle_a(), 1) << "the batch after a wait of " << n;
    }
}

TEST_F(InterpreterTest, OpcodeZeroEndsATrackOnlyWhenAFrameStartsOnIt) {
    give_track(0, {kFlipA, 0, kFlipB, 1, 0});
    frames(1);
    EXPECT_EQ(toggle_a(), 1);
    EXPECT_EQ(toggle_b(), 1) << "the 0 inside the batch is stepped over";
    EXPECT_EQ(track(0).finished, 0);
    frames(1);
    EXPECT_EQ(track(0).finished, 1);
    EXPECT_EQ(mem.u16(track(0).stream), 0) << "the pointer stays on the 0";
}

TEST_F(InterpreterTest, OpcodesPastTheCommandsAreSkippedAsOneHalfword) {
    give_track(0, {88, 0xFFFF, kFlipA, 1});
    frames(1);
    EXPECT_EQ(toggle_a(), 1);
}

TEST_F(InterpreterTest, AStreamThatBeginsWithEndOfBatchRunsNothingInItsFirstFrame) {
    give_track(0, {1, kFlipA, 1});
    frames(1);
    EXPECT_EQ(toggle_a(), 0);
    frames(1);
    EXPECT_EQ(toggle_a(), 1);
}

TEST_F(InterpreterTest, APausedTrackHoldsUntilResumedButStillEndsOnAZero) {
    give_track(0, {kPause, 1, 1, kResume, 1, 1, 1, 1});
    give_track(1, {kFlipA, 1, 0});
    give_track(2, {kPause, 3, 1, 1, 1, 1, 1});
    give_track(3, {0});
    frames(1);  // track 0 pauses track 1 before its turn, track 2 pauses track 3
    EXPECT_EQ(toggle_a(), 0);
    EXPECT_EQ(track(3).finished, 1) << "paused, yet its next opcode is 0";
    frames(1);  // track 0 resumes track 1, which runs in the same frame, after it
    EXPECT_EQ(toggle_a(), 1);
    EXPECT_EQ(track(1).finished, 0);
    frames(1);
    EXPECT_EQ(track(1).finished, 1);
    EXPECT_EQ(track(2).finished, 0);
}

TEST_F(InterpreterTest, StopAllEndsTracksZeroToSixButTheSkipTrackAndFinishesItsOwnBatch) {
    give_track(0, {kStopAll, kFlipA, 1, kFlipB, 1});
    give_track(4, {kFlipB, 1});
    give_track(7, {1, 1, 1});
    frames(1);
    EXPECT_EQ(toggle_a(), 1) << "the track that stops everything runs to its batch's end";
    EXPECT_EQ(toggle_b(), 0) << "track 4 was finished before its turn";
    for (std::int32_t n = 0; n < kSkipTrack; ++n) {
        EXPECT_EQ(track(n).finished, 1) << n;
    }
    EXPECT_EQ(track(7).finished, 0);
}

TEST_F(InterpreterTest, StartReleasesTheSkipTrackOncePerCutscene) {
    give_track(7, {kPause, 7, 1, kFlipA, 1, kPause, 7, 1, kFlipB, 1});
    frames(2);
    EXPECT_EQ(track(7).paused, 1);
    mem.set_u16(game::section00::kPadNewlyPressed, kStartButton);
    cutscene_skip_check(rdram);
    frames(2);  // the skip sequence runs and pauses itself again
    EXPECT_EQ(toggle_a(), 1);
    EXPECT_EQ(mem.s16(kCutsceneSkipUsed), 1);
    cutscene_skip_check(rdram);
    frames(2);
    EXPECT_EQ(toggle_b(), 0) << "the skip is used up";
    EXPECT_EQ(track(7).paused, 1);
}

TEST_F(InterpreterTest, TheFirstStartPressUsesTheSkipEvenWhenTheSkipTrackIsNotPaused) {
    mem.set_u16(game::section00::kPadNewlyPressed, kStartButton | 0x0001);
    cutscene_skip_check(rdram);
    EXPECT_EQ(mem.s16(kCutsceneSkipUsed), 1);
    EXPECT_EQ(track(7).paused, 0);
}

// Scripts can come from a mod's ROM patch: a track number past the eight tracks is ignored and the
// stream stays aligned on the next command.
TEST_F(InterpreterTest, FlowCommandsIgnoreTrackNumbersOutsideTheTracks) {
    const std::uint32_t past_the_tracks = kCutsceneTracks + velm_cutscene_track::kSize * kCutsceneTrackCount;
    const std::vector<std::uint8_t> kPattern(0x40, 0xA5);
    for (const std::uint16_t opcode : {kPause, kResume, kStop}) {
        for (const std::int16_t number : {std::int16_t{8}, std::int16_t{9}, std::int16_t{-1}, std::int16_t{0x7FFF}}) {
            ram.write_bytes(past_the_tracks, kPattern);
            ram.write_bytes(kCutsceneTracks - 0x40, kPattern);
            mem.set_s32(kCutsceneToggleA, 0);
            give_track(0, {opcode, static_cast<std::uint16_t>(number), kFlipA, 1, 1});
            frames(1);
            EXPECT_EQ(toggle_a(), 1) << opcode << " " << number;
            EXPECT_EQ(ram.read_bytes(past_the_tracks, 0x40), kPattern) << opcode;
            EXPECT_EQ(ram.read_bytes(kCutsceneTracks - 0x40, 0x40), kPattern) << opcode;
        }
    }
}

TEST_F(InterpreterTest, ABatchThatNeverEndsStopsItsTrackAtTheBound) {
    std::vector<std::uint16_t> endless(kStreamSpacing / 2, kFlipA);
    const std::uint32_t stream = give_track(0, endless);
    write_stream(stream + kStreamSpacing, endless);
    give_track(2, {kFlipB, 1});
    frames(1);
    EXPECT_EQ(track(0).finished, 1);
    EXPECT_EQ(track(0).stream, stream + 2u * kMaxCommandsPerBatch) << "nothing past the bound ran";
    EXPECT_EQ(toggle_b(), 1) << "the other tracks still run";
}

// Every flow command consumes exactly its parameters, so the stream stays on the next opcode.
TEST_F(InterpreterTest, EachFlowCommandAdvancesTheStreamByItsParameters) {
    struct Case {
        std::uint16_t opcode;
        std::uint32_t parameters;
    };
    for (const Case c : {Case{kWait, 1}, Case{kPause, 1}, Case{kResume, 1}, Case{kStop, 1}, Case{kStopAll, 0},
                         Case{kFlipA, 0}, Case{kFlipB, 0}, Case{0, 0}, Case{1, 0}, Case{88, 0}, Case{0x8000, 0}}) {
        const std::uint32_t stream = give_track(6, {c.opcode, 6, 6, 6});
        call(velm_s3_801E3ECC, {track(6).address()});
        EXPECT_EQ(track(6).stream, stream + 2 + 2 * c.parameters) << c.opcode;
    }
}

TEST_F(InterpreterTest, TheDispatcherReachesEachCommandFamilyByItsOpcode) {
    struct Case {
        std::uint16_t opcode;
        std::uint32_t routine;
    };
    for (const Case c : {Case{11, fn3::velm_cutscene_cmd_backdrop}, Case{23, fn3::velm_s3_801DE0F4},
                         Case{25, fn3::velm_cutscene_cmd_camera_state}, Case{39, fn3::velm_cutscene_cmd_camera_restore},
                         Case{45, fn3::velm_cutscene_cmd_model_create}, Case{69, fn3::velm_cutscene_cmd_actor_blink},
                         Case{81, fn3::velm_cutscene_cmd_box_show}, Case{87, fn3::velm_cutscene_cmd_text_clear}}) {
        stand_in(c.routine);
        const std::size_t before = calls.calls().size();
        give_track(0, {c.opcode, 1});
        call(velm_s3_801E3ECC, {track(0).address()});
        const auto made = calls.calls();
        ASSERT_EQ(made.size(), before + 1) << c.opcode;
        EXPECT_EQ(made.back().address, c.routine) << c.opcode;
        EXPECT_EQ(made.back().args[0], track(0).address()) << "the command gets its track";
    }
}

TEST_F(InterpreterTest, TheTogglesFlipAndReadBack) {
    give_track(0, {kFlipA, kFlipB, kFlipB, kFlipB, 1});
    frames(1);
    EXPECT_EQ(call(velm_cutscene_toggle_a_get).s_v0(), 1);
    EXPECT_EQ(call(velm_cutscene_toggle_b_get).s_v0(), 1);
    give_track(0, {kFlipA, 1});
    frames(1);
    EXPECT_EQ(call(velm_cutscene_toggle_a_get).s_v0(), 0);
}

}  // namespace cutscene_interpreter_test
