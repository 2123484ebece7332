// The reverb: presets (their word layout, refusal of numbers and of sizes beyond what was reserved),
// delay-line loads and saves split at the line's end, the parameter handler's ids, the chorus
// modulation and the low-pass filter. Float expectations were worked step by step in single and
// double precision as the comments beside them say (a small script of struct-packed floats).
#include "game/section00/reverb.h"

#include "game/section00/synth_create.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::Commands;
using section00_test::phys;

constexpr std::uint32_t kPresetA = 0x800770F8;
constexpr std::uint32_t kPresetB = 0x80390000;
constexpr std::uint32_t kPresetHuge = 0x80390100;
constexpr std::uint32_t kValue = 0x80390200;

class ReverbTest : public section00_test::SynthTest {
protected:
    ReverbTest() {
        mem.set_f64(0x8007E3B0, 50.0);
        mem.set_f64(0x8007E670, 100.0);
        mem.set_f64(0x8007E678, 4096.0);
        mem.set_f64(0x8007E680, 2.0);
        mem.set_f64(0x8007E688, 4.0);
        mem.set_f64(0x8007E690, 1.0);
        mem.set_f64(0x8007E4F0, 16384.0);
        // A: two sections, the first with a low-pass, the second with a chorus. B: one plain
        // section, a longer line.
        ram.write_words(kPresetA, {2, 1000,
                                   // taps 100/300, feedback, feed-forward, output, no chorus (depth
                                   // word skipped), cut-off 0x3000
                                   100, 300, 0x11111, 0x22222, 0x33333, 0, 0xBAD, 0x3000,
                                   // taps 16/40, chorus rate 250 depth 7, no low-pass
                                   16, 40, 0x4444, 0x5555, 0x6666, 250, 7, 0});
        ram.write_words(kPresetB, {1, 1200, 8, 24, 0x7777, 0x0888, 0x0999, 0, 0, 0});
        plant_preset_table({kPresetA, kPresetB}, 2);
        create_synth(1, 4, kReverbEffectType, kPresetA);
    }
    velm_audio_reverb reverb() const { return velm_audio_reverb{mem, synth().aux_buses + kAuxBusReverbOffset}; }
    velm_audio_reverb_section section(std::uint32_t k) const {
        return velm_audio_reverb_section{mem, reverb().sections + velm_audio_reverb_section::kSize * k};
    }
    void set_param(std::int32_t id, std::int32_t value) {
        mem.set_s32(kValue, value);
        call(velm_s0_closure_80053C68, {reverb().address(), static_cast<std::uint32_t>(id), kValue});
    }
    Commands delay_transfer(guest_func routine, std::uint32_t position, std::uint32_t buffer, std::int32_t count) {
        const std::uint32_t end = call()
                                      .arg(reverb().address())
                                      .arg(position)
                                      .arg(buffer)
                                      .arg(static_cast<std::uint32_t>(count))
                                      .arg(kCommands)
                                      .call(routine)
                                      .v0();
        return commands(kCommands, end);
    }
};

TEST_F(ReverbTest, CreationReservesTheLargestPresetAndLoadsTheConfiguredOne) {
    const velm_audio_reverb r = reverb();
    EXPECT_EQ(r.type, kFilterReverb);
    EXPECT_EQ(r.pull_handler, fn::velm_audio_reverb_pull);
    EXPECT_EQ(r.param_handler, fn::velm_audio_reverb_param);
    EXPECT_EQ(r.set_param, fn::velm_s0_closure_80053C68);
    EXPECT_EQ(r.source, synth().aux_buses);
    EXPECT_EQ(r.section_count, 2);
    EXPECT_EQ(r.delay_length, 1000u);
    // Two sections of 40 bytes (80), then 1200 samples of line.
    EXPECT_EQ(mem.u32(kReverbDelayLine), mem.u32(kReverbSections) + 80);
    EXPECT_EQ(mem.u32(kReverbChorus), mem.u32(kReverbDelayLine) + 2400);
    EXPECT_EQ(r.delay_base, mem.u32(kReverbDelayLine));
    EXPECT_EQ(r.input_position, r.delay_base);

    const velm_audio_reverb_section plain = section(0);
    EXPECT_EQ(plain.input_tap, 100u);
    EXPECT_EQ(plain.output_tap, 300u);
    EXPECT_EQ(plain.feedback, 0x1111);
    EXPECT_EQ(plain.feed_forward, 0x2222);
    EXPECT_EQ(plain.output_gain, 0x3333);
    EXPECT_EQ(plain.chorus, 0u);
    EXPECT_EQ(plain.lowpass, mem.u32(kReverbLowpass));
    EXPECT_EQ(velm_audio_lowpass(mem, plain.lowpass).cutoff, 0x3000);
    // A skipped chorus still takes its two words: the second section reads on from the right one.
    const velm_audio_reverb_section chorus = section(1);
    EXPECT_EQ(chorus.input_tap, 16u);
    EXPECT_EQ(chorus.output_tap, 40u);
    EXPECT_EQ(chorus.feed_forward, 0x5555);
    EXPECT_EQ(chorus.chorus, mem.u32(kReverbChorus));
    EXPECT_EQ(chorus.lowpass, 0u);
    // 250 / 1000 x 2 / 32000 and 7 / 50 x (40 - 16).
    EXPECT_EQ(bits(chorus.chorus_rate), 0x3783126Fu);
    EXPECT_EQ(bits(chorus.chorus_depth), bits(3.36f));
    EXPECT_EQ(bits(chorus.chorus_phase), bits(1.0f));
    EXPECT_EQ(velm_audio_resample_filter(mem, chorus.chorus).state, mem.u32(kReverbChorusState));
    EXPECT_EQ(velm_audio_resample_filter(mem, chorus.chorus).first, 1u);
}

TEST_F(ReverbTest, SwitchingPresetsClearsTheLineAndRewritesTheSections) {
    mem.set_s16(reverb().delay_base + 2 * 999, 0x1234);
    mem.set_s16(reverb().delay_base + 2 * 1100, 0x5678);
    EXPECT_EQ(call(velm_seq_select_reverb_preset, {1}).v0(), 0u);
    EXPECT_EQ(reverb().section_count, 1);
    EXPECT_EQ(reverb().delay_length, 1200u);
    EXPECT_EQ(mem.s16(reverb().delay_base + 2 * 999), 0);
    EXPECT_EQ(mem.s16(reverb().delay_base + 2 * 1100), 0);
    EXPECT_EQ(section(0).output_gain, 0x0999);
    EXPECT_EQ(reverb().source, synth().aux_buses);
}

struct PresetRefusalCase {
    const char* name;
    std::int32_t count;
    std::uint32_t preset;
};

class PresetRefusal : public ReverbTest, public ::testing::WithParamInterface<PresetRefusalCase> {};

TEST_P(PresetRefusal, LeavesTheReverbAsItWas) {
    const PresetRefusalCase c = GetParam();
    ram.write_words(kPresetHuge, {3, 1000, 1, 2, 3, 4, 5, 0, 0, 0});
    mem.set_s32(kReverbPresetCount, c.count);
    mem.set_u32(kReverbPresetTable + 8, c.preset);
    mem.set_s16(reverb().delay_base, 0x4321);
    EXPECT_EQ(call(velm_seq_select_reverb_preset, {2}).v0(), 1u);
    EXPECT_EQ(reverb().section_count, 2);
    EXPECT_EQ(mem.s16(reverb().delay_base), 0x4321);
    EXPECT_EQ(section(0).input_tap, 100u);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetRefusal,
                         ::testing::Values(
                             // Number 2 of a table of 2: no such preset.
                             PresetRefusalCase{"NumberEqualToTheCount", 2, kPresetB},
                             // A preset put in the table after the memory was reserved: its 3
                             // sections would run past the array of 2.
                             PresetRefusalCase{"MoreSectionsThanReserved", 3, kPresetHuge}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ReverbTest, APresetLongerThanTheReservedLineIsRefused) {
    ram.write_words(kPresetHuge, {1, 1201, 1, 2, 3, 4, 5, 0, 0, 0});
    EXPECT_EQ(call(velm_audio_reverb_load_preset, {kPresetHuge}).v0(), 1u);
    EXPECT_EQ(reverb().delay_length, 1000u);
}

TEST_F(ReverbTest, ACreationPresetLargerThanTheTablesEndsTheProgramNamingIt) {
    ram.write_words(kPresetHuge, {3, 1000, 1, 2, 3, 4, 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0});
    EXPECT_EXIT(create_synth(1, 4, kReverbEffectType, kPresetHuge), ::testing::ExitedWithCode(80),
                "Reverb preset at 0x80390100 is larger than the reverb's memory");
}

TEST_F(ReverbTest, ASaveRunningPastTheLinesEndGoesOnAtItsStart) {
    const std::uint32_t base = reverb().delay_base;
    // 10 bytes before the end of a 1000-sample line, then 155 samples from the base.
    EXPECT_EQ(delay_transfer(velm_audio_reverb_save_buffer, base + 1990, 0x6C0, 160),
              (Commands{{0x08000000, 0x06C0000A},
                        {0x06000000, phys(base + 1990)},
                        {0x08000000, 0x06CA0136},
                        {0x06000000, phys(base)},
                        {0x08000000, 0x140}}));
    // A position before the base is folded into the line first.
    EXPECT_EQ(delay_transfer(velm_audio_reverb_load_buffer, base - 200, 0x000, 50),
              (Commands{{0x08000000, 0x64}, {0x04000000, phys(base + 1800)}, {0x08000000, 0x64}}));
    // Exactly at the end: a first part of no bytes.
    EXPECT_EQ(delay_transfer(velm_audio_reverb_save_buffer, base + 2000, 0x140, 16)[0],
              (game::section00::audio_cmd::Command{0x08000000, 0x01400000}));
}

TEST_F(ReverbTest, TheInputPositionReachingTheLinesEndExactlyIsNotFoldedBack) {
    ram.write_words(kPresetHuge, {0, 1000});
    call(velm_audio_reverb_load_preset, {kPresetHuge});
    stand_in(0x80400300, [](std::uint8_t* r, guest_context* ctx) { guest_return(ctx, GuestArgs{r, ctx}.u32(4)); });
    const velm_audio_filter aux{mem, synth().aux_buses};
    aux.pull_handler = 0x80400300;
    const std::uint32_t base = reverb().delay_base;
    reverb().input_position = base + 2000 - 320;
    call(velm_audio_reverb_pull, {reverb().address(), 0x80700000, 160, 0, kCommands});
    EXPECT_EQ(reverb().input_position, base + 2000);
    call(velm_audio_reverb_pull, {reverb().address(), 0x80700000, 160, 0, kCommands});
    EXPECT_EQ(reverb().input_position, base + 320);
}

TEST_F(ReverbTest, ParameterIdsNameASectionAndAField) {
    set_param(2, 0x1237);
    EXPECT_EQ(section(0).input_tap, 0x1230u);
    set_param(3, 0x2F1);
    EXPECT_EQ(section(0).output_tap, 0x2F0u);
    set_param(4, 0x12345);
    EXPECT_EQ(section(0).feedback, 0x2345);
    set_param(10, 0x108);
    EXPECT_EQ(section(1).input_tap, 0x108u);
    set_param(15, 500);
    // 500 / 1000 in single precision, then x 2 / 32000 in double.
    EXPECT_EQ(bits(section(1).chorus_rate), 0x3803126Fu);
    // Cut-off of section 0's low-pass, its coefficients recomputed.
    set_param(9, 0);
    EXPECT_EQ(velm_audio_lowpass(mem, section(0).lowpass).gain, 0x4000);
    // Section 1 has no low-pass: nothing happens.
    set_param(17, 0x100);
    EXPECT_EQ(velm_audio_lowpass(mem, section(0).lowpass).cutoff, 0);
}

TEST_F(ReverbTest, IdsBelowTheSectionsOrBeyondTheirCountChangeNothing) {
    const std::uint32_t after = reverb().sections + 2 * velm_audio_reverb_section::kSize;
    ram.write_words(after, {0xCAFE0001, 0xCAFE0002});
    const auto before = ram.read_words(reverb().sections, 20);
    set_param(0, 0x100);
    set_param(1, 0x100);
    // Section 2 would lie past the array of two.
    set_param(18, 0x100);
    set_param(19, 0x100);
    EXPECT_EQ(ram.read_words(reverb().sections, 20), before);
    EXPECT_EQ(ram.read_words(after, 2), (std::vector<std::uint32_t>{0xCAFE0001, 0xCAFE0002}));
}

TEST_F(ReverbTest, AChorusDepthOverAWrappedLineUsesTheWrappedLength) {
    set_param(2, 0x300);
    set_param(3, 0x100);
    set_param(8, 3);
    // 3 / 100 x (0x100 - 0x300 + 4096).
    EXPECT_EQ(bits(section(0).chorus_depth), 0x42D70A3Du);
    set_param(2, 0x100);
    set_param(3, 0x300);
    set_param(8, 3);
    EXPECT_EQ(bits(section(0).chorus_depth), 0x4175C28Fu);
}

struct ModulationCase {
    float phase;
    std::uint32_t phase_after;
    std::uint32_t offset;
};

class ChorusModulation : public ReverbTest, public ::testing::WithParamInterface<ModulationCase> {};

TEST_P(ChorusModulation, StepsThePhaseAndGivesATriangleWaveScaledByTheDepth) {
    const ModulationCase c = GetParam();
    const velm_audio_reverb_section s = section(1);
    s.chorus_phase = c.phase;
    s.chorus_rate = 0.01f;
    s.chorus_depth = 10.0f;
    const float offset = call().arg(s.address()).arg(160u).call(velm_audio_mod_step).f0();
    EXPECT_EQ(bits(s.chorus_phase), c.phase_after);
    EXPECT_EQ(bits(offset), c.offset);
}

// 1 + 1.6 passes the limit 2 and is brought back by 4 to -1.4; -0.5 + 1.6 stays.
INSTANTIATE_TEST_SUITE_P(Phases, ChorusModulation,
                         ::testing::Values(ModulationCase{1.0f, 0xBFB33334, 0x40800002},
                                           ModulationCase{-0.5f, 0x3F8CCCCC, 0x3F7FFFF0}));

TEST_F(ReverbTest, TheLowPassIsAOnePoleFilterOfTheHalvedCutOff) {
    const velm_audio_lowpass lowpass{mem, section(0).lowpass};
    // Cut-off 0x3000: f = 0x1800, gain 0x4000 - f; r = f / 16384 = 0.375; coefficients 9..15 are
    // 16384 r^2 .. r^8: 2304, 864, 324, 121.5, 45.5625, 17.0859375, 6.4072265625.
    EXPECT_EQ(lowpass.gain, 0x2800);
    EXPECT_EQ(ram.read_words(lowpass.coefficients(), 8),
              (std::vector<std::uint32_t>{0, 0, 0, 0, 0x18000900, 0x03600144, 0x0079002D, 0x00110006}));
    const std::uint32_t end = call(velm_audio_lowpass_emit, {lowpass.address(), 0x140, 160, kCommands}).v0();
    EXPECT_EQ(commands(kCommands, end), (Commands{{0x08000140, 0x01400140},
                                                  {0x0B000020, phys(lowpass.coefficients())},
                                                  {0x0E012800, phys(lowpass.state)}}));
    const std::uint32_t again = call(velm_audio_lowpass_emit, {lowpass.address(), 0x140, 160, kCommands}).v0();
    EXPECT_EQ(commands(kCommands, again)[2].w0, 0x0E002800u);
}

TEST_F(ReverbTest, AChorusReadsItsTapAtAModulatedPitch) {
    mem.set_f64(0x8007E680, 1.0);
    mem.set_f64(0x8007E688, 2.0);
    mem.set_f64(0x8007E690, 0.5);
    const velm_audio_reverb_section s = section(1);
    s.chorus_phase = 0.25f;
    s.chorus_rate = 0.001f;
    s.chorus_depth = 4.0f;
    const velm_audio_resample_filter chorus{mem, s.chorus};
    const std::uint32_t base = reverb().delay_base;
    // Phase 0.41 gives (0.41 - 0.5) x 4 = -0.36 samples over a tap length of 24: -491 in Q15, a
    // pitch of 1 + 491 / 32768 (0x81EB), 162.397... samples: 162 read, 0.3974609375 carried. The
    // read starts 80 bytes before the base: folded to base + 1920 and split after 80 bytes.
    const std::uint32_t end = call()
                                  .arg(reverb().address())
                                  .arg(s.address())
                                  .arg(kReverbSectionOutput)
                                  .arg(160u)
                                  .arg(kCommands)
                                  .call(velm_audio_reverb_load_output)
                                  .v0();
    EXPECT_EQ(commands(kCommands, end), (Commands{{0x08000280, 0x50},
                                                  {0x04000000, phys(base + 1920)},
                                                  {0x080002D0, 0xF4},
                                                  {0x04000000, phys(base)},
                                                  {0x08000000, 0x144},
                                                  {0x08000280, 0x01400140},
                                                  {0x050181EB, phys(chorus.state)}}));
    EXPECT_EQ(bits(chorus.fraction), bits(0.3974609375f));
    EXPECT_EQ(chorus.first, 0u);
    EXPECT_EQ(s.chorus_drift, 2);
}

struct LargestCase {
    std::vector<std::uint32_t> first_words;
    std::int32_t sections;
    std::int32_t length;
};

class LargestPreset : public ReverbTest, public ::testing::WithParamInterface<LargestCase> {};

TEST_P(LargestPreset, IsTakenOverTheTableWithSignedComparisons) {
    const LargestCase c = GetParam();
    std::vector<std::uint32_t> presets;
    for (std::size_t i = 0; i < c.first_words.size(); i += 2) {
        const std::uint32_t preset = 0x80398000 + 0x10 * static_cast<std::uint32_t>(i);
        ram.write_words(preset, {c.first_words[i], c.first_words[i + 1]});
        presets.push_back(preset);
    }
    plant_preset_table(presets, static_cast<std::int32_t>(presets.size()));
    EXPECT_EQ(call(velm_audio_reverb_max_sections).s_v0(), c.sections);
    EXPECT_EQ(call(velm_audio_reverb_max_length).s_v0(), c.length);
}

INSTANTIATE_TEST_SUITE_P(Tables, LargestPreset,
                         ::testing::Values(LargestCase{{}, 0, 0}, LargestCase{{3, 500, 7, 200, 1, 900}, 7, 900},
                                           // Words with the top bit set are negative: never the largest.
                                           LargestCase{{0x80000002, 0xFFFFFFFF, 1, 10}, 1, 10}));

}  // namespace
