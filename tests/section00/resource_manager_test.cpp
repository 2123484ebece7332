// The resource manager: sharing, releasing and reviving cartridge items, the failures that end
// the game with a message, and the objects' resource lists and part slots.
#include "game/section00/resource_manager.h"
#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/image_parts.h"
#include "game/section00/pool_models.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using test_support::Cartridge;

constexpr std::uint32_t kHeapRegion = 0x80300000;
constexpr std::uint32_t kHeapRegionSize = 0x10000;
constexpr std::uint32_t kItemA = 0x8000;
constexpr std::uint32_t kItemB = 0x9000;
constexpr std::uint32_t kItemPacked = 0xA000;
constexpr std::uint32_t kManagedObject = objects::record(3);

// Item tables for velm_load_rom_item: table 0's offsets at its guest address.
constexpr std::uint32_t kTable0Offsets = 0x80071B80;
constexpr std::uint32_t kTable0Base = 0x1C5DE0;

class ResourceManagerTest : public Section00Test {
protected:
    ResourceManagerTest() {
        cartridge.put_item(kItemA, 0, {10, 20, 30, 40, 50, 60, 70, 80}, 8);
        cartridge.put_item(kItemB, 0, {7, 7, 7, 7}, 4);
        cartridge.put_item(kItemPacked, 1, {0x01, 0x4C, 0xBE, 0xC2}, 6);
        cartridge.put_item(kTable0Base + 0x20, 0, {9, 8, 7, 6}, 4);
        prepare_rom_dma(cartridge);
        mem.set_u32(kTable0Offsets + 4 * 2, 0x20);
        mem.set_u32(kTable0Offsets + 4 * 3, 0x40);
        call(velm_heap_init, {kHeapRegion, kHeapRegionSize});
    }
    std::uint32_t load(std::int32_t id, std::uint32_t rom) {
        return call(velm_asset_load, {static_cast<std::uint32_t>(id), rom}).v0();
    }
    velm_asset_record record(std::uint32_t index) const { return asset_records(mem)[index]; }
    bool block_in_use(std::uint32_t payload) const { return mem.u32(payload - 8) != 0; }
    void sweep(int times = 1) {
        for (int i = 0; i < times; ++i) {
            call(velm_asset_sweep);
        }
    }

    Cartridge cartridge{0x200000};
};

TEST_F(ResourceManagerTest, ItemsAreLoadedStoredOrPackedIntoHeapBlocks) {
    const std::uint32_t a = load(1, kItemA);
    const std::uint32_t packed = load(2, kItemPacked);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(packed, 1u);
    EXPECT_EQ(ram.read_bytes(record(a).data, 8), (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(ram.read_bytes(record(packed).data, 6), std::vector<std::uint8_t>(6, 0x4C));
    EXPECT_EQ(record(packed).size, 6u);
    EXPECT_EQ(mem.u32(kAssetHighestIndex), 1u);
}

TEST_F(ResourceManagerTest, TheSameIdIsSharedAndFreedWithItsLastReference) {
    const std::uint32_t first = load(5, kItemA);
    EXPECT_EQ(load(5, kItemA), first);
    EXPECT_EQ(record(first).references, 2);
    const std::uint32_t block = record(first).data;
    EXPECT_EQ(call(velm_asset_release, {first}).s_v0(), 1);
    EXPECT_TRUE(block_in_use(block));
    EXPECT_EQ(call(velm_asset_release, {first}).s_v0(), -1);
    EXPECT_FALSE(block_in_use(block));
    EXPECT_EQ(record(first).data, 0u);
    EXPECT_EQ(record(first).id, -1);
    EXPECT_EQ(call(velm_asset_release, {first}).s_v0(), 0) << "a free record is left alone";
}

TEST_F(ResourceManagerTest, AReleaseThroughTheSweepLeavesSixteenSweepsOfGrace) {
    const std::uint32_t index = load(5, kItemA);
    EXPECT_EQ(call(velm_asset_release_later, {index}).v0(), 1u);
    sweep();
    EXPECT_EQ(record(index).references, 0);
    EXPECT_EQ(record(index).grace, 15);
    sweep(14);
    EXPECT_NE(record(index).data, 0u);
    sweep();
    EXPECT_EQ(record(index).data, 0u);
}

TEST_F(ResourceManagerTest, ALoadDuringTheGracePeriodRevivesTheItemWithoutReading) {
    const std::uint32_t index = load(5, kItemA);
    call(velm_asset_release_later, {index});
    sweep(3);
    cartridge.put(kItemA + 16, {99, 99, 99, 99});
    cartridge.install();
    EXPECT_EQ(load(5, kItemA), index);
    EXPECT_EQ(record(index).references, 1);
    EXPECT_EQ(record(index).grace, 0);
    EXPECT_EQ(mem.u8(record(index).data), 10);
    sweep(20);
    EXPECT_NE(record(index).data, 0u);
}

TEST_F(ResourceManagerTest, TheSceneResetClearsEveryRecordWithoutFreeing) {
    const std::uint32_t index = load(5, kItemA);
    const std::uint32_t block = record(index).data;
    record(4000).data = 0x80310000;
    record(4000).id = 77;
    call(velm_asset_table_clear);
    EXPECT_EQ(record(index).data, 0u);
    EXPECT_EQ(record(4000).data, 0u);
    EXPECT_EQ(record(4000).id, -1);
    EXPECT_TRUE(block_in_use(block));
}

TEST_F(ResourceManagerTest, FreeAllFreesEveryBlock) {
    load(1, kItemA);
    load(2, kItemB);
    call(velm_asset_free_all);
    const std::uint32_t head = mem.u32(kHeapHead);
    EXPECT_EQ(mem.u32(head), 0u) << "the blocks merged back into one";
    EXPECT_EQ(mem.u32(head + 8), 0u);
    EXPECT_EQ(record(0).id, -1);
    EXPECT_EQ(record(1).data, 0u);
}

using ResourceManagerDeathTest = ResourceManagerTest;

TEST_F(ResourceManagerDeathTest, AFullTableEndsTheGameWithAMessage) {
    for (std::uint32_t n = 0; n < kAssetRecordCount; ++n) {
        record(n).data = kHeapRegion + 16;
        record(n).id = static_cast<std::int32_t>(n + 100000);
    }
    EXPECT_DEATH(load(5, kItemA), "Asset table full: no free record for item 5");
}

TEST_F(ResourceManagerDeathTest, AnExhaustedHeapEndsTheGameWithAMessage) {
    call(velm_heap_init, {kHeapRegion, 48});
    load(5, kItemA);
    EXPECT_DEATH(load(6, kItemB), "Game heap exhausted: no block of 4 bytes for item 6");
}

// A blank stretch of cartridge and an item stored with no bytes both name the item and its place.
TEST_F(ResourceManagerDeathTest, AnEmptyOrMissingItemEndsTheGameNamingIt) {
    constexpr std::uint32_t kBlank = 0x30000;
    constexpr std::uint32_t kEmpty = 0xB000;
    cartridge.put_item(kEmpty, 0, {}, 0);
    cartridge.install();
    EXPECT_DEATH(load(7, kBlank),
                 "Cartridge item 7 at ROM 0x00030000 is empty or missing: its header gives a size of 0");
    EXPECT_DEATH(load(10003, kEmpty), "Cartridge item 10003 at ROM 0x0000B000 is empty or missing");
}

TEST_F(ResourceManagerDeathTest, AnItemDecodingPastItsSizeEndsTheGame) {
    cartridge.put_item(kItemPacked, 1, {0x01, 0x4C, 0xBE, 0xC2}, 4);
    cartridge.install();
    EXPECT_DEATH(load(5, kItemPacked), "Cartridge item 5 decodes past its size of 4 bytes");
}

class ObjectResourcesTest : public ResourceManagerTest {
protected:
    velm_object_record object() const { return velm_object_record{mem, kManagedObject}; }
    std::uint32_t list(std::uint32_t k) const { return GuestField<std::uint32_t>{object().list(k)}; }
    std::uint16_t count(std::uint32_t k) const { return GuestField<std::uint16_t>{object().list_count(k)}; }
    std::int16_t entry(std::uint32_t k, std::uint32_t e) const { return mem.s16(list(k) + 2 * e); }
};

TEST_F(ObjectResourcesTest, AListHoldsLoadedItemsAndReleasesThemThroughTheSweep) {
    call(velm_s0_8002E5D0, {kManagedObject, 1, 3});
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(entry(1, 0), -1);
    EXPECT_EQ(entry(1, 2), -1);
    const std::uint32_t index = call(velm_s0_8002E214, {kManagedObject, 1, 2, 0, 2}).v0();
    EXPECT_EQ(entry(1, 2), static_cast<std::int16_t>(index));
    EXPECT_EQ(record(index).id, 2);
    EXPECT_EQ(ram.read_bytes(record(index).data, 4), (std::vector<std::uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(call(velm_s0_8002E2D0, {kManagedObject, 1, 2}).s_v0(), -1);
    EXPECT_EQ(entry(1, 2), -1);
    EXPECT_EQ(record(index).pending_releases, 1);
}

TEST_F(ObjectResourcesTest, FreeingAListReleasesItsEntriesAndFreesItsBlock) {
    call(velm_s0_8002E5D0, {kManagedObject, 4, 2});
    const std::uint32_t index = call(velm_s0_8002E214, {kManagedObject, 4, 0, 0, 2}).v0();
    const std::uint32_t block = list(4);
    call(velm_s0_8002E754, {kManagedObject, 4});
    EXPECT_EQ(list(4), 0u);
    EXPECT_EQ(count(4), 0);
    EXPECT_FALSE(block_in_use(block));
    EXPECT_EQ(record(index).pending_releases, 1);
}

TEST_F(ObjectResourcesTest, ListsThatDoNotExistAreLeftAlone) {
    GuestField<std::uint32_t>{object().list(0)} = 0;
    GuestField<std::uint16_t>{object().list_count(0)} = 5;
    call(velm_s0_8002E754, {kManagedObject, 0});
    EXPECT_EQ(count(0), 0) << "a list never created still ends with count 0";
    EXPECT_EQ(call(velm_s0_8002E2D0, {kManagedObject, 0, 1}).s_v0(), -1);
    const std::uint32_t before = mem.u32(kManagedObject + 0xC0 + 10);
    EXPECT_EQ(call(velm_s0_8002E5D0, {kManagedObject, 5, 3}).v0(), 0u);
    EXPECT_EQ(mem.u32(kManagedObject + 0xC0 + 10), before) << "list number 5 writes nothing";
}

TEST_F(ObjectResourcesTest, ReleasingListEntriesAndListsReleasesTheOwnAssetOnce) {
    const std::uint32_t index = load(5, kItemA);
    object().asset = static_cast<std::int16_t>(index);
    call(velm_object_release_resources, {kManagedObject, objects::kReleaseListEntries | objects::kReleaseLists});
    EXPECT_EQ(record(index).pending_releases, 1);
    EXPECT_EQ(object().asset, -1);
}

TEST_F(ObjectResourcesTest, PartSlotsAreReleasedByTheirKind) {
    const std::uint32_t index = load(5, kItemA);
    call(velm_object_part_set_data_pointer, {kManagedObject, 0, record(index).data});
    GuestField<std::uint8_t>{object().part_kind(1)} = 0x82;  // bit 7 is not part of the kind
    GuestField<std::uint32_t>{object().part_handle(1)} = 2;
    GuestField<std::uint8_t>{object().part_kind(2)} = 8;
    GuestField<std::uint32_t>{object().part_handle(2)} = 4;
    GuestField<std::uint8_t>{object().part_kind(3)} = 9;
    GuestField<std::uint32_t>{object().part_handle(3)} = 0x1234;
    // The kind-8 record chains to kind-7 record 10, which its release empties as well.
    mem.set_s16(kPart8Table.record(4) + 8, 10);
    mem.set_u32(kPart7Table.record(10) + 0x1C, 0xCCCC);
    call(velm_object_release_resources, {kManagedObject, objects::kReleaseParts});
    for (const std::uint32_t part : {0u, 1u, 2u}) {
        EXPECT_EQ(GuestField<std::uint8_t>{object().part_kind(part)}, 0) << part;
        EXPECT_EQ(GuestField<std::uint32_t>{object().part_handle(part)}, 0xFFFFFFFFu) << part;
    }
    EXPECT_EQ(record(index).references, 1) << "asset data stays with its record";
    EXPECT_EQ(mem.u32(kPart7Table.record(10) + 0x1C), 0u) << "the kind-8 release ran on slot 2's record";
    EXPECT_EQ(GuestField<std::uint8_t>{object().part_kind(3)}, 9) << "kind 9 is ignored";
    EXPECT_EQ(GuestField<std::uint32_t>{object().part_handle(3)}, 0x1234u);
}

TEST_F(ObjectResourcesTest, TheTableResetCoversTheWholeArrayOfRecords) {
    const velm_object_record last{mem, objects::record(objects::kRecordCount - 1)};
    const velm_object_record beyond{mem, objects::record(objects::kRecordCount)};
    last.work = 0x80310000;
    beyond.work = 0x80310000;
    GuestField<float>{last.scale(1)} = 3.0f;
    call(velm_object_table_reset);
    EXPECT_EQ(last.work, 0u);
    EXPECT_EQ(last.asset, -1);
    EXPECT_EQ(GuestField<float>{last.scale(1)}, 1.0f);
    EXPECT_EQ(GuestField<std::uint8_t>{last.transform_order(0)}, 2);
    EXPECT_EQ(GuestField<std::uint8_t>{last.rotation_axis_order(2)}, 0);
    EXPECT_EQ(beyond.work, 0x80310000u);
}

TEST_F(ObjectResourcesTest, TheOrderSettersWriteTheirThreeStepsAndNothingBeside) {
    mem.fill(kManagedObject + velm_object_record::kTransformOrder - 1, 0xEE, 8);
    call(velm_object_set_transform_order, {kManagedObject, 1, 2, 0});
    call(velm_object_set_rotation_axis_order, {kManagedObject, 2, 0, 1});
    const std::uint8_t expected[] = {0xEE, 1, 2, 0, 2, 0, 1, 0xEE};
    for (std::uint32_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(mem.u8(kManagedObject + velm_object_record::kTransformOrder - 1 + i), expected[i]) << i;
    }
}

using ObjectResourcesDeathTest = ObjectResourcesTest;

// A pointer word that was never set (the player's float object before its records are bound) or
// names no whole record in guest RAM faulted the host; the game now ends naming the setter and the
// address. 0x807FFFD0 starts a record that would run past the end of RAM.
TEST_F(ObjectResourcesDeathTest, AnOrderSetterGivenNoRecordEndsTheGameNamingIt) {
    struct Setter {
        guest_func routine;
        const char* name;
    };
    for (const Setter& setter : {Setter{velm_object_set_transform_order, "velm_object_set_transform_order"},
                                 Setter{velm_object_set_rotation_axis_order, "velm_object_set_rotation_axis_order"}}) {
        for (const std::uint32_t object : {0x00000000u, 0x807FFFD0u, 0xA0000000u}) {
            char expected[120];
            std::snprintf(expected, sizeof expected, "%s: the object record at 0x%08X is not in guest RAM", setter.name,
                          object);
            EXPECT_DEATH(call(setter.routine, {object, 2, 0, 1}), expected);
        }
    }
}

TEST_F(ObjectResourcesTest, AnAttachmentIsCalledFromTheDisplayList) {
    constexpr std::uint32_t kDisplayList = 0x80320000;
    mem.set_u32(kDisplayListPointer, kDisplayList);
    GuestField<std::uint32_t>{object().part_handle(6)} = 0x06001230;
    call(velm_dl_call_attachment, {kManagedObject, 6});
    EXPECT_EQ(ram.read_words(kDisplayList, 2), (std::vector<std::uint32_t>{0xDE000000, 0x06001230}));
    EXPECT_EQ(mem.u32(kDisplayListPointer), kDisplayList + 8);
}

}  // namespace
