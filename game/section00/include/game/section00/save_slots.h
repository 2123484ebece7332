#pragma once
// The three save slots: their integrity rules (signature, checksum, write-in-progress marker),
// the EEPROM transfers, the boot-time load and repair, and the fields the menus read.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SAVE_SLOTS(F, ALIAS)               \
    F(velm_save_slot_checksum, 0x80043DF0, 0x3C)          \
    F(velm_save_slot_get_checksum, 0x80043E2C, 0x14)      \
    F(velm_save_slot_set_checksum, 0x80043E40, 0x14)      \
    F(velm_save_slot_signature_differs, 0x80043E54, 0x4C) \
    F(velm_save_slot_write_signature, 0x80043EA0, 0x3C)   \
    F(velm_save_slot_format, 0x80044050, 0x50)            \
    F(velm_save_slot_validate, 0x80043FD8, 0x78)          \
    F(velm_save_read_slot, 0x80043EDC, 0x40)              \
    F(velm_save_write_slot, 0x80043F1C, 0xBC)             \
    F(velm_save_boot_load, 0x800440A0, 0x80)              \
    F(velm_save_slot_clear_in_use, 0x80043D00, 0x14)      \
    F(velm_save_slot_set_in_use, 0x80043D14, 0x18)        \
    F(velm_save_slot_in_use, 0x80043D2C, 0x14)            \
    F(velm_save_slot_progress, 0x80043D40, 0x20)          \
    F(velm_save_slot_play_time, 0x80043D60, 0x14)         \
    F(velm_save_slot_count_zero, 0x80043D74, 0x40)        \
    F(velm_save_slot_byte9, 0x80043DB4, 0x14)             \
    F(velm_save_slot_byte_cf, 0x80043DC8, 0x28)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SAVE_SLOTS)

namespace game::section00 {

constexpr std::uint32_t kSaveSignature = 0x8007DDA0;  // 6 bytes of the game's data
constexpr std::uint32_t kSaveSignatureSize = 6;
// One progress byte per stage-map point: a slot's progress index is the map point it was saved on.
constexpr std::uint32_t kProgressTable = 0x80076950;
constexpr std::int32_t kProgressTableEntries = 24;
constexpr std::uint32_t kSaveSlotCount = 3;
constexpr std::uint32_t kBlocksPerSlot = 64;
constexpr std::uint32_t kEepromKind16Kbit = 2;

// A slot's 512-byte image in RAM (save_slot(n)).
struct velm_save_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint8_t> checksum{this, 0x006};
    GuestField<std::uint8_t> write_in_progress{this, 0x007};
    GuestField<std::uint8_t> in_use{this, 0x008};
    GuestField<std::uint8_t> byte9{this, 0x009};
    GuestField<std::uint32_t> progress_index{this, 0x0B4};
    GuestField<std::uint8_t> byte_cf{this, 0x0CF};
    GuestField<std::uint32_t> play_time{this, 0x0D0};
    static constexpr std::uint32_t kZeroCountBytes = 0x0C6;
    static constexpr std::uint32_t kZeroCountLength = 9;
};

enum SlotValidation : std::int32_t {
    kSlotValid = 0,
    kSlotSignatureDiffers = 1,
    kSlotWriteInterrupted = 2,
    kSlotChecksumDiffers = 3,
};

}  // namespace game::section00
