// The envelope mixer: one voice added into the dry (and wet) left and right buffers with per-lane
// volumes that ramp multiplicatively towards their targets, eight samples at a time, and hold there.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"

namespace audio_rsp {
namespace {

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

// volume = volume * rate >> 16 on 16.16 values, from the four partial products. The chain runs in
// locals; the registers and the accumulator it leaves are written once at its end.
void multiply_by_rate(RspVectorUnit& vu, const Side& side, int integer_in, int fraction_in, int integer_out,
                      int fraction_out) {
    using namespace vu_detail;
    const __m128i params = load(vu.v[kParams]);
    const __m128i rate_fraction = select(params, side.rate_fraction);
    const __m128i rate_integer = select(params, side.rate_integer);
    const __m128i integer = load(vu.v[integer_in]);
    const __m128i fraction = load(vu.v[fraction_in]);
    Wide acc = madm(mudl(fraction, rate_fraction), integer, rate_fraction);
    store(vu.v[kScratch], clamp_signed(acc));
    acc = madn(acc, fraction, rate_integer);
    const __m128i new_fraction = clamp_low(acc);
    acc = madh(acc, integer, rate_integer);
    store(vu.v[fraction_out], new_fraction);
    store(vu.v[integer_out], clamp_signed(acc));
    set_accumulator(vu, acc);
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

// The voice's samples added into the side's dry and wet buffers at the side's volumes; the chain
// runs in locals and writes the registers and the accumulator once at its end.
void mix(RspVectorUnit& vu, const Side& side) {
    using namespace vu_detail;
    const __m128i volume = load(vu.v[side.integer]);
    const __m128i params = load(vu.v[kParams]);
    const __m128i input = load(vu.v[kInput]);
    const __m128i keep = select(load(vu.v[kConstants]), kConstant6);
    const __m128i dry_volume = clamp_signed(mulf(volume, select(params, kDryGain)));
    const __m128i wet_volume = clamp_signed(mulf(volume, select(params, kWetGain)));
    const __m128i dry = clamp_signed(macf(mulf(load(vu.v[side.dry]), keep), input, dry_volume));
    const Wide wet = macf(mulf(load(vu.v[side.wet]), keep), input, wet_volume);
    store(vu.v[kDryVolume], dry_volume);
    store(vu.v[kWetVolume], wet_volume);
    store(vu.v[side.dry], dry);
    store(vu.v[side.wet], clamp_signed(wet));
    set_accumulator(vu, wet);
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

}  // namespace

void audio_cmd_envelope_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const bool init = audio_flags(w0) & kFlagInit;
    const bool auxiliary = audio_flags(w0) & kFlagAuxiliary;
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

}  // namespace audio_rsp
