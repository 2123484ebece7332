#include "audio_rsp_fixture.h"

#include <string>

namespace buffer_commands_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint8_t kPattern = 0xEE;

class BufferCommands : public AudioRspTest {
protected:
    void fill_buffers() const { dmem().fill(layout::kBufferBase, kPattern, kDmemSize - layout::kBufferBase); }
};

struct ClearCase {
    std::string name;
    std::uint32_t offset;
    std::uint32_t count;
    std::uint32_t first_cleared;  // absolute
    std::uint32_t cleared_bytes;
};

class ClearBuffer : public BufferCommands, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearBuffer, ClearsWholeSixteenByteStepsAndWraps) {
    const ClearCase& c = GetParam();
    fill_buffers();
    dmem().fill(0x000, kPattern, 0x10);  // the wrap case runs into the constants
    audio_cmd_clear_buffer(rsp, (audio::kClearBuffer << 24) | c.offset, c.count);
    for (std::uint32_t a = layout::kBufferBase - 0x10; a < kDmemSize + 0x10; ++a) {
        const std::uint32_t distance = (a - c.first_cleared) & 0xFFF;
        const bool cleared = distance < c.cleared_bytes;
        if (a >= kDmemSize || a >= layout::kBufferBase) {
            EXPECT_EQ(dmem().u8(a), cleared ? 0 : kPattern) << std::hex << "address 0x" << (a & 0xFFF);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ClearBuffer,
                         ::testing::Values(ClearCase{"count_0_clears_nothing", 0x40, 0, 0x600, 0},
                                           ClearCase{"count_1_clears_16", 0x40, 1, 0x600, 16},
                                           ClearCase{"count_17_clears_32", 0x40, 17, 0x600, 32},
                                           ClearCase{"odd_offset", 0x43, 16, 0x603, 16},
                                           ClearCase{"wraps_past_fff", 0xA38, 16, 0xFF8, 16}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BufferCommands, MoveCopiesWholeStepsAndSeesItsOwnWritesWhenOverlapping) {
    fill_buffers();
    for (std::uint32_t i = 0; i < 16; ++i) {
        dmem().set_u8(0x5C0 + i, static_cast<std::uint8_t>(i + 1));
    }
    audio_cmd_move_buffer(rsp, (audio::kMoveBuffer << 24) | 0x0000, (0x0010u << 16) | 24);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(dmem().u8(0x5D0 + i), i + 1);
        EXPECT_EQ(dmem().u8(0x5E0 + i), i + 1) << "second step reads the first step's output";
    }
    EXPECT_EQ(dmem().u8(0x5F0), kPattern);
}

TEST_F(BufferCommands, MoveOfAStepPastTheEndOfDmemContinuesAtZero) {
    fill_buffers();
    for (std::uint32_t i = 0; i < 16; ++i) {
        dmem().set_u8(0xFF8 + i, static_cast<std::uint8_t>(0x30 + i));  // 0xFF8-0xFFF, then 0x000-0x007
    }
    audio_cmd_move_buffer(rsp, (audio::kMoveBuffer << 24) | (0xFF8 - 0x5C0), ((0x600u - 0x5C0) << 16) | 16);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(dmem().u8(0x600 + i), 0x30 + i) << i;
    }
}

TEST_F(BufferCommands, MoveOfEightBytesCopiesSixteen) {
    fill_buffers();
    write_samples(0x700, {1, 2, 3, 4, 5, 6, 7, 8});
    audio_cmd_move_buffer(rsp, (audio::kMoveBuffer << 24) | (0x700 - 0x5C0), ((0x800u - 0x5C0) << 16) | 8);
    EXPECT_EQ(read_samples(0x800, 9), (Samples{1, 2, 3, 4, 5, 6, 7, 8, static_cast<std::int16_t>(0xEEEE)}));
    audio_cmd_move_buffer(rsp, (audio::kMoveBuffer << 24) | (0x700 - 0x5C0), ((0x900u - 0x5C0) << 16) | 0);
    EXPECT_EQ(dmem().u8(0x900), kPattern);
}

TEST_F(BufferCommands, LoadTransfersOddSizesFromAnAlignedDownGuestAddressAndWraps) {
    ram.write_bytes(0x80100000, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    fill_buffers();
    set_buffers(0xFFD, 0, 6);
    audio_cmd_load_buffer(rsp, audio::kLoadBuffer << 24, 0x00100003);  // low three bits dropped
    EXPECT_EQ(dmem().u8(0xFFD), 1);
    EXPECT_EQ(dmem().u8(0xFFF), 3);
    EXPECT_EQ(dmem().u8(0x000), 4);
    EXPECT_EQ(dmem().u8(0x002), 6);
    EXPECT_NE(dmem().u8(0x003), 7);
}

TEST_F(BufferCommands, SaveTransfersCountBytesThroughTheSegmentTable) {
    audio_cmd_segment(rsp, audio::kSegment << 24, 0x03120000);
    for (std::uint32_t i = 0; i < 7; ++i) {
        dmem().set_u8(0x6A1 + i, static_cast<std::uint8_t>(0x10 + i));
    }
    ram.clear(0x80120000, 0x40);
    set_buffers(0, 0x6A1, 7);
    audio_cmd_save_buffer(rsp, audio::kSaveBuffer << 24, 0x03000010);
    EXPECT_EQ(ram.read_bytes(0x80120010, 8), (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0}));
}

TEST_F(BufferCommands, ZeroCountsTransferNothing) {
    ram.write_bytes(0x80100000, {9, 9, 9, 9});
    fill_buffers();
    dmem().set_u32(layout::kSegmentTable + 4 * 5, 0x00FFFFF0);
    set_buffers(0x600, 0x600, 0);
    audio_cmd_load_buffer(rsp, audio::kLoadBuffer << 24, 0x05FFFFFF);
    audio_cmd_save_buffer(rsp, audio::kSaveBuffer << 24, 0x05FFFFFF);
    audio_cmd_load_codebook(rsp, (audio::kLoadCodebook << 24) | 0, 0x00100000);
    EXPECT_EQ(dmem().u8(0x600), kPattern);
    EXPECT_EQ(dmem().u8(layout::kCodebook), 0);
}

TEST_F(BufferCommands, CodebookLoadsItsByteCountAtTheCodebook) {
    ram.write_bytes(0x80100000, {1, 2, 3, 4, 5});
    audio_cmd_load_codebook(rsp, (audio::kLoadCodebook << 24) | 3, 0x00100000);
    EXPECT_EQ(dmem().u32(layout::kCodebook), 0x01020300u);
}

TEST_F(BufferCommands, SegmentNumberIsTheWholeTopByte) {
    audio_cmd_segment(rsp, audio::kSegment << 24, 0x02ABCDEF);
    EXPECT_EQ(dmem().u32(0x328), 0x00ABCDEFu);
    EXPECT_EQ(segmented_address(rsp, 0x02000010), 0x00ABCDFFu);
    dmem().set_u32(0x3A0, 0x00400000);  // inside the command buffer
    EXPECT_EQ(segmented_address(rsp, 0x20000008), 0x00400008u);
}

struct ParameterCase {
    std::string name;
    audio::Opcodes opcode;
    std::uint32_t w0;
    std::uint32_t w1;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> changed;  // halfword address, new value
};

class ParameterBlock : public BufferCommands, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterBlock, WritesOnlyItsFields) {
    const ParameterCase& c = GetParam();
    dmem().fill(0x360, 0xEE, 0x20);
    const std::uint32_t w0 = (c.opcode << 24) | c.w0;
    if (c.opcode == audio::kSetBuffers) {
        audio_cmd_set_buffers(rsp, w0, c.w1);
    } else if (c.opcode == audio::kSetVolume) {
        audio_cmd_set_volume(rsp, w0, c.w1);
    } else {
        audio_cmd_set_loop(rsp, w0, c.w1);
    }
    for (std::uint32_t a = 0x360; a < 0x380; a += 2) {
        std::uint16_t expected = 0xEEEE;
        for (const auto& [address, value] : c.changed) {
            if (address == a) {
                expected = value;
            }
        }
        EXPECT_EQ(dmem().u16(a), expected) << std::hex << "0x" << a;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ParameterBlock,
    ::testing::Values(
        ParameterCase{
            "set_buffers", audio::kSetBuffers, 0x0040, 0x01000170, {{0x360, 0x600}, {0x362, 0x6C0}, {0x364, 0x170}}},
        ParameterCase{"set_buffers_offset_wraps_to_zero",
                      audio::kSetBuffers,
                      0xFA40,
                      0xFA400000,
                      {{0x360, 0}, {0x362, 0}, {0x364, 0}}},
        ParameterCase{"set_buffers_auxiliary",
                      audio::kSetBuffers,
                      0x080010,
                      0x00200030,
                      {{0x36A, 0x5D0}, {0x36C, 0x5E0}, {0x36E, 0x5F0}}},
        ParameterCase{"set_volume_auxiliary_decides_alone",
                      audio::kSetVolume,
                      0x0E1234,
                      0xABCD5678,
                      {{0x37C, 0x1234}, {0x37E, 0x5678}}},
        ParameterCase{"set_volume_left", audio::kSetVolume, 0x061234, 0, {{0x366, 0x1234}}},
        ParameterCase{"set_volume_right", audio::kSetVolume, 0x041234, 0, {{0x368, 0x1234}}},
        ParameterCase{"set_volume_left_target_and_rate",
                      audio::kSetVolume,
                      0x021234,
                      0x0001F000,
                      {{0x370, 0x1234}, {0x372, 0x0001}, {0x374, 0xF000}}},
        ParameterCase{"set_volume_right_target_and_rate",
                      audio::kSetVolume,
                      0x001234,
                      0xFFFF8000,
                      {{0x376, 0x1234}, {0x378, 0xFFFF}, {0x37A, 0x8000}}},
        ParameterCase{
            "set_loop_overwrites_left_target", audio::kSetLoop, 0, 0x00123456, {{0x370, 0x0012}, {0x372, 0x3456}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BufferCommands, InterleaveAlternatesLeftAndRightSamples) {
    Samples left(16);
    Samples right(16);
    Samples expected;
    for (int i = 0; i < 16; ++i) {
        left[i] = static_cast<std::int16_t>(100 + i);
        right[i] = static_cast<std::int16_t>(-200 - i);
        expected.push_back(left[i]);
        expected.push_back(right[i]);
    }
    write_samples(0x600, left);
    write_samples(0x700, right);
    set_buffers(0, 0x800, 17);  // 17 bytes per channel: two steps
    audio_cmd_interleave(rsp, audio::kInterleave << 24, ((0x600u - 0x5C0) << 16) | (0x700 - 0x5C0));
    EXPECT_EQ(read_samples(0x800, 32), expected);
    for (int k = 0; k < 8; ++k) {  // the last step's channels stay in their registers
        EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[1].e[k]), left[8 + k]) << "lane " << k;
        EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[2].e[k]), right[8 + k]) << "lane " << k;
    }
}

TEST_F(BufferCommands, InterleaveOfAnUnalignedChannelTakesOnlyTheBytesUpToItsBlockEnd) {
    write_samples(0x600, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    write_samples(0x700, {0, 0, 0, 0, 0, 0, 0, 0});
    rsp.vu.v[1].e.fill(0x7777);  // what the left register held before
    set_buffers(0, 0x800, 16);
    audio_cmd_interleave(rsp, audio::kInterleave << 24, ((0x608u - 0x5C0) << 16) | (0x700 - 0x5C0));
    const Samples out = read_samples(0x800, 16);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[6], 8);
    EXPECT_EQ(out[8], 0x7777) << "bytes past the block end are not fresh";
}

TEST_F(BufferCommands, MixerAddsTheScaledSourceWithSaturation) {
    const Samples destination{0, 1000, -1000, 30000, -30000, 32767, -32768, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    const Samples source{0, 500, 500, 30000, -30000, -32768, -32768, 1, -7, 9, 11, 13, 15, 17, 19, 21};
    const std::int16_t gains[] = {0x4000, 0x7FFF, -0x8000, 0};
    for (const std::int16_t gain : gains) {
        write_samples(0x600, destination);
        write_samples(0x700, source);
        set_buffers(0, 0, 16);  // 16 bytes still mix 32
        audio_cmd_mixer(rsp, (audio::kMixer << 24) | static_cast<std::uint16_t>(gain),
                        ((0x700u - 0x5C0) << 16) | (0x600 - 0x5C0));
        Samples expected(16);
        for (int i = 0; i < 16; ++i) {
            expected[i] = saturate16(
                (2 * destination[i] * std::int64_t{kMixerKeep} + 2 * source[i] * std::int64_t{gain} + 0x8000) >> 16);
        }
        EXPECT_EQ(read_samples(0x600, 16), expected) << "gain " << gain;
        // The registers keep the last step's two mixed blocks and the two source blocks, in lane order.
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[4].e[k]), expected[k]) << "gain " << gain << " lane " << k;
            EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[5].e[k]), expected[8 + k]) << "gain " << gain;
            EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[6].e[k]), source[k]) << "gain " << gain;
            EXPECT_EQ(static_cast<std::int16_t>(rsp.vu.v[7].e[k]), source[8 + k]) << "gain " << gain;
        }
    }
}

}  // namespace buffer_commands_test
