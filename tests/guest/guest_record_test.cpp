#include "runtime/guest_record.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using test_support::GuestRam;

// Two floats and a byte: the element of the record array below.
struct SampleEntry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<float> x{this, 0x00};
    GuestField<float> z{this, 0x04};
    GuestField<std::uint8_t> flag{this, 0x08};
};

// Arrays of every kind, each at an offset that is not its element's width, so a field placed from
// the wrong base, with the wrong stride or the wrong byte order reads a neighbour.
struct SampleTable : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x40;
    GuestField<std::uint16_t> count{this, 0x00};
    GuestArrayField<std::int16_t, 3> counter{this, 0x02};
    GuestArrayField<std::uint8_t, 3, 2> joined{this, 0x09};  // every other byte
    GuestArrayField<std::uint32_t, 2> word{this, 0x10};
    VELM_FIELD_NAME_ALIAS(value, word);
    GuestRecordArray<SampleEntry, 3> entry{this, 0x18};
    GuestField<std::uint32_t> last{this, 0x3C};
};

constexpr std::uint32_t kTable = 0x80004000;

TEST(GuestRecordArrays, ElementsLieAtTheirOffsetsAndStrides) {
    GuestRam ram;
    auto mem = ram.mem();
    const SampleTable table{mem, kTable};
    table.counter[0] = 0x1111;
    table.counter[1] = -2;
    table.counter[2] = 0x3333;
    table.joined[0] = 0xA1;
    table.joined[1] = 0xA2;
    table.joined[2] = 0xA3;
    table.word[0] = 0x80001234;
    table.word[1] = 0x80005678;
    table.entry[0].x = 1.5f;
    table.entry[1].z = -2.0f;
    table.entry[2].flag = 0x7E;
    table.last = 0xCAFEF00D;

    // Guest bytes in the console's order, worked out by hand from the offsets.
    EXPECT_EQ(mem.u32(kTable + 0x00), 0x00001111u);
    EXPECT_EQ(mem.u32(kTable + 0x04), 0xFFFE3333u);
    EXPECT_EQ(mem.u32(kTable + 0x08), 0x00A100A2u);
    EXPECT_EQ(mem.u32(kTable + 0x0C), 0x00A30000u);
    EXPECT_EQ(mem.u32(kTable + 0x10), 0x80001234u);
    EXPECT_EQ(mem.u32(kTable + 0x14), 0x80005678u);
    EXPECT_EQ(mem.u32(kTable + 0x18), 0x3FC00000u);  // entry 0's x
    EXPECT_EQ(mem.u32(kTable + 0x28), 0xC0000000u);  // entry 1's z
    EXPECT_EQ(mem.u8(kTable + 0x38), 0x7Eu);         // entry 2's flag
    EXPECT_EQ(mem.u32(kTable + 0x3C), 0xCAFEF00Du);

    EXPECT_EQ(table.counter[1] + 0, -2);
    EXPECT_EQ(table.entry[2].address(), kTable + 0x30);
    EXPECT_EQ(table.joined.address(), kTable + 0x09);
}

TEST(GuestRecordArrays, WholeArraysReadAndWriteInOrder) {
    GuestRam ram;
    const SampleTable table{ram.mem(), kTable};
    table.counter = std::array<std::int16_t, 3>{7, -8, 9};
    EXPECT_EQ(table.counter.get(), (std::array<std::int16_t, 3>{7, -8, 9}));

    const SampleTable other{ram.mem(), kTable + 0x100};
    other.counter = table.counter;
    EXPECT_EQ(ram.mem().u32(kTable + 0x104), 0xFFF80009u);
    EXPECT_EQ(other.address(), kTable + 0x100) << "copying an array's values leaves the view where it was";
}

TEST(GuestRecordArrays, AnAliasIsTheSameField) {
    GuestRam ram;
    const SampleTable table{ram.mem(), kTable};
    table.value[1] = 0x12345678;
    EXPECT_EQ(table.word[1], 0x12345678u);
    EXPECT_EQ(&table.value, &table.word);
}

TEST(GuestRecordArrays, TablesAndSpansStartAnywhere) {
    GuestRam ram;
    auto mem = ram.mem();
    // A table of the game's data: records kSize apart, or further where the game leaves gaps.
    const GuestRecordArray<SampleEntry, 4> packed{mem, 0x80005000};
    const GuestRecordArray<SampleEntry, 4, 16> spaced{mem, 0x80006000};
    packed[3].flag = 0x33;
    spaced[3].flag = 0x44;
    EXPECT_EQ(mem.u8(0x80005000 + 36 + 8), 0x33u);
    EXPECT_EQ(mem.u8(0x80006000 + 48 + 8), 0x44u);

    // A table whose length the game keeps beside it.
    const GuestRecordSpan<SampleEntry> span{mem, 0x80007000, 5};
    EXPECT_EQ(span.size(), 5u);
    EXPECT_EQ(span[4].address(), 0x80007000u + 48);
    const GuestValueSpan<std::int16_t> halves{mem, 0x80008002, 3};
    halves[2] = -3;
    EXPECT_EQ(mem.u32(0x80008004), 0x0000FFFDu);
}

TEST(GuestRecordArraysDeathTest, AnIndexPastTheEndEndsADebugBuild) {
    if (!kGuestIndexChecks) {
        GTEST_SKIP() << "index checks are compiled into debug builds only";
    }
    GuestRam ram;
    const SampleTable table{ram.mem(), kTable};
    EXPECT_DEATH(table.counter[3] = 1, "index 3 past its 3 elements");
    EXPECT_DEATH(table.entry[3].flag = 1, "index 3 past its 3 elements");
    const GuestRecordSpan<SampleEntry> none{ram.mem(), kTable, 0};
    EXPECT_DEATH(none[0].flag = 1, "index 0 past its 0 elements");
}

}  // namespace
