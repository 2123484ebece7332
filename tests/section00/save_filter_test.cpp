// The save filter's commands and the audio frame's length.
#include "game/section00/save_filter.h"

#include "game/section00/audio_heap.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game::section00;

namespace {

using section00_test::Commands;

constexpr std::uint32_t kSave = 0x80350000;
constexpr std::uint32_t kFilterSource = 0x80350100;
constexpr std::uint32_t kFilterSourcePull = 0x80400300;

class SaveFilterTest : public section00_test::SynthTest {};

TEST_F(SaveFilterTest, APassInterleavesTheMainChannelsAndStoresThemAtTheOutput) {
    call(velm_audio_save_new, {kSave});
    ram.write_words(kFilterSource, {0, kFilterSourcePull, 0, 0, 0});
    stand_in(kFilterSourcePull, [this](std::uint8_t*, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        mem.set_u32(args.u32(4), 0xAA000000 | args.u32(2));
        mem.set_u32(args.u32(4) + 4, args.u32(3));
        guest_return(ctx, args.u32(4) + 8);
    });
    call(velm_audio_save_filter_param, {kSave, kParamSetSource, kFilterSource});
    call(velm_audio_save_filter_param, {kSave, kParamSetOutput, 0x00380000});
    // Other types change nothing.
    call(velm_audio_save_filter_param, {kSave, kParamReset, 0x11111111});
    call(velm_audio_save_filter_param, {kSave, kParamAddSource, 0x22222222});
    const std::uint32_t end = call(velm_audio_save_filter_pull, {kSave, 0x80700000, 160, 0x320, kCommands}).v0();
    EXPECT_EQ(commands(kCommands, end), (Commands{{0xAA0000A0, 0x320},
                                                  {0x08000000, 0x140},
                                                  {0x0D000000, 0x04400580},
                                                  {0x08000000, 0x280},
                                                  {0x06000000, 0x00380000}}));
    EXPECT_EQ(velm_audio_save_filter(mem, kSave).first, 1u);
    EXPECT_EQ(velm_audio_save_filter(mem, kSave).type, kFilterOutput);
}

struct FrameCase {
    std::uint32_t nominal;
    std::uint32_t extra;
    std::uint32_t minimum;
    std::uint32_t queued;
    std::uint32_t samples;
};

class FrameLength : public SaveFilterTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameLength, RefillsTheQueueToAFrameOnTheSixteenSampleGrid) {
    const FrameCase c = GetParam();
    mem.set_u32(kAudioFrameLength, c.nominal);
    mem.set_u32(kAudioFrameExtra, c.extra);
    mem.set_u32(kAudioFrameMinimum, c.minimum);
    EXPECT_EQ(call(velm_audio_frame_samples, {c.queued}).v0(), c.samples);
}

INSTANTIATE_TEST_SUITE_P(Queues, FrameLength,
                         ::testing::Values(FrameCase{368, 0, 352, 0, 384}, FrameCase{368, 0, 352, 100, 352},
                                           FrameCase{368, 0, 352, 400, 352}, FrameCase{368, 0, 200, 100, 272},
                                           FrameCase{368, 8, 200, 17, 368}, FrameCase{368, 8, 0, 0xFFFFFFF0, 0}));

}  // namespace
