// Cartridge DMA: bytes from a synthetic image land in guest RAM by the console's byte order,
// physical destinations become KSEG0, the transfer runs under the renderer mutex and posts its
// completion; a read past the image's end zero-fills what the image lacks, and transfers that
// would leave guest RAM copy nothing and still complete.
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/rom.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr std::uint32_t kDmaQueue = 0x80600000;
constexpr std::uint32_t kDmaQueueMessages = 0x80600020;
constexpr std::uint32_t kReceived = 0x80600080;
constexpr std::uint32_t kIoMessage = 0x80600100;
constexpr std::uint32_t kRomSize = 0x200000;

std::uint8_t rom_byte(std::uint32_t offset) { return static_cast<std::uint8_t>(offset * 13 + (offset >> 8)); }

class CartridgeDma : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::uint8_t> rom(kRomSize);
        for (std::uint32_t i = 0; i < kRomSize; ++i)
            rom[i] = rom_byte(i);
        runtime::set_rom(std::move(rom));
        osemu::create_message_queue(ram_.rdram(), kDmaQueue, kDmaQueueMessages, 4);
    }
    // Delivers what the DMA posted; the messages the queue then holds.
    std::vector<std::uint32_t> completions() {
        osemu::deliver_posted_messages(ram_.rdram());
        std::vector<std::uint32_t> messages;
        while (ram_.mem().s32(kDmaQueue + 8) > 0) {
            osemu::receive_message(ram_.rdram(), kDmaQueue, kReceived, 0);
            messages.push_back(ram_.mem().u32(kReceived));
        }
        return messages;
    }
    bool holds_rom(std::uint32_t address, std::uint32_t rom_offset, std::uint32_t size) const {
        for (std::uint32_t i = 0; i < size; ++i) {
            if (ram_.mem().u8(address + i) != rom_byte(rom_offset + i))
                return false;
        }
        return true;
    }

    test_support::GuestRam ram_;
};

TEST_F(CartridgeDma, CopiesByTheByteOrderRuleToPhysicalKseg0OrKseg1Destinations) {
    struct Case {
        std::uint32_t ram;
        std::uint32_t seen_at;
        std::uint32_t rom_offset;
        std::uint32_t size;
    };
    const Case cases[] = {
        {0x80100000, 0x80100000, 0x1000, 0x400},
        {0xA0180000, 0x80180000, 0x4000, 0x400},  // KSEG1: the same bytes, uncached
        {0x00100000, 0x80100000, 0x2000, 0x400},  // physical: same bytes at the KSEG0 twin
        {0x80100003, 0x80100003, 0x3001, 13},     // unaligned head and tail
        {0x80200000, 0x80200000, kRomSize - 8, 8},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(runtime::do_dma(ram_.rdram(), kDmaQueue, 0x55, c.ram, runtime::kCartridgeBusBase + c.rom_offset,
                                    c.size, 0));
        EXPECT_TRUE(holds_rom(c.seen_at, c.rom_offset, c.size)) << std::hex << c.ram;
        EXPECT_EQ(completions(), (std::vector<std::uint32_t>{0x55}));
    }
    // Byte 0 of a word lives at host offset 3 (0x80100000 was last written from offset 0x2000).
    EXPECT_EQ(ram_.rdram()[0x100003], rom_byte(0x2000));
}

TEST_F(CartridgeDma, AReadPastTheImagesEndCopiesWhatItHoldsAndZeroFillsTheRest) {
    struct Case {
        const char* what;
        std::uint32_t bus;
        std::uint32_t size;
        std::uint32_t from_image;
    };
    const Case cases[] = {
        {"the last 4 bytes and 12 beyond", runtime::kCartridgeBusBase + kRomSize - 4, 16, 4},
        {"starting at the end", runtime::kCartridgeBusBase + kRomSize, 16, 0},
        {"far past the end", 0x1FFFFFF0, 16, 0},
    };
    for (const Case& c : cases) {
        ram_.write_words(0x80100000, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
        EXPECT_TRUE(runtime::do_dma(ram_.rdram(), kDmaQueue, 0x77, 0x80100000, c.bus, c.size, 0)) << c.what;
        EXPECT_TRUE(holds_rom(0x80100000, c.bus - runtime::kCartridgeBusBase, c.from_image)) << c.what;
        for (std::uint32_t i = c.from_image; i < c.size; ++i) {
            EXPECT_EQ(ram_.mem().u8(0x80100000 + i), 0) << c.what << ", byte " << i;
        }
        EXPECT_EQ(completions(), (std::vector<std::uint32_t>{0x77})) << c.what;
    }
}

TEST_F(CartridgeDma, RefusesTransfersOutsideGuestRamOrTheKnownRegionsButStillCompletes) {
    ram_.write_words(0x80100000, {0x11111111, 0x22222222});
    struct Case {
        const char* what;
        std::uint32_t ram;
        std::uint32_t bus;
        std::uint32_t size;
    };
    const Case cases[] = {
        {"RAM range past guest memory", 0x9FFFFFFC, runtime::kCartridgeBusBase, 8},
        {"unknown region", 0x80100000, 0x04000000, 8},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(runtime::do_dma(ram_.rdram(), kDmaQueue, 0x66, c.ram, c.bus, c.size, 0)) << c.what;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << c.what;
        EXPECT_EQ(completions(), (std::vector<std::uint32_t>{0x66})) << c.what;
        EXPECT_EQ(ram_.read_words(0x80100000, 2), (std::vector<std::uint32_t>{0x11111111, 0x22222222})) << c.what;
    }
}

TEST_F(CartridgeDma, SramTransferUnderAnotherSaveTypeEndsTheProgram) {
    EXPECT_EXIT(runtime::do_dma(ram_.rdram(), kDmaQueue, 0, 0x80100000, runtime::kSramBusBase, 8, 0),
                ::testing::ExitedWithCode(1), "Attempted to use SRAM saving with other save type");
}

TEST_F(CartridgeDma, ReplacementsGoThroughTheHandleUnderTheRendererMutex) {
    guest_context ctx;
    guest_context_clear(&ctx);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(GuestCall(ram_.rdram(), &ctx).call(pi_handle_create_runtime).v0(), runtime::kCartridgeHandleAddress);
        EXPECT_EQ(ctx.r[reg::v0], guest_sext32(runtime::kCartridgeHandleAddress));
    }
    EXPECT_EQ(ram_.mem().u32(runtime::kCartridgeHandleAddress + 12), 0xB0000000u);

    ram_.write_words(kIoMessage, {0, kDmaQueue, 0x80180000, 0x00123400, 0x40});
    std::atomic<bool> done{false};
    std::unique_lock renderer(osemu::get_events_context().renderer_mutex);
    std::thread guest([&] {
        guest_context thread_ctx;
        guest_context_clear(&thread_ctx);
        GuestCall(ram_.rdram(), &thread_ctx)
            .arg(runtime::kCartridgeHandleAddress)
            .arg(kIoMessage)
            .arg(0u)
            .call(pi_dma_start_runtime);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done.load());
    renderer.unlock();
    guest.join();
    EXPECT_TRUE(holds_rom(0x80180000, 0x123400, 0x40));
    // The message is the I/O message's own address.
    EXPECT_EQ(completions(), (std::vector<std::uint32_t>{kIoMessage}));
}

}  // namespace
