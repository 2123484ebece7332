// The serial access lock, the joybus checksums, block transfers, status requests and the motor
// command, against accessories that answer as the console's do.
#include "accessory_fixture.h"
#include "game/section00/accessory_transfers.h"
#include "game/section00/serial_access.h"

#include <array>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kCardBlock = 0x80310000;     // a 32-byte block of guest RAM
constexpr std::uint32_t kStatusRecord = 0x80310100;  // a status record

class AccessoryLayerTest : public AccessoryTest {
protected:
    void put_block(std::uint32_t address, const std::array<std::uint8_t, 32>& bytes) const {
        for (std::uint32_t i = 0; i < 32; ++i) {
            mem.set_u8(address + i, bytes[i]);
        }
    }
    std::array<std::uint8_t, 32> block_at(std::uint32_t address) const {
        std::array<std::uint8_t, 32> bytes{};
        for (std::uint32_t i = 0; i < 32; ++i) {
            bytes[i] = mem.u8(address + i);
        }
        return bytes;
    }
    std::int32_t read_block(std::uint32_t port, std::uint32_t block) {
        return call(velm_pak_read_block, {kQueue, port, block, kCardBlock}).s_v0();
    }
    std::int32_t write_block(std::uint32_t port, std::uint32_t block, std::uint32_t force) {
        call_with_stack(velm_pak_write_block, {kQueue, port, block, kCardBlock, force});
        return static_cast<std::int32_t>(ctx.r[reg::v0]);
    }
};

std::array<std::uint8_t, 32> distinct_bytes(std::uint8_t seed) {
    std::array<std::uint8_t, 32> bytes{};
    for (std::uint32_t i = 0; i < 32; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
    }
    return bytes;
}

TEST_F(AccessoryLayerTest, AddressChecksumsAreTheProtocolsFiveBitCrc) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases{
        {0x0000, 0x00}, {0x0001, 0x15}, {0x0003, 0x0A}, {0x0400, 0x01},
        {0x0600, 0x1B}, {0x07FF, 0x0D}, {0xF801, 0x15},  // bits above bit 10 are ignored
    };
    for (const auto& [address, crc] : cases) {
        EXPECT_EQ(call(velm_joybus_address_crc, {address}).v0(), crc) << std::hex << address;
    }
}

TEST_F(AccessoryLayerTest, DataChecksumsAreTheProtocolsEightBitCrc) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t crc;
    };
    std::vector<std::uint8_t> counting(32);
    for (std::uint32_t i = 0; i < 32; ++i) {
        counting[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<Case> blocks{{std::vector<std::uint8_t>(32, 0x00), 0x00},
                                   {std::vector<std::uint8_t>(32, 0x01), 0xEB},
                                   {counting, 0x33},
                                   {std::vector<std::uint8_t>(32, 0xFF), 0x0A}};
    for (const Case& c : blocks) {
        for (std::uint32_t i = 0; i < 32; ++i) {
            mem.set_u8(kCardBlock + i, c.bytes[i]);
        }
        EXPECT_EQ(call(velm_joybus_data_crc, {kCardBlock}).v0(), c.crc);
    }
    const std::vector<Case> counted{{{'a', 'b', 'c'}, 0xE8}, {{0, 0, 1, 0}, 0x97}, {{}, 0x00}};
    for (const Case& c : counted) {
        for (std::uint32_t i = 0; i < c.bytes.size(); ++i) {
            mem.set_u8(kCardBlock + i, c.bytes[i]);
        }
        EXPECT_EQ(call(velm_voice_data_crc, {kCardBlock, static_cast<std::uint32_t>(c.bytes.size())}).v0(), c.crc);
    }
}

TEST_F(AccessoryLayerTest, ABlockReadCopiesTheCardsBytesAndAWriteStoresThem) {
    emulator.plug(2, Kind::kControllerPak);
    const auto card_block = distinct_bytes(0x31);
    std::copy(card_block.begin(), card_block.end(), emulator.pak(2).begin() + 9 * 32);
    EXPECT_EQ(read_block(2, 9), kAccessoryDone);
    EXPECT_EQ(block_at(kCardBlock), card_block);
    EXPECT_EQ(mem.u8(kSiLastCommand), 2);
    EXPECT_EQ(mem.s32(kSiLastPort), 2);
    // The frame sits behind two empty port entries.
    EXPECT_EQ(mem.u8(kAccessoryFrameBuffer), 0);
    EXPECT_EQ(mem.u8(kAccessoryFrameBuffer + 1), 0);
    EXPECT_EQ(mem.u8(kAccessoryFrameBuffer + 2), 0xFF);

    const auto written = distinct_bytes(0x90);
    put_block(kCardBlock, written);
    EXPECT_EQ(write_block(2, 0x3F1, 0), kAccessoryDone);  // only the low 11 bits address the card
    EXPECT_TRUE(std::equal(written.begin(), written.end(), emulator.pak(2).begin() + 0x3F1 * 32));
    EXPECT_EQ(mem.u8(kSiLastCommand), 3);
}

TEST_F(AccessoryLayerTest, TheIdAreaIsWrittenOnlyWhenForced) {
    emulator.plug(0, Kind::kControllerPak);
    put_block(kCardBlock, distinct_bytes(0x11));
    struct Case {
        std::uint32_t block;
        std::uint32_t force;
        bool written;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{3, 0, false}, Case{6, 0, false}, Case{7, 0, true},
                          Case{3, 1, true}, Case{3, 2, false}, Case{0x10003, 0, false}}) {
        const int transfers = emulator.transfers();
        mem.set_u8(kSiLastCommand, 0x77);
        EXPECT_EQ(write_block(0, c.block, c.force), kAccessoryDone);
        EXPECT_EQ(emulator.transfers() > transfers, c.written) << c.block << " force " << c.force;
        EXPECT_EQ(mem.u8(kSiLastCommand) == 0x77, !c.written) << c.block << " force " << c.force;
    }
}

TEST_F(AccessoryLayerTest, AChecksumMismatchIsRetriedWhileTheAccessoryIsWell) {
    emulator.plug(1, Kind::kControllerPak);
    emulator.corrupt_next_answers(100);
    EXPECT_EQ(read_block(1, 4), kAccessoryChecksumError);
    EXPECT_EQ(emulator.commands(), (std::vector<std::uint8_t>{2, 0, 2, 0, 2, 0, 2, 0}));  // four attempts

    emulator.corrupt_next_answers(1);
    put_block(kCardBlock, distinct_bytes(0x42));
    EXPECT_EQ(write_block(1, 8, 0), kAccessoryDone);  // the second attempt succeeds
    const auto sent = block_at(kCardBlock);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), emulator.pak(1).begin() + 8 * 32));

    emulator.corrupt_next_answers(1);
    emulator.mark_changed(1);
    EXPECT_EQ(read_block(1, 4), kAccessoryChanged);  // a changed accessory ends the transfer

    // An address checksum error the status reports ends the transfer at once too.
    emulator.garble_addresses(1);
    emulator.corrupt_next_answers(1);
    const std::size_t commands = emulator.commands().size();
    EXPECT_EQ(read_block(1, 4), kAccessoryChecksumError);
    EXPECT_EQ(emulator.commands().size() - commands, 2u);  // one read, one status request
}

TEST_F(AccessoryLayerTest, APortWithoutAnAccessoryAnswersNothingOnce) {
    EXPECT_EQ(read_block(3, 0), kNoAccessory);
    EXPECT_EQ(emulator.commands(), std::vector<std::uint8_t>{2});
    put_block(kCardBlock, distinct_bytes(1));
    EXPECT_EQ(write_block(3, 0, 0), kNoAccessory);
}

TEST_F(AccessoryLayerTest, AStatusRequestForgetsTheLaidOutFrame) {
    emulator.plug(0, Kind::kControllerPak);
    EXPECT_EQ(read_block(0, 2), kAccessoryDone);
    mem.set_u8(0x80078944, 3);  // the inode cache's bank
    EXPECT_EQ(call(velm_pak_get_status, {kQueue, 0}).s_v0(), kAccessoryDone);
    EXPECT_EQ(mem.u8(kSiLastCommand), kNoFrameLaidOut);
    EXPECT_EQ(mem.u8(0x80078944), 250);
    // The next read lays its frame out again over the status frame.
    EXPECT_EQ(read_block(0, 2), kAccessoryDone);
    EXPECT_EQ(mem.u8(kAccessoryFrameBuffer + 39), 0xFE);
    EXPECT_EQ(mem.u8(kSiLastCommand), 2);
}

TEST_F(AccessoryLayerTest, TheStatusRequestReadsPresenceChangeAndErrors) {
    emulator.plug(1, Kind::kControllerPak);
    EXPECT_EQ(call(velm_pak_get_status, {kQueue, 0}).s_v0(), kNoAccessory);
    EXPECT_EQ(call(velm_pak_get_status, {kQueue, 1}).s_v0(), kAccessoryDone);
    emulator.mark_changed(1);
    EXPECT_EQ(call(velm_pak_get_status, {kQueue, 1}).s_v0(), kAccessoryChanged);

    call(velm_pak_request_status, {1, 0});
    // Without an exchange the frame carries no answer yet: 0xFF type and status bytes.
    mem.set_u8(kAccessoryFrameBuffer + 1 + 1, 0x03);
    call(velm_pak_read_status, {1, kStatusRecord});
    EXPECT_EQ(mem.u16(kStatusRecord), 0xFFFF);
    EXPECT_EQ(mem.u8(kStatusRecord + 2), 0xFF);
    EXPECT_EQ(mem.u8(kStatusRecord + 3), 0);
    // Error flags leave type and status as they were and keep the flags shifted down.
    mem.set_u16(kStatusRecord, 0x1234);
    mem.set_u8(kStatusRecord + 2, 0x56);
    mem.set_u8(kAccessoryFrameBuffer + 1 + 1, 0x83);
    call(velm_pak_read_status, {1, kStatusRecord});
    EXPECT_EQ(mem.u16(kStatusRecord), 0x1234);
    EXPECT_EQ(mem.u8(kStatusRecord + 2), 0x56);
    EXPECT_EQ(mem.u8(kStatusRecord + 3), 0x08);
}

class MotorTest : public AccessoryLayerTest {
protected:
    static constexpr std::uint32_t kHandle = 0x80088020 + 104 * 2;
    MotorTest() {
        const velm_pak_handle handle{mem, kHandle};
        handle.status = kPakMotorReady;
        handle.queue = kQueue;
        handle.port = 2;
        plant_motor_frame(2);
    }
    std::int32_t motor(std::uint32_t on) { return call(velm_motor_access, {kHandle, on}).s_v0(); }
};

TEST_F(MotorTest, OnAndOffReachTheRumblePak) {
    emulator.plug(2, Kind::kRumblePak);
    mem.set_u8(kSiLastCommand, 2);
    EXPECT_EQ(motor(1), kAccessoryDone);
    EXPECT_TRUE(emulator.motor_on(2));
    EXPECT_EQ(mem.u8(kSiLastCommand), kNoFrameLaidOut);
    EXPECT_EQ(motor(0), kAccessoryDone);
    EXPECT_FALSE(emulator.motor_on(2));
    EXPECT_EQ(emulator.motor_writes(2), (std::vector<int>{1, 0}));
}

TEST_F(MotorTest, FailuresAreReportedAsTheyStand) {
    struct Case {
        Kind kind;
        int corrupt;
        std::uint32_t on;
        std::int32_t result;
    };
    for (const Case& c : {Case{Kind::kNone, 0, 1, 0x80},  // not shifted
                          Case{Kind::kRumblePak, 1, 1, kAccessoryChecksumError},
                          Case{Kind::kRumblePak, 1, 0, kAccessoryChecksumError}}) {
        emulator.plug(2, c.kind);
        emulator.corrupt_next_answers(c.corrupt);
        EXPECT_EQ(motor(c.on), c.result);
    }
}

TEST_F(MotorTest, AHandleWhoseMotorIsNotReadySendsNothing) {
    emulator.plug(2, Kind::kRumblePak);
    velm_pak_handle{mem, kHandle}.status = kPakOpen;
    mem.set_u8(kSiLastCommand, 3);
    const std::uint32_t data = kMotorFrames + 64 * 2 + 2 + 6;
    mem.set_u8(data, 0x5C);
    EXPECT_EQ(motor(1), kMotorNotReady);
    EXPECT_EQ(emulator.transfers(), 0);
    EXPECT_EQ(mem.u8(kSiLastCommand), 3);
    EXPECT_EQ(mem.u8(data), 0x5C);
}

}  // namespace

namespace {

TEST_F(AccessoryLayerTest, AChannelResetFrameLeavesTheFrameCache) {
    mem.set_u8(kSiLastCommand, 0xFE);
    mem.set_u32(kSiLastPort, 1);
    EXPECT_EQ(call(velm_joybus_channel_reset, {kQueue, 2}).s_v0(), 0);
    const std::uint8_t expected[] = {0, 0, 0xFD, 0xFE};
    for (std::uint32_t i = 0; i < sizeof expected; ++i) {
        EXPECT_EQ(mem.u8(kAccessoryFrameBuffer + i), expected[i]) << i;
    }
    EXPECT_EQ(emulator.transfers(), 2);  // written, then read back
    EXPECT_EQ(mem.u8(kSiLastCommand), 0xFE);
    EXPECT_EQ(mem.s32(kSiLastPort), 1);
}

}  // namespace
