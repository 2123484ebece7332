#include "audio_rsp_fixture.h"
#include "test_data.h"

#include <array>
#include <string>

namespace pole_filter_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kInput = 0x800;
constexpr std::uint32_t kOutput = 0x900;
constexpr std::uint32_t kStateAddress = 0x80210000;

using Row = std::array<std::int16_t, 8>;

Row scaled(const Row& b, std::uint16_t gain) {
    Row out{};
    const std::int64_t factor = (std::int64_t{gain} << 2) & 0xFFFF;
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<std::int16_t>((b[i] * factor) >> 16);
    }
    return out;
}

Samples reference_filter(const Row& a, const Row& b, std::uint16_t gain, const Samples& input, std::int16_t l1,
                         std::int16_t l2) {
    const Row b_scaled = scaled(b, gain);
    const auto g = static_cast<std::int16_t>(gain);
    Samples out;
    for (std::size_t group = 0; group < input.size() / 8; ++group) {
        const std::int16_t* x = &input[8 * group];
        std::int16_t y[8];
        for (int i = 0; i < 8; ++i) {
            std::int64_t sum = std::int64_t{a[i]} * l1 + std::int64_t{b[i]} * l2 + std::int64_t{g} * x[i];
            for (int j = 0; j < i; ++j) {
                sum += std::int64_t{b_scaled[i - 1 - j]} * x[j];
            }
            const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
            y[i] = saturate16((std::int64_t{wrapped} * 4) >> 16);
            out.push_back(y[i]);
        }
        l1 = y[6];
        l2 = y[7];
    }
    return out;
}

class PoleFilter : public AudioRspTest {
protected:
    PoleFilter() {
        TestData data{11};
        for (int i = 0; i < 8; ++i) {
            a[i] = static_cast<std::int16_t>(data.between(-9000, 9000));
            b[i] = static_cast<std::int16_t>(data.between(-9000, 9000));
        }
        input = data.samples(48, -20000, 20000);
        state = data.samples(4);
        write_samples(kInput, input);
        write_guest_samples(kStateAddress, state);
    }
    void load_coefficients() const {
        write_samples(layout::kCodebook, Samples(a.begin(), a.end()));
        write_samples(layout::kCodebook + 16, Samples(b.begin(), b.end()));
    }
    void run(std::uint32_t flags, std::uint16_t gain, std::uint32_t count) {
        set_buffers(kInput, kOutput, count);
        audio_cmd_pole_filter(rsp, (audio::kPoleFilter << 24) | (flags << 16) | gain, kStateAddress & 0x1FFFFFFF);
    }

    Row a{};
    Row b{};
    Samples input;
    Samples state;
};

struct PoleCase {
    std::string name;
    std::uint32_t flags;
    std::uint16_t gain;
    std::uint32_t count;
};

class PoleFilterCases : public PoleFilter, public ::testing::WithParamInterface<PoleCase> {};

TEST_P(PoleFilterCases, FiltersAsTheReferenceAndSavesTheLastFourOutputs) {
    const PoleCase& c = GetParam();
    load_coefficients();
    run(c.flags, c.gain, c.count);
    const std::size_t samples = 8 * ((c.count + 15) / 16);
    const bool init = c.flags & audio::kFlagInit;
    const Samples expected =
        reference_filter(a, b, c.gain, Samples(input.begin(), input.begin() + static_cast<long>(samples)),
                         init ? 0 : state[2], init ? 0 : state[3]);
    EXPECT_EQ(read_samples(kOutput, samples), expected);
    EXPECT_EQ(read_guest_samples(kStateAddress, 4), Samples(expected.end() - 4, expected.end()));
    const Row b_scaled = scaled(b, c.gain);
    EXPECT_EQ(read_samples(layout::kCodebook + 16, 8), Samples(b_scaled.begin(), b_scaled.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PoleFilterCases,
                         ::testing::Values(PoleCase{"count_1_filters_one_group", 0, 0x2000, 1},
                                           PoleCase{"three_groups_from_the_state", 0, 0x3000, 48},
                                           PoleCase{"init_ignores_the_state", audio::kFlagInit, 0x1800, 32},
                                           PoleCase{"gain_4000_scales_the_row_to_zero", 0, 0x4000, 32},
                                           PoleCase{"gain_above_4000_wraps_the_row_scale", 0, 0x6000, 32},
                                           PoleCase{"negative_gain", 0, 0xC000, 16}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PoleFilter, CountZeroTouchesNeitherOutputNorState) {
    load_coefficients();
    dmem().fill(kOutput, 0xEE, 16);
    run(0, 0x2000, 0);
    EXPECT_EQ(dmem().u8(kOutput), 0xEE);
    EXPECT_EQ(read_guest_samples(kStateAddress, 4), state);
}

TEST_F(PoleFilter, InitWithSilenceGivesSilenceWhateverTheStateAreaHeld) {
    load_coefficients();
    write_samples(layout::kStateArea, {1000, -1000, 20000, -20000});
    write_samples(kInput, Samples(16, 0));
    run(audio::kFlagInit, 0x2000, 16);
    EXPECT_EQ(read_samples(kOutput, 8), Samples(8, 0));
}

TEST_F(PoleFilter, ASecondFilterWithoutReloadingScalesTheRowAgain) {
    load_coefficients();
    run(0, 0x3000, 16);
    const Row once = scaled(b, 0x3000);
    const Samples after_first = read_guest_samples(kStateAddress, 4);
    run(0, 0x3000, 16);
    // The second call's l2 term uses the once-scaled row as B, its in-group terms the twice-scaled one.
    const Samples expected =
        reference_filter(a, once, 0x3000, Samples(input.begin(), input.begin() + 8), after_first[2], after_first[3]);
    EXPECT_EQ(read_samples(kOutput, 8), expected);
    const Row twice = scaled(once, 0x3000);
    EXPECT_EQ(read_samples(layout::kCodebook + 16, 8), Samples(twice.begin(), twice.end()));
}

}  // namespace pole_filter_test
