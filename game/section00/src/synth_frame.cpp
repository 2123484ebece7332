// The synthesizer's frame: its clients are called first, each at its own time, so that the
// updates they queue land inside the frame on a 16-sample grid; then the output filter is pulled
// in passes of at most the pass length.
#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/synth_voices.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <algorithm>

using namespace game::section00;

namespace {

// The sample conversions' constants in the game's data.
constexpr std::uint32_t kSamplesDivisor = 0x8007E6A0;
constexpr std::uint32_t kSamplesRounding = 0x8007E6A8;
constexpr std::uint32_t kSamples16Divisor = 0x8007E6B0;
constexpr std::uint32_t kSamples16Rounding = 0x8007E6B8;

constexpr std::int32_t kUpdateGrid = ~15;

std::int32_t microseconds_to_samples(const GuestMemory& mem, std::uint32_t synth, std::int32_t microseconds,
                                     std::uint32_t divisor, std::uint32_t rounding) {
    const velm_synth s{mem, synth};
    const float product = static_cast<float>(s.output_rate.get()) * static_cast<float>(microseconds);
    return guest_trunc_w(static_cast<double>(product) / mem.f64(divisor) + mem.f64(rounding));
}

}  // namespace

void velm_link_after(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_list_node node{rdram, args.u32(0)};
    const velm_list_node after{rdram, args.u32(1)};
    node.previous = after.address();
    node.next = after.next;
    if (after.next != 0) {
        velm_list_node{rdram, after.next}.previous = node.address();
    }
    after.next = node.address();
}

void velm_unlink(std::uint8_t* rdram, guest_context* ctx) {
    const velm_list_node node{rdram, GuestArgs{rdram, ctx}.u32(0)};
    if (node.next != 0) {
        velm_list_node{rdram, node.next}.previous = node.previous;
    }
    if (node.previous != 0) {
        velm_list_node{rdram, node.previous}.next = node.next;
    }
}

void velm_byte_copy(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t source = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    for (std::int32_t i = 0; i < args.s32(2); ++i) {
        mem.set_u8(destination + i, mem.u8(source + i));
    }
}

void velm_synth_build_frame(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t list = args.u32(0);
    const std::uint32_t count_address = args.u32(1);
    std::uint32_t output = args.u32(2);
    std::int32_t samples = args.s32(3);
    const velm_synth synth{mem, mem.u32(kSynthPointer)};
    if (synth.first_client == 0) {
        mem.set_s32(count_address, 0);
        guest_return(ctx, list);
        return;
    }

    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t client_slot = frame.local(0);
    const std::uint32_t work_offset = frame.local(4);
    const auto next_client = [&] {
        return GuestCall{rdram, ctx}.arg(synth.address()).arg(client_slot).call(velm_synth_next_client).s_v0();
    };
    synth.param_time = next_client();
    while (guest_sub(synth.param_time, synth.output_time) < samples) {
        synth.param_time = synth.param_time & kUpdateGrid;
        const velm_synth_client client{mem, mem.u32(client_slot)};
        const std::int32_t microseconds = GuestCall{rdram, ctx}.arg(client.address()).call_at(client.handler).s_v0();
        client.next_call_time = guest_add(
            client.next_call_time,
            GuestCall{rdram, ctx}.arg(synth.address()).arg(microseconds).call(velm_synth_us_to_samples).s_v0());
        synth.param_time = next_client();
    }
    synth.param_time = synth.param_time & kUpdateGrid;

    std::uint32_t position = list;
    while (samples > 0) {
        const std::int32_t pass = std::min(samples, synth.pass_length.get());
        audio_cmd::Writer{mem, position}.put(audio_cmd::segment());
        const std::uint32_t filter = synth.output_filter;
        set_filter_param(rdram, ctx, filter, kParamSetOutput, output);
        mem.set_s16(work_offset, 0);
        position = pull_filter(rdram, ctx, filter, work_offset, pass, synth.output_time, position + 8);
        output += 4u * static_cast<std::uint32_t>(pass);
        synth.output_time = guest_add(synth.output_time, pass);
        samples -= pass;
    }
    mem.set_s32(count_address, static_cast<std::int32_t>((position - list) / 8));
    GuestCall{rdram, ctx}.arg(synth.address()).call(velm_synth_collect_pvoices);
    guest_return(ctx, position);
}

void velm_synth_next_client(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    std::int32_t nearest = 0x7FFFFFFF;
    std::int32_t time = 0;
    for (std::uint32_t address = synth.first_client; address != 0;) {
        const velm_synth_client client{mem, address};
        const std::int32_t distance = guest_sub(client.next_call_time, synth.output_time);
        if (distance < nearest) {
            nearest = distance;
            time = client.next_call_time;
            mem.set_u32(args.u32(1), address);
        }
        address = client.next;
    }
    guest_return_s32(ctx, time);
}

void velm_synth_us_to_samples(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(
        ctx, microseconds_to_samples(GuestMemory{rdram}, args.u32(0), args.s32(1), kSamplesDivisor, kSamplesRounding));
}

void velm_synth_us_to_samples16(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t samples =
        microseconds_to_samples(GuestMemory{rdram}, args.u32(0), args.s32(1), kSamples16Divisor, kSamples16Rounding);
    guest_return_s32(ctx, samples & kUpdateGrid);
}

void velm_synth_add_client(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_synth synth{rdram, args.u32(0)};
    const velm_synth_client client{rdram, args.u32(1)};
    client.next_call_time = synth.output_time;
    client.next = synth.first_client;
    synth.first_client = client.address();
}

void velm_synth_collect_pvoices(std::uint8_t* rdram, guest_context* ctx) {
    const velm_synth synth{rdram, GuestArgs{rdram, ctx}.u32(0)};
    while (synth.retired_pvoices.next != 0) {
        const std::uint32_t pvoice = synth.retired_pvoices.next;
        GuestCall{rdram, ctx}.arg(pvoice).call(velm_unlink);
        GuestCall{rdram, ctx}.arg(pvoice).arg(synth.free_pvoices.address()).call(velm_link_after);
    }
}

void velm_synth_retire_pvoice(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_synth synth{rdram, args.u32(0)};
    const std::uint32_t pvoice = args.u32(1);
    GuestCall{rdram, ctx}.arg(pvoice).call(velm_unlink);
    GuestCall{rdram, ctx}.arg(pvoice).arg(synth.retired_pvoices.address()).call(velm_link_after);
}
