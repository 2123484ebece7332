// The screen wipe and the camera distance's blend stepped in slices: the window at the slice's end,
// the counters advancing only at the slice that ends the tick, and slices that make up a tick
// moving the blend exactly as the tick's one step. Expected floats come from a script doing each
// step in single precision, the blend's factor from expm1 and log1p as written.
#include "native/slice_effect_steps.h"

#include "native/simulation_scope.h"
#include "slice_helpers.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace slice_effect_steps_test {

using namespace velm::native_session;
using native_test::bits;
using native_test::kThreeFieldTick;
using native_test::kTwoFieldTick;
using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;

constexpr std::uint32_t kRunning = 0x8021811A;
constexpr std::uint32_t kLength = 0x80217186;
constexpr std::uint32_t kCounter = 0x802171A4;
constexpr std::uint32_t kKind = 0x8021719E;
constexpr std::array<std::uint32_t, 4> kWindow{0x8021811C, 0x80217194, 0x802171E4, 0x80217198};
constexpr std::array<std::uint32_t, 4> kUntouched{0x11111111, 0x22222222, 0x33333333, 0x44444444};

class SliceEffectStepsTest : public testing::Test {
protected:
    std::array<std::uint32_t, 4> window() const {
        std::array<std::uint32_t, 4> out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = ram_.mem().u32(kWindow[i]);
        return out;
    }
    void plant_wipe(std::int16_t running, std::int16_t kind, std::uint16_t counter, std::int16_t length) {
        ram_.mem().set_s16(kRunning, running);
        ram_.mem().set_s16(kKind, kind);
        ram_.mem().set_u16(kCounter, counter);
        ram_.mem().set_s16(kLength, length);
        for (std::size_t i = 0; i < 4; ++i)
            ram_.mem().set_u32(kWindow[i], kUntouched[i]);
    }
    std::optional<bool> wipe_in(std::optional<SimulationSlice> slice) {
        if (!slice)
            return velm_native_screen_wipe_step(ram_.rdram());
        const ContinuousSimulationScope scope(*slice);
        return velm_native_screen_wipe_step(ram_.rdram());
    }

    test_support::GuestRam ram_;
};

TEST_F(SliceEffectStepsTest, TheWipeWindowIsTheOneAtTheSlicesEnd) {
    struct Case {
        const char* what;
        std::int16_t running, kind;
        std::uint16_t counter;
        SimulationSlice slice;
        std::array<std::uint32_t, 4> window;
        std::uint16_t counter_after;
        std::int16_t running_after;
    };
    const Case cases[] = {
        {"a third into the tick, opening",
         1,
         0,
         3,
         {1'000'000'000, kThreeFieldTick, 0, 0},
         {0x42438E3A, 0x410E38E8, 0x43878E39, 0x43671C72},
         3,
         1},
        {"two thirds: the slice's end counts, not its length",
         1,
         2,
         3,
         {1'000'000'000, kThreeFieldTick, 0, 1'000'000'000},
         {0x42171C72, 0xC00E38E0, 0x438D1C72, 0x437238E4},
         3,
         1},
        {"a third, closing",
         1,
         1,
         3,
         {1'000'000'000, kThreeFieldTick, 0, 0},
         {0xC1E71C70, 0xC289C71C, 0x43AE71C7, 0x439A71C7},
         3,
         1},
        {"the tick's end: the game's own step",
         1,
         0,
         3,
         {1'000'000'000, kThreeFieldTick, 0, 2'000'000'000},
         {0x41D55558, 0xC1555550, 0x4392AAAA, 0x437D5555},
         4,
         1},
        {"past the length inside a tick, opening", 1, 0, 9, {1'000'000'000, kTwoFieldTick, 0, 0}, kUntouched, 9, 1},
        {"past the length at the tick's end, opening",
         1,
         2,
         9,
         {2'000'000'000, kTwoFieldTick, 0, 0},
         kUntouched,
         10,
         0},
        {"past the length at the tick's end, closing",
         1,
         3,
         9,
         {2'000'000'000, kTwoFieldTick, 0, 0},
         kUntouched,
         10,
         1},
        {"no wipe", 0, 0, 3, {2'000'000'000, kTwoFieldTick, 0, 0}, kUntouched, 3, 0},
    };
    for (const Case& c : cases) {
        plant_wipe(c.running, c.kind, c.counter, 9);
        EXPECT_EQ(wipe_in(c.slice), true) << c.what;
        EXPECT_EQ(window(), c.window) << c.what;
        EXPECT_EQ(ram_.mem().u16(kCounter), c.counter_after) << c.what;
        EXPECT_EQ(ram_.mem().s16(kRunning), c.running_after) << c.what;
    }
    plant_wipe(1, 0, 3, 9);
    EXPECT_EQ(wipe_in(std::nullopt), false) << "outside a slice the game steps it";
    EXPECT_EQ(window(), kUntouched);
    EXPECT_EQ(ram_.mem().u16(kCounter), 3u);
}

constexpr std::uint32_t kActive = 0x80218278;
constexpr std::uint32_t kTicks = 0x80218308;
constexpr std::uint32_t kTarget = 0x80218238;
constexpr std::uint32_t kFraction = 0x80210C88;
constexpr std::uint32_t kRecord = 0x80260000;
constexpr std::uint32_t kValue = kRecord + 0x30;

TEST_F(SliceEffectStepsTest, SlicesOfATickBlendAsTheTicksOneStep) {
    const GuestMemory mem = ram_.mem();
    mem.set_s16(kActive, 1);
    mem.set_s16(kTicks, 2);
    mem.set_f32(kTarget, 200.0f);
    mem.set_f64(kFraction, 0.1);
    mem.set_f32(kValue, 100.0f);
    guest_context ctx{};
    guest_context_clear(&ctx);
    ctx.r[reg::a0] = guest_sext32(kRecord);
    const auto step = [&](std::optional<SimulationSlice> slice) {
        if (!slice)
            return velm_native_blend_step(ram_.rdram(), &ctx);
        const ContinuousSimulationScope scope(*slice);
        return velm_native_blend_step(ram_.rdram(), &ctx);
    };
    EXPECT_FALSE(step(std::nullopt)) << "outside a slice the game steps it";
    EXPECT_EQ(bits(mem.f32(kValue)), bits(100.0f));

    // Each half tick moves it by 1 - 0.9^0.5 of the way; both together by the tick's 0.1.
    EXPECT_TRUE(step(SimulationSlice{1'000'000'000, kTwoFieldTick, 0, 0}));
    EXPECT_EQ(bits(mem.f32(kValue)), 0x42D2436Au);
    EXPECT_EQ(mem.s16(kTicks), 2) << "the countdown falls only at the tick's end";
    EXPECT_TRUE(step(SimulationSlice{1'000'000'000, kTwoFieldTick, 0, 1'000'000'000}));
    EXPECT_EQ(bits(mem.f32(kValue)), bits(110.0f));
    EXPECT_EQ(mem.s16(kTicks), 1);

    // A whole tick takes the fraction as it stands, and the last tick ends the blend.
    EXPECT_TRUE(step(SimulationSlice{2'000'000'000, kTwoFieldTick, 0, 0}));
    EXPECT_EQ(bits(mem.f32(kValue)), bits(119.0f));
    EXPECT_EQ(mem.s16(kTicks), 0);
    EXPECT_EQ(mem.s16(kActive), 0);
    EXPECT_EQ(bits(mem.f32(kTarget)), bits(0.0f));

    EXPECT_TRUE(step(SimulationSlice{2'000'000'000, kTwoFieldTick, 0, 0}))
        << "inactive: the slice still takes the step";
    EXPECT_EQ(bits(mem.f32(kValue)), bits(119.0f));
}

}  // namespace slice_effect_steps_test
