// The resampler. Its ratio is quantised to the microcode's 1.15 pitch before use, so the input
// samples it pulls match what the microcode consumes; the fraction left over carries into the next
// pull.
#include "game/section00/resampler.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/audio_heap.h"
#include "game/section00/synth_create.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <bit>

using namespace game::section00;

namespace {

// The source writes the samples to be resampled here.
constexpr std::int16_t kInputBuffer = kBufferDecoded;
constexpr std::uint32_t kResamplerStateSize = 32;
// Above this (the game's data) the ratio is held just below 2, the most the microcode can step.
constexpr std::uint32_t kRatioLimit = 0x8007E620;
constexpr std::uint32_t kHighestRatioBits = 0x3FFFFEB0;
constexpr float kPitchOne = 32768.0f;
constexpr float kPitchStep = 1.0f / 32768.0f;

}  // namespace

void velm_audio_resample_new(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_resample_filter r{rdram, args.u32(0)};
    const std::uint32_t heap = args.u32(1);
    GuestCall{rdram, ctx}
        .arg(r.address())
        .arg(fn::velm_audio_resample_filter_pull)
        .arg(fn::velm_audio_resample_filter_param)
        .arg(kFilterResampler)
        .call(velm_audio_filter_init);
    r.state = audio_heap_alloc_or_exit(rdram, ctx, heap, 1, kResamplerStateSize, "a voice's resampler state");
    r.fraction = 0.0f;
    r.first = 1;
    r.ratio = 1.0f;
    r.unity = 0;
    r.word_28 = 0;
    r.word_2c = 0;
    r.motion = 0;
}

void velm_audio_resample_filter_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_resample_filter r{rdram, args.u32(0)};
    const std::int32_t type = args.s32(1);
    const std::uint32_t value = args.u32(2);
    switch (type) {
        case kParamSetSource:
            r.source = value;
            break;
        case kParamReset:
            r.fraction = 0.0f;
            r.first = 1;
            r.motion = 0;
            r.unity = 0;
            forward_param(rdram, ctx, r.address(), kParamReset, 0);
            break;
        case kParamSetPitch:
            r.ratio = std::bit_cast<float>(value);
            break;
        case kParamUnityPitch:
            r.unity = 1;
            break;
        case kParamStart:
            r.motion = 1;
            forward_param(rdram, ctx, r.address(), kParamStart, 0);
            break;
        default:
            forward_param(rdram, ctx, r.address(), type, value);
            break;
    }
    guest_return(ctx, 0u);
}

void velm_audio_resample_filter_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_resample_filter r{mem, args.u32(0)};
    const auto output = static_cast<std::uint32_t>(mem.s16(args.u32(1)));
    const std::int32_t count = args.s32(2);
    const std::int32_t time = args.s32(3);
    std::uint32_t commands = args.u32(4);
    if (count == 0) {
        guest_return(ctx, commands);
        return;
    }
    const GuestStackFrame frame(ctx, 4);
    const std::uint32_t input = frame.local(0);
    mem.set_s16(input, kInputBuffer);
    const auto bytes = 2u * static_cast<std::uint32_t>(count);

    if (r.unity != 0) {
        commands = pull_filter(rdram, ctx, r.source, input, count, time, commands);
        audio_cmd::Writer out{mem, commands};
        out.put(audio_cmd::move_buffer(static_cast<std::uint16_t>(mem.s16(input)), output, bytes));
        guest_return(ctx, out.position());
        return;
    }

    if (static_cast<double>(r.ratio.get()) > mem.f64(kRatioLimit)) {
        r.ratio = std::bit_cast<float>(kHighestRatioBits);
    }
    r.ratio = static_cast<float>(guest_trunc_w(r.ratio * kPitchOne)) * kPitchStep;
    const float wanted = static_cast<float>(count) * r.ratio + r.fraction;
    const std::int32_t samples = guest_trunc_w(wanted);
    r.fraction = wanted - static_cast<float>(samples);
    commands = pull_filter(rdram, ctx, r.source, input, samples, time, commands);

    audio_cmd::Writer out{mem, commands};
    out.put(audio_cmd::set_buffers(static_cast<std::uint16_t>(mem.s16(input)), output, bytes));
    out.put(audio_cmd::resample(r.first, static_cast<std::uint32_t>(guest_trunc_w(kPitchOne * r.ratio)),
                                audio_cmd::physical(r.state)));
    r.first = 0;
    guest_return(ctx, out.position());
}
