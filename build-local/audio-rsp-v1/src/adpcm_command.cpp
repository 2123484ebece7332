// ADPCM decoding: 9-byte frames of 16 four-bit codes, each frame predicted from the two newest
// samples before it with the codebook entry its header names.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "vector_rows.h"

namespace audio_rsp {
namespace {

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

}  // namespace

void audio_cmd_adpcm(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    std::uint32_t input = dmem.u16(layout::kInputBuffer);
    const std::uint32_t output = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t state_address = segmented_address(rsp, w1);

    if (entry == HandlerEntry::full) {
        dmem.fill(output, 0, 32);
        if (!(audio_flags(w0) & kFlagInit)) {
            const std::uint32_t source =
                (audio_flags(w0) & kFlagLoop) ? dmem.u32(layout::kLoopStateAddress) : state_address;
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

}  // namespace audio_rsp
