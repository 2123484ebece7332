// The PIF and serial interface under the game's own SI layer: joybus frames written to the PIF,
// answered and read back byte for byte; the SI DMA's address rules; the interrupt mask; the RDP
// buffer start and the word loads of RAM and cartridge.
#include "osemu/pif.h"
#include "osemu/interrupts.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kPifRam = 0x80400000;

using Frame = std::vector<std::uint8_t>;

class Pif : public ::testing::Test {
protected:
    void SetUp() override {
        osemu::si_reset();
        osemu::SiPifOps ops;
        ops.cartridge = [this] { return std::span<const std::uint8_t>(rom_); };
        ops.read_controller = [this](int channel) {
            const auto it = pads_.find(channel);
            return it == pads_.end() ? osemu::PifController{} : it->second;
        };
        ops.read_eeprom_block = [this](std::uint8_t block, std::uint8_t* out) {
            if (!eeprom_works_)
                return false;
            std::copy_n(eeprom_.data() + block * 8, 8, out);
            return true;
        };
        ops.write_eeprom_block = [this](std::uint8_t block, const std::uint8_t* in) {
            if (!eeprom_works_)
                return false;
            std::copy_n(in, 8, eeprom_.data() + block * 8);
            return true;
        };
        ops.post_si_done = [this] { ++si_done_; };
        ops.submit_raw_rdp = [this](std::uint32_t start, std::uint32_t length) { rdp_.push_back({start, length}); };
        osemu::set_si_pif_ops(std::move(ops));
        for (std::size_t i = 0; i < eeprom_.size(); ++i)
            eeprom_[i] = static_cast<std::uint8_t>(i * 3);
    }

    // Writes the frame (padded to 64 bytes, control byte 1) to the PIF and reads the answer back.
    Frame exchange(Frame frame) {
        frame.resize(64, 0);
        frame[63] = 1;
        ram_.write_bytes(kPifRam, frame);
        EXPECT_EQ(osemu::si_start_dma(ram_.rdram(), 1, kPifRam), 0);
        EXPECT_EQ(osemu::si_start_dma(ram_.rdram(), 0, kPifRam), 0);
        return ram_.read_bytes(kPifRam, 64);
    }

    test_support::GuestRam ram_;
    std::vector<std::uint8_t> rom_ = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    std::map<int, osemu::PifController> pads_;
    std::array<std::uint8_t, 2048> eeprom_{};
    bool eeprom_works_ = true;
    int si_done_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rdp_;
};

Frame slice(const Frame& f, std::size_t from, std::size_t count) {
    return Frame(f.begin() + from, f.begin() + from + count);
}

TEST_F(Pif, ControllerReadAnswersButtonsAndStick) {
    pads_[0] = {true, 0x9020, 41, -82};
    const Frame answer = exchange({0xFF, 0x01, 0x04, 0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xFE});
    EXPECT_EQ(slice(answer, 0, 9), (Frame{0xFF, 0x01, 0x04, 0x01, 0x90, 0x20, 41, 0xAE, 0xFE}));
    EXPECT_EQ(answer[63], 0);  // the parse request is consumed
    EXPECT_EQ(si_done_, 2);
}

TEST_F(Pif, CommandFramesAnswerByteForByte) {
    pads_[0] = {true, 0x0001, 0, 0};
    struct Case {
        const char* what;
        Frame frame;
        Frame expected;  // the leading bytes of the answer
    };
    const Case cases[] = {
        {"status of a controller", {0x01, 0x03, 0x00, 0, 0, 0, 0xFE}, {0x01, 0x03, 0x00, 0x05, 0x00, 0x00, 0xFE}},
        {"reset-status of a controller", {0x01, 0x03, 0xFF, 9, 9, 9, 0xFE}, {0x01, 0x03, 0xFF, 0x05, 0x00, 0x00, 0xFE}},
        {"missing controller", {0x00, 0x01, 0x04, 0x01, 0, 0, 0, 0, 0xFE}, {0x00, 0x01, 0x84, 0x01, 0, 0, 0, 0, 0xFE}},
        {"controller-pak read on a controller", {0x03, 0x21, 0x02, 0x00, 0x00, 0xFE}, {0x03, 0xA1, 0x02, 0x00, 0x00}},
        {"wrong receive length", {0x01, 0x02, 0x00, 0, 0, 0xFE}, {0x01, 0x42, 0x00, 0, 0, 0xFE}},
        {"EEPROM status",
         {0, 0, 0, 0, 0x01, 0x03, 0x00, 0, 0, 0, 0xFE},
         {0, 0, 0, 0, 0x01, 0x03, 0x00, 0x00, 0xC0, 0x00, 0xFE}},
        {"EEPROM read of block 2",
         {0, 0, 0, 0, 0x02, 0x08, 0x04, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE},
         {0, 0, 0, 0, 0x02, 0x08, 0x04, 0x02, 48, 51, 54, 57, 60, 63, 66, 69, 0xFE}},
        {"button read on the EEPROM", {0, 0, 0, 0, 0x01, 0x04, 0x01, 0, 0, 0, 0, 0xFE}, {0, 0, 0, 0, 0x01, 0x84, 0x01}},
        {"EEPROM read on a controller", {0x02, 0x08, 0x04, 0x02}, {0x02, 0x88, 0x04, 0x02}},
        {"entry running past the buffer", {0xFF, 0x01, 0x3F, 0x01}, {0xFF, 0x01, 0x7F, 0x01}},
    };
    for (const Case& c : cases) {
        const Frame answer = exchange(c.frame);
        EXPECT_EQ(slice(answer, 0, c.expected.size()), c.expected) << c.what;
    }
}

TEST_F(Pif, EepromWriteStoresTheBlockOrReportsFailure) {
    const Frame write = {0, 0, 0, 0, 0x0A, 0x01, 0x05, 0x07, 1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xFE};
    Frame answer = exchange(write);
    EXPECT_EQ(answer[5], 0x01);
    EXPECT_EQ(answer[16], 0x00);
    EXPECT_EQ(Frame(eeprom_.begin() + 56, eeprom_.begin() + 64), (Frame{1, 2, 3, 4, 5, 6, 7, 8}));
    eeprom_works_ = false;
    answer = exchange(write);
    EXPECT_EQ(answer[5], 0x81);
}

TEST_F(Pif, LayoutParseRecordsChannelOffsets) {
    pads_[0] = {true};
    pads_[2] = {true};
    // Channel 0 at 0, channel 1 skipped, channel 2 at 8 after a filler.
    exchange({0x01, 0x03, 0x00, 0, 0, 0, 0x00, 0xFF, 0x01, 0x03, 0x00, 0, 0, 0, 0xFE});
    const auto offsets = osemu::pif_channel_offsets();
    EXPECT_EQ(offsets, (std::array<std::int32_t, 5>{0, -1, 8, -1, -1}));
}

TEST_F(Pif, SiDmaRefusesBadAddressesAndDirections) {
    struct Case {
        std::uint32_t direction;
        std::uint32_t address;
        std::int32_t result;
    };
    const Case cases[] = {
        {1, 0x807FFFC0, 0}, {1, 0x807FFFC8, -1}, {1, 0x80400004, -1}, {2, 0x80400000, -1}, {0, 0x00400000, 0},
        {0, 0xA0400000, 0}, {0, 0xC0400000, -1}, {0, 0x20000000, -1}, {0, 0x00800000, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(osemu::si_start_dma(ram_.rdram(), c.direction, c.address), c.result)
            << std::hex << c.direction << " " << c.address;
    }
}

TEST_F(Pif, RestoringInterruptsDeliversPostedMessagesOnce) {
    constexpr std::uint32_t kQueue = 0x80500000;
    constexpr std::uint32_t kMessages = 0x80500020;
    osemu::create_message_queue(ram_.rdram(), kQueue, kMessages, 4);
    // On a thread of its own, as the emulation's start thread: the mark goes with the thread and
    // the test's main thread stays a host thread for the cases after it.
    std::thread start_thread([&] {
        osemu::mark_start_thread();
        EXPECT_EQ(osemu::si_disable_interrupts(), 1u);
        EXPECT_EQ(osemu::si_disable_interrupts(), 0u);
        osemu::post_host_message(kQueue, 7, false, osemu::MessageKind::Si);
        osemu::si_restore_interrupts(ram_.rdram(), 0);  // stays disabled
        EXPECT_FALSE(osemu::si_interrupts_enabled());
        EXPECT_EQ(ram_.mem().s32(kQueue + 8), 0);
        osemu::si_restore_interrupts(ram_.rdram(), 1);
        EXPECT_TRUE(osemu::si_interrupts_enabled());
        EXPECT_EQ(ram_.mem().s32(kQueue + 8), 1);
        osemu::post_host_message(kQueue, 8, false, osemu::MessageKind::Si);
        osemu::si_restore_interrupts(ram_.rdram(), 1);  // already enabled: nothing delivered
        EXPECT_EQ(ram_.mem().s32(kQueue + 8), 1);
        osemu::discard_posted_messages();  // the 8 is left for no later case to find
    });
    start_thread.join();
    EXPECT_FALSE(osemu::on_game_thread());
}

TEST_F(Pif, RdpBufferStartsOnlyValidRangesOneAtATime) {
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100004, 8), -1);
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100000, 12), -1);
    EXPECT_EQ(osemu::rdp_set_buffer(0x807FFFF8, 16), -1);
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100000, 0x100000000ull), -1);
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100000, 0), 0);
    EXPECT_EQ(osemu::rdp_set_buffer(0xA0100000, 64), 0);
    EXPECT_EQ(osemu::rdp_set_buffer(0x80200000, 64), -1);  // the first is not consumed yet
    osemu::rdp_buffer_done();
    EXPECT_EQ(osemu::rdp_set_buffer(0x80200000, 64), 0);
    EXPECT_EQ(rdp_, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x100000, 64}, {0x200000, 64}}));
}

TEST_F(Pif, RspPcAndTaskCount) {
    EXPECT_EQ(osemu::rsp_set_pc(), 0);
    osemu::rsp_task_started();
    EXPECT_EQ(osemu::rsp_set_pc(), -1);
    osemu::rsp_task_finished();
    EXPECT_EQ(osemu::rsp_set_pc(), 0);
    EXPECT_EXIT(osemu::rsp_task_finished(), ::testing::ExitedWithCode(1), "none was in flight");
}

TEST_F(Pif, BusWordLoadsReadRamOrCartridge) {
    ram_.write_words(0x80001000, {0xCAFEF00D});
    EXPECT_EQ(osemu::bus_load_word(ram_.rdram(), 0x00001000), 0xCAFEF00Du);
    EXPECT_EQ(osemu::bus_load_word(ram_.rdram(), 0xA0001000), 0xCAFEF00Du);
    EXPECT_EQ(osemu::bus_load_word(ram_.rdram(), 0xB0000004), 0x9ABCDEF0u);
    EXPECT_EXIT(osemu::bus_load_word(ram_.rdram(), 0xB0000008), ::testing::ExitedWithCode(1), "unmapped");
    EXPECT_EXIT(osemu::bus_load_word(ram_.rdram(), 0x80001002), ::testing::ExitedWithCode(1), "unmapped");
}

TEST_F(Pif, ResetClearsTheBufferAndTheBusyFlags) {
    pads_[0] = {true};
    exchange({0x01, 0x03, 0x00, 0, 0, 0, 0xFE});
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100000, 64), 0);
    osemu::rsp_task_started();
    osemu::si_disable_interrupts();
    osemu::si_reset();
    EXPECT_TRUE(osemu::si_interrupts_enabled());
    EXPECT_EQ(osemu::rsp_tasks_in_flight(), 0);
    EXPECT_EQ(osemu::pif_buffer(), (std::array<std::uint8_t, 64>{}));
    EXPECT_EQ(osemu::pif_channel_offsets(), (std::array<std::int32_t, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(osemu::rdp_set_buffer(0x80100000, 64), 0);
}

}  // namespace
