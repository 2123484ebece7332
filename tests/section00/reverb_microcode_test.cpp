// The reverb's command lists run on the translated audio microcode. A delay line shorter than one
// pass of the synthesizer would have its loads and saves run past the line (into the heap blocks
// after it, and, with lengths that no longer fit 16 bits, over DMEM's command buffer): a switch to
// such a preset with sections is refused and the reverb goes on with the preset it has, and a line
// that short (the creation's preset, or one without sections) is left alone.
#include "../audio_rsp/synthetic_microcode.h"
#include "audio_rsp/dmem.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "game/section00/reverb.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace game::section00;

namespace {

constexpr std::uint32_t kPresetLong = 0x800770F8;
constexpr std::uint32_t kPresetShort = 0x80390000;
constexpr std::uint32_t kCountWord = 0x80390100;
constexpr std::uint32_t kClient = 0x80390200;
constexpr std::uint32_t kOutputBuffer = 0x80380000;
constexpr std::uint32_t kMicrocodeData = 0x80478B40;
constexpr std::uint32_t kMicrocodeDataSize = 0xF80;
constexpr std::uint32_t kFrameSamples = 368;
// Bytes of the heap blocks after the delay line (the chorus, the low-pass and their states).
constexpr std::uint32_t kBlocksAfterLine = 160;

class ReverbOnMicrocode : public section00_test::SynthTest {
protected:
    ReverbOnMicrocode() {
        mem.set_f64(0x8007E3B0, 50.0);
        mem.set_f64(0x8007E4F0, 16384.0);
        mem.set_f64(0x8007E680, 1.0);
        mem.set_f64(0x8007E688, 2.0);
        mem.set_f64(0x8007E690, 0.5);
        // The long preset: one plain section over a line of 1000 samples. The short one: the same
        // section over a line of 100 samples, shorter than a pass of 160.
        ram.write_words(kPresetLong, {1, 1000, 24, 72, 0x2000, 0x1800, 0x3000, 0, 0, 0});
        ram.write_words(kPresetShort, {1, 100, 24, 72, 0x2000, 0x1800, 0x3000, 0, 0, 0});
        plant_preset_table({kPresetLong, kPresetShort}, 2);
        create_synth(1, 4, kReverbEffectType, kPresetLong);
        // A client due once a frame, so that every frame pulls the filter tree.
        stand_in(kClientHandler, [](std::uint8_t*, guest_context* c) { guest_return(c, 16666u); });
        mem.set_u32(kClient + 8, kClientHandler);
        call(velm_synth_add_client, {kSynth, kClient});
        audio_rsp_test::write_microcode_data(mem, kMicrocodeData);
    }

    velm_audio_reverb reverb() const { return velm_audio_reverb{mem, synth().aux_buses + kAuxBusReverbOffset}; }

    std::vector<std::uint8_t> blocks_after_line() const {
        return ram.read_bytes(mem.u32(kReverbDelayLine) + 2 * 1000, kBlocksAfterLine);
    }

    // One frame's command list built by the synthesizer and run as the SP task path runs it.
    int run_frame() {
        const std::uint32_t end = call()
                                      .arg(kCommands)
                                      .arg(kCountWord)
                                      .arg(kOutputBuffer & 0x1FFFFFFF)
                                      .arg(kFrameSamples)
                                      .call(velm_synth_build_frame)
                                      .v0();
        std::memset(audio_rsp::dmem_image(), 0, audio_rsp::kDmemSize);
        const audio_rsp::Dmem dmem{audio_rsp::dmem_image()};
        for (std::uint32_t i = 0; i < kMicrocodeDataSize; ++i) {
            dmem.set_u8(i, mem.u8(kMicrocodeData + i));
        }
        dmem.set_u32(audio_rsp::layout::kTaskDataPointer, kCommands & 0x1FFFFFFF);
        dmem.set_u32(audio_rsp::layout::kTaskDataSize, end - kCommands);
        return velm_aspMain(ram.rdram());
    }
};

TEST_F(ReverbOnMicrocode, APresetShorterThanAPassIsRefusedAndTheReverbRunsOn) {
    const std::vector<std::uint8_t> blocks = blocks_after_line();
    EXPECT_EQ(call(velm_seq_select_reverb_preset, {1}).v0(), 1u);
    EXPECT_EQ(reverb().delay_length, 1000u);
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(run_frame(), audio_rsp::kExitTaskDone) << "frame " << frame;
        ASSERT_EQ(blocks_after_line(), blocks) << "frame " << frame;
    }
}

TEST_F(ReverbOnMicrocode, APresetWithATapBeyondItsLineIsRefused) {
    constexpr std::uint32_t kPresetFarTap = 0x80390300;
    // The output tap, 801, lies one sample beyond the line of 800.
    ram.write_words(kPresetFarTap, {1, 800, 16, 801, 0x2000, 0x1800, 0x3000, 0, 0, 0});
    plant_preset_table({kPresetLong, kPresetShort, kPresetFarTap}, 3);
    EXPECT_EQ(call(velm_seq_select_reverb_preset, {2}).v0(), 1u);
    EXPECT_EQ(reverb().delay_length, 1000u);
}

TEST_F(ReverbOnMicrocode, ASectionWhoseTapIsSetBeyondTheLineIsLeftOut) {
    constexpr std::uint32_t kValue = 0x80390300;
    // Parameter 3 is section 0's output tap: 0x1230 samples, beyond the line of 1000.
    mem.set_s32(kValue, 0x1230);
    call(velm_s0_closure_80053C68, {reverb().address(), 3, kValue});
    // Its saves would land 0x1230 - 1000 samples before the line, which lies near the heap's start:
    // below the heap.
    const std::uint32_t below = kHeapBlock - 0x2000;
    for (std::uint32_t i = 0; i < 0x2000; ++i) {
        mem.set_u8(below + i, static_cast<std::uint8_t>(i * 7 + 1));
    }
    const std::vector<std::uint8_t> before_line = ram.read_bytes(below, 0x2000);
    const std::vector<std::uint8_t> blocks = blocks_after_line();
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(run_frame(), audio_rsp::kExitTaskDone) << "frame " << frame;
        ASSERT_EQ(blocks_after_line(), blocks) << "frame " << frame;
        ASSERT_EQ(ram.read_bytes(below, 0x2000), before_line) << "frame " << frame;
    }
}

TEST_F(ReverbOnMicrocode, ALineWithoutSectionsShorterThanAPassIsLeftAlone) {
    constexpr std::uint32_t kPresetEmpty = 0x80390400;
    ram.write_words(kPresetEmpty, {0, 100});
    plant_preset_table({kPresetLong, kPresetShort, kPresetEmpty}, 3);
    const std::vector<std::uint8_t> blocks = blocks_after_line();
    ASSERT_EQ(call(velm_seq_select_reverb_preset, {2}).v0(), 0u);
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(run_frame(), audio_rsp::kExitTaskDone) << "frame " << frame;
        ASSERT_EQ(blocks_after_line(), blocks) << "frame " << frame;
    }
    EXPECT_EQ(reverb().input_position, reverb().delay_base);
}

TEST_F(ReverbOnMicrocode, ACreationPresetShorterThanAPassLeavesItsLineAlone) {
    create_synth(1, 4, kReverbEffectType, kPresetShort);
    mem.set_u32(kClient + 8, kClientHandler);
    call(velm_synth_add_client, {kSynth, kClient});
    ASSERT_EQ(reverb().delay_length, 100u);
    const std::vector<std::uint8_t> blocks = blocks_after_line();
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(run_frame(), audio_rsp::kExitTaskDone) << "frame " << frame;
        ASSERT_EQ(blocks_after_line(), blocks) << "frame " << frame;
    }
    EXPECT_EQ(reverb().input_position, reverb().delay_base);
}

}  // namespace
