// The simple commands: transfers, DMEM clears and copies, the segment table and the parameter block.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/vector_path.h"
#include "audio_rsp/vector_shortcuts.h"

#include <cstring>
#include <type_traits>

namespace audio_rsp {
namespace {

std::int32_t count_of(const AudioRsp& rsp) { return rsp.dmem.u16(layout::kCount); }

}  // namespace

void audio_cmd_no_operation(AudioRsp&, std::uint32_t, std::uint32_t) {}

void audio_cmd_clear_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    using F = audio::ClearBuffer;
    std::uint32_t address = buffer_address(audio::Field::get(w0));
    for (std::int32_t n = static_cast<std::int32_t>(F::Bytes::get(w1)); n > 0; n -= 16, address += 16) {
        if ((address & 15) == 0) {
            std::memset(rsp.dmem.word_at(address), 0, 16);
        } else {
            rsp.dmem.fill(address, 0, 16);
        }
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
    rsp_dma_rdram_to_dmem(rsp, layout::kCodebook, segmented_address(rsp, w1),
                          static_cast<std::int32_t>(audio::Field::get(w0)) - 1);
}

void audio_cmd_segment(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    rsp.dmem.set_u32(layout::kSegmentTable + 4 * audio::Segment::Id::get(w1), audio::Segment::Base::get(w1));
}

void audio_cmd_set_buffers(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    const Dmem& dmem = rsp.dmem;
    const auto address = [](std::uint32_t offset) { return static_cast<std::uint16_t>(buffer_address(offset)); };
    using F = audio::SetBuffers;
    if (audio::Flags::get(w0) & audio::kFlagAuxiliary) {
        dmem.set_u16(layout::kAuxDryRight, address(F::DryRight::get(w0)));
        dmem.set_u16(layout::kWetLeft, address(F::WetLeft::get(w1)));
        dmem.set_u16(layout::kWetRight, address(F::WetRight::get(w1)));
    } else {
        dmem.set_u16(layout::kInputBuffer, address(F::Input::get(w0)));
        dmem.set_u16(layout::kOutputBuffer, address(F::Output::get(w1)));
        dmem.set_u16(layout::kCount, static_cast<std::uint16_t>(F::Bytes::get(w1)));
    }
}

void audio_cmd_set_volume(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    const Dmem& dmem = rsp.dmem;
    const std::uint32_t flags = audio::Flags::get(w0);
    const auto value = static_cast<std::uint16_t>(audio::SetVolume::Value::get(w0));
    if (flags & audio::kFlagAuxiliary) {
        dmem.set_u16(layout::kDryGain, value);
        dmem.set_u16(layout::kWetGain, static_cast<std::uint16_t>(audio::SetVolume::WetGain::get(w1)));
    } else if (flags & audio::kFlagVolume) {
        dmem.set_u16((flags & audio::kFlagLeft) ? layout::kLeftVolume : layout::kRightVolume, value);
    } else if (flags & audio::kFlagLeft) {
        dmem.set_u16(layout::kLeftTarget, value);
        dmem.set_u32(layout::kLeftRate, w1);
    } else {
        dmem.set_u16(layout::kRightTarget, value);
        dmem.set_u32(layout::kRightRate, w1);
    }
}

// Steps of 16 bytes, each read whole before it is written: with overlapping ranges a later step
// sees what an earlier one wrote. From and to word addresses a step's bytes are four host words,
// one run of host memory unless it passes the end of DMEM.
void audio_cmd_move_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    using F = audio::MoveBuffer;
    std::uint32_t source = buffer_address(audio::Field::get(w0));
    std::uint32_t destination = buffer_address(F::Destination::get(w1));
    const auto whole_words = [](std::uint32_t a) { return (a & 3) == 0 && (a & kDmemAddressMask) <= kDmemSize - 16; };
    for (std::int32_t n = static_cast<std::int32_t>(F::Bytes::get(w1)); n > 0;
         n -= 16, source += 16, destination += 16) {
        if (whole_words(source) && whole_words(destination)) {
            const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rsp.dmem.word_at(source)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rsp.dmem.word_at(destination)), step);
            continue;
        }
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

// With both channels and the output at 16-byte addresses a step is two whole blocks in and two
// out: the channels' lanes, pair by pair, are the output's halfwords in the host words' order.
void audio_cmd_interleave(AudioRsp& rsp, std::uint32_t, std::uint32_t w1) {
    using namespace vu_detail;
    constexpr int kLeft = 1;
    constexpr int kRight = 2;
    std::uint32_t left = buffer_address(audio::Interleave::Left::get(w1));
    std::uint32_t right = buffer_address(audio::Interleave::Right::get(w1));
    std::uint32_t out = rsp.dmem.u16(layout::kOutputBuffer);
    const Dmem& dmem = rsp.dmem;
    for (std::int32_t n = count_of(rsp); n > 0; n -= 16, left += 16, right += 16, out += 32) {
        if (((left | right | out) & 15) == 0) {
            const __m128i left_lanes =
                swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(left))));
            const __m128i right_lanes =
                swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(right))));
            store(rsp.vu.v[kLeft], left_lanes);
            store(rsp.vu.v[kRight], right_lanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(out)),
                             _mm_unpacklo_epi16(right_lanes, left_lanes));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(out + 16)),
                             _mm_unpackhi_epi16(right_lanes, left_lanes));
            continue;
        }
        lqv(rsp.vu, dmem, kLeft, 0, left);
        lqv(rsp.vu, dmem, kRight, 0, right);
        for (int k = 0; k < kLanes; ++k) {
            dmem.set_u16(out + 4 * static_cast<std::uint32_t>(k), rsp.vu.v[kLeft].e[k]);
            dmem.set_u16(out + 4 * static_cast<std::uint32_t>(k) + 2, rsp.vu.v[kRight].e[k]);
        }
    }
}

// The steps run on register values in locals; the registers and the accumulator are written once,
// as the last step's instructions leave them. With both buffers at 16-byte addresses every access
// is a whole block and the gains are broadcasts, so the lanes stay in DMEM's order (each pair of
// halfwords as the host words hold them) and only the values left in the registers are put back.
static void mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    using namespace vu_detail;
    constexpr int kConstants = 0;
    constexpr int kGain = 3;
    constexpr int kDestination[2] = {4, 5};
    constexpr int kSource[2] = {6, 7};
    constexpr int kConstant6 = 8 + 6;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    lqv(vu, dmem, kConstants, 0, layout::kConstantVector);
    mtc2(vu, kGain, 0, audio::Mixer::Gain::get(w0));
    const __m128i keep = select(load(vu.v[kConstants]), kConstant6);
    const __m128i gain = select(load(vu.v[kGain]), 8);
    const std::uint32_t first_source = buffer_address(audio::Mixer::Source::get(w1));
    const std::uint32_t first_destination = buffer_address(audio::Mixer::Destination::get(w1));
    const std::int32_t count = count_of(rsp);
    if (count <= 0) {
        return;
    }
    const bool dmem_order = ((first_source | first_destination) & 15) == 0;
    const auto ordered = [dmem_order](__m128i v) { return dmem_order ? swap_halfwords(v) : v; };
    __m128i destination_values[2] = {ordered(load(vu.v[kDestination[0]])), ordered(load(vu.v[kDestination[1]]))};
    __m128i source_values[2] = {ordered(load(vu.v[kSource[0]])), ordered(load(vu.v[kSource[1]]))};
    __m128i last_destination = destination_values[1];
    // A keep constant other than -32768 bounds every sum inside 32 bits.
    const auto mixed = [keep, gain, inside = _mm_extract_epi16(keep, 0) != 0x8000](__m128i destination,
                                                                                   __m128i source) {
        return inside ? mulf_macf_clamped_inside(destination, keep, source, gain)
                      : mulf_macf_clamped(destination, keep, source, gain);
    };
    const auto run = [&]<bool kDmemOrder>(std::bool_constant<kDmemOrder>) {
        const auto load_block = [&dmem](__m128i previous, std::uint32_t a) {
            if constexpr (kDmemOrder) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(a)));
            }
            return lqv_value(dmem, previous, a);
        };
        const auto store_block = [&dmem](__m128i value, std::uint32_t a) {
            if constexpr (kDmemOrder) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(a)), value);
                return;
            }
            sqv_value(dmem, value, a);
        };
        std::uint32_t source = first_source;
        std::uint32_t destination = first_destination;
        for (std::int32_t n = count; n > 0; n -= 32, source += 32, destination += 32) {
            for (int half = 0; half < 2; ++half) {
                const std::uint32_t offset = 16u * static_cast<std::uint32_t>(half);
                destination_values[half] = load_block(destination_values[half], destination + offset);
                source_values[half] = load_block(source_values[half], source + offset);
            }
            last_destination = destination_values[1];
            for (int half = 0; half < 2; ++half) {
                destination_values[half] = mixed(destination_values[half], source_values[half]);
                store_block(destination_values[half], destination + 16u * static_cast<std::uint32_t>(half));
            }
        }
    };
    if (dmem_order) {
        run(std::true_type{});
    } else {
        run(std::false_type{});
    }
    for (int half = 0; half < 2; ++half) {
        store(vu.v[kDestination[half]], ordered(destination_values[half]));
        store(vu.v[kSource[half]], ordered(source_values[half]));
    }
    set_accumulator(vu, macf(mulf(ordered(last_destination), keep), ordered(source_values[1]), gain));
}

void audio_cmd_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1) {
    on_vector_path([&] { mixer(rsp, w0, w1); });
}

}  // namespace audio_rsp
