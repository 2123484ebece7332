// A player's voice each frame: wave start, envelope, volume and pan, pitch, pan sweep, vibrato,
// trill and the expression and bend streams. Values go to the synthesizer only when they change.
#include "game/section00/sequencer_voice.h"

#include "game/section00/functions.h"

#include "game/section00/math.h"
#include "game/section00/sequencer_commands.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_player.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>

using namespace game::section00;

namespace {

constexpr std::uint16_t kVolumeLimit = 0x7FFF;
constexpr std::uint32_t kMasterUnity = 0x8000;
constexpr std::uint8_t kAttack = 1;
constexpr std::uint8_t kDecay = 2;
constexpr std::uint8_t kRelease = 4;
constexpr std::uint8_t kFinished = 5;
constexpr std::uint32_t kPanUnitSteps = 64;
constexpr std::uint8_t kPanRight = 127;
constexpr std::int32_t kHeldRelease = 0x7FFFFFFF;

std::int32_t ticks_since(std::int32_t clock, std::int32_t time) {
    return static_cast<std::int32_t>(
        guest_div(static_cast<std::int32_t>(static_cast<std::uint32_t>(clock) - static_cast<std::uint32_t>(time)),
                  static_cast<std::int32_t>(kTickUnits))
            .lo);
}

// Ticks in envelope steps: ticks x (1024 / speed) / 1024.
std::int32_t envelope_steps(const velm_sound_player& player, std::int32_t ticks) {
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(ticks) * static_cast<std::uint32_t>(player.envelope_scale.get())) >> 10);
}

std::uint8_t level_of(float level) { return static_cast<std::uint8_t>(guest_trunc_w(level)); }

// One of the automation streams: the wait after a value byte.
struct StreamStep {
    std::uint32_t value;
    bool long_form;
    std::uint16_t wait;
    std::uint32_t next;
};

// A byte with bit 7 clear is a value that lasts one tick; with bit 7 set its low seven bits are
// the value and a wait follows, a variable-length value two ticks short.
StreamStep read_stream_step(GuestMemory mem, std::uint32_t at) {
    const std::uint8_t value = mem.u8(at);
    if ((value & 0x80) == 0) {
        return {value, false, 1, at + 1};
    }
    const SeqOperand wait = seq_read_varlen(mem, at + 1);
    return {value & 0x7Fu, true, static_cast<std::uint16_t>(wait.value + 2), wait.next};
}

double ratio_polynomial(GuestMemory mem, std::uint32_t coefficients, float x) {
    // c1 first, then c0, then c2..c6; the powers are single precision, the terms and sum double.
    const float x2 = x * x;
    const float x3 = x * x2;
    const float x4 = x2 * x2;
    const float x5 = x2 * x2 * x;
    const float x6 = x2 * x2 * x2;
    const auto c = [&](std::uint32_t i) { return mem.f64(coefficients + 8 * i); };
    return c(0) * x + c(1) + c(2) * x2 + c(3) * x3 + c(4) * x4 + c(5) * x5 + c(6) * x6;
}

}  // namespace

void velm_seq_voice_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, args.u32(0)};
    const std::uint32_t voice = voice_address(mem, args.s32(1));
    if (player.voice_on != 0) {
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).call(velm_synth_stop_voice);
    }
    player.voice_on = 1;
    GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(player.pending_wave.get()).call(velm_synth_start_voice);
    player.pending_wave = 0;
}

void velm_seq_voice_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, args.u32(0)};
    const std::uint32_t voice = voice_address(mem, args.s32(1));
    std::uint32_t volume = (std::uint32_t{player.expression} * player.envelope_level * player.velocity *
                            static_cast<std::uint32_t>(static_cast<std::int32_t>(player.volume.get()))) >>
                           13;
    if (volume > kVolumeLimit) {
        volume = kVolumeLimit;
    }
    const std::uint32_t master = mem.u16(player.effect_table != 0 ? kEffectsMasterVolume : kMusicMasterVolume);
    volume = guest_divu(volume * master, kMasterUnity).lo;
    if (player.fade != -1) {
        volume = guest_divu(volume * static_cast<std::uint32_t>(player.fade.get()),
                            static_cast<std::uint32_t>(player.fade_length.get()))
                     .lo;
    }
    if (volume != player.volume_sent) {
        player.volume_sent = static_cast<std::uint16_t>(volume);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(volume).arg(mem.s32(kSeqPeriodUs)).call(velm_synth_set_volume);
    }
    const std::uint32_t pan = static_cast<std::uint32_t>((player.pan_scale * player.pan) >> 7) & 0x7F;
    if (pan != player.pan_sent) {
        player.pan_sent = static_cast<std::uint8_t>(pan);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(pan).call(velm_synth_set_pan);
    }
}

void velm_seq_voice_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, args.u32(0)};
    const std::uint32_t voice = voice_address(mem, args.s32(1));
    const float offset = args.float_bits(2);
    float pitch = player.note_pitch;
    if (player.glide_time != 0) {
        if (player.glide_time >= player.note_age) {
            const float from = player.glide_from;
            pitch = from + ((pitch - from) / static_cast<float>(player.glide_time.get())) *
                               static_cast<float>(player.note_age.get());
        }
        player.glide_reached = pitch;
    }
    pitch = offset + player.bend_offset + pitch;
    const float sent = player.pitch_sent;
    if (pitch == sent) {
        return;
    }
    player.pitch_sent = pitch;
    const auto scaled = static_cast<float>(pitch * mem.f64(kPitchScale));
    float ratio = GuestCall{rdram, ctx}.f12(scaled).call(velm_seq_pitch_ratio).f0();
    if (ratio <= 0.0f) {
        GuestCall{rdram, ctx}.call(velm_debug_print);
        ratio = 1.0f;
    } else if (ratio > mem.f64(kPitchRatioLimit)) {
        GuestCall{rdram, ctx}.call(velm_debug_print);
        ratio = 2.0f;
        player.velocity = 0;
    }
    GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg_float_bits(ratio).call(velm_synth_set_pitch);
}

void velm_seq_note_gate(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    const auto start = static_cast<std::uint32_t>(player.note_start.get());
    std::uint32_t note_off = 0;
    if (player.duration == kHeldEvent) {
        note_off = start + kHeldRelease;
    } else if (player.fixed_length != 0) {
        note_off = start + std::uint32_t{player.fixed_length} * kTickUnits;
    } else {
        note_off = static_cast<std::uint32_t>(player.next_event.get()) - std::uint32_t{player.gap} * kTickUnits;
    }
    player.note_off = static_cast<std::int32_t>(note_off);
    player.envelope_level = player.level0;
    player.envelope_speed_copy = player.envelope_speed;
    player.envelope_stage = kAttack;
}

void velm_seq_envelope_step(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    if (lies_before(player.note_off, player.position) && player.envelope_stage < kRelease) {
        player.envelope_stage = kRelease;
        player.envelope_speed_copy = 1;
        player.release_level = player.envelope_level;
    }
    player.envelope_speed_copy = player.envelope_speed;
    const std::int32_t age = ticks_since(player.position, player.note_start);
    switch (player.envelope_stage) {
        case kAttack: {
            const std::int32_t step = envelope_steps(player, age);
            if (step >= player.time1) {
                player.envelope_stage = kDecay;
                player.envelope_level = player.level1;
            } else {
                player.envelope_level =
                    level_of(static_cast<float>(player.level0.get()) + static_cast<float>(step) * player.rise_rate1);
            }
            break;
        }
        case kDecay: {
            const std::int32_t step = envelope_steps(player, age - player.time1);
            if (step >= player.time2) {
                player.envelope_stage = 3;
                player.envelope_level = player.level2;
            } else {
                player.envelope_level =
                    level_of(static_cast<float>(player.level1.get()) + static_cast<float>(step) * player.rise_rate2);
            }
            break;
        }
        case kRelease: {
            const std::int32_t step = envelope_steps(player, ticks_since(player.position, player.note_off));
            if (step < player.time3) {
                const auto from = static_cast<float>(player.release_level.get());
                player.envelope_level = level_of(from - static_cast<float>(step) * player.release_rate * from);
            } else {
                player.envelope_stage = kFinished;
                player.envelope_level = 0;
            }
            break;
        }
        default:
            break;
    }
}

void velm_seq_pan_sweep_reset(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    player.auto_pan_time = player.note_start;
    player.auto_pan_phase = 0;
    player.auto_pan_down = player.pan & 0x40;
}

void velm_seq_pan_sweep_step(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    do {
        player.auto_pan_time = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.auto_pan_time) + kTickUnits);
        const std::uint32_t sum = std::uint32_t{player.auto_pan_phase} + player.auto_pan_speed;
        if (sum < kPanUnitSteps) {
            player.auto_pan_phase = static_cast<std::uint8_t>(sum);
            continue;
        }
        player.auto_pan_phase = static_cast<std::uint8_t>(sum & 0x3F);
        const std::uint32_t move = sum >> 6;
        if (player.auto_pan_down != 0) {
            const auto pan = static_cast<std::uint8_t>(player.pan - move);
            if ((pan & 0x80) != 0 || pan == 0) {
                player.pan = 0;
                player.auto_pan_down = 0;
            } else {
                player.pan = pan;
            }
        } else {
            const std::uint32_t pan = player.pan + move;
            if (pan > kPanRight) {
                player.pan = kPanRight;
                player.auto_pan_down = 1;
            } else {
                player.pan = static_cast<std::uint8_t>(pan);
            }
        }
    } while (lies_before(player.auto_pan_time, player.position));
}

void velm_seq_trill_step(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    player.trill_countdown = static_cast<std::uint8_t>(player.trill_countdown - 1);
    if (player.trill_countdown == 0) {
        if (player.trill_offset == 0) {
            player.trill_offset = player.trill_interval;
            player.trill_countdown = player.trill_on_time;
        } else {
            player.trill_offset = 0;
            player.trill_countdown = player.trill_off_time;
        }
    }
    guest_return_f32(ctx, static_cast<float>(player.trill_offset.get()));
}

void velm_seq_vibrato_step(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    const std::int32_t since = static_cast<std::int32_t>(player.note_age) - player.vibrato_delay;
    if (since <= 0) {
        guest_return_f32(ctx, 0.0f);
        return;
    }
    const float angle = static_cast<float>(since) * player.vibrato_speed;
    const float sine = GuestCall{rdram, ctx}.f12(angle).call(velm_sinf).f0();
    player.vibrato_offset = player.vibrato_depth * sine;
    guest_return_f32(ctx, player.vibrato_offset);
}

void velm_seq_volume_stream_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, GuestArgs{rdram, ctx}.u32(0)};
    do {
        player.expression_time =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(player.expression_time) + kTickUnits);
        player.expression_steps = static_cast<std::uint16_t>(player.expression_steps - 1);
        if (player.expression_steps == 0) {
            if (!seq_stream_readable(player.expression_stream)) {
                GuestCall{rdram, ctx}.call(velm_debug_print);
                player.expression_stream = 0;
                return;
            }
            const StreamStep step = read_stream_step(mem, player.expression_stream);
            player.expression = static_cast<std::uint8_t>(step.value);
            player.expression_steps = step.wait;
            player.expression_stream = step.next;
        }
    } while (lies_before(player.expression_time, player.position));
}

void velm_seq_pitch_stream_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, GuestArgs{rdram, ctx}.u32(0)};
    do {
        player.bend_time = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.bend_time) + kTickUnits);
        player.bend_steps = static_cast<std::uint16_t>(player.bend_steps - 1);
        if (player.bend_steps == 0) {
            if (!seq_stream_readable(player.bend_stream)) {
                GuestCall{rdram, ctx}.call(velm_debug_print);
                player.bend_stream = 0;
                return;
            }
            const StreamStep step = read_stream_step(mem, player.bend_stream);
            const double centre = mem.f64(step.long_form ? kBendCentreLong : kBendCentreShort);
            player.bend_value = static_cast<float>(static_cast<double>(step.value) - centre);
            player.bend_offset = player.bend_value * player.bend_range;
            player.bend_steps = step.wait;
            player.bend_stream = step.next;
        }
    } while (lies_before(player.bend_time, player.position));
}

void velm_seq_pitch_ratio(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float x = GuestArgs{rdram, ctx}.f12();
    if (x == 0.0f) {
        guest_return_f32(ctx, 1.0f);
    } else if (x > 0.0f) {
        guest_return_f32(ctx, static_cast<float>(ratio_polynomial(mem, kRatioRising, x)));
    } else {
        const double denominator = ratio_polynomial(mem, kRatioFalling, -x);
        guest_return_f32(ctx, static_cast<float>(mem.f64(kRatioFallingNumerator) / denominator));
    }
}
