// The synthesizer's creation: the heap's blocks in their order (sizes rounded to 16, worked by hand
// below), the filter tree's links, the voice and update lists, the one-time guard, and the end of
// the program when the heap cannot hold what is made.
#include "game/section00/synth_create.h"

#include "game/section00/audio_buses.h"
#include "game/section00/audio_heap.h"
#include "game/section00/reverb.h"
#include "game/section00/synth_voices.h"
#include "synth_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kSynthBlock = section00_test::SynthTest::kHeapBlock;
// Output filter 28 -> 32, aux bus 76 -> 80, its 16 sources 64, main bus 32, its sources 64; the
// reverb's 1 section 40 -> 48, 100 samples of line 200 -> 208, chorus 52 -> 64, its state 32,
// low-pass 48, its state 8 -> 16; 16 voices of 220 bytes; per voice 32 + 32 + 32 + 80; 10 updates
// of 28 bytes 280 -> 288.
constexpr std::uint32_t kAux = kSynthBlock + 32;
constexpr std::uint32_t kAuxSources = kSynthBlock + 112;
constexpr std::uint32_t kMain = kSynthBlock + 176;
constexpr std::uint32_t kMainSources = kSynthBlock + 208;
constexpr std::uint32_t kSections = kSynthBlock + 272;
constexpr std::uint32_t kLine = kSynthBlock + 320;
constexpr std::uint32_t kChorus = kSynthBlock + 528;
constexpr std::uint32_t kChorusState = kSynthBlock + 592;
constexpr std::uint32_t kLowpass = kSynthBlock + 624;
constexpr std::uint32_t kLowpassState = kSynthBlock + 672;
constexpr std::uint32_t kVoiceRecords = kSynthBlock + 688;
constexpr std::uint32_t kVoiceStates = kVoiceRecords + 16 * 220;
constexpr std::uint32_t kUpdateRecords = kVoiceStates + 16 * 176;
constexpr std::uint32_t kLayoutEnd = kUpdateRecords + 288;

class SynthCreateTest : public section00_test::SynthTest {
protected:
    SynthCreateTest() {
        ram.write_words(kCreationReverbPreset, {1, 100, 4, 8, 0x100, 0x200, 0x300, 0, 0, 0});
        plant_preset_table({kCreationReverbPreset}, 1);
    }
};

TEST_F(SynthCreateTest, TheHeapGivesEveryBlockInTheOrderOfCreation) {
    create_synth(16, 10, kReverbEffectType, kCreationReverbPreset);
    const velm_synth s = synth();
    EXPECT_EQ(s.output_filter, kSynthBlock);
    EXPECT_EQ(s.aux_buses, kAux);
    EXPECT_EQ(velm_audio_bus(mem, kAux).sources, kAuxSources);
    EXPECT_EQ(s.main_bus, kMain);
    EXPECT_EQ(velm_audio_bus(mem, kMain).sources, kMainSources);
    EXPECT_EQ(mem.u32(kReverbSections), kSections);
    EXPECT_EQ(mem.u32(kReverbDelayLine), kLine);
    EXPECT_EQ(mem.u32(kReverbChorus), kChorus);
    EXPECT_EQ(mem.u32(kReverbChorusState), kChorusState);
    EXPECT_EQ(mem.u32(kReverbLowpass), kLowpass);
    EXPECT_EQ(mem.u32(kReverbLowpassState), kLowpassState);
    for (std::uint32_t i = 0; i < 16; ++i) {
        const velm_synth_pvoice voice{mem, pvoice(i)};
        ASSERT_EQ(voice.address(), kVoiceRecords + 220 * i);
        const std::uint32_t states = kVoiceStates + 176 * i;
        EXPECT_EQ(velm_audio_load_filter(mem, voice.decoder()).state, states);
        EXPECT_EQ(velm_audio_load_filter(mem, voice.decoder()).loop_state, states + 32);
        EXPECT_EQ(velm_audio_resample_filter(mem, voice.resampler()).state, states + 64);
        EXPECT_EQ(velm_audio_envelope_filter(mem, voice.envelope()).state, states + 96);
    }
    // The update pool's last record is handed out first.
    EXPECT_EQ(s.free_updates, kUpdateRecords + 9 * 28);
    EXPECT_EQ(mem.u32(kUpdateRecords), 0u);
    EXPECT_EQ(mem.u32(kUpdateRecords + 28), kUpdateRecords);
    EXPECT_EQ(mem.u32(kHeap + 4), kLayoutEnd);
    EXPECT_EQ(s.heap, kHeap);
}

TEST_F(SynthCreateTest, TheTreeRunsFromTheVoicesThroughTheBusesAndTheReverbToTheOutput) {
    create_synth(3, 2, kReverbEffectType, kCreationReverbPreset);
    const velm_synth s = synth();
    EXPECT_EQ(s.pvoice_count, 3);
    EXPECT_EQ(s.aux_bus_count, 1);
    EXPECT_EQ(s.output_rate, kOutputRate);
    EXPECT_EQ(s.pass_length, 160);
    EXPECT_EQ(s.dma_setup, kDmaSetup);
    const std::uint32_t reverb = s.aux_buses + kAuxBusReverbOffset;
    EXPECT_EQ(velm_audio_filter(mem, s.output_filter).source, s.main_bus);
    const velm_audio_bus main{mem, s.main_bus};
    EXPECT_EQ(main.type, kFilterMainBus);
    EXPECT_EQ(main.param_handler, kMainBusParamHandler);
    EXPECT_EQ(main.source_count, 1);
    EXPECT_EQ(mem.u32(main.sources), reverb);
    EXPECT_EQ(velm_audio_filter(mem, reverb).source, s.aux_buses);
    const velm_audio_bus aux{mem, s.aux_buses};
    EXPECT_EQ(aux.param_handler, fn::velm_audio_bus_param);
    EXPECT_EQ(aux.source_count, 3);
    EXPECT_EQ(aux.max_sources, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const velm_synth_pvoice voice{mem, pvoice(i)};
        EXPECT_EQ(mem.u32(aux.sources + 4 * i), voice.envelope());
        EXPECT_EQ(voice.channel_filter, voice.envelope());
        EXPECT_EQ(voice.owner, 0u);
        EXPECT_EQ(velm_audio_filter(mem, voice.envelope()).source, voice.resampler());
        EXPECT_EQ(velm_audio_filter(mem, voice.resampler()).source, voice.decoder());
        EXPECT_EQ(velm_audio_load_filter(mem, voice.decoder()).dma_callback, kDmaCallback);
    }
    // The free list holds the last created voice first.
    EXPECT_EQ(s.free_pvoices.next, pvoice(2));
    EXPECT_EQ(velm_list_node(mem, pvoice(2)).next, pvoice(1));
    EXPECT_EQ(velm_list_node(mem, pvoice(1)).next, pvoice(0));
    EXPECT_EQ(velm_list_node(mem, pvoice(0)).next, 0u);
    EXPECT_EQ(velm_list_node(mem, pvoice(0)).previous, pvoice(1));
    EXPECT_EQ(velm_list_node(mem, pvoice(2)).previous, s.free_pvoices.address());
    EXPECT_EQ(s.allocated_pvoices.next, 0u);
    EXPECT_EQ(s.retired_pvoices.next, 0u);
    // The loader's DMA set-up was given the address of its state word.
    const auto recorded = calls.calls();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded[0].address, kDmaSetup);
    EXPECT_EQ(recorded[0].args[0], velm_synth_pvoice(mem, pvoice(0)).decoder() + 0x34);
}

TEST_F(SynthCreateTest, WithoutAnEffectTheAuxBusFeedsTheMainBus) {
    create_synth(2, 2, 0, 0);
    const velm_audio_bus main{mem, synth().main_bus};
    EXPECT_EQ(main.source_count, 1);
    EXPECT_EQ(mem.u32(main.sources), synth().aux_buses);
    EXPECT_EQ(mem.u32(kReverbSections), 0u);
}

TEST_F(SynthCreateTest, ABusTakesNoMoreSourcesThanItsArrayHolds) {
    create_synth(1, 2, 0, 0);
    const velm_audio_bus main{mem, synth().main_bus};
    const std::uint32_t behind = main.sources + 4;
    mem.set_u32(behind, 0x5A5A5A5A);
    call(velm_audio_bus_param, {main.address(), kParamAddSource, 0x80123456});
    EXPECT_EQ(main.source_count, 1);
    EXPECT_EQ(mem.u32(behind), 0x5A5A5A5Au);
}

TEST_F(SynthCreateTest, InitialisationHappensOnceWithTheReverbForced) {
    mem.set_u32(kSynthPointer, 0);
    call(velm_audio_heap_init, {kHeap, kHeapBlock, kHeapLength});
    const velm_audio_synth_config config{mem, kConfig};
    config.pvoices = 2;
    config.updates = 2;
    config.dma_setup = kDmaSetup;
    config.heap = kHeap;
    config.output_rate = kOutputRate;
    config.fx_type = 0;
    config.fx_params = 0x80123450;
    call(velm_audio_init, {kSynth, kConfig});
    EXPECT_EQ(mem.u32(kSynthPointer), kSynth);
    EXPECT_EQ(mem.u32(kSynthPointerCopy), kSynth);
    EXPECT_EQ(config.fx_type, kReverbEffectType);
    EXPECT_EQ(config.fx_params, kCreationReverbPreset);
    EXPECT_EQ(velm_audio_reverb(mem, synth().aux_buses + kAuxBusReverbOffset).delay_length, 100u);
    const std::uint32_t used = mem.u32(kHeap + 4);
    call(velm_audio_init, {0x80250000, kConfig});
    EXPECT_EQ(mem.u32(kSynthPointer), kSynth);
    EXPECT_EQ(mem.u32(kHeap + 4), used);
}

TEST_F(SynthCreateTest, AHeapTooSmallForTheVoicesEndsTheProgramNamingThem) {
    call(velm_audio_heap_init, {kHeap, kHeapBlock, 1024});
    const velm_audio_synth_config config{mem, kConfig};
    config.pvoices = 16;
    config.updates = 10;
    config.dma_setup = kDmaSetup;
    config.heap = kHeap;
    config.fx_type = kReverbEffectType;
    config.fx_params = kCreationReverbPreset;
    EXPECT_EXIT(call(velm_audio_synth_create, {kSynth, kConfig}), ::testing::ExitedWithCode(80),
                "Sound heap exhausted: no 3520 bytes for the physical voices");
}

}  // namespace
