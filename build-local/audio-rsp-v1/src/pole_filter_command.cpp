// Two-pole recursive filter with a gain, eight samples at a time: the low-pass stage of the reverb.
// The group loop works on register values in locals; the register file and the accumulator are
// written once at the end, as the microcode's instructions leave them.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/vector_recursion.h"

namespace audio_rsp {
// The command's registers and helpers, in a namespace of its own: its neighbours name theirs alike.
namespace pole_filter_command {

constexpr int kScalars = 1;  // element 0 the gain, 1 the output scale 4, 2 the row scale gain << 2
constexpr int kGain = 8 + 0;
constexpr int kOutputScale = 8 + 1;
constexpr int kRowScale = 8 + 2;
constexpr int kPrevious = 4;
constexpr int kInput = 5;
constexpr int kOut = 7;
constexpr int kHigh = 9;
constexpr int kMid = 10;
constexpr int kRowA = 16;
constexpr int kRowB = 17;
constexpr int kRowBScaled = 24;  // its shifted copies live in 25..31

constexpr std::uint32_t kStateBytes = 8;

}  // namespace pole_filter_command

void audio_cmd_pole_filter(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace pole_filter_command;
    using vu_detail::load;
    using vu_detail::select;
    using vu_detail::store;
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
        if (audio::Flags::get(w0) & audio::kFlagInit) {
            dmem.fill(layout::kStateArea, 0, kStateBytes);
        } else {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, state_address, kStateBytes - 1);
        }
    }
    // The state's third and fourth samples (the two previous outputs) land in elements 6 and 7.
    ldv(vu, dmem, kPrevious, 8, layout::kStateArea);

    const std::uint32_t gain = audio::PoleFilter::Gain::get(w0);
    mtc2(vu, kScalars, 0, gain);
    mtc2(vu, kScalars, 1, 4);
    mtc2(vu, kScalars, 2, (gain << 2) & 0xFFFF);

    ldv_pair(vu, dmem, kRowA, layout::kCodebook, layout::kCodebook + 8);
    ldv_pair(vu, dmem, kRowB, layout::kCodebook + 16, layout::kCodebook + 24);
    vmudm(vu, kRowBScaled, kRowB, kScalars, kRowScale);
    // The scaled row replaces the loaded one, so a second filter without a fresh load scales again.
    sdv_pair_value(dmem, load(vu.v[kRowBScaled]), layout::kCodebook + 16, layout::kCodebook + 24);
    store_shifted_rows(vu, load(vu.v[kRowBScaled]), kRowBScaled);

    const __m128i scalars = load(vu.v[kScalars]);
    const Recursion recursion = recursion_terms(load(vu.v[kRowA]), load(vu.v[kRowB]), load(vu.v[kRowBScaled]),
                                                select(scalars, kGain), select(scalars, kOutputScale));
    __m128i previous = load(vu.v[kPrevious]);
    __m128i samples = load(vu.v[kInput]);
    RecursionGroup group{};
    for (; n > 0; n -= 16, input += 16, out += 16) {
        samples = ldv_pair_value(dmem, input, input + 8);
        group = recursion_group(recursion, previous, samples);
        sdv_pair_value(dmem, group.out, out, out + 8);
        previous = group.out;
    }

    store(vu.v[kInput], samples);
    store(vu.v[kPrevious], previous);
    store(vu.v[kHigh], group.high());
    store(vu.v[kMid], group.mid());
    // The accumulator as the last group's scaling left it.
    vmudn(vu, kOut, kMid, kScalars, kOutputScale);
    vmadh(vu, kOut, kHigh, kScalars, kOutputScale);
    rsp_dma_dmem_to_rdram(rsp, out - kStateBytes, state_address, kStateBytes - 1);
}

}  // namespace audio_rsp
