// The write journal: every store kind the accessors have, at granule and page edges, rolled back to
// the image byte for byte as it was when the journal opened.
#include "runtime/guest_write_journal.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test_support::GuestRam;

// Each word of the image different, and the bytes of each word different from one another, so
// that a granule put back at the wrong place or a byte lane swapped shows.
void fill_distinct(const GuestRam& ram) {
    for (std::uint32_t i = 0; i < kGuestRdramSize / 4; ++i) {
        std::uint32_t word = (i * 0x9E3779B1u) ^ 0x0103070Fu;
        std::memcpy(ram.rdram() + 4 * i, &word, 4);
    }
}

std::vector<std::uint8_t> image_of(const GuestRam& ram) { return {ram.rdram(), ram.rdram() + kGuestRdramSize}; }

// The first offset where the image differs from `before`, or -1.
std::int64_t first_difference(const GuestRam& ram, const std::vector<std::uint8_t>& before) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (ram.rdram()[i] != before[i]) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

struct StoreCase {
    const char* name;
    std::function<void(const GuestMemory&)> store;
};

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

const std::array<std::uint8_t, 70> kBigEndianBytes = [] {
    std::array<std::uint8_t, 70> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA1 + 3 * i);
    }
    return bytes;
}();

// Granules are 64 bytes and host pages 4 KiB; the addresses sit at their edges.
const StoreCase kStores[] = {
    {"ByteAtTheImagesFirstAddress", [](const GuestMemory& m) { m.set_u8(0x80000000, 0x5A); }},
    {"SignedByteAtAGranulesEnd", [](const GuestMemory& m) { m.set_s8(0x8010003F, -3); }},
    {"HalfwordAtAGranulesEnd", [](const GuestMemory& m) { m.set_u16(0x8010007E, 0xBEEF); }},
    {"SignedHalfword", [](const GuestMemory& m) { m.set_s16(0x801000A2, -12345); }},
    {"WordAtAGranulesEnd", [](const GuestMemory& m) { m.set_u32(0x801000FC, 0xCAFEF00D); }},
    {"WordAcrossAGranuleEdge", [](const GuestMemory& m) { m.set_u32(0x8010613E, 0x10203040); }},
    {"SignedWord", [](const GuestMemory& m) { m.set_s32(0x80100140, -7); }},
    {"DoublewordAcrossAPageEdge", [](const GuestMemory& m) { m.set_u64(0x80100FFC, 0x1122334455667788ull); }},
    {"SignedDoubleword", [](const GuestMemory& m) { m.set_s64(0x80101008, -0x123456789ll); }},
    {"Float", [](const GuestMemory& m) { m.set_f32(0x80101044, -2.75f); }},
    {"DoubleAcrossAGranuleEdge", [](const GuestMemory& m) { m.set_f64(0x8010107C, 1.0e300); }},
    {"IndivisibleDoubleword", [](const GuestMemory& m) { m.set_u64_atomic(0x80102040, 0x0A0B0C0D0E0F1011ull); }},
    {"IndivisibleReplacement",
     [](const GuestMemory& m) { m.replace_u64_atomic(0x80102080, m.u64(0x80102080), 0x2122232425262728ull); }},
    {"BigEndianBytesAcrossAPageEdge", [](const GuestMemory& m) { m.write_be(0x80103FFD, kBigEndianBytes); }},
    {"FillAcrossAPageEdge", [](const GuestMemory& m) { m.fill(0x80105FC1, 0xE7, 200); }},
    {"WordAtTheImagesLastAddress", [](const GuestMemory& m) { m.set_u32(0x807FFFFC, 0x600DCAFE); }},
};

class JournalledImage : public ::testing::Test {
protected:
    void SetUp() override {
        fill_distinct(ram_);
        before_ = image_of(ram_);
    }
    GuestRam ram_;
    std::vector<std::uint8_t> before_;
    GuestWriteJournal journal_;
};

class GuestWriteJournalStores : public JournalledImage, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(GuestWriteJournalStores, RollBackGivesTheImageAsItWasWhenTheJournalOpened) {
    journal_.open(ram_.rdram());
    GetParam().store(ram_.mem());
    journal_.close();
    ASSERT_NE(first_difference(ram_, before_), -1) << "the store changed nothing";
    journal_.roll_back();
    EXPECT_EQ(first_difference(ram_, before_), -1);
}

INSTANTIATE_TEST_SUITE_P(EveryStoreKind, GuestWriteJournalStores, ::testing::ValuesIn(kStores),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// A frame after a frame: the granules of the first round are recorded again in the second, with
// the bytes the first round put back.
TEST_F(JournalledImage, EachRoundRollsBackWhatItWroteOverTheSameGranules) {
    for (std::uint32_t round = 0; round < 3; ++round) {
        {
            const GuestWriteRollback rollback(journal_, ram_.rdram());
            for (const StoreCase& c : kStores) {
                c.store(ram_.mem());
            }
            ram_.mem().set_u32(0x80200000 + 0x40 * round, round + 1);
            ASSERT_NE(first_difference(ram_, before_), -1);
        }
        ASSERT_EQ(first_difference(ram_, before_), -1) << "round " << round;
    }
}

TEST_F(JournalledImage, ARollbackScopeLeftByAnExceptionStillRollsBack) {
    EXPECT_THROW(
        {
            const GuestWriteRollback rollback(journal_, ram_.rdram());
            ram_.mem().set_u32(0x80180000, 0x12345678);
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ(first_difference(ram_, before_), -1);
    // And the journal is closed: another one opens.
    GuestWriteJournal next;
    EXPECT_NO_THROW(next.open(ram_.rdram()));
}

// Live guest RAM written while a journal records an image keeps what was written.
TEST_F(JournalledImage, StoresIntoOtherMemoryAreNeitherRecordedNorRolledBack) {
    const GuestRam live;
    {
        const GuestWriteRollback rollback(journal_, ram_.rdram());
        live.mem().set_u32(0x80100000, 0x0BADF00D);
        live.mem().set_u8(0x80100005, 0x77);
        ram_.mem().set_u32(0x80100000, 0x13579BDF);
    }
    EXPECT_EQ(live.mem().u32(0x80100000), 0x0BADF00Du);
    EXPECT_EQ(live.mem().u8(0x80100005), 0x77u);
    EXPECT_EQ(first_difference(ram_, before_), -1);
}

TEST_F(JournalledImage, ASecondJournalCannotOpenWhileOneIsOpen) {
    GuestWriteJournal other;
    const GuestRam image;
    journal_.open(ram_.rdram());
    try {
        other.open(image.rdram());
        FAIL() << "opened";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "A guest write journal is already open");
    }
    // The refused journal records nothing, and the open one still does.
    image.mem().set_u32(0x80100000, 1);
    ram_.mem().set_u32(0x80100000, 2);
    journal_.close();
    other.roll_back();
    EXPECT_EQ(image.mem().u32(0x80100000), 1u);
    journal_.roll_back();
    EXPECT_EQ(first_difference(ram_, before_), -1);
}

}  // namespace
