#include "synth_fixture.h"

#include "game/section00/audio_heap.h"
#include "game/section00/reverb.h"
#include "game/section00/synth_create.h"

#include <iomanip>
#include <ostream>

namespace section00_test {

using namespace game::section00;

SynthTest::SynthTest() {
    mem.set_u32(kSynthPointer, kSynth);
    for (std::int32_t i = 0; i < 128; ++i) {
        mem.set_s16(0x800774C0 + 2 * i, pan_gain(i));
    }
    // The sample conversions round microseconds x rate / 1e6 to the nearest sample.
    mem.set_f64(0x8007E6A0, 1000000.0);
    mem.set_f64(0x8007E6A8, 0.5);
    mem.set_f64(0x8007E6B0, 1000000.0);
    mem.set_f64(0x8007E6B8, 0.5);
    mem.set_f64(0x8007E620, 2.0);
    stand_in(kDmaSetup, [](std::uint8_t*, guest_context* ctx) { guest_return(ctx, kDmaCallback); });
    stand_in(kDmaCallback, [](std::uint8_t*, guest_context* ctx) {
        guest_return(ctx, static_cast<std::uint32_t>(ctx->r[reg::a0]) & 0x1FFFFFFF);
    });
    plant_preset_table({}, 0);
}

void SynthTest::plant_preset_table(const std::vector<std::uint32_t>& presets, std::int32_t count) {
    mem.set_s32(kReverbPresetCount, count);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        mem.set_u32(kReverbPresetTable + 4 * static_cast<std::uint32_t>(i), presets[i]);
    }
    mem.set_u32(kReverbPresetTable + 4 * static_cast<std::uint32_t>(presets.size()), 0);
}

void SynthTest::create_synth(std::int32_t pvoices, std::int32_t updates, std::uint8_t fx_type,
                             std::uint32_t fx_params) {
    call(velm_audio_heap_init, {kHeap, kHeapBlock, kHeapLength});
    const velm_audio_synth_config config{mem, kConfig};
    config.pvoices = pvoices;
    config.updates = updates;
    config.dma_setup = kDmaSetup;
    config.heap = kHeap;
    config.output_rate = kOutputRate;
    config.fx_type = fx_type;
    config.fx_params = fx_params;
    call(velm_audio_synth_create, {kSynth, kConfig});
}

std::uint32_t SynthTest::pvoice(std::uint32_t index) const {
    // The aux bus holds the voices' envelope mixers in voice-array order.
    const velm_audio_bus aux{mem, synth().aux_buses};
    return mem.u32(aux.sources + 4 * index) - velm_synth_pvoice::kEnvelopeOffset;
}

std::vector<audio_cmd::Command> SynthTest::commands(std::uint32_t start, std::uint32_t end) const {
    std::vector<audio_cmd::Command> list;
    for (std::uint32_t a = start; a < end; a += 8) {
        list.push_back({mem.u32(a), mem.u32(a + 4)});
    }
    return list;
}

}  // namespace section00_test

namespace game::section00::audio_cmd {

std::ostream& operator<<(std::ostream& out, const audio_cmd::Command& c) {
    return out << std::hex << std::setfill('0') << "{0x" << std::setw(8) << c.w0 << ", 0x" << std::setw(8) << c.w1
               << "}" << std::dec;
}

}  // namespace game::section00::audio_cmd
