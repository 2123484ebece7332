// The debug camera on a camera record at the battle's start values: which value each held button
// steps and by how much, the angles' wrap at 0 and 360, the controller it reads, and the ten
// prints a newly pressed Z gives.
#include "game/section28/debug_camera.h"
#include "game/section00/addresses.h"
#include "game/section00/service_wrappers.h"
#include "section28_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace debug_camera_test {

using namespace section28_test;
namespace s0 = game::section00;

constexpr std::uint32_t kCamera = 0x80500000;

// The values a button changes, by camera offset.
struct View {
    float target_x, target_y, target_z, pitch, yaw;
};

class DebugCamera : public Section28Test {
protected:
    void place(const View& view) const {
        mem.set_f32(kCamera + 0x00, view.target_x);
        mem.set_f32(kCamera + 0x04, view.target_y);
        mem.set_f32(kCamera + 0x08, view.target_z);
        mem.set_f32(kCamera + 0x18, view.pitch);
        mem.set_f32(kCamera + 0x1C, view.yaw);
    }
    View view() const {
        return {mem.f32(kCamera + 0x00), mem.f32(kCamera + 0x04), mem.f32(kCamera + 0x08), mem.f32(kCamera + 0x18),
                mem.f32(kCamera + 0x1C)};
    }
    void hold(std::uint32_t pad, std::uint16_t buttons) const { mem.set_u16(s0::kPadHeld + 2 * pad, buttons); }
};

void expect_view(const View& seen, const View& expected, std::uint16_t buttons) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.target_x), std::bit_cast<std::uint32_t>(expected.target_x)) << buttons;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.target_y), std::bit_cast<std::uint32_t>(expected.target_y)) << buttons;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.target_z), std::bit_cast<std::uint32_t>(expected.target_z)) << buttons;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.pitch), std::bit_cast<std::uint32_t>(expected.pitch)) << buttons;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.yaw), std::bit_cast<std::uint32_t>(expected.yaw)) << buttons;
}

TEST_F(DebugCamera, EachHeldButtonStepsItsValueOncePerCall) {
    constexpr View kStart{-300.0f, 100.0f, 390.0f, 6.0f, 315.0f};
    struct Case {
        std::uint16_t buttons;
        View expected;
    };
    const Case cases[] = {
        {0x0000, kStart},
        {0x0001, {-300.0f, 100.0f, 390.0f, 6.0f, 316.5f}},  // C-right
        {0x0002, {-300.0f, 100.0f, 390.0f, 6.0f, 313.5f}},  // C-left
        {0x0008, {-300.0f, 100.0f, 390.0f, 7.5f, 315.0f}},  // C-up
        {0x0004, {-300.0f, 100.0f, 390.0f, 4.5f, 315.0f}},  // C-down
        {0x0010, {-300.0f, 110.0f, 390.0f, 6.0f, 315.0f}},  // R
        {0x0020, {-300.0f, 90.0f, 390.0f, 6.0f, 315.0f}},   // L
        {0x0100, {-290.0f, 100.0f, 390.0f, 6.0f, 315.0f}},  // D-right
        {0x0200, {-310.0f, 100.0f, 390.0f, 6.0f, 315.0f}},  // D-left
        {0x0400, {-300.0f, 100.0f, 400.0f, 6.0f, 315.0f}},  // D-down
        {0x0800, {-300.0f, 100.0f, 380.0f, 6.0f, 315.0f}},  // D-up
        {0x0111, {-290.0f, 110.0f, 390.0f, 6.0f, 316.5f}},  // three at once
        {0x0FFF & ~0x00C0, kStart},                         // each pair cancels
        {0xF0C0, kStart},                                   // A, B, Z, start and the unused bits
    };
    for (const Case& c : cases) {
        place(kStart);
        hold(1, c.buttons);
        call(velm_s28_debug_camera, {kCamera, 1});
        expect_view(view(), c.expected, c.buttons);
    }
}

TEST_F(DebugCamera, TheAnglesWrapIntoOneTurn) {
    place({0.0f, 0.0f, 0.0f, 0.5f, 359.0f});
    hold(0, 0x0001 | 0x0004);  // yaw up, pitch down
    call(velm_s28_debug_camera, {kCamera, 0});
    expect_view(view(), {0.0f, 0.0f, 0.0f, 359.0f, 0.5f}, 0x0005);
}

TEST_F(DebugCamera, OnlyItsOwnControllerCounts) {
    constexpr View kStart{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    place(kStart);
    hold(0, 0x0010);
    hold(1, 0x0010);
    hold(3, 0x0010);
    call(velm_s28_debug_camera, {kCamera, 2});
    expect_view(view(), kStart, 0);
    hold(2, 0x0200);
    call(velm_s28_debug_camera, {kCamera, 2});
    expect_view(view(), {-9.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 0x0200);
}

TEST_F(DebugCamera, ANewlyPressedZPrintsTheTenValuesAfterTheStep) {
    stand_in(s0::fn::velm_debug_print);
    place({-300.0f, 100.0f, 390.0f, 6.0f, 315.0f});
    const float others[] = {11.0f, 12.0f, 13.0f, 0.25f, 500.0f};  // eye x, y, z, +0x20, distance
    mem.set_f32(kCamera + 0x0C, others[0]);
    mem.set_f32(kCamera + 0x10, others[1]);
    mem.set_f32(kCamera + 0x14, others[2]);
    mem.set_f32(kCamera + 0x20, others[3]);
    mem.set_f32(kCamera + 0x30, others[4]);

    // Z held, or newly pressed on another controller, prints nothing.
    hold(3, 0x2000);
    mem.set_u16(s0::kPadNewlyPressed + 2 * 2, 0x2000);
    call(velm_s28_debug_camera, {kCamera, 3});
    EXPECT_TRUE(calls.calls().empty());

    hold(3, 0x0010);
    mem.set_u16(s0::kPadNewlyPressed + 2 * 3, 0x2000);
    call(velm_s28_debug_camera, {kCamera, 3});
    // Each value as a double in a2/a3 after its format, target y already stepped.
    const double printed[] = {-300.0, 110.0, 390.0, 11.0, 12.0, 13.0, 6.0, 315.0, 0.25, 500.0};
    const std::vector<test_support::RecordedCall> seen = calls.calls();
    ASSERT_EQ(seen.size(), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(printed[i]);
        EXPECT_EQ(seen[i].args[0], 0x801C8820 + 12 * i) << i;
        EXPECT_EQ(seen[i].args[2], static_cast<std::uint32_t>(bits >> 32)) << i;
        EXPECT_EQ(seen[i].args[3], static_cast<std::uint32_t>(bits)) << i;
    }
}

}  // namespace debug_camera_test
