// Sample banks, player reset and the choice of players for songs and effects.
#include "game/section00/sound_players.h"

#include "game/section00/functions.h"

#include "game/section00/scene_reset.h"
#include "game/section00/sound_player.h"
#include "game/section00/synth_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kBankRelocated = std::uint32_t{1} << 31;
// Sample data at or above this lies in the second cartridge region and keeps its address.
constexpr std::uint32_t kSecondRegionData = 0xFF000000;
constexpr std::uint8_t kKeyOfUnityPitch = 48;
constexpr std::uint32_t kSongPrepared = 1;

void relocate_words(std::uint8_t* rdram, guest_context* ctx, std::uint32_t table, std::uint32_t base,
                    std::uint32_t count) {
    GuestCall{rdram, ctx}.arg(table).arg(base).arg(count).call(velm_sound_relocate_words);
}

std::int32_t player_count(GuestMemory mem) { return mem.s32(kPlayerCount); }

bool is_free(const velm_sound_player& player) { return player.stream == 0; }

}  // namespace

void velm_sound_relocate_words(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t table = args.u32(0);
    const std::uint32_t base = args.u32(1);
    const std::int32_t count = args.s32(2);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t word = table + 4u * static_cast<std::uint32_t>(i);
        if (mem.u32(word) != 0) {
            mem.set_u32(word, mem.u32(word) + base);
        }
    }
}

void velm_sound_bank_relocate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t base = args.u32(0);
    const std::uint32_t sample_data = args.u32(1);
    const velm_sample_bank bank{mem, base};
    if ((bank.state & kBankRelocated) != 0) {
        return;
    }
    bank.state = bank.state | kBankRelocated;
    relocate_words(rdram, ctx, bank.keys.address(), base, 3);
    const std::int32_t count = bank.count;
    relocate_words(rdram, ctx, bank.waves, base, static_cast<std::uint32_t>(count));
    const double divisor = mem.f64(kFineTuningDivisor);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t tuning_word = bank.tunings + 4u * static_cast<std::uint32_t>(i);
        const auto fine = static_cast<std::int8_t>(mem.u32(tuning_word) >> 24);
        const auto key = static_cast<std::int8_t>(mem.u8(bank.keys + static_cast<std::uint32_t>(i)) - kKeyOfUnityPitch);
        const double semitones = static_cast<double>(static_cast<float>(fine)) / divisor + static_cast<float>(key);
        mem.set_f32(tuning_word, static_cast<float>(semitones));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t entry = mem.u32(bank.waves + 4u * static_cast<std::uint32_t>(i));
        // A bank may leave a sound without a wave (the entry stays 0) or, from a mod, point one
        // anywhere; the note reader plays a note on such a sound as a rest.
        if (!wave_table_in_guest_ram(entry)) {
            continue;
        }
        const velm_wave_table wave{mem, entry};
        if (wave.prepared != 0) {
            continue;
        }
        if (wave.data < kSecondRegionData) {
            wave.data = wave.data + sample_data;
        }
        wave.prepared = 1;
        if (wave.loop != 0) {
            wave.loop = wave.loop + base;
        }
        if (wave.kind == kWaveAdpcm) {
            wave.codebook = wave.codebook + base;
        }
    }
    GuestCall{rdram, ctx}.call(velm_do_nothing);
}

void velm_seq_random(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t range = GuestArgs{rdram, ctx}.s32(0);
    std::uint32_t state = mem.u32(kSeqRandomState);
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t taps = state & 0x48000000u;
        state <<= 1;
        if (taps == 0x48000000u || taps == 0x08000000u) {
            state |= 1;
        }
    }
    mem.set_u32(kSeqRandomState, state);
    constexpr float kTwoToMinus16 = 1.0f / 65536.0f;
    const float fraction = static_cast<float>(static_cast<std::int32_t>(state)) * kTwoToMinus16 * kTwoToMinus16;
    guest_return_s32(ctx, guest_trunc_w(static_cast<float>(range) * fraction));
}

void velm_seq_player_reset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint8_t voice_on = player.voice_on;
    for (std::uint32_t offset = 0; offset < velm_sound_player::kSize; ++offset) {
        mem.set_u8(player.address() + offset, 0);
    }
    player.voice_on = voice_on;
    const auto tempo = static_cast<std::uint16_t>(guest_div(0x6000, mem.s32(kSeqRate)).lo);
    player.volume_sent = 0xFFFF;
    player.reverb_sent = 255;
    player.pan_sent = 255;
    player.pitch_sent = 99.9f;
    player.base_tempo = tempo;
    player.tempo = tempo;
    player.duration = 1;
    player.default_velocity = 127;
    player.expression = 127;
    player.bend_range = 0.03125f;
    player.pan = 64;
    player.expression_steps = 1;
    player.bend_steps = 1;
    player.fade = -1;
    player.volume = 128;
    player.pan_scale = 128;
    player.tempo_scale = 128;
    player.envelope_speed = 1;
    player.time1 = 1;
    player.rise_rate1 = 1.0f;
    player.level1 = 127;
    player.time2 = 255;
    player.rise_rate2 = 1.0f / 255.0f;
    player.level2 = 127;
    player.time3 = 15;
    player.release_rate = 1.0f / 15.0f;
    const std::uint32_t current_bank = mem.u32(kCurrentSampleBank);
    player.bank = current_bank != 0 ? current_bank : mem.u32(kFirstBank);
}

void velm_sound_player_pick(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t header = args.u32(0);
    const std::int32_t track = args.s32(1);
    const std::int32_t count = player_count(mem);
    const auto player = [&](std::int32_t i) { return velm_sound_player{mem, player_address(mem, i)}; };
    const auto pick = [&](std::int32_t i) { guest_return_s32(ctx, i); };
    if (track < 0) {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kControlPlayers); ++i) {
            if (is_free(player(i))) {
                return pick(i);
            }
        }
    }
    const auto first = static_cast<std::int32_t>(kControlPlayers);
    for (std::int32_t i = first; i < count; ++i) {
        if (is_free(player(i))) {
            return pick(i);
        }
    }
    std::int32_t lowest = -1;
    for (std::int32_t i = first; i < count; ++i) {
        const velm_sound_player p = player(i);
        if (p.effect_table != 0 && (lowest < 0 || p.priority <= player(lowest).priority)) {
            lowest = i;
        }
    }
    if (lowest >= 0) {
        return pick(lowest);
    }
    for (std::int32_t i = first; i < count; ++i) {
        const velm_sound_player p = player(i);
        if (p.effect_table == 0 && p.song != header) {
            return pick(i);
        }
    }
    const velm_seq_song song{mem, header};
    const std::uint32_t stream = mem.u32(song.note_streams + 4u * static_cast<std::uint32_t>(track));
    for (std::int32_t i = first; i < count; ++i) {
        const velm_sound_player p = player(i);
        if (p.song == header && p.stream_base == stream) {
            return pick(i);
        }
    }
    pick(first + guest_remainder(track, count - first));
}

void velm_seq_start_effect_on_player(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_player player{mem, args.u32(0)};
    const velm_effect_table table{mem, args.u32(1)};
    const std::uint32_t effect = args.u32(2);
    const auto volume = static_cast<std::int16_t>(args.u32(3));
    const auto pan_scale = static_cast<std::int16_t>(args.u32(4));
    const std::int32_t priority = args.s32(5);
    GuestCall{rdram, ctx}.arg(player.address()).call(velm_seq_player_reset);
    player.effect_number = static_cast<std::uint16_t>(effect);
    player.effect_table = table.address();
    player.volume = volume;
    player.pan_scale = pan_scale;
    const std::uint32_t handle = mem.u32(kNextHandle);
    mem.set_u32(kNextHandle, handle + 1);
    player.handle = handle;
    player.priority = priority;
    if (table.bank != 0) {
        player.bank = table.bank;
    }
    player.stream_base = table.effects()[effect].stream;
    player.stream = table.effects()[effect].stream;
    guest_return(ctx, handle);
}

void velm_seq_start_effect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_effect_table table{mem, args.u32(0)};
    const std::uint32_t effect = args.u32(1);
    const std::uint32_t volume = args.u32(2);
    const std::uint32_t pan_scale = args.u32(3);
    std::int32_t priority = args.s32(4);
    if (priority == -1) {
        priority = table.effects()[effect].default_priority;
    }
    const std::int32_t count = player_count(mem);
    std::int32_t chosen = -1;
    std::int32_t candidate = -1;
    std::int32_t best = priority + 1;
    for (std::int32_t i = static_cast<std::int32_t>(kControlPlayers); i < count; ++i) {
        const velm_sound_player p{mem, player_address(mem, i)};
        if (is_free(p)) {
            chosen = i;
            break;
        }
        if (p.effect_table != 0 && p.priority < best) {
            candidate = i;
            best = p.priority;
        }
    }
    if (chosen < 0 && candidate >= 0 && best < priority) {
        chosen = candidate;
    }
    if (chosen < 0) {
        guest_return(ctx, 0u);
        return;
    }
    const std::uint32_t handle = GuestCall{rdram, ctx}
                                     .arg(player_address(mem, chosen))
                                     .arg(table.address())
                                     .arg(effect)
                                     .arg(volume)
                                     .arg(pan_scale)
                                     .arg(priority)
                                     .call(velm_seq_start_effect_on_player)
                                     .v0();
    guest_return(ctx, handle);
}

void velm_seq_start_song_players(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_seq_song song{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t tracks = static_cast<std::uint32_t>(song.track_count.get());
    if ((song.prepared & kSongPrepared) == 0) {
        song.prepared = song.prepared | kSongPrepared;
        relocate_words(rdram, ctx, song.note_streams.address(), song.address(), 7);
        relocate_words(rdram, ctx, song.note_streams, song.address(), tracks);
        relocate_words(rdram, ctx, song.expression_streams, song.address(), tracks);
        relocate_words(rdram, ctx, song.bend_streams, song.address(), tracks);
    }
    const std::uint32_t handle = mem.u32(kNextHandle);
    mem.set_u32(kNextHandle, handle + 1);
    const auto take_player = [&](std::int32_t track, std::uint32_t flags) {
        const std::int32_t number =
            GuestCall{rdram, ctx}.arg(song.address()).arg(track).call(velm_sound_player_pick).s_v0();
        const velm_sound_player player{mem, player_address(mem, number)};
        GuestCall{rdram, ctx}.arg(player.address()).call(velm_seq_player_reset);
        player.velocity_per_note = 1;
        player.flags = player.flags | flags;
        player.song = song.address();
        player.handle = handle;
        return player.address();
    };
    const velm_sound_player control{mem, take_player(-1, kPlayerPaused | kPlayerMaster)};
    control.stream_base = song.control_stream;
    control.stream = song.control_stream;
    for (std::uint32_t i = 0; i < tracks; ++i) {
        const std::uint32_t notes = mem.u32(song.note_streams + 4 * i);
        if (notes == 0) {
            continue;
        }
        const velm_sound_player player{mem, take_player(static_cast<std::int32_t>(i), kPlayerPaused)};
        player.expression_base = mem.u32(song.expression_streams + 4 * i);
        player.expression_stream = player.expression_base;
        player.bend_base = mem.u32(song.bend_streams + 4 * i);
        player.bend_stream = player.bend_base;
        player.stream_base = notes;
        player.stream = notes;
    }
    mem.set_u32(kCurrentSampleBank, 0);
    guest_return(ctx, handle);
}

void velm_seq_set_handle_flags(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t mask = args.u32(1);
    const std::uint32_t bits = args.u32(2);
    const std::int32_t count = player_count(mem);
    for (std::int32_t i = 0; i < count; ++i) {
        const velm_sound_player player{mem, player_address(mem, i)};
        if (player.handle == handle) {
            player.flags = (player.flags & mask) | bits;
        }
    }
}
