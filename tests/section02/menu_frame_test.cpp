// The menu frame's display-list routines (both copies of each answer alike) and its asset-list
// loader.
#include "game/section02/menu_frame.h"

#include "game/section00/game_heap.h"

#include "menu_screen_fixture.h"

#include <gtest/gtest.h>

namespace menu_frame_test {

using namespace game::section02;
using section02_test::MenuScreenTest;
using section02_test::Words;

class MenuFrameTest : public MenuScreenTest {};

struct AlphaCase {
    std::uint32_t routine;
    std::uint32_t alpha;
    Words list;
};

// Pipe sync, one-cycle mode, the anti-aliased translucent surface, the primitive colour and alpha
// combiner, white with the argument's low byte as alpha.
const Words kTranslucentFF = {0xE7000000, 0,          0xE3000A01, 0,          0xE200001C,
                              0x005041C8, 0xFC119623, 0xFF2FFFFF, 0xFA000000, 0xFFFFFFFF};
const Words kTranslucent37 = {0xE7000000, 0,          0xE3000A01, 0,          0xE200001C,
                              0x005041C8, 0xFC119623, 0xFF2FFFFF, 0xFA000000, 0xFFFFFF37};

// The second copy of each routine, in another screen's code.
constexpr std::uint32_t kPrimAlphaModeCopy = 0x801BD888;
constexpr std::uint32_t kPrimWhiteAlphaCopy = 0x801C0E58;

class PrimitiveColourRoutine : public MenuFrameTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(PrimitiveColourRoutine, AppendsItsCommandsWithTheLowByteAsAlpha) {
    const AlphaCase& c = GetParam();
    call().arg(c.alpha).call_at(c.routine);
    EXPECT_EQ(display_list(), c.list);
}

INSTANTIATE_TEST_SUITE_P(Copies, PrimitiveColourRoutine,
                         ::testing::Values(AlphaCase{fn::velm_dl_set_prim_alpha_mode, 0x1FF, kTranslucentFF},
                                           AlphaCase{kPrimAlphaModeCopy, 0x37, kTranslucent37},
                                           AlphaCase{
                                               fn::velm_menu_dl_set_prim_white_alpha, 0x280, {0xFA000000, 0xFFFFFF80}},
                                           AlphaCase{kPrimWhiteAlphaCopy, 0x0C, {0xFA000000, 0xFFFFFF0C}}));

constexpr std::uint32_t kAssetList = 0x801C3E60;
constexpr std::uint32_t kHandles = 0x801C68E0;

TEST_F(MenuFrameTest, TheAssetListStoresEachItemsHandleAtItsIndex) {
    for (const std::uint32_t item : {3101u, 3102u, 3103u}) {
        put_image_item(item);
    }
    call(velm_heap_init, {0x80200000, 0x10000});
    ram.write_words(kAssetList, {3102, 4, 3101, 0, 3103, 2, 0xFFFFFFFF, 0});
    mem.set_s16(kHandles + 2, 0x5A5A);
    load_asset_list(rdram, &ctx, kAssetList, kHandles);
    EXPECT_EQ(item_of(mem.s16(kHandles + 0)), 3101);
    EXPECT_EQ(mem.s16(kHandles + 2), 0x5A5A) << "an index no entry names is left alone";
    EXPECT_EQ(item_of(mem.s16(kHandles + 4)), 3103);
    EXPECT_EQ(item_of(mem.s16(kHandles + 8)), 3102);
}

TEST_F(MenuFrameTest, AnAssetListThatStartsWithTheEndLoadsNothing) {
    put_image_item(3101);
    call(velm_heap_init, {0x80200000, 0x10000});
    ram.write_words(kAssetList, {0xFFFFFFFF, 0, 3101, 0});
    mem.set_s16(kHandles, 0x1234);
    load_asset_list(rdram, &ctx, kAssetList, kHandles);
    EXPECT_EQ(mem.s16(kHandles), 0x1234);
    EXPECT_EQ(game::section00::asset_records(mem)[0].id, 0) << "no asset was loaded";
}

// A list is cartridge data a mod may patch: one without its end marker ends with the section.
TEST_F(MenuFrameTest, AnAssetListWithoutItsEndStopsAtTheEndOfTheSection) {
    constexpr std::uint32_t kSectionEnd = kRamAddress + kSize;
    constexpr std::uint32_t kLastEntry = kSectionEnd - 8;
    put_image_item(3101);
    put_image_item(3102);
    call(velm_heap_init, {0x80200000, 0x10000});
    ram.write_words(kLastEntry - 8, {3101, 0, 3102, 1});
    ram.write_words(kSectionEnd, {3101, 2, 0xFFFFFFFF, 0});
    mem.set_s16(kHandles + 4, 0x1234);
    load_asset_list(rdram, &ctx, kLastEntry - 8, kHandles);
    EXPECT_EQ(item_of(mem.s16(kHandles + 0)), 3101);
    EXPECT_EQ(item_of(mem.s16(kHandles + 2)), 3102) << "the last entry inside the section is loaded";
    EXPECT_EQ(mem.s16(kHandles + 4), 0x1234) << "nothing beyond the section";
}

}  // namespace menu_frame_test
