// The envelope mixer. An update k samples into the chunk splits the voice's output there: the
// samples before it are mixed with the old volumes, then the update is applied, and the mix of the
// rest starts afresh with the new volumes and ramp rates.
#include "game/section00/envelope_mixer.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/audio_heap.h"
#include "game/section00/envelope_ramps.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr int kQ15Shift = 15;

std::int16_t pan_gain(const GuestMemory& mem, std::int32_t index) {
    return mem.s16(kPanGainTable + 2u * static_cast<std::uint32_t>(index));
}

// A voice's loudness rises with the square of its volume.
std::int16_t loudness(std::int32_t volume) { return static_cast<std::int16_t>((volume * volume) >> kQ15Shift); }

std::int16_t left_target(const GuestMemory& mem, const velm_audio_envelope_filter& e) {
    return static_cast<std::int16_t>((e.volume * pan_gain(mem, e.pan)) >> kQ15Shift);
}
std::int16_t right_target(const GuestMemory& mem, const velm_audio_envelope_filter& e) {
    return static_cast<std::int16_t>((e.volume * pan_gain(mem, kPanSteps - e.pan)) >> kQ15Shift);
}

std::int16_t at_least_one(std::int16_t volume) { return volume == 0 ? std::int16_t{1} : volume; }

std::int16_t ramped_volume(std::uint8_t* rdram, guest_context* ctx, std::int16_t volume, std::int32_t samples,
                           std::int16_t rate, std::uint16_t fraction) {
    const float reached = GuestCall{rdram, ctx}
                              .f12(static_cast<float>(volume))
                              .arg(samples)
                              .arg(static_cast<std::int32_t>(rate))
                              .arg(static_cast<std::uint32_t>(fraction))
                              .call(velm_audio_ramp_volume)
                              .f0();
    return static_cast<std::int16_t>(guest_trunc_w(reached));
}

std::int16_t ramp_rate(std::uint8_t* rdram, guest_context* ctx, std::int16_t volume, std::int16_t target,
                       std::int32_t samples, std::uint32_t fraction_address) {
    return static_cast<std::int16_t>(GuestCall{rdram, ctx}
                                         .d12(static_cast<double>(volume))
                                         .d14(static_cast<double>(target))
                                         .arg(samples)
                                         .arg(fraction_address)
                                         .call(velm_audio_ramp_rate)
                                         .s_v0());
}

void set_fx_mix(const GuestMemory& mem, const velm_audio_envelope_filter& e, std::int32_t mix) {
    e.dry = pan_gain(mem, mix);
    e.wet = pan_gain(mem, kPanSteps - mix);
}

// Starts the voice's wave: unity pitch when asked for, the wave table, and the start, each through
// the mixer's own parameter handler so that its chain below receives them.
void start_wave(std::uint8_t* rdram, guest_context* ctx, const velm_audio_envelope_filter& e, bool unity,
                std::uint32_t wave_table) {
    if (unity) {
        set_filter_param(rdram, ctx, e.address(), kParamUnityPitch, 0);
    }
    set_filter_param(rdram, ctx, e.address(), kParamSetWaveTable, wave_table);
    set_filter_param(rdram, ctx, e.address(), kParamStart, 0);
}

// Volume, pan and effect mix: the ramp under way is brought to where it has got, or finished.
void settle_volumes(std::uint8_t* rdram, guest_context* ctx, const velm_audio_envelope_filter& e) {
    const GuestMemory mem{rdram};
    if (e.ramp_done < e.ramp_length) {
        e.current_left = ramped_volume(rdram, ctx, e.current_left, e.ramp_done, e.left_rate, e.left_rate_fraction);
        e.current_right = ramped_volume(rdram, ctx, e.current_right, e.ramp_done, e.right_rate, e.right_rate_fraction);
    } else {
        e.left_target = left_target(mem, e);
        e.right_target = right_target(mem, e);
        e.ramp_done = e.ramp_length;
        e.current_left = e.left_target;
        e.current_right = e.right_target;
    }
    e.current_left = at_least_one(e.current_left);
    e.current_right = at_least_one(e.current_right);
}

void apply_start_with_params(std::uint8_t* rdram, guest_context* ctx, const velm_audio_envelope_filter& e,
                             const velm_synth_update& update) {
    const GuestMemory mem{rdram};
    start_wave(rdram, ctx, e, update.unity_pitch != 0, update.start_wave_table);
    e.first = 1;
    e.ramp_done = 0;
    e.ramp_length = update.start_ramp_length;
    e.volume = loudness(update.start_volume);
    e.pan = update.start_pan;
    set_fx_mix(mem, e, update.start_fx_mix);
    if (e.ramp_length != 0) {
        e.current_left = 1;
        e.current_right = 1;
    } else {
        e.current_left = left_target(mem, e);
        e.current_right = right_target(mem, e);
    }
    if (e.source != 0) {
        set_filter_param(rdram, ctx, e.source, kParamSetPitch, update.value);
    }
}

}  // namespace

void velm_audio_envelope_filter_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_envelope_filter e{rdram, args.u32(0)};
    const std::uint32_t heap = args.u32(1);
    GuestCall{rdram, ctx}
        .arg(e.address())
        .arg(fn::velm_audio_envelope_filter_pull)
        .arg(fn::velm_audio_envelope_filter_param)
        .arg(kFilterEnvelope)
        .call(velm_audio_filter_init);
    e.state = audio_heap_alloc_or_exit(rdram, ctx, heap, 1, velm_audio_envelope_filter::kStateSize,
                                       "a voice's envelope mixer state");
    e.first = 1;
    e.motion = 0;
    e.volume = 1;
    e.left_target = 1;
    e.right_target = 1;
    e.current_left = 1;
    e.current_right = 1;
    e.dry = 0;
    e.wet = 0;
    e.left_rate = 1;
    e.left_rate_fraction = 0;
    e.right_rate = 1;
    e.right_rate_fraction = 0;
    e.ramp_done = 0;
    e.ramp_length = 0;
    e.pan = 0;
    e.first_update = 0;
    e.last_update = 0;
    e.word_44 = 0;
}

void velm_audio_envelope_filter_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_envelope_filter e{mem, args.u32(0)};
    const std::int32_t type = args.s32(1);
    const std::uint32_t value = args.u32(2);
    switch (type) {
        case kParamAddUpdate:
            if (e.last_update != 0) {
                velm_synth_update{mem, e.last_update}.next = value;
            } else {
                e.first_update = value;
            }
            e.last_update = value;
            break;
        case kParamSetSource:
            e.source = value;
            break;
        case kParamReset:
            e.first = 1;
            e.motion = 0;
            e.volume = 1;
            forward_param(rdram, ctx, e.address(), kParamReset, 0);
            break;
        case kParamStart:
            e.motion = 1;
            forward_param(rdram, ctx, e.address(), kParamStart, 0);
            break;
        default:
            forward_param(rdram, ctx, e.address(), type, value);
            break;
    }
    guest_return(ctx, 0u);
}

void velm_audio_envelope_filter_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_envelope_filter e{mem, args.u32(0)};
    std::int32_t count = args.s32(2);
    const std::int32_t chunk_time = args.s32(3);
    std::uint32_t commands = args.u32(4);

    const GuestStackFrame frame(ctx, 4);
    const std::uint32_t input = frame.local(0);
    const std::uint32_t output = frame.local(2);
    mem.set_s16(input, 0);
    mem.set_s16(output, 0);
    const auto subframe = [&](std::int32_t samples) {
        commands = GuestCall{rdram, ctx}
                       .arg(e.address())
                       .arg(input)
                       .arg(output)
                       .arg(samples)
                       .arg(chunk_time)
                       .arg(commands)
                       .call(velm_audio_envelope_subframe)
                       .v0();
    };

    std::int32_t now = chunk_time;
    while (e.first_update != 0) {
        const velm_synth_update update{mem, e.first_update};
        // An update whose time lies before the chunk's current position (the update grid is
        // coarser than a frame's start) applies at once rather than with a negative length.
        const std::int32_t samples = std::max(update.time - now, 0);
        now += samples;
        if (samples > count) {
            break;
        }
        switch (update.type) {
            case kParamFreeVoice: {
                const velm_synth_pvoice pvoice{mem, update.value};
                pvoice.start_offset = 0;
                GuestCall{rdram, ctx}.arg(mem.u32(kSynthPointer)).arg(pvoice.address()).call(velm_synth_retire_pvoice);
                break;
            }
            case kParamSetVolume:
            case kParamSetPan:
            case kParamSetFxMix:
                subframe(samples);
                settle_volumes(rdram, ctx, e);
                if (update.type == kParamSetPan) {
                    e.pan = static_cast<std::int16_t>(update.value.get());
                } else if (update.type == kParamSetVolume) {
                    e.ramp_done = 0;
                    e.volume = loudness(static_cast<std::int32_t>(update.value.get()));
                    e.ramp_length = update.ramp_length;
                } else {
                    set_fx_mix(mem, e, static_cast<std::int32_t>(update.value.get()));
                }
                e.first = 1;
                break;
            case kParamStartWithParams:
                apply_start_with_params(rdram, ctx, e, update);
                break;
            case kParamStartVoice:
                start_wave(rdram, ctx, e, update.unity_pitch != 0, update.value);
                break;
            case kParamStopVoice:
                subframe(samples);
                set_filter_param(rdram, ctx, e.address(), kParamReset, 0);
                break;
            default:
                subframe(samples);
                set_filter_param(rdram, ctx, e.address(), update.type, update.value);
                break;
        }
        mem.set_s16(output, static_cast<std::int16_t>(mem.s16(output) + 2 * samples));
        count -= samples;
        e.first_update = update.next;
        if (e.first_update == 0) {
            e.last_update = 0;
        }
        GuestCall{rdram, ctx}.arg(update.address()).call(velm_synth_free_update);
    }
    subframe(count);
    if (e.ramp_done > e.ramp_length) {
        e.ramp_done = e.ramp_length;
    }
    guest_return(ctx, commands);
}

void velm_audio_envelope_subframe(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_envelope_filter e{mem, args.u32(0)};
    const std::uint32_t input_address = args.u32(1);
    const std::uint32_t output_address = args.u32(2);
    const std::int32_t samples = args.s32(3);
    const std::int32_t chunk_time = args.s32(4);
    std::uint32_t commands = args.u32(5);
    if (e.motion != 1 || samples == 0) {
        guest_return(ctx, commands);
        return;
    }
    commands = pull_filter(rdram, ctx, e.source, input_address, samples, chunk_time, commands);
    const auto in = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mem.s16(input_address)));
    const auto out = static_cast<std::uint32_t>(mem.s16(output_address));
    const auto bytes = 2u * static_cast<std::uint32_t>(samples);
    audio_cmd::Writer writer{mem, commands};
    writer.put(audio_cmd::set_buffers(in, kBufferMainLeft + out, bytes));
    writer.put(audio_cmd::set_aux_buffers(kBufferMainRight + out, kBufferAuxLeft + out, kBufferAuxRight + out));
    std::uint32_t flags = audio_cmd::kFlagAuxiliary;
    if (e.first != 0) {
        e.first = 0;
        e.left_target = left_target(mem, e);
        e.left_rate =
            ramp_rate(rdram, ctx, e.current_left, e.left_target, e.ramp_length, e.left_rate_fraction.address());
        e.right_target = right_target(mem, e);
        e.right_rate =
            ramp_rate(rdram, ctx, e.current_right, e.right_target, e.ramp_length, e.right_rate_fraction.address());
        using audio_cmd::halves;
        writer.put(audio_cmd::set_volume(audio_cmd::kFlagLeft | audio_cmd::kFlagVolume, e.current_left, 0));
        writer.put(audio_cmd::set_volume(audio_cmd::kFlagVolume, e.current_right, 0));
        writer.put(audio_cmd::set_volume(audio_cmd::kFlagLeft, e.left_target,
                                         halves(static_cast<std::uint16_t>(e.left_rate.get()), e.left_rate_fraction)));
        writer.put(audio_cmd::set_volume(
            0, e.right_target, halves(static_cast<std::uint16_t>(e.right_rate.get()), e.right_rate_fraction)));
        writer.put(audio_cmd::set_volume(audio_cmd::kFlagAuxiliary, e.dry, static_cast<std::uint16_t>(e.wet.get())));
        flags |= audio_cmd::kFlagInit;
    }
    writer.put(audio_cmd::envelope_mixer(flags, audio_cmd::physical(e.state)));
    mem.set_s16(input_address, static_cast<std::int16_t>(in + bytes));
    e.ramp_done = e.ramp_done + samples;
    guest_return(ctx, writer.position());
}
