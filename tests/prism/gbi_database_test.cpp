#include "prism_fixture.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace prism_test {
namespace {

using Prism::GBIDatabase;
using Prism::GBIDatabaseRecord;
using Prism::GBIFamily;
using Prism::GBIHashEntry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Rig {
    Rig(const test_support::GuestRam& ram, GBIDatabase database)
        : manager(std::move(database)), state(Prism::StateSetup{ram.rdram(), &mi, {}}, manager) {}
    Prism::GBIManager manager;
    std::uint32_t mi = 0;
    Prism::State state;
};

class MicrocodeDetection : public ::testing::Test {
protected:
    std::uint64_t prefixHash(std::uint32_t physical, std::uint32_t size) const {
        return XXH3_64bits(ram.mem().host(guest(physical)), size);
    }
    GBIDatabaseRecord record(GBIFamily family, std::uint8_t specialMatrix = 0) const {
        GBIDatabaseRecord r;
        r.family = family;
        r.flags.specialMatrixCommand = specialMatrix;
        return r;
    }
    void SetUp() override {
        writeMicrocodeImage(ram, kTextAddress, 0x1800, 3);
        writeMicrocodeImage(ram, kDataAddress, 0x800, 4);
    }
    test_support::GuestRam ram;
};

TEST_F(MicrocodeDetection, LongestMatchingTextPrefixWins) {
    GBIDatabase database(
        {record(GBIFamily::F3DEX2), record(GBIFamily::L3DEX2)},
        {{0x1430, prefixHash(kTextAddress, 0x1430), {1}}, {0x1390, prefixHash(kTextAddress, 0x1390), {0}}},
        {{0x800, prefixHash(kDataAddress, 0x800), {0, 1}}});
    Rig rig(ram, std::move(database));
    const Prism::GBI* gbi = rig.manager.findGBI(kTextAddress, kDataAddress);
    ASSERT_NE(gbi, nullptr);
    EXPECT_EQ(gbi->family, GBIFamily::L3DEX2);
}

TEST_F(MicrocodeDetection, LastTextRecordAlsoListedForTheDataMatchIsChosen) {
    struct Case {
        std::vector<std::size_t> textRecords;
        std::vector<std::size_t> dataRecords;
        int expected;  // -1: none shared
    };
    const Case cases[] = {
        {{0, 1}, {1}, 1},
        {{0, 1}, {0}, 0},
        {{0, 1}, {0, 1}, 1},
        {{0}, {1}, -1},
    };
    for (const Case& c : cases) {
        GBIDatabase database({record(GBIFamily::F3DEX2), record(GBIFamily::F3DZEX2)},
                             {{0x1000, prefixHash(kTextAddress, 0x1000), c.textRecords}},
                             {{0x800, prefixHash(kDataAddress, 0x800), c.dataRecords}});
        ::testing::internal::CaptureStderr();
        const auto match = database.identify(ram.mem().host(guest(kTextAddress)), ram.mem().host(guest(kDataAddress)));
        const std::string messages = ::testing::internal::GetCapturedStderr();
        if (c.expected < 0) {
            EXPECT_FALSE(match.has_value());
            EXPECT_THAT(messages,
                        HasSubstr("Unable to find a GBI that is shared between the text and data segment. Is the GBI "
                                  "database configured incorrectly?\n"));
        } else {
            ASSERT_TRUE(match.has_value());
            EXPECT_EQ(*match, static_cast<std::size_t>(c.expected));
        }
    }
}

TEST_F(MicrocodeDetection, PlaceholderEntryPrintsTheDigestOfItsPrefix) {
    GBIDatabase database({record(GBIFamily::F3DEX2)},
                         {{0x1000, prefixHash(kTextAddress, 0x1000), {0}}, {0x1200, Prism::kPlaceholderHash, {0}}},
                         {{0x800, prefixHash(kDataAddress, 0x800), {0}}});
    ::testing::internal::CaptureStdout();
    const auto match = database.identify(ram.mem().host(guest(kTextAddress)), ram.mem().host(guest(kDataAddress)));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    char expected[64];
    std::snprintf(expected, sizeof expected, "HASH: 0x%016llXULL SIZE: 0x1200\n",
                  static_cast<unsigned long long>(prefixHash(kTextAddress, 0x1200)));
    EXPECT_EQ(printed, expected);
    ASSERT_TRUE(match.has_value());  // the placeholder never matches, the shorter entry does
}

TEST_F(MicrocodeDetection, MicrocodesSharingAPrefixShareOneEntry) {
    Prism::GBIMicrocode a;
    a.textSize = 0x1000;
    a.dataSize = 0x800;
    a.dataHash = 5;
    Prism::GBIMicrocode b = a;
    b.dataHash = 6;
    GBIDatabase database({a, b});
    ASSERT_EQ(database.textEntries().size(), 1u);
    EXPECT_THAT(database.textEntries()[0].records, ElementsAre(0, 1));
    EXPECT_EQ(database.dataEntries().size(), 2u);
}

TEST_F(MicrocodeDetection, UnsupportedFamilyYieldsAnEmptyTableOfFamilyZero) {
    GBIDatabase database({record(GBIFamily::Unsupported)}, {{0x1000, prefixHash(kTextAddress, 0x1000), {0}}},
                         {{0x800, prefixHash(kDataAddress, 0x800), {0}}});
    Rig rig(ram, std::move(database));
    const Prism::GBI* gbi = rig.manager.findGBI(kTextAddress, kDataAddress);
    ASSERT_NE(gbi, nullptr);
    EXPECT_EQ(gbi->family, GBIFamily::Unsupported);
    EXPECT_EQ(gbi->handlers[0x01], nullptr);
}

TEST_F(MicrocodeDetection, LaterMatchOfTheSameFamilyReusesTheTableWithItsOwnFlags) {
    constexpr std::uint32_t kOtherData = 0x7A000;
    writeMicrocodeImage(ram, kOtherData, 0x800, 9);
    GBIDatabase database({record(GBIFamily::F3DEX2, 0), record(GBIFamily::F3DEX2, 1)},
                         {{0x1000, prefixHash(kTextAddress, 0x1000), {0, 1}}},
                         {{0x800, prefixHash(kDataAddress, 0x800), {0}}, {0x800, prefixHash(kOtherData, 0x800), {1}}});
    Rig rig(ram, std::move(database));
    Prism::GBI* first = rig.manager.findGBI(kTextAddress, kDataAddress);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->flags.specialMatrixCommand, 0);
    first->handlers[0x00] = first->handlers[0x01];  // a marker that a refill would wipe
    Prism::GBI* second = rig.manager.findGBI(kTextAddress, kOtherData);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->flags.specialMatrixCommand, 1);
    EXPECT_NE(second->handlers[0x00], nullptr);
}

TEST_F(MicrocodeDetection, UnknownMicrocodeNamesItselfFromItsData) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"RSP Gfx ucode F3DEX       fifo 2.08  Yoshitaka Yasumoto 1999 Nintendo.",
         {"Detected text size is 0x1388\n", "Estimated data size is 0x3F0\n"}},
        {"RSP Gfx ucode S2DEX  fifo 2.05  Yoshitaka Yasumoto 1998 Nintendo.", {"Detected text size is 0x1810\n"}},
        {"RSP Gfx ucode F3D 1.0", {}},
    };
    for (const Case& c : cases) {
        ram.clear(guest(kDataAddress), 0x800);
        std::vector<std::uint8_t> bytes(c.name.begin(), c.name.end());
        bytes.push_back('\n');
        ram.write_bytes(guest(kDataAddress + 0x100), bytes);
        ram.mem().set_u32(guest(kDataAddress + 0x410), 0x1000);
        ram.mem().set_u16(guest(kDataAddress + 0x414), 0x387);
        ram.mem().set_u16(guest(kDataAddress + 0x380), 0x3F0);
        ram.mem().set_u32(guest(kDataAddress + 0x31C), 0x1400);
        ram.mem().set_u16(guest(kDataAddress + 0x320), 0x40F);
        Rig rig(ram, GBIDatabase(std::vector<Prism::GBIMicrocode>{}));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rig.manager.findGBI(kTextAddress, kDataAddress), nullptr);
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(messages, HasSubstr("Detected name in data: " + c.name + "\n"));
        for (const std::string& line : c.lines) {
            EXPECT_THAT(messages, HasSubstr(line)) << c.name;
        }
        if (c.lines.empty()) {
            EXPECT_THAT(messages, ::testing::Not(HasSubstr("size")));
        }
    }
}

}  // namespace
}  // namespace prism_test
