// The synthesizer's frame (passes, clients on the 16-sample grid), voice allocation by priority with
// stealing and hand-over, and the voice operations' updates.
#include "game/section00/synth_voices.h"

#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::Commands;

constexpr std::uint32_t kOutputFilter = 0x80350000;
constexpr std::uint32_t kVoiceOutputPull = 0x80400300;
constexpr std::uint32_t kVoiceOutputParam = 0x80400400;
constexpr std::uint32_t kVoiceCountWord = 0x80350100;
constexpr std::uint32_t kVoices = 0x80360000;
constexpr std::uint32_t kVoiceConfigRecord = 0x80361000;

class SynthFrameTest : public section00_test::SynthTest {
protected:
    SynthFrameTest() {
        synth().output_filter = kOutputFilter;
        synth().pass_length = 160;
        synth().output_rate = kOutputRate;
        ram.write_words(kOutputFilter, {0, kVoiceOutputPull, kVoiceOutputParam, 0, 0});
        // The output filter's pull writes one marker command holding its count and time.
        stand_in(kVoiceOutputPull, [this](std::uint8_t*, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const std::uint32_t commands = args.u32(4);
            mem.set_u32(commands, 0xAA000000 | args.u32(2));
            mem.set_u32(commands + 4, args.u32(3));
            pull_offsets.push_back(mem.s16(args.u32(1)));
            guest_return(ctx, commands + 8);
        });
        stand_in(kVoiceOutputParam);
    }
    // A client whose handler notes the parameter time it was called at and asks to be called again
    // after `microseconds`.
    void add_client(std::uint32_t client, std::uint32_t handler, std::int32_t due, std::uint32_t microseconds) {
        stand_in(handler, [this, microseconds, client](std::uint8_t*, guest_context* ctx) {
            called.push_back({client, synth().param_time});
            guest_return(ctx, microseconds);
        });
        ram.write_words(client, {synth().first_client, 0, handler, 0, static_cast<std::uint32_t>(due)});
        synth().first_client = client;
    }
    struct Call {
        std::uint32_t client;
        std::int32_t param_time;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> called;
    std::vector<std::int16_t> pull_offsets;
};

TEST_F(SynthFrameTest, AFrameLongerThanAPassIsBuiltInPassesEachWithASegment) {
    add_client(0x80370000, 0x80400500, 1000, 1000000);
    const std::uint32_t end = call(velm_synth_build_frame, {kCommands, kVoiceCountWord, 0x00380000, 184}).v0();
    EXPECT_EQ(commands(kCommands, end),
              (Commands{{0x07000000, 0}, {0xAA0000A0, 0}, {0x07000000, 0}, {0xAA000018, 160}}));
    EXPECT_EQ(mem.s32(kVoiceCountWord), 4);
    EXPECT_EQ(synth().output_time, 184);
    EXPECT_EQ(pull_offsets, (std::vector<std::int16_t>{0, 0}));
    // The output filter learns where each pass goes: 4 bytes per stereo sample frame.
    std::vector<test_support::RecordedCall> params;
    for (const auto& recorded : calls.calls()) {
        if (recorded.address == kVoiceOutputParam) {
            params.push_back(recorded);
        }
    }
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].args[1], 6u);
    EXPECT_EQ(params[0].args[2], 0x00380000u);
    EXPECT_EQ(params[1].args[2], 0x00380000u + 640);
}

TEST_F(SynthFrameTest, WithoutClientsTheFrameIsEmpty) {
    mem.set_s32(kVoiceCountWord, 77);
    EXPECT_EQ(call(velm_synth_build_frame, {kCommands, kVoiceCountWord, 0x00380000, 184}).v0(), kCommands);
    EXPECT_EQ(mem.s32(kVoiceCountWord), 0);
    EXPECT_EQ(synth().output_time, 0);
}

TEST_F(SynthFrameTest, ClientsDueInsideTheFrameRunFirstOnTheSixteenSampleGrid) {
    synth().output_time = 1000;
    // Due 37 samples in: called with the parameter time rounded down to 1024, then again 3200
    // samples later (0.1 s at 32 kHz), beyond this frame.
    add_client(0x80370000, 0x80400500, 1037, 100000);
    // Due exactly at the frame's end: not called in this frame.
    add_client(0x80370020, 0x80400600, 1184, 100000);
    // Two clients at the same distance: the one nearer the list head goes first.
    add_client(0x80370040, 0x80400700, 1100, 1000000);
    add_client(0x80370060, 0x80400800, 1100, 1000000);
    call(velm_synth_build_frame, {kCommands, kVoiceCountWord, 0x00380000, 184});
    EXPECT_EQ(called, (std::vector<Call>{{0x80370000, 1024}, {0x80370060, 1088}, {0x80370040, 1088}}));
    EXPECT_EQ(mem.s32(0x80370000 + 0x10), 1037 + 3200);
    EXPECT_EQ(mem.s32(0x80370060 + 0x10), 1100 + 32000);
    // The updates queued after the calls land at the next client's time, on the grid.
    EXPECT_EQ(synth().param_time, 1184 & ~15);
}

// The sample clock runs on past the largest word and wraps, as the console's word arithmetic does:
// a client due just before the wrap is called and set due again beyond it, the output passes cross
// it, and the next client is still found by its distance from the output time.
TEST_F(SynthFrameTest, TheSampleClockWrapsAtTheWordsEnd) {
    synth().output_time = 0x7FFFFFA0;
    add_client(0x80370000, 0x80400500, 0x7FFFFFC5, 100000);
    const std::uint32_t end = call(velm_synth_build_frame, {kCommands, kVoiceCountWord, 0x00380000, 184}).v0();
    EXPECT_EQ(called, (std::vector<Call>{{0x80370000, 0x7FFFFFC0}}));
    EXPECT_EQ(mem.u32(0x80370000 + 0x10), 0x80000C45u);  // 37 + 3200 samples on
    EXPECT_EQ(commands(kCommands, end),
              (Commands{{0x07000000, 0}, {0xAA0000A0, 0x7FFFFFA0}, {0x07000000, 0}, {0xAA000018, 0x80000040}}));
    EXPECT_EQ(static_cast<std::uint32_t>(synth().output_time), 0x80000058u);
    EXPECT_EQ(static_cast<std::uint32_t>(synth().param_time), 0x80000C40u);
}

class VoiceAllocation : public section00_test::SynthTest {
protected:
    std::uint32_t voice(std::uint32_t i) const { return kVoices + velm_synth_voice::kSize * i; }
    std::uint32_t allocate(std::uint32_t i, std::int16_t priority) {
        mem.set_s16(kVoiceConfigRecord, priority);
        mem.set_s16(kVoiceConfigRecord + 2, static_cast<std::int16_t>(i + 3));
        mem.set_u8(kVoiceConfigRecord + 4, static_cast<std::uint8_t>(i & 1));
        return call(velm_synth_alloc_voice, {kSynth, voice(i), kVoiceConfigRecord}).v0();
    }
    std::uint32_t pvoice_of(std::uint32_t i) const { return velm_synth_voice{mem, voice(i)}.pvoice; }
    std::vector<std::uint32_t> pending(std::uint32_t pvoice) const {
        std::vector<std::uint32_t> updates;
        for (std::uint32_t u = mem.u32(pvoice + 0x8C + 0x3C); u != 0; u = mem.u32(u)) {
            updates.push_back(u);
        }
        return updates;
    }
};

TEST_F(VoiceAllocation, FreeVoicesGoFirstThenTheLastOfTheLowestPriorityNotAboveTheRequest) {
    create_synth(3, 8, 0, 0);
    synth().param_time = 0x200;
    ASSERT_EQ(allocate(0, 20), 1u);
    ASSERT_EQ(allocate(1, 20), 1u);
    ASSERT_EQ(allocate(2, 50), 1u);
    const velm_synth_voice first{mem, voice(0)};
    EXPECT_EQ(first.priority, 20);
    EXPECT_EQ(first.fx_bus, 3);
    EXPECT_EQ(first.unity_pitch, 0);
    EXPECT_EQ(velm_synth_voice(mem, voice(1)).unity_pitch, 1);
    // The allocated list runs 50, 20 (voice 1), 20 (voice 0): the second 20 is voice 0's.
    const std::uint32_t stolen = pvoice_of(0);
    ASSERT_EQ(allocate(3, 30), 1u);
    EXPECT_EQ(pvoice_of(3), stolen);
    EXPECT_EQ(pvoice_of(0), 0u);
    EXPECT_EQ(velm_synth_pvoice(mem, stolen).owner, voice(3));
    EXPECT_EQ(velm_synth_pvoice(mem, stolen).start_offset, kHandOverSamples);
    // The old sound fades to 0 over 448 samples, then stops at the end of the hand-over.
    const auto updates = pending(stolen);
    ASSERT_EQ(updates.size(), 2u);
    const velm_synth_update fade{mem, updates[0]};
    const velm_synth_update stop{mem, updates[1]};
    EXPECT_EQ(fade.type, kParamSetVolume);
    EXPECT_EQ(fade.time, 0x200);
    EXPECT_EQ(fade.value, 0u);
    EXPECT_EQ(fade.ramp_length, 448);
    EXPECT_EQ(stop.type, kParamStopVoice);
    EXPECT_EQ(stop.time, 0x200 + 512);

    // A voice being handed over is never stolen again: the next request takes voice 1's.
    const std::uint32_t second = pvoice_of(1);
    ASSERT_EQ(allocate(4, 30), 1u);
    EXPECT_EQ(pvoice_of(4), second);
    // Now only the priority-50 voice is left unclaimed, which a request of 30 may not take.
    EXPECT_EQ(allocate(5, 30), 0u);
    EXPECT_EQ(pvoice_of(5), 0u);
}

TEST_F(VoiceAllocation, AnExhaustedUpdatePoolSkipsTheFadeButStillSteals) {
    create_synth(1, 1, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    ASSERT_EQ(allocate(1, 10), 1u);
    EXPECT_EQ(pvoice_of(1), pvoice(0));
    EXPECT_EQ(pvoice_of(0), 0u);
    const auto updates = pending(pvoice(0));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(velm_synth_update(mem, updates[0]).type, kParamSetVolume);
}

TEST_F(VoiceAllocation, RetiredVoicesAreTakenBeforeFreeOnesAndCollectedAtTheFramesEnd) {
    create_synth(2, 4, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    const std::uint32_t retired = pvoice_of(0);
    call(velm_synth_retire_pvoice, {kSynth, retired});
    EXPECT_EQ(synth().retired_pvoices.next, retired);
    ASSERT_EQ(allocate(1, 10), 1u);
    EXPECT_EQ(pvoice_of(1), retired);
    call(velm_synth_retire_pvoice, {kSynth, retired});
    call(velm_synth_collect_pvoices, {kSynth});
    EXPECT_EQ(synth().retired_pvoices.next, 0u);
    EXPECT_EQ(synth().free_pvoices.next, retired);
    EXPECT_EQ(velm_list_node(mem, retired).next, pvoice(0) == retired ? pvoice(1) : pvoice(0));
}

struct UpdateCase {
    const char* name;
    guest_func operation;
    std::uint32_t value;
    std::int16_t type;
    std::uint32_t queued;
};

class VoiceUpdates : public VoiceAllocation, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(VoiceUpdates, QueueOneUpdateAtTheParameterTime) {
    const UpdateCase c = GetParam();
    create_synth(1, 4, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    synth().param_time = 0x1230;
    call(c.operation, {kSynth, voice(0), c.value, 1000});
    const auto updates = pending(pvoice_of(0));
    ASSERT_EQ(updates.size(), 1u);
    const velm_synth_update update{mem, updates[0]};
    EXPECT_EQ(update.type, c.type);
    EXPECT_EQ(update.time, 0x1230);
    EXPECT_EQ(update.value, c.queued);
    EXPECT_EQ(update.next, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, VoiceUpdates,
    ::testing::Values(UpdateCase{"FxMix200", velm_synth_set_fx_mix, 200, kParamSetFxMix, 127},
                      UpdateCase{"FxMix100", velm_synth_set_fx_mix, 100, kParamSetFxMix, 100},
                      UpdateCase{"FxMixLowByte", velm_synth_set_fx_mix, 0x164, kParamSetFxMix, 100},
                      UpdateCase{"PanLowByte", velm_synth_set_pan, 0x1C5, kParamSetPan, 0xC5},
                      UpdateCase{"VolumeMinusOne", velm_synth_set_volume, 0xFFFF, kParamSetVolume, 0xFFFFFFFF},
                      UpdateCase{"VolumeSignedLowHalf", velm_synth_set_volume, 0x12347000, kParamSetVolume, 0x7000},
                      UpdateCase{"Pitch", velm_synth_set_pitch, 0x3FC00000, kParamSetPitch, 0x3FC00000},
                      UpdateCase{"Start", velm_synth_start_voice, 0x80330000, kParamStartVoice, 0x80330000},
                      UpdateCase{"Stop", velm_synth_stop_voice, 0, kParamStopVoice, 0}),
    [](const auto& info) { return info.param.name; });

struct RampCase {
    std::uint32_t microseconds;
    std::int32_t samples;
};

class VolumeRamps : public VoiceAllocation, public ::testing::WithParamInterface<RampCase> {};

TEST_P(VolumeRamps, RampTimesBecomeSamplesOnTheSixteenSampleGrid) {
    create_synth(1, 4, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    call(velm_synth_set_volume, {kSynth, voice(0), 0x100, GetParam().microseconds});
    EXPECT_EQ(velm_synth_update(mem, pending(pvoice_of(0))[0]).ramp_length, GetParam().samples);
}

// 32 samples per millisecond at 32 kHz, rounded to the nearest sample and then down to 16.
INSTANTIATE_TEST_SUITE_P(Times, VolumeRamps,
                         ::testing::Values(RampCase{0, 0}, RampCase{1000, 32}, RampCase{1100, 32}, RampCase{1485, 48},
                                           RampCase{16650, 528}));

TEST_F(VoiceAllocation, UpdatesOfAHandedOverVoiceWaitAndOfAStolenVoiceAreDropped) {
    create_synth(1, 8, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    ASSERT_EQ(allocate(1, 10), 1u);
    const std::uint32_t pvoice_address = pvoice_of(1);
    const std::uint32_t free_head = synth().free_updates;
    // Voice 0 lost its physical voice: its operation takes no record.
    call(velm_synth_set_pan, {kSynth, voice(0), 5});
    EXPECT_EQ(synth().free_updates, free_head);
    synth().param_time = 0x40;
    call(velm_synth_set_pan, {kSynth, voice(1), 5});
    const auto updates = pending(pvoice_address);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(velm_synth_update(mem, updates[2]).time, 0x40 + 512);
}

TEST_F(VoiceAllocation, AnEmptyUpdatePoolDropsTheOperation) {
    create_synth(1, 0, 0, 0);
    ASSERT_EQ(allocate(0, 10), 1u);
    call(velm_synth_set_pan, {kSynth, voice(0), 5});
    EXPECT_TRUE(pending(pvoice_of(0)).empty());
    EXPECT_EQ(call(velm_synth_alloc_update).v0(), 0u);
}

TEST_F(VoiceAllocation, ByteCopyGoesUpwardsAndCopiesNothingForCountsBelowOne) {
    ram.write_bytes(0x80380000, {1, 2, 3, 4, 5, 6});
    call(velm_byte_copy, {0x80380000, 0x80380001, 4});
    EXPECT_EQ(ram.read_bytes(0x80380000, 6), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 6}));
    call(velm_byte_copy, {0x80380005, 0x80380000, 0xFFFFFFFF});
    EXPECT_EQ(ram.read_bytes(0x80380000, 1), (std::vector<std::uint8_t>{1}));
}

}  // namespace
