// Image parts and the tables of kinds 6 to 8: creation, the draw's position and scales (float bits
// from part_float_expectations.py), the releases, the kind-8 chain and the table resets.
#include "game/section00/image_parts.h"
#include "game/section00/addresses.h"
#include "game/section00/image_draw.h"
#include "object_parts_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::ObjectPartsTest;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSlot = 6;
constexpr std::uint32_t kPartPixels = 0x80281000;
constexpr std::uint32_t kPartPalette = 0x80282000;
constexpr std::uint32_t kPartList = 0x80284000;

class ImagePartTest : public ObjectPartsTest {
protected:
    ImagePartTest() { call(velm_image_part_table_reset); }
    std::int32_t create(std::uint32_t option = 0x0001FFFE) {
        call_with_stack(velm_object_part_create_image, {kObject, kSlot, kPartPixels, kPartPalette, 48, 20, option});
        return static_cast<std::int32_t>(ctx.r[reg::v0]);
    }
    velm_image_part record() const { return {mem, kImagePartTable.record(slot(kSlot).handle)}; }
};

TEST_F(ImagePartTest, ACreationFillsAFreeRecordAndLeavesItsLinkAndOrigin) {
    mem.set_u32(kImagePartTable.cursor, 8);
    EXPECT_EQ(create(), 8);
    EXPECT_EQ(slot(kSlot).kind, kPartImage);
    EXPECT_EQ(slot(kSlot).handle, 8u);
    EXPECT_EQ(ram.read_words(record().address(), 7),
              (Words{kPartPixels, kPartPalette, 48, 20, 0x0001FFFE, 0xFFFFFFFF, 0}));
}

TEST_F(ImagePartTest, ACreationOverAnImageLeavesTheOldRecordInUse) {
    create();
    const std::uint32_t first = slot(kSlot).handle;
    create();
    EXPECT_EQ(slot(kSlot).handle, first + 1);
    EXPECT_EQ(mem.u32(kImagePartTable.record(first)), kPartPixels);
}

struct DrawCase {
    const char* name;
    std::uint32_t x, y;
    std::int16_t origin_x, origin_y;
    std::uint32_t scale_x, scale_y;
    Words expected;  // screen x and y, then the two scales
};

class ImagePartDraw : public ImagePartTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ImagePartDraw, TheImageIsPlacedByItsOriginAndScaledByTheObject) {
    const DrawCase& c = GetParam();
    create();
    record().origin_x = c.origin_x;
    record().origin_y = c.origin_y;
    mem.set_u32(kObject + 0x00, c.x);
    mem.set_u32(kObject + 0x04, c.y);
    mem.set_u32(kObject + 0x08, bits(999.0f));
    mem.set_u32(kObject + 0x18, c.scale_x);
    mem.set_u32(kObject + 0x1C, c.scale_y);
    // The part's draw writes the display list the image draw writes for the worked position and
    // scales; the drawing option's low half is the format.
    mem.set_u32(kDisplayListPointer, kPartList);
    call(velm_object_part_draw_image, {kObject, kSlot});
    const Words drawn = ram.read_words(kPartList, (mem.u32(kDisplayListPointer) - kPartList) / 4);
    mem.set_u32(kDisplayListPointer, kPartList);
    ctx.f[12].fl = std::bit_cast<float>(c.expected[0]);
    ctx.f[14].fl = std::bit_cast<float>(c.expected[1]);
    call_with_stack(velm_draw_image,
                    {0, 0, 48, 20, c.expected[2], c.expected[3], kPartPixels, kPartPalette, 0xFFFFFFFE});
    const Words worked = ram.read_words(kPartList, (mem.u32(kDisplayListPointer) - kPartList) / 4);
    ASSERT_FALSE(worked.empty());
    EXPECT_EQ(drawn, worked);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImagePartDraw,
                         ::testing::Values(DrawCase{"AtTheOrigin",
                                                    0x42C90000,
                                                    0x42710000,
                                                    0,
                                                    0,
                                                    0x3F800000,
                                                    0x3F800000,
                                                    {0x42C90000, 0x42710000, 0x3F800000, 0x3F800000}},
                                           // Scale x loses its last bit on the way through the rectangle's step.
                                           DrawCase{"OffsetAndScaled",
                                                    0x42C8999A,
                                                    0x4272CCCD,
                                                    12,
                                                    -5,
                                                    0x4044AA45,
                                                    0x3F333333,
                                                    {0x427DB380, 0x42806666, 0x4044AA44, 0x3F333333}}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_F(ImagePartTest, ALinkedRecordIsNotDrawnOnItsOwn) {
    create();
    record().link = 3;
    mem.set_u32(kDisplayListPointer, kPartList);
    call(velm_object_part_draw_image, {kObject, kSlot});
    EXPECT_EQ(mem.u32(kDisplayListPointer), kPartList);
}

TEST_F(ImagePartTest, AReleaseGivesTheRecordBackAndEmptiesTheSlot) {
    create();
    const std::uint32_t address = record().address();
    record().origin_x = 4;
    call(velm_object_part_release_image, {kObject, kSlot});
    EXPECT_EQ(ram.read_words(address, 7), (Words{0, 0, 0, 0, 0, 0xFFFFFFFF, 0}));
    EXPECT_EQ(slot(kSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kSlot).handle, kNoPart);
}

TEST_F(ImagePartTest, AFullTableRefusesTheCreationAndLeavesTheSlot) {
    for (std::uint32_t n = 0; n < kImagePartTable.count; ++n) {
        mem.set_u32(kImagePartTable.record(n), 0x80400000 + n);
    }
    slot(kSlot).set(kPartSpriteAnim, 33);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(create(), kNoFreeRecord);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Image part table full: all 1024 records are in use; the part is not created\n");
    EXPECT_EQ(slot(kSlot).kind, kPartSpriteAnim);
    EXPECT_EQ(slot(kSlot).handle, 33u);
    EXPECT_EQ(mem.u32(kImagePartTable.record(1023) + 4), 0u) << "the last record is not overwritten";
}

// One record of each table, every field set: the reset clears what it owns and nothing else.
struct ResetCase {
    const char* name;
    guest_func reset;
    const PartTable& table;
    Words before, after;
};

class TableResets : public ObjectPartsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(TableResets, EveryRecordIsClearedAndTheCursorStartsOver) {
    const ResetCase& c = GetParam();
    const std::uint32_t words = static_cast<std::uint32_t>(c.before.size());
    for (const std::uint32_t n : {0u, c.table.count / 2, c.table.count - 1}) {
        for (std::uint32_t w = 0; w < words; ++w) {
            mem.set_u32(c.table.record(n) + 4 * w, c.before[w]);
        }
    }
    mem.set_u32(c.table.record(c.table.count), 0x5A5A5A5A);
    mem.set_u32(c.table.cursor, 41);
    call(c.reset);
    for (const std::uint32_t n : {0u, c.table.count / 2, c.table.count - 1}) {
        EXPECT_EQ(ram.read_words(c.table.record(n), words), c.after) << n;
    }
    EXPECT_EQ(mem.u32(c.table.record(c.table.count)), 0x5A5A5A5Au) << "the record after the table";
    EXPECT_EQ(mem.u32(c.table.cursor), 0u);
}

Words counting(std::uint32_t words) {
    Words values;
    for (std::uint32_t w = 0; w < words; ++w) {
        values.push_back(0x01010101u * (w + 1));
    }
    return values;
}
Words with(Words values, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> changes) {
    for (const auto& [offset, word] : changes) {
        values[offset / 4] = word;
    }
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableResets,
    ::testing::Values(
        ResetCase{
            "ImageParts", velm_image_part_table_reset, kImagePartTable, counting(7), {0, 0, 0, 0, 0, 0xFFFFFFFF, 0}},
        ResetCase{"Kind6", velm_part6_table_reset, kPart6Table, counting(18),
                  with(counting(18), {{0x28, 0}, {0x40, 0xFFFFFFFF}, {0x44, 0}})},
        ResetCase{"Kind7", velm_part7_table_reset, kPart7Table, counting(26),
                  with(counting(26), {{0x1C, 0}, {0x60, 0xFFFFFFFF}, {0x64, 0}})},
        ResetCase{"Kind8", velm_part8_table_reset, kPart8Table, counting(3), {0, 0, 0xFFFF0000}}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

TEST_F(ObjectPartsTest, ReleasesOfKinds6And7ClearTheirRecord) {
    mem.set_u32(kPart6Table.record(63) + 0x28, 0x1234);
    mem.set_u32(kPart7Table.record(700) + 0x1C, 0x5678);
    slot(0).set(kPart6, 63);
    slot(1).set(kPart7, 700);
    call(velm_object_part_release_part6, {kObject, 0});
    call(velm_object_part_release_part7, {kObject, 1});
    EXPECT_EQ(mem.u32(kPart6Table.record(63) + 0x28), 0u);
    EXPECT_EQ(mem.s32(kPart6Table.record(63) + 0x40), -1);
    EXPECT_EQ(mem.u32(kPart7Table.record(700) + 0x1C), 0u);
    EXPECT_EQ(mem.s32(kPart7Table.record(700) + 0x60), -1);
    for (const std::uint32_t i : {0u, 1u}) {
        EXPECT_EQ(slot(i).kind, kPartEmpty);
        EXPECT_EQ(slot(i).handle, kNoPart);
    }
}

class Part8ChainTest : public ObjectPartsTest {
protected:
    void link(std::uint32_t index, std::int16_t part7, std::int16_t next) const {
        mem.set_u32(kPart8Table.record(index), 0x11112222);
        mem.set_s16(kPart8Table.record(index) + 8, part7);
        mem.set_s16(kPart8Table.record(index) + 10, next);
        if (part7 >= 0) {
            mem.set_u32(kPart7Table.record(static_cast<std::uint32_t>(part7)) + 0x1C, 0xC0DE0000u + part7);
        }
    }
    bool link_cleared(std::uint32_t index) const {
        return ram.read_words(kPart8Table.record(index), 3) == Words{0, 0, 0xFFFF0000};
    }
    bool part7_cleared(std::uint32_t index) const { return mem.u32(kPart7Table.record(index) + 0x1C) == 0; }
    void release() { call(velm_object_part_release_part8, {kObject, 3}); }
};

TEST_F(Part8ChainTest, EveryLinkOfAChainAndTheKind7RecordItNamesAreCleared) {
    link(40, 100, 41);
    link(41, 101, 7);
    link(7, 102, 0);
    link(8, 103, 0);
    slot(3).set(kPart8, 40);
    release();
    for (const std::uint32_t n : {40u, 41u, 7u}) {
        EXPECT_TRUE(link_cleared(n)) << n;
    }
    for (const std::uint32_t n : {100u, 101u, 102u}) {
        EXPECT_TRUE(part7_cleared(n)) << n;
    }
    EXPECT_FALSE(link_cleared(8));
    EXPECT_FALSE(part7_cleared(103));
    EXPECT_EQ(slot(3).kind, kPartEmpty);
    EXPECT_EQ(slot(3).handle, kNoPart);
}

TEST_F(Part8ChainTest, AOneLinkChainClearsThatLinkAndItsRecord) {
    link(5, 9, 0);
    slot(3).set(kPart8, 5);
    release();
    EXPECT_TRUE(link_cleared(5));
    EXPECT_TRUE(part7_cleared(9));
}

// Nothing creates kind-8 parts, so a chain can only be damaged: none of these writes outside the
// two tables or walks for ever.
TEST_F(Part8ChainTest, ADamagedChainStaysInsideItsTables) {
    const std::uint32_t before_part7 = kPart7Table.base - 104;
    mem.set_u32(before_part7 + 0x1C, 0x77777777);
    link(10, -1, 11);    // a cleared link names no kind-7 record
    link(11, 12, 10);    // back to the start
    link(20, 13, 3000);  // a next link beyond the table
    slot(3).set(kPart8, 10);
    release();
    EXPECT_TRUE(link_cleared(10));
    EXPECT_TRUE(link_cleared(11));
    EXPECT_TRUE(part7_cleared(12));
    slot(3).set(kPart8, 20);
    release();
    EXPECT_TRUE(link_cleared(20));
    EXPECT_TRUE(part7_cleared(13));
    EXPECT_EQ(mem.u32(before_part7 + 0x1C), 0x77777777u);
    slot(3).clear();
    release();
    EXPECT_EQ(slot(3).handle, kNoPart) << "an empty slot releases nothing";
}

}  // namespace
