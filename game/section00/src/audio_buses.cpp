// The buses. The aux bus clears the effect sends and lets every voice mix into them; the main bus
// clears the dry channels and, after each of its sources, mixes the sends it left (the reverb's
// output) into them.
#include "game/section00/audio_buses.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/synth_create.h"

#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

void create_bus(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pull, std::uint32_t param,
                AudioFilterType type) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_bus bus{rdram, args.u32(0)};
    const std::uint32_t sources = args.u32(1);
    const std::int32_t max_sources = args.s32(2);
    GuestCall{rdram, ctx}.arg(bus.address()).arg(pull).arg(param).arg(type).call(velm_audio_filter_init);
    bus.source_count = 0;
    bus.max_sources = max_sources;
    bus.sources = sources;
}

// Pulls every source in the order it was added, each continuing the list where the one before it
// ended; `after_each` appends what the bus writes behind a source.
template <typename AfterEach>
std::uint32_t pull_sources(std::uint8_t* rdram, guest_context* ctx, std::uint32_t commands, AfterEach after_each) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_bus bus{mem, args.u32(0)};
    const std::uint32_t offset_address = args.u32(1);
    const std::int32_t count = args.s32(2);
    const std::int32_t time = args.s32(3);
    for (std::int32_t i = 0; i < bus.source_count; ++i) {
        const std::uint32_t source = mem.u32(bus.sources + 4u * static_cast<std::uint32_t>(i));
        commands = pull_filter(rdram, ctx, source, offset_address, count, time, commands);
        commands = after_each(commands);
    }
    return commands;
}

}  // namespace

void velm_audio_aux_bus_create(std::uint8_t* rdram, guest_context* ctx) {
    create_bus(rdram, ctx, fn::velm_audio_aux_bus_pull, fn::velm_audio_bus_param, kFilterAuxBus);
}

void velm_audio_main_bus_create(std::uint8_t* rdram, guest_context* ctx) {
    create_bus(rdram, ctx, fn::velm_audio_main_bus_pull, kMainBusParamHandler, kFilterMainBus);
}

void velm_audio_bus_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_bus bus{mem, args.u32(0)};
    // A source beyond the array the bus was given is ignored: the array holds no more.
    if (args.s32(1) == kParamAddSource && bus.source_count < bus.max_sources) {
        mem.set_u32(bus.sources + 4u * static_cast<std::uint32_t>(bus.source_count.get()), args.u32(2));
        bus.source_count = bus.source_count + 1;
    }
    guest_return(ctx, 0u);
}

void velm_audio_aux_bus_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const auto bytes = 2u * args.u32(2);
    audio_cmd::Writer{mem, args.u32(4)}
        .put(audio_cmd::clear_buffer(kBufferAuxLeft, bytes))
        .put(audio_cmd::clear_buffer(kBufferAuxRight, bytes));
    guest_return(ctx, pull_sources(rdram, ctx, args.u32(4) + 16, [](std::uint32_t commands) { return commands; }));
}

void velm_audio_main_bus_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const auto bytes = 2u * args.u32(2);
    audio_cmd::Writer{mem, args.u32(4)}
        .put(audio_cmd::clear_buffer(kBufferMainLeft, bytes))
        .put(audio_cmd::clear_buffer(kBufferMainRight, bytes));
    guest_return(ctx, pull_sources(rdram, ctx, args.u32(4) + 16, [&](std::uint32_t commands) {
                     return audio_cmd::Writer{mem, commands}
                         .put(audio_cmd::set_buffers(0, 0, bytes))
                         .put(audio_cmd::mixer(audio_cmd::kUnityGain, kBufferAuxLeft, kBufferMainLeft))
                         .put(audio_cmd::mixer(audio_cmd::kUnityGain, kBufferAuxRight, kBufferMainRight))
                         .position();
                 }));
}
