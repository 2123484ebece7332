// The sample loader: setting a wave table, reset, the 16-bit and ADPCM pulls with their loops and
// the silence past a sample's end, and requests longer than a DMA buffer split into pieces that
// each fit one. The stand-in DMA callback serves the bytes where they lie in RAM.
#include "game/section00/sample_decoder.h"

#include "game/section00/audio_dma_cache.h"
#include "game/section00/audio_heap.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::Commands;
using section00_test::phys;

constexpr std::uint32_t kLoader = 0x80350000;
constexpr std::uint32_t kWave = 0x80350100;
constexpr std::uint32_t kLoop = 0x80350200;
constexpr std::uint32_t kCodebook = 0x80350300;
constexpr std::uint32_t kDecodeOffset = 0x80350400;
constexpr std::uint32_t kData = 0x80500000;

class SampleDecoderTest : public section00_test::SynthTest {
protected:
    SampleDecoderTest() {
        call(velm_audio_heap_init, {kHeap, kHeapBlock, kHeapLength});
        call(velm_audio_decoder_new, {kLoader, kDmaSetup, kHeap});
        // Requests as the callback saw them.
        stand_in(kDmaCallback, [this](std::uint8_t*, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            requests.emplace_back(args.u32(0), args.u32(1));
            guest_return(ctx, args.u32(0) & 0x1FFFFFFF);
        });
        mem.set_u32(kDmaBufferSize, 0x400);
        ram.write_words(kCodebook, {2, 4});
        for (std::uint32_t i = 0; i < 32; i += 4) {
            mem.set_u32(kLoop + 12 + i, 0x01020304u * (i + 1));
        }
        mem.set_s16(kDecodeOffset, 0x140);
    }
    velm_audio_load_filter loader() const { return velm_audio_load_filter{mem, kLoader}; }
    void set_wave(std::uint32_t data, std::int32_t length, std::uint8_t kind, std::uint32_t loop) {
        ram.write_words(kWave, {data, static_cast<std::uint32_t>(length), std::uint32_t{kind} << 24, loop, kCodebook});
        call(velm_audio_decoder_param, {kLoader, kParamSetWaveTable, kWave});
        call(velm_audio_decoder_param, {kLoader, kParamReset, 0});
    }
    Commands pull(std::int32_t count) {
        const velm_audio_filter header{mem, kLoader};
        const std::uint32_t end = call()
                                      .arg(kLoader)
                                      .arg(kDecodeOffset)
                                      .arg(static_cast<std::uint32_t>(count))
                                      .arg(0u)
                                      .arg(kCommands)
                                      .call_at(header.pull_handler)
                                      .v0();
        return commands(kCommands, end);
    }
    std::int16_t offset() const { return mem.s16(kDecodeOffset); }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> requests;
};

TEST_F(SampleDecoderTest, AnAdpcmWaveTableSetsItsPullItsCodebookAndItsLoop) {
    ram.write_words(kLoop, {16, 48, 3});
    set_wave(kData, 1000, kWaveAdpcm, kLoop);
    const velm_audio_load_filter l = loader();
    EXPECT_EQ(l.pull_handler, fn::velm_audio_adpcm_pull);
    // The length is cut to whole 9-byte frames in the table itself.
    EXPECT_EQ(mem.s32(kWave + 4), 999);
    EXPECT_EQ(l.codebook_size, 2 * 4 * 16);
    EXPECT_EQ(l.loop_start, 16);
    EXPECT_EQ(l.loop_end, 48);
    EXPECT_EQ(l.loop_count, 3);
    EXPECT_EQ(ram.read_words(l.loop_state, 8), ram.read_words(kLoop + 12, 8));
    EXPECT_EQ(l.cartridge_address, kData);
    EXPECT_EQ(l.first, 1u);
}

TEST_F(SampleDecoderTest, ASixteenBitWaveTableWithoutLoopClearsTheLoop) {
    ram.write_words(kLoop, {16, 48, 3});
    set_wave(kData, 1000, kWaveAdpcm, kLoop);
    set_wave(kData + 0x100, 1000, kWaveRaw16, 0);
    const velm_audio_load_filter l = loader();
    EXPECT_EQ(l.pull_handler, fn::velm_audio_raw16_pull);
    EXPECT_EQ(mem.s32(kWave + 4), 1000);
    EXPECT_EQ(l.loop_start, 0);
    EXPECT_EQ(l.loop_end, 0);
    EXPECT_EQ(l.loop_count, 0);
    EXPECT_EQ(l.cartridge_address, kData + 0x100);
}

TEST_F(SampleDecoderTest, ASixteenBitPullLoadsFromTheEightByteBoundaryBelowItsBytes) {
    set_wave(kData + 4, 0x1000, kWaveRaw16, 0);
    EXPECT_EQ(pull(100), (Commands{{0x08000140, 208}, {0x04000000, phys(kData)}}));
    EXPECT_EQ(offset(), 0x144);
    EXPECT_EQ(loader().position, 100);
    EXPECT_EQ(loader().cartridge_address, kData + 4 + 200);
}

TEST_F(SampleDecoderTest, WhatLiesPastTheEndOfASampleIsSilence) {
    set_wave(kData, 200, kWaveRaw16, 0);
    // Ending exactly at the end: nothing cleared.
    EXPECT_EQ(pull(100), (Commands{{0x08000140, 208}, {0x04000000, phys(kData)}}));
    set_wave(kData, 190, kWaveRaw16, 0);
    // 10 bytes past the end: 190 loaded (192 with the tail), the 10 after them cleared.
    EXPECT_EQ(pull(100), (Commands{{0x08000140, 192}, {0x04000000, phys(kData)}, {0x020001FE, 10}}));
    // Wholly past the end: only silence.
    EXPECT_EQ(pull(100), (Commands{{0x02000140, 200}}));
}

TEST_F(SampleDecoderTest, AnAdpcmPullInsideAFrameDecodesOnlyTheFramesItStillNeeds) {
    set_wave(kData, 0x900, kWaveAdpcm, 0);
    const velm_audio_load_filter l = loader();
    l.frame_used = 5;
    l.position = 100;
    l.first = 0;
    l.cartridge_address = kData + 3;
    // 11 samples are left in the frame: 9 more need one frame of 9 bytes; the samples asked for
    // begin 10 bytes into the decoder's output.
    EXPECT_EQ(pull(20), (Commands{{0x0B000080, phys(kCodebook + 8)},
                                  {0x08000000, 16},
                                  {0x04000000, phys(kData)},
                                  {0x08000003, 0x01400020},
                                  {0x01000000, phys(l.state)}}));
    EXPECT_EQ(offset(), 0x14A);
    EXPECT_EQ(l.frame_used, 9);
    EXPECT_EQ(l.position, 120);
    EXPECT_EQ(l.cartridge_address, kData + 12);
}

TEST_F(SampleDecoderTest, AnAdpcmLoopPassCarriesTheLoopFlagAndTheFirstDecodeOnlyTheFirstFlag) {
    ram.write_words(kLoop, {16, 48, 0xFFFFFFFF});
    set_wave(kData, 0x900, kWaveAdpcm, kLoop);
    const velm_audio_load_filter l = loader();
    EXPECT_EQ(pull(64), (Commands{{0x0B000080, phys(kCodebook + 8)},
                                  {0x08000000, 0x20},
                                  {0x04000000, phys(kData)},
                                  {0x08000000, 0x01400060},
                                  {0x01010000, phys(l.state)},
                                  {0x0F000000, phys(l.loop_state)},
                                  {0x08000000, 0x01E00000},
                                  {0x01020000, phys(l.state)},
                                  {0x0A0001E0, 0x01C00020}}));
    EXPECT_EQ(offset(), 0x160);
    EXPECT_EQ(l.position, 32);
    // For ever: the count stays.
    EXPECT_EQ(l.loop_count, -1);
    EXPECT_EQ(l.cartridge_address, kData + 18);
}

TEST_F(SampleDecoderTest, ACountedLoopEndsAfterItsPasses) {
    ram.write_words(kLoop, {10, 30, 3});
    set_wave(kData, 0x1000, kWaveRaw16, kLoop);
    const velm_audio_load_filter l = loader();
    l.position = 20;
    l.cartridge_address = kData + 40;
    std::vector<std::int32_t> counts;
    for (int i = 0; i < 3; ++i) {
        pull(30);
        counts.push_back(l.loop_count);
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 0, 0}));
    // The third pull ran straight on from the loop's middle.
    EXPECT_EQ(l.position, 20 + 30);
}

TEST_F(SampleDecoderTest, ARequestLongerThanADmaBufferIsFetchedInPiecesThatEachFitOne) {
    mem.set_u32(kDmaBufferSize, 64);
    set_wave(kData + 4, 0x1000, kWaveRaw16, 0);
    // 200 bytes in pieces of 56: each further piece goes to the next 8-byte boundary and is moved
    // down behind the one before it.
    EXPECT_EQ(pull(100), (Commands{{0x08000140, 0x40},
                                   {0x04000000, phys(kData)},
                                   {0x08000180, 0x40},
                                   {0x04000000, phys(kData + 0x38)},
                                   {0x0A000184, 0x017C0038},
                                   {0x080001B8, 0x40},
                                   {0x04000000, phys(kData + 0x70)},
                                   {0x0A0001BC, 0x01B40038},
                                   {0x080001F0, 0x28},
                                   {0x04000000, phys(kData + 0xA8)},
                                   {0x0A0001F4, 0x01EC0020}}));
    EXPECT_EQ(requests, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                            {kData + 4, 56}, {kData + 60, 56}, {kData + 116, 56}, {kData + 172, 32}}));
    EXPECT_EQ(offset(), 0x144);
}

// What the microcode makes of loads, moves and their buffer settings, to follow where bytes land.
std::vector<std::uint8_t> run_transfers(const GuestMemory& mem, const Commands& list) {
    std::vector<std::uint8_t> dmem(0x1000);
    std::uint32_t input = 0;
    std::uint32_t count = 0;
    for (const auto& command : list) {
        const std::uint32_t opcode = command.w0 >> 24;
        if (opcode == 8) {
            input = command.w0 & 0xFFFF;
            count = command.w1 & 0xFFFF;
        } else if (opcode == 4) {
            // The RSP's DMA moves whole 8-byte units between 8-byte aligned addresses.
            const std::uint32_t from = 0x80000000 | (command.w1 & ~7u);
            for (std::uint32_t i = 0; i < ((count + 7) & ~7u); ++i) {
                dmem[((input & ~7u) + i) & 0xFFF] = mem.u8(from + i);
            }
        } else if (opcode == 10) {
            std::uint32_t source = command.w0 & 0xFFFF;
            std::uint32_t destination = command.w1 >> 16;
            for (std::int32_t n = static_cast<std::int32_t>(command.w1 & 0xFFFF); n > 0; n -= 16) {
                std::uint8_t step[16];
                for (std::uint32_t i = 0; i < 16; ++i) {
                    step[i] = dmem[(source + i) & 0xFFF];
                }
                for (std::uint32_t i = 0; i < 16; ++i) {
                    dmem[(destination + i) & 0xFFF] = step[i];
                }
                source += 16;
                destination += 16;
            }
        }
    }
    return dmem;
}

TEST_F(SampleDecoderTest, ASplitRequestLandsInOnePieceWhereverTheBuffersLie) {
    mem.set_u32(kDmaBufferSize, 64);
    for (std::uint32_t i = 0; i < 0x200; ++i) {
        mem.set_u8(kData + i, static_cast<std::uint8_t>(i * 13 + 7));
    }
    // Each request is served from a copy of its own, a different distance past an 8-byte boundary,
    // with other bytes around it, as separate cache buffers would be.
    std::uint32_t served = 0;
    stand_in(kDmaCallback, [this, &served](std::uint8_t*, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const std::uint32_t copy = 0x80610000 + 0x200 * served + (served * 3 + 1) % 8;
        for (std::uint32_t i = 0; i < 0x1F0; ++i) {
            mem.set_u8(copy - 8 + i, 0xEE);
        }
        for (std::uint32_t i = 0; i < args.u32(1); ++i) {
            mem.set_u8(copy + i, mem.u8(args.u32(0) + i));
        }
        ++served;
        guest_return(ctx, copy & 0x1FFFFFFF);
    });
    set_wave(kData + 2, 0x1000, kWaveRaw16, 0);
    const std::vector<std::uint8_t> dmem = run_transfers(mem, pull(100));
    EXPECT_EQ(served, 4u);
    const auto start = static_cast<std::uint32_t>(offset());
    for (std::uint32_t i = 0; i < 200; ++i) {
        ASSERT_EQ(dmem[start + i], mem.u8(kData + 2 + i)) << "byte " << i;
    }
}

}  // namespace
