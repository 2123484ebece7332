#include "native/tick_accumulator.h"

#include "throws_message.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using velm::native_time::NativeTickAccumulator;
using velm::native_time::NativeTickCount;

TEST(NativeTickAccumulator, CountsTicksExactlyOverALongRun) {
    for (const std::uint32_t divider : {2u, 3u}) {
        NativeTickAccumulator accumulator(divider);
        const unsigned __int128 tick_length = divider * 1'000'000'000ull;
        unsigned __int128 total_units = 0;
        for (std::int64_t i = 0; i < 1'000'000; ++i) {
            // Odd host frame times: 144 Hz frames with jitter, now and then a long stall.
            const std::int64_t step = 6'944'444 + (i * 7919) % 1237 + (i % 100'003 == 0 ? 250'000'000 : 0);
            accumulator.add(step);
            total_units += static_cast<unsigned __int128>(step) * 60;
        }
        EXPECT_EQ(accumulator.ticks(), static_cast<std::uint64_t>(total_units / tick_length));
        EXPECT_EQ(accumulator.remainder(), static_cast<std::uint64_t>(total_units % tick_length));
    }
}

TEST(NativeTickAccumulator, ReportsTicksRemainderAndFraction) {
    NativeTickAccumulator accumulator(2);
    const NativeTickCount count = accumulator.add(41'666'667);  // 2.5 ticks and 20 units
    EXPECT_EQ(count.ticks, 1u);
    EXPECT_EQ(count.remainder, 500'000'020u);
    EXPECT_EQ(count.tick_length, 2'000'000'000u);
    EXPECT_DOUBLE_EQ(accumulator.fraction(), 500'000'020.0 / 2e9);
    // The largest step cannot overflow.
    accumulator.add(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(accumulator.ticks(),
              static_cast<std::uint64_t>(
                  (static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) * 60 + 41'666'667ull * 60) /
                  2'000'000'000ull));
}

TEST(NativeTickAccumulator, RefusesBadInput) {
    EXPECT_THROW_MESSAGE(NativeTickAccumulator{4}, std::invalid_argument, "Unverified Velm scene retrace divider");
    NativeTickAccumulator accumulator(3);
    EXPECT_THROW_MESSAGE(accumulator.add(-1), std::invalid_argument, "Negative simulation interval");
    EXPECT_EQ(accumulator.ticks(), 0u);
}

}  // namespace
