// Framebuffer records by address: heights within a frame, overlaps by write time, tracked RAM,
// TMEM spans loaded from framebuffers, tile-copy regions and tile-copy ids.

#include <gtest/gtest.h>

#include <vector>

#include "prism/framebuffers/framebuffer_manager.h"
#include "runtime/guest_memory.h"

namespace prism_test {
namespace {

using Prism::FramebufferManager;
using Prism::TileCopyRegion;

TEST(FramebufferManagerTest, HeightGrowsWithinAFrameAndRestartsAfterTheResetOrAnotherWidth) {
    FramebufferManager manager;
    auto& fb = manager.get(0x1000, 2, 320, 240);
    EXPECT_TRUE(fb.widthChanged);
    EXPECT_EQ(fb.addressEnd, 0x1000u + 240 * 640);
    fb.loadedHeight = 100;
    manager.get(0x1000, 2, 320, 120);
    EXPECT_EQ(fb.height, 240u);
    EXPECT_EQ(fb.loadedHeight, 100u);
    manager.clearTrackedFlags();
    manager.get(0x1000, 2, 320, 120);
    EXPECT_EQ(fb.height, 120u);
    manager.get(0x1000, 2, 256, 100);
    EXPECT_EQ(fb.height, 100u);
    EXPECT_EQ(fb.loadedHeight, 0u);
    EXPECT_EQ(fb.addressEnd, 0x1000u + 100 * 512);
}

TEST(FramebufferManagerTest, TheNewestOverlappingWriteWinsAndOthersAreMarkedOverwritten) {
    FramebufferManager manager;
    auto& a = manager.get(0x10000, 2, 320, 240);
    auto& b = manager.get(0x20000, 2, 320, 240);
    auto& c = manager.get(0x80000, 2, 320, 240);
    a.writeTimestamp = manager.nextWriteTimestamp();
    b.writeTimestamp = manager.nextWriteTimestamp();
    EXPECT_EQ(a.writeTimestamp, 1u);
    // [0x1F000, 0x21000) lies in both a (0x10000-0x35800) and b.
    EXPECT_EQ(manager.findMostRecentOverlapping(0x1F000, 0x21000), &b);
    a.writeTimestamp = manager.nextWriteTimestamp();
    EXPECT_EQ(manager.findMostRecentOverlapping(0x1F000, 0x21000), &a);
    EXPECT_EQ(manager.findMostRecentOverlapping(0x70000, 0x71000), nullptr);
    manager.markOverlapping(a, 0x1F000, 0x21000);
    EXPECT_FALSE(a.overwritten);
    EXPECT_TRUE(b.overwritten);
    EXPECT_FALSE(c.overwritten);
    manager.eraseFramebuffers({0x20000, 0x30000});
    EXPECT_EQ(manager.find(0x20000), nullptr);
    EXPECT_EQ(manager.size(), 2u);
}

class TrackedRamTest : public testing::Test {
protected:
    static constexpr uint32_t kRamSize = 0x10000;
    std::vector<uint8_t> ram = std::vector<uint8_t>(kRamSize);
    FramebufferManager manager{kRamSize};
    std::vector<Prism::Framebuffer*> changed;
};

TEST_F(TrackedRamTest, OneFlippedTrackedByteIsReportedOnceAndBytesBeyondAreNot) {
    auto& fb = manager.get(0x1000, 2, 16, 4);
    fb.trackedBytes = 128;
    manager.hashTrackedRAM(ram.data());
    manager.checkRAMChanges(ram.data(), changed, true);
    EXPECT_TRUE(changed.empty());
    ram[0x1000 + 77] ^= 0x10;
    manager.checkRAMChanges(ram.data(), changed, true);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], &fb);
    manager.checkRAMChanges(ram.data(), changed, true);
    EXPECT_TRUE(changed.empty());
    ram[0x1000 + 128] ^= 0x10;
    manager.checkRAMChanges(ram.data(), changed, true);
    EXPECT_TRUE(changed.empty());
}

TEST_F(TrackedRamTest, AnImageWithoutTrackedBytesIsReportedAtItsFirstCheck) {
    manager.get(0x1000, 2, 16, 4);
    manager.checkRAMChanges(ram.data(), changed, false);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(TrackedRamTest, TrackedRangesThatLeaveGuestRamAreNeverRead) {
    auto& fb = manager.get(kRamSize - 64, 2, 16, 4);
    fb.trackedBytes = 128;
    manager.checkRAMChanges(ram.data(), changed, true);
    EXPECT_TRUE(changed.empty());
    Prism::RDRAMCopyStore store(kRamSize);
    manager.storeTrackedRAM(store, ram.data(), 1);
    EXPECT_EQ(store.used(), 0u);
}

TEST_F(TrackedRamTest, StoredCopiesHoldTheConsoleBytesOfAnUnalignedImage) {
    GuestMemory memory(ram.data());
    for (uint32_t i = 0; i < 16; i++) {
        memory.set_u8(kGuestRamBase + 0x1000 + i, uint8_t(0xA0 + i));
    }
    auto& fb = manager.get(0x1003, 1, 6, 2);
    fb.trackedBytes = 11;
    Prism::RDRAMCopyStore store(kRamSize);
    manager.storeTrackedRAM(store, ram.data(), 4);
    const auto entry = store.find(4, 0x1003);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->length, 11u);
    for (uint32_t i = 0; i < 11; i++) {
        EXPECT_EQ(store.entryData(*entry)[i], 0xA3 + i) << i;
    }
}

struct RegionCase {
    const char* name;
    uint32_t siz;
    uint32_t start, end;  // offsets from the image's address
    uint32_t lineWidth, rows;
    bool found;
    uint32_t left, top, right, bottom, width;
};

class TileCopyRegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(TileCopyRegionTest, TheLoadedBytesMapToPixelsAndRows) {
    const RegionCase& c = GetParam();
    FramebufferManager manager;
    constexpr uint32_t kAddress = 0x100000;
    auto& fb = manager.get(kAddress, c.siz, 320, 8);
    fb.fmt = 3;
    fb.ditherCounters = {0, 4, 9, 2};
    TileCopyRegion region;
    ASSERT_EQ(
        FramebufferManager::makeTileCopyRegion(fb, kAddress + c.start, kAddress + c.end, c.lineWidth, c.rows, region),
        c.found);
    if (!c.found) {
        return;
    }
    const TileCopyRegion expected{kAddress, uint8_t(c.siz), 3, {0, 0}, c.left, c.top, c.right, c.bottom, c.width, 2};
    EXPECT_EQ(region, expected);
}

// A 16-bit row is 640 bytes, an 8-bit one 320, a 4-bit one 160.
INSTANTIATE_TEST_SUITE_P(
    Loads, TileCopyRegionTest,
    testing::Values(RegionCase{"LineWidth", 2, 1344, 1472, 64, 0, true, 32, 2, 96, 3, 64},
                    RegionCase{"ToRowEnd", 2, 1344, 1472, 0, 0, true, 32, 2, 320, 3, 288},
                    RegionCase{"OddByte", 2, 1345, 1473, 64, 0, false},
                    RegionCase{"GivenRowsClippedToTheImage", 2, 640 * 6, 640 * 10, 0, 5, true, 0, 6, 320, 8, 320},
                    RegionCase{"MultiRowNotAtRowStart", 2, 8, 8 + 640 * 3, 0, 0, false},
                    RegionCase{"MultiRowAtRowStart", 2, 640, 640 * 4, 0, 0, true, 0, 1, 320, 4, 320},
                    RegionCase{"FourBitPixelsDouble", 0, 160 + 10, 160 + 30, 0, 0, true, 20, 1, 320, 2, 300},
                    RegionCase{"StartsBeforeTheImage", 1, uint32_t(-320 * 2 + 40), 320 + 80, 0, 0, true, 40, 0, 320, 1,
                               280},
                    RegionCase{"PastTheImage", 1, 320 * 8, 320 * 9, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Span {
    uint32_t start, end;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const FramebufferManager& manager) {
    std::vector<Span> out;
    for (const auto& r : manager.tmemRegions()) {
        out.push_back({r.start, r.end});
    }
    return out;
}

TEST(TmemRegionTest, ClearingRemovesTrimsAndSplitsAndTrimmedRegionsStopMatching) {
    FramebufferManager manager;
    std::vector<Prism::TMEMRegion*> fresh;
    manager.addTMEMRegion(0x3000, 0, 300, 511, false, true, &fresh);
    fresh[0]->tileCopyId = 7;
    fresh[0]->region.right = 5;
    manager.addTMEMRegion(0x2000, 50, 100, 511, false, false, nullptr);
    manager.addTMEMRegion(0x1000, 120 + 512, 60, 511, false, false, nullptr);
    manager.addTMEMRegion(0x4000, 400, 20, 511, false, false, nullptr);
    EXPECT_EQ(spans(manager), (std::vector<Span>{{400, 420}, {120, 180}, {50, 150}, {0, 300}}));
    manager.clearTMEMRegion(100, 100, 511);
    EXPECT_EQ(spans(manager), (std::vector<Span>{{400, 420}, {50, 100}, {0, 100}, {200, 300}}));
    auto it = manager.tmemRegions().begin();
    EXPECT_EQ(it->region.address, 0x4000u);
    ++it;
    EXPECT_EQ(it->region, TileCopyRegion{});
    ++it;
    for (int i = 0; i < 2; i++, ++it) {
        EXPECT_EQ(it->region, TileCopyRegion{});
        EXPECT_EQ(it->tileCopyId, 7u);
        EXPECT_TRUE(it->rendered);
    }
}

TEST(TmemRegionTest, ASpanPastTheMaskWrapsToTheStart) {
    FramebufferManager manager;
    manager.addTMEMRegion(0x1000, 0, 40, 511, false, false, nullptr);
    manager.addTMEMRegion(0x1000, 480, 30, 511, false, false, nullptr);
    manager.addTMEMRegion(0x1000, 100, 50, 255, true, false, nullptr);
    EXPECT_EQ(spans(manager), (std::vector<Span>{{356, 406}, {100, 150}, {480, 510}, {0, 40}}));
    manager.clearTMEMRegion(500, 30, 511);  // [500, 512) and [0, 18)
    EXPECT_EQ(spans(manager), (std::vector<Span>{{356, 406}, {100, 150}, {480, 500}, {18, 40}}));
}

TEST(TileCopyIdTest, ACopyOfTheRoundedSizeFromAnEarlierWorkloadIsReused) {
    FramebufferManager manager;
    const uint64_t first = manager.findTileCopyId(100, 40);
    EXPECT_EQ(first, 1u);
    manager.tileCopy(first)->textureWidth = 128;
    manager.tileCopy(first)->textureHeight = 64;
    // The same workload does not share a copy.
    EXPECT_EQ(manager.findTileCopyId(100, 40), 2u);
    manager.resetForWorkload();
    EXPECT_EQ(manager.findTileCopyId(97, 33), first);
    EXPECT_EQ(manager.tileCopy(first)->width, 97u);
    EXPECT_EQ(manager.tileCopy(first)->lastUsedWorkload, 1u);
    EXPECT_EQ(manager.findTileCopyId(129, 40), 3u);
}

struct LookupCase {
    const char* name;
    uint32_t siz, fmt, lineWidth;  // the tile's
    bool twin;                     // the load also filled the upper half of TMEM
    uint64_t id;
    uint32_t width, lineWidthOut;
    bool reinterpret;
};

class TmemTileCopyTest : public testing::TestWithParam<LookupCase> {};

// A 16-bit RGBA region 40 pixels wide (line width 64) and 6 rows high, loaded into TMEM [0, 100).
TEST_P(TmemTileCopyTest, TheNewestRegionHoldingTheSpanDecides) {
    const LookupCase& c = GetParam();
    FramebufferManager manager;
    std::vector<Prism::TMEMRegion*> fresh;
    manager.addTMEMRegion(0x1000, 0, 100, 511, c.twin, false, &fresh);
    for (Prism::TMEMRegion* r : fresh) {
        r->region = TileCopyRegion{0x1000, 2, 0, {0, 0}, 8, 2, 48, 8, 64, 0};
        r->tileCopyId = 5;
    }
    const auto match = manager.findTMEMTileCopy(10, 90, c.lineWidth, c.siz, c.fmt, false, 0);
    EXPECT_EQ(match.tileCopyId, c.id);
    if (c.id == 0) {
        return;
    }
    EXPECT_EQ(match.width, c.width);
    EXPECT_EQ(match.height, 6u);
    EXPECT_EQ(match.lineWidth, c.lineWidthOut);
    EXPECT_EQ(match.siz, 2u);
    EXPECT_EQ(match.reinterpret, c.reinterpret);
    EXPECT_FALSE(match.busy);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TmemTileCopyTest,
                         testing::Values(LookupCase{"SameFormat", 2, 0, 64, false, 5, 40, 64, false},
                                         LookupCase{"AsIntensityAlpha", 2, 3, 64, false, 5, 40, 64, true},
                                         LookupCase{"AsDepth", 2, 5, 64, false, 5, 40, 64, false},
                                         LookupCase{"AsEightBitIndices", 1, 2, 128, false, 5, 80, 128, true},
                                         LookupCase{"EightBitWithTheSameLineWidth", 1, 2, 64, false, 0},
                                         LookupCase{"AsThirtyTwoBitsHalfWidth", 3, 0, 32, true, 5, 20, 32, true},
                                         LookupCase{"ThirtyTwoBitsWithoutTheUpperHalf", 3, 0, 32, false, 0},
                                         LookupCase{"OtherLineWidth", 2, 0, 48, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TmemTileCopyBusyTest, RenderedLoadsOverTheSpanOrThePaletteMakeTheTileBusy) {
    FramebufferManager manager;
    manager.addTMEMRegion(0x1000, 304, 16, 511, false, true, nullptr);  // palette 3 of a 4-bit tile
    EXPECT_FALSE(manager.findTMEMTileCopy(0, 64, 64, 0, 2, true, 2).busy);
    EXPECT_TRUE(manager.findTMEMTileCopy(0, 64, 64, 0, 2, true, 3).busy);
    EXPECT_TRUE(manager.findTMEMTileCopy(0, 64, 64, 1, 2, true, 0).busy);
    EXPECT_FALSE(manager.findTMEMTileCopy(0, 64, 64, 1, 2, false, 0).busy);
    EXPECT_TRUE(manager.findTMEMTileCopy(310, 320, 64, 2, 0, false, 0).busy);
    manager.clearTMEMRegionFlags();
    EXPECT_FALSE(manager.findTMEMTileCopy(310, 320, 64, 2, 0, false, 0).busy);
}

}  // namespace
}  // namespace prism_test
