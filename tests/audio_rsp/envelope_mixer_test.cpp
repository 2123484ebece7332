#include "audio_rsp_fixture.h"
#include "reference_dsp.h"
#include "test_data.h"

#include <array>
#include <string>
#include <utility>

namespace envelope_mixer_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kIn = 0x600;
constexpr std::uint32_t kDryLeft = 0x700;
constexpr std::uint32_t kDryRight = 0x800;
constexpr std::uint32_t kWetLeft = 0x900;
constexpr std::uint32_t kWetRight = 0xA00;
constexpr std::uint32_t kStateAddress = 0x80230000;

class EnvelopeMixer : public AudioRspTest {
protected:
    EnvelopeMixer() {
        TestData data{31};
        for (std::uint32_t a : {kIn, kDryLeft, kDryRight, kWetLeft, kWetRight}) {
            write_samples(a, data.samples(128, -20000, 20000));
        }
        dmem().set_u16(layout::kAuxDryRight, kDryRight);
        dmem().set_u16(layout::kWetLeft, kWetLeft);
        dmem().set_u16(layout::kWetRight, kWetRight);
    }
    // Volume commands as the game writes them.
    void set_volumes(std::uint16_t left, std::uint16_t right, std::uint16_t left_target, std::uint32_t left_rate,
                     std::uint16_t right_target, std::uint32_t right_rate, std::uint16_t dry, std::uint16_t wet) {
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x060000 | left, 0);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x040000 | right, 0);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x020000 | left_target, left_rate);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x000000 | right_target, right_rate);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x080000 | dry, wet);
    }
    void run(std::uint32_t flags, std::uint32_t count) {
        set_buffers(kIn, kDryLeft, count);
        audio_cmd_envelope_mixer(rsp, (audio::kEnvelopeMixer << 24) | (flags << 16), kStateAddress & 0x1FFFFFFF);
    }
    std::array<std::int64_t, 40> guest_state() const {
        std::array<std::int64_t, 40> s{};
        for (std::uint32_t i = 0; i < 40; ++i) {
            s[i] = mem().u16(kStateAddress + 2 * i);
        }
        return s;
    }
    Samples saved(std::uint32_t offset) const { return read_guest_samples(kStateAddress + offset, 8); }

    void expect_as_reference(std::uint32_t flags, std::uint32_t count) {
        DmemBytes memory = dmem_bytes(dmem());
        memory[0x364] = static_cast<std::uint8_t>(count >> 8);
        memory[0x365] = static_cast<std::uint8_t>(count);
        memory[0x360] = kIn >> 8;
        memory[0x361] = kIn & 0xFF;
        memory[0x362] = kDryLeft >> 8;
        memory[0x363] = kDryLeft & 0xFF;
        auto state = guest_state();
        reference_envelope_mixer(memory, flags, state);
        run(flags, count);
        for (std::uint32_t a = 0x600; a < 0xB00; ++a) {
            ASSERT_EQ(dmem().u8(a), memory[a]) << std::hex << "buffer byte 0x" << a;
        }
        EXPECT_EQ(guest_state(), state);
    }
};

TEST_F(EnvelopeMixer, InitRampDownStartsAtTheVolumeAndStepsByTheRate) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x4000);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 16);
    // First group: 0x4000 + DB0[k] x (0x3C00 - 0x4000) / 65536; saved left = the second group's,
    // one rate step on.
    const Samples left = saved(0);
    EXPECT_EQ(left[0], 0x3C00);
    EXPECT_EQ(left[4], 0x3A20);  // 0x3E00 x 0xF000 >> 16
}

class EnvelopeMixerData : public EnvelopeMixer, public ::testing::WithParamInterface<MicrocodeData> {
protected:
    EnvelopeMixerData() { use_microcode_data(GetParam()); }
};

TEST_P(EnvelopeMixerData, InitRampDownMatchesTheReference) {
    set_volumes(0x4000, 0x3000, 0x1000, 0x0000F000, 0x0800, 0x0000E000, 0x6000, 0x2000);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 64);
}

TEST_P(EnvelopeMixerData, ContinuedCallsMatchTheReference) {
    set_volumes(0x1000, 0x7000, 0x6000, 0x00011000, 0x0400, 0x0000C000, 0x7FFF, 0x7FFF);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 48);
    for (int call = 0; call < 3; ++call) {
        expect_as_reference(audio::kFlagAuxiliary, 48);
    }
}

TEST_P(EnvelopeMixerData, RampUpWithoutAuxiliaryMatchesTheReference) {
    set_volumes(0x0800, 0x2000, 0x5000, 0x00012000, 0x6800, 0x00010800, 0x5000, 0x3000);
    expect_as_reference(audio::kFlagInit, 80);
    expect_as_reference(0, 32);
}

INSTANTIATE_TEST_SUITE_P(Data, EnvelopeMixerData, kBothMicrocodeData,
                         [](const auto& info) { return std::string(name_of(info.param)); });

TEST_F(EnvelopeMixer, RampUpReachesTheTargetAndHoldsItInLaterCalls) {
    set_volumes(0x1000, 0x1000, 0x2000, 0x00014000, 0x3000, 0x00018000, 0x7FFF, 0);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x2000));
    EXPECT_EQ(saved(32), Samples(8, 0x3000));
    run(audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x2000));
    EXPECT_EQ(saved(32), Samples(8, 0x3000));
}

TEST_F(EnvelopeMixer, RampDownHoldsAtItsTarget) {
    set_volumes(0x6000, 0x6000, 0x1000, 0x00008000, 0x2000, 0x00008000, 0x7FFF, 0);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x1000));
    EXPECT_EQ(saved(32), Samples(8, 0x2000));
}

TEST_F(EnvelopeMixer, RampUpWithATargetFrom8000NeverLimitsAndSaturates) {
    set_volumes(0x4000, 0x4000, 0x9000, 0x00020000, 0x9000, 0x00020000, 0x7FFF, 0);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 64);
    EXPECT_EQ(saved(0), Samples(8, 0x7FFF));
}

TEST_F(EnvelopeMixer, WithoutAuxiliaryTheWetBuffersAreIgnoredAndScratchIsOverwritten) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x7FFF);
    const Samples wet_left = read_samples(kWetLeft, 32);
    const Samples wet_right = read_samples(kWetRight, 32);
    dmem().fill(layout::kDiscardedWet, 0x11, 16);
    expect_as_reference(audio::kFlagInit, 32);
    EXPECT_EQ(read_samples(kWetLeft, 32), wet_left);
    EXPECT_EQ(read_samples(kWetRight, 32), wet_right);
    EXPECT_NE(dmem().u16(layout::kDiscardedWet), 0x1111);
}

TEST_F(EnvelopeMixer, InitMixesAtLeastTwoGroupsALaterCallOne) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0);
    const Samples before = read_samples(kDryLeft, 24);
    run(audio::kFlagInit, 16);
    const Samples after_init = read_samples(kDryLeft, 24);
    EXPECT_NE(Samples(after_init.begin() + 8, after_init.begin() + 16),
              Samples(before.begin() + 8, before.begin() + 16));
    EXPECT_EQ(Samples(after_init.begin() + 16, after_init.end()), Samples(before.begin() + 16, before.end()));
    run(0, 16);
    const Samples after_next = read_samples(kDryLeft, 24);
    EXPECT_EQ(Samples(after_next.begin() + 8, after_next.end()), Samples(after_init.begin() + 8, after_init.end()));
}

TEST_F(EnvelopeMixer, SetVolumeBetweenCallsWithoutInitHasNoEffect) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x2000);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 32);
    const auto state_after_first = guest_state();
    set_volumes(0x7000, 0x7000, 0x7000, 0x00020000, 0x7000, 0x00020000, 0x1000, 0x1000);
    expect_as_reference(audio::kFlagAuxiliary, 32);  // the reference reads only the saved state
    EXPECT_EQ(guest_state()[32], state_after_first[32]) << "the parameters come from the state";
}

TEST_F(EnvelopeMixer, SetLoopBetweenTargetAndInitMixerChangesTheLeftTargetAndRate) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0);
    audio_cmd_set_loop(rsp, audio::kSetLoop << 24, 0x00013000);
    expect_as_reference(audio::kFlagInit, 32);
    EXPECT_EQ(guest_state()[32], 0x0001) << "left target";
    EXPECT_EQ(guest_state()[33], 0x3000) << "left rate integer";
}

// Expected values from resample_and_mixer_expectations.py: calls without the init flag from a
// state planted in guest RAM, on buffers of stepped samples.
class EnvelopeMixerFromState : public EnvelopeMixer {
protected:
    // The state as forty halfwords: left integer parts, left fractions, right integer parts, right
    // fractions, then target, rate integer and rate fraction of each side, dry and wet gain.
    void plant_state(const std::array<std::uint16_t, 40>& halfwords) const {
        for (std::uint32_t i = 0; i < 40; ++i) {
            mem().set_u16(kStateAddress + 2 * i, halfwords[i]);
        }
    }
    // Eight lanes of a side: integer part start + step * k and fraction fraction_start +
    // fraction_step * k in lane k, modulo 65536.
    struct Lanes {
        int start;
        int step;
        int fraction_start;
        int fraction_step;
    };
    static std::array<std::uint16_t, 40> ramp_state(const Lanes& left, const Lanes& right,
                                                    const std::array<std::uint16_t, 8>& params) {
        std::array<std::uint16_t, 40> s{};
        for (int k = 0; k < 8; ++k) {
            const auto lane = static_cast<std::size_t>(k);
            s[lane] = static_cast<std::uint16_t>(left.start + left.step * k);
            s[8 + lane] = static_cast<std::uint16_t>(left.fraction_start + left.fraction_step * k);
            s[16 + lane] = static_cast<std::uint16_t>(right.start + right.step * k);
            s[24 + lane] = static_cast<std::uint16_t>(right.fraction_start + right.fraction_step * k);
        }
        std::copy(params.begin(), params.end(), s.begin() + 32);
        return s;
    }
    void mix(std::uint32_t flags, std::uint32_t input, std::uint32_t dry_left, std::uint32_t dry_right,
             std::uint32_t wet_left, std::uint32_t wet_right, std::uint32_t count) {
        set_buffers(input, dry_left, count);
        dmem().set_u16(layout::kAuxDryRight, static_cast<std::uint16_t>(dry_right));
        dmem().set_u16(layout::kWetLeft, static_cast<std::uint16_t>(wet_left));
        dmem().set_u16(layout::kWetRight, static_cast<std::uint16_t>(wet_right));
        audio_cmd_envelope_mixer(rsp, (audio::kEnvelopeMixer << 24) | (flags << 16), kStateAddress & 0x1FFFFFFF);
    }
};

// Twenty groups into dry and wet: the left ramp rises by 1/16 a group and reaches its target in
// its twelfth, the right one falls by 1/8 a group to its target in its tenth; with gains near one
// the mixes saturate at both ends in some lanes and not in others.
TEST_F(EnvelopeMixerFromState, RampsReachTheirTargetsAndMixesSaturateAtBothEnds) {
    constexpr std::uint32_t kInput = 0x600, kLeft = 0x740, kRight = 0x880, kWetL = 0x9C0, kWetR = 0xB00;
    const std::pair<std::uint32_t, std::pair<int, int>> fills[] = {
        {kInput, {7919, 3}}, {kLeft, {104729, 5}}, {kRight, {15485, 7}}, {kWetL, {32452, 9}}, {kWetR, {49979, 13}}};
    for (const auto& [address, stepping] : fills) {
        write_samples(address, stepped_samples(160, stepping.first, stepping.second));
    }
    plant_state(ramp_state({0x3000, 0x100, 0, 0x1111}, {0x7000, -0x200, 0xF000, -0x1000},
                           {0x6400, 1, 0x1000, 0x2000, 0, 0xE000, 0x7FFF, 0x5000}));
    mix(audio::kFlagAuxiliary, kInput, kLeft, kRight, kWetL, kWetR, 320);
    EXPECT_EQ(
        read_samples(kLeft, 160),
        (Samples{-32768, 6281,   -6071,  -18299, 29596,  17616,  5759,   -5974,  17206,  4934,   -7208,  -19217, 28903,
                 17156,  5541,   -5943,  15780,  3724,   -8192,  -19969, 28394,  16897,  5540,   -32768, 14489,  2665,
                 -9010,  -20536, 28085,  16855,  5773,   -32768, 13347,  1773,   -9644,  -20903, 27995,  17051,  -25993,
                 -32768, 12372,  1064,   -10077, -21049, 28144,  17506,  -27238, -32768, 11578,  555,    -10290, -20956,
                 28555,  18244,  -28305, -32768, 10983,  266,    -10262, 32767,  29249,  -18686, -29174, 20526,  10607,
                 218,    -9971,  32767,  30254,  -19681, -29827, 20227,  10473,  433,    -9393,  32767,  -10466, -20460,
                 -30241, 20191,  10601,  937,    -8500,  32767,  -11386, -21003, -30392, 20452,  11018,  1755,   -7266,
                 -2619,  -11853, -20939, -30025, 20888,  11750,  2716,   -6370,  -2331,  -11417, -20503, -29589, 21324,
                 12238,  3152,   -5934,  -1895,  -10981, -20067, -29153, 21760,  12674,  3588,   7627,   -1459,  -10545,
                 -19631, 31282,  22196,  13110,  4024,   8063,   -1023,  -10109, -19195, 31718,  22632,  13546,  -32768,
                 8499,   -587,   -9673,  -18759, 32154,  23068,  13982,  -32768, 8935,   -151,   -9237,  -18323, 32590,
                 23504,  -32456, -32768, 9371,   285,    -8801,  -17887, 32767,  23940,  -32020, -32768, 9807,   721,
                 -8365,  -17451, 32767,  24376}));
    EXPECT_EQ(
        read_samples(kRight, 160),
        (Samples{-32768, -31109, -9476,  11940,  -26860, -5877,  14890,  32767,  -32768, -22951, -2127,  18508,  -21046,
                 -791,   19275,  32767,  -32768, -15604, 4518,   24474,  -15736, 3888,   23347,  11866,  -28587, -8931,
                 10580,  29946,  -10832, 8244,   27175,  -32768, -21927, -2819,  16162,  -24983, -6256,  12344,  6775,
                 -32768, -15803, 2829,   21349,  -20240, -1942,  16246,  13284,  -28329, -10123, 8094,   26215,  -15761,
                 2165,   19994,  19318,  -22679, -4813,  13045,  30818,  -11493, 6109,   7199,   -32768, -17376, 192,
                 17738,  -24791, -7373,  10092,  12556,  -29979, -12515, 4949,   22414,  -20121, -2657,  -193,   17271,
                 -25264, -7799,  9665,   27129,  -15406, 2059,   4523,   21987,  -20548, -3084,  14381,  31845,  -10690,
                 -8226,  9238,   -32768, -15832, 1632,   19096,  -23439, -5974,  -3510,  13954,  -28581, -11117, 6348,
                 23812,  -18723, -1259,  1205,   18670,  -23865, -6401,  11063,  28528,  -14007, -11543, 5921,   23385,
                 -19150, -1685,  15779,  32767,  -9292,  -6828,  10637,  -31898, -14434, 3030,   20494,  -22040, -19576,
                 -2112,  15352,  -27183, -9718,  7746,   25210,  -17325, -14861, 2604,   20068,  -22467, -5003,  12461,
                 29926,  -27609, -10145, 7319,   24783,  -17751, -287,   17177,  32767,  -22894, -5429,  12035,  -30500,
                 -13036, 4428,   21893,  -20642}));
    EXPECT_EQ(
        read_samples(kWetL, 160),
        (Samples{-32768, -2821, -28544, 5810,  -19758, 14750,  -10663, 24000,  -17014, 17312,  -8279,  26211,  784,
                 -24561, 10176, -15004, 3069,  -22469, 12080,  -13283, 21441,  -3748,  31151,  -12054, 23237,  -2155,
                 -27455, 7338,  -17777, 17201, -7727,  8109,   -16500, 18263,  -6876,  28084,  3143,   -21700, -6607,
                 -31626, 3865,  -21205, 13829, -11032, 24211,  -440,   13590,  -11248, 24344,  -548,   -25328, 10002,
                 -14556, 20996, -26101, 9253,  -15052, 20247,  -4336,  31199,  6853,   18888,  -5669,  -30108, 5689,
                 -18807, 16821, -7424,  28456, -20757, 14898,  -9320,  26580,  2302,   -21841, 14147,  -32768, -269,
                 -24385, 11633, -12364, 23592, -309,   32767,  -15619, 20367,  -3504,  -27228, 8872,   -14920, 21438,
                 -31161, 5065,  -18617, 17701, -5981,  30305,  6656,   -17026, -10006, -32768, 2631,   -21051, 15267,
                 -8415,  27903, 4222,   11242, -12439, 23878,  197,    -23485, 12833,  -10848, -3828,  -27509, 8808,
                 -14873, 21444, -2237,  32767, 10399,  17420,  -6262,  -29943, 6374,   -17307, 19011,  -4671,  2350,
                 -21332, 14986, -8696,  27622, 3941,   -19741, 16577,  -32768, -84,    -23766, 12552,  -11129, 25188,
                 1507,   8527,  -15154, 21163, -2518,  -26200, 10118,  -13563, 22754,  -30224, 6093,   -17588, 18730,
                 -4952,  31366, 7684,   32767}));
    EXPECT_EQ(
        read_samples(kWetR, 160),
        (Samples{-32768, 9615,   3436,   -2878,  -9328,  -15913, 32767,  30510,  -1318,  -7884,  -14568, -21371, 31707,
                 24667,  17509,  10233,  -18870, -25890, 26986,  19759,  12428,  4993,   -2544,  -29420, 23096,  15681,
                 8176,   581,    -7105,  -14883, 32767,  12461,  4661,   -3097,  -10933, -18849, 32767,  25082,  1901,
                 -6032,  -14110, -22165, 29710,  21517,  13254,  4921,   -16629, -24837, 26841,  18528,  10153,  1718,
                 -6778,  -15334, 24543,  16095,  7562,   -976,   -9568,  -18212, 32767,  14070,  5467,   -3188,  -11908,
                 -20642, 30577,  21764,  12980,  -5180,  -13964, -22748, 28466,  19682,  10898,  2113,   -16046, -24830,
                 26384,  17600,  8816,   31,     -8753,  -17537, 24302,  15518,  6734,   -2051,  -10835, -19619, 31595,
                 13436,  4651,   -4133,  -12917, -21702, 29513,  20729,  11945,  -6215,  -14999, -23784, 27431,  18647,
                 9862,   1078,   -7706,  -25866, 25349,  16565,  7780,   -1004,  -9788,  -18573, 23267,  14483,  5698,
                 -3086,  -11870, -20655, 30560,  21776,  3616,   -5168,  -13953, -22737, 28478,  19694,  10909,  -7250,
                 -16035, -24819, 26396,  17612,  8827,   43,     -8742,  -26901, 24314,  15529,  6745,   -2039,  -10824,
                 -19608, 22232,  13447,  4663,   -4121,  -12906, -21690, 29525,  20740,  2581,   -6203,  -14988, -23772,
                 27443,  18658,  9874,   1090}));
    EXPECT_EQ(guest_state(),
              (std::array<std::int64_t, 40>{25600, 25600, 25600, 25600, 25600, 25600, 25600, 25600, 45601, 418,
                                            3407,  1176,  5248,  1604,  1490,  4427,  8192,  8192,  8192,  8192,
                                            8192,  8192,  8192,  8192,  2576,  7556,  12536, 13205, 13875, 14546,
                                            130,   801,   25600, 1,     4096,  8192,  0,     57344, 32767, 20480}));
}

// A count of 40 bytes is not a whole group: three groups are mixed and the fourth keeps its samples.
TEST_F(EnvelopeMixerFromState, ACountOfPartGroupsMixesItsLastGroupWhole) {
    constexpr std::uint32_t kInput = 0x600, kLeft = 0x740, kRight = 0x880;
    write_samples(kInput, stepped_samples(32, 7919, 3));
    write_samples(kLeft, stepped_samples(32, 104729, 5));
    write_samples(kRight, stepped_samples(32, 15485, 7));
    plant_state(ramp_state({0x3000, 0x100, 0, 0x1111}, {0x7000, -0x200, 0xF000, -0x1000},
                           {0x6400, 1, 0x1000, 0x2000, 0, 0xE000, 0x7FFF, 0x5000}));
    mix(0, kInput, kLeft, kRight, 0, 0, 40);
    EXPECT_EQ(read_samples(kLeft, 32),
              (Samples{-32768, 6281,   -6071, -18299, 29596, 17616,  5759,  -5974, 17206,  4934,  -7208,
                       -19217, 28903,  17156, 5541,   -5943, 15780,  3724,  -8192, -19969, 28394, 16897,
                       5540,   -32768, 23460, 8187,   -7086, -22359, 22369, 7096,  -8177,  -23450}));
    EXPECT_EQ(read_samples(kRight, 32),
              (Samples{-32768, -31109, -9476,  11940, -26860, -5877,  14890,  32767, -32768, -22951, -2127,
                       18508,  -21046, -791,   19275, 32767,  -32768, -15604, 4518,  24474,  -15736, 3888,
                       23347,  11866,  -18359, -2874, 12611,  28096,  -16420, -935,  14550,  -29966}));
    EXPECT_EQ(guest_state(),
              (std::array<std::int64_t, 40>{13872, 14161, 14450, 14739, 15028, 15317, 15606, 15895, 0,     4932,
                                            9864,  14796, 19728, 24660, 29592, 34524, 19208, 18865, 18522, 18179,
                                            17836, 17493, 17150, 16807, 41160, 38416, 35672, 32928, 30184, 27440,
                                            24696, 21952, 25600, 1,     4096,  8192,  0,     57344, 32767, 20480}));
}

// Forty groups without the auxiliary buffers: the left ramp reaches its target in group 21 and the
// right one in group 37, on both sides of the 32nd; a ramp's volumes carry from group to group.
TEST_F(EnvelopeMixerFromState, RampsReachTheirTargetsOnBothSidesOfTheThirtySecondGroup) {
    constexpr std::uint32_t kInput = 0x600, kLeft = 0x880, kRight = 0xB00;
    write_samples(kInput, stepped_samples(320, 7919, 3));
    write_samples(kLeft, stepped_samples(320, 104729, 5));
    write_samples(kRight, stepped_samples(320, 15485, 7));
    plant_state(ramp_state({0x0800, 0x10, 0, 0x0F0F}, {0x7F00, -0x40, 0, 0x2222},
                           {0x1C00, 1, 0x1000, 0x0400, 0, 0xE900, 0x6000, 0x4000}));
    mix(0, kInput, kLeft, kRight, 0, 0, 640);
    Samples left_lane0;
    Samples right_lane7;
    for (std::uint32_t group = 0; group < 40; ++group) {
        left_lane0.push_back(dmem().s16(kLeft + 16 * group));
        right_lane7.push_back(dmem().s16(kRight + 16 * group + 14));
    }
    EXPECT_EQ(left_lane0, (Samples{-31400, 26496,  24409,  22338,  20286,  18255,  16246,  14263,  12307,  10381,
                                   8488,   6631,   4813,   3038,   1311,   -365,   -1985,  -3545,  -13413, -15357,
                                   -17255, -19036, -20668, -22300, -23932, -25564, -27196, -28829, 29538,  27906,
                                   26274,  24642,  23010,  21378,  19746,  18113,  6637,   5005,   3373,   1741}));
    EXPECT_EQ(right_lane7, (Samples{32767,  32767,  10739,  -32768, -32768, -29639, -23822, -18292, -13016, -7959,
                                    -3095,  1602,   6155,   10581,  14900,  19125,  23269,  27346,  31363,  -24668,
                                    -26840, -22400, -18040, -13747, -9515,  -5336,  -1203,  2890,   6947,   10974,
                                    14975,  18952,  22910,  26851,  -29222, -25309, -21382, -17426, -14876, -10919}));
    EXPECT_EQ(guest_state(),
              (std::array<std::int64_t, 40>{7168,  7168,  7168, 7168,  7168,  7168,  7168,  7168,  2675,  3061,
                                            22615, 4447,  1057, 39179, 12164, 9552,  1024,  1024,  1024,  1024,
                                            1024,  1024,  1024, 1024,  23107, 25014, 26922, 28831, 30738, 32645,
                                            34554, 36461, 7168, 1,     4096,  1024,  0,     59648, 24576, 16384}));
}

}  // namespace envelope_mixer_test
