// The ordinary camera evaluation on a stand-in mode routine that eases the camera's distance half
// way toward a goal per tick, scaled by the slice's share of the tick: cut into slices and run on
// each without the evaluation, it lands short of where one whole tick takes it.
#include "native/ordinary_camera.h"
#include "native/simulation_scope.h"

#include "runtime/guest_context.h"
#include "slice_helpers.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ordinary_camera_test {

using namespace velm::native_camera;
using native_test::bits;
using native_test::kThreeFieldTick;
using native_test::kTwoFieldTick;
using native_test::tick_slices;
using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;

// A reviewed routine whose one extra range is the word 0x802181EC.
constexpr std::uint32_t kRoutine = 0x801DB3D0;
constexpr std::uint32_t kGoal = 0x802181EC;
constexpr std::uint32_t kSharedWord = 0x80218304;  // one of the ranges every mode shares
constexpr std::uint32_t kCamera1 = kCameraRecords + kCameraRecordSize;
constexpr std::uint32_t kDistance = 48;

guest_context* g_ctx = nullptr;

void ease_distance(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t camera = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    const float d = mem.f32(camera + kDistance);
    const float share = static_cast<float>(0.5 * velm::native_time::native_time_current_fraction());
    mem.set_f32(camera + kDistance, d + (mem.f32(kGoal) - d) * share);
}

class OrdinaryCamera : public testing::Test {
protected:
    void SetUp() override {
        native_ordinary_camera_reset();
        ctx_.r[reg::a0] = guest_sext32(kCameraRecords);
        mem().set_f32(kCameraRecords + kDistance, 300.0f);
        mem().set_f32(kGoal, 100.0f);
    }
    void TearDown() override { native_ordinary_camera_reset(); }

    GuestMemory mem() const { return ram_.mem(); }
    float distance() const { return mem().f32(kCameraRecords + kDistance); }

    void dispatch(const SimulationSlice& slice) {
        const ContinuousSimulationScope scope(slice);
        native_camera_dispatch(ram_.rdram(), &ctx_, kRoutine, ease_distance);
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
};

TEST_F(OrdinaryCamera, AnyCutOfATickLandsWhereTheWholeTickDoes) {
    // 300 eased half way to 100 per tick: 200 after one tick, 150 after the next.
    const std::vector<std::vector<SimulationSlice>> cuts{
        tick_slices(kTwoFieldTick, {2'000'000'000}),
        tick_slices(kTwoFieldTick, {1'000'000'000, 1'000'000'000}),
        tick_slices(kTwoFieldTick, {250'000'000, 416'666'667, 1'333'333'333}),
        tick_slices(kThreeFieldTick, {1, 2'999'999'999}),
    };
    for (const auto& cut : cuts) {
        SetUp();
        for (std::uint64_t tick = 0; tick < 2; ++tick) {
            for (SimulationSlice slice : cut) {
                slice.tick_index = tick;
                dispatch(slice);
            }
        }
        EXPECT_EQ(bits(distance()), bits(150.0f)) << cut.size() << " slices";
    }
}

TEST_F(OrdinaryCamera, WhatTheGameChangesBetweenSlicesDecidesWhetherTheTickStartHolds) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> durations;  // of a two-field tick
        std::uint32_t changed;                 // written after the first slice
        float value;
        float distance;
    };
    const Case cases[] = {
        // The last slice settles the tick from its start and keeps the game's new shared word.
        {"shared word before the last slice", {1'000'000'000, 1'000'000'000}, kSharedWord, 7.0f, 200.0f},
        // The goal belongs to the routine: from 250 a quarter of the way to 180.
        {"own word", {1'000'000'000, 1'000'000'000}, kGoal, 180.0f, 232.5f},
        // Not the last slice: 250, then 231.25, then 214.84375, each slice on its own share.
        {"shared word mid-tick", {1'000'000'000, 500'000'000, 500'000'000}, kSharedWord, 7.0f, 214.84375f},
    };
    for (const Case& c : cases) {
        SetUp();
        mem().set_f32(kSharedWord, 3.0f);
        const std::vector<SimulationSlice> slices = tick_slices(kTwoFieldTick, c.durations);
        for (std::size_t i = 0; i < slices.size(); ++i) {
            if (i == 1) {
                mem().set_f32(c.changed, c.value);
            }
            dispatch(slices[i]);
        }
        EXPECT_EQ(bits(distance()), bits(c.distance)) << c.name;
        EXPECT_EQ(bits(mem().f32(c.changed)), bits(c.value)) << c.name;
    }
}

TEST_F(OrdinaryCamera, ASliceThatSkipsAheadStartsTheCameraAfresh) {
    dispatch({1'000'000'000, kTwoFieldTick, 0, 0});
    // The second half never ran: the next tick's half starts from 250, a quarter of the way.
    dispatch({1'000'000'000, kTwoFieldTick, 1, 0});
    EXPECT_EQ(bits(distance()), bits(212.5f));
    // The evaluation itself refuses the gap.
    NativeOrdinaryCameraState state;
    native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_, {1'000'000'000, kTwoFieldTick, 0, 0}, kRoutine,
                                    ease_distance);
    EXPECT_THROW_MESSAGE(native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_,
                                                         {1'000'000'000, kTwoFieldTick, 0, 0}, kRoutine, ease_distance),
                         std::logic_error, "Non-contiguous camera time");
}

TEST_F(OrdinaryCamera, CamerasKeepTheirOwnTicks) {
    const GuestMemory m = mem();
    m.set_f32(kCamera1 + kDistance, 500.0f);
    const auto halves = tick_slices(kTwoFieldTick, {1'000'000'000, 1'000'000'000});
    for (const SimulationSlice& slice : halves) {
        ctx_.r[reg::a0] = guest_sext32(kCameraRecords);
        dispatch(slice);
        ctx_.r[reg::a0] = guest_sext32(kCamera1);
        dispatch(slice);
    }
    EXPECT_EQ(bits(distance()), bits(200.0f));
    EXPECT_EQ(bits(m.f32(kCamera1 + kDistance)), bits(300.0f));
}

TEST_F(OrdinaryCamera, OutsideASliceTheRoutineRunsOnceAsOnTheConsole) {
    native_camera_dispatch(ram_.rdram(), &ctx_, 0x80001234, ease_distance);
    EXPECT_EQ(bits(distance()), bits(200.0f));
}

TEST_F(OrdinaryCamera, BadCallsAreRefused) {
    NativeOrdinaryCameraState state;
    const SimulationSlice whole{kTwoFieldTick, kTwoFieldTick, 0, 0};
    EXPECT_THROW_MESSAGE(native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_, whole, 0x801DB3D4, ease_distance),
                         std::invalid_argument, "Unreviewed ordinary camera root");
    EXPECT_THROW_MESSAGE(native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_, whole, kRoutine, nullptr),
                         std::invalid_argument, "Invalid ordinary camera evaluation");
    {
        const ContinuousSimulationScope open(whole);
        EXPECT_THROW_MESSAGE(
            native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_, whole, kRoutine, ease_distance),
            std::invalid_argument, "Invalid ordinary camera evaluation");
    }
    for (const std::uint32_t camera :
         {kCameraRecords + 4, kCameraRecords + 4 * kCameraRecordSize, kCameraRecords - 52}) {
        ctx_.r[reg::a0] = guest_sext32(camera);
        EXPECT_THROW_MESSAGE(
            native_ordinary_camera_evaluate(state, ram_.rdram(), &ctx_, whole, kRoutine, ease_distance),
            std::invalid_argument, "Invalid ordinary camera pointer")
            << std::hex << camera;
        EXPECT_THROW_MESSAGE(dispatch(whole), std::logic_error, "Invalid camera dispatch pointer")
            << std::hex << camera;
    }
    EXPECT_EQ(bits(distance()), bits(300.0f));
}

TEST_F(OrdinaryCamera, TheKeyTakesTheCameraFieldsThenTheModesRangesThenTheSharedOnes) {
    const GuestMemory m = mem();
    for (std::uint32_t i = 0; i < kCameraRecordSize; ++i) {
        m.set_u8(kCameraRecords + i, static_cast<std::uint8_t>(0x40 + i));
    }
    m.set_u32(kGoal, 0xA1A2A3A4);
    m.set_u16(0x802181F0, 0xB1B2);
    m.set_u32(0x80218254, 0xB3B4B5B6);
    m.set_u16(0x802182C4, 0xB7B8);
    m.set_u32(0x80218304, 0xB9BABBBC);
    m.set_u16(0x80218324, 0xBDBE);
    const NativeCameraRanges& ranges = *native_ordinary_camera_ranges(kRoutine);
    const NativeCameraKey key = native_ordinary_camera_key(ram_.rdram(), kCameraRecords, ranges);

    NativeCameraKey expected{};
    const std::uint8_t head[] = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,
                                 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63,
                                 0x70, 0x71, 0x72, 0x73, 0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2, 0xB3, 0xB4,
                                 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE};
    std::copy(std::begin(head), std::end(head), expected.begin());
    EXPECT_EQ(key, expected);
    EXPECT_EQ(ranges.own_length(), 32u);

    m.fill(kCameraRecords, 0, kCameraRecordSize);
    m.set_u32(kGoal, 0);
    m.set_u32(0x80218304, 0);
    native_ordinary_camera_restore(ram_.rdram(), kCameraRecords, ranges, key);
    EXPECT_EQ(m.u32(kCameraRecords), 0x40414243u);
    EXPECT_EQ(m.u32(kCameraRecords + 12), 0u);  // not part of the key
    EXPECT_EQ(m.u32(kCameraRecords + 48), 0x70717273u);
    EXPECT_EQ(m.u32(kGoal), 0xA1A2A3A4u);
    EXPECT_EQ(m.u32(0x80218304), 0xB9BABBBCu);
}

}  // namespace ordinary_camera_test
