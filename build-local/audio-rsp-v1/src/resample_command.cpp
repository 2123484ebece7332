// Resampling with 4-tap interpolation: each output is the dot product of four input samples around
// a running position with the coefficient row its fraction selects; eight outputs per step. The
// position, the window and the alignment of the input tail are saved so the next call continues the
// same stream without a seam.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"

namespace audio_rsp {
namespace {

constexpr int kD40 = 1;
constexpr int kD50 = 2;
constexpr int kD60 = 3;
constexpr int kLaneRows[4] = {4, 5, 6, 7};  // D70, D80, D90, DA0
constexpr int kScalars = 8;                 // elements: pitch, fraction, base, phase scale, table base
constexpr int kPitch = 8 + 0;
constexpr int kFraction = 8 + 1;
constexpr int kBase = 8 + 2;
constexpr int kPhaseScale = 8 + 3;
constexpr int kTableBase = 8 + 4;
constexpr int kFirstStepRow = 9;  // D40 - 2 * D50
constexpr int kInteger = 10;
constexpr int kFractions = 11;
constexpr int kInputAddresses = 12;
constexpr int kTableAddresses = 13;
constexpr int kScratch = 14;
constexpr int kSamples[4] = {16, 17, 18, 19};
constexpr int kCoefficients[4] = {20, 21, 22, 23};
constexpr int kSums[4] = {24, 25, 26, 27};
constexpr int kOut = 28;

constexpr std::uint32_t kStateBytes = 32;
constexpr std::uint32_t kStateFraction = layout::kStateArea + 8;
constexpr std::uint32_t kStateWrapStep = layout::kStateArea + 10;
constexpr std::uint32_t kStateTail = layout::kStateArea + 16;

// Input and coefficient-row addresses of the eight lanes from their integer positions and fractions.
void store_addresses(AudioRsp& rsp) {
    RspVectorUnit& vu = rsp.vu;
    vmudn(vu, kScratch, kD50, kScalars, kBase);
    vmadn(vu, kInputAddresses, kInteger, kD60, 8 + 2);
    vmudl(vu, kScratch, kFractions, kScalars, kPhaseScale);
    vmudn(vu, kScratch, kScratch, kD60, 8 + 4);
    vmadn(vu, kTableAddresses, kD50, kScalars, kTableBase);
    sqv(vu, rsp.dmem, kInputAddresses, layout::kResampleInputAddresses);
    sqv(vu, rsp.dmem, kTableAddresses, layout::kResampleTableAddresses);
}

void first_positions(AudioRsp& rsp) {
    RspVectorUnit& vu = rsp.vu;
    vsub(vu, kFirstStepRow, kD40, kD50, 0);
    vsub(vu, kFirstStepRow, kFirstStepRow, kD50, 0);
    vmudm(vu, kScratch, kD50, kScalars, kFraction);
    vmadm(vu, kInteger, kFirstStepRow, kScalars, kPitch);
    vmadn(vu, kFractions, kD50, kD60, 8 + 0);
}

// The next step continues from the last lane of the current one.
void next_positions(AudioRsp& rsp) {
    RspVectorUnit& vu = rsp.vu;
    vmudm(vu, kScratch, kD50, kFractions, 8 + 7);
    vmadh(vu, kScratch, kD50, kInteger, 8 + 7);
    vmadm(vu, kInteger, kD40, kScalars, kPitch);
    vmadn(vu, kFractions, kD50, kD60, 8 + 0);
}

void resample_step(AudioRsp& rsp, std::uint32_t out) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    std::uint32_t input_address[kLanes];
    std::uint32_t table_address[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        input_address[k] = dmem.u16(layout::kResampleInputAddresses + 2 * static_cast<std::uint32_t>(k));
        table_address[k] = dmem.u16(layout::kResampleTableAddresses + 2 * static_cast<std::uint32_t>(k));
    }
    // Outputs k and k + 4 share a register: one in the lower, one in the upper four elements.
    for (int k = 0; k < 4; ++k) {
        ldv_pair(vu, dmem, kSamples[k], input_address[k], input_address[k + 4]);
        ldv_pair(vu, dmem, kCoefficients[k], table_address[k], table_address[k + 4]);
    }
    next_positions(rsp);
    store_addresses(rsp);
    for (int k = 0; k < 4; ++k) {
        vmulf(vu, kSums[k], kSamples[k], kCoefficients[k], 0);
        vadd(vu, kSums[k], kSums[k], kSums[k], 3);
        vadd(vu, kSums[k], kSums[k], kSums[k], 6);
    }
    vmudn(vu, kOut, kLaneRows[0], kSums[0], 4);
    for (int k = 1; k < 4; ++k) {
        vmadn(vu, kOut, kLaneRows[k], kSums[k], 4);
    }
    sqv(vu, dmem, kOut, out);
}

void copy_dmem(const Dmem& dmem, std::uint32_t destination, std::uint32_t source, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        dmem.set_u8(destination + i, dmem.u8(source + i));
    }
}

}  // namespace

void audio_cmd_resample(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const std::uint32_t input = dmem.u16(layout::kInputBuffer);
    std::uint32_t out = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t flags = audio_flags(w0);

    dmem.set_u32(layout::kResampleStateAddress, segmented_address(rsp, w1));
    if (entry == HandlerEntry::full) {
        if (flags & kFlagInit) {
            dmem.set_u16(kStateFraction, 0);
            dmem.fill(layout::kStateArea, 0, 8);
        } else {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, dmem.u32(layout::kResampleStateAddress), kStateBytes - 1);
        }
    }

    std::uint32_t read_start = input;
    if (flags & kFlagWrap) {
        copy_dmem(dmem, input - 16, kStateTail, 16);
        read_start = input - dmem.u16(kStateWrapStep);
    }
    copy_dmem(dmem, read_start - 8, layout::kStateArea, 8);

    lqv(vu, dmem, kD40, 0, layout::kRowD40);
    lqv(vu, dmem, kD50, 0, layout::kRowD50);
    lqv(vu, dmem, kD60, 0, layout::kRowD60);
    lqv(vu, dmem, kLaneRows[0], 0, layout::kRowD70);
    lqv(vu, dmem, kLaneRows[1], 0, layout::kRowD80);
    lqv(vu, dmem, kLaneRows[2], 0, layout::kRowD90);
    lqv(vu, dmem, kLaneRows[3], 0, layout::kRowDA0);
    mtc2(vu, kScalars, kPitch - 8, w0 & 0xFFFF);
    mtc2(vu, kScalars, kFraction - 8, dmem.u16(kStateFraction));
    mtc2(vu, kScalars, kBase - 8, (read_start - 8) & 0xFFFF);
    mtc2(vu, kScalars, kPhaseScale - 8, 0x40);
    mtc2(vu, kScalars, kTableBase - 8, layout::kResampleTable);

    first_positions(rsp);
    store_addresses(rsp);
    resample_step(rsp, out);
    for (n -= 16; n > 0; n -= 16) {
        out += 16;
        resample_step(rsp, out);
    }

    // The window of the next output, its fraction, and the 16-byte input block that holds the
    // window's end, with how far into that block the next call's read start lies.
    const std::uint32_t window = vu.v[kInputAddresses].e[0];
    copy_dmem(dmem, layout::kStateArea, window, 8);
    dmem.set_u16(kStateFraction, vu.v[kFractions].e[0]);
    const std::uint32_t misalignment = (window + 8 - input) & 15;
    dmem.set_u16(kStateWrapStep, static_cast<std::uint16_t>(misalignment != 0 ? 16 - misalignment : 0));
    copy_dmem(dmem, kStateTail, window + 8 - misalignment, 16);
    rsp_dma_dmem_to_rdram(rsp, layout::kStateArea, dmem.u32(layout::kResampleStateAddress), kStateBytes - 1);
}

}  // namespace audio_rsp
