// Two-pole recursive filter with a gain, eight samples at a time: the low-pass stage of the reverb.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "vector_rows.h"

namespace audio_rsp {
namespace {

constexpr int kScalars = 1;  // element 0 the gain, 1 the output scale 4, 2 the row scale gain << 2
constexpr int kPrevious = 4;
constexpr int kInput = 5;
constexpr int kOut = 7;
constexpr int kHigh = 9;
constexpr int kMid = 10;
constexpr int kRowA = 16;
constexpr int kRowB = 17;
constexpr int kRowBScaled = 24;
constexpr int kShifted = 24;  // the shifted copies of the scaled row live in 25..31

constexpr std::uint32_t kStateBytes = 8;

}  // namespace

void audio_cmd_pole_filter(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    std::uint32_t input = dmem.u16(layout::kInputBuffer);
    std::uint32_t out = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    if (n == 0) {
        return;
    }
    const std::uint32_t state_address = segmented_address(rsp, w1);
    if (entry == HandlerEntry::full) {
        if (audio_flags(w0) & kFlagInit) {
            dmem.fill(layout::kStateArea, 0, kStateBytes);
        } else {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, state_address, kStateBytes - 1);
        }
    }
    // The state's third and fourth samples (the two previous outputs) land in elements 6 and 7.
    ldv(vu, dmem, kPrevious, 8, layout::kStateArea);

    const std::uint32_t gain = w0 & 0xFFFF;
    mtc2(vu, kScalars, 0, gain);
    mtc2(vu, kScalars, 1, 4);
    mtc2(vu, kScalars, 2, (gain << 2) & 0xFFFF);

    load_row(rsp, kRowA, layout::kCodebook);
    load_row(rsp, kRowB, layout::kCodebook + 16);
    vmudm(vu, kRowBScaled, kRowB, kScalars, 8 + 2);
    // The scaled row replaces the loaded one, so a second filter without a fresh load scales again.
    store_row(rsp, kRowBScaled, layout::kCodebook + 16);
    build_shifted_rows(vu, kRowBScaled, kShifted);

    const RecursionRegisters recursion{kRowA, kRowB, kShifted, kScalars, 8 + 0, kScalars, 8 + 1, kHigh, kMid};
    for (; n > 0; n -= 16, input += 16, out += 16) {
        load_row(rsp, kInput, input);
        recursion_group(vu, recursion, kPrevious, kInput, kOut);
        store_row(rsp, kOut, out);
        vu.v[kPrevious] = vu.v[kOut];
    }
    rsp_dma_dmem_to_rdram(rsp, out - kStateBytes, state_address, kStateBytes - 1);
}

}  // namespace audio_rsp
