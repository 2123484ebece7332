// The resource viewer: the item that wraps within its table, the table steps, the animation's
// search for its model that stops at item 0, the kinds that load nothing, the fog flag, the
// model control's scale limits, moves and turns, the image load, and the pooled-model path beside
// it.
#include "game/section49/resource_viewer.h"

#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/image_parts.h"
#include "game/section00/object_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/resource_manager.h"
#include "osemu/os_records.h"
#include "runtime/os_calls.h"
#include "test_overlay_fixture.h"
#include "test_support/cartridge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace resource_viewer_test {

using namespace game::section49;
namespace s0 = game::section00;

constexpr std::uint32_t kResourceData = 0x80340000;

class ResourceViewerTest : public section49_test::TestOverlayTest {
protected:
    ResourceViewerTest() {
        table(0, 0, 3);
        table(1, 50, 2);
        table(2, -1, 0);
        for (std::int32_t item = 0; item < 3; ++item) {
            put_item(0, item, "NONE");
        }
        put_item(50, 0, "NONE");
        put_item(50, 1, "NONE");
    }
    void table(std::uint32_t n, std::int32_t rom_table, std::int32_t count) const {
        const velm_viewer_table entry{mem, kViewerTables + velm_viewer_table::kSize * n};
        entry.table = rom_table;
        entry.count = count;
    }
    // Item `item` of `rom_table` as already loaded, its data starting with `tag`; held by enough
    // references that the viewer's classifying loads and releases never free it.
    void put_item(std::int32_t rom_table, std::int32_t item, const std::string& tag) {
        std::uint32_t record = 0;
        while (record < next_record_ && s0::asset_records(mem)[record].id != rom_table * 10000 + item) {
            ++record;
        }
        if (record == next_record_) {
            ++next_record_;
        }
        const std::uint32_t data = kResourceData + 0x100 * record;
        const s0::velm_asset_record asset = s0::asset_records(mem)[record];
        asset.data = data;
        asset.id = rom_table * 10000 + item;
        asset.references = 100;
        for (std::uint32_t k = 0; k < 4; ++k) {
            mem.set_u8(data + k, static_cast<std::uint8_t>(tag[k]));
        }
    }
    // The data of the asset record that holds item `item` (its id), 0 for none.
    std::uint32_t item_data(std::int32_t item) const {
        for (std::uint32_t n = 0; n < s0::kAssetRecordCount; ++n) {
            if (s0::asset_records(mem)[n].id == item) {
                return s0::asset_records(mem)[n].data;
            }
        }
        return 0;
    }
    // The items the asset table holds: a load of any other item would have added a record.
    std::set<std::int32_t> loaded_ids() const {
        std::set<std::int32_t> ids;
        for (std::uint32_t n = 0; n < s0::kAssetRecordCount; ++n) {
            if (s0::asset_records(mem)[n].data != 0) {
                ids.insert(s0::asset_records(mem)[n].id);
            }
        }
        return ids;
    }
    void select(std::uint16_t repeated, std::uint16_t current_pressed = 0) {
        repeat(repeated);
        mem.set_u16(s0::kCurrentPadNewlyPressed, current_pressed);
        call(velm_s49_remaining_801B6B70, {0});
    }
    s0::velm_object_record record0() const { return s0::velm_object_record{mem, s0::objects::kArray}; }

    std::uint32_t next_record_ = 0;
};

// The entry resets the scene, which empties the asset table: item 0 comes from the cartridge.
TEST_F(ResourceViewerTest, TheEntryAlreadyLoadsItemZeroOfTheFirstTable) {
    constexpr std::uint32_t kTable0Offsets = 0x80071B80;
    constexpr std::uint32_t kTable0Base = 0x1C5DE0;
    test_support::Cartridge cartridge;
    const std::vector<std::uint8_t> block{'H', 'I', 'T', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    mem.set_u32(kTable0Offsets, 0);
    mem.set_u32(kTable0Offsets + 4, 0x40);
    cartridge.put_item(kTable0Base, 0, block, static_cast<std::uint32_t>(block.size()));
    cartridge.install();
    mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
    call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
    call(velm_resource_viewer_entry);
    EXPECT_EQ(slot_entry(0), fn::velm_resource_viewer_update);
    EXPECT_EQ(slot_entry(1), fn::velm_s49_remaining_801B70A8);
    EXPECT_EQ(mem.s32(kViewerKind), kResourceHitShape) << "item 0 was loaded and classified";
    EXPECT_EQ(loaded_ids(), std::set<std::int32_t>{}) << "and released again";
    EXPECT_EQ(mem.s32(kViewerItem), 0);
    EXPECT_EQ(mem.s32(kViewerRow), 1);
    EXPECT_EQ(mem.s32(kViewerFog), 1);
    EXPECT_EQ(mem.s32(kViewerModelItem), kNoItem);
    EXPECT_EQ(mem.f32(kViewerPose[2]), 0.0f);
    EXPECT_EQ(mem.f32(kViewerPose[8]), 1.0f);
}

TEST_F(ResourceViewerTest, TheItemWrapsWithinItsTable) {
    struct Case {
        std::int32_t from;
        std::uint16_t repeated;
        std::int32_t to;
    };
    for (const Case c : {Case{2, osemu::kContButtonA, 0}, Case{0, osemu::kContButtonB, 2},
                         Case{1, osemu::kContButtonA, 2}, Case{1, osemu::kContButtonB, 0}}) {
        mem.set_s32(kViewerItem, c.from);
        select(c.repeated);
        EXPECT_EQ(mem.s32(kViewerItem), c.to) << c.from;
    }
    EXPECT_EQ(loaded_ids(), (std::set<std::int32_t>{0, 1, 2, 500000, 500001})) << "no item outside the table";
}

TEST_F(ResourceViewerTest, RightAndLeftStepTheTableOnlyOnRowOneAndStopAtItsEnds) {
    mem.set_s32(kViewerRow, 1);
    mem.set_s32(kViewerItem, 2);
    select(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kViewerTableIndex), 1);
    EXPECT_EQ(mem.s32(kViewerItem), 0);
    select(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kViewerTableIndex), 1) << "the end marker follows";
    select(0, osemu::kContButtonLeft);
    select(0, osemu::kContButtonLeft);
    EXPECT_EQ(mem.s32(kViewerTableIndex), 0);
    select(0, osemu::kContButtonUp);
    select(0, osemu::kContButtonDown);
    EXPECT_EQ(mem.s32(kViewerRow), 1) << "the row never leaves 1";
    mem.set_s32(kViewerRow, 2);
    select(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kViewerTableIndex), 0) << "right means nothing off row 1";
}

TEST_F(ResourceViewerTest, AnAnimationWithNoModelBeforeItStopsItsSearchAtItemZeroAndShowsNothingNew) {
    for (std::int32_t item = 0; item < 3; ++item) {
        put_item(0, item, "GIMM");
    }
    mem.set_s32(kViewerModelItem, kNoItem);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    mem.set_s32(kViewerItem, 2);
    call(velm_s49_remaining_801B6B70, {1});
    EXPECT_EQ(mem.s32(kViewerKind), kResourceAnimation);
    EXPECT_EQ(mem.s32(kViewerModelItem), kNoItem);
    EXPECT_EQ(mem.s32(kViewerAnimationItem), kNoItem);
    EXPECT_EQ(record0().state, 0) << "record 0 keeps what it showed";
    EXPECT_EQ(loaded_ids(), (std::set<std::int32_t>{0, 1, 2, 500000, 500001})) << "no item below 0 was asked for";
}

TEST_F(ResourceViewerTest, KindsZeroAndFiveLoadNothingAndKeepRecordZero) {
    put_item(0, 1, "HIT_");
    record0().state = 1;
    record0().view_x = 12.0f;
    for (const std::int32_t item : {0, 1}) {
        mem.set_s32(kViewerItem, item);
        call(velm_s49_remaining_801B6B70, {1});
        EXPECT_EQ(mem.s32(kViewerKind), item == 0 ? kResourceUnknown : kResourceHitShape);
        EXPECT_EQ(record0().state, 1);
        EXPECT_EQ(static_cast<float>(record0().view_x), 12.0f);
    }
    const std::uint32_t before = drawn();
    call(velm_s49_remaining_801B70A8);
    const std::uint32_t with_text = drawn() - before;
    mem.set_s32(kViewerKind, kResourceUnknown);
    call(velm_s49_remaining_801B70A8);
    EXPECT_GT(with_text, drawn() - before - with_text) << "kind 5 draws its fixed text, kind 0 nothing";
}

TEST_F(ResourceViewerTest, ControllerTwosAFlipsTheFog) {
    mem.set_s32(kViewerFog, 1);
    mem.set_u16(s0::kPadNewlyPressed + 2, osemu::kContButtonA);
    select(0);
    EXPECT_EQ(mem.s32(kViewerFog), 0);
    select(0);
    EXPECT_EQ(mem.s32(kViewerFog), 1);
}

TEST_F(ResourceViewerTest, TheModelControlHoldsTheScaleBetweenItsLimitsAndSavesThePose) {
    mem.set_f64(0x801B7C48, 0.5);
    mem.set_f64(0x801B7C50, 0.25);
    mem.set_f64(0x801B7C58, 0.1);
    mem.set_s32(kViewerKind, kResourceModel);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    record0().state = 1;
    struct Case {
        std::uint16_t held;
        float from;
        float to;
    };
    // 29.75 + 0.5 passes 30; 0.3 - 0.25 falls to 0.05, at or below the floor of 0.1.
    const Case cases[] = {{osemu::kContButtonR, 29.75f, 30.0f},
                          {osemu::kContButtonR, 1.5f, 2.0f},
                          {osemu::kContButtonL, 0.3f, 0.1f},
                          {osemu::kContButtonL, 2.0f, 1.75f},
                          {osemu::kContButtonR | osemu::kContButtonL, 2.0f, 2.25f}};
    for (const Case& c : cases) {
        record0().scale_x = c.from;
        hold(c.held);
        call(velm_resource_viewer_update);
        EXPECT_EQ((std::vector<float>{record0().scale_x, record0().scale_y, record0().scale_z}),
                  (std::vector<float>{c.to, c.to, c.to}))
            << c.from;
        EXPECT_EQ(mem.f32(kViewerPose[6]), c.to);
    }
}

TEST_F(ResourceViewerTest, TheCButtonsMoveAndTheStickTurnsBeyondTen) {
    mem.set_s32(kViewerKind, kResourceModel);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    record0().state = 1;
    record0().scale_x = 1.0f;
    mem.set_f64(0x801B7C58, 0.1);
    record0().rotation_x = 1.0f;
    hold(osemu::kContButtonCUp | osemu::kContButtonCLeft);
    mem.set_s8(s0::kPadStickY, 20);
    mem.set_s8(s0::kPadStickX, 10);
    call(velm_resource_viewer_update);
    EXPECT_EQ(static_cast<float>(record0().view_y), 10.0f);
    EXPECT_EQ(static_cast<float>(record0().view_x), -10.0f);
    EXPECT_EQ(static_cast<float>(record0().rotation_x), 359.0f) << "up on the stick turns back, wrapped";
    EXPECT_EQ(static_cast<float>(record0().rotation_y), 0.0f) << "10 is within the dead zone";
    EXPECT_EQ(mem.f32(kViewerPose[3]), 359.0f);
}

// An image item becomes record 0's image part, made of its block's header and centred on the
// 320 x 240 screen where it fits; the second load releases the first part.
TEST_F(ResourceViewerTest, AnImageItemBecomesAnImagePartCentredWhereItFits) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        float view_x;
        float view_y;
    };
    // (320 - 101) / 2 and (240 - 61) / 2 truncate; wider or taller than the screen stands at 0.
    const Case cases[] = {{101, 61, 109.0f, 89.0f}, {321, 241, 0.0f, 0.0f}};
    mem.set_s32(kViewerTableIndex, 0);
    mem.set_s32(kViewerItem, 1);
    put_item(0, 1, "BMP\x03");
    const std::uint32_t block = item_data(1);
    for (const Case& c : cases) {
        mem.set_u32(block + 8, c.width);
        mem.set_u32(block + 12, c.height);
        call(velm_resource_viewer_load_image);
        EXPECT_EQ(s0::asset_records(mem)[static_cast<std::uint32_t>(record0().asset.get())].data, block);
        EXPECT_EQ(record0().state, s0::velm_object_record::kActive);
        EXPECT_EQ((std::vector<float>{record0().view_x, record0().view_y}), (std::vector<float>{c.view_x, c.view_y}))
            << c.width;
        const s0::PartSlot part{mem, record0().address(), 0};
        ASSERT_EQ(part.kind, s0::kPartImage);
        const s0::velm_image_part image{mem, s0::kImagePartTable.record(part.handle)};
        EXPECT_EQ((std::vector<std::uint32_t>{image.pixels, image.palette, static_cast<std::uint32_t>(image.width),
                                              static_cast<std::uint32_t>(image.height),
                                              static_cast<std::uint32_t>(image.option)}),
                  (std::vector<std::uint32_t>{block + 16, 0, c.width, c.height, 0}))
            << "the pixels follow the 16-byte header; kind 3 has no palette";
    }
    std::uint32_t held = 0;
    for (std::uint32_t n = 0; n < s0::kImagePartTable.count; ++n) {
        held += s0::velm_image_part{mem, s0::kImagePartTable.record(n)}.pixels != 0 ? 1 : 0;
    }
    EXPECT_EQ(held, 1u) << "the first image's record was released";
}

// The pooled-model path, which no classified resource reaches (the kind word is set here as
// nothing in the game sets it): its control steps the scale by its own three doubles.
TEST_F(ResourceViewerTest, ThePooledModelControlStepsTheScaleByItsOwnDoubles) {
    mem.set_f64(0x801B7C48, 4.0);  // the heap model's steps, which must not be used
    mem.set_f64(0x801B7C50, 4.0);
    mem.set_f64(0x801B7C58, 0.0);
    mem.set_f64(0x801B7C30, 0.75);
    mem.set_f64(0x801B7C38, 0.5);
    mem.set_f64(0x801B7C40, 1.25);
    mem.set_s32(kViewerKind, kResourcePoolModel);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    record0().state = 1;
    struct Case {
        std::uint16_t held;
        float from;
        float to;
    };
    // 2.0 - 0.5 = 1.5 stays above the floor 1.25; 1.5 - 0.5 = 1.0 falls to 0.1.
    const Case cases[] = {{osemu::kContButtonR, 2.0f, 2.75f},
                          {osemu::kContButtonL, 2.0f, 1.5f},
                          {osemu::kContButtonL, 1.5f, 0.1f},
                          {osemu::kContButtonR, 29.5f, 30.0f}};
    for (const Case& c : cases) {
        record0().scale_x = c.from;
        hold(c.held);
        call(velm_resource_viewer_update);
        EXPECT_EQ((std::vector<float>{record0().scale_x, record0().scale_y, record0().scale_z}),
                  (std::vector<float>{c.to, c.to, c.to}))
            << c.from;
        EXPECT_EQ(mem.f32(kViewerPose[6]), c.to) << "the pose is saved";
    }
}

class PooledModelLoadTest : public ResourceViewerTest {
protected:
    static constexpr std::uint32_t kHeap = 0x80500000;
    PooledModelLoadTest() {
        call(velm_heap_init, {kHeap, 0x20000});
        call(velm_pool_model_table_reset);
        put_item(0, 1, "BNDL");
        put_item(0, 2, "ENT\x03");
        for (std::uint32_t k = 0; k < 9; ++k) {
            mem.set_f32(kViewerPose[k], 5.0f + static_cast<float>(k));
        }
    }
};

TEST_F(PooledModelLoadTest, TheLoadMakesAPooledModelOfTheModelItemPosedAsTheViewerLeftIt) {
    mem.set_s32(kViewerTextureItem, 2);
    mem.set_s32(kViewerModelItem, 1);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    call(velm_resource_viewer_load_pool_model);
    EXPECT_EQ(record0().state, 1);
    const s0::PartSlot part{mem, record0().address(), 0};
    ASSERT_EQ(part.kind, s0::kPartPoolModel);
    EXPECT_EQ(s0::velm_pool_model(mem, s0::kPoolModelTable.record(part.handle)).bundle, item_data(1));
    for (std::uint32_t k = 0; k < 9; ++k) {
        EXPECT_EQ(mem.f32(record0().address() + 4 * k), 5.0f + static_cast<float>(k)) << k;
    }
}

TEST_F(PooledModelLoadTest, WithoutAnEntryItemOrAModelItemNothingIsLoaded) {
    struct Case {
        std::int32_t entry_item;
        std::int32_t model_item;
    };
    for (const Case c : {Case{kNoItem, 1}, Case{2, kNoItem}}) {
        record0().state = 0;
        mem.set_s32(kViewerTextureItem, c.entry_item);
        mem.set_s32(kViewerModelItem, c.model_item);
        call(velm_resource_viewer_load_pool_model);
        EXPECT_EQ(record0().state, 0) << c.entry_item << " " << c.model_item;
        EXPECT_EQ(s0::PartSlot(mem, record0().address(), 0).kind, 0);
    }
}

TEST_F(PooledModelLoadTest, ThePooledModelIsDrawnAfterTheFixedListWithRecordZerosMatrixBuilt) {
    mem.set_s32(kViewerTextureItem, 2);
    mem.set_s32(kViewerModelItem, 1);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    call(velm_resource_viewer_load_pool_model);
    mem.set_s32(kViewerKind, kResourcePoolModel);
    // The planted bundle is no model the bundle library could draw: hidden, its part draws
    // nothing, and the viewer's own steps show.
    const s0::velm_pool_model pooled{mem, s0::kPoolModelTable.record(s0::PartSlot(mem, record0().address(), 0).handle)};
    pooled.flags = pooled.flags | s0::kPoolHidden;
    // Where the fixed list (G_DL of section 0's 0x8006FC00) lies.
    const auto fixed_list = [&] {
        for (std::uint32_t at = kDisplayList; at < kDisplayList + drawn(); at += 8) {
            if (mem.u32(at) == 0xDE000000 && mem.u32(at + 4) == 0x8006FC00) {
                return at;
            }
        }
        return 0u;
    };
    const std::uint32_t matrix = record0().matrix();
    const auto translation = [&] {
        return std::vector<float>{mem.f32(matrix + 48), mem.f32(matrix + 52), mem.f32(matrix + 56)};
    };
    ASSERT_EQ(translation(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    call(velm_s49_remaining_801B70A8);
    EXPECT_NE(fixed_list(), 0u);
    EXPECT_NE(translation(), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "record 0's matrix is built from its pose";
    record0().state = 0;
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    call(velm_s49_remaining_801B70A8);
    EXPECT_EQ(fixed_list(), 0u) << "nothing drawn for a dead record 0";
}

}  // namespace resource_viewer_test
