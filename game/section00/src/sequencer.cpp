// The sequencer's call and the command loop with the note reader of one player.
#include "game/section00/sequencer.h"

#include "game/section00/functions.h"

#include "game/section00/sequencer_commands.h"
#include "game/section00/sequencer_voice.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_player.h"
#include "game/section00/sound_system.h"
#include "game/section00/synth_records.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

constexpr std::uint16_t kNoSample = 0xFFFF;
constexpr std::uint8_t kReleaseStage = 4;

// The sequencer ramps a voice to silence over one call before it stops or restarts it.
void ramp_to_silence(std::uint8_t* rdram, guest_context* ctx, std::uint32_t voice) {
    const std::int32_t period = GuestMemory{rdram}.s32(kSeqPeriodUs);
    GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(0u).arg(period).call(velm_synth_set_volume);
}

// A rest lets the sounding note go into its release.
void release_note(const velm_sound_player& player) {
    if (player.envelope_stage < kReleaseStage) {
        player.envelope_stage = kReleaseStage;
        player.note_off = player.position;
        player.envelope_speed_copy = 1;
        player.release_level = player.envelope_level;
    }
}

// An ended stream leaves the player idle; a sounding voice fades out over one call and stops.
void end_stream(std::uint8_t* rdram, guest_context* ctx, const velm_sound_player& player, std::uint32_t voice) {
    player.stream = 0;
    if (player.voice_on != 0) {
        player.voice_on = 0;
        ramp_to_silence(rdram, ctx, voice);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).call(velm_synth_stop_voice);
    }
}

// Far more commands than any song puts before one note. A stream that loops or jumps without
// reaching a note (a loop of count 0 around nothing, a jump to itself; a mod's song may hold one)
// would otherwise keep the audio thread, which makes no OS call in between, from ever yielding.
constexpr std::uint32_t kMaxHandlerCallsPerEvent = 4096;
// Far more events than the fastest tempo reads in one call; a loop of notes of length 0 never
// lets the event time pass the clock.
constexpr std::uint32_t kMaxEventsPerCall = 256;

// Runs the handlers of the commands at `position` up to the next note; 0 when the stream ended.
std::uint32_t run_handlers(std::uint8_t* rdram, guest_context* ctx, std::uint32_t player, std::uint32_t position) {
    const GuestMemory mem{rdram};
    for (std::uint32_t calls = 0; position != 0; ++calls) {
        if (!seq_stream_readable(position)) {
            GuestCall{rdram, ctx}.call(velm_debug_print);
            return 0;
        }
        const std::uint8_t command = mem.u8(position);
        if (command < kFirstCommand) {
            break;
        }
        if (command > kLastCommand || calls == kMaxHandlerCallsPerEvent) {
            GuestCall{rdram, ctx}.call(velm_debug_print);
            return 0;
        }
        const std::uint32_t handler = mem.u32(kSeqHandlerTable + 4u * (command & 0x7Fu));
        position = GuestCall{rdram, ctx}.arg(player).arg(position + 1).call_at(handler).v0();
    }
    return position;
}

}  // namespace

void velm_seq_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_sound_queue_drain);
    const std::int32_t count = mem.s32(kPlayerCount);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t voice_index = i - static_cast<std::int32_t>(kControlPlayers);
        const velm_sound_player player{mem, player_address(mem, i)};
        if (player.stream == 0 || (player.flags & kPlayerPaused) != 0) {
            continue;
        }
        const auto on_player = [&] { return GuestCall{rdram, ctx}.arg(player.address()); };
        if (player.pending_wave != 0) {
            on_player().arg(voice_index).call(velm_seq_voice_start);
        }
        player.position = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.position) + player.tempo);
        if (player.duration != kHeldEvent) {
            for (std::uint32_t events = 0; lies_before(player.next_event, player.position) && player.stream != 0;
                 ++events) {
                if (events == kMaxEventsPerCall) {
                    GuestCall{rdram, ctx}.call(velm_debug_print);
                    end_stream(rdram, ctx, player, voice_address(mem, voice_index));
                    break;
                }
                on_player().arg(voice_index).call(velm_seq_run_commands);
            }
            if (player.stream == 0) {
                continue;
            }
        }
        if (player.expression_stream != 0 && lies_before(player.expression_time, player.position)) {
            on_player().call(velm_seq_volume_stream_step);
        }
        if (player.bend_stream != 0 && lies_before(player.bend_time, player.position)) {
            on_player().call(velm_seq_pitch_stream_step);
        }
        if (player.fade != -1) {
            player.fade = player.fade - 1;
            if (player.fade == -1) {
                player.stream = on_player().arg(0u).call(velm_seq_cmd_end).v0();
                if (player.voice_on != 0) {
                    player.voice_on = 0;
                    GuestCall{rdram, ctx}.arg(kSynth).arg(voice_address(mem, voice_index)).call(velm_synth_stop_voice);
                }
            }
        }
        if (player.voice_on != 0) {
            if (player.envelope_stage != 0) {
                on_player().call(velm_seq_envelope_step);
            }
            if (player.auto_pan_speed != 0 && lies_before(player.auto_pan_time, player.position)) {
                on_player().call(velm_seq_pan_sweep_step);
            }
            float offset = player.pitch_offset;
            if (player.vibrato_period != 0) {
                offset += on_player().call(velm_seq_vibrato_step).f0();
            }
            if (player.trill_on_time != 0) {
                offset += on_player().call(velm_seq_trill_step).f0();
            }
            if (player.pending_wave == 0) {
                on_player().arg(voice_index).arg_float_bits(offset).call(velm_seq_voice_pitch);
                on_player().arg(voice_index).call(velm_seq_voice_volume);
            }
        }
        player.note_age =
            static_cast<std::uint16_t>((static_cast<std::uint32_t>(player.position) - player.note_start) >> 8);
    }
    guest_return(ctx, mem.u32(kSeqPeriodUs));
}

void velm_seq_run_commands(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, args.u32(0)};
    const std::int32_t voice_index = args.s32(1);
    const std::uint32_t voice = voice_address(mem, voice_index);
    std::uint32_t position = run_handlers(rdram, ctx, player.address(), player.stream);
    if (position == 0) {
        end_stream(rdram, ctx, player, voice);
        return;
    }
    player.glide_from = player.glide_reached;
    std::uint8_t note = mem.u8(position++);
    if (player.velocity_per_note != 0) {
        const std::uint8_t velocity = mem.u8(position++);
        if ((velocity & 0x80) != 0) {
            player.default_velocity = velocity & 0x7F;
            player.velocity_per_note = 0;
        }
        if (note != kRestNote) {
            player.velocity = velocity & 0x7F;
        }
    } else {
        player.velocity = player.default_velocity;
    }
    if (player.default_duration != 0 && player.duration_next == 0) {
        player.duration = player.default_duration;
    } else {
        player.duration_next = 0;
        const SeqOperand length = seq_read_varlen(mem, position);
        player.duration = static_cast<std::uint16_t>(length.value);
        position = length.next;
    }
    player.stream = position;
    player.note_start = player.next_event;
    player.next_event = static_cast<std::int32_t>(static_cast<std::uint32_t>(player.next_event) +
                                                  std::uint32_t{player.duration} * kTickUnits);
    player.note_age = 0;
    player.trill_countdown = player.trill_off_time;
    player.trill_offset = 0;
    // A control player has no voice: a note on it keeps the stream's time and sounds nothing.
    if (voice_index < 0) {
        return;
    }
    if (player.song != 0 && player.drum_map == 0) {
        const velm_seq_song song{mem, player.song};
        if (mem.u16(song.instrument_map + 2u * player.instrument) == kNoSample) {
            note = kRestNote;
        }
    }
    if (note == kRestNote) {
        release_note(player);
        return;
    }
    if (player.drum_map != 0) {
        const velm_seq_drum_entry entry{mem, player.drum_map + velm_seq_drum_entry::kSize * note};
        player.instrument = entry.instrument;
        player.pan = entry.pan / 2;
        const velm_seq_song song{mem, player.song};
        GuestCall{rdram, ctx}
            .arg(player.address())
            .arg(song.envelopes + velm_seq_song::kEnvelopeSize * entry.envelope)
            .call(velm_seq_cmd_envelope);
        note = entry.note;
    }
    const std::uint32_t instrument_map = player.song != 0
                                             ? velm_seq_song{mem, player.song}.instrument_map.get()
                                             : velm_effect_table{mem, player.effect_table}.instrument_map.get();
    const velm_sample_bank bank{mem, player.bank};
    std::uint32_t sample = mem.u16(instrument_map + 2u * player.instrument);
    if (static_cast<std::int32_t>(sample) >= bank.count) {
        GuestCall{rdram, ctx}.call(velm_debug_print);
        sample = 0;
    }
    const std::uint32_t wave = mem.u32(bank.waves + 4 * sample);
    // The bank's preparation left such an entry alone; a voice started on it would read its
    // samples from wherever it points.
    if (player.hold_wave == 0 && !wave_table_in_guest_ram(wave)) {
        release_note(player);
        return;
    }
    if (player.legato == 0) {
        GuestCall{rdram, ctx}.arg(player.address()).call(velm_seq_note_gate);
    }
    if (player.auto_pan_speed != 0) {
        GuestCall{rdram, ctx}.arg(player.address()).call(velm_seq_pan_sweep_reset);
    }
    if (player.hold_wave == 0) {
        player.pending_wave = wave;
        if (player.voice_on != 0 && player.volume_sent != 0) {
            player.volume_sent = 0;
            ramp_to_silence(rdram, ctx, voice);
        } else {
            GuestCall{rdram, ctx}.arg(player.address()).arg(voice_index).call(velm_seq_voice_start);
        }
    }
    float pitch = static_cast<float>(note) + mem.f32(bank.tunings + 4 * sample);
    if (player.transpose_ignore != 1) {
        pitch += static_cast<float>(player.transpose.get());
    }
    player.note_pitch = pitch;
    if (player.reverb_send != player.reverb_sent) {
        const std::int32_t base = player.reverb_base;
        const std::int32_t send = player.reverb_send;
        const auto mix = static_cast<std::uint8_t>(base + ((send * (128 - base)) >> 7));
        player.reverb_sent = player.reverb_send;
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(std::uint32_t{mix}).call(velm_synth_set_fx_mix);
    }
}
