#include "audio_rsp_fixture.h"
#include "reference_dsp.h"
#include "test_data.h"

#include <array>
#include <ostream>
#include <string>

namespace adpcm_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kInput = 0x800;
constexpr std::uint32_t kOutput = 0x900;
constexpr std::uint32_t kStateAddress = 0x80200000;
constexpr std::uint32_t kLoopAddress = 0x80200100;

class Adpcm : public AudioRspTest {
protected:
    Adpcm() {
        TestData data{7};
        for (auto& entry : codebook) {
            for (int i = 0; i < 16; ++i) {
                entry[i] = static_cast<std::int16_t>(data.between(-4096, 4096));
            }
        }
        for (std::uint8_t& b : frames) {
            b = static_cast<std::uint8_t>(data.next());
        }
        state = data.samples(16, -8000, 8000);
        loop_state = data.samples(16, -8000, 8000);
    }

    void load() {
        for (int p = 0; p < 16; ++p) {
            for (int i = 0; i < 16; ++i) {
                dmem().set_u16(
                    layout::kCodebook + 32 * static_cast<std::uint32_t>(p) + 2 * static_cast<std::uint32_t>(i),
                    static_cast<std::uint16_t>(codebook[p][i]));
            }
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            dmem().set_u8(input + static_cast<std::uint32_t>(i), frames[i]);
        }
        write_guest_samples(kStateAddress, state);
        write_guest_samples(kLoopAddress, loop_state);
        dmem().set_u32(layout::kLoopStateAddress, kLoopAddress & 0x1FFFFFFF);
    }
    void run(std::uint32_t flags, std::uint32_t count) {
        load();
        set_buffers(input, kOutput, count);
        audio_cmd_adpcm(rsp, (audio::kAdpcm << 24) | (flags << 16), kStateAddress & 0x1FFFFFFF);
    }

    std::uint32_t input = kInput;
    Codebook codebook{};
    std::vector<std::uint8_t> frames = std::vector<std::uint8_t>(9 * 4);
    Samples state;
    Samples loop_state;
};

struct AdpcmCase {
    std::string name;
    std::uint32_t flags;
    std::uint32_t count;
    std::vector<std::uint8_t> headers;  // one per frame
};

void PrintTo(const AdpcmCase& c, std::ostream* os) { *os << c.name; }

class AdpcmFrames : public Adpcm, public ::testing::WithParamInterface<std::tuple<AdpcmCase, MicrocodeData>> {};

TEST_P(AdpcmFrames, DecodeAsTheReferenceAndSaveTheLastSixteenSamples) {
    const auto& [c, data] = GetParam();
    use_microcode_data(data);
    for (std::size_t f = 0; f < c.headers.size(); ++f) {
        frames[9 * f] = c.headers[f];
    }
    const int frame_count = static_cast<int>((c.count + 31) / 32);
    const Samples start =
        (c.flags & audio::kFlagInit) ? Samples(16, 0) : ((c.flags & audio::kFlagLoop) ? loop_state : state);
    run(c.flags, c.count);

    const Samples expected = reference_adpcm_decode(dmem_bytes(dmem()), frames, codebook, start, frame_count);
    EXPECT_EQ(read_samples(kOutput, 16), start) << "the first 32 bytes hold the state";
    EXPECT_EQ(read_samples(kOutput + 32, expected.size()), expected);
    const Samples last = frame_count == 0 ? start : Samples(expected.end() - 16, expected.end());
    EXPECT_EQ(read_guest_samples(kStateAddress, 16), last);
    EXPECT_EQ(read_guest_samples(kLoopAddress, 16), loop_state) << "the loop state is never written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdpcmFrames,
    ::testing::Combine(::testing::Values(AdpcmCase{"init_two_frames", audio::kFlagInit, 64, {0xB3, 0x72}},
                                         AdpcmCase{"continue_from_saved_state", 0, 96, {0x95, 0xA0, 0x61}},
                                         AdpcmCase{
                                             "loop_state_is_read_not_written", audio::kFlagLoop, 64, {0xA1, 0x82}},
                                         AdpcmCase{"count_1_decodes_a_whole_frame", 0, 1, {0xA4}},
                                         AdpcmCase{"count_33_decodes_two_frames", 0, 33, {0x74, 0x52}},
                                         AdpcmCase{"count_0_writes_the_state_back", 0, 0, {}},
                                         AdpcmCase{"scale_0_shifts_by_12", 0, 32, {0x02}},
                                         AdpcmCase{"scales_12_to_15_do_not_shift", 0, 128, {0xC3, 0xD3, 0xE3, 0xF3}},
                                         AdpcmCase{"predictor_9_reads_beyond_the_buffer_base", 0, 32, {0xB9}},
                                         AdpcmCase{"saturating_outputs", audio::kFlagInit, 96, {0xFF, 0xFE, 0xFD}}),
                       kBothMicrocodeData),
    case_and_data_name<AdpcmCase>);

// Frames are read from any byte address, each of the four inside a word, and the last input starts
// five bytes before the end of DMEM, so its frame continues at 0x000 (over constants the decoder
// does not use).
TEST_F(Adpcm, FramesAtEveryByteOffsetAndAcrossTheEndOfDmemDecodeAsTheReference) {
    for (const std::uint32_t at : {0x801u, 0x802u, 0x803u, 0xFFBu}) {
        input = at;
        const int frame_count = at == 0xFFB ? 1 : 4;
        run(0, 32 * static_cast<std::uint32_t>(frame_count));
        const std::vector<std::uint8_t> used(frames.begin(), frames.begin() + 9 * frame_count);
        const Samples expected = reference_adpcm_decode(dmem_bytes(dmem()), used, codebook, state, frame_count);
        EXPECT_EQ(read_samples(kOutput + 32, expected.size()), expected) << "input at 0x" << std::hex << at;
    }
}

TEST_F(Adpcm, ScalesTwelveAndAboveGiveTheSameCodes) {
    for (auto& entry : codebook) {
        entry.fill(0);
    }
    std::vector<Samples> outputs;
    for (const std::uint8_t header : {0xC0, 0xF0}) {
        frames[0] = header;
        run(audio::kFlagInit, 32);
        outputs.push_back(read_samples(kOutput + 32, 16));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(Adpcm, ZeroCodesAndCodebookGiveSilenceWhateverTheState) {
    for (auto& entry : codebook) {
        entry.fill(0);
    }
    std::fill(frames.begin(), frames.end(), 0);
    run(0, 64);
    EXPECT_EQ(read_samples(kOutput + 32, 32), Samples(32, 0));
    EXPECT_EQ(read_guest_samples(kStateAddress, 16), Samples(16, 0));
}

TEST_F(Adpcm, PredictorOneFromTheStateCarriesAcrossFrames) {
    // A = 0, B = 2048 (weight 1.0 on the newest sample) and zero codes hold the last state sample.
    for (auto& entry : codebook) {
        entry.fill(0);
        entry[8] = 2048;
        for (int i = 1; i < 8; ++i) {
            entry[8 + i] = 0;
        }
    }
    std::fill(frames.begin(), frames.end(), 0);
    state[15] = 1234;
    run(0, 64);
    const Samples out = read_samples(kOutput + 32, 32);
    EXPECT_EQ(out[0], 1234);
    EXPECT_EQ(out[1], 0) << "the in-frame term of x[0] is zero, B[0] x P7 only reaches lane 0";
    EXPECT_EQ(out[8], 0);
}

}  // namespace adpcm_test
