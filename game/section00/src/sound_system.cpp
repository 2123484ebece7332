// The sound system's set-up, its handle operations and the request queue between the game thread
// and the audio thread.
#include "game/section00/sound_system.h"

#include "game/section00/functions.h"

#include "game/section00/addresses.h"
#include "game/section00/audio_dma_cache.h"
#include "game/section00/audio_heap.h"
#include "game/section00/audio_manager.h"
#include "game/section00/sequencer.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_player.h"
#include "game/section00/sound_players.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

using namespace game::section00;

namespace {

constexpr std::int32_t kRate60 = 60;
constexpr std::int32_t kRate50 = 50;
constexpr std::int32_t kMicrosecondsPerSecond = 1000000;
constexpr std::uint16_t kFullVolume = 0x7FFF;
constexpr std::uint32_t kFirstRandomState = 0x12345678;
constexpr std::uint32_t kAudioEffectType = 2;
constexpr std::int32_t kQueueMinimum = 64;
constexpr std::int32_t kQueueMaximum = 1024;
constexpr std::uint32_t kEffectTableRelocated = 1;

void debug_print(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_debug_print); }

// Whether `player` belongs to a group of `groups`.
bool in_groups(const velm_sound_player& player, std::uint32_t groups) {
    return player.effect_table != 0 ? (groups & kEffectGroup) != 0 : (groups & kMusicGroup) != 0;
}

// A negative fade is taken as 0.
std::int32_t fade_calls(std::uint8_t* rdram, guest_context* ctx, std::int32_t fade) {
    if (fade < 0) {
        debug_print(rdram, ctx);
        return 0;
    }
    return fade;
}

// A paused player ends at the next call, so that a paused song can be stopped too.
void start_fade(velm_sound_player& player, std::int32_t fade) {
    if ((player.flags & kPlayerPaused) != 0) {
        player.fade_length = 1;
        player.fade = 0;
        player.flags = player.flags & ~kPlayerPaused;
        return;
    }
    player.fade_length = fade == 0 ? 1 : fade;
    player.fade = fade;
}

// Calls `change` on every player of `handle` and returns how many it changed (0 for handle 0).
template <typename Change>
std::int32_t for_players_of(GuestMemory mem, std::uint32_t handle, Change change) {
    if (handle == 0) {
        return 0;
    }
    std::int32_t changed = 0;
    const std::int32_t count = mem.s32(kPlayerCount);
    for (std::int32_t i = 0; i < count; ++i) {
        velm_sound_player player{mem, player_address(mem, i)};
        if (player.handle == handle && change(player)) {
            ++changed;
        }
    }
    return changed;
}

}  // namespace

void velm_sound_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sound_config config{mem, GuestArgs{rdram, ctx}.u32(0)};
    mem.set_u32(kSecondRegionHandle, config.second_region);
    mem.set_u32(kSoundFlags, config.flags);
    const std::int32_t players = config.voices + static_cast<std::int32_t>(kControlPlayers);
    mem.set_s32(kPlayerCount, players);
    const std::int32_t rate = mem.u32(kTvType) != 0 ? kRate60 : kRate50;
    mem.set_s32(kSeqRate, rate);
    mem.set_s32(kSeqPeriodUs, guest_quotient(kMicrosecondsPerSecond, rate));
    GuestCall{rdram, ctx}.arg(config.heap_area).arg(config.heap_size).call(velm_sound_heap_setup);
    GuestCall{rdram, ctx}.arg(config.scheduler).call(velm_sound_set_frame_buffer);
    const auto voices = static_cast<std::uint32_t>(config.voices.get());
    mem.set_u32(kVoiceArray, sound_heap_alloc_or_exit(rdram, ctx, voices * kVoiceSize, "the sequencer's voices"));
    const std::uint32_t array = sound_heap_alloc_or_exit(
        rdram, ctx, static_cast<std::uint32_t>(players) * velm_sound_player::kSize, "the sound players");
    mem.set_u32(kPlayerArray, array);
    mem.set_u32(kFirstVoicedPlayer, array + kControlPlayers * velm_sound_player::kSize);
    GuestCall{rdram, ctx}.arg(config.queue_entries.get()).call(velm_sound_queue_init);
    mem.set_u32(kCurrentSampleBank, 0);
    mem.set_u32(kFirstBank, 0);
    if (config.sample_bank != 0 && config.sample_data != 0) {
        GuestCall{rdram, ctx}.arg(config.sample_bank).arg(config.sample_data).call(velm_sound_bank_init);
    }
    mem.set_u32(kDefaultEffectTable, 0);
    mem.set_u32(kOneShotEffectTable, 0);
    if (config.effect_table != 0) {
        GuestCall{rdram, ctx}.arg(config.effect_table).call(velm_effect_table_init);
    }
    mem.set_u32(kMarkerCallback, 0);
    mem.set_u32(kSoundWordFef4, 2);
    GuestCall{rdram, ctx}.arg(config.address()).arg(rate).arg(kAudioEffectType).call(velm_audio_manager_setup);
    mem.set_u16(kEffectsMasterVolume, kFullVolume);
    mem.set_u16(kMusicMasterVolume, kFullVolume);
    mem.set_u32(kNextHandle, 1);
    mem.set_u32(kSeqRandomState, kFirstRandomState);
    const velm_synth_client client{mem, kSeqClient};
    client.next = 0;
    client.data = kSeqClient;
    client.handler = fn::velm_seq_update;
    GuestCall{rdram, ctx}.arg(kSynth).arg(kSeqClient).call(velm_synth_add_client);
    const GuestStackFrame frame{ctx, velm_synth_voice_config::kSize};
    const velm_synth_voice_config voice_config{mem, frame.local(0)};
    voice_config.priority = static_cast<std::int16_t>(config.voice_priority.get());
    voice_config.fx_bus = 0;
    voice_config.unity_pitch = 0;
    for (std::int32_t i = 0; i < players; ++i) {
        const velm_sound_player player{mem, player_address(mem, i)};
        player.voice_on = 0;
        GuestCall{rdram, ctx}.arg(player.address()).call(velm_seq_player_reset);
        if (i >= static_cast<std::int32_t>(kControlPlayers)) {
            GuestCall{rdram, ctx}
                .arg(kSynth)
                .arg(voice_address(mem, i - static_cast<std::int32_t>(kControlPlayers)))
                .arg(voice_config.address())
                .call(velm_synth_alloc_voice);
        }
    }
    guest_return(ctx, GuestCall{rdram, ctx}.call(velm_audio_heap_used).v0());
}

void velm_sound_set_master_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t groups = args.u32(0);
    const auto volume = static_cast<std::uint16_t>(args.u32(1));
    if ((groups & kEffectGroup) != 0) {
        mem.set_u16(kEffectsMasterVolume, volume);
    }
    if ((groups & kMusicGroup) != 0) {
        mem.set_u16(kMusicMasterVolume, volume);
    }
}

void velm_sound_start_song(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t song = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t handle = GuestCall{rdram, ctx}.arg(song).call(velm_seq_start_song_players).v0();
    GuestCall{rdram, ctx}.arg(handle).call(velm_sound_queue_resume);
    guest_return(ctx, handle);
}

void velm_sound_start_effect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t effect = args.u32(0);
    const std::uint32_t volume = args.u32(1);
    const std::uint32_t pan = args.u32(2);
    const std::uint32_t retrigger = args.u32(3);
    const std::int32_t priority = args.s32(4);
    std::uint32_t table_address = mem.u32(kOneShotEffectTable);
    if (table_address != 0) {
        mem.set_u32(kOneShotEffectTable, 0);
    } else {
        table_address = mem.u32(kDefaultEffectTable);
    }
    if (table_address == 0) {
        debug_print(rdram, ctx);
        mem.set_u32(kCurrentSampleBank, 0);
        guest_return(ctx, 0u);
        return;
    }
    const velm_effect_table table{mem, table_address};
    if (mem.u32(kCurrentSampleBank) == 0) {
        mem.set_u32(kCurrentSampleBank, table.bank);
    }
    std::uint32_t retriggered = 0;
    if (retrigger != 0) {
        const std::int32_t count = mem.s32(kPlayerCount);
        for (std::int32_t i = static_cast<std::int32_t>(kControlPlayers); i < count && retriggered == 0; ++i) {
            const velm_sound_player player{mem, player_address(mem, i)};
            if (player.effect_number == effect && player.effect_table == table_address) {
                retriggered = player.address();
            }
        }
    }
    std::uint32_t handle = 0;
    if (retriggered != 0) {
        const std::int32_t own_priority = priority == -1 ? table.effects()[effect].default_priority.get() : priority;
        handle = GuestCall{rdram, ctx}
                     .arg(retriggered)
                     .arg(table_address)
                     .arg(effect)
                     .arg(volume)
                     .arg(pan)
                     .arg(own_priority)
                     .call(velm_seq_start_effect_on_player)
                     .v0();
    } else {
        handle = GuestCall{rdram, ctx}
                     .arg(table_address)
                     .arg(effect)
                     .arg(volume)
                     .arg(pan)
                     .arg(priority)
                     .call(velm_seq_start_effect)
                     .v0();
    }
    mem.set_u32(kCurrentSampleBank, 0);
    guest_return(ctx, handle);
}

void velm_sound_stop_groups(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t groups = args.u32(0);
    const std::int32_t fade = fade_calls(rdram, ctx, args.s32(1));
    const std::int32_t count = mem.s32(kPlayerCount);
    for (std::int32_t i = 0; i < count; ++i) {
        velm_sound_player player{mem, player_address(mem, i)};
        if (in_groups(player, groups) && player.stream != 0 && player.fade == -1) {
            start_fade(player, fade);
        }
    }
}

void velm_sound_stop_handle(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    if (handle == 0) {
        guest_return(ctx, 0u);
        return;
    }
    const std::int32_t fade = fade_calls(rdram, ctx, args.s32(1));
    guest_return_s32(ctx, for_players_of(GuestMemory{rdram}, handle, [&](velm_sound_player& player) {
                         if (player.fade != -1) {
                             return false;
                         }
                         start_fade(player, fade);
                         return true;
                     }));
}

void velm_sound_count_handle_players(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    guest_return_s32(ctx, for_players_of(GuestMemory{rdram}, handle, [](velm_sound_player&) { return true; }));
}

void velm_sound_set_handle_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const auto volume = static_cast<std::int16_t>(args.u32(1));
    guest_return_s32(ctx, for_players_of(GuestMemory{rdram}, args.u32(0), [&](velm_sound_player& player) {
                         player.volume = volume;
                         return true;
                     }));
}

void velm_sound_set_handle_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float pitch = args.float_bits(1);
    guest_return_s32(ctx, for_players_of(GuestMemory{rdram}, args.u32(0), [&](velm_sound_player& player) {
                         // The detune command's share stays in the offset.
                         player.pitch_offset = pitch + player.detune;
                         return true;
                     }));
}

void velm_sound_bank_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t bank = args.u32(0);
    GuestCall{rdram, ctx}.arg(bank).arg(args.u32(1)).call(velm_sound_bank_relocate);
    if (mem.u32(kFirstBank) == 0) {
        mem.set_u32(kFirstBank, bank);
    }
}

void velm_sound_queue_resume(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    const GuestStackFrame frame{ctx, velm_sound_request::kSize};
    const velm_sound_request request{rdram, frame.local(0)};
    request.kind = kRequestResume;
    request.argument = handle;
    guest_return(ctx, GuestCall{rdram, ctx}.arg(request.address()).call(velm_sound_queue_post).v0());
}

void velm_effect_table_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_effect_table table{mem, GuestArgs{rdram, ctx}.u32(0)};
    if ((table.relocated & kEffectTableRelocated) != 0) {
        debug_print(rdram, ctx);
        return;
    }
    if (mem.u32(kDefaultEffectTable) == 0) {
        mem.set_u32(kDefaultEffectTable, table.address());
    }
    table.relocated = kEffectTableRelocated;
    table.bank = 0;
    table.instrument_map = table.instrument_map + table.address();
    const std::int32_t count = table.count;
    for (std::int32_t n = 0; n < count; ++n) {
        const velm_effect_entry effect = table.effects()[n];
        effect.stream = effect.stream + table.address();
    }
}

void velm_sound_queue_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int32_t entries = GuestArgs{rdram, ctx}.s32(0);
    if (entries < kQueueMinimum || entries > kQueueMaximum) {
        debug_print(rdram, ctx);
        entries = entries < kQueueMinimum ? kQueueMinimum : kQueueMaximum;
    }
    mem.set_u32(kQueueEntries,
                sound_heap_alloc_or_exit(rdram, ctx, static_cast<std::uint32_t>(entries) * velm_sound_request::kSize,
                                         "the sound request queue"));
    mem.set_s32(kQueueSize, entries);
    mem.set_s32(kQueueRead, 0);
    mem.set_s32(kQueueWrite, 0);
}

void velm_sound_queue_drain(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    while (mem.s32(kQueueRead) != mem.s32(kQueueWrite)) {
        const std::int32_t read = mem.s32(kQueueRead);
        const std::uint32_t entry =
            mem.u32(kQueueEntries) + velm_sound_request::kSize * static_cast<std::uint32_t>(read);
        GuestCall{rdram, ctx}.arg(entry).call(velm_sound_queue_dispatch);
        mem.set_s32(kQueueRead, read + 1 >= mem.s32(kQueueSize) ? 0 : read + 1);
    }
}

void velm_sound_queue_dispatch(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sound_request request{rdram, GuestArgs{rdram, ctx}.u32(0)};
    switch (request.kind) {
        case kRequestPause:
        case kRequestResume: {
            const std::uint32_t paused = request.kind == kRequestPause ? kPlayerPaused : 0;
            GuestCall{rdram, ctx}.arg(request.argument).arg(~kPlayerPaused).arg(paused).call(velm_seq_set_handle_flags);
            break;
        }
        case kRequestReverbPreset:
            GuestCall{rdram, ctx}.arg(request.argument).call(velm_seq_select_reverb_preset);
            break;
        default:
            debug_print(rdram, ctx);
            break;
    }
}

void velm_sound_queue_post(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t request = GuestArgs{rdram, ctx}.u32(0);
    const std::int32_t write = mem.s32(kQueueWrite);
    // Before the queue is set up it has no entries: a request then is refused as by a full queue
    // rather than copied through guest address 0.
    if (mem.u32(kQueueEntries) == 0) {
        debug_print(rdram, ctx);
        guest_return(ctx, 0u);
        return;
    }
    const std::int32_t next = guest_remainder(write + 1, mem.s32(kQueueSize));
    if (next == mem.s32(kQueueRead)) {
        debug_print(rdram, ctx);
        guest_return(ctx, 0u);
        return;
    }
    const std::uint32_t entry = mem.u32(kQueueEntries) + velm_sound_request::kSize * static_cast<std::uint32_t>(write);
    GuestCall{rdram, ctx}.arg(entry).arg(request).arg(velm_sound_request::kSize).call(velm_audio_memmove);
    mem.set_s32(kQueueWrite, next);
    guest_return(ctx, 1u);
}
