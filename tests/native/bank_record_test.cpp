// What the renderer context finds of a frame bank before it parses the bank's display list: which
// bank a list starts (in a frame arena or in the bank's own area), whether it lies in an arena, the
// bank's record as it was published, and the registries as they stand after a game reset.
#include "native/distance_frame_arenas.h"
#include "native/frame_bank_registry.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr std::uint32_t kBank0 = 0x8010E310;
constexpr std::uint32_t kBank1 = 0x8013FA38;
// The banks' own display-list areas, at bank + 0x12328.
constexpr std::uint32_t kOwnList0 = 0x80120638;
constexpr std::uint32_t kOwnList1 = 0x80151D60;
constexpr std::uint32_t kArena0 = 0x80800000;
constexpr std::uint32_t kArena1 = 0x81000000;

class FrameArenas : public ::testing::Test {
protected:
    void TearDown() override { native_distance_arenas_forget(); }
};

TEST_F(FrameArenas, WithoutArenasOnlyTheBanksOwnDisplayListsStartABank) {
    const struct {
        std::uint32_t address;
        std::uint32_t bank;
    } cases[] = {
        {kOwnList0, kBank0}, {kOwnList1, kBank1}, {0x00120638, kBank0},    {0xA0151D60, kBank1},
        {kOwnList0 + 8, 0},  {kBank0, 0},         {kArena0 + 0x400000, 0}, {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(native_frame_bank_of_address(c.address), c.bank) << std::hex << c.address;
    }
    EXPECT_FALSE(native_distance_arena_contains(kOwnList0, 8));
}

TEST_F(FrameArenas, EachArenasDisplayListHalfStartsItsBankAndRangesMustFitAnArena) {
    native_distance_arena_record(0, kArena0);
    native_distance_arena_record(1, kArena1);
    EXPECT_EQ(native_frame_bank_of_address(0x80C00000), kBank0);
    EXPECT_EQ(native_frame_bank_of_address(0x01400000), kBank1);
    EXPECT_EQ(native_frame_bank_of_address(kOwnList1), kBank1);
    EXPECT_EQ(native_frame_bank_of_address(0x80C00008), 0u);
    const struct {
        std::uint32_t address;
        std::uint64_t size;
        bool inside;
    } ranges[] = {
        {0x80C00000, 0x400000, true},     // the display-list half, to the arena's end
        {0x80C00000, 0x400008, false},    // 8 bytes past it
        {0x80FFFFF8, 8, true},            //
        {0x00C00000, 8, true},            // a physical address is taken in its KSEG0 form
        {0x807FFFF8, 16, false},          // starts before arena 0
        {0x80FFFFF8, 16, false},          // runs from arena 0 into arena 1
        {kArena1, 0x800000, true},        //
        {0xFFFFFFF8, 1ull << 33, false},  // no 32-bit wrap-around
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(native_distance_arena_contains(r.address, r.size), r.inside)
            << std::hex << r.address << "+" << r.size;
    }
    native_distance_arenas_forget();
    EXPECT_EQ(native_frame_bank_of_address(0x80C00000), 0u);
    EXPECT_FALSE(native_distance_arena_contains(0x80C00000, 8));
}

// The game's thread sets the arenas up and forgets them at its resets while the Gfx Thread asks
// which bank a task's list starts: under the thread sanitizer plain words here are a reported race.
TEST_F(FrameArenas, TheGameThreadRecordsArenasWhileTheGfxThreadAsks) {
    std::thread game([] {
        for (int i = 0; i < 2000; ++i) {
            native_distance_arena_record(0, kArena0);
            native_distance_arenas_forget();
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t bank = native_frame_bank_of_address(0x80C00000);
        ASSERT_TRUE(bank == 0 || bank == kBank0) << std::hex << bank;
        ASSERT_FALSE(native_distance_arena_contains(kArena1, 8)) << "arena 1 is never recorded";
    }
    game.join();
}

class BankRecord : public ::testing::Test {
protected:
    void SetUp() override {
        native_light_snapshot_clear();
        native_bank_registry_clear();
    }
    void TearDown() override {
        native_light_snapshot_clear();
        native_bank_registry_clear();
    }
    void publish(std::uint32_t bank) {
        for (std::uint32_t i = 0; i < 10; ++i) {
            ram.mem().set_u32(0x8006FB70 + 4 * i, 0x5A000000 + i);
        }
        native_light_snapshot_publish(ram.rdram(), bank);
    }
    test_support::GuestRam ram;
};

TEST_F(BankRecord, LeavesTheAspectAndHudToTheSettingsWhileNoWidescreenLayerLatchesThem) {
    native_light_snapshot_enable();
    publish(kBank1);
    NativeLightSnapshot record;
    ASSERT_TRUE(native_take_bank_record(kBank1, record));
    EXPECT_EQ(static_cast<std::int32_t>(record.widescreen[0]), -1);
    EXPECT_EQ(static_cast<std::int32_t>(record.widescreen[1]), -1);
    EXPECT_FALSE(record.native_world);
    // The light words at 0x6FB78 and 0x6FB88 reach 16 bytes into the record, the second one past
    // the light block into the word pair after it.
    const std::uint32_t* second = native_light_snapshot_address(record, 24);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[0], 0x5A000006u);
    EXPECT_EQ(second[3], 0x5A000009u);
}

TEST_F(BankRecord, AGameResetForgetsThePublishedRecordsAndKeepsTheRegistriesEnabled) {
    native_light_snapshot_enable();
    native_bank_registry_enable();
    publish(kBank0);
    native_bank_registry_reset();
    native_parse_registry_reset();
    NativeLightSnapshot record;
    EXPECT_FALSE(native_take_bank_record(kBank0, record)) << "forgotten";
    publish(kBank0);
    EXPECT_TRUE(native_take_bank_record(kBank0, record)) << "the game booted again publishes again";
}

TEST_F(BankRecord, AGameResetLeavesDisabledRegistriesDisabled) {
    native_parse_registry_reset();
    publish(kBank0);
    NativeLightSnapshot record;
    EXPECT_FALSE(native_take_bank_record(kBank0, record));
}

}  // namespace
