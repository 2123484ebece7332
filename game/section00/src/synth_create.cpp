// Creating the synthesizer. The heap is sized by the sound configuration for exactly what is made
// here; a request it cannot meet ends the program with a message naming what was being made,
// since a 0 would become a null guest pointer in the filter tree.
#include "game/section00/synth_create.h"

#include "game/section00/audio_buses.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/audio_heap.h"
#include "game/section00/envelope_mixer.h"
#include "game/section00/resampler.h"
#include "game/section00/reverb.h"
#include "game/section00/sample_decoder.h"
#include "game/section00/save_filter.h"
#include "game/section00/synth_voices.h"

#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kSourceEntrySize = 4;

}  // namespace

void velm_audio_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (mem.u32(kSynthPointer) != 0) {
        return;
    }
    const std::uint32_t globals = args.u32(0);
    const std::uint32_t config = args.u32(1);
    mem.set_u32(kSynthPointer, globals);
    GuestCall{rdram, ctx}.arg(config).call(velm_audio_config_reverb);
    mem.set_u32(kSynthPointerCopy, globals);
    GuestCall{rdram, ctx}.arg(globals).arg(config).call(velm_audio_synth_create);
}

void velm_audio_config_reverb(std::uint8_t* rdram, guest_context* ctx) {
    const velm_audio_synth_config config{rdram, GuestArgs{rdram, ctx}.u32(0)};
    config.fx_type = kReverbEffectType;
    config.fx_params = kCreationReverbPreset;
}

void velm_audio_filter_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_filter filter{rdram, args.u32(0)};
    filter.source = 0;
    filter.pull_handler = args.u32(1);
    filter.param_handler = args.u32(2);
    filter.input_offset = 0;
    filter.output_offset = 0;
    filter.type = args.s32(3);
}

void velm_audio_synth_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    const velm_audio_synth_config config{mem, args.u32(1)};
    const std::uint32_t heap = config.heap;
    const auto alloc = [&](std::uint32_t count, std::uint32_t size, const char* what) {
        return audio_heap_alloc_or_exit(rdram, ctx, heap, count, size, what);
    };
    const std::int32_t voices = config.pvoices;
    const auto voice_count = static_cast<std::uint32_t>(voices);

    synth.first_client = 0;
    synth.pvoice_count = voices;
    synth.param_time = 0;
    synth.output_time = 0;
    synth.output_rate = config.output_rate;
    synth.pass_length = kPassLength;
    synth.dma_setup = config.dma_setup;

    const std::uint32_t output = alloc(1, velm_audio_save_filter::kSize, "the synthesizer's output filter");
    GuestCall{rdram, ctx}.arg(output).call(velm_audio_save_new);
    synth.output_filter = output;

    const std::uint32_t aux = alloc(1, kAuxBusSize, "the synthesizer's aux bus");
    synth.aux_buses = aux;
    synth.aux_bus_count = 1;
    const std::uint32_t aux_sources = alloc(voice_count, kSourceEntrySize, "the aux bus's sources");
    GuestCall{rdram, ctx}.arg(aux).arg(aux_sources).arg(voices).call(velm_audio_aux_bus_create);

    const std::uint32_t main = alloc(1, kMainBusSize, "the synthesizer's main bus");
    synth.main_bus = main;
    const std::uint32_t main_sources = alloc(voice_count, kSourceEntrySize, "the main bus's sources");
    GuestCall{rdram, ctx}.arg(main).arg(main_sources).arg(voices).call(velm_audio_main_bus_create);

    if (config.fx_type != 0) {
        GuestCall{rdram, ctx}
            .arg(synth.address())
            .arg(0u)
            .arg(config.address())
            .arg(heap)
            .call(velm_audio_synth_alloc_fx);
    } else {
        set_filter_param(rdram, ctx, main, kParamAddSource, aux);
    }

    for (const velm_list_node* list : {&synth.free_pvoices, &synth.allocated_pvoices, &synth.retired_pvoices}) {
        list->next = 0;
        list->previous = 0;
    }

    const std::uint32_t pvoices = alloc(voice_count, velm_synth_pvoice::kSize, "the physical voices");
    for (std::uint32_t i = 0; i < voice_count; ++i) {
        const velm_synth_pvoice pvoice{mem, pvoices + velm_synth_pvoice::kSize * i};
        GuestCall{rdram, ctx}.arg(pvoice.address()).arg(synth.free_pvoices.address()).call(velm_link_after);
        pvoice.owner = 0;
        GuestCall{rdram, ctx}.arg(pvoice.decoder()).arg(synth.dma_setup).arg(heap).call(velm_audio_decoder_new);
        GuestCall{rdram, ctx}.arg(pvoice.resampler()).arg(heap).call(velm_audio_resample_new);
        set_filter_param(rdram, ctx, pvoice.resampler(), kParamSetSource, pvoice.decoder());
        GuestCall{rdram, ctx}.arg(pvoice.envelope()).arg(heap).call(velm_audio_envelope_filter_create);
        set_filter_param(rdram, ctx, pvoice.envelope(), kParamSetSource, pvoice.resampler());
        set_filter_param(rdram, ctx, aux, kParamAddSource, pvoice.envelope());
        pvoice.channel_filter = pvoice.envelope();
    }

    GuestCall{rdram, ctx}.arg(output).arg(kParamSetSource).arg(main).call(velm_audio_save_filter_param);

    const auto update_count = static_cast<std::uint32_t>(config.updates.get());
    const std::uint32_t updates = alloc(update_count, velm_synth_update::kSize, "the parameter updates");
    synth.free_updates = 0;
    for (std::uint32_t i = 0; i < update_count; ++i) {
        const velm_synth_update update{mem, updates + velm_synth_update::kSize * i};
        update.next = synth.free_updates;
        synth.free_updates = update.address();
    }
    synth.heap = heap;
}
