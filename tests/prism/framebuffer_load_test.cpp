// Texture loads that read a framebuffer the GPU drew, and the 2D microcode's backgrounds drawn as one
// rectangle when the texture cache replaces their image: the display-list side of both, over the
// real framebuffer manager, without the GPU.

#include "background_record.h"
#include "prism/background.h"
#include "prism/framebuffers/framebuffer_manager_lookup.h"
#include "prism_fixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace prism_test {
namespace {

constexpr std::uint32_t kFramebuffer = 0x100000;  // 64 x 32, 16-bit: 128-byte rows
constexpr std::uint32_t kRecord = 0x2000;
constexpr std::uint32_t kImage = 0x300000;

class FramebufferLoads : public PrismTest {
protected:
    FramebufferLoads() : PrismTest(Prism::GBIFamily::S2DEX2), lookup(framebuffers) {}

    void SetUp() override {
        startTask();
        state.setFramebufferLookup(&lookup);
        state.setReplacementQuery([this](std::uint64_t hash) {
            asked.push_back(hash);
            return replaced;
        });
        state.rdp().setScissor(0, 0, 0, 320 << 2, 240 << 2);
        Prism::Framebuffer& fb = framebuffers.get(kFramebuffer, 2, 64, 32);
        fb.fmt = 0;
        fb.ditherCounters = {1, 0, 5, 2};
        fb.writeTimestamp = framebuffers.nextWriteTimestamp();
    }

    // A 16-bit image at `address` with rows of `width` texels, and tile 7 at TMEM word `tmem` with
    // `line` words per TMEM row.
    void useImage(std::uint32_t address, std::uint16_t width, std::uint16_t line, std::uint16_t tmem) {
        state.rdp().setTextureImage(0, 2, width, address);
        Prism::TileDescriptor tile;
        tile.siz = 2;
        tile.line = line;
        tile.tmem = tmem;
        state.rdp().setTile(7, tile);
    }
    void loadTile(std::uint32_t address, std::uint16_t width, std::uint16_t line, std::uint16_t tmem, std::uint16_t uls,
                  std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt) {
        useImage(address, width, line, tmem);
        state.rdp().loadTile(7, uls, ult, lrs, lrt);
    }

    // Texels 8-23 of rows 4-11 of the framebuffer: four words per row.
    void loadFromFramebuffer(std::uint16_t tmem) {
        loadTile(kFramebuffer, 64, 4, tmem, 8 << 2, 4 << 2, 23 << 2, 11 << 2);
    }

    const std::vector<Prism::FramebufferOperation>& operations() { return state.pendingFramebufferOperations(); }

    void drawBackground(std::uint8_t opcode, const Prism::Background& bg) {
        prism_test::writeBackgroundRecord(ram.mem(), guest(kRecord), bg);
        run({{static_cast<std::uint32_t>(opcode) << 24, kRecord}, gEndDL()});
        state.flush();
    }

    std::vector<Prism::SubpixelRect> rects() const {
        std::vector<Prism::SubpixelRect> result;
        for (const auto& pair : state.workload().framebufferPairs) {
            for (const auto& projection : pair.projections) {
                for (const Prism::DrawCall& dc : projection.drawCalls) {
                    result.push_back(dc.rect);
                }
            }
        }
        return result;
    }

    Prism::FramebufferManager framebuffers;
    Prism::FramebufferManagerLookup lookup;
    bool replaced = false;
    std::vector<std::uint64_t> asked;
};

// The region worked by hand: byte 0x210 of the image is row 4, texel 8; 16 texels across, 8 rows.
const Prism::TileCopyRegion kLoadedRegion{kFramebuffer, 2, 0, {0, 0}, 8, 4, 24, 12, 16, 2};

TEST_F(FramebufferLoads, TileLoadFromADrawnImageQueuesOneTileCopyAndReusesIt) {
    loadFromFramebuffer(0);
    ASSERT_EQ(operations().size(), 1u);
    const Prism::FramebufferOperation& copy = operations()[0];
    EXPECT_EQ(copy.type, Prism::FramebufferOperation::TileCopy);
    EXPECT_EQ(copy.address, kFramebuffer);
    EXPECT_EQ(copy.tileCopyId, 1u);
    EXPECT_EQ(copy.region, kLoadedRegion);

    // The same region into other TMEM words: no second copy, both spans served by the first.
    loadFromFramebuffer(256);
    EXPECT_EQ(operations().size(), 1u);
    const auto& regions = framebuffers.tmemRegions();
    ASSERT_EQ(regions.size(), 2u);
    for (const Prism::TMEMRegion& r : regions) {
        EXPECT_EQ(r.tileCopyId, 1u);
        EXPECT_EQ(r.region, kLoadedRegion);
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.end - r.start, 32u);  // 7 rows of 4 words apart, plus the last row
    }
    EXPECT_EQ(regions.front().start, 256u);
    EXPECT_EQ(regions.back().start, 0u);
}

// An ended pair's colour image gets its record, stamped as the latest written; a single row
// writes up to its right edge, more rows their whole width. The record is new, so the pair's
// colour counts as changed and it needs the earlier pairs' results.
TEST_F(FramebufferLoads, AnEndedPairRecordsTheBytesItsColourImageWrote) {
    const struct {
        const char* name;
        std::int32_t lrx, lry;  // quarter pixels, from (0, 0)
        std::uint32_t bytes;
    } cases[] = {
        {"one row 100 pixels wide", 100 << 2, 1 << 2, 100 * 2},
        {"three rows 100 pixels wide", 100 << 2, 3 << 2, 3 * 320 * 2},
        {"one row reaching past the image", 400 << 2, 1 << 2, 320 * 2},
    };
    std::uint32_t address = 0x400000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = framebuffers.nextWriteTimestamp();
        state.rdp().setColorImage(2, 2, 320, address);  // colour-index 16-bit, to see the format kept
        state.rdp().fillRect(0, 0, c.lrx, c.lry);
        state.submitFramebufferPair(Prism::PairEndReason::ColorImageChanged);
        const Prism::FramebufferPair& pair = state.workload().framebufferPairs.back();
        const Prism::Framebuffer* fb = framebuffers.find(address);
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fb->trackedBytes, c.bytes);
        EXPECT_EQ(fb->fmt, 2u);
        EXPECT_GT(fb->writeTimestamp, before);
        EXPECT_TRUE(pair.startFromRAM);
        EXPECT_TRUE(pair.needsSync);
        address += 0x10000;
    }
}

// The bytes the CPU changed in an image count down by what each pair writes of it, the record's 3
// rows at the columns drawn: a single row 100 16-bit pixels wide writes 3 x 200 bytes, three rows
// their whole width 3 x 640, and the count stops at 0.
TEST_F(FramebufferLoads, BytesTheCPUChangedCountDownByWhatEachPairDraws) {
    constexpr std::uint32_t kImageAt = 0x400000;
    Prism::Framebuffer& fb = framebuffers.get(kImageAt, 2, 320, 3);
    fb.changedBytes = 2000;
    const struct {
        std::int32_t lrx, lry;  // quarter pixels, from (0, 0)
        std::uint32_t left;
    } draws[] = {{100 << 2, 1 << 2, 1400}, {100 << 2, 3 << 2, 0}, {100 << 2, 1 << 2, 0}};
    for (const auto& d : draws) {
        state.rdp().setColorImage(0, 2, 320, kImageAt);
        state.rdp().fillRect(0, 0, d.lrx, d.lry);
        state.submitFramebufferPair(Prism::PairEndReason::ColorImageChanged);
        EXPECT_EQ(framebuffers.find(kImageAt)->changedBytes, d.left);
    }
}

// Drawing again into an unchanged record leaves the pair free of the earlier pairs; an image
// written over part of it makes the next pair into it changed.
TEST_F(FramebufferLoads, APairIntoAnOverwrittenImageIsChanged) {
    const auto drawInto = [&](std::uint32_t address) -> const Prism::FramebufferPair& {
        state.rdp().setColorImage(0, 2, 320, address);
        state.rdp().fillRect(0, 0, 320 << 2, 8 << 2);
        state.submitFramebufferPair(Prism::PairEndReason::ColorImageChanged);
        return state.workload().framebufferPairs.back();
    };
    drawInto(0x400000);
    EXPECT_FALSE(drawInto(0x400000).startFromRAM);
    drawInto(0x400000 + 4 * 640);  // rows 4 - 11 of the first image
    const Prism::FramebufferPair& again = drawInto(0x400000);
    EXPECT_TRUE(again.startFromRAM);
    EXPECT_TRUE(again.needsSync);
    EXPECT_EQ(lookup.findMostRecentOverlapping(0x400000, 0x400000 + 640)->address, 0x400000u);
}

// An image drawn earlier in the frame serves a later load: the load ends the pair drawing it,
// whose record it then finds; its tile copy travels with the next pair, performed before that
// pair draws, and the rectangle's tile samples the copy instead of TMEM.
TEST_F(FramebufferLoads, ALoadFromAnImageDrawnThisFrameIsSampledFromItsTileCopy) {
    constexpr std::uint32_t kDrawn = 0x400000;
    Prism::RDP& rdp = state.rdp();
    rdp.setColorImage(0, 2, 64, kDrawn);
    rdp.fillRect(0, 0, 64 << 2, 32 << 2);
    rdp.setColorImage(0, 2, 320, kImage);
    loadTile(kDrawn, 64, 4, 0, 8 << 2, 4 << 2, 23 << 2, 11 << 2);
    ASSERT_EQ(operations().size(), 1u);
    Prism::TileDescriptor tile;
    tile.siz = 2;
    tile.line = 4;
    rdp.setTile(0, tile);
    rdp.setTileSize(0, 0, 0, 15 << 2, 7 << 2);
    rdp.setOtherMode(0x000000F0, 0);
    rdp.setCombine(0xFFFCF279'FCFFFFFF);  // TEXEL0, second word first
    rdp.texRect(40 << 2, 40 << 2, 56 << 2, 48 << 2, 0, 0, 0, 0x400, 0x400, false);
    state.flush();
    state.submitFramebufferPair(Prism::PairEndReason::FullSync);
    EXPECT_TRUE(operations().empty());
    const Prism::Workload& w = state.workload();
    ASSERT_EQ(w.framebufferPairs.size(), 2u);
    EXPECT_EQ(w.framebufferPairs[0].endReason, Prism::PairEndReason::NextSamplesColor);
    EXPECT_TRUE(w.framebufferPairs[0].startOperations.empty());
    const auto& copies = w.framebufferPairs[1].startOperations;
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].type, Prism::FramebufferOperation::TileCopy);
    EXPECT_EQ(copies[0].address, kDrawn);
    ASSERT_EQ(w.textureTiles.size(), 1u);
    EXPECT_EQ(w.textureTiles[0].usesTileCopy, 1u);
    EXPECT_EQ(w.textureTiles[0].hash, copies[0].tileCopyId);

    // Without "Copy with GPU" the same tile samples TMEM.
    state.emulator().copyWithGPU = false;
    rdp.setTile(0, tile);
    rdp.texRect(80 << 2, 40 << 2, 96 << 2, 48 << 2, 0, 0, 0, 0x400, 0x400, false);
    state.flush();
    ASSERT_EQ(w.textureTiles.size(), 2u);
    EXPECT_EQ(w.textureTiles[1].usesTileCopy, 0u);
}

// At full sync a tile keeps its tile copy only when the copy holds every texel its draw reached:
// the copy of texels 8-23 of rows 4-11 is 16 x 8. A tile clamped to 16 x 8 fits it and needs no
// TMEM; one 32 texels wide over the same 16-texel rows (its 4 rows read 20 of the copy's 32 TMEM
// words), drawn 32 wide, reaches past it and is hashed from TMEM.
TEST_F(FramebufferLoads, AtFullSyncATileKeepsItsCopyOnlyWhenTheCopyHoldsWhatItReached) {
    const struct {
        const char* name;
        std::uint16_t lastS, lastT;  // the tile's size, inclusive texels
        std::int32_t rectWidth;
        bool keepsCopy;
    } cases[] = {
        {"clamped to the copy", 15, 7, 16, true},
        {"32 texels wide, drawn 32 wide", 31, 3, 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Prism::TextureTile> handed;
        state.setWorkloadConsumer([&](Prism::Workload& w) { handed = w.textureTiles; });
        Prism::RDP& rdp = state.rdp();
        rdp.setColorImage(0, 2, 320, kImage);
        loadFromFramebuffer(0);
        Prism::TileDescriptor tile;
        tile.siz = 2;
        tile.line = 4;
        rdp.setTile(0, tile);
        rdp.setTileSize(0, 0, 0, c.lastS << 2, c.lastT << 2);
        rdp.setOtherMode(0x000000F0, 0);
        rdp.setCombine(0xFFFCF279'FCFFFFFF);  // TEXEL0, second word first
        rdp.texRect(40 << 2, 40 << 2, (40 + c.rectWidth) << 2, 48 << 2, 0, 0, 0, 0x400, 0x400, false);
        const std::uint64_t copyId = state.workload().textureTiles.at(0).hash;
        ASSERT_EQ(state.workload().textureTiles.at(0).usesTileCopy, 1u);
        state.fullSync();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].usesTileCopy, c.keepsCopy ? 1u : 0u);
        if (c.keepsCopy) {
            EXPECT_EQ(handed[0].hash, copyId);
        } else {
            EXPECT_NE(handed[0].hash, copyId);
            EXPECT_NE(handed[0].hash, 0u);  // TMEM's
            EXPECT_EQ(handed[0].reinterpret, 0u);
        }
        EXPECT_EQ(handed[0].exceedsTMEM, 0u);
    }
}

// A tile whose mask alone makes it too big for TMEM (8192 texels across, unclamped) is measured
// at full sync by what its draw reached: 16 texels of 8 clamped rows fit, and it samples TMEM.
TEST_F(FramebufferLoads, AMaskBoundTileIsMeasuredByWhatItsDrawReached) {
    std::vector<Prism::TextureTile> handed;
    state.setWorkloadConsumer([&](Prism::Workload& w) { handed = w.textureTiles; });
    state.user().developerMode = true;
    Prism::RDP& rdp = state.rdp();
    rdp.setColorImage(0, 2, 320, kImage);
    loadTile(kImage + 0x1000, 64, 4, 0, 0, 0, 15 << 2, 7 << 2);
    Prism::TileDescriptor tile;
    tile.siz = 2;
    tile.line = 4;
    tile.masks = 13;
    rdp.setTile(0, tile);
    rdp.setTileSize(0, 0, 0, 15 << 2, 7 << 2);
    rdp.setOtherMode(0x000000F0, 0);
    rdp.setCombine(0xFFFCF279'FCFFFFFF);
    rdp.texRect(40 << 2, 40 << 2, 56 << 2, 48 << 2, 0, 0, 0, 0x400, 0x400, false);
    ASSERT_EQ(state.workload().textureTiles.at(0).exceedsTMEM, 1u);
    ASSERT_EQ(state.workload().textureTiles.at(0).sampledWidth, 8192u);
    state.fullSync();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].exceedsTMEM, 0u);
    EXPECT_EQ(handed[0].sampledWidth, 16u);
    EXPECT_EQ(handed[0].sampledHeight, 8u);  // rows 0-7 clamped: (28 - 0 + 4) >> 2
}

TEST_F(FramebufferLoads, CopiesOfAnEarlierWorkloadAreNotReused) {
    loadFromFramebuffer(0);
    framebuffers.resetForWorkload();
    loadFromFramebuffer(0);
    ASSERT_EQ(operations().size(), 2u);
    EXPECT_NE(operations()[1].tileCopyId, operations()[0].tileCopyId);
    EXPECT_EQ(operations()[1].region, kLoadedRegion);
}

TEST_F(FramebufferLoads, NothingIsSourcedFromFramebuffersWithoutCopyWithGPU) {
    state.emulator().copyWithGPU = false;
    loadFromFramebuffer(0);
    EXPECT_TRUE(operations().empty());
    EXPECT_TRUE(framebuffers.tmemRegions().empty());
    EXPECT_FALSE(state.rdp().tileLoadFromFramebuffer(7, 8 << 2, 4 << 2, 23 << 2, 11 << 2));
}

TEST_F(FramebufferLoads, PaletteLoadFromAnImageRecordsItsSpanWithoutACopy) {
    Prism::RDP& rdp = state.rdp();
    rdp.setTextureImage(0, 2, 64, kFramebuffer);
    Prism::TileDescriptor tile;
    tile.tmem = 256;
    rdp.setTile(7, tile);
    rdp.loadTLUT(7, 0, 0, 15 << 2, 0);  // 16 entries
    EXPECT_TRUE(operations().empty());
    ASSERT_EQ(framebuffers.tmemRegions().size(), 1u);
    const Prism::TMEMRegion& r = framebuffers.tmemRegions().front();
    EXPECT_EQ(r.start, 256u);
    EXPECT_EQ(r.end, 260u);  // 16 entries of two bytes
    EXPECT_EQ(r.tileCopyId, 0u);
}

TEST_F(FramebufferLoads, LoadOverwritingASpanFromAnImageForgetsIt) {
    loadFromFramebuffer(0);
    loadTile(kImage, 64, 4, 0, 0, 0, 15 << 2, 0);  // one row of four words at TMEM 0
    ASSERT_EQ(framebuffers.tmemRegions().size(), 1u);
    EXPECT_EQ(framebuffers.tmemRegions().front().start, 4u);
}

TEST_F(FramebufferLoads, TileLoadFromFramebufferTellsWhetherACopyCanServeIt) {
    Prism::RDP& rdp = state.rdp();
    useImage(kFramebuffer, 64, 4, 0);
    EXPECT_TRUE(rdp.tileLoadFromFramebuffer(7, 8 << 2, 4 << 2, 23 << 2, 11 << 2));
    EXPECT_FALSE(rdp.tileLoadFromFramebuffer(7, 23 << 2, 4 << 2, 8 << 2, 11 << 2));  // lrs below uls
    rdp.setTextureImage(0, 2, 64, kImage);
    EXPECT_FALSE(rdp.tileLoadFromFramebuffer(7, 8 << 2, 4 << 2, 23 << 2, 11 << 2));
}

TEST_F(FramebufferLoads, ReplacementHashCoversTheLoadedBytesAndTheFourValues) {
    // A 4-texel 16-bit image: rows 0 and 1 are its 16 bytes 0x10..0x1F. Expected value from
    // `xxhsum -H3` over those bytes followed by 2A 3B 5D 4C 7F 6E.
    for (std::uint32_t k = 0; k < 16; ++k) {
        ram.mem().set_u8(guest(kImage + k), static_cast<std::uint8_t>(0x10 + k));
    }
    useImage(kImage, 4, 1, 0);
    Prism::RDP& rdp = state.rdp();
    replaced = true;
    std::uint64_t hash = 0;
    EXPECT_TRUE(rdp.tileLoadHasReplacement(7, 0, 0, 3 << 2, 1 << 2, 0x2A, 0x3B, 0x4C5D, 0x6E7F, hash));
    EXPECT_EQ(hash, 0x08e1cb4cb72ff98eull);
    EXPECT_EQ(asked, std::vector<std::uint64_t>{hash});

    replaced = false;
    hash = 0;
    EXPECT_FALSE(rdp.tileLoadHasReplacement(7, 0, 0, 3 << 2, 1 << 2, 0x2A, 0x3B, 0x4C5D, 0x6E7F, hash));
    EXPECT_EQ(hash, 0x08e1cb4cb72ff98eull);

    asked.clear();
    EXPECT_FALSE(rdp.tileLoadHasReplacement(7, 4 << 2, 0, 3 << 2, 1 << 2, 0, 0, 0, 0, hash));  // uls above lrs
    EXPECT_TRUE(asked.empty());
}

// A 16-bit background of 64 x 20 texels at (8, 4), TMEM strips of 10 lines.
Prism::Background copyBackground(std::uint32_t image) {
    Prism::Background bg;
    bg.imageW = bg.frameW = 64 << 2;
    bg.imageH = bg.frameH = 20 << 2;
    bg.frameX = 8 << 2;
    bg.frameY = 4 << 2;
    bg.imagePtr = image;
    bg.imageSiz = 2;
    bg.imagePal = 3;
    bg.imageLoad = 0x1234;
    bg.scaleH = 10 << 2;
    return bg;
}

Prism::Background oneCycleBackground(std::uint32_t image) {
    Prism::Background bg = copyBackground(image);
    bg.scaleW = bg.scaleH = 1 << 10;
    return bg;
}

struct BackgroundCase {
    const char* name;
    std::uint8_t opcode;
    Prism::Background (*background)(std::uint32_t);
    Prism::SubpixelRect rect;  // the one rectangle of the whole image
    std::uint16_t lrs, lrt;    // of the one load
    std::size_t strips;        // rectangles of the ordinary path
};

const BackgroundCase kBackgrounds[] = {
    // Copy: the frame less one pixel. One cycle: the frame cut to the scaled image, whose last
    // quarter-pixel edge is ((256 << 10) / 1024 - 1) & ~3 = 252 across and 76 down; the load runs
    // to s0 + imageW, tFrac + imageH.
    {"Copy", 0x0A, copyBackground, {32, 16, 284, 92}, 252, 76, 2},
    {"OneCycle", 0x09, oneCycleBackground, {32, 16, 284, 92}, 256, 80, 1},
};

class ReplacedBackground : public FramebufferLoads, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(ReplacedBackground, IsOneRectangleInAFastPathGroup) {
    const BackgroundCase& c = GetParam();
    state.enhancement().framebufferFastPath = true;
    replaced = true;
    drawBackground(c.opcode, c.background(kImage));
    EXPECT_EQ(rects(), std::vector<Prism::SubpixelRect>{c.rect});
    ASSERT_EQ(asked.size(), 1u);
    const auto& groups = state.workload().fastPathGroups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].texture, asked[0]);
    EXPECT_EQ(groups[0].drawCallCount, 1u);
    const auto& loads = state.workload().loadOperations;
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].lrs, c.lrs);
    EXPECT_EQ(loads[0].lrt, c.lrt);
    EXPECT_EQ(state.rdp().tileTexture(0), 0u);  // bound only for the rectangle
}

INSTANTIATE_TEST_SUITE_P(BothCommands, ReplacedBackground, testing::ValuesIn(kBackgrounds),
                         [](const auto& info) { return std::string(info.param.name); });

class PlainBackground : public FramebufferLoads,
                        public testing::WithParamInterface<std::tuple<BackgroundCase, bool>> {};

TEST_P(PlainBackground, WithoutReplacementOutsideFramebuffersIsDrawnInStrips) {
    const auto& [c, fastPath] = GetParam();
    state.enhancement().framebufferFastPath = fastPath;
    drawBackground(c.opcode, c.background(kImage));
    EXPECT_EQ(rects().size(), c.strips);
    EXPECT_EQ(state.workload().loadOperations.size(), c.strips);
    EXPECT_EQ(asked.size(), fastPath ? 1u : 0u);
    EXPECT_TRUE(state.workload().fastPathGroups.empty());
}

INSTANTIATE_TEST_SUITE_P(BothCommands, PlainBackground,
                         testing::Combine(testing::ValuesIn(kBackgrounds), testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "FastPathOn" : "FastPathOff");
                         });

TEST_F(FramebufferLoads, BackgroundInAFramebufferIsOneRectangleServedByATileCopy) {
    state.enhancement().framebufferFastPath = true;
    drawBackground(0x0A, copyBackground(kFramebuffer));
    EXPECT_EQ(rects(), std::vector<Prism::SubpixelRect>{kBackgrounds[0].rect});
    EXPECT_TRUE(state.workload().fastPathGroups.empty());  // it samples TMEM, which the copy stands for
    ASSERT_EQ(operations().size(), 1u);
    const Prism::TileCopyRegion whole{kFramebuffer, 2, 0, {0, 0}, 0, 0, 64, 20, 64, 2};
    EXPECT_EQ(operations()[0].region, whole);
}

}  // namespace
}  // namespace prism_test
