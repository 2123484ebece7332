// With render-to-RAM on, a full sync draws the frame at once and writes the colour image back
// into guest RAM as 16-bit RGBA 5551 pixels, so a game that reads its image from RAM sees what it
// drew. Rows the frame drew over keep what the game had left in RAM beside the drawing.

#include <gtest/gtest.h>

#include "prism/framebuffers/framebuffer_manager_lookup.h"
#include "prism/render/ram_sync.h"
#include "rendered_frame_fixture.h"

namespace prism_test {
namespace {

// 5551 pixels with distinct channels: r 17, g 10, b 5, a 1 and r 5, g 17, b 24, a 1.
constexpr uint16_t kClear = 0x8A8B;
constexpr uint16_t kBox = 0x2C71;

// What the game left in RAM: a different value at every pixel, all bits in use.
uint16_t leftInRAM(uint32_t x, uint32_t y) { return uint16_t(x * 131 + y * 1021 + 0x5A00); }

struct FillCase {
    const char* name;
    uint32_t otherModeHigh;  // fill mode; with or without the colour dither, which a fill ignores
    bool clearWhole;         // a clear of the whole image before the box
    uint32_t boxLeft, boxTop, boxRight, boxBottom;  // inclusive
};

class RenderToRAMTest : public RenderedFrameTest, public ::testing::WithParamInterface<FillCase> {
protected:
    void SetUp() override {
        RenderedFrameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Prism::RAMSyncSetup setup;
        setup.device = device.get();
        setup.worker = worker.get();
        setup.shaderLibrary = library.get();
        setup.textureCache = textureCache.get();
        setup.rasterShaderCache = shaderCache.get();
        setup.framebufferManager = &framebufferManager;
        setup.renderTargetManager = &targets;
        setup.rdram = {ram.rdram(), state.ramSize()};
        setup.displayListFramebuffers = &drawnFramebuffers;
        sync = std::make_unique<Prism::RAMSynchroniser>(setup);
        state.setRenderToRAM(
            [this](Prism::Workload& w) { sync->syncToRAM(w, state.emulator().copyWithGPU, workloadChanges); });
        state.emulator().renderToRAM = true;
        // The display-list side keeps its own records of the images drawn, as the program does.
        state.setFramebufferLookup(&drawnLookup);
        state.setRAMChangeCheck([this](uint32_t pairIndex, std::vector<Prism::FramebufferOperation>& operations,
                                       std::vector<uint32_t>& erasures) {
            drawnFramebuffers.checkAndUploadRAMChanges(worker.get(), workloadCopies, pairIndex, workloadChanges,
                                                       ram.rdram(), *library, operations, erasures);
        });
    }

    void TearDown() override {
        sync.reset();
        drawnFramebuffers = Prism::FramebufferManager{};
        workloadChanges = Prism::FramebufferChangePool{};
        // The records' transfer buffers go before the device does.
        framebufferManager = Prism::FramebufferManager{};
        RenderedFrameTest::TearDown();
    }

    void fillRAMWithGamePixels() const {
        for (uint32_t y = 0; y < kHeight; y++) {
            for (uint32_t x = 0; x < kWidth; x++) {
                ram.mem().set_u16(guest(kColorImage + (y * kWidth + x) * 2), leftInRAM(x, y));
            }
        }
    }

    uint16_t pixelInRAM(uint32_t x, uint32_t y) const {
        return ram.mem().u16(guest(kColorImage + (y * kWidth + x) * 2));
    }

    std::unique_ptr<Prism::RAMSynchroniser> sync;
    Prism::FramebufferManager drawnFramebuffers;
    Prism::FramebufferManagerLookup drawnLookup{drawnFramebuffers};
    Prism::FramebufferChangePool workloadChanges;
    Prism::RDRAMCopyStore workloadCopies{uint32_t(kGuestRamWindow)};
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Fill rectangle command, corners inclusive, in quarter pixels.
std::pair<uint32_t, uint32_t> fillRect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    return {0xF6000000u | (right * 4) << 12 | bottom * 4, (left * 4) << 12 | top * 4};
}

TEST_P(RenderToRAMTest, AFilledImageReadFromRAMHoldsTheRenderedPixels) {
    const FillCase& c = GetParam();
    fillRAMWithGamePixels();
    Commands list = {gSetCImg(0, 2, kWidth, kColorImage),
                     {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                     {c.otherModeHigh, 0x00000000}};
    if (c.clearWhole) {
        list.push_back({0xF7000000, uint32_t(kClear) << 16 | kClear});
        list.push_back(fillRect(0, 0, kWidth - 1, kHeight - 1));
    }
    list.push_back({0xF7000000, uint32_t(kBox) << 16 | kBox});
    list.push_back(fillRect(c.boxLeft, c.boxTop, c.boxRight, c.boxBottom));
    list.push_back(gEndDL());
    interpret(list);

    // A frame of the box alone writes back its rows only; beside the box in those rows the
    // game's pixels come back through the target unchanged.
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const bool inBox = x >= c.boxLeft && x <= c.boxRight && y >= c.boxTop && y <= c.boxBottom;
            const uint16_t expected = inBox ? kBox : c.clearWhole ? kClear : leftInRAM(x, y);
            const uint16_t seen = pixelInRAM(x, y);
            if (seen != expected && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex << seen << ", expected 0x"
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fills, RenderToRAMTest,
                         ::testing::Values(FillCase{"ClearThenBox", 0xEF3000F0, true, 40, 30, 119, 89},
                                           // The console never dithers a fill.
                                           FillCase{"ClearThenBoxDitherOn", 0xEF300000, true, 40, 30, 119, 89},
                                           FillCase{"BoxOverRAMRows10To19", 0xEF300000, false, 40, 10, 119, 19}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Without "Copy with GPU" each pair is drawn and written back before the next one is: an image
// that starts inside the rows the first pair wrote brings in those rows from RAM as written.
TEST_F(RenderToRAMTest, APairOverAnImageWrittenBackBeforeItStartsFromItsPixels) {
    constexpr uint32_t kOverlapRow = 5;  // the second image starts at this row of the first
    constexpr uint32_t kSecondImage = kColorImage + kOverlapRow * kWidth * 2;
    state.emulator().copyWithGPU = false;
    fillRAMWithGamePixels();
    interpret({gSetCImg(0, 2, kWidth, kColorImage),
               {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
               {0xEF3000F0, 0x00000000},  // fill, no dither
               {0xF7000000, uint32_t(kClear) << 16 | kClear},
               fillRect(0, 0, kWidth - 1, 9),
               gSetCImg(0, 2, kWidth, kSecondImage),
               {0xF7000000, uint32_t(kBox) << 16 | kBox},
               fillRect(100, 0, 109, 9),
               gEndDL()});

    // In the first image's rows: 0 - 9 cleared, then rows 5 - 14 written back from the second
    // image, whose box lies over the clear (rows 5 - 9) and over the game's pixels (10 - 14).
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < 20; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const bool inBox = x >= 100 && x <= 109 && y >= kOverlapRow && y < kOverlapRow + 10;
            const uint16_t expected = inBox ? kBox : y < 10 ? kClear : leftInRAM(x, y);
            const uint16_t seen = pixelInRAM(x, y);
            if (seen != expected && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex << seen << ", expected 0x"
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// The game clears depth by filling its depth image as a colour image. Written back, each band
// holds its fill value as the console stores it (exponent in bits 13-15, mantissa in bits 2-12),
// and the rows below the bands keep what the game left there.
TEST_F(RenderToRAMTest, ADepthClearWrittenBackHoldsTheFillValues) {
    constexpr uint32_t kDepthImage = 0x200000;
    constexpr uint32_t kBandRows = 4;
    // Largest depth; exponent 6 mantissa 1 and exponent 7 mantissa 0, where a step is one unit
    // of z; exponent 1 mantissa 1, a step of 32 units; exponent 0 mantissa 0x155.
    constexpr uint16_t kBands[] = {0xFFFC, 0xC004, 0xE000, 0x2004, 0x0554};
    constexpr uint32_t kBandsEnd = kBandRows * std::size(kBands);
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            ram.mem().set_u16(guest(kDepthImage + (y * kWidth + x) * 2), leftInRAM(x, y));
        }
    }
    Commands list = {{0xFE000000, kDepthImage},  // depth image
                     gSetCImg(0, 2, kWidth, kDepthImage),
                     {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                     {0xEF3000F0, 0x00000000}};
    for (uint32_t band = 0; band < std::size(kBands); band++) {
        list.push_back({0xF7000000, uint32_t(kBands[band]) << 16 | kBands[band]});
        list.push_back(fillRect(0, band * kBandRows, kWidth - 1, band * kBandRows + kBandRows - 1));
    }
    list.push_back(gEndDL());
    interpret(list);

    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kBandsEnd + 4; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const uint16_t expected = y < kBandsEnd ? kBands[y / kBandRows] : leftInRAM(x, y);
            const uint16_t seen = ram.mem().u16(guest(kDepthImage + (y * kWidth + x) * 2));
            if (seen != expected && wrong++ < 8) {
                ADD_FAILURE() << "depth " << x << "," << y << " is 0x" << std::hex << seen << ", expected 0x"
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// The box frame of the RAM-change tests: a clear of the whole image and a box at (40, 30).
Commands boxFrame(uint16_t box) {
    return {gSetCImg(0, 2, 320, 0x100000),
            {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
            {0xEF3000F0, 0x00000000},  // fill, no dither
            {0xF7000000, uint32_t(kClear) << 16 | kClear},
            fillRect(0, 0, 319, 239),
            {0xF7000000, uint32_t(box) << 16 | box},
            fillRect(40, 30, 119, 89),
            gEndDL()};
}

// What the sync wrote back is the renderer's own: the display-list side finds nothing changed in
// RAM afterwards, so the next list uploads nothing and forgets nothing.
TEST_F(RenderToRAMTest, TheDisplayListSideTakesTheWriteBackAsItsOwn) {
    interpret(boxFrame(kBox));
    std::vector<Prism::Framebuffer*> changed;
    drawnFramebuffers.checkRAMChanges(ram.rdram(), changed, false);
    EXPECT_TRUE(changed.empty());
    const Prism::Workload& next = interpret(boxFrame(kBox));
    ASSERT_FALSE(next.framebufferPairs.empty());
    EXPECT_FALSE(next.framebufferPairs[0].hasFramebufferWork());
    EXPECT_NE(drawnFramebuffers.find(kColorImage), nullptr);
}

// A box alone drawn over the image the last frame wrote back, after the game wrote some of its
// pixels or all of them with the CPU.
const Commands kSecondBoxFrame = {gSetCImg(0, 2, 320, 0x100000), {0xED000000, 0x005003C0},
                                  {0xEF3000F0, 0x00000000},      {0xF7000000, 0x08410841},  // r 1, g 1, b 0, a 1
                                  fillRect(40, 30, 119, 89),     gEndDL()};
constexpr uint16_t kSecondBox = 0x0841;

// Pixels the game writes with the CPU between two frames are told from the rest by the bytes the
// display-list side remembered of the write-back: they become a RAM-change operation of the next
// list's first pair, drawn into the GPU's image before the box, and written back with the rows
// the box reads back.
TEST_F(RenderToRAMTest, PixelsTheGameWroteBetweenFramesAreDrawnIntoTheImage) {
    interpret(boxFrame(kBox));
    constexpr uint16_t kWritten = 0x7BDF;  // r 15, g 30, b 27, a 1
    const std::pair<uint32_t, uint32_t> edits[] = {{200, 50}, {60, 40}, {319, 239}};
    for (const auto& [x, y] : edits) {
        ram.mem().set_u16(guest(kColorImage + (y * kWidth + x) * 2), kWritten);
    }
    const Prism::Workload& next = interpret(kSecondBoxFrame);
    ASSERT_FALSE(next.framebufferPairs.empty());
    EXPECT_TRUE(next.framebufferPairs[0].eraseAddresses.empty());
    const auto& operations = next.framebufferPairs[0].startOperations;
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].type, Prism::FramebufferOperation::RAMChange);
    EXPECT_EQ(operations[0].address, kColorImage);
    EXPECT_TRUE(workloadCopies.find(0, kColorImage).has_value());
    EXPECT_EQ(pixelInRAM(200, 50), kWritten);
    EXPECT_EQ(pixelInRAM(60, 40), kSecondBox);
    EXPECT_EQ(pixelInRAM(319, 239), kWritten);
    EXPECT_EQ(pixelInRAM(120, 89), kClear);
    EXPECT_EQ(pixelInRAM(40, 30), kSecondBox);
}

// An image the game rewrote is forgotten: the next pair, a box alone, starts from what the game
// left in RAM, not from the GPU's older pixels.
TEST_F(RenderToRAMTest, AnImageTheGameReplacedIsForgottenAndDrawnOverFromRAM) {
    interpret(boxFrame(kBox));
    fillRAMWithGamePixels();
    const Prism::Workload& next = interpret(kSecondBoxFrame);
    ASSERT_FALSE(next.framebufferPairs.empty());
    EXPECT_EQ(next.framebufferPairs[0].eraseAddresses, std::vector<uint32_t>{kColorImage});
    EXPECT_TRUE(next.framebufferPairs[0].startOperations.empty());
    EXPECT_EQ(pixelInRAM(40, 30), kSecondBox);
    EXPECT_EQ(pixelInRAM(120, 30), leftInRAM(120, 30));
    EXPECT_EQ(pixelInRAM(200, 89), leftInRAM(200, 89));
}

}  // namespace
}  // namespace prism_test
