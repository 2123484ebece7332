// The sample DMA cache on a synthetic cartridge: whole-buffer transfers, hits inside a buffer, the
// sorted in-use list, ageing over two frames, the second region and RAM samples, a sample at the
// image's end, and what happens when every buffer is taken.
#include "game/section00/audio_dma_cache.h"

#include "game/section00/audio_heap.h"
#include "osemu/os_records.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::Section00Test;
using test_support::Cartridge;

constexpr std::uint32_t kHeapBlock = 0x80200000;
constexpr std::uint32_t kBufferCount = 3;
constexpr std::uint32_t kBufferSize = 0x100;
// Heap layout worked by hand: 3 x 48 bytes of messages, 3 x 8 of queue entries (24, taken as 32),
// 3 x 20 of records (60, taken as 64), then the three 256-byte buffers.
constexpr std::uint32_t kMessages = kHeapBlock;
constexpr std::uint32_t kHeapQueueEntries = kHeapBlock + 0x90;
constexpr std::uint32_t kRecords = kHeapBlock + 0xB0;
constexpr std::uint32_t kRamBuffers = kHeapBlock + 0xF0;
// A handle of the second region whose base lands its transfers 0x80000 further into the image
// than the first region's would, so the data shows which handle was used.
constexpr std::uint32_t kSecondHandle = 0x80310000;

std::uint32_t record(std::uint32_t i) { return kRecords + velm_audio_dma_buffer::kSize * i; }
std::uint32_t ram_buffer(std::uint32_t i) { return kRamBuffers + kBufferSize * i; }
std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

class AudioDmaCacheTest : public Section00Test {
protected:
    AudioDmaCacheTest() {
        for (std::uint32_t i = 0; i < cartridge.bytes().size(); ++i) {
            cartridge.bytes()[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8) * 3 + 1);
        }
        cartridge.install();
        ram.write_words(kSecondHandle, {0, 0, 0, 0xB0080000});
        mem.set_u32(kSecondRegionHandle, kSecondHandle);
        call(velm_sound_heap_setup, {kHeapBlock, 0x1000});
        init_result = call(velm_audio_dma_init, {kBufferCount, kBufferSize}).v0();
    }

    velm_audio_dma_buffer buffer(std::uint32_t address) const { return velm_audio_dma_buffer{mem, address}; }
    std::uint32_t fetch(std::uint32_t address, std::uint32_t length) {
        return call(velm_audio_dma_fetch, {address, length}).v0();
    }
    std::uint32_t callback(std::uint32_t address, std::uint32_t length) {
        return call(velm_audio_dma_callback, {address, length, 0x80123450}).v0();
    }
    void frame_update() { call(velm_audio_dma_frame_update); }
    std::vector<std::uint32_t> in_use_starts() const {
        std::vector<std::uint32_t> starts;
        std::uint32_t previous = 0;
        for (std::uint32_t at = mem.u32(kDmaInUseHead); at != 0; at = buffer(at).next) {
            EXPECT_EQ(buffer(at).previous, previous) << "back link of the buffer at " << std::hex << at;
            starts.push_back(buffer(at).cartridge_address);
            previous = at;
        }
        return starts;
    }
    std::vector<std::uint32_t> free_records() const {
        std::vector<std::uint32_t> records;
        for (std::uint32_t at = mem.u32(kDmaFreeHead); at != 0; at = buffer(at).next) {
            records.push_back(at);
        }
        return records;
    }
    // The bytes a buffer holds, compared with the cartridge image from `cartridge_offset`.
    void expect_holds(std::uint32_t ram, std::uint32_t cartridge_offset) {
        for (std::uint32_t i = 0; i < kBufferSize; ++i) {
            ASSERT_EQ(mem.u8(ram + i), cartridge.bytes()[cartridge_offset + i]) << "byte " << i;
        }
    }

    Cartridge cartridge;
    std::uint32_t init_result = 0;
};

TEST_F(AudioDmaCacheTest, CreationLinksEveryBufferIntoTheFreeList) {
    EXPECT_EQ(init_result, fn::velm_audio_dma_new);
    EXPECT_EQ(call(velm_audio_dma_new, {0x80123450}).v0(), fn::velm_audio_dma_callback);
    EXPECT_EQ(mem.u32(kDmaMessages), kMessages);
    EXPECT_EQ(mem.u32(kDmaQueueEntries), kHeapQueueEntries);
    EXPECT_EQ(mem.u32(kDmaRecords), kRecords);
    EXPECT_EQ(mem.s32(kDmaBufferSize), 0x100);
    EXPECT_EQ(mem.u32(kDmaInUseHead), 0u);
    EXPECT_EQ(free_records(), (std::vector<std::uint32_t>{record(0), record(1), record(2)}));
    for (std::uint32_t i = 0; i < kBufferCount; ++i) {
        EXPECT_EQ(buffer(record(i)).previous, i == 0 ? 0 : record(i - 1)) << i;
        EXPECT_EQ(buffer(record(i)).cartridge_address, 0xFFFFFFFFu) << i;
        EXPECT_EQ(buffer(record(i)).ram_buffer, ram_buffer(i)) << i;
    }
    const osemu::velm_os_mesg_queue queue{mem, kDmaReplyQueue};
    EXPECT_EQ(queue.capacity, 6);
    EXPECT_EQ(queue.messages, kHeapQueueEntries);
    // The cartridge handle of the runtime's handle call.
    EXPECT_EQ(mem.u32(kDmaCartridgeHandle), 0x80800000u);
}

TEST_F(AudioDmaCacheTest, AMissCopiesAWholeBufferFromTheEvenAddressDown) {
    EXPECT_EQ(callback(0x12345, 8), physical(ram_buffer(0) + 1));
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x12344}));
    EXPECT_EQ(buffer(record(0)).frames_to_live, 2);
    expect_holds(ram_buffer(0), 0x12344);
    const osemu::velm_os_io_mesg message{mem, kMessages};
    EXPECT_EQ(message.priority, 0);
    EXPECT_EQ(message.reply_queue, kDmaReplyQueue);
    EXPECT_EQ(message.ram_address, ram_buffer(0));
    EXPECT_EQ(message.device_address, 0x12344u);
    EXPECT_EQ(message.size, kBufferSize);
    EXPECT_EQ(mem.s32(kDmaStartedCount), 1);
}

struct HitCase {
    std::uint32_t address;
    std::uint32_t length;
    bool hit;
};

class AudioDmaCacheHits : public AudioDmaCacheTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(AudioDmaCacheHits, ARangeInsideABufferIsServedWithoutATransfer) {
    const HitCase c = GetParam();
    ASSERT_EQ(fetch(0x4000, 2), record(0));
    EXPECT_EQ(fetch(c.address, c.length), c.hit ? record(0) : record(1));
    EXPECT_EQ(mem.s32(kDmaStartedCount), c.hit ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AudioDmaCacheHits,
                         ::testing::Values(HitCase{0x4000, 0x100, true},  // ends exactly at the buffer's end
                                           HitCase{0x4080, 0x80, true},   //
                                           HitCase{0x40FF, 1, true},      //
                                           HitCase{0x4080, 0x81, false},  // one byte past the end
                                           HitCase{0x4100, 1, false},     //
                                           HitCase{0x3FFF, 1, false}));   // below the buffer

TEST_F(AudioDmaCacheTest, TheInUseListStaysSortedByCartridgeAddress) {
    fetch(0x3000, 16);
    fetch(0x1000, 16);
    fetch(0x2000, 16);
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x3000}));
    EXPECT_EQ(mem.u32(kDmaInUseHead), record(1));
    expect_holds(ram_buffer(2), 0x2000);
    // Each transfer of the frame has its own message.
    EXPECT_EQ(osemu::velm_os_io_mesg(mem, kMessages + 24 * 2).device_address, 0x2000u);
}

TEST_F(AudioDmaCacheTest, ABufferLivesThroughOneFrameUpdateAndIsFreedByTheSecond) {
    fetch(0x1000, 16);
    fetch(0x2000, 16);
    frame_update();
    EXPECT_EQ(mem.s32(kDmaStartedCount), 0);
    EXPECT_EQ(osemu::velm_os_mesg_queue(mem, kDmaReplyQueue).valid_count, 0);
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x1000, 0x2000}));
    EXPECT_EQ(buffer(record(0)).frames_to_live, 1);

    // Using the second buffer again keeps it; the first one is given back.
    EXPECT_EQ(fetch(0x2010, 16), record(1));
    EXPECT_EQ(mem.s32(kDmaStartedCount), 0);
    frame_update();
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x2000}));
    EXPECT_EQ(free_records(), (std::vector<std::uint32_t>{record(0), record(2)}));
    EXPECT_EQ(buffer(record(0)).previous, 0u);

    frame_update();
    EXPECT_EQ(mem.u32(kDmaInUseHead), 0u);
    EXPECT_EQ(free_records(), (std::vector<std::uint32_t>{record(1), record(0), record(2)}));
    // A freed buffer is reused for a new range with a fresh transfer.
    EXPECT_EQ(fetch(0x5001, 4), record(1));
    expect_holds(ram_buffer(1), 0x5000);
}

// The last stretch of a sample at the image's end: the transfer still asks for a whole buffer, of
// which the image holds 0x40 bytes. A buffer used before for another range must not keep its old
// bytes behind them, which the voice would play.
TEST_F(AudioDmaCacheTest, ASampleAtTheImagesEndIsReadWithZerosBehindIt) {
    const auto image_size = static_cast<std::uint32_t>(cartridge.bytes().size());
    fetch(0x1000, 16);
    frame_update();
    frame_update();
    ASSERT_EQ(free_records().front(), record(0));
    const std::uint32_t sample = image_size - 0x40;
    EXPECT_EQ(callback(sample, 0x40), physical(ram_buffer(0)));
    EXPECT_EQ(buffer(record(0)).cartridge_address, sample);
    for (std::uint32_t i = 0; i < kBufferSize; ++i) {
        const std::uint8_t expected = i < 0x40 ? cartridge.bytes()[sample + i] : 0;
        ASSERT_EQ(mem.u8(ram_buffer(0) + i), expected) << "byte " << i;
    }
    EXPECT_EQ(osemu::velm_os_io_mesg(mem, kMessages).size, kBufferSize);
}

TEST_F(AudioDmaCacheTest, AMissingReplyDoesNotBlockTheFrameUpdate) {
    mem.set_s32(kDmaStartedCount, 2);
    frame_update();
    EXPECT_EQ(mem.s32(kDmaStartedCount), 0);
}

TEST_F(AudioDmaCacheTest, ARequestLongerThanABufferIsCachedOnceFromItsAddress) {
    EXPECT_EQ(callback(0x4001, 0x180), physical(ram_buffer(0) + 1));
    EXPECT_EQ(callback(0x4001, 0x180), physical(ram_buffer(0) + 1));
    EXPECT_EQ(fetch(0x4000, 0x101), record(0));
    EXPECT_EQ(mem.s32(kDmaStartedCount), 1);
    EXPECT_EQ(free_records(), (std::vector<std::uint32_t>{record(1), record(2)}));
    expect_holds(ram_buffer(0), 0x4000);
    // A buffer below the address does not hold the whole of its first buffer's worth.
    EXPECT_EQ(fetch(0x4081, 0x100), record(1));
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x4000, 0x4080}));
}

TEST_F(AudioDmaCacheTest, SecondRegionAddressesAreReadThroughTheirOwnHandle) {
    EXPECT_EQ(callback(0xFF000010, 100), physical(ram_buffer(0)));
    EXPECT_EQ(buffer(record(0)).cartridge_address, 0x140010u);
    expect_holds(ram_buffer(0), 0x1C0010);
    // Still cached when the sound flags say samples are in RAM.
    mem.set_u32(kSoundFlags, kSoundFlagSamplesInRam);
    EXPECT_EQ(callback(0xFF000020, 16), physical(ram_buffer(0) + 0x10));
}

TEST_F(AudioDmaCacheTest, WithSamplesInRamTheAddressIsUsedAsItIs) {
    mem.set_u32(kSoundFlags, kSoundFlagSamplesInRam);
    EXPECT_EQ(fetch(0x80123456, 16), 0u);
    EXPECT_EQ(callback(0x80123456, 16), 0x00123456u);
    EXPECT_EQ(mem.s32(kDmaStartedCount), 0);
    EXPECT_EQ(mem.u32(kDmaInUseHead), 0u);
}

TEST_F(AudioDmaCacheTest, WithEveryBufferTakenTheFirstOneIsReadFromItsStart) {
    fetch(0x1000, 16);
    fetch(0x2000, 16);
    fetch(0x3000, 16);
    EXPECT_EQ(fetch(0x9000, 16), record(0));
    // Not 0x8000 bytes into a 256-byte buffer.
    EXPECT_EQ(callback(0x9000, 16), physical(ram_buffer(0)));
    EXPECT_EQ(mem.s32(kDmaStartedCount), 3);
    EXPECT_EQ(in_use_starts(), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x3000}));
    expect_holds(ram_buffer(0), 0x1000);
}

TEST_F(AudioDmaCacheTest, ASoundHeapTooSmallForTheBuffersEndsTheProgramNamingThem) {
    call(velm_sound_heap_setup, {kHeapBlock, 0x1F0});
    EXPECT_EXIT(call(velm_audio_dma_init, {kBufferCount, kBufferSize}), ::testing::ExitedWithCode(80),
                "Sound heap exhausted: no 256 bytes for a sample DMA buffer");
}

}  // namespace
