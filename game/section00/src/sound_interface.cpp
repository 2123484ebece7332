// The game's sound interface: slots for the music, the sequence effects and the sound effects over
// the sound system's handles.
#include "game/section00/sound_interface.h"

#include "game/section00/functions.h"

#include "game/section00/addresses.h"
#include "game/section00/rom_dma.h"
#include "game/section00/sound_system.h"
#include "game/section00/strings.h"
#include "game/section00/synth_records.h"
#include "game/section00/text_output.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/sound.h"

#include <cstdio>

using namespace game::section00;

namespace {

constexpr std::uint32_t kSampleBankResource = 1;
constexpr std::uint32_t kEffectTableResource = 2;
constexpr std::uint32_t kFirstMusic = 4;
constexpr std::uint32_t kFirstSequenceEffect = 3;
constexpr std::int32_t kNoSlot = -1;
constexpr std::uint16_t kMusicMasterLevel = 0x7000;
constexpr std::uint16_t kEffectsMasterLevel = 0x7FFF;
constexpr std::uint32_t kEffectVolume = 128;
constexpr std::uint32_t kEffectPan = 128;
constexpr std::int32_t kTablePriority = -1;

GuestRecordArray<velm_sound_slot, kSequenceSlotCount> sequence_slots(GuestMemory mem) { return {mem, kSequenceSlots}; }
GuestRecordArray<velm_sound_slot, kEffectSlotCount> effect_slots(GuestMemory mem) { return {mem, kEffectSlots}; }

bool sound_off(GuestMemory mem) { return mem.u32(kSoundOff) == 1; }

void clear_music_request(std::uint8_t* rdram, guest_context* ctx) { velm_native_clear_music_request(rdram, ctx); }

void free_slot(const velm_sound_slot& slot) {
    slot.handle = 0;
    slot.id = -1;
}

// Calls `operation` with the slot's handle and `value` when the slot holds a sound.
void on_slot_handle(std::uint8_t* rdram, guest_context* ctx, const velm_sound_slot& slot, std::uint32_t value,
                    guest_func operation) {
    const std::uint32_t handle = slot.handle;
    if (handle != 0) {
        GuestCall{rdram, ctx}.arg(handle).arg(value).call(operation);
    }
}

// Starts a song loaded into `buffer`; 0 when the song does not fit it.
std::uint32_t start_song(std::uint8_t* rdram, guest_context* ctx, std::uint32_t id, std::uint32_t buffer) {
    if (GuestCall{rdram, ctx}.arg(id).arg(buffer).call(velm_sound_load_resource).v0() == 0) {
        return 0;
    }
    return GuestCall{rdram, ctx}.arg(buffer).call(velm_sound_start_song).v0();
}

// The bytes a load buffer holds before the next thing the game keeps in memory: the music before
// the sound heap, each sequence effect its kilobyte, the sample bank before the synthesizer's
// pointer, the effect table before the view point. A destination of no known buffer is not limited.
std::uint32_t load_buffer_capacity(std::uint32_t destination) {
    if (destination == kMusicBuffer) {
        return kSoundHeapArea - kMusicBuffer;
    }
    if (destination == kSampleBankBuffer) {
        return kSynthPointerCopy - kSampleBankBuffer;
    }
    if (destination == kEffectTableBuffer) {
        return kEffectTableBufferSize;
    }
    const std::uint32_t sequence_end = kSequenceBuffers + kSequenceBufferSize * kSequenceSlotCount;
    if (destination >= kSequenceBuffers && destination < sequence_end) {
        return kSequenceBufferSize - (destination - kSequenceBuffers) % kSequenceBufferSize;
    }
    return 0xFFFFFFFF;
}

}  // namespace

void velm_sound_load_resource(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t n = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    const std::uint32_t start = mem.u32(kSoundResourceOffsets + 4 * n);
    const std::uint32_t end = mem.u32(kSoundResourceOffsets + 4 * (n + 1));
    const std::uint32_t size = end - start;
    // A longer resource (a mod's song, say) would overwrite what lies behind its buffer: for the
    // music, the sound heap the audio thread is working in.
    const std::uint32_t capacity = load_buffer_capacity(destination);
    if (size > capacity) {
        std::fprintf(stderr,
                     "Sound resource %u is 0x%X bytes, more than the 0x%X of its buffer at 0x%08X: not loaded\n", n,
                     size, capacity, destination);
        guest_return(ctx, 0u);
        return;
    }
    GuestCall{rdram, ctx}.arg(kSoundResourceBase + start).arg(destination).arg(size).call(velm_rom_dma);
    guest_return(ctx, 1u);
}

void velm_sound_startup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    clear_music_request(rdram, ctx);
    GuestCall{rdram, ctx}.arg(kSampleBankResource).arg(kSampleBankBuffer).call(velm_sound_load_resource);
    GuestCall{rdram, ctx}.arg(kEffectTableResource).arg(kEffectTableBuffer).call(velm_sound_load_resource);
    {
        const GuestStackFrame frame{ctx, velm_sound_config::kSize};
        const velm_sound_config config{mem, frame.local(0)};
        config.flags = 0;
        config.voices = 24;
        config.scheduler = kScheduler;
        // The word's low half is the voice priority.
        config.thread_priority = 110;
        config.heap_area = kSoundHeapArea;
        config.heap_size = kSoundHeapAreaSize;
        config.sample_bank = kSampleBankBuffer;
        config.sample_data = kSoundResourceBase;
        config.effect_table = kEffectTableBuffer;
        config.queue_entries = 64;
        config.parameter_events = 256;
        config.output_rate = 22050;
        config.command_capacity = 4096;
        config.frames_per_audio_frame = 1;
        config.dma_buffers = 36;
        config.dma_buffer_size = 4096;
        GuestCall{rdram, ctx}.arg(config.address()).call(velm_sound_init);
    }
    for (std::uint32_t n = 0; n < kSequenceSlotCount; ++n) {
        free_slot(sequence_slots(mem)[n]);
    }
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        free_slot(effect_slots(mem)[n]);
    }
    GuestCall{rdram, ctx}.arg(kMusicGroup).arg(std::uint32_t{kMusicMasterLevel}).call(velm_sound_set_master_volume);
    GuestCall{rdram, ctx}.arg(kEffectGroup).arg(std::uint32_t{kEffectsMasterLevel}).call(velm_sound_set_master_volume);
}

void velm_sound_play_music(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t id = GuestArgs{rdram, ctx}.u32(0);
    clear_music_request(rdram, ctx);
    if (sound_off(mem)) {
        return;
    }
    if (id < kFirstMusic) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_sound_stop_music);
        return;
    }
    const velm_sound_slot music = sequence_slots(mem)[0];
    const std::uint32_t playing = music.handle;
    {
        NativeHookSite site{ctx};
        site.a0 = id;
        site.v0 = playing;
        velm_native_remember_music_request(rdram, ctx);
    }
    if (playing != 0) {
        return;
    }
    music.handle = start_song(rdram, ctx, id, kMusicBuffer);
}

void velm_sound_stop_music(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t fade = GuestArgs{rdram, ctx}.u32(0);
    clear_music_request(rdram, ctx);
    on_slot_handle(rdram, ctx, sequence_slots(GuestMemory{rdram})[0], fade, velm_sound_stop_handle);
}

void velm_sound_play_sequence_effect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t id = GuestArgs{rdram, ctx}.u32(0);
    if (sound_off(mem)) {
        guest_return_s32(ctx, kNoSlot);
        return;
    }
    if (id < kFirstSequenceEffect) {
        guest_return(ctx, 1u);
        return;
    }
    for (std::uint32_t n = 1; n < kSequenceSlotCount; ++n) {
        const velm_sound_slot slot = sequence_slots(mem)[n];
        if (slot.handle == 0) {
            const std::uint32_t handle = start_song(rdram, ctx, id, kSequenceBuffers + kSequenceBufferSize * n);
            if (handle == 0) {
                break;
            }
            slot.handle = handle;
            slot.id = static_cast<std::int32_t>(id);
            guest_return(ctx, n);
            return;
        }
    }
    guest_return_s32(ctx, kNoSlot);
}

void velm_sound_stop_sequence(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    on_slot_handle(rdram, ctx, sequence_slots(GuestMemory{rdram})[n], 0, velm_sound_stop_handle);
}

void velm_sound_set_sequence_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    on_slot_handle(rdram, ctx, sequence_slots(GuestMemory{rdram})[args.u32(0)], args.u32(1),
                   velm_sound_set_handle_volume);
}

void velm_sound_play_effect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const auto id = args.s32(0);
    const std::uint32_t allow_repeat = args.u32(1);
    if (sound_off(mem)) {
        guest_return_s32(ctx, kNoSlot);
        return;
    }
    if (allow_repeat == 0) {
        for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
            const velm_sound_slot slot = effect_slots(mem)[n];
            if (slot.handle != 0 && slot.id == id) {
                guest_return_s32(ctx, kNoSlot);
                return;
            }
        }
    }
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        const velm_sound_slot slot = effect_slots(mem)[n];
        if (slot.handle == 0) {
            slot.handle = GuestCall{rdram, ctx}
                              .arg(id)
                              .arg(kEffectVolume)
                              .arg(kEffectPan)
                              .arg(0u)
                              .arg(kTablePriority)
                              .call(velm_sound_start_effect)
                              .v0();
            slot.id = id;
            guest_return(ctx, n);
            return;
        }
    }
    guest_return_s32(ctx, kNoSlot);
}

void velm_sound_stop_channel(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    on_slot_handle(rdram, ctx, effect_slots(GuestMemory{rdram})[n], 0, velm_sound_stop_handle);
}

void velm_sound_set_channel_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    on_slot_handle(rdram, ctx, effect_slots(GuestMemory{rdram})[args.u32(0)], args.u32(1),
                   velm_sound_set_handle_volume);
}

void velm_sound_set_channel_float_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    on_slot_handle(rdram, ctx, effect_slots(GuestMemory{rdram})[args.u32(0)], args.u32(1), velm_sound_set_handle_pitch);
}

void velm_sound_stop_group1(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kEffectGroup).arg(0u).call(velm_sound_stop_groups);
}

void velm_sound_stop_all(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kEffectGroup | kMusicGroup).arg(0u).call(velm_sound_stop_groups);
}

void velm_sound_update_slots(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto release_if_ended = [&](const velm_sound_slot& slot) {
        const std::uint32_t handle = slot.handle;
        if (handle != 0 && GuestCall{rdram, ctx}.arg(handle).call(velm_sound_count_handle_players).v0() == 0) {
            free_slot(slot);
        }
    };
    for (std::uint32_t n = 0; n < kSequenceSlotCount; ++n) {
        release_if_ended(sequence_slots(mem)[n]);
    }
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        release_if_ended(effect_slots(mem)[n]);
    }
    velm_native_replay_music_request(rdram, ctx);
}

namespace {

// The overlay's layout: eight lines to a column, 8 pixels apart, the sequence-effect slots in two
// columns and the effect slots in two wider ones (handle and id).
constexpr std::uint32_t kMonitorTop = 106;
constexpr std::uint32_t kMonitorLineHeight = 8;
constexpr std::uint32_t kMonitorColumnLines = 8;
constexpr std::uint32_t kSequenceColumns[2] = {32, 64};
constexpr std::uint32_t kEffectColumns[2] = {104, 168};

void draw_monitor_line(std::uint8_t* rdram, guest_context* ctx, const std::uint32_t (&columns)[2], std::uint32_t line) {
    GuestCall{rdram, ctx}
        .arg(columns[line / kMonitorColumnLines])
        .arg(kMonitorTop + kMonitorLineHeight * (line % kMonitorColumnLines))
        .call(velm_text_draw_buffer);
}

}  // namespace

void velm_sound_debug_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0xFFu).arg(0xFFu).arg(0xFFu).call(velm_text_set_colour);
    // Sequence slot 0 is the music's; the page watches the sixteen sequence effects.
    for (std::uint32_t line = 0; line + 1 < kSequenceSlotCount; ++line) {
        const velm_sound_slot slot = sequence_slots(mem)[line + 1];
        GuestCall{rdram, ctx}.arg(kTextBuffer).arg(kSequenceSlotFormat).arg(slot.handle).call(velm_sprintf);
        draw_monitor_line(rdram, ctx, kSequenceColumns, line);
    }
    for (std::uint32_t line = 0; line < kEffectSlotCount; ++line) {
        const velm_sound_slot slot = effect_slots(mem)[line];
        GuestCall{rdram, ctx}
            .arg(kTextBuffer)
            .arg(kEffectSlotFormat)
            .arg(slot.handle)
            .arg(static_cast<std::uint32_t>(slot.id))
            .call(velm_sprintf);
        draw_monitor_line(rdram, ctx, kEffectColumns, line);
    }
}
