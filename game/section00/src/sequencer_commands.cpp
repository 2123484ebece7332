// The sequencer's command handlers. Each reads exactly its operands, in the order the stream
// holds them, and changes only its own player, except the tempo (all players of the song) and the
// sub-sound start (the players of the new effect).
#include "game/section00/sequencer_commands.h"

#include "game/section00/functions.h"

#include "game/section00/service_wrappers.h"
#include "game/section00/sound_player.h"
#include "game/section00/sound_players.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

constexpr std::uint8_t kForEver = 255;
constexpr std::int32_t kTempoUnitsPerBeat = 24576;
constexpr std::int32_t kWrittenTempoBeat = 120;

// The player and the operand address every handler receives.
struct CommandArgs {
    CommandArgs(std::uint8_t* rdram, guest_context* ctx)
        : mem{rdram}, player{mem, GuestArgs{rdram, ctx}.u32(0)}, operand{GuestArgs{rdram, ctx}.u32(1)} {}
    std::uint8_t byte(std::uint32_t i) const { return mem.u8(operand + i); }
    std::int8_t signed_byte(std::uint32_t i) const { return mem.s8(operand + i); }
    // High byte first.
    std::uint32_t word16(std::uint32_t i) const { return std::uint32_t{byte(i)} << 8 | byte(i + 1); }

    GuestMemory mem;
    velm_sound_player player;
    std::uint32_t operand;
};

// An envelope time of 0 is taken as 1.
std::uint8_t envelope_time(std::uint8_t* rdram, guest_context* ctx, std::uint8_t time) {
    if (time == 0) {
        GuestCall{rdram, ctx}.call(velm_debug_print);
        return 1;
    }
    return time;
}

std::int32_t random_value(std::uint8_t* rdram, guest_context* ctx, std::uint8_t range) {
    return GuestCall{rdram, ctx}.arg(std::uint32_t{range}).call(velm_seq_random).s_v0();
}

// The random commands: (random(range) + base) modulo 256.
std::uint8_t random_operand(std::uint8_t* rdram, guest_context* ctx, const CommandArgs& c) {
    return static_cast<std::uint8_t>(random_value(rdram, ctx, c.byte(0)) + c.byte(1));
}

}  // namespace

void velm_seq_cmd_end(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_player player{rdram, GuestArgs{rdram, ctx}.u32(0)};
    player.pending_wave = 0;
    player.bend_stream = 0;
    player.expression_stream = 0;
    player.handle = 0;
    player.song = 0;
    player.effect_table = 0;
    guest_return(ctx, 0u);
}

void velm_seq_cmd_instrument(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const SeqOperand instrument = seq_read_varlen(c.mem, c.operand);
    c.player.instrument = static_cast<std::uint16_t>(instrument.value);
    guest_return(ctx, instrument.next);
}

void velm_seq_cmd_glide(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.glide_time = c.byte(0);
    if (c.byte(0) != 0) {
        c.player.glide_reached = c.player.note_pitch;
    }
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_glide_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.glide_time = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_envelope(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const velm_sound_player& p = c.player;
    const std::uint8_t speed = c.byte(0) == 0 ? 1 : c.byte(0);
    p.envelope_speed = speed;
    p.envelope_scale = 1024 / speed;
    p.level0 = c.byte(1);
    const std::uint8_t time1 = envelope_time(rdram, ctx, c.byte(2));
    p.time1 = time1;
    p.level1 = c.byte(3);
    p.rise_rate1 = static_cast<float>(c.mem.f64(kEnvelopeRise1) / time1 * (c.byte(3) - c.byte(1)));
    const std::uint8_t time2 = envelope_time(rdram, ctx, c.byte(4));
    p.time2 = time2;
    p.level2 = c.byte(5);
    p.rise_rate2 = static_cast<float>(c.mem.f64(kEnvelopeRise2) / time2 * (c.byte(5) - c.byte(3)));
    const std::uint8_t time3 = envelope_time(rdram, ctx, c.byte(6));
    p.time3 = time3;
    p.release_rate = static_cast<float>(c.mem.f64(kEnvelopeRelease) / time3);
    guest_return(ctx, c.operand + velm_seq_song::kEnvelopeSize);
}

void velm_seq_cmd_tempo(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const std::int32_t per_beat = guest_quotient(c.byte(0) * kTempoUnitsPerBeat, kWrittenTempoBeat);
    const auto advance = guest_quotient(per_beat, c.mem.s32(kSeqRate));
    const std::int32_t scaled = (advance * c.player.tempo_scale) >> 7;
    if (c.player.effect_table != 0) {
        c.player.tempo = static_cast<std::uint16_t>(advance);
        guest_return(ctx, c.operand + 1);
        return;
    }
    const std::uint32_t song = c.player.song;
    const std::int32_t count = c.mem.s32(kPlayerCount);
    for (std::int32_t i = 0; i < count; ++i) {
        const velm_sound_player other{c.mem, player_address(c.mem, i)};
        if (other.song == song) {
            other.base_tempo = static_cast<std::uint16_t>(advance);
            other.tempo = static_cast<std::uint16_t>(scaled);
        }
    }
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_gap(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.gap = c.byte(0);
    c.player.fixed_length = 0;
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_length(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.fixed_length = static_cast<std::uint16_t>(c.word16(0));
    c.player.gap = 0;
    guest_return(ctx, c.operand + 2);
}

void velm_seq_cmd_vibrato(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.vibrato_delay = c.byte(0);
    c.player.vibrato_period = c.byte(1);
    c.player.vibrato_depth = static_cast<float>(c.byte(2) / c.mem.f64(kVibratoDepthDivisor));
    c.player.vibrato_speed = static_cast<float>(c.mem.f64(kVibratoSpeed) / c.byte(1));
    guest_return(ctx, c.operand + 3);
}

void velm_seq_cmd_vibrato_inverted(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.vibrato_delay = c.byte(0);
    c.player.vibrato_period = c.byte(1);
    c.player.vibrato_depth = static_cast<float>(-c.byte(2) / c.mem.f64(kInvertedVibratoDepthDivisor));
    c.player.vibrato_speed = static_cast<float>(c.mem.f64(kInvertedVibratoSpeed) / c.byte(1));
    guest_return(ctx, c.operand + 3);
}

void velm_seq_cmd_vibrato_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.vibrato_period = 0;
    c.player.vibrato_offset = 0.0f;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_default_duration(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const SeqOperand duration = seq_read_varlen(c.mem, c.operand);
    c.player.default_duration = static_cast<std::uint16_t>(duration.value);
    guest_return(ctx, duration.next);
}

void velm_seq_cmd_duration_next(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.duration_next = 1;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_transpose(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.transpose = c.signed_byte(0);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_transpose_ignore(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.transpose_ignore = 1;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_detune(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const auto detune = static_cast<float>(c.signed_byte(0) / c.mem.f64(kDetuneDivisor));
    // The game's own pitch offset stays; only the earlier detune is replaced.
    c.player.pitch_offset = (c.player.pitch_offset - c.player.detune) + detune;
    c.player.detune = detune;
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_envelope_select(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const SeqOperand n = seq_read_varlen(c.mem, c.operand);
    const velm_seq_song song{c.mem, c.player.song};
    GuestCall{rdram, ctx}
        .arg(c.player.address())
        .arg(song.envelopes + velm_seq_song::kEnvelopeSize * n.value)
        .call(velm_seq_cmd_envelope);
    guest_return(ctx, n.next);
}

void velm_seq_cmd_legato_on(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.legato = 1;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_legato_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.legato = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_hold_wave_on(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.hold_wave = 1;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_hold_wave_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.hold_wave = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_loop_start(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const velm_sound_player& p = c.player;
    const std::uint32_t depth = p.loop_depth;
    // A fifth open loop would be kept past the four loop frames, over the rest of the record.
    if (depth >= velm_sound_player::kLoopFrames) {
        guest_return(ctx, c.operand + 1);
        return;
    }
    p.loop_passes[depth] = c.byte(0);
    p.loop_return[depth] = c.operand + 1;
    p.loop_expression_stream[depth] = p.expression_stream;
    p.loop_bend_stream[depth] = p.bend_stream;
    p.loop_expression_steps[depth] = p.expression_steps;
    p.loop_bend_steps[depth] = p.bend_steps;
    p.loop_expression[depth] = p.expression;
    p.loop_bend_value[depth] = p.bend_value;
    p.loop_depth = static_cast<std::uint8_t>(depth + 1);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_loop_end(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const velm_sound_player& p = c.player;
    // With no open loop there is no frame to return to: the stream goes on.
    if (p.loop_depth == 0) {
        guest_return(ctx, c.operand);
        return;
    }
    const std::uint32_t i = p.loop_depth - 1u;
    if (p.loop_passes[i] != kForEver) {
        p.loop_passes[i] = static_cast<std::uint8_t>(p.loop_passes[i] - 1);
        if (p.loop_passes[i] == 0) {
            p.loop_depth = static_cast<std::uint8_t>(i);
            guest_return(ctx, c.operand);
            return;
        }
    }
    p.expression_stream = p.loop_expression_stream[i];
    p.bend_stream = p.loop_bend_stream[i];
    p.expression_steps = p.loop_expression_steps[i];
    p.bend_steps = p.loop_bend_steps[i];
    p.expression = p.loop_expression[i];
    p.bend_value = p.loop_bend_value[i];
    p.bend_offset = p.bend_value * p.bend_range;
    guest_return(ctx, p.loop_return[i]);
}

void velm_seq_cmd_trill(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.trill_interval = c.signed_byte(0);
    c.player.trill_on_time = c.byte(1);
    c.player.trill_off_time = c.byte(2);
    guest_return(ctx, c.operand + 3);
}

void velm_seq_cmd_trill_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.trill_on_time = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_velocity_per_note(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.velocity_per_note = 1;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_velocity_per_note_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.velocity_per_note = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_velocity(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.default_velocity = c.byte(0);
    c.player.velocity_per_note = 0;
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_pan(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.pan = c.byte(0) / 2;
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_skip2(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    guest_return(ctx, c.operand + 2);
}

void velm_seq_cmd_drum_map(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const SeqOperand n = seq_read_varlen(c.mem, c.operand);
    c.player.drum_map = velm_seq_song{c.mem, c.player.song}.drum_maps + velm_seq_song::kDrumEntrySize * n.value;
    guest_return(ctx, n.next);
}

void velm_seq_cmd_drum_map_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.drum_map = 0;
    guest_return(ctx, c.operand);
}

void velm_seq_cmd_debug_mark(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    GuestCall{rdram, ctx}
        .arg(kDebugMarkFormat)
        .arg(std::uint32_t{c.byte(0)})
        .arg(c.player.position.get())
        .call(velm_debug_print);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_jump(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const velm_sound_player& p = c.player;
    // The stream times stay: both secondary streams read their new places at their next steps.
    p.expression_stream = p.expression_base + c.word16(2);
    p.expression_steps = 1;
    p.bend_stream = p.bend_base + c.word16(4);
    p.bend_steps = 1;
    guest_return(ctx, p.stream_base + c.word16(0));
}

void velm_seq_cmd_reverb(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.reverb_send = c.byte(0);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_random_transpose(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.transpose = static_cast<std::int8_t>(random_operand(rdram, ctx, c));
    guest_return(ctx, c.operand + 2);
}

void velm_seq_cmd_random_expression(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.expression = random_operand(rdram, ctx, c);
    guest_return(ctx, c.operand + 2);
}

void velm_seq_cmd_random_pan(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.pan = random_operand(rdram, ctx, c);
    guest_return(ctx, c.operand + 2);
}

void velm_seq_cmd_expression(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.expression = c.byte(0);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_start_sub_sound(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const velm_sound_player& p = c.player;
    const SeqOperand n = seq_read_varlen(c.mem, c.operand);
    p.priority = p.priority + 1;
    const std::uint32_t handle = GuestCall{rdram, ctx}
                                     .arg(p.effect_table.get())
                                     .arg(n.value)
                                     .arg(static_cast<std::int32_t>(p.volume.get()))
                                     .arg(static_cast<std::int32_t>(p.pan_scale.get()))
                                     .arg(p.priority.get())
                                     .call(velm_seq_start_effect)
                                     .v0();
    p.priority = p.priority - 1;
    if (handle != 0) {
        // The sub-sound joins this sound: the handle operations reach both together.
        const std::int32_t count = c.mem.s32(kPlayerCount);
        for (std::int32_t i = 0; i < count; ++i) {
            const velm_sound_player other{c.mem, player_address(c.mem, i)};
            if (other.handle == handle) {
                other.handle = p.handle;
                other.bank = p.bank;
            }
        }
    }
    guest_return(ctx, n.next);
}

void velm_seq_cmd_bend_range(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.bend_range = static_cast<float>(c.byte(0) * c.mem.f64(kBendRangeStep));
    c.player.bend_offset = c.player.bend_range * c.player.bend_value;
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_auto_pan(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.auto_pan_speed = c.byte(0);
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_reverb_preset(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    if (c.mem.u32(kReverbPresetSwitch) == 1) {
        GuestCall{rdram, ctx}.arg(std::uint32_t{c.byte(0)}).call(velm_seq_select_reverb_preset);
    }
    guest_return(ctx, c.operand + 1);
}

void velm_seq_cmd_marker(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    const std::uint8_t marker = c.byte(0);
    const std::uint32_t next = seq_read_varlen(c.mem, c.operand + 1).next;
    const std::uint32_t callback = c.mem.u32(kMarkerCallback);
    const std::uint32_t flags = c.player.flags;
    if ((flags & kPlayerMaster) != 0 && (flags & kPlayerPaused) == 0 && callback != 0) {
        GuestCall{rdram, ctx}.arg(c.player.handle.get()).arg(std::uint32_t{marker}).call_at(callback);
    }
    guest_return(ctx, next);
}

void velm_seq_cmd_default_duration_off(std::uint8_t* rdram, guest_context* ctx) {
    const CommandArgs c{rdram, ctx};
    c.player.default_duration = 0;
    guest_return(ctx, c.operand);
}
