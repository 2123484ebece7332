#include "hardware_runtime/events.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace {

// The VI state is the process's, as the console's registers are, and so is the Gfx Thread's action
// queue: each test leaves the default screen, no mode record pointing into the guest RAM it is
// about to free, and no screen update a native present of its own posted for the next test's draw.
class DefaultScreenAfterwards : public ::testing::Test {
protected:
    ~DefaultScreenAfterwards() override { osemu::reset_graphics_state(); }
};
using ViState = DefaultScreenAfterwards;
using NativePresent = DefaultScreenAfterwards;

constexpr std::uint32_t kMode = 0x80100000;

// A guest VI mode record with distinct words, so every register shows where it came from.
void write_mode(test_support::GuestRam& ram, std::uint32_t control) {
    const auto mem = ram.mem();
    mem.set_u32(kMode + 0, 0x0E000000);
    mem.set_u32(kMode + 4, control);
    for (std::uint32_t word = 2; word < 20; ++word) {
        mem.set_u32(kMode + 4 * word, 0x1000 + word);
    }
}

TEST_F(ViState, RegistersComeFromTheModeAndItsFirstFieldGroup) {
    test_support::GuestRam ram;
    write_mode(ram, 0x3016);
    osemu::vi_set_mode(ram.rdram(), kMode);
    osemu::vi_swap_buffer(0x80200000);
    auto& next = osemu::vi_state().next();
    const auto regs = osemu::compute_vi_registers(next, next.framebuffer, 0);
    EXPECT_EQ(regs[formats::vi::kStatus], 0x3016u);
    EXPECT_EQ(regs[formats::vi::kOrigin], 0x200000u + 0x100Au);  // physical framebuffer + field origin
    EXPECT_EQ(regs[formats::vi::kWidth], 0x1002u);
    EXPECT_EQ(regs[formats::vi::kBurst], 0x1003u);
    EXPECT_EQ(regs[formats::vi::kVSync], 0x1004u);
    EXPECT_EQ(regs[formats::vi::kHSync], 0x1005u);
    EXPECT_EQ(regs[formats::vi::kLeap], 0x1006u);
    EXPECT_EQ(regs[formats::vi::kHStart], 0x1007u);
    EXPECT_EQ(regs[formats::vi::kXScale], 0x1008u);
    EXPECT_EQ(regs[formats::vi::kCurrent], 0u);
    EXPECT_EQ(regs[formats::vi::kYScale], 0x100Bu);
    EXPECT_EQ(regs[formats::vi::kVStart], 0x100Cu);
    EXPECT_EQ(regs[formats::vi::kVBurst], 0x100Du);
    EXPECT_EQ(regs[formats::vi::kIntr], 0x100Eu);

    osemu::vi_blank(1);
    const auto blanked = osemu::compute_vi_registers(next, next.framebuffer, 0);
    EXPECT_EQ(blanked[formats::vi::kHStart], 0u);
    EXPECT_EQ(blanked[formats::vi::kWidth], regs[formats::vi::kWidth]);
    osemu::vi_blank(0x100);  // only the low byte counts
    EXPECT_EQ(osemu::compute_vi_registers(next, next.framebuffer, 0)[formats::vi::kHStart], 0x1007u);
}

TEST_F(ViState, SpecialFeaturesEditTheControlWordInOrder) {
    test_support::GuestRam ram;
    struct Case {
        std::uint32_t mode_control;
        std::uint32_t bits;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{0x0000, 0x01, 0x0008}, Case{0x000C, 0x02 | 0x08, 0x0000},
                          Case{0x0000, 0x04 | 0x10, 0x0014}, Case{0x0010, 0x20, 0x0000}, Case{0x0300, 0x40, 0x10000},
                          // 0x80 clears 0x10000 and brings the anti-alias bits back from the mode record.
                          Case{0x0300, 0x40 | 0x80, 0x0300}, Case{0x0000, 0x01 | 0x02, 0x0000}}) {
        write_mode(ram, c.mode_control);
        osemu::vi_set_mode(ram.rdram(), kMode);
        osemu::vi_set_special_features(c.bits);
        EXPECT_EQ(osemu::vi_state().next().control, c.expected) << std::hex << c.bits;
    }
}

TEST_F(ViState, StartsOnTheDefaultScreen) {
    const auto& vi = osemu::vi_state();
    EXPECT_EQ(vi.entries[0].framebuffer, 0x80700000u);
    EXPECT_EQ(vi.entries[1].framebuffer, 0x80725800u);
    EXPECT_EQ(vi.entries[0].control, osemu::kDefaultViControl);
    const auto regs = osemu::compute_vi_registers(vi.entries[0], vi.entries[0].framebuffer, 0);
    EXPECT_EQ(regs[formats::vi::kWidth], 320u);
    EXPECT_EQ(regs[formats::vi::kOrigin], 0x700280u);
    EXPECT_EQ(regs[formats::vi::kVStart], 0x002501FFu);
}

TEST_F(ViState, SetEventAndSwapTouchOnlyTheNextEntry) {
    osemu::vi_set_event(0x80300000, 9, 2);
    osemu::vi_swap_buffer(0x80400000);
    auto& vi = osemu::vi_state();
    EXPECT_EQ(vi.next().retrace_queue, 0x80300000u);
    EXPECT_EQ(vi.next().retrace_count, 2u);
    EXPECT_EQ(osemu::vi_next_framebuffer(), 0x80400000u);
    EXPECT_EQ(osemu::vi_current_framebuffer(), 0x80700000u);
}

TEST_F(NativePresent, NeedsAModeAndUsesTheRequestedFramebuffer) {
    auto& vi = osemu::vi_state();
    const auto* saved = vi.next().mode;
    vi.next().mode = nullptr;
    EXPECT_THROW(osemu::present_native_framebuffer({0, 0x80200000, 0}), std::logic_error);
    vi.next().mode = saved;
    vi.field = 2;
    EXPECT_THROW(osemu::present_native_framebuffer({0, 0x80200000, 0}), std::invalid_argument);
    vi.field = 0;
    EXPECT_TRUE(osemu::present_native_framebuffer({0, 0x80200000, 0}));
}

}  // namespace
