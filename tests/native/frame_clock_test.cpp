#include "native/frame_clock.h"

#include "throws_message.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using namespace velm::native_time;

constexpr std::uint32_t kOriginal = 0;

NativeFrameClock manual_clock(std::uint32_t rate, std::int64_t now) {
    NativeFrameClock clock;
    clock.set_mode(kFrameRateModeManual, rate, now);
    return clock;
}

bool same_clock(const NativeFrameClock& a, const NativeFrameClock& b) {
    return a.rate == b.rate && a.origin == b.origin && a.last == b.last && a.next == b.next &&
           a.frame_index == b.frame_index;
}

TEST(NativeFrameClock, DeadlinesLieOnTheRoundedUpGrid) {
    NativeFrameClock clock = manual_clock(144, 0);
    const std::int64_t expected[] = {6'944'445, 13'888'889, 20'833'334, 27'777'778};
    for (const std::int64_t deadline : expected) {
        ASSERT_EQ(clock.next_deadline(), deadline);
        EXPECT_FALSE(clock.take_frame(deadline - 1).has_value());
        const auto frame = clock.take_frame(deadline);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->rate, 144u);
    }
    // 144 frames make exactly one second.
    EXPECT_EQ(native_frame_clock_offset(144, 144), 1'000'000'000u);
    EXPECT_EQ(native_frame_clock_offset(145, 144), 1'006'944'445u);
}

TEST(NativeFrameClock, ALateCallerGetsOneFrameAndSkipsTheMissedGridPoints) {
    NativeFrameClock clock = manual_clock(120, 1'000);
    const std::int64_t now = 1'000 + 50'000'000 + 8'333'334;  // 50 ms after the first deadline
    const auto frame = clock.take_frame(now);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->elapsed, now - 1'000);
    EXPECT_FALSE(clock.take_frame(now).has_value());
    // The first grid point after now: frame 8 at 66,666,667 ns after the origin.
    EXPECT_EQ(clock.next_deadline(), 1'000 + 66'666'667);
    EXPECT_EQ(clock.frame_index, 8u);
}

TEST(NativeFrameClock, ElapsedSpansFromTheLastFrame) {
    NativeFrameClock clock = manual_clock(60, 0);
    EXPECT_EQ(clock.take_frame(16'666'667)->elapsed, 16'666'667);
    EXPECT_EQ(clock.take_frame(33'400'000)->elapsed, 33'400'000 - 16'666'667);
}

TEST(NativeFrameClock, TimeGoingBackwardsRestartsTheGrid) {
    NativeFrameClock clock = manual_clock(60, 100'000'000);
    ASSERT_TRUE(clock.take_frame(200'000'000).has_value());
    EXPECT_FALSE(clock.take_frame(150'000'000).has_value());
    EXPECT_EQ(clock.origin, 150'000'000);
    EXPECT_EQ(clock.last, 150'000'000);
    EXPECT_EQ(clock.next_deadline(), 150'000'000 + 16'666'667);
    EXPECT_THROW_MESSAGE(clock.take_frame(-1), std::invalid_argument, "Negative monotonic time");
}

TEST(NativeFrameClock, ModeChanges) {
    NativeFrameClock clock;
    EXPECT_FALSE(clock.next_deadline().has_value());
    EXPECT_FALSE(clock.take_frame(5).has_value());

    clock.set_mode(kFrameRateModeManual, 240, 1'000'000);
    EXPECT_EQ(clock.last, 1'000'000);
    EXPECT_EQ(clock.next_deadline(), 1'000'000 + 4'166'667);
    ASSERT_TRUE(clock.take_frame(5'200'000).has_value());

    // Unchanged rate: nothing moves.
    const NativeFrameClock before = clock;
    clock.set_mode(kFrameRateModeManual, 240, 9'000'000);
    EXPECT_TRUE(same_clock(clock, before));

    // Another running rate keeps the last frame, so the next elapsed time reaches back to it.
    clock.set_mode(kFrameRateModeManual, 60, 6'000'000);
    EXPECT_EQ(clock.origin, 6'000'000);
    EXPECT_EQ(clock.last, 5'200'000);
    EXPECT_EQ(clock.next_deadline(), 6'000'000 + 16'666'667);
    EXPECT_EQ(clock.take_frame(22'666'667)->elapsed, 22'666'667 - 5'200'000);

    clock.set_mode(kOriginal, 240, 30'000'000);
    EXPECT_EQ(clock.rate, 0u);
    EXPECT_EQ(clock.last, 30'000'000);
    EXPECT_EQ(clock.next, 30'000'000);
    EXPECT_FALSE(clock.next_deadline().has_value());
}

TEST(NativeFrameClock, RefusesRatesAndTimesOutsideItsRange) {
    NativeFrameClock clock;
    for (const std::uint32_t rate : {0u, 59u, 361u}) {
        EXPECT_THROW_MESSAGE(clock.set_mode(kFrameRateModeManual, rate, 0), std::invalid_argument,
                             "Manual FPS outside the existing slider range");
    }
    EXPECT_THROW_MESSAGE(clock.set_mode(kFrameRateModeManual, 60, -1), std::invalid_argument,
                         "Negative monotonic time");
    EXPECT_THROW_MESSAGE(clock.restart(-1), std::invalid_argument, "Negative monotonic time");
    EXPECT_THROW_MESSAGE(native_frame_clock_offset(9223372036ull * 60 + 59, 60), std::overflow_error,
                         "Native frame clock range");
    EXPECT_EQ(native_frame_clock_offset(9223372035ull * 60, 60), 9223372035ull * 1'000'000'000ull);
    EXPECT_THROW_MESSAGE(native_frame_clock_offset(1, 0), std::invalid_argument, "Invalid native frame rate");
}

// Near the end of the steady clock's range the next deadline would overflow: refused, and the
// clock is left as it was.
TEST(NativeFrameClock, DeadlinesBeyondTheClockRangeAreRefused) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    NativeFrameClock clock;
    EXPECT_THROW_MESSAGE(clock.set_mode(kFrameRateModeManual, 60, kMax - 10), std::overflow_error,
                         "Native frame clock range");
    EXPECT_EQ(clock.rate, 0u);

    clock = manual_clock(60, kMax - 40'000'000);
    ASSERT_TRUE(clock.take_frame(kMax - 20'000'000).has_value());
    const NativeFrameClock before = clock;
    EXPECT_THROW_MESSAGE(clock.take_frame(kMax - 1), std::overflow_error, "Native frame clock range");
    EXPECT_TRUE(same_clock(clock, before));
}

}  // namespace
