#include "prism_fixture.h"

#include <xxhash.h>

namespace prism_test {
namespace {

constexpr std::uint32_t kImage = 0x300000;

// Texture memory after one load, against bytes worked out from the console's TMEM layout: rows at
// line x 8, odd rows with their 32-bit words swapped, RGBA32 split into halves at 0x800.
class TmemLoads : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        for (std::uint32_t i = 0; i < 0x10000; ++i) {
            ram.mem().set_u8(guest(kImage + i), static_cast<std::uint8_t>(0x10 + i * 7 + (i >> 8)));
        }
    }
    // The image byte at console offset i, as SetUp wrote it.
    static std::uint8_t source(std::uint32_t i) { return static_cast<std::uint8_t>(0x10 + i * 7 + (i >> 8)); }

    Prism::TileDescriptor tile(std::uint8_t fmt, std::uint8_t siz, std::uint16_t line, std::uint16_t tmem) {
        Prism::TileDescriptor d;
        d.fmt = fmt;
        d.siz = siz;
        d.line = line;
        d.tmem = tmem;
        return d;
    }
    // Records the load on tile 7 and replays it the way full sync does.
    void load(Prism::LoadType type, std::uint8_t imageSiz, std::uint16_t imageWidth, const Prism::TileDescriptor& d,
              std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t fourth,
              std::uint32_t image = kImage) {
        Prism::RDP& rdp = state.rdp();
        rdp.setTextureImage(0, imageSiz, imageWidth, image);
        rdp.setTile(7, d);
        const std::size_t before = state.workload().loadOperations.size();
        switch (type) {
            case Prism::LoadType::Tile:
                rdp.loadTile(7, uls, ult, lrs, fourth);
                break;
            case Prism::LoadType::Block:
                rdp.loadBlock(7, uls, ult, lrs, fourth);
                break;
            case Prism::LoadType::TLUT:
                rdp.loadTLUT(7, uls, ult, lrs, fourth);
                break;
        }
        if (state.workload().loadOperations.size() > before) {
            rdp.replayLoad(state.workload().loadOperations.back());
        }
    }
    std::vector<std::uint8_t> tmem(std::uint32_t from, std::uint32_t count) const {
        const auto& t = state.rdp().tmem();
        return {t.begin() + from, t.begin() + from + count};
    }
    static std::vector<std::uint8_t> sourceBytes(std::initializer_list<std::uint32_t> offsets) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t o : offsets) {
            bytes.push_back(source(o));
        }
        return bytes;
    }
};

TEST_F(TmemLoads, TileLoadsInterleaveOddRowsForEveryTexelSize) {
    struct Case {
        const char* name;
        std::uint8_t siz;
        std::uint16_t imageWidth;  // texels
        std::uint16_t lrs;         // 10.2
    };
    // Each row is 8 bytes (one TMEM word): 16 4-bit, 8 8-bit or 4 16-bit texels.
    const Case cases[] = {{"4-bit", 0, 16, 15 << 2}, {"8-bit", 1, 8, 7 << 2}, {"16-bit", 2, 4, 3 << 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        state.startWorkload(1);
        load(Prism::LoadType::Tile, c.siz, c.imageWidth, tile(0, c.siz, 1, 0), 0, 0, c.lrs, 2 << 2);
        EXPECT_EQ(tmem(0, 8), sourceBytes({0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(tmem(8, 8), sourceBytes({12, 13, 14, 15, 8, 9, 10, 11}));  // row 1: words swapped
        EXPECT_EQ(tmem(16, 8), sourceBytes({16, 17, 18, 19, 20, 21, 22, 23}));
        EXPECT_EQ(tmem(24, 8), std::vector<std::uint8_t>(8, 0));
    }
}

TEST_F(TmemLoads, TileLoadStartsAtItsCornerAndTmemAddress) {
    // 16-bit image 8 texels wide (16 bytes a row); texels 4-7 of rows 1-2 into TMEM word 3.
    load(Prism::LoadType::Tile, 2, 8, tile(0, 2, 1, 3), 4 << 2, 1 << 2, 7 << 2, 2 << 2);
    EXPECT_EQ(tmem(24, 8), sourceBytes({24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(tmem(32, 8), sourceBytes({44, 45, 46, 47, 40, 41, 42, 43}));
    EXPECT_EQ(tmem(0, 24), std::vector<std::uint8_t>(24, 0));
}

TEST_F(TmemLoads, Rgba32SplitsRedGreenFromBlueAlpha) {
    // Two rows of two texels (R G B A each), line 1.
    load(Prism::LoadType::Tile, 3, 2, tile(0, 3, 1, 0), 0, 0, 1 << 2, 1 << 2);
    EXPECT_EQ(tmem(0, 4), sourceBytes({0, 1, 4, 5}));
    EXPECT_EQ(tmem(0x800, 4), sourceBytes({2, 3, 6, 7}));
    EXPECT_EQ(tmem(8, 8), std::vector<std::uint8_t>({0, 0, 0, 0, source(8), source(9), source(12), source(13)}));
    EXPECT_EQ(tmem(0x808, 8), std::vector<std::uint8_t>({0, 0, 0, 0, source(10), source(11), source(14), source(15)}));
}

TEST_F(TmemLoads, TallLoadKeepsOnlyTheLastRowsThatFit) {
    // 64 rows of 256 bytes (128 16-bit texels), line 32: rows 48-63 survive, row 48 at TMEM 0.
    load(Prism::LoadType::Tile, 2, 128, tile(0, 2, 32, 0), 0, 0, 127 << 2, 63 << 2);
    EXPECT_EQ(tmem(0, 8), sourceBytes({48 * 256 + 0, 48 * 256 + 1, 48 * 256 + 2, 48 * 256 + 3, 48 * 256 + 4,
                                       48 * 256 + 5, 48 * 256 + 6, 48 * 256 + 7}));
    EXPECT_EQ(tmem(256, 4), sourceBytes({49 * 256 + 4, 49 * 256 + 5, 49 * 256 + 6, 49 * 256 + 7}));
    EXPECT_EQ(tmem(15 * 256 + 248, 8), sourceBytes({63 * 256 + 252, 63 * 256 + 253, 63 * 256 + 254, 63 * 256 + 255,
                                                    63 * 256 + 248, 63 * 256 + 249, 63 * 256 + 250, 63 * 256 + 251}));
}

TEST_F(TmemLoads, RowCountsBelowOneAndRangesOutsideRamWriteNothing) {
    struct Case {
        const char* name;
        std::uint16_t ult, lrt;
        std::uint32_t image;
    };
    // Texture addresses are 24 bits; only a direct address can reach past guest RAM.
    const Case cases[] = {
        {"lower edge two rows above the upper one", 4 << 2, 2 << 2, kImage},
        {"image beyond guest RAM", 0, 3 << 2, 0x80000000u + static_cast<std::uint32_t>(kGuestRamWindow) - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        state.startWorkload(1);
        state.setDirectAddressing(true);
        ::testing::internal::CaptureStderr();
        load(Prism::LoadType::Tile, 2, 4, tile(0, 2, 1, 0), 0, c.ult, 3 << 2, c.lrt, c.image);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(state.workload().loadOperations.size(), 1u);  // recorded, but replays as nothing
        EXPECT_EQ(tmem(0, 4096), std::vector<std::uint8_t>(4096, 0));
    }
}

TEST_F(TmemLoads, BlockLoadSwapsWordsAsItsLineCounterOverflows) {
    struct Case {
        std::uint16_t dxt;
        std::vector<std::uint8_t> word1;
    };
    const Case cases[] = {
        {0x800, sourceBytes({12, 13, 14, 15, 8, 9, 10, 11})},  // every word a new line
        {0, sourceBytes({8, 9, 10, 11, 12, 13, 14, 15})},
    };
    for (const Case& c : cases) {
        state.reset();
        state.startWorkload(1);
        // 16-bit, texels 0-15 (four words), line 0.
        load(Prism::LoadType::Block, 2, 1, tile(0, 2, 0, 0), 0, 0, 15, c.dxt);
        EXPECT_EQ(tmem(0, 8), sourceBytes({0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(tmem(8, 8), c.word1);
        EXPECT_EQ(tmem(32, 8), std::vector<std::uint8_t>(8, 0));
    }
}

TEST_F(TmemLoads, BlockLoadOf2048TexelsFillsTmemAndOneMoreRecordsNothing) {
    load(Prism::LoadType::Block, 2, 1, tile(0, 2, 0, 0), 0, 0, 2047, 0);
    EXPECT_EQ(tmem(4088, 8), sourceBytes({4088, 4089, 4090, 4091, 4092, 4093, 4094, 4095}));
    load(Prism::LoadType::Block, 2, 1, tile(0, 2, 0, 0), 0, 0, 2048, 0);
    EXPECT_EQ(state.workload().loadOperations.size(), 1u);
    EXPECT_EQ(state.rdp().tile(7).lrs, 2048);  // the size fields still take the command's values
}

TEST_F(TmemLoads, PaletteEntriesAreWrittenFourTimesEach) {
    // Two 16-bit entries into the palette half (TMEM word 256).
    load(Prism::LoadType::TLUT, 2, 16, tile(0, 0, 0, 256), 0, 0, 1 << 2, 0);
    const std::uint8_t p0 = source(0), q0 = source(1), p1 = source(2), q1 = source(3);
    EXPECT_EQ(tmem(0x800, 16),
              std::vector<std::uint8_t>({p0, q0, p0, q0, p0, q0, p0, q0, p1, q1, p1, q1, p1, q1, p1, q1}));
}

TEST_F(TmemLoads, FullSyncReplaysEachDrawCallsLoadsBeforeHashingItsTiles) {
    std::vector<std::uint64_t> hashes;
    state.setWorkloadConsumer([&](Prism::Workload& w) {
        for (const auto& t : w.textureTiles) {
            hashes.push_back(t.hash);
        }
    });
    // A 16-bit 4x2 texture loaded into TMEM 0, then a texture rectangle sampling it on tile 0.
    run({gSetCImg(0, 2, 320, 0x100000),
         {0xFC000020, 0x00000000},  // one cycle, colour a of cycle 1 = TEXEL0
         {0xFD100003, kImage},
         {0xF5100200, 0x07000000},  // tile 7: 16-bit, line 1
         {0xF4000000, 0x0700C004},  // load texels 0-3 of rows 0-1
         {0xF5100200, 0x00000000},  // tile 0: 16-bit, line 1, clamped (masks 0)
         {0xF2000000, 0x0000C004},  // tile 0 covers 4x2 texels
         {0xE4028028, 0x00000000},
         {0xE1000000, 0x00000000},
         {0xF1000000, 0x04000400},
         {0xE9000000, 0},
         gEndDL()});
    std::vector<std::uint8_t> expected = sourceBytes({0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11});
    ASSERT_EQ(hashes.size(), 1u);
    EXPECT_EQ(hashes[0], XXH3_64bits(expected.data(), expected.size()));
}

}  // namespace
}  // namespace prism_test
