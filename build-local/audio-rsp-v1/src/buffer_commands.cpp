// The simple commands: transfers, DMEM clears and copies, the segment table and the parameter block.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"

namespace audio_rsp {
namespace {

std::uint32_t low16(std::uint32_t word) { return word & 0xFFFF; }
std::uint32_t high16(std::uint32_t word) { return word >> 16; }
std::int32_t count_of(const AudioRsp& rsp) { return rsp.dmem.u16(layout::kCount); }

}  // namespace

void audio_cmd_no_operation(AudioRsp&, std::uint32_t, std::uint32_t) {}

void audio_cmd_clear_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    std::uint32_t address = buffer_address(low16(w0));
    for (std::int32_t n = static_cast<std::int32_t>(low16(w1)); n > 0; n -= 16, address += 16) {
        rsp.dmem.fill(address, 0, 16);
    }
}

void audio_cmd_load_buffer(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    const std::int32_t n = count_of(rsp);
    if (n != 0) {
        rsp_dma_rdram_to_dmem(rsp, rsp.dmem.u16(layout::kInputBuffer), segmented_address(rsp, w1), n - 1);
    }
}

void audio_cmd_save_buffer(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    const std::int32_t n = count_of(rsp);
    if (n != 0) {
        rsp_dma_dmem_to_rdram(rsp, rsp.dmem.u16(layout::kOutputBuffer), segmented_address(rsp, w1), n - 1);
    }
}

void audio_cmd_load_codebook(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    rsp_dma_rdram_to_dmem(rsp, layout::kCodebook, segmented_address(rsp, w1), static_cast<std::int32_t>(low16(w0)) - 1);
}

void audio_cmd_segment(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    rsp.dmem.set_u32(layout::kSegmentTable + 4 * (w1 >> 24), w1 & 0xFFFFFF);
}

void audio_cmd_set_buffers(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    const Dmem& dmem = rsp.dmem;
    const auto address = [](std::uint32_t offset) { return static_cast<std::uint16_t>(buffer_address(offset)); };
    if (audio_flags(w0) & kFlagAuxiliary) {
        dmem.set_u16(layout::kAuxDryRight, address(low16(w0)));
        dmem.set_u16(layout::kWetLeft, address(high16(w1)));
        dmem.set_u16(layout::kWetRight, address(low16(w1)));
    } else {
        dmem.set_u16(layout::kInputBuffer, address(low16(w0)));
        dmem.set_u16(layout::kOutputBuffer, address(high16(w1)));
        dmem.set_u16(layout::kCount, static_cast<std::uint16_t>(low16(w1)));
    }
}

void audio_cmd_set_volume(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    const Dmem& dmem = rsp.dmem;
    const std::uint32_t flags = audio_flags(w0);
    const auto value = static_cast<std::uint16_t>(low16(w0));
    if (flags & kFlagAuxiliary) {
        dmem.set_u16(layout::kDryGain, value);
        dmem.set_u16(layout::kWetGain, static_cast<std::uint16_t>(low16(w1)));
    } else if (flags & kFlagVolume) {
        dmem.set_u16((flags & kFlagLeft) ? layout::kLeftVolume : layout::kRightVolume, value);
    } else if (flags & kFlagLeft) {
        dmem.set_u16(layout::kLeftTarget, value);
        dmem.set_u32(layout::kLeftRate, w1);
    } else {
        dmem.set_u16(layout::kRightTarget, value);
        dmem.set_u32(layout::kRightRate, w1);
    }
}

// Steps of 16 bytes, each read whole before it is written: with overlapping ranges a later step
// sees what an earlier one wrote.
void audio_cmd_move_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    std::uint32_t source = buffer_address(low16(w0));
    std::uint32_t destination = buffer_address(high16(w1));
    for (std::int32_t n = static_cast<std::int32_t>(low16(w1)); n > 0; n -= 16, source += 16, destination += 16) {
        std::uint8_t step[16];
        for (std::uint32_t i = 0; i < 16; ++i) {
            step[i] = rsp.dmem.u8(source + i);
        }
        for (std::uint32_t i = 0; i < 16; ++i) {
            rsp.dmem.set_u8(destination + i, step[i]);
        }
    }
}

void audio_cmd_set_loop(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    rsp.dmem.set_u32(layout::kLoopStateAddress, segmented_address(rsp, w1));
}

void audio_cmd_interleave(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    constexpr int kLeft = 1;
    constexpr int kRight = 2;
    std::uint32_t left = buffer_address(high16(w1));
    std::uint32_t right = buffer_address(low16(w1));
    std::uint32_t out = rsp.dmem.u16(layout::kOutputBuffer);
    for (std::int32_t n = count_of(rsp); n > 0; n -= 16, left += 16, right += 16, out += 32) {
        lqv(rsp.vu, rsp.dmem, kLeft, 0, left);
        lqv(rsp.vu, rsp.dmem, kRight, 0, right);
        for (int k = 0; k < kLanes; ++k) {
            rsp.dmem.set_u16(out + 4 * static_cast<std::uint32_t>(k), rsp.vu.v[kLeft].e[k]);
            rsp.dmem.set_u16(out + 4 * static_cast<std::uint32_t>(k) + 2, rsp.vu.v[kRight].e[k]);
        }
    }
}

void audio_cmd_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    constexpr int kConstants = 0;
    constexpr int kGain = 3;
    constexpr int kDestination[2] = {4, 5};
    constexpr int kSource[2] = {6, 7};
    constexpr int kConstant6 = 8 + 6;
    RspVectorUnit& vu = rsp.vu;
    lqv(vu, rsp.dmem, kConstants, 0, layout::kConstantVector);
    mtc2(vu, kGain, 0, low16(w0));
    std::uint32_t source = buffer_address(high16(w1));
    std::uint32_t destination = buffer_address(low16(w1));
    for (std::int32_t n = count_of(rsp); n > 0; n -= 32, source += 32, destination += 32) {
        for (int half = 0; half < 2; ++half) {
            lqv(vu, rsp.dmem, kDestination[half], 0, destination + 16u * static_cast<std::uint32_t>(half));
            lqv(vu, rsp.dmem, kSource[half], 0, source + 16u * static_cast<std::uint32_t>(half));
        }
        for (int half = 0; half < 2; ++half) {
            vmulf(vu, kDestination[half], kDestination[half], kConstants, kConstant6);
            vmacf(vu, kDestination[half], kSource[half], kGain, 8);
            sqv(vu, rsp.dmem, kDestination[half], destination + 16u * static_cast<std::uint32_t>(half));
        }
    }
}

}  // namespace audio_rsp
