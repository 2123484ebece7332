// Framebuffer operations on the GPU: RAM changes drawn into render targets, regions of render
// targets copied into tile-copy textures, refilled from stored RAM when the target had to grow, and
// tile copies read under another pixel size or format, through a palette from the texture cache.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "gpu_fixture.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "rdp_formats.h"
#include "runtime/guest_memory.h"

namespace prism_test {
namespace {

using namespace rhi;
using Prism::FramebufferOperation;
using Prism::RenderTarget;

constexpr uint32_t kGuestRamSize = 0x20000;

// The 8-bit channels an RGBA16 pixel decodes to: five bits widened by repeating their top bits,
// alpha all or none.
std::array<uint8_t, 4> rgba16Channels(uint16_t v) {
    auto widen = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
    return {widen(v >> 11), widen((v >> 6) & 31), widen((v >> 1) & 31), uint8_t((v & 1) != 0 ? 255 : 0)};
}

class FramebufferOperationsTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (!HasFatalFailure()) {
            setupLibrary();
            worker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics",
                                                            RenderCommandListType::DIRECT);
        }
    }
    void TearDown() override {
        manager.reset();
        targets.reset();
        pool.reset();
        worker.reset();
        GpuTest::TearDown();
    }

    // A 16-bit RGBA image in guest RAM whose pixel i is valueOf(i), and its framebuffer record.
    template <typename F>
    Prism::Framebuffer& writeImage(uint32_t address, uint32_t width, uint32_t rows, F valueOf) {
        for (uint32_t i = 0; i < width * rows; i++) {
            memory.set_u16(kGuestRamBase + address + i * 2, uint16_t(valueOf(i)));
        }
        Prism::Framebuffer& fb = manager->get(address, 2, width, rows);
        fb.trackedBytes = width * rows * 2;
        return fb;
    }

    std::vector<uint8_t> ram = std::vector<uint8_t>(kGuestRamSize);
    GuestMemory memory{ram.data()};
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::FramebufferManager> manager = std::make_unique<Prism::FramebufferManager>(kGuestRamSize);
    std::unique_ptr<Prism::RenderTargetManager> targets = std::make_unique<Prism::RenderTargetManager>();
    std::unique_ptr<Prism::FramebufferChangePool> pool = std::make_unique<Prism::FramebufferChangePool>();
    Prism::RDRAMCopyStore store{kGuestRamSize};
};

TEST_F(FramebufferOperationsTest, ATileCopyAtScaleTwoGrowsItsTargetAndIsSizedInTargetPixels) {
    auto& fb = writeImage(0x10000, 320, 24, [](uint32_t i) { return i; });
    fb.ditherCounters = {0, 0, 5, 1};
    Prism::TileCopyRegion region{0x10000, 2, 0, {0, 0}, 10, 4, 74, 20, 64, 2};
    const std::vector<FramebufferOperation> operations{Prism::FramebufferManager::makeTileCopyOperation(9, region)};
    std::set<RenderTarget*> resized;
    manager->prepareOperations(worker.get(), operations, {2.0f, 2.0f}, *targets, resized);
    const Prism::TileCopy* copy = manager->tileCopy(9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->left, 20u);
    EXPECT_EQ(copy->top, 8u);
    EXPECT_EQ(copy->width, 128u);
    EXPECT_EQ(copy->height, 32u);
    EXPECT_EQ(copy->textureWidth, 128u);
    EXPECT_EQ(copy->textureHeight, 32u);
    EXPECT_EQ(copy->ditherMode, 2u);
    EXPECT_TRUE(copy->newTexture);
    EXPECT_TRUE(copy->reloadColor);
    EXPECT_FALSE(copy->reloadDepth);
    RenderTarget* color = targets->get({0x10000, 320, 2, RenderTarget::kColor});
    EXPECT_EQ(resized, std::set<RenderTarget*>{color});
    EXPECT_EQ(color->width, 640u);
    EXPECT_EQ(color->height, 48u);

    // A copy whose framebuffer is gone is skipped.
    manager->eraseFramebuffers({0x10000});
    manager->prepareOperations(worker.get(), operations, {2.0f, 2.0f}, *targets, resized);
    EXPECT_TRUE(manager->tileCopy(9)->skip);
}

TEST_F(FramebufferOperationsTest, ARamChangeIsDrawnOnlyIntoATargetThatHoldsTheImage) {
    auto value = [](uint32_t i) { return i % 2 == 0 ? 0xF83Fu : 0x0842u; };
    auto& fb = writeImage(0x1000, 16, 8, value);
    std::vector<uint8_t> bytes(16 * 8 * 2);
    Prism::readConsoleBytes(ram.data(), 0x1000, bytes);
    RenderTarget* target = targets->get({0x1000, 16, 2, RenderTarget::kColor});
    target->resize(worker.get(), 16, 8);
    FramebufferOperation operation;
    operation.type = FramebufferOperation::RAMChange;
    operation.address = 0x1000;
    for (int32_t kind : {0, 1}) {
        fb.renderTargetKind = kind;
        {
            Prism::CommandWorkerScope scope(worker.get());
            Prism::FramebufferChange* change =
                fb.uploadRAM(worker.get(), *pool, RenderTarget::kColor, 0, bytes, 0, 8, *library);
            ASSERT_NE(change, nullptr);
            operation.changeId = change->id;
            target->clearColor(worker.get());
            manager->performOperations(worker.get(), *pool, store, *library, {operation}, *targets, 0);
        }
        const auto pixels = readTexture(*target->texture, 16, 8, RenderFormat::R8G8B8A8_UNORM, 4);
        for (uint32_t i = 0; i < 16 * 8; i++) {
            const std::array<uint8_t, 4> expected =
                kind == 0 ? std::array<uint8_t, 4>{0, 0, 0, 255} : rgba16Channels(uint16_t(value(i)));
            ASSERT_EQ(std::memcmp(&pixels[i * 4], expected.data(), 4), 0) << "kind " << kind << " pixel " << i;
        }
        pool->reset();
    }
}

struct CopyCase {
    const char* name;
    uint32_t left, top, right, bottom;
};

class TileCopyDrawTest : public FramebufferOperationsTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(TileCopyDrawTest, TheCopyHoldsTheRegionOfTheTargetRefilledFromStoredRam) {
    const CopyCase& c = GetParam();
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kRows = 16;
    auto value = [](uint32_t i) { return (i * 40503u + 12345u) & 0xFFFF; };
    writeImage(0x2000, kWidth, kRows, value);
    manager->storeTrackedRAM(store, ram.data(), 1);
    // RAM changes after the copy was stored are not what the reload shows.
    memory.fill(kGuestRamBase + 0x2000, 0, kWidth * kRows * 2);
    const Prism::TileCopyRegion region{0x2000, 2, 0, {0, 0}, c.left, c.top, c.right, c.bottom, c.right - c.left, 0};
    const std::vector<FramebufferOperation> operations{Prism::FramebufferManager::makeTileCopyOperation(1, region)};
    std::set<RenderTarget*> resized;
    {
        Prism::CommandWorkerScope scope(worker.get());
        manager->prepareOperations(worker.get(), operations, {1.0f, 1.0f}, *targets, resized);
        manager->performOperations(worker.get(), *pool, store, *library, operations, *targets, 1);
    }
    const Prism::TileCopy* copy = manager->tileCopy(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->newTexture);
    const auto texels =
        readTexture(*copy->texture, copy->textureWidth, copy->textureHeight, RenderFormat::R8G8B8A8_UNORM, 4);
    const uint32_t copied = std::min(c.right, kWidth) - c.left;
    for (uint32_t y = 0; y < c.bottom - c.top; y++) {
        for (uint32_t x = 0; x < copied; x++) {
            const auto expected = rgba16Channels(uint16_t(value((c.top + y) * kWidth + c.left + x)));
            ASSERT_EQ(std::memcmp(&texels[(y * copy->textureWidth + x) * 4], expected.data(), 4), 0) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, TileCopyDrawTest,
                         testing::Values(CopyCase{"Inside", 10, 4, 42, 12},
                                         CopyCase{"ClippedAtTheRightEdge", 50, 3, 80, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReinterpretCase {
    const char* name;
    uint8_t siz;
    uint8_t fmt;
    uint32_t paletteFormat;  // with a palette: its look-up type
    uint32_t texelsPerPixel;
    float sampleScale;
};

class ReinterpretOperationTest : public FramebufferOperationsTest, public testing::WithParamInterface<ReinterpretCase> {
protected:
    void SetUp() override {
        FramebufferOperationsTest::SetUp();
        if (!HasFatalFailure()) {
            direct =
                std::make_unique<Prism::CommandWorker>(device.get(), "Texture Direct", RenderCommandListType::DIRECT);
            copy = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", RenderCommandListType::COPY);
            cache = std::make_unique<Prism::TextureCache>(direct.get(), copy.get(), library.get());
        }
    }
    void TearDown() override {
        cache.reset();
        copy.reset();
        direct.reset();
        FramebufferOperationsTest::TearDown();
    }

    std::unique_ptr<Prism::CommandWorker> direct;
    std::unique_ptr<Prism::CommandWorker> copy;
    std::unique_ptr<Prism::TextureCache> cache;
};

constexpr uint32_t kCI = 2, kIA = 3;
constexpr uint32_t kTlutRGBA16 = 2, kTlutIA16 = 3;
constexpr uint64_t kPaletteHash = 0x9A1E77E;

// A 16-bit image tile-copied, then read as texels of another size and format; each texel must be
// what the console's texture unit makes of the image's bytes in guest RAM.
TEST_P(ReinterpretOperationTest, TheDestinationShowsTheImageBytesInTheLoadedFormat) {
    const ReinterpretCase& c = GetParam();
    constexpr uint32_t kWidth = 16;
    constexpr uint32_t kRows = 4;
    constexpr uint32_t kAddress = 0x3000;
    auto value = [](uint32_t i) { return (i * 0x9E37u + 0x1F35u) & 0xFFFF; };
    writeImage(kAddress, kWidth, kRows, value);
    // Console byte order: the high byte of each pixel first.
    std::vector<uint8_t> imageBytes;
    for (uint32_t i = 0; i < kWidth * kRows; i++) {
        imageBytes.push_back(uint8_t(value(i) >> 8));
        imageBytes.push_back(uint8_t(value(i)));
    }
    std::vector<uint8_t> palette(512);
    for (uint32_t i = 0; i < palette.size(); i++) {
        palette[i] = uint8_t(i * 37 + (i >> 3) * 11 + 5);
    }
    cache->queueGPUUpload(kPaletteHash, 0, palette.data(), palette.size(), 256, 1, 0, {}, false);
    cache->waitForUploads();

    // Dither mode 3 (none) keeps the re-encoded pixels exact.
    const Prism::TileCopyRegion region{kAddress, 2, 0, {0, 0}, 0, 0, kWidth, kRows, kWidth, 3};
    Prism::ReinterpretParameters parameters;
    parameters.sourceSiz = 2;
    parameters.sourceFmt = 0;
    parameters.destinationId = 8;
    parameters.destinationSiz = c.siz;
    parameters.destinationFmt = c.fmt;
    parameters.copyFlag = 5;
    parameters.firstParameters = {11, 12};
    parameters.secondParameters = {13, 14};
    parameters.paletteHash = c.paletteFormat != 0 ? kPaletteHash : 0;
    parameters.paletteFormat = c.paletteFormat;
    // A second reading of the same copy follows in the same batch, with descriptors of its own.
    Prism::ReinterpretParameters intensity = parameters;
    intensity.destinationId = 9;
    intensity.destinationSiz = 1;
    intensity.destinationFmt = 4;
    intensity.paletteHash = 0;
    const std::vector<FramebufferOperation> operations{
        Prism::FramebufferManager::makeTileCopyOperation(7, region),
        Prism::FramebufferManager::makeReinterpretOperation(7, parameters),
        Prism::FramebufferManager::makeReinterpretOperation(7, intensity)};
    std::set<RenderTarget*> resized;
    manager->storeTrackedRAM(store, ram.data(), 1);
    {
        Prism::CommandWorkerScope scope(worker.get());
        manager->resetReinterpretSets();
        manager->prepareOperations(worker.get(), operations, {1.0f, 1.0f}, *targets, resized);
        manager->performOperations(worker.get(), *pool, store, *library, operations, *targets, 1, cache.get(), 3);
    }
    const Prism::TileCopy* destination = manager->tileCopy(8);
    ASSERT_NE(destination, nullptr);
    const uint32_t width = kWidth * c.texelsPerPixel;
    EXPECT_EQ(destination->width, width);
    EXPECT_EQ(destination->height, kRows);
    EXPECT_EQ(destination->sampleScale, c.sampleScale);
    EXPECT_EQ(destination->copyFlag, 5);
    EXPECT_EQ(destination->firstParameters, (std::array<uint32_t, 2>{11, 12}));
    EXPECT_EQ(destination->secondParameters, (std::array<uint32_t, 2>{13, 14}));
    EXPECT_FALSE(destination->newTexture);

    const auto texels = readTexture(*destination->texture, destination->textureWidth, destination->textureHeight,
                                    RenderFormat::R8G8B8A8_UNORM, 4);
    for (uint32_t y = 0; y < kRows; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const uint8_t* row = imageBytes.data() + y * kWidth * 2;
            Texel expected;
            if (c.siz == 1) {
                const uint32_t index = row[x];
                const uint32_t entry = uint32_t(palette[index * 2]) << 8 | palette[index * 2 + 1];
                expected = c.paletteFormat == kTlutIA16 ? fromIA16(entry) : fromRGBA16(entry);
            } else {
                // Four bits: three of intensity widened to eight, one of alpha.
                const uint32_t n = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
                const auto i = uint8_t((n >> 1) * 0x49 >> 1);
                expected = {i, i, i, uint8_t(n & 1 ? 255 : 0)};
            }
            const uint8_t* got = &texels[(y * destination->textureWidth + x) * 4];
            ASSERT_EQ((Texel{got[0], got[1], got[2], got[3]}), expected) << "texel " << x << ", " << y;
        }
    }
    const Prism::TileCopy* second = manager->tileCopy(9);
    ASSERT_NE(second, nullptr);
    const auto intensities =
        readTexture(*second->texture, second->textureWidth, second->textureHeight, RenderFormat::R8G8B8A8_UNORM, 4);
    for (uint32_t y = 0; y < kRows; y++) {
        for (uint32_t x = 0; x < kWidth * 2; x++) {
            const uint8_t i = imageBytes[y * kWidth * 2 + x];
            const uint8_t* got = &intensities[(y * second->textureWidth + x) * 4];
            ASSERT_EQ((Texel{got[0], got[1], got[2], got[3]}), (Texel{i, i, i, i})) << "I8 texel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReinterpretOperationTest,
                         testing::Values(ReinterpretCase{"AsCI8ThroughAnRGBA16Palette", 1, kCI, kTlutRGBA16, 2, 0.5f},
                                         ReinterpretCase{"AsCI8ThroughAnIA16Palette", 1, kCI, kTlutIA16, 2, 0.5f},
                                         ReinterpretCase{"AsIA4", 0, kIA, 0, 4, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramebufferOperationsTest, AReinterpretationOfACopyWithoutATextureIsSkipped) {
    Prism::ReinterpretParameters parameters;
    parameters.sourceSiz = 2;
    parameters.destinationId = 4;
    parameters.destinationSiz = 1;
    const std::vector<FramebufferOperation> operations{
        Prism::FramebufferManager::makeReinterpretOperation(3, parameters)};
    std::set<RenderTarget*> resized;
    {
        Prism::CommandWorkerScope scope(worker.get());
        manager->prepareOperations(worker.get(), operations, {1.0f, 1.0f}, *targets, resized);
        manager->performOperations(worker.get(), *pool, store, *library, operations, *targets, 0);
    }
    ASSERT_NE(manager->tileCopy(3), nullptr);
    EXPECT_TRUE(manager->tileCopy(3)->skip);
    EXPECT_EQ(manager->tileCopy(4), nullptr);
}

}  // namespace
}  // namespace prism_test
