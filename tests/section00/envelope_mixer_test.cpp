// The envelope mixer on a stand-in source: the commands of a steady voice, an update splitting the
// chunk at its sample, updates beyond the chunk, a ramp caught where it has got, stop and free.
// Pan-table gains are 1000 + 200 i (synth_fixture.h); volumes are worked by hand below.
#include "game/section00/envelope_mixer.h"

#include "game/section00/audio_heap.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::Commands;
using section00_test::phys;

constexpr std::uint32_t kMixer = 0x80350000;
constexpr std::uint32_t kMixerSource = 0x80350100;
constexpr std::uint32_t kMixerSourcePull = 0x80400300;
constexpr std::uint32_t kMixerSourceParam = 0x80400400;
constexpr std::uint32_t kMixerUpdates = 0x80352000;
constexpr std::int32_t kChunkTime = 0x1000;

class EnvelopeMixerTest : public section00_test::SynthTest {
protected:
    EnvelopeMixerTest() {
        call(velm_audio_heap_init, {kHeap, kHeapBlock, kHeapLength});
        call(velm_audio_envelope_filter_create, {kMixer, kHeap});
        ram.write_words(kMixerSource, {0, kMixerSourcePull, kMixerSourceParam, 0, 0});
        call(velm_audio_envelope_filter_param, {kMixer, kParamSetSource, kMixerSource});
        // The source writes a marker with the input position and count it was asked for.
        stand_in(kMixerSourcePull, [this](std::uint8_t*, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const std::uint32_t commands = args.u32(4);
            mem.set_u32(commands, 0xAA000000 | static_cast<std::uint16_t>(mem.s16(args.u32(1))));
            mem.set_u32(commands + 4, args.u32(2));
            guest_return(ctx, commands + 8);
        });
        stand_in(kMixerSourceParam);
        synth().free_updates = 0;
    }
    velm_audio_envelope_filter mixer() const { return velm_audio_envelope_filter{mem, kMixer}; }
    // A playing voice: volume 0x7000 at pan 10, at rest on its targets, dry 0x1111, wet 0x2222.
    void play_steadily() {
        const velm_audio_envelope_filter e = mixer();
        e.motion = 1;
        e.first = 0;
        e.volume = 0x7000;
        e.pan = 10;
        e.current_left = 2625;
        e.current_right = 21350;
        e.dry = 0x1111;
        e.wet = 0x2222;
    }
    std::uint32_t queue(std::uint32_t index, std::int16_t type, std::int32_t time, std::uint32_t value,
                        std::int32_t ramp = 0) {
        const velm_synth_update update{mem, kMixerUpdates + velm_synth_update::kSize * index};
        update.next = 0;
        update.time = time;
        update.type = type;
        update.value = value;
        update.ramp_length = ramp;
        call(velm_audio_envelope_filter_param, {kMixer, kParamAddUpdate, update.address()});
        return update.address();
    }
    Commands pull(std::int32_t count) {
        const std::uint32_t end =
            call(velm_audio_envelope_filter_pull, {kMixer, 0x80700000, static_cast<std::uint32_t>(count),
                                                   static_cast<std::uint32_t>(kChunkTime), kCommands})
                .v0();
        return commands(kCommands, end);
    }
    std::uint32_t state() const { return phys(mixer().state); }
};

TEST_F(EnvelopeMixerTest, ASteadyVoiceWritesItsSourceTwoBufferCommandsAndOneMix) {
    play_steadily();
    EXPECT_EQ(pull(160),
              (Commands{{0xAA000000, 160}, {0x08000000, 0x04400140}, {0x08080580, 0x06C00800}, {0x03080000, state()}}));
}

TEST_F(EnvelopeMixerTest, AStoppedVoiceWritesNothing) { EXPECT_TRUE(pull(160).empty()); }

TEST_F(EnvelopeMixerTest, AVolumeUpdateSplitsTheChunkAtItsSample) {
    play_steadily();
    const std::uint32_t update = queue(0, kParamSetVolume, kChunkTime + 40, 0x4000);
    // 40 samples at the old volume; then the mix starts afresh at input and output 80 with the new
    // targets, 0x2000 x 3000 >> 15 = 750 and 0x2000 x 24400 >> 15 = 6100, reached at once (rate 0).
    EXPECT_EQ(pull(160), (Commands{{0xAA000000, 40},
                                   {0x08000000, 0x04400050},
                                   {0x08080580, 0x06C00800},
                                   {0x03080000, state()},
                                   {0xAA000050, 120},
                                   {0x08000050, 0x049000F0},
                                   {0x080805D0, 0x07100850},
                                   {0x09060A41, 0},
                                   {0x09045366, 0},
                                   {0x090202EE, 0},
                                   {0x090017D4, 0},
                                   {0x09081111, 0x2222},
                                   {0x03090000, state()}}));
    EXPECT_EQ(mixer().volume, 0x2000);
    EXPECT_EQ(mixer().first_update, 0u);
    EXPECT_EQ(mixer().last_update, 0u);
    EXPECT_EQ(synth().free_updates, update);
}

TEST_F(EnvelopeMixerTest, AnUpdateBeyondTheChunkStaysForALaterOne) {
    play_steadily();
    const std::uint32_t update = queue(0, kParamSetPan, kChunkTime + 200, 3);
    EXPECT_EQ(pull(160).size(), 4u);
    EXPECT_EQ(mixer().first_update, update);
    EXPECT_EQ(mixer().pan, 10);
}

TEST_F(EnvelopeMixerTest, AnUpdateDuringARampTakesTheVolumesWhereTheRampHasGot) {
    play_steadily();
    const velm_audio_envelope_filter e = mixer();
    e.current_left = 2000;
    e.current_right = 3000;
    e.ramp_done = 16;
    e.ramp_length = 1000;
    e.left_rate = 0;
    e.left_rate_fraction = 0xFF00;
    e.right_rate = 0;
    e.right_rate_fraction = 0xFF00;
    queue(0, kParamSetPan, kChunkTime + 160, 3);
    pull(160);
    // 176 samples into the ramp: 22 steps of 0.99609375 (0.9174972 in single steps).
    EXPECT_EQ(e.current_left, 1834);
    EXPECT_EQ(e.current_right, 2752);
    EXPECT_EQ(e.pan, 3);
    EXPECT_EQ(e.first, 1);
    EXPECT_EQ(e.ramp_done, 176);
}

TEST_F(EnvelopeMixerTest, EffectMixAndPanTakeTheirGainsFromTheTable) {
    play_steadily();
    queue(0, kParamSetFxMix, kChunkTime, 0);
    queue(1, kParamSetPan, kChunkTime, 0);
    pull(0);
    EXPECT_EQ(mixer().dry, pan_gain(0));
    EXPECT_EQ(mixer().wet, pan_gain(127));
    EXPECT_EQ(mixer().pan, 0);
}

TEST_F(EnvelopeMixerTest, AStopMixesUpToItsSampleThenResetsTheVoice) {
    play_steadily();
    queue(0, kParamStopVoice, kChunkTime + 16, 0);
    const Commands list = pull(160);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (game::section00::audio_cmd::Command{0xAA000000, 16}));
    EXPECT_EQ(mixer().motion, 0);
    EXPECT_EQ(mixer().first, 1);
    EXPECT_EQ(mixer().volume, 1);
    const auto recorded = calls.calls();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().address, kMixerSourceParam);
    EXPECT_EQ(recorded.back().args[1], static_cast<std::uint32_t>(kParamReset));
}

TEST_F(EnvelopeMixerTest, AFreeVoiceUpdateRetiresThePhysicalVoice) {
    create_synth(1, 4, 0, 0);
    const velm_synth_pvoice voice{mem, pvoice(0)};
    voice.start_offset = 512;
    const velm_synth_update update{mem, kMixerUpdates};
    ram.write_words(kMixerUpdates,
                    {0, static_cast<std::uint32_t>(kChunkTime), kParamFreeVoice << 16, voice.address(), 0});
    call(velm_audio_envelope_filter_param, {voice.envelope(), kParamAddUpdate, update.address()});
    call(velm_audio_envelope_filter_pull,
         {voice.envelope(), 0x80700000, 160, static_cast<std::uint32_t>(kChunkTime), kCommands});
    EXPECT_EQ(voice.start_offset, 0);
    EXPECT_EQ(synth().retired_pvoices.next, voice.address());
}

TEST_F(EnvelopeMixerTest, AResetWithoutASourceStillStopsTheVoice) {
    play_steadily();
    call(velm_audio_envelope_filter_param, {kMixer, kParamSetSource, 0});
    call(velm_audio_envelope_filter_param, {kMixer, kParamReset, 0});
    EXPECT_EQ(mixer().motion, 0);
    EXPECT_EQ(mixer().first, 1);
    EXPECT_EQ(mixer().volume, 1);
}

struct StartCase {
    std::int32_t ramp;
    std::int16_t left;
    std::int16_t right;
};

class StartWithParams : public EnvelopeMixerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWithParams, StartsTheWaveAndTakesVolumePanMixAndPitchAtOnce) {
    const StartCase c = GetParam();
    const velm_synth_update update{mem, kMixerUpdates};
    update.next = 0;
    update.time = kChunkTime;
    update.type = kParamStartWithParams;
    update.unity_pitch = 1;
    update.start_pitch = 1.25f;
    update.start_volume = 0x6000;
    update.start_pan = 32;
    update.start_fx_mix = 20;
    update.start_ramp_length = c.ramp;
    update.start_wave_table = 0x80330000;
    call(velm_audio_envelope_filter_param, {kMixer, kParamAddUpdate, update.address()});
    pull(0);
    const velm_audio_envelope_filter e = mixer();
    EXPECT_EQ(e.motion, 1);
    EXPECT_EQ(e.first, 1);
    EXPECT_EQ(e.volume, 0x4800);
    EXPECT_EQ(e.pan, 32);
    EXPECT_EQ(e.dry, pan_gain(20));
    EXPECT_EQ(e.wet, pan_gain(107));
    EXPECT_EQ(e.ramp_length, c.ramp);
    EXPECT_EQ(e.ramp_done, 0);
    EXPECT_EQ(e.current_left, c.left);
    EXPECT_EQ(e.current_right, c.right);
    // Unity pitch, the wave table and the start pass down the chain; the pitch goes to the source.
    std::vector<std::uint32_t> types;
    for (const auto& recorded : calls.calls()) {
        if (recorded.address == kMixerSourceParam) {
            types.push_back(recorded.args[1]);
        }
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{kParamUnityPitch, kParamSetWaveTable, kParamStart, kParamSetPitch}));
    EXPECT_EQ(calls.calls().back().args[2], 0x3FA00000u);
}

// 0x4800 x 7400 >> 15 = 4162 and 0x4800 x 20000 >> 15 = 11250 at once; a ramp starts them at 1.
INSTANTIATE_TEST_SUITE_P(Ramps, StartWithParams, ::testing::Values(StartCase{0, 4162, 11250}, StartCase{320, 1, 1}));

}  // namespace
