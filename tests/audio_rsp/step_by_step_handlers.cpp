// The instruction sequences of the resampler and the envelope mixer, one register operation at a
// time; see the header.
#include "step_by_step_handlers.h"

#include "audio_rsp/dmem_layout.h"

namespace audio_rsp_test {

using namespace audio_rsp;

namespace resample_steps {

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

}  // namespace resample_steps

namespace envelope_steps {

constexpr int kConstants = 0;
constexpr int kD50 = 1;
constexpr int kWeights = 2;  // DB0
constexpr int kParams = 3;   // target L, rate L int, rate L frac, target R, rate R int, rate R frac, dry, wet
constexpr int kInput = 8;
constexpr int kDryVolume = 13;
constexpr int kWetVolume = 14;
constexpr int kScratch = 15;
constexpr int kStartInteger = 16;
constexpr int kStartFraction = 17;
constexpr int kNextInteger = 18;
constexpr int kNextFraction = 19;
constexpr int kDeltaInteger = 20;
constexpr int kDeltaFraction = 21;
constexpr int kConstant6 = 8 + 6;
constexpr int kDryGain = 8 + 6;
constexpr int kWetGain = 8 + 7;

constexpr std::uint32_t kStateBytes = 80;
constexpr std::uint32_t kLeftIntegers = layout::kStateArea;
constexpr std::uint32_t kLeftFractions = layout::kStateArea + 16;
constexpr std::uint32_t kRightIntegers = layout::kStateArea + 32;
constexpr std::uint32_t kRightFractions = layout::kStateArea + 48;
constexpr std::uint32_t kStateParams = layout::kStateArea + 64;

struct Side {
    int integer;  // volume registers
    int fraction;
    int dry;  // buffer registers
    int wet;
    int target;  // elements of the parameter register
    int rate_integer;
    int rate_fraction;
    std::uint32_t start_volume;  // DMEM address of the init volume
};

constexpr Side kLeft{4, 5, 9, 10, 8 + 0, 8 + 1, 8 + 2, layout::kLeftVolume};
constexpr Side kRight{6, 7, 11, 12, 8 + 3, 8 + 4, 8 + 5, layout::kRightVolume};

// volume = volume * rate >> 16 on 16.16 values, from the four partial products.
void multiply_by_rate(RspVectorUnit& vu, const Side& side, int integer_in, int fraction_in, int integer_out,
                      int fraction_out) {
    vmudl(vu, kScratch, fraction_in, kParams, side.rate_fraction);
    vmadm(vu, kScratch, integer_in, kParams, side.rate_fraction);
    vmadn(vu, fraction_out, fraction_in, kParams, side.rate_integer);
    vmadh(vu, integer_out, integer_in, kParams, side.rate_integer);
}

void advance(RspVectorUnit& vu, const Side& side) {
    multiply_by_rate(vu, side, side.integer, side.fraction, side.integer, side.fraction);
}

// A falling ramp stops at the target from above (signed), a rising one from below (unsigned).
void limit(RspVectorUnit& vu, const Side& side, bool ramps_up) {
    if (ramps_up) {
        vcl(vu, side.integer, side.integer, kParams, side.target);
    } else {
        vge(vu, side.integer, side.integer, kParams, side.target);
    }
}

// The first group's volumes run from the start volume towards one rate step further across the
// eight lanes, weighted by DB0.
void start_ramp(AudioRsp& rsp, const Side& side) {
    RspVectorUnit& vu = rsp.vu;
    const std::uint16_t volume = rsp.dmem.u16(side.start_volume);
    for (int k = 0; k < kLanes; ++k) {
        mtc2(vu, kStartInteger, k, volume);
    }
    vxor(vu, kStartFraction, kStartFraction, kStartFraction, 0);
    multiply_by_rate(vu, side, kStartInteger, kStartFraction, kNextInteger, kNextFraction);
    vsubc(vu, kDeltaFraction, kNextFraction, kStartFraction, 0);
    vsub(vu, kDeltaInteger, kNextInteger, kStartInteger, 0);
    vmudl(vu, kScratch, kWeights, kDeltaFraction, 0);
    vmadm(vu, kScratch, kDeltaInteger, kWeights, 0);
    vmadn(vu, side.fraction, kStartFraction, kD50, 0);
    vmadh(vu, side.integer, kStartInteger, kD50, 0);
}

void mix(RspVectorUnit& vu, const Side& side) {
    vmulf(vu, kDryVolume, side.integer, kParams, kDryGain);
    vmulf(vu, kWetVolume, side.integer, kParams, kWetGain);
    vmulf(vu, side.dry, side.dry, kConstants, kConstant6);
    vmacf(vu, side.dry, kInput, kDryVolume, 0);
    vmulf(vu, side.wet, side.wet, kConstants, kConstant6);
    vmacf(vu, side.wet, kInput, kWetVolume, 0);
}

struct Buffers {
    std::uint32_t input;
    std::uint32_t dry_left;
    std::uint32_t dry_right;
    std::uint32_t wet_left;
    std::uint32_t wet_right;
    std::uint32_t wet_step;  // 0 when the wet output is discarded

    void advance() {
        input += 16;
        dry_left += 16;
        dry_right += 16;
        wet_left += wet_step;
        wet_right += wet_step;
    }
};

// One group of eight samples. The right volumes are advanced at the start of every group but the
// first of an init call, the left ones at its end, which is the order the saved state relies on.
struct Ramps {
    bool left_up;
    bool right_up;
};

void mix_group(AudioRsp& rsp, const Buffers& b, const Side& left, const Side& right, Ramps ramps, bool advance_right) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    lqv(vu, dmem, kInput, 0, b.input);
    lqv(vu, dmem, left.dry, 0, b.dry_left);
    lqv(vu, dmem, left.wet, 0, b.wet_left);
    limit(vu, left, ramps.left_up);
    if (advance_right) {
        advance(vu, right);
    }
    sqv(vu, dmem, left.integer, kLeftIntegers);
    sqv(vu, dmem, left.fraction, kLeftFractions);
    mix(vu, left);
    sqv(vu, dmem, left.dry, b.dry_left);
    sqv(vu, dmem, left.wet, b.wet_left);

    lqv(vu, dmem, right.dry, 0, b.dry_right);
    lqv(vu, dmem, right.wet, 0, b.wet_right);
    limit(vu, right, ramps.right_up);
    advance(vu, left);
    mix(vu, right);
    sqv(vu, dmem, right.dry, b.dry_right);
    sqv(vu, dmem, right.wet, b.wet_right);
}

}  // namespace envelope_steps

namespace recursion_steps {

// Loads 16 bytes at any address (two 8-byte loads), so an unaligned row is read whole.
void load_row(AudioRsp& rsp, int vt, std::uint32_t address) { ldv_pair(rsp.vu, rsp.dmem, vt, address, address + 8); }

void store_row(AudioRsp& rsp, int vt, std::uint32_t address) {
    sdv(rsp.vu, rsp.dmem, vt, 0, address);
    sdv(rsp.vu, rsp.dmem, vt, 8, address + 8);
}

// Registers first + 1 .. first + 7 become `row` shifted down by 1 to 7 elements, zeros filling the
// vacated lower elements.
void build_shifted_rows(RspVectorUnit& vu, int row, int first) {
    for (int shift = 1; shift < kLanes; ++shift) {
        VectorRegister shifted{};
        for (int e = shift; e < kLanes; ++e) {
            shifted.e[static_cast<std::size_t>(e)] = vu.v[row].e[static_cast<std::size_t>(e - shift)];
        }
        vu.v[first + shift] = shifted;
    }
}

// One group of eight outputs of the two-pole recursion, every product added at accumulator bit 16,
// then the middle slice times the scale plus the high slice times the scale.
struct RecursionRegisters {
    int a_row;
    int b_row;
    int shifted_first;
    int weight;
    int weight_element;
    int scale;
    int scale_element;
    int high;
    int mid;
};

void recursion_group(RspVectorUnit& vu, const RecursionRegisters& r, int previous, int x, int out) {
    vmudh(vu, r.high, r.a_row, previous, 8 + 6);
    vmadh(vu, r.high, r.b_row, previous, 8 + 7);
    for (int j = 0; j < kLanes - 1; ++j) {
        vmadh(vu, r.high, r.shifted_first + j + 1, x, 8 + j);
    }
    vmadh(vu, r.high, x, r.weight, r.weight_element);
    vsar(vu, r.high, AccumulatorSlice::high);
    vsar(vu, r.mid, AccumulatorSlice::mid);
    vmudn(vu, out, r.mid, r.scale, r.scale_element);
    vmadh(vu, out, r.high, r.scale, r.scale_element);
}

}  // namespace recursion_steps

namespace adpcm_steps {
using namespace recursion_steps;

constexpr int kConstants = 0;
constexpr int kMasks = 1;
constexpr int kMultipliers = 2;
constexpr int kShiftFactor = 3;
constexpr int kPrevious = 4;
constexpr int kCodes[2] = {5, 6};
constexpr int kOut[2] = {7, 8};
constexpr int kHigh = 9;
constexpr int kMid = 10;
constexpr int kRowA = 16;
constexpr int kRowB = 17;
constexpr int kShiftedB = 17;  // the shifted copies of row B live in 18..24

constexpr std::uint32_t kFrameBytes = 9;
constexpr std::uint32_t kCodebookEntryBytes = 32;

// Sixteen codes of one frame into two registers: each nibble masked in place and brought to the
// top by its multiplier, then shifted down by 12 - scale (no shift for scales 12 to 15).
void decode_codes(AudioRsp& rsp, std::uint32_t frame, int scale) {
    RspVectorUnit& vu = rsp.vu;
    const int shift = 12 - scale;
    for (int half = 0; half < 2; ++half) {
        const int codes = kCodes[half];
        const std::uint16_t first_word = rsp.dmem.u16(frame + 1 + 4 * static_cast<std::uint32_t>(half));
        const std::uint16_t second_word = rsp.dmem.u16(frame + 3 + 4 * static_cast<std::uint32_t>(half));
        // Lanes 0-3 take the first word, lanes 4-7 the second (eight element moves at once).
        vu_detail::store(vu.v[codes], _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(first_word)),
                                                         _mm_set1_epi16(static_cast<short>(second_word))));
        vand(vu, codes, codes, kMasks, 0);
        vmudn(vu, codes, codes, kMultipliers, 0);
        if (shift > 0) {
            vmudm(vu, codes, codes, kShiftFactor, 8);
        }
    }
}

}  // namespace adpcm_steps

namespace pole_steps {
using namespace recursion_steps;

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

}  // namespace pole_steps

void step_by_step_resample(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace resample_steps;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const std::uint32_t input = dmem.u16(layout::kInputBuffer);
    std::uint32_t out = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t flags = audio::Flags::get(w0);

    dmem.set_u32(layout::kResampleStateAddress, segmented_address(rsp, w1));
    if (entry == HandlerEntry::full) {
        if (flags & audio::kFlagInit) {
            dmem.set_u16(kStateFraction, 0);
            dmem.fill(layout::kStateArea, 0, 8);
        } else {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, dmem.u32(layout::kResampleStateAddress), kStateBytes - 1);
        }
    }

    std::uint32_t read_start = input;
    if (flags & audio::kFlagWrap) {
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

void step_by_step_envelope_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace envelope_steps;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const bool init = audio::Flags::get(w0) & audio::kFlagInit;
    const bool auxiliary = audio::Flags::get(w0) & audio::kFlagAuxiliary;
    Buffers buffers{dmem.u16(layout::kInputBuffer),
                    dmem.u16(layout::kOutputBuffer),
                    dmem.u16(layout::kAuxDryRight),
                    auxiliary ? dmem.u16(layout::kWetLeft) : layout::kDiscardedWet,
                    auxiliary ? dmem.u16(layout::kWetRight) : layout::kDiscardedWet,
                    auxiliary ? 16u : 0u};
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t state_address = segmented_address(rsp, w1);

    lqv(vu, dmem, kConstants, 0, layout::kConstantVector);
    lqv(vu, dmem, kD50, 0, layout::kRowD50);
    lqv(vu, dmem, kWeights, 0, layout::kRowDB0);
    if (init) {
        lqv(vu, dmem, kParams, 0, layout::kLeftTarget);
    } else {
        if (entry == HandlerEntry::full) {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, state_address, kStateBytes - 1);
        }
        lqv(vu, dmem, kParams, 0, kStateParams);
        lqv(vu, dmem, kLeft.integer, 0, kLeftIntegers);
        lqv(vu, dmem, kLeft.fraction, 0, kLeftFractions);
        lqv(vu, dmem, kRight.integer, 0, kRightIntegers);
        lqv(vu, dmem, kRight.fraction, 0, kRightFractions);
    }

    const Ramps ramps{mfc2(vu, kParams, kLeft.rate_integer - 8) >= 1, mfc2(vu, kParams, kRight.rate_integer - 8) >= 1};

    if (init) {
        start_ramp(rsp, kLeft);
        start_ramp(rsp, kRight);
        mix_group(rsp, buffers, kLeft, kRight, ramps, false);
        n -= 16;
        buffers.advance();
    }
    for (bool last = false; !last; n -= 16, buffers.advance()) {
        mix_group(rsp, buffers, kLeft, kRight, ramps, true);
        last = n <= 16;
    }

    sqv(vu, dmem, kRight.integer, kRightIntegers);
    sqv(vu, dmem, kRight.fraction, kRightFractions);
    sqv(vu, dmem, kParams, kStateParams);
    rsp_dma_dmem_to_rdram(rsp, layout::kStateArea, state_address, kStateBytes - 1);
}

void step_by_step_adpcm(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace adpcm_steps;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    std::uint32_t input = dmem.u16(layout::kInputBuffer);
    const std::uint32_t output = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t state_address = segmented_address(rsp, w1);

    if (entry == HandlerEntry::full) {
        dmem.fill(output, 0, 32);
        if (!(audio::Flags::get(w0) & audio::kFlagInit)) {
            const std::uint32_t source =
                (audio::Flags::get(w0) & audio::kFlagLoop) ? dmem.u32(layout::kLoopStateAddress) : state_address;
            rsp_dma_rdram_to_dmem(rsp, output, source, 31);
        }
    }

    lqv(vu, dmem, kConstants, 0, layout::kConstantVector);
    ldv_pair(vu, dmem, kMasks, layout::kNibbleMasks, layout::kNibbleMasks);
    ldv_pair(vu, dmem, kMultipliers, layout::kNibbleMultipliers, layout::kNibbleMultipliers);
    load_row(rsp, kPrevious, output + 16);

    const RecursionRegisters recursion{kRowA, kRowB, kShiftedB, kConstants, 8 + 5, kConstants, 8 + 4, kHigh, kMid};
    std::uint32_t out = output + 32;
    for (; n > 0; n -= 32, input += kFrameBytes, out += 32) {
        const std::uint8_t header = dmem.u8(input);
        const int scale = header >> 4;
        const std::uint32_t entry_address = layout::kCodebook + kCodebookEntryBytes * (header & 15u);
        load_row(rsp, kRowA, entry_address);
        load_row(rsp, kRowB, entry_address + 16);
        build_shifted_rows(vu, kRowB, kShiftedB);
        if (scale < 12) {
            mtc2(vu, kShiftFactor, 0, 0x8000u >> (12 - scale - 1));
        }
        decode_codes(rsp, input, scale);

        recursion_group(vu, recursion, kPrevious, kCodes[0], kOut[0]);
        recursion_group(vu, recursion, kOut[0], kCodes[1], kOut[1]);
        store_row(rsp, kOut[0], out);
        store_row(rsp, kOut[1], out + 16);
        vu.v[kPrevious] = vu.v[kOut[1]];
    }
    rsp_dma_dmem_to_rdram(rsp, out - 32, state_address, 31);
}

void step_by_step_pole_filter(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace pole_steps;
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

}  // namespace audio_rsp_test
