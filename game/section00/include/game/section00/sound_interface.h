#pragma once
// The game's own thin layer over its sound system: the music slot, sixteen sequence-effect slots
// and sixteen sound-effect slots, with the sound resources loaded from the cartridge on demand.

#include "game/function_table.h"
#include "game/section00/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SOUND_INTERFACE(F, ALIAS)                      \
    /* a0 resource n, a1 destination -> v0 1, or 0 when too large. */ \
    F(velm_sound_load_resource, 0x80044120, 0x44)                     \
    F(velm_sound_startup, 0x80044164, 0x14C)                          \
    /* a0 music id. */                                                \
    F(velm_sound_play_music, 0x800442B0, 0x80)                        \
    /* a0 fade length. */                                             \
    F(velm_sound_stop_music, 0x80044330, 0x58)                        \
    /* a0 sound id -> v0 slot, 1 (ids below 3) or -1. */              \
    F(velm_sound_play_sequence_effect, 0x80044388, 0xD0)              \
    /* a0 sequence slot. */                                           \
    F(velm_sound_stop_sequence, 0x80044458, 0x34)                     \
    /* a0 sequence slot, a1 volume. */                                \
    F(velm_sound_set_sequence_volume, 0x8004448C, 0x34)               \
    /* a0 effect id, a1 allow-repeat flag -> v0 effect slot or -1. */ \
    F(velm_sound_play_effect, 0x800444C0, 0xEC)                       \
    /* a0 effect slot. */                                             \
    F(velm_sound_stop_channel, 0x800445AC, 0x34)                      \
    /* a0 effect slot, a1 volume. */                                  \
    F(velm_sound_set_channel_param, 0x800445E0, 0x68)                 \
    /* a0 effect slot, a1 pitch offset (its f32 bits). */             \
    F(velm_sound_set_channel_float_param, 0x80044648, 0x38)           \
    F(velm_sound_stop_group1, 0x80044680, 0x20)                       \
    F(velm_sound_stop_all, 0x800446A0, 0x20)                          \
    F(velm_sound_update_slots, 0x800446C0, 0xD4)                      \
    F(velm_sound_debug_draw, 0x80044794, 0x14C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SOUND_INTERFACE)

// The game's boot and frame know two of them by further names, the sound test page two more.
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_system_init, velm_sound_startup)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_release_finished, velm_sound_update_slots)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_debug_slot_monitor, velm_sound_debug_draw)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_stop_sequence_effect, velm_sound_stop_sequence)

namespace game::section00 {

struct velm_sound_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint32_t> handle{this, 0};
    GuestField<std::int32_t> id{this, 4};
};

constexpr std::uint32_t kSequenceSlots = 0x800DAD28;
constexpr std::uint32_t kSequenceSlotCount = 17;
constexpr std::uint32_t kEffectSlots = 0x800DADD0;
constexpr std::uint32_t kEffectSlotCount = 16;
constexpr std::uint32_t kMusicBuffer = 0x8008C230;
constexpr std::uint32_t kSequenceBuffers = 0x80087DE0;
constexpr std::uint32_t kSequenceBufferSize = 1024;
constexpr std::uint32_t kSampleBankBuffer = 0x800DD8F0;
constexpr std::uint32_t kEffectTableBuffer = 0x800FADE0;
// Up to the view point's words behind it.
constexpr std::uint32_t kEffectTableBufferSize = 15000;
constexpr std::uint32_t kSoundResourceOffsets = 0x80076970;
constexpr std::uint32_t kSoundResourceBase = 0xB9B450;
constexpr std::uint32_t kSoundOff = kPreNmiFlag;
// The game's sound heap area and its size.
constexpr std::uint32_t kSoundHeapArea = 0x800918C0;
constexpr std::uint32_t kSoundHeapAreaSize = 300000;
// The debug overlay's formats: a sequence slot's handle; an effect slot's handle and id.
constexpr std::uint32_t kSequenceSlotFormat = 0x8007DDA8;
constexpr std::uint32_t kEffectSlotFormat = 0x8007DDB0;

}  // namespace game::section00
