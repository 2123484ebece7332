// The command list of one chunk of a frame, command for command: two voices, one of 16-bit samples
// and one ADPCM, started with volume, pan, effect mix and pitch updates, with the reverb on and
// off. Every word below is worked by hand from the command encodings; the volumes from the pan
// table's gains (1000 + 200 i) and the squared levels (0x6000 -> 0x4800, 0x7FFF -> 0x7FFE).
#include "game/section00/reverb.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace game::section00;

namespace {

using section00_test::Commands;
using section00_test::phys;

constexpr std::uint32_t kVoiceA = 0x80320000;
constexpr std::uint32_t kVoiceB = 0x80320020;
constexpr std::uint32_t kVoiceConfig = 0x80320100;
constexpr std::uint32_t kWaveA = 0x80330000;
constexpr std::uint32_t kWaveB = 0x80330020;
constexpr std::uint32_t kSharedCodebook = 0x80331000;
// 4 bytes past an 8-byte boundary, so that the load starts lower and the samples 4 bytes in.
constexpr std::uint32_t kSamplesA = 0x80500004;
constexpr std::uint32_t kSamplesB = 0x80502000;
constexpr std::uint32_t kClient = 0x80340000;
constexpr std::uint32_t kClientCountWord = 0x80340100;
constexpr std::uint32_t kOutputBuffer = 0x00380000;

class SynthCommandList : public section00_test::SynthTest, public ::testing::WithParamInterface<bool> {
protected:
    void start_voice(std::uint32_t voice, std::uint32_t wave, std::uint32_t level, std::uint32_t pan, std::uint32_t mix,
                     float pitch) {
        call(velm_synth_start_voice, {kSynth, voice, wave});
        call(velm_synth_set_volume, {kSynth, voice, level, 0});
        call(velm_synth_set_pan, {kSynth, voice, pan});
        call(velm_synth_set_fx_mix, {kSynth, voice, mix});
        call(velm_synth_set_pitch, {kSynth, voice, std::bit_cast<std::uint32_t>(pitch)});
    }
};

TEST_P(SynthCommandList, OneChunkOfTwoVoicesInTheFilterTreesOrder) {
    const bool reverb_on = GetParam();
    // One section: taps 100 and 300 samples behind the input, feedback 0x2345, feed-forward
    // 0x1234, output gain 0x3456, no chorus (its depth word skipped), no low-pass.
    ram.write_words(kCreationReverbPreset, {1, 1000, 100, 300, 0x2345, 0x1234, 0x3456, 0, 0xDEAD, 0});
    plant_preset_table({kCreationReverbPreset}, 1);
    create_synth(2, 16, reverb_on ? 6 : 0, kCreationReverbPreset);

    ram.write_words(kWaveA, {kSamplesA, 0x1000, 0x01000000, 0, 0});
    ram.write_words(kWaveB, {kSamplesB, 0x900, 0x00000000, 0, kSharedCodebook});
    ram.write_words(kSharedCodebook, {2, 2});
    ram.write_words(kVoiceConfig, {0x000A0000, 0});
    ASSERT_EQ(call(velm_synth_alloc_voice, {kSynth, kVoiceA, kVoiceConfig}).v0(), 1u);
    ASSERT_EQ(call(velm_synth_alloc_voice, {kSynth, kVoiceB, kVoiceConfig}).v0(), 1u);
    // The free list hands out the last voice of the array first: A plays on voice 1, B on voice 0,
    // and the aux bus pulls B first.
    const velm_synth_pvoice a{mem, pvoice(1)};
    const velm_synth_pvoice b{mem, pvoice(0)};
    ASSERT_EQ(velm_synth_voice(mem, kVoiceA).pvoice, a.address());
    ASSERT_EQ(velm_synth_voice(mem, kVoiceB).pvoice, b.address());
    start_voice(kVoiceA, kWaveA, 0x6000, 32, 20, 1.0f);
    start_voice(kVoiceB, kWaveB, 0x7FFF, 100, 0, 0.5f);

    stand_in(kClientHandler, [](std::uint8_t*, guest_context* ctx) { guest_return(ctx, 1000000u); });
    ram.write_words(kClient, {0, 0, kClientHandler, 0, 0});
    call(velm_synth_add_client, {kSynth, kClient});
    const std::uint32_t end = call(velm_synth_build_frame, {kCommands, kClientCountWord, kOutputBuffer, 160}).v0();

    const auto state = [&](std::uint32_t filter) { return phys(mem.u32(filter + 0x14)); };
    Commands expected = {
        {0x07000000, 0},
        {0x02000440, 0x140},
        {0x02000580, 0x140},
        {0x020006C0, 0x140},
        {0x02000800, 0x140},
        // Voice B: codebook, 45 bytes of 5 frames loaded (48 with the tail), decoded behind the
        // 32-byte lead, resampled at pitch 0.5 from 80 samples, then its envelope mix.
        {0x0B000040, phys(kSharedCodebook + 8)},
        {0x08000000, 0x30},
        {0x04000000, phys(kSamplesB)},
        {0x08000000, 0x014000A0},
        {0x01010000, state(b.decoder())},
        {0x08000160, 0x00000140},
        {0x05014000, state(b.resampler())},
        {0x08000000, 0x04400140},
        {0x08080580, 0x06C00800},
        {0x09065206, 0},
        {0x090418FF, 0},
        {0x09025206, 0x7FFFFFFF},
        {0x090018FF, 0x7FFFFFFF},
        {0x090803E8, 0x6720},
        {0x03090000, state(b.envelope())},
        // Voice A: 320 bytes loaded from 4 bytes lower (328 with the tail), resampled at pitch 1.
        {0x08000140, 0x148},
        {0x04000000, phys(kSamplesA - 4)},
        {0x08000144, 0x140},
        {0x05018000, state(a.resampler())},
        {0x08000000, 0x04400140},
        {0x08080580, 0x06C00800},
        {0x09061042, 0},
        {0x09042BF2, 0},
        {0x09021042, 0x7FFFFFFF},
        {0x09002BF2, 0x7FFFFFFF},
        {0x09081388, 0x5780},
        {0x03090000, state(a.envelope())},
    };
    if (reverb_on) {
        const velm_audio_reverb reverb{mem, synth().aux_buses + kAuxBusReverbOffset};
        const std::uint32_t base = phys(reverb.delay_base);
        // The input tap lies 200 bytes before the base: it folds to base + 1800 and its 320 bytes
        // split into 200 there and 120 from the base. The output tap folds to base + 1400.
        const Commands reverb_commands = {
            {0x08000000, 0x140},       {0x0C00DA83, 0x06C006C0}, {0x0C005A82, 0x080006C0}, {0x08000000, 0x06C00140},
            {0x06000000, base},        {0x02000800, 0x140},      {0x08000000, 0xC8},       {0x04000000, base + 1800},
            {0x080000C8, 0x78},        {0x04000000, base},       {0x08000000, 0x140},      {0x08000140, 0x140},
            {0x04000000, base + 1400}, {0x08000000, 0x140},      {0x0C001234, 0x00000140}, {0x08000000, 0x01400140},
            {0x06000000, base + 1400}, {0x0C002345, 0x01400000}, {0x08000000, 0xC8},       {0x06000000, base + 1800},
            {0x08000000, 0x00C80078},  {0x06000000, base},       {0x08000000, 0x140},      {0x08000000, 0x01400140},
            {0x06000000, base + 1400}, {0x0C003456, 0x01400800}, {0x0A000800, 0x06C00140},
        };
        expected.insert(expected.end(), reverb_commands.begin(), reverb_commands.end());
    }
    const Commands tail = {
        {0x08000000, 0x140},      {0x0C007FFF, 0x06C00440}, {0x0C007FFF, 0x08000580},    {0x08000000, 0x140},
        {0x0D000000, 0x04400580}, {0x08000000, 0x280},      {0x06000000, kOutputBuffer},
    };
    expected.insert(expected.end(), tail.begin(), tail.end());

    EXPECT_EQ(commands(kCommands, end), expected);
    EXPECT_EQ(mem.s32(kClientCountWord), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(synth().output_time, 160);
}

INSTANTIATE_TEST_SUITE_P(Reverb, SynthCommandList, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
