// Images moved from guest RAM into a render target and read back: the bytes land at the image's
// address by the console's byte order whatever the alignment, and only the bytes read back change.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gpu_fixture.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "rdp_formats.h"
#include "runtime/guest_memory.h"

namespace prism_test {
namespace {

using namespace rhi;
using Prism::Framebuffer;
using Prism::RenderTarget;

constexpr uint32_t kRamSize = 0x40000;

class FramebufferTransferTest : public GpuTest {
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
        pool.reset();
        target.reset();
        manager.reset();
        worker.reset();
        GpuTest::TearDown();
    }

    // Guest RAM where every byte differs from the image's bytes.
    void fillBackground() {
        for (uint32_t a = 0; a < kRamSize; a++) {
            memory.set_u8(kGuestRamBase + a, uint8_t(0x5A ^ (a * 31)));
        }
    }

    // Console bytes 0x11, 0x23, ... written byte by byte at the image's guest address.
    std::vector<uint8_t> writeImage(uint32_t address, uint32_t length) {
        std::vector<uint8_t> bytes(length);
        for (uint32_t i = 0; i < length; i++) {
            bytes[i] = uint8_t(0x11 + i * 0x12 + (i >> 8));
            memory.set_u8(kGuestRamBase + address + i, bytes[i]);
        }
        return bytes;
    }

    // Uploads the image from RAM and draws it into a colour target at scale 1.
    Framebuffer& uploadIntoTarget(uint32_t address, uint32_t siz, uint32_t fmt, uint32_t width, uint32_t rows) {
        Framebuffer& fb = manager->get(address, siz, width, rows);
        fb.fmt = uint8_t(fmt);
        fb.ditherCounters[kDitherNone] = 1;
        std::vector<uint8_t> bytes(Prism::imageBytes(width, rows, siz));
        Prism::readConsoleBytes(ram.data(), address, bytes);
        target = std::make_unique<RenderTarget>(address, RenderTarget::kColor, Prism::Multisampling{}, false);
        target->resize(worker.get(), width, rows);
        Prism::CommandWorkerScope scope(worker.get());
        Prism::FramebufferChange* change =
            fb.uploadRAM(worker.get(), *pool, RenderTarget::kColor, fmt, bytes, 0, rows, *library);
        EXPECT_NE(change, nullptr);
        target->clearColor(worker.get());
        target->copyFromChange(worker.get(), *change, width, rows, 0, *library);
        return fb;
    }

    void readBack(Framebuffer& fb, uint32_t rowStart, uint32_t rowEnd) {
        {
            Prism::CommandWorkerScope scope(worker.get());
            fb.copyRenderTargetToReadback(worker.get(), *target, fb.width, rowStart, rowEnd, fb.fmt, 0, *library);
        }
        EXPECT_TRUE(fb.readbackToRDRAM(ram.data(), kRamSize, fb.width, rowStart, rowEnd));
    }

    std::vector<uint8_t> ram = std::vector<uint8_t>(kRamSize);
    GuestMemory memory{ram.data()};
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::FramebufferManager> manager = std::make_unique<Prism::FramebufferManager>(kRamSize);
    std::unique_ptr<Prism::FramebufferChangePool> pool = std::make_unique<Prism::FramebufferChangePool>();
    std::unique_ptr<RenderTarget> target;
};

struct ReadbackCase {
    const char* name;
    uint32_t address, siz, fmt, width, rows, rowStart, rowEnd;
};

class ReadbackPlacementTest : public FramebufferTransferTest, public testing::WithParamInterface<ReadbackCase> {};

TEST_P(ReadbackPlacementTest, OnlyTheRowsReadBackChangeAndEachByteLandsAtItsGuestAddress) {
    const ReadbackCase& c = GetParam();
    fillBackground();
    const uint32_t rowBytes = Prism::imageRowBytes(c.width, c.siz);
    const auto image = writeImage(c.address, rowBytes * c.rows);
    Framebuffer& fb = uploadIntoTarget(c.address, c.siz, c.fmt, c.width, c.rows);
    // What the readback must restore is gone from RAM first.
    fillBackground();
    readBack(fb, c.rowStart, c.rowEnd);
    const uint32_t first = c.address + c.rowStart * rowBytes;
    const uint32_t last = c.address + c.rowEnd * rowBytes;
    for (uint32_t a = c.address >= 64 ? c.address - 64 : 0; a < last + 64; a++) {
        const uint8_t expected = a >= first && a < last ? image[a - c.address] : uint8_t(0x5A ^ (a * 31));
        ASSERT_EQ(memory.u8(kGuestRamBase + a), expected) << "guest byte 0x" << std::hex << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ReadbackPlacementTest,
                         testing::Values(
                             // Rows 10 to 20 of a 320-wide 16-bit image: 6,400 bytes at address + 6,400.
                             ReadbackCase{"Rgba16Rows10To20", 0x10000, 2, 0, 320, 24, 10, 20},
                             ReadbackCase{"TwoBytes", 0x1002, 2, 0, 1, 1, 0, 1},
                             ReadbackCase{"TwoBytesAtAWordStart", 0x1100, 2, 0, 1, 1, 0, 1},
                             ReadbackCase{"UnalignedEightBit", 0x2001, 1, 4, 7, 2, 0, 2},
                             ReadbackCase{"PartialFinalWord", 0x3000, 1, 4, 7, 3, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramebufferTransferTest, ARowRangeOutsideGuestRamIsNotWritten) {
    fillBackground();
    writeImage(0x1000, 64);
    Framebuffer& fb = uploadIntoTarget(0x1000, 2, 0, 32, 1);
    {
        Prism::CommandWorkerScope scope(worker.get());
        fb.copyRenderTargetToReadback(worker.get(), *target, 32, 0, 1, 0, 0, *library);
    }
    fb.address = kRamSize - 32;
    EXPECT_FALSE(fb.readbackToRDRAM(ram.data(), kRamSize, 32, 0, 1));
    EXPECT_EQ(fb.transfer.readbackPosition, 1u);
}

TEST_F(FramebufferTransferTest, HistoryCountsOnlyThePixelsThatDifferFromTheFramesPreviousTransfer) {
    fillBackground();
    writeImage(0x10000, 320 * 240 * 2);
    Framebuffer& fb = uploadIntoTarget(0x10000, 2, 0, 320, 240);
    EXPECT_EQ(fb.transfer.transferBuffersUsed, 1u);
    memory.set_u8(kGuestRamBase + 0x10000 + 5, 0);
    memory.set_u8(kGuestRamBase + 0x10000 + 640 * 100 + 1, 0);
    memory.set_u8(kGuestRamBase + 0x10000 + 640 * 239 + 638, 0);
    std::vector<uint8_t> bytes(320 * 240 * 2);
    Prism::readConsoleBytes(ram.data(), 0x10000, bytes);
    Prism::CommandWorkerScope scope(worker.get());
    auto& change = pool->use(worker.get(), Prism::FramebufferChangePool::kColor, 320, 240, false);
    EXPECT_EQ(fb.copyRAMToChange(worker.get(), change, bytes, 0, 240, 0, false, *library), 3u);
    fb.transfer.resetBuffers();
    EXPECT_EQ(fb.transfer.transferBuffersUsed, 1u);
}

struct ThresholdCase {
    const char* name;
    uint32_t changedPixels;
    bool erased;
};

class RamChangeThresholdTest : public FramebufferTransferTest, public testing::WithParamInterface<ThresholdCase> {};

// An 8-bit image of 76,800 tracked bytes: a quarter is 19,200.
TEST_P(RamChangeThresholdTest, AQuarterOfTheTrackedBytesErasesTheFramebuffer) {
    fillBackground();
    writeImage(0x8000, 320 * 240);
    Framebuffer& fb = uploadIntoTarget(0x8000, 1, 4, 320, 240);
    fb.trackedBytes = 320 * 240;
    manager->hashTrackedRAM(ram.data());
    for (uint32_t i = 0; i < GetParam().changedPixels; i++) {
        const uint32_t a = kGuestRamBase + 0x8000 + i * 3 % (320 * 240);
        memory.set_u8(a, uint8_t(memory.u8(a) + 1));
    }
    std::vector<Prism::Framebuffer*> changed;
    manager->checkRAMChanges(ram.data(), changed, true);
    ASSERT_EQ(changed.size(), 1u);
    std::vector<Prism::FramebufferOperation> operations;
    std::vector<uint32_t> erase;
    {
        Prism::CommandWorkerScope scope(worker.get());
        manager->uploadRAMChanges(worker.get(), changed, *pool, ram.data(), true, operations, erase, *library);
    }
    EXPECT_EQ(fb.changedBytes, GetParam().changedPixels);
    if (GetParam().erased) {
        EXPECT_EQ(erase, std::vector<uint32_t>{0x8000});
        EXPECT_TRUE(operations.empty());
    } else {
        EXPECT_TRUE(erase.empty());
        ASSERT_EQ(operations.size(), 1u);
        EXPECT_EQ(operations[0].type, Prism::FramebufferOperation::RAMChange);
        EXPECT_EQ(operations[0].address, 0x8000u);
        EXPECT_NE(pool->find(operations[0].changeId), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RamChangeThresholdTest,
                         testing::Values(ThresholdCase{"Quarter", 19200, true},
                                         ThresholdCase{"OneByteLess", 19199, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The image shown at a screen update, drawn into a target already this frame (so its next upload
// is compared with that one): found only at its own width and pixel size, uploaded only when the
// CPU changed it, and once its change is taken the same bytes are not uploaded again. An image the
// CPU replaced for a quarter or more gives no operation, and is not uploaded again at the next
// update while its bytes stay the same.
TEST_F(FramebufferTransferTest, TheShownImageIsUploadedOnlyForAChangeTheCPUMadeInIt) {
    fillBackground();
    writeImage(0x10000, 320 * 40 * 2);
    Framebuffer& fb = uploadIntoTarget(0x10000, 2, 0, 320, 40);
    fb.trackedBytes = 320 * 40 * 2;
    manager->hashTrackedRAM(ram.data());
    std::vector<Prism::FramebufferOperation> operations{Prism::FramebufferOperation::makeTileCopy(9, {})};
    auto upload = [&](uint32_t width, uint8_t siz) {
        return manager->uploadDisplayedRAMChange(worker.get(), 0x10000, width, siz, *pool, ram.data(), *library,
                                                 operations);
    };
    EXPECT_FALSE(upload(320, 2));  // unchanged
    EXPECT_TRUE(operations.empty());
    memory.set_u8(kGuestRamBase + 0x10000 + 640 * 7 + 11, 0);
    EXPECT_FALSE(upload(160, 2));
    EXPECT_FALSE(upload(320, 3));
    ASSERT_TRUE(upload(320, 2));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].type, Prism::FramebufferOperation::RAMChange);
    EXPECT_EQ(operations[0].address, 0x10000u);
    EXPECT_NE(pool->find(operations[0].changeId), nullptr);
    EXPECT_EQ(fb.changedBytes, 2u);  // one pixel
    EXPECT_FALSE(upload(320, 2));    // taken: the same bytes again
    // Each change is compared with the bytes of the one before, on transfers that do not pile up.
    const size_t transferBuffers = fb.transfer.transferBuffers.size();
    for (uint32_t tick = 1; tick <= 4; tick++) {
        memory.set_u8(kGuestRamBase + 0x10000 + 640 * (7 + tick) + 11, uint8_t(tick));
        ASSERT_TRUE(upload(320, 2)) << tick;
        EXPECT_EQ(fb.changedBytes, 2u * (tick + 1)) << tick;
        EXPECT_EQ(fb.transfer.transferBuffers.size(), transferBuffers) << tick;
    }
    fillBackground();
    EXPECT_FALSE(upload(320, 2));
    EXPECT_TRUE(operations.empty());
    const uint32_t transfers = fb.transfer.transferBuffersUsed;
    EXPECT_FALSE(upload(320, 2));
    EXPECT_EQ(fb.transfer.transferBuffersUsed, transfers);
}

// The list-start check keeps every tracked image's bytes for the workload side, in the console's
// order, and appends what it finds to the work already queued.
TEST_F(FramebufferTransferTest, TheListStartCheckKeepsTheBytesAndAppendsWhatItFinds) {
    fillBackground();
    const std::vector<uint8_t> image = writeImage(0x10000, 320 * 40 * 2);
    Framebuffer& fb = uploadIntoTarget(0x10000, 2, 0, 320, 40);
    fb.trackedBytes = 320 * 40 * 2;
    manager->hashTrackedRAM(ram.data());
    Prism::Framebuffer& replaced = manager->get(0x20000, 2, 32, 4);
    replaced.trackedBytes = 32 * 4 * 2;
    memory.set_u8(kGuestRamBase + 0x10000 + 3, 0x77);
    Prism::RDRAMCopyStore copies(kRamSize);
    std::vector<Prism::FramebufferOperation> operations{Prism::FramebufferOperation::makeTileCopy(9, {})};
    std::vector<uint32_t> erasures{0x30000};
    manager->checkAndUploadRAMChanges(worker.get(), copies, 4, *pool, ram.data(), *library, operations, erasures);
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0].tileCopyId, 9u);
    EXPECT_EQ(operations[1].type, Prism::FramebufferOperation::RAMChange);
    EXPECT_EQ(operations[1].address, 0x10000u);
    // With no bytes remembered of it, the second image counts as wholly changed and is forgotten.
    EXPECT_EQ(erasures, (std::vector<uint32_t>{0x30000, 0x20000}));
    EXPECT_EQ(manager->find(0x20000), nullptr);
    const auto stored = copies.find(4, 0x10000);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->length, image.size());
    std::vector<uint8_t> expected = image;
    expected[3] = 0x77;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), copies.entryData(*stored)));
    EXPECT_FALSE(copies.find(3, 0x10000).has_value());
}

}  // namespace
}  // namespace prism_test
