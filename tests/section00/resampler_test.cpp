// The resampler on a stand-in source that notes how many samples it was asked for and moves the
// work offset it was given by 4 bytes (as a loader does when its bytes start past an 8-byte
// boundary).
#include "game/section00/resampler.h"

#include "game/section00/audio_heap.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::Commands;
using section00_test::phys;

constexpr std::uint32_t kResampler = 0x80350000;
constexpr std::uint32_t kSource = 0x80350100;
constexpr std::uint32_t kSourcePull = 0x80400300;
constexpr std::uint32_t kSourceParam = 0x80400400;
constexpr std::uint32_t kOffset = 0x80350200;

class ResamplerTest : public section00_test::SynthTest {
protected:
    ResamplerTest() {
        call(velm_audio_heap_init, {kHeap, kHeapBlock, kHeapLength});
        call(velm_audio_resample_new, {kResampler, kHeap});
        ram.write_words(kSource, {0, kSourcePull, kSourceParam, 0, 0});
        call(velm_audio_resample_filter_param, {kResampler, kParamSetSource, kSource});
        stand_in(kSourcePull, [this](std::uint8_t*, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            asked.push_back(args.s32(2));
            const std::uint32_t offset = args.u32(1);
            mem.set_s16(offset, static_cast<std::int16_t>(mem.s16(offset) + 4));
            guest_return(ctx, args.u32(4));
        });
        stand_in(kSourceParam);
        mem.set_s16(kOffset, 0x40);
    }
    velm_audio_resample_filter resampler() const { return velm_audio_resample_filter{mem, kResampler}; }
    void set_ratio(float ratio) {
        call(velm_audio_resample_filter_param, {kResampler, kParamSetPitch, std::bit_cast<std::uint32_t>(ratio)});
    }
    Commands pull(std::int32_t count) {
        const std::uint32_t end = call(velm_audio_resample_filter_pull,
                                       {kResampler, kOffset, static_cast<std::uint32_t>(count), 0, kCommands})
                                      .v0();
        return commands(kCommands, end);
    }
    std::vector<std::int32_t> asked;
};

TEST_F(ResamplerTest, ASetUpResamplerIsAtUnityRatioWithItsFirstFlag) {
    const velm_audio_resample_filter r = resampler();
    EXPECT_EQ(r.type, kFilterResampler);
    EXPECT_EQ(r.pull_handler, fn::velm_audio_resample_filter_pull);
    EXPECT_EQ(r.param_handler, fn::velm_audio_resample_filter_param);
    EXPECT_EQ(r.state, kHeapBlock);
    EXPECT_EQ(bits(r.ratio), bits(1.0f));
    EXPECT_EQ(r.first, 1u);
    EXPECT_EQ(r.unity, 0u);
}

TEST_F(ResamplerTest, APullOfNoSamplesWritesNothingAndPullsNothing) {
    EXPECT_TRUE(pull(0).empty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ResamplerTest, TheRatioDecidesTheInputAndItsFractionCarries) {
    set_ratio(1.5f);
    // 7 x 1.5 = 10.5: 10 samples now, the half carried, 11 the next time.
    EXPECT_EQ(pull(7), (Commands{{0x08000144, 0x0040000E}, {0x0501C000, phys(resampler().state)}}));
    EXPECT_EQ(bits(resampler().fraction), bits(0.5f));
    EXPECT_EQ(pull(7), (Commands{{0x08000144, 0x0040000E}, {0x0500C000, phys(resampler().state)}}));
    EXPECT_EQ(asked, (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(bits(resampler().fraction), bits(0.0f));

    set_ratio(0.5f);
    pull(184);
    EXPECT_EQ(asked.back(), 92);
}

TEST_F(ResamplerTest, ARatioAboveTheLimitIsHeldJustBelowTwo) {
    set_ratio(3.0f);
    const Commands list = pull(160);
    EXPECT_EQ(list[1].w0, 0x0501FFFEu);
    // 1.99996 quantised to 1.15: 65534 / 32768.
    EXPECT_EQ(bits(resampler().ratio), 0x3FFFFE00u);
    EXPECT_EQ(asked.back(), 319);
}

TEST_F(ResamplerTest, AResetBringsBackTheFirstFlagForTheNextResampleOnly) {
    pull(16);
    call(velm_audio_resample_filter_param, {kResampler, kParamReset, 0});
    EXPECT_EQ(pull(16)[1].w0 >> 16, 0x0501u);
    EXPECT_EQ(pull(16)[1].w0 >> 16, 0x0500u);
    // The reset reached the source with value 0.
    const auto recorded = calls.calls();
    EXPECT_EQ(recorded[1].address, kSourceParam);
    EXPECT_EQ(recorded[1].args[1], static_cast<std::uint32_t>(kParamReset));
}

TEST_F(ResamplerTest, AtUnityPitchTheSamplesAreOnlyMoved) {
    set_ratio(1.5f);
    resampler().fraction = 0.25f;
    call(velm_audio_resample_filter_param, {kResampler, kParamUnityPitch, 0});
    EXPECT_EQ(pull(20), (Commands{{0x0A000144, 0x00400028}}));
    EXPECT_EQ(asked, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(bits(resampler().fraction), bits(0.25f));
    EXPECT_EQ(resampler().first, 1u);
}

struct ResamplerForwardCase {
    std::int32_t type;
    std::uint32_t value;
    std::uint32_t forwarded_value;
};

class ResamplerForwarding : public ResamplerTest, public ::testing::WithParamInterface<ResamplerForwardCase> {};

TEST_P(ResamplerForwarding, ParametersItDoesNotKeepGoToItsSource) {
    const ResamplerForwardCase c = GetParam();
    call(velm_audio_resample_filter_param, {kResampler, static_cast<std::uint32_t>(c.type), c.value});
    const auto recorded = calls.calls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].args[0], kSource);
    EXPECT_EQ(recorded[0].args[1], static_cast<std::uint32_t>(c.type));
    EXPECT_EQ(recorded[0].args[2], c.forwarded_value);
}

INSTANTIATE_TEST_SUITE_P(Types, ResamplerForwarding,
                         ::testing::Values(ResamplerForwardCase{kParamSetWaveTable, 0x80330000, 0x80330000},
                                           ResamplerForwardCase{kParamAddSource, 0x1234, 0x1234},
                                           ResamplerForwardCase{kParamStart, 0x5555, 0},
                                           ResamplerForwardCase{17, 0x77, 0x77}));

}  // namespace
