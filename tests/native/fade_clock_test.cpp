#include "native/fade_clock.h"
#include "native/game_fade.h"

#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using namespace velm::native_time;

constexpr std::int64_t kTwoFieldTickNs = 33'333'333;  // one third of a nanosecond short of a 30 Hz tick
constexpr std::int64_t kOrigin = 5'000'000'000;

NativeFadeClock started(const NativeFadeSnapshot& snapshot, std::uint32_t divider) {
    NativeFadeClock clock;
    native_fade_clock_start(clock, snapshot, divider, kOrigin);
    return clock;
}

// An instant `units` field units after the origin.
NativeInstant after(std::uint64_t units) {
    return {kOrigin + static_cast<std::int64_t>(units / 60), static_cast<std::int32_t>(units % 60)};
}

TEST(NativeFadeClock, FadesOutByItsStepAndReportsCoveredAtTheEnd) {
    const NativeFadeSnapshot origin{0, 1, 16};
    NativeFadeClock clock = started(origin, 2);
    // The game holds what the clock handed back last.
    // Two and a half ticks of a 30 Hz scene: 32 levels and half of the third step.
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(5'000'000'000)), (NativeFadeLevel{40, 1}));
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(30'000'000'000)), (NativeFadeLevel{240, 1}));
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(31'999'999'999)), (NativeFadeLevel{254, 1}));
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(32'000'000'000)), (NativeFadeLevel{255, 2}));
}

TEST(NativeFadeClock, FadesInDownToClear) {
    const NativeFadeSnapshot origin{100, -1, 30};
    NativeFadeClock clock = started(origin, 3);
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(4'500'000'000)), (NativeFadeLevel{55, -1}));
    EXPECT_EQ(clock.advance_to_command_time(clock.output, after(12'000'000'000)), (NativeFadeLevel{0, -2}));
}

TEST(NativeFadeClock, StepZeroNeverEndsUnlessNothingIsLeft) {
    const NativeFadeSnapshot stuck{100, -1, 0};
    NativeFadeClock clock = started(stuck, 2);
    EXPECT_EQ(clock.advance_to_command_time(stuck, after(2'000'000'000ull * 1000)), (NativeFadeLevel{100, -1}));

    const NativeFadeSnapshot done{0, -1, 0};
    NativeFadeClock finishing = started(done, 2);
    EXPECT_EQ(finishing.advance_to_command_time(done, after(1'999'999'999)), (NativeFadeLevel{0, -1}));
    EXPECT_EQ(finishing.advance_to_command_time(done, after(2'000'000'000)), (NativeFadeLevel{0, -2}));
}

TEST(NativeFadeClock, IdleAndSettledFadesStand) {
    for (const NativeFadeSnapshot snapshot :
         {NativeFadeSnapshot{0, 0, 8}, NativeFadeSnapshot{255, 2, 8}, NativeFadeSnapshot{0, -2, 8}}) {
        NativeFadeClock clock = started(snapshot, 2);
        EXPECT_EQ(clock.advance(snapshot, kOrigin + 1'000'000'000), (NativeFadeLevel{snapshot.level, snapshot.mode}));
    }
}

// Recomputed from the origin at every instant: many small updates give what one update gives.
TEST(NativeFadeClock, ManySmallStepsEqualOneStep) {
    const NativeFadeSnapshot origin{3, 1, 7};
    NativeFadeClock stepped = started(origin, 3);
    NativeFadeClock direct = started(origin, 3);
    std::uint64_t units = 0;
    for (int i = 0; i < 500; ++i) {
        units += 71'234'567 + static_cast<std::uint64_t>(i % 13);
        const NativeFadeSnapshot game{stepped.output.level, stepped.output.mode, stepped.output.step};
        const NativeFadeLevel a = stepped.advance_to_command_time(game, after(units));
        NativeFadeClock copy = direct;
        const NativeFadeLevel b = copy.advance_to_command_time(origin, after(units));
        ASSERT_EQ(a, b) << i;
    }
}

TEST(NativeFadeClock, GameWritesMustBeAnnounced) {
    const NativeFadeSnapshot origin{0, 1, 16};
    NativeFadeClock clock = started(origin, 2);
    clock.advance(origin, kOrigin + 10'000'000);
    const NativeFadeSnapshot written{255, -1, 51};
    const NativeFadeClock before = clock;
    EXPECT_THROW_MESSAGE(clock.advance(written, kOrigin + 20'000'000), std::logic_error,
                         "Untracked write to native fade");
    EXPECT_EQ(clock.output, before.output);

    // Announced, the next update takes the game's fade as the new origin.
    clock.note_game_write(clock.output, {kOrigin + 20'000'000, 0});
    EXPECT_TRUE(clock.tracked);
    EXPECT_EQ(clock.advance(written, kOrigin + 20'000'000), (NativeFadeLevel{255, -1}));
    EXPECT_FALSE(clock.tracked);
    EXPECT_EQ(clock.advance(written, kOrigin + 20'000'000 + 2 * kTwoFieldTickNs + 1), (NativeFadeLevel{153, -1}));

    // An announced write of a state the game never has is refused.
    clock.note_game_write(clock.output, {kOrigin + 100'000'000, 0});
    EXPECT_THROW_MESSAGE(clock.advance({300, 1, 4}, kOrigin + 100'000'000), std::invalid_argument,
                         "Invalid Velm fade state");
}

TEST(NativeFadeClock, RefusesTimeGoingBackwards) {
    NativeFadeClock clock = started({0, 1, 16}, 2);
    clock.advance_to_command_time(clock.output, {kOrigin + 100, 30});
    const char* message = "Fade clock moved backwards or invalid fraction";
    EXPECT_THROW_MESSAGE(clock.advance_to_command_time(clock.output, {kOrigin + 100, 29}), std::invalid_argument,
                         message);
    EXPECT_THROW_MESSAGE(clock.advance(clock.output, kOrigin + 99), std::invalid_argument, message);
    EXPECT_THROW_MESSAGE(clock.advance_to_command_time(clock.output, {kOrigin + 200, 60}), std::invalid_argument,
                         message);
    EXPECT_THROW_MESSAGE(clock.advance_to_command_time(clock.output, {kOrigin + 200, -1}), std::invalid_argument,
                         message);
    EXPECT_NO_THROW(clock.advance_to_command_time(clock.output, {kOrigin + 101, 0}));
}

TEST(NativeFadeClock, StartRefusesWhatTheGameNeverSets) {
    NativeFadeClock clock;
    EXPECT_THROW_MESSAGE(native_fade_clock_start(clock, {0, 1, 4}, 4, 0), std::invalid_argument,
                         "Unverified Velm scene retrace divider");
    for (const NativeFadeSnapshot bad :
         {NativeFadeSnapshot{256, 1, 4}, NativeFadeSnapshot{-1, -1, 4}, NativeFadeSnapshot{0, 3, 4},
          NativeFadeSnapshot{0, -3, 4}, NativeFadeSnapshot{0, 1, 256}}) {
        EXPECT_THROW_MESSAGE(native_fade_clock_start(clock, bad, 2, 0), std::invalid_argument,
                             "Invalid Velm fade state");
    }
    EXPECT_THROW_MESSAGE(native_fade_clock_start(clock, {0, 1, 4}, 2, -1), std::invalid_argument,
                         "Negative fade origin");
    EXPECT_THROW_MESSAGE(clock.advance({0, 0, 0}, 1), std::logic_error, "Invalid native fade clock: not started");
}

TEST(NativeFadeClock, EvaluateRefusesBadIntervals) {
    NativeFadeClock clock = started({0, 1, 16}, 2);
    EXPECT_THROW_MESSAGE(clock.evaluate(1, 60), std::invalid_argument, "Invalid fractional simulation interval");
    EXPECT_THROW_MESSAGE(clock.evaluate(1, -60), std::invalid_argument, "Invalid fractional simulation interval");
    EXPECT_THROW_MESSAGE(clock.evaluate(0, -1), std::invalid_argument, "Invalid fractional simulation interval");
    EXPECT_THROW_MESSAGE(clock.evaluate(-1, 0), std::invalid_argument, "Negative simulation interval");
    // A borrow through the whole nanosecond: 1 ns - 59 units is one unit.
    clock.evaluate(1, -59);
    EXPECT_EQ(clock.remainder, 1u);
    // Intervals whose field units do not fit in 64 bits still count exactly.
    clock.evaluate(std::numeric_limits<std::int64_t>::max(), 0);
    EXPECT_EQ(clock.ticks,
              static_cast<std::uint64_t>(
                  (static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) * 60 + 1) / 2'000'000'000));
}

// The game's fade: mode s8 at 0x801A99A0, level s16 at 0x801AA660, step u8 at 0x80171580.
TEST(GameFade, ReadsAndWritesTheGamesFadeWords) {
    test_support::GuestRam ram;
    const GuestMemory mem = ram.mem();
    mem.set_s8(0x801A99A0, -1);
    mem.set_s16(0x801AA660, 200);
    mem.set_u8(0x80171580, 12);
    EXPECT_EQ(native_game_fade_read(mem), (NativeFadeSnapshot{200, -1, 12}));
    native_game_fade_write(mem, {255, 2});
    EXPECT_EQ(mem.s8(0x801A99A0), 2);
    EXPECT_EQ(mem.s16(0x801AA660), 255);
    EXPECT_EQ(mem.u8(0x80171580), 12);
}

}  // namespace
