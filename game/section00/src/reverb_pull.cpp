// The reverb's commands of one chunk: the effect send goes into the delay line, every section
// reads its taps back, mixes, feeds back and filters, and the sum of the sections' outputs leaves
// in the aux buffers. Reads and writes of the delay line that run past its end go on at its start.
#include "game/section00/reverb.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <cmath>

using namespace game::section00;

namespace {

// The send is mixed down before it enters the delay line: left by -0.293, right by 0.707 (Q15).
constexpr std::int32_t kSendLeftGain = static_cast<std::int16_t>(0xDA83);
constexpr std::int32_t kSendRightGain = 0x5A82;
// The chorus's phase wraps, and its pitch is 1 plus its offset, by constants of the game's data.
constexpr std::uint32_t kPhaseLimit = 0x8007E680;
constexpr std::uint32_t kPhaseWrap = 0x8007E688;
constexpr std::uint32_t kPhaseCentre = 0x8007E690;
// The same constant centres the chorus's pitch.
constexpr std::uint32_t kChorusUnity = kPhaseLimit;
constexpr float kQ15 = 32768.0f;
constexpr std::uint32_t kLowpassCoefficientBytes = 32;

std::uint32_t delay_call(std::uint8_t* rdram, guest_context* ctx, guest_func routine, const velm_audio_reverb& reverb,
                         std::uint32_t position, std::uint32_t buffer, std::int32_t count, std::uint32_t commands) {
    return GuestCall{rdram, ctx}
        .arg(reverb.address())
        .arg(position)
        .arg(buffer)
        .arg(count)
        .arg(commands)
        .call(routine)
        .v0();
}

// A position before the delay line's base is brought back into it; the result is the position
// and how many bytes lie between it and the line's end.
struct DelaySpan {
    std::uint32_t position;
    std::uint32_t end;
    bool split;
    std::uint32_t first_bytes;
    std::uint32_t rest_samples;
};

DelaySpan delay_span(const velm_audio_reverb& reverb, std::uint32_t position, std::int32_t count) {
    const std::uint32_t base = reverb.delay_base;
    const std::uint32_t line_bytes = 2 * reverb.delay_length;
    if (position < base) {
        position += line_bytes;
    }
    const std::uint32_t end = base + line_bytes;
    const std::uint32_t bytes = 2u * static_cast<std::uint32_t>(count);
    const bool split = position + bytes > end;
    return {position, end, split, split ? ((end - position) >> 1) * 2 : 0u, split ? (position + bytes - end) >> 1 : 0u};
}

}  // namespace

void velm_audio_reverb_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    if (args.s32(1) == kParamSetSource) {
        velm_audio_filter{rdram, args.u32(0)}.source = args.u32(2);
    }
    guest_return(ctx, 0u);
}

void velm_audio_reverb_load_buffer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const std::uint32_t buffer = args.u32(2);
    const std::int32_t count = args.s32(3);
    const DelaySpan span = delay_span(reverb, args.u32(1), count);
    const auto bytes = 2u * static_cast<std::uint32_t>(count);
    audio_cmd::Writer out{mem, args.u32(4)};
    if (span.split) {
        out.put(audio_cmd::set_buffers(buffer, 0, span.first_bytes))
            .put(audio_cmd::load_buffer(audio_cmd::physical(span.position)))
            .put(audio_cmd::set_buffers(buffer + span.first_bytes, 0, span.rest_samples * 2))
            .put(audio_cmd::load_buffer(audio_cmd::physical(reverb.delay_base)));
    } else {
        out.put(audio_cmd::set_buffers(buffer, 0, bytes))
            .put(audio_cmd::load_buffer(audio_cmd::physical(span.position)));
    }
    out.put(audio_cmd::set_buffers(0, 0, bytes));
    guest_return(ctx, out.position());
}

void velm_audio_reverb_save_buffer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const std::uint32_t buffer = args.u32(2);
    const std::int32_t count = args.s32(3);
    const DelaySpan span = delay_span(reverb, args.u32(1), count);
    const auto bytes = 2u * static_cast<std::uint32_t>(count);
    audio_cmd::Writer out{mem, args.u32(4)};
    if (span.split) {
        out.put(audio_cmd::set_buffers(0, buffer, span.first_bytes))
            .put(audio_cmd::save_buffer(audio_cmd::physical(span.position)))
            .put(audio_cmd::set_buffers(0, buffer + span.first_bytes, span.rest_samples * 2))
            .put(audio_cmd::save_buffer(audio_cmd::physical(reverb.delay_base)))
            .put(audio_cmd::set_buffers(0, 0, bytes));
    } else {
        out.put(audio_cmd::set_buffers(0, buffer, bytes))
            .put(audio_cmd::save_buffer(audio_cmd::physical(span.position)));
    }
    guest_return(ctx, out.position());
}

void velm_audio_reverb_load_output(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const velm_audio_reverb_section section{mem, args.u32(1)};
    const std::uint32_t buffer = args.u32(2);
    const std::int32_t count = args.s32(3);
    std::uint32_t commands = args.u32(4);
    if (section.chorus == 0) {
        const std::uint32_t tap = reverb.input_position - 2 * section.output_tap;
        guest_return(ctx, delay_call(rdram, ctx, velm_audio_reverb_load_buffer, reverb, tap, buffer, count, commands));
        return;
    }

    const velm_audio_resample_filter chorus{mem, section.chorus};
    const auto length = static_cast<std::int32_t>(section.output_tap - section.input_tap);
    const float offset = GuestCall{rdram, ctx}.arg(section.address()).arg(count).call(velm_audio_mod_step).f0();
    const std::int32_t offset_q15 = guest_trunc_w(offset / static_cast<float>(length) * kQ15);
    const auto ratio = static_cast<float>(mem.f64(kChorusUnity) - static_cast<double>(offset_q15) / kQ15);
    const float wanted = static_cast<float>(count) * ratio + chorus.fraction;
    const std::int32_t samples = guest_trunc_w(wanted);
    chorus.fraction = wanted - static_cast<float>(samples);

    const std::uint32_t read =
        reverb.input_position + 2 * (static_cast<std::uint32_t>(section.chorus_drift.get()) - section.output_tap);
    const std::uint32_t behind = (read >> 1) & 3;
    commands = delay_call(rdram, ctx, velm_audio_reverb_load_buffer, reverb, read - 2 * behind, kReverbChorusInput,
                          samples + static_cast<std::int32_t>(behind), commands);
    audio_cmd::Writer out{mem, commands};
    out.put(audio_cmd::set_buffers(kReverbChorusInput | (2 * behind), buffer, 2u * static_cast<std::uint32_t>(count)));
    out.put(audio_cmd::resample(chorus.first, static_cast<std::uint32_t>(guest_trunc_w(ratio * kQ15)),
                                audio_cmd::physical(chorus.state)));
    chorus.first = 0;
    section.chorus_drift = section.chorus_drift + samples - count;
    guest_return(ctx, out.position());
}

void velm_audio_reverb_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const std::int32_t count = args.s32(2);
    const auto bytes = 2u * static_cast<std::uint32_t>(count);
    std::uint32_t commands = pull_filter(rdram, ctx, reverb.source, args.u32(1), count, args.s32(3), args.u32(4));
    const auto save = [&](std::uint32_t position, std::uint32_t buffer) {
        commands = delay_call(rdram, ctx, velm_audio_reverb_save_buffer, reverb, position, buffer, count, commands);
    };
    const auto load = [&](std::uint32_t position, std::uint32_t buffer) {
        commands = delay_call(rdram, ctx, velm_audio_reverb_load_buffer, reverb, position, buffer, count, commands);
    };
    const auto put = [&](audio_cmd::Command command) {
        commands = audio_cmd::Writer{mem, commands}.put(command).position();
    };

    put(audio_cmd::set_buffers(0, 0, bytes));
    put(audio_cmd::mixer(kSendLeftGain, kBufferAuxLeft, kBufferAuxLeft));
    put(audio_cmd::mixer(kSendRightGain, kBufferAuxRight, kBufferAuxLeft));
    // A transfer splits at the line's end only once, so a line that cannot take a whole pass is left
    // alone, and so is a section with a tap beyond the line: the reverb falls silent rather than
    // write past its line.
    if (!reverb_line_holds_a_pass(mem, reverb.delay_length)) {
        put(audio_cmd::clear_buffer(kBufferAuxRight, bytes));
        put(audio_cmd::move_buffer(kBufferAuxRight, kBufferAuxLeft, bytes));
        guest_return(ctx, commands);
        return;
    }
    save(reverb.input_position, kBufferAuxLeft);
    put(audio_cmd::clear_buffer(kBufferAuxRight, bytes));

    for (std::uint32_t k = 0; k < reverb.section_count; ++k) {
        const velm_audio_reverb_section section{mem, reverb.sections + velm_audio_reverb_section::kSize * k};
        if (section.input_tap > reverb.delay_length || section.output_tap > reverb.delay_length) {
            continue;
        }
        const std::uint32_t in = reverb.input_position - 2 * section.input_tap;
        const std::uint32_t out = reverb.input_position - 2 * section.output_tap;
        load(in, kReverbWork);
        commands = GuestCall{rdram, ctx}
                       .arg(reverb.address())
                       .arg(section.address())
                       .arg(kReverbSectionOutput)
                       .arg(count)
                       .arg(commands)
                       .call(velm_audio_reverb_load_output)
                       .v0();
        if (section.feed_forward != 0) {
            put(audio_cmd::mixer(section.feed_forward, kReverbWork, kReverbSectionOutput));
            if (section.chorus == 0 && section.lowpass == 0) {
                save(out, kReverbSectionOutput);
            }
        }
        if (section.feedback != 0) {
            put(audio_cmd::mixer(section.feedback, kReverbSectionOutput, kReverbWork));
            save(in, kReverbWork);
        }
        if (section.lowpass != 0) {
            commands = GuestCall{rdram, ctx}
                           .arg(section.lowpass)
                           .arg(kReverbSectionOutput)
                           .arg(count)
                           .arg(commands)
                           .call(velm_audio_lowpass_emit)
                           .v0();
        }
        if (section.chorus == 0) {
            save(out, kReverbSectionOutput);
        }
        if (section.output_gain != 0) {
            put(audio_cmd::mixer(section.output_gain, kReverbSectionOutput, kBufferAuxRight));
        }
    }

    const std::uint32_t line_bytes = 2 * reverb.delay_length;
    reverb.input_position = reverb.input_position + bytes;
    if (reverb.input_position > reverb.delay_base + line_bytes) {
        reverb.input_position = reverb.input_position - line_bytes;
    }
    put(audio_cmd::move_buffer(kBufferAuxRight, kBufferAuxLeft, bytes));
    guest_return(ctx, commands);
}

void velm_audio_lowpass_emit(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_lowpass lowpass{mem, args.u32(0)};
    const std::uint32_t buffer = args.u32(1);
    const auto bytes = 2u * args.u32(2);
    audio_cmd::Writer out{mem, args.u32(3)};
    out.put(audio_cmd::set_buffers(buffer, buffer, bytes))
        .put(audio_cmd::load_codebook(kLowpassCoefficientBytes, audio_cmd::physical(lowpass.coefficients())))
        .put(audio_cmd::pole_filter(lowpass.first, lowpass.gain, audio_cmd::physical(lowpass.state)));
    lowpass.first = 0;
    guest_return(ctx, out.position());
}

void velm_audio_mod_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb_section section{mem, args.u32(0)};
    float phase = section.chorus_phase + section.chorus_rate * static_cast<float>(args.s32(1));
    if (static_cast<double>(phase) > mem.f64(kPhaseLimit)) {
        phase = static_cast<float>(static_cast<double>(phase) - mem.f64(kPhaseWrap));
    }
    section.chorus_phase = phase;
    const double offset = (std::fabs(static_cast<double>(phase)) - mem.f64(kPhaseCentre)) *
                          static_cast<double>(section.chorus_depth.get());
    guest_return_f32(ctx, static_cast<float>(offset));
}
