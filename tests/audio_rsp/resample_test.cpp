#include "audio_rsp_fixture.h"
#include "reference_dsp.h"
#include "test_data.h"

#include <array>
#include <ostream>
#include <string>

namespace resample_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kInput = 0x800;
constexpr std::uint32_t kOutput = 0xA00;
constexpr std::uint32_t kStateAddress = 0x80220000;

class Resample : public AudioRspTest {
protected:
    ResampleState guest_state() const {
        ResampleState s;
        const auto bytes = ram.read_bytes(kStateAddress, 32);
        std::copy(bytes.begin(), bytes.end(), s.bytes.begin());
        return s;
    }
    void run(std::uint32_t flags, std::uint16_t pitch, std::uint32_t count, std::uint32_t input = kInput) {
        set_buffers(input, kOutput, count);
        audio_cmd_resample(rsp, (audio::kResample << 24) | (flags << 16) | pitch, kStateAddress & 0x1FFFFFFF);
    }
    // Runs the command and the reference on the same starting image and compares output and state.
    void expect_as_reference(std::uint32_t flags, std::uint16_t pitch, std::uint32_t count,
                             std::uint32_t input = kInput) {
        DmemBytes reference_memory = dmem_bytes(dmem());
        ResampleState reference_state = guest_state();
        if (flags & audio::kFlagInit) {  // nothing is loaded: the wrap step and tail are what DMEM held
            std::copy(reference_memory.begin() + layout::kStateArea + 10,
                      reference_memory.begin() + layout::kStateArea + 32, reference_state.bytes.begin() + 10);
        }
        reference_resample(reference_memory, input, kOutput, static_cast<std::int32_t>(count), pitch, flags,
                           kStateAddress & 0x1FFFFFFF, reference_state);
        run(flags, pitch, count, input);
        const std::uint32_t steps = count <= 16 ? 1 : (count + 15) / 16;
        for (std::uint32_t a = kOutput; a < kOutput + 16 * steps; ++a) {
            ASSERT_EQ(dmem().u8(a), reference_memory[a]) << std::hex << "output byte 0x" << a;
        }
        EXPECT_EQ(dmem().u8(kOutput + 16 * steps), reference_memory[kOutput + 16 * steps]) << "one step too many";
        const ResampleState saved = guest_state();
        for (int i = 0; i < 32; ++i) {
            if (i < 12 || i >= 16) {  // bytes 12-15 are whatever DMEM held
                EXPECT_EQ(saved.bytes[i], reference_state.bytes[i]) << "state byte " << i;
            }
        }
    }
};

struct ResampleCase {
    std::string name;
    std::uint32_t flags;
    std::uint16_t pitch;
    std::uint32_t count;
};

void PrintTo(const ResampleCase& c, std::ostream* os) { *os << c.name; }

class ResampleCases : public Resample, public ::testing::WithParamInterface<std::tuple<ResampleCase, MicrocodeData>> {};

TEST_P(ResampleCases, MatchesTheReference) {
    const auto& [c, data_set] = GetParam();
    use_microcode_data(data_set);
    TestData data{23};
    write_samples(kInput - 16, data.samples(16 + 160, -30000, 30000));
    ram.write_bytes(kStateAddress,
                    {0x12, 0x34, 0x80, 0x01, 0x7F, 0xFF, 0x80, 0x00, 0xA5, 0x5A, 0x00, 0x06, 0,  0,  0,  0,
                     1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13, 14, 15, 16});
    expect_as_reference(c.flags, c.pitch, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleCases,
    ::testing::Combine(::testing::Values(ResampleCase{"unity_ratio_init", audio::kFlagInit, 0x8000, 64},
                                         ResampleCase{"fractional_ratio_from_state", 0, 0x5A3C, 96},
                                         ResampleCase{"near_double_ratio", 0, 0xFFFF, 64},
                                         ResampleCase{"count_0_still_makes_one_step", 0, 0x6000, 0},
                                         ResampleCase{"count_17_makes_two_steps", 0, 0x6000, 17},
                                         ResampleCase{"wrap_reads_from_the_saved_tail", audio::kFlagWrap, 0x7000, 32},
                                         ResampleCase{"init_and_wrap", audio::kFlagInit | audio::kFlagWrap, 0x4321,
                                                      48}),
                       kBothMicrocodeData),
    case_and_data_name<ResampleCase>);

// Input buffers at odd addresses: every lane's window is read byte by byte, on both sides of the
// step whose lanes all lie at even addresses.
TEST_P(ResampleCases, MatchesTheReferenceFromAnOddInputAddress) {
    const auto& [c, data_set] = GetParam();
    use_microcode_data(data_set);
    TestData data{29};
    for (std::uint32_t i = 0; i < 2 * (16 + 160); ++i) {
        dmem().set_u8(kInput - 32 + i, static_cast<std::uint8_t>(data.next()));
    }
    ram.write_bytes(kStateAddress,
                    {0x0E, 0x34, 0x80, 0x01, 0x7F, 0xFF, 0x80, 0x00, 0x25, 0x5A, 0x00, 0x05, 0, 0, 0, 0,
                     16,   15,   14,   13,   12,   11,   10,   9,    8,    7,    6,    5,    4, 3, 2, 1});
    expect_as_reference(c.flags, c.pitch, c.count, kInput + 1);
}

TEST_F(Resample, InitWindowStartsWithFourZerosAndFractionZero) {
    write_samples(kInput - 8, {11, 22, 33, 44});
    write_samples(kInput, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000});
    run(audio::kFlagInit, 0x8000, 16);
    EXPECT_EQ(read_samples(kInput - 8, 4), Samples(4, 0));
    // At unity ratio output k's window is the four samples before input sample k: output 0 sees
    // only the zeros, output 1 the window (0, 0, 0, 1000) at phase 0.
    const std::int64_t tap3 = resample_coefficient(0, 3);
    const Samples out = read_samples(kOutput, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], saturate16((2 * 1000 * tap3 + 0x8000) >> 16));
}

TEST_F(Resample, WrapStepMovesTheReadStartBack) {
    ram.write_bytes(kStateAddress, {0,    1, 0,    2, 0,    3, 0,    4, 0,    0, 0,    6, 0,    0, 0,    0,
                                    0xA0, 0, 0xA1, 0, 0xA2, 0, 0xA3, 0, 0xA4, 0, 0xA5, 0, 0xA6, 0, 0xA7, 0});
    run(audio::kFlagWrap, 0x8000, 16);
    // The tail fills I - 16 .. I - 1, then the four window samples go before I - 6.
    EXPECT_EQ(read_samples(kInput - 14, 4), (Samples{1, 2, 3, 4}));
    EXPECT_EQ(static_cast<std::uint16_t>(read_samples(kInput - 6, 1)[0]), 0xA500);
}

TEST_F(Resample, UnityRatioSplitIntoCallsEqualsOneLongCall) {
    TestData data{5};
    const Samples stream = data.samples(96, -30000, 30000);
    write_samples(kInput, stream);
    run(audio::kFlagInit, 0x8000, 192);
    const Samples whole = read_samples(kOutput, 96);

    Samples split;
    for (int call = 0; call < 3; ++call) {
        write_samples(kInput, Samples(stream.begin() + 32 * call, stream.begin() + 32 * (call + 1)));
        run(call == 0 ? audio::kFlagInit : 0, 0x8000, 64);
        const Samples part = read_samples(kOutput, 32);
        split.insert(split.end(), part.begin(), part.end());
    }
    EXPECT_EQ(split, whole);
}

TEST_F(Resample, FractionalRatioAcrossCallsCarriesItsStateThroughGuestRam) {
    TestData data{9};
    write_samples(kInput, data.samples(64, -20000, 20000));
    expect_as_reference(audio::kFlagInit, 0x5A3C, 64);
    for (int call = 0; call < 3; ++call) {
        write_samples(kInput, data.samples(64, -20000, 20000));
        expect_as_reference(0, 0x5A3C, 64);
    }
}

// Expected values from resample_and_mixer_expectations.py.
using StateBytes = std::array<std::uint8_t, 32>;

StateBytes state_bytes(const ResampleState& s) {
    StateBytes out{};
    std::copy(s.bytes.begin(), s.bytes.end(), out.begin());
    return out;
}

// Two calls, the second from the state the first saved and on the samples that follow the first's:
// at 1.3 samples per output the position crosses a whole sample between most outputs, and 40 bytes
// end inside a step, so each call makes three.
TEST_F(Resample, StateCarriesAPitchAboveOneAcrossCallsOfPartialSteps) {
    const Samples stream = stepped_samples(128, 7919, 11);
    write_samples(kInput, Samples(stream.begin(), stream.begin() + 64));
    run(audio::kFlagInit, 0xA666, 40);
    EXPECT_EQ(read_samples(kOutput, 24),
              (Samples{0,    1054,  -16769, -21596, -11596, -1961, 7747,  18651, 3999,   -20898, -8690, -588,
                       8996, 18520, 17091,  -18957, -7365,  671,   10261, 20729, -26594, -15806, -6161, 3427}));
    EXPECT_EQ(state_bytes(guest_state()), (StateBytes{0x0E, 0xED, 0x2D, 0xDC, 0x4C, 0xCB, 0x6B, 0xBA, 0x33, 0x20, 0x00,
                                                      0x02, 0x00, 0x00, 0x00, 0x00, 0xB2, 0x20, 0xD1, 0x0F, 0xEF, 0xFE,
                                                      0x0E, 0xED, 0x2D, 0xDC, 0x4C, 0xCB, 0x6B, 0xBA, 0xA0, 0x48}));

    write_samples(kInput, Samples(stream.begin() + 64, stream.end()));
    run(0, 0xA666, 40);
    EXPECT_EQ(read_samples(kOutput, 24),
              (Samples{11543,  22079,  1684,  4490, 14064, 24517, -22823, -11997, -2367, 7203, 17795, -2014,
                       -21684, -10772, -1134, 8444, 17963, 10297, -19750, -7888,  114,   9701, 19968, -26386}));
    EXPECT_EQ(state_bytes(guest_state()), (StateBytes{0x8D, 0x44, 0xAC, 0x33, 0xCB, 0x22, 0xEA, 0x11, 0x66, 0x40, 0x00,
                                                      0x02, 0x00, 0x00, 0x00, 0x00, 0x1A, 0xD8, 0x39, 0xC7, 0x58, 0xB6,
                                                      0x8D, 0x44, 0xAC, 0x33, 0xCB, 0x22, 0xEA, 0x11, 0x09, 0x00}));
}

// At unity pitch from the fraction 0xFC00 every output takes phase 63, whose taps weigh -2016,
// 469, 30531 and -25, and output j the window from sample j of the period A B B A (A = -32768,
// B = 32767) that the saved window starts: the tap sums run above 32767, to -32053, below -32768
// and to 32052 in turn, so the pair sums and their sum saturate at both ends or not at all.
// A coefficient of -32768 against a sample of -32768 is the one product whose clamp matters: every
// tap here is that product, and the sums saturate upwards.
TEST_F(Resample, MinimumCoefficientsTimesMinimumSamplesClampEachProduct) {
    for (std::uint32_t i = 0; i < 64 * 4; ++i) {
        dmem().set_u16(layout::kResampleTable + 2 * i, 0x8000);
    }
    write_samples(kInput, Samples(72, -32768));
    expect_as_reference(audio::kFlagInit, 0x6000, 64);
    EXPECT_EQ(read_samples(kOutput + 16, 8), Samples(8, 32767));
}

// Outputs stored over the coefficient rows are the coefficients of the steps after them: the first
// step writes -32768 over row 0, which a unity ratio reads in every step, and the second step's
// products of -32768 by -32768 each clamp.
TEST_F(Resample, OutputsOverTheCoefficientRowsAreReadBackAsCoefficients) {
    for (std::uint32_t i = 0; i < 64 * 4; ++i) {
        dmem().set_u16(layout::kResampleTable + 2 * i, 0x7FFF);
    }
    write_samples(kInput, Samples(72, -32768));
    ram.write_bytes(kStateAddress, {0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0});
    constexpr std::uint32_t kOverTable = layout::kResampleTable;
    DmemBytes reference_memory = dmem_bytes(dmem());
    ResampleState reference_state = guest_state();
    reference_resample(reference_memory, kInput, kOverTable, 64, 0x8000, 0, kStateAddress & 0x1FFFFFFF,
                       reference_state);
    set_buffers(kInput, kOverTable, 64);
    audio_cmd_resample(rsp, (audio::kResample << 24) | 0x8000, kStateAddress & 0x1FFFFFFF);
    for (std::uint32_t a = kOverTable; a < kOverTable + 64 * 2; ++a) {
        ASSERT_EQ(dmem().u8(a), reference_memory[a]) << std::hex << "output byte 0x" << a;
    }
    EXPECT_EQ(read_samples(kOverTable, 8), Samples(8, -32768));
    EXPECT_EQ(read_samples(kOverTable + 16, 8), Samples(8, 32767));
}

// The coefficients are read as DMEM holds them at each call, also when only one changed since the
// call before.
TEST_F(Resample, ACoefficientChangedBetweenCallsIsRead) {
    TestData data{11};
    write_samples(kInput, data.samples(72, -20000, 20000));
    expect_as_reference(audio::kFlagInit, 0x8000, 64);
    dmem().set_u16(layout::kResampleTable + 2, 0x2345);  // row 0, the only row a unity ratio reads
    expect_as_reference(audio::kFlagInit, 0x8000, 64);
}

TEST_F(Resample, TapSumsSaturateAtBothEnds) {
    const Samples period{-32768, 32767, 32767, -32768};
    Samples input;
    for (int i = 0; i < 36; ++i) {
        input.push_back(period[static_cast<std::size_t>(i % 4)]);
    }
    write_samples(kInput, input);
    ram.write_bytes(kStateAddress, {0x80, 0x00, 0x7F, 0xFF, 0x7F, 0xFF, 0x80, 0x00, 0xFC, 0x00, 0, 0, 0, 0, 0, 0,
                                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0});
    run(0, 0x8000, 32);
    EXPECT_EQ(read_samples(kOutput, 16), (Samples{32767, -32053, -32768, 32052, 32767, -32053, -32768, 32052, 32767,
                                                  -32053, -32768, 32052, 32767, -32053, -32768, 32052}));
    EXPECT_EQ(state_bytes(guest_state()), (StateBytes{0x80, 0x00, 0x7F, 0xFF, 0x7F, 0xFF, 0x80, 0x00, 0xFC, 0x00, 0x00,
                                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x7F, 0xFF, 0x7F, 0xFF,
                                                      0x80, 0x00, 0x80, 0x00, 0x7F, 0xFF, 0x7F, 0xFF, 0x80, 0x00}));
}

}  // namespace resample_test
