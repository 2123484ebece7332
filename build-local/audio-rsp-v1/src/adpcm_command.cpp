// ADPCM decoding: 9-byte frames of 16 four-bit codes, each frame predicted from the two newest
// samples before it with the codebook entry its header names. The frame loop works on register
// values in locals; the register file and the accumulator are written once at the end, as the
// microcode's instructions leave them.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/vector_path.h"
#include "audio_rsp/vector_recursion.h"
#include "formats/bit_field.h"

namespace audio_rsp {
// The command's registers and helpers, in a namespace of its own: its neighbours name theirs alike.
namespace adpcm_command {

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
constexpr int kRowB = 17;  // its shifted copies live in 18..24
constexpr int kOutputScale = 8 + 4;
constexpr int kNewSampleWeight = 8 + 5;

constexpr std::uint32_t kCodebookEntryBytes = 32;

// A frame's layout in DMEM: its header byte (the scale in the high nibble, the codebook entry in
// the low one), then eight bytes of sixteen four-bit codes, the first code the high nibble of the
// first byte.
namespace frame_layout {
constexpr std::uint32_t kHeader = 0;
constexpr std::uint32_t kCodes = 1;
constexpr std::uint32_t kCodeBytes = 8;
constexpr std::uint32_t kBytes = kCodes + kCodeBytes;
using HeaderScale = formats::BitField<4, 4>;
using HeaderCodebookEntry = formats::BitField<0, 4>;
// The aligned words that hold a frame wherever it starts: from the one with its first byte.
constexpr std::uint32_t kWords = 3;
static_assert(kHeader < kCodes && kBytes + 3 <= 4 * kWords, "a frame lies in its aligned words");
}  // namespace frame_layout

struct FrameRegisters {
    __m128i row_a;
    __m128i row_b;
    __m128i shift_factor;
    __m128i codes[2];
    RecursionGroup groups[2];
};

// A frame's header byte and its eight code bytes, the first code byte the most significant.
struct FrameBytes {
    std::uint8_t header;
    std::uint64_t codes;
};

// The frame is read from the aligned words that hold it, each read whole as a big-endian value
// and wrapped into DMEM on its own, as the microcode's loads do; its bytes are then taken from
// that window by their places in the frame.
FrameBytes frame_bytes(const Dmem& dmem, std::uint32_t input) {
    const std::uint32_t first_word = input & ~std::uint32_t{3};
    std::uint32_t words[frame_layout::kWords];
    for (std::uint32_t i = 0; i < frame_layout::kWords; ++i) {
        words[i] = dmem.u32(first_word + 4 * i);
    }
    // The first eight bytes of the window and the four after them.
    const std::uint64_t leading = (std::uint64_t{words[0]} << 32) | words[1];
    const std::uint32_t trailing = words[2];
    const std::uint32_t header_bits = 8 * ((input & 3) + frame_layout::kHeader);
    const std::uint32_t codes_bits = 8 * ((input & 3) + frame_layout::kCodes);
    return {static_cast<std::uint8_t>(leading >> (56 - header_bits)),
            (leading << codes_bits) | (trailing >> (32 - codes_bits))};
}

// The code halfwords of each half of a frame: for half 0 the first halfword in lanes 0-3 and the
// second in lanes 4-7, for half 1 the third and the fourth.
void code_words(std::uint64_t codes, __m128i (&words)[2]) {
    const __m128i halfwords = _mm_cvtsi64_si128(static_cast<long long>(codes));  // lane 3 holds the first
    words[0] = _mm_unpacklo_epi64(_mm_shufflelo_epi16(halfwords, 0xFF), _mm_shufflelo_epi16(halfwords, 0xAA));
    words[1] = _mm_unpacklo_epi64(_mm_shufflelo_epi16(halfwords, 0x55), _mm_shufflelo_epi16(halfwords, 0x00));
}

// Sixteen codes of one frame into two registers: each nibble masked in place and brought to the
// top by its multiplier (vand, vmudn), then shifted down by 12 - scale (vmudm by the factor; no
// shift for scales 12 to 15).
__m128i decode_codes(__m128i code_words, __m128i masks, __m128i multipliers, __m128i factor, bool shift) {
    const __m128i codes = _mm_mullo_epi16(_mm_and_si128(code_words, masks), multipliers);
    if (!shift) {
        return codes;
    }
    const __m128i f = vu_detail::select(factor, 8);
    return _mm_sub_epi16(_mm_mulhi_epu16(codes, f), _mm_and_si128(_mm_srai_epi16(codes, 15), f));
}

// The decoder's constant registers, as every frame uses them.
struct FrameConstants {
    __m128i masks;
    __m128i multipliers;
    __m128i weight;
};

// Decodes the frame at `input` after the samples `previous` into its 32 samples at `out`, and
// returns its registers; `shift_factor` is the register as the frame before left it.
[[gnu::always_inline]] inline FrameRegisters decode_frame(const Dmem& dmem, std::uint32_t input, std::uint32_t out,
                                                          __m128i previous, __m128i shift_factor,
                                                          const FrameConstants& constants, Recursion& recursion) {
    FrameRegisters frame;
    const FrameBytes bytes = frame_bytes(dmem, input);
    const std::uint8_t header = bytes.header;
    const int scale_index = static_cast<int>(frame_layout::HeaderScale::get(header));
    const std::uint32_t entry_address =
        layout::kCodebook + kCodebookEntryBytes * frame_layout::HeaderCodebookEntry::get(header);
    frame.row_a = ldv_pair_value(dmem, entry_address, entry_address + 8);
    frame.row_b = ldv_pair_value(dmem, entry_address + 16, entry_address + 24);
    frame.shift_factor =
        scale_index < 12 ? _mm_insert_epi16(shift_factor, 0x8000 >> (12 - scale_index - 1), 0) : shift_factor;
    __m128i words[2];
    code_words(bytes.codes, words);
    for (int half = 0; half < 2; ++half) {
        frame.codes[half] =
            decode_codes(words[half], constants.masks, constants.multipliers, frame.shift_factor, scale_index < 12);
    }
    set_recursion_rows(recursion, frame.row_a, frame.row_b, frame.row_b, constants.weight);
    frame.groups[0] = recursion_group(recursion, previous, frame.codes[0]);
    frame.groups[1] = recursion_group(recursion, frame.groups[0].out, frame.codes[1]);
    sdv_pair_value(dmem, frame.groups[0].out, out, out + 8);
    sdv_pair_value(dmem, frame.groups[1].out, out + 16, out + 24);
    return frame;
}

}  // namespace adpcm_command

static void adpcm(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace adpcm_command;
    using vu_detail::load;
    using vu_detail::select;
    using vu_detail::store;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    std::uint32_t input = dmem.u16(layout::kInputBuffer);
    const std::uint32_t output = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t state_address = segmented_address(rsp, w1);

    if (entry == HandlerEntry::full) {
        // A saved state's transfer writes all 32 bytes; only a new stream starts from zeros.
        if (audio::Flags::get(w0) & audio::kFlagInit) {
            dmem.fill(output, 0, 32);
        } else {
            const std::uint32_t source =
                (audio::Flags::get(w0) & audio::kFlagLoop) ? dmem.u32(layout::kLoopStateAddress) : state_address;
            rsp_dma_rdram_to_dmem(rsp, output, source, 31);
        }
    }

    lqv(vu, dmem, kConstants, 0, layout::kConstantVector);
    ldv_pair(vu, dmem, kMasks, layout::kNibbleMasks, layout::kNibbleMasks);
    ldv_pair(vu, dmem, kMultipliers, layout::kNibbleMultipliers, layout::kNibbleMultipliers);
    ldv_pair(vu, dmem, kPrevious, output + 16, output + 24);
    if (n <= 0) {
        rsp_dma_dmem_to_rdram(rsp, output, state_address, 31);
        return;
    }

    const __m128i constants = load(vu.v[kConstants]);
    const FrameConstants frame_constants{load(vu.v[kMasks]), load(vu.v[kMultipliers]),
                                         select(constants, kNewSampleWeight)};
    Recursion recursion = recursion_scaled_by(select(constants, kOutputScale));
    __m128i previous = load(vu.v[kPrevious]);
    __m128i shift_factor = load(vu.v[kShiftFactor]);
    // Every frame but the last carries only its newest samples and the shift factor to the next:
    // the registers of the last alone stay, and no frame keeps the host's registers for them.
    std::uint32_t out = output + 32;
    for (; n > 32; n -= 32, input += frame_layout::kBytes, out += 32) {
        const FrameRegisters frame = decode_frame(dmem, input, out, previous, shift_factor, frame_constants, recursion);
        previous = frame.groups[1].out;
        shift_factor = frame.shift_factor;
    }
    const FrameRegisters last = decode_frame(dmem, input, out, previous, shift_factor, frame_constants, recursion);
    previous = last.groups[1].out;

    store(vu.v[kShiftFactor], last.shift_factor);
    store(vu.v[kRowA], last.row_a);
    store(vu.v[kRowB], last.row_b);
    store_shifted_rows(vu, last.row_b, kRowB);
    for (int half = 0; half < 2; ++half) {
        store(vu.v[kCodes[half]], last.codes[half]);
        store(vu.v[kOut[half]], last.groups[half].out);
    }
    store(vu.v[kPrevious], previous);
    store(vu.v[kHigh], last.groups[1].high());
    store(vu.v[kMid], last.groups[1].mid());
    // The accumulator as the last group's scaling left it.
    vmudn(vu, kOut[1], kMid, kConstants, kOutputScale);
    vmadh(vu, kOut[1], kHigh, kConstants, kOutputScale);
    rsp_dma_dmem_to_rdram(rsp, out, state_address, 31);
}

void audio_cmd_adpcm(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    on_vector_path([&] { adpcm(rsp, w0, w1, entry); });
}

}  // namespace audio_rsp
