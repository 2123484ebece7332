#pragma once
// The sound system's set-up and its operations on sounds: a sound is a handle that all its players
// carry; the game thread starts, stops and changes sounds by handle, and reaches the audio thread
// through a request queue that the sequencer drains at the start of every call.

#include "game/function_table.h"
#include "game/section00/synth_records.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SOUND_SYSTEM(F, ALIAS)                                                        \
    /* a0 sound configuration -> v0 bytes used of the sound heap. */                                 \
    F(velm_sound_init, 0x80047344, 0x3B4)                                                            \
    /* a0 groups (bit 0 effects, bit 1 music), a1 volume. */                                         \
    F(velm_sound_set_master_volume, 0x800476F8, 0x60)                                                \
    /* a0 song header -> v0 handle. */                                                               \
    F(velm_sound_start_song, 0x80047758, 0x5A8)                                                      \
    /* a0 effect n, a1 volume, a2 pan scale, a3 retrigger flag, sp+16 priority (-1: the table's)   \
       -> v0 handle, 0 when no effect table is set. */ \
    F(velm_sound_start_effect, 0x80047D00, 0x1F4)                                                    \
    /* a0 groups, a1 fade length in sequencer calls. */                                              \
    F(velm_sound_stop_groups, 0x80047EF4, 0x290)                                                     \
    /* a0 handle, a1 fade length -> v0 players that started a fade. */                               \
    F(velm_sound_stop_handle, 0x80048184, 0x180)                                                     \
    /* a0 handle -> v0 players of the handle. */                                                     \
    F(velm_sound_count_handle_players, 0x80048304, 0xC8)                                             \
    /* a0 handle, a1 volume -> v0 players changed. */                                                \
    F(velm_sound_set_handle_volume, 0x800483CC, 0x1BC)                                               \
    /* a0 handle, a1 pitch offset in note steps (its f32 bits) -> v0 players changed. */             \
    F(velm_sound_set_handle_pitch, 0x80048588, 0x32C)                                                \
    /* a0 sample bank, a1 cartridge address of its samples. */                                       \
    F(velm_sound_bank_init, 0x800488B4, 0x2B0)                                                       \
    /* a0 handle -> v0 1 posted, 0 queue full. */                                                    \
    F(velm_sound_queue_resume, 0x80048B64, 0x134)                                                    \
    /* a0 effect table. */                                                                           \
    F(velm_effect_table_init, 0x80048C98, 0x490)                                                     \
    /* a0 entries. */                                                                                \
    F(velm_sound_queue_init, 0x80049128, 0xC0)                                                       \
    F(velm_sound_queue_drain, 0x800491E8, 0xD0)                                                      \
    /* a0 request. */                                                                                \
    F(velm_sound_queue_dispatch, 0x800492B8, 0xD8)                                                   \
    /* a0 request -> v0 1 posted, 0 queue full. */                                                   \
    F(velm_sound_queue_post, 0x80049390, 0xF0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SOUND_SYSTEM)

// The sequencer's own code knows these routines by further names.
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_drain_requests, velm_sound_queue_drain)
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_post_request, velm_sound_queue_post)

namespace game::section00 {

// velm_sound_stop_groups' groups: both of them.
constexpr std::uint32_t kAllSoundGroups = 3;

struct velm_sound_config : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x44;
    GuestField<std::uint32_t> flags{this, 0x00};
    GuestField<std::int32_t> voices{this, 0x04};
    GuestField<std::uint32_t> scheduler{this, 0x08};
    GuestField<std::int32_t> thread_priority{this, 0x0C};
    GuestField<std::uint16_t> voice_priority{this, 0x0E};
    GuestField<std::uint32_t> heap_area{this, 0x10};
    GuestField<std::uint32_t> heap_size{this, 0x14};
    GuestField<std::uint32_t> sample_bank{this, 0x18};
    GuestField<std::uint32_t> sample_data{this, 0x1C};
    GuestField<std::uint32_t> effect_table{this, 0x20};
    GuestField<std::int32_t> queue_entries{this, 0x24};
    GuestField<std::int32_t> parameter_events{this, 0x28};
    GuestField<std::int32_t> output_rate{this, 0x2C};
    GuestField<std::int32_t> command_capacity{this, 0x30};
    GuestField<std::int32_t> frames_per_audio_frame{this, 0x34};
    GuestField<std::int32_t> dma_buffers{this, 0x38};
    GuestField<std::int32_t> dma_buffer_size{this, 0x3C};
    GuestField<std::uint32_t> second_region{this, 0x40};
};

// Request kinds.
constexpr std::uint8_t kRequestPause = 0;
constexpr std::uint8_t kRequestResume = 1;
constexpr std::uint8_t kRequestReverbPreset = 2;
// Sound groups.
constexpr std::uint32_t kEffectGroup = 1;
constexpr std::uint32_t kMusicGroup = 2;

}  // namespace game::section00
