#pragma once
// The three save slots: their integrity rules (signature, checksum, write-in-progress marker),
// the EEPROM transfers, the boot-time load and repair, and the fields the menus read.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_save_slot_checksum(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_get_checksum(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_set_checksum(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_signature_differs(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_write_signature(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_format(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_validate(std::uint8_t* rdram, guest_context* ctx);
void velm_save_read_slot(std::uint8_t* rdram, guest_context* ctx);
void velm_save_write_slot(std::uint8_t* rdram, guest_context* ctx);
void velm_save_boot_load(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_clear_in_use(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_set_in_use(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_in_use(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_progress(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_play_time(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_count_zero(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_byte9(std::uint8_t* rdram, guest_context* ctx);
void velm_save_slot_byte_cf(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kSaveSignature = 0x8007DDA0;  // 6 bytes of the game's data
constexpr std::uint32_t kSaveSignatureSize = 6;
constexpr std::uint32_t kProgressTable = 0x80076950;
constexpr std::uint32_t kSaveSlotCount = 3;
constexpr std::uint32_t kBlocksPerSlot = 64;
constexpr std::uint32_t kEepromKind16Kbit = 2;

enum SlotValidation : std::int32_t {
    kSlotValid = 0,
    kSlotSignatureDiffers = 1,
    kSlotWriteInterrupted = 2,
    kSlotChecksumDiffers = 3,
};

}  // namespace game::section00
