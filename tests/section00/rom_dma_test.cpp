// The cartridge copy routine: bounded chunks with a reply each, and the overlay registration its
// hooks give.
#include "game/section00/rom_dma.h"
#include "game/section00/addresses.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/sections.h"
#include "section00_fixture.h"

using namespace game::section00;
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using section00_test::Section00Test;
using test_support::Cartridge;

constexpr std::uint32_t kDestination = 0x80200000;
constexpr std::uint32_t kCartridgeSource = 0x12340;

class RomDmaTest : public Section00Test {
protected:
    RomDmaTest() {
        // No two 256-byte chunks alike, so a chunk copied from or to the wrong place shows.
        for (std::uint32_t i = 0; i < cartridge.bytes().size(); ++i) {
            cartridge.bytes()[i] = static_cast<std::uint8_t>(i * 13 + 5 + (i >> 8) * 31 + (i >> 16) * 101);
        }
        prepare_rom_dma(cartridge);
    }
    // The I/O message record of the last chunk, left in the routine's stack frame.
    std::uint32_t last_chunk_word(std::uint32_t offset) const { return mem.u32(kStackTop - 24 + offset); }

    Cartridge cartridge;
};

struct ChunkCase {
    std::uint32_t size;
    std::uint32_t last_chunk_offset;
    std::uint32_t last_chunk_size;
};

class RomDmaChunks : public RomDmaTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(RomDmaChunks, CopiesEveryByteInChunksOfAtMost256) {
    const ChunkCase c = GetParam();
    ram.write_bytes(kDestination + c.size, {0xAA, 0xAA});
    call(velm_rom_dma, {kCartridgeSource, kDestination, c.size});
    for (std::uint32_t i = 0; i < c.size; ++i) {
        ASSERT_EQ(mem.u8(kDestination + i), cartridge.bytes()[kCartridgeSource + i]) << "byte " << i;
    }
    EXPECT_EQ(mem.u8(kDestination + c.size), 0xAA);
    EXPECT_EQ(last_chunk_word(0x04), kRomDmaReplyQueue);
    EXPECT_EQ(last_chunk_word(0x08), kDestination + c.last_chunk_offset);
    EXPECT_EQ(last_chunk_word(0x0C), kCartridgeSource + c.last_chunk_offset);
    EXPECT_EQ(last_chunk_word(0x10), c.last_chunk_size);
    // Every chunk's reply was taken: the one-message queue is empty again.
    EXPECT_EQ(mem.s32(kRomDmaReplyQueue + 8), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RomDmaChunks,
                         ::testing::Values(ChunkCase{1, 0, 1}, ChunkCase{255, 0, 255}, ChunkCase{256, 0, 256},
                                           ChunkCase{257, 256, 1}, ChunkCase{1000, 768, 232}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

struct ReplyCase {
    std::string name;
    bool game_thread;  // whose replies go straight into the queue
    bool stale_reply;  // a message already fills the one-message queue
};

class RomDmaReplies : public RomDmaTest, public ::testing::WithParamInterface<ReplyCase> {};

// Whether a chunk's reply is posted or stored at once, the copy ends with every byte in place, the
// reply queue empty and nothing left to deliver: a stale reply is taken in place of the first
// chunk's, which the full queue drops, as the console's one-message queue does.
TEST_P(RomDmaReplies, LeaveTheQueueAsTheyFoundItEmpty) {
    const ReplyCase& c = GetParam();
    std::optional<osemu::ScopedGameThreadMark> mark;
    if (c.game_thread) {
        mark.emplace();
    }
    if (c.stale_reply) {
        osemu::store_guest_message(ram.rdram(), kRomDmaReplyQueue, 0x5EED, false, false);
    }
    call(velm_rom_dma, {kCartridgeSource + 3, kDestination + 1, 700});
    for (std::uint32_t i = 0; i < 700; ++i) {
        ASSERT_EQ(mem.u8(kDestination + 1 + i), cartridge.bytes()[kCartridgeSource + 3 + i]) << "byte " << i;
    }
    osemu::deliver_posted_messages(ram.rdram());
    EXPECT_EQ(mem.s32(kRomDmaReplyQueue + 8), 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, RomDmaReplies,
                         ::testing::Values(ReplyCase{"Posted", false, false}, ReplyCase{"StoredAtOnce", true, false},
                                           ReplyCase{"PostedBehindAStaleReply", false, true},
                                           ReplyCase{"StoredBehindAStaleReply", true, true}),
                         [](const auto& info) { return info.param.name; });

// On the game thread each reply would be stored and taken straight back, so the chunks go as one
// copy per 256 KiB: the bytes, the last chunk's I/O message and the emptied one-message queue are
// what 3073 chunks leave. A test standing in for either call sees every chunk.
struct JoinCase {
    std::string name;
    std::uint32_t stand_in;  // 0, or the call a counting stand-in answers for
    std::uint32_t calls;     // how many times the stand-in is called
};

class RomDmaJoined : public RomDmaTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(RomDmaJoined, LeaveWhatEachChunkWouldLeave) {
    const JoinCase& c = GetParam();
    constexpr std::uint32_t kSize = 0xC0000 + 0x57;  // three joined copies, then 0x57 bytes
    constexpr std::uint32_t kLastChunk = kSize / 256 * 256;
    const osemu::ScopedGameThreadMark game_thread;
    std::uint32_t calls = 0;
    if (c.stand_in != 0) {
        const guest_func real = get_function(c.stand_in);
        test_support::add_guest_function(c.stand_in, [&calls, real](std::uint8_t* r, guest_context* ctx) {
            ++calls;
            real(r, ctx);
        });
    }
    ram.write_bytes(kDestination + 1 + kSize, {0xAA});
    call(velm_rom_dma, {kCartridgeSource + 1, kDestination + 1, kSize});
    for (std::uint32_t i = 0; i < kSize; ++i) {
        ASSERT_EQ(mem.u8(kDestination + 1 + i), cartridge.bytes()[kCartridgeSource + 1 + i]) << "byte " << i;
    }
    EXPECT_EQ(mem.u8(kDestination + 1 + kSize), 0xAA);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(last_chunk_word(0x04), kRomDmaReplyQueue);
    EXPECT_EQ(last_chunk_word(0x08), kDestination + 1 + kLastChunk);
    EXPECT_EQ(last_chunk_word(0x0C), kCartridgeSource + 1 + kLastChunk);
    EXPECT_EQ(last_chunk_word(0x10), 0x57u);
    EXPECT_EQ(mem.s32(kRomDmaReplyQueue + 8), 0) << "replies left";
    EXPECT_EQ(mem.s32(kRomDmaReplyQueue + 12), 0) << "first slot";
    EXPECT_EQ(mem.u32(kRomDmaReplyBuffer), kStackTop - 24) << "the slot holds the last reply";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RomDmaJoined,
    ::testing::Values(JoinCase{"Joined", 0, 0},
                      JoinCase{"ReceiveStoodInFor", runtime::os_call_address<message_receive_runtime>, 3073},
                      JoinCase{"TransferStoodInFor", runtime::os_call_address<pi_dma_start_runtime>, 3073}),
    [](const auto& info) { return info.param.name; });

TEST_F(RomDmaTest, ZeroBytesCopyNothingAndStillCommit) {
    call(velm_rom_dma, {kCartridgeSource, kDestination, 0});
    EXPECT_EQ(mem.u32(kDestination), 0u);
    // Had the first copy not been committed, the overlay tracking would end the program here.
    call(velm_rom_dma, {kCartridgeSource, kDestination, 4});
    EXPECT_EQ(mem.u8(kDestination), cartridge.bytes()[kCartridgeSource]);
}

TEST_F(RomDmaTest, ACopyOfAnOverlaySectionRegistersItsFunctions) {
    constexpr std::uint32_t kRom = 0x5E400;
    constexpr std::uint32_t kRam = 0x801B3770;
    constexpr std::uint32_t kSize = 0x51C0;
    constexpr std::uint32_t kFunction = kRam + 0x40;
    test_support::OverlaySection section1{1, kRom, kRam, kSize, {}};
    section1.functions.push_back(test_support::overlay_function(
        section1, kFunction,
        test_support::make_guest_function([](std::uint8_t*, guest_context* c) { guest_return(c, 7); })));
    install_overlay_sections({section1});

    ASSERT_EQ(runtime::g_function_map.find(kFunction), nullptr);
    call(velm_rom_dma, {kRom, kRam + 0x10, kSize - 0x10});
    EXPECT_EQ(runtime::g_function_map.find(kFunction), nullptr) << "a copy that is no section registers nothing";
    call(velm_rom_dma, {kRom, kRam, kSize});
    ASSERT_NE(runtime::g_function_map.find(kFunction), nullptr);
    EXPECT_EQ(call(get_function(kFunction)).v0(), 7u);
}

}  // namespace
