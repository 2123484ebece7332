// Save slots. A write first puts a header with the write-in-progress marker into the EEPROM, then
// the whole image, then the header with the marker cleared, so an interrupted write is recognised
// at the next boot. Damaged slots are formatted in RAM only and reach the EEPROM with their next
// write: nothing on the EEPROM is overwritten by a failed check.
#include "game/section00/save_slots.h"

#include "game/section00/addresses.h"
#include "game/section00/serial_glue.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr std::uint32_t kChecksumFrom = 0x008;
constexpr std::uint32_t kHeaderBytes = 8;

velm_save_slot save_slot_arg(std::uint8_t* rdram, guest_context* ctx) {
    return velm_save_slot{GuestMemory{rdram}, save_slot(GuestArgs{rdram, ctx}.u32(0))};
}

std::uint8_t computed_checksum(const GuestMemory& mem, std::uint32_t slot) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = kChecksumFrom; i < kSaveSlotSize; ++i) {
        sum += mem.u8(slot + i);
    }
    return static_cast<std::uint8_t>(sum);
}

// The first EEPROM block of slot n, as the 8-bit block number the transfer takes.
std::uint32_t first_block(std::uint32_t n) { return (kBlocksPerSlot * n) & 0xFF; }

std::int32_t eeprom_write(std::uint8_t* rdram, guest_context* ctx, std::uint32_t buffer, std::uint32_t block,
                          std::uint32_t length) {
    return GuestCall{rdram, ctx}.arg(kSerialQueue).arg(buffer).arg(block).arg(length).call(velm_eeprom_write).s_v0();
}

std::int32_t call_slot(std::uint8_t* rdram, guest_context* ctx, guest_func fn, std::uint32_t n) {
    return GuestCall{rdram, ctx}.arg(n).call(fn).s_v0();
}

}  // namespace

void velm_save_slot_checksum(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, computed_checksum(GuestMemory{rdram}, save_slot_arg(rdram, ctx).address()));
}

void velm_save_slot_get_checksum(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, save_slot_arg(rdram, ctx).checksum);
}

void velm_save_slot_set_checksum(std::uint8_t* rdram, guest_context* ctx) {
    save_slot_arg(rdram, ctx).checksum = static_cast<std::uint8_t>(GuestArgs{rdram, ctx}.u32(1));
}

void velm_save_slot_signature_differs(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t slot = save_slot_arg(rdram, ctx).address();
    for (std::uint32_t i = 0; i < kSaveSignatureSize; ++i) {
        if (mem.u8(slot + i) != mem.u8(kSaveSignature + i)) {
            guest_return(ctx, 1);
            return;
        }
    }
    guest_return(ctx, 0);
}

void velm_save_slot_write_signature(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t slot = save_slot_arg(rdram, ctx).address();
    for (std::uint32_t i = 0; i < kSaveSignatureSize; ++i) {
        mem.set_u8(slot + i, mem.u8(kSaveSignature + i));
    }
}

// A formatted slot validates: signature, marker 0, and a zero body whose checksum is the stored 0.
void velm_save_slot_format(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_save_slot slot{mem, save_slot(n)};
    for (std::uint32_t i = kSaveSlotSize; i-- > 0;) {
        mem.set_u8(slot.address() + i, 0);
    }
    call_slot(rdram, ctx, velm_save_slot_write_signature, n);
    slot.in_use = 0;
}

void velm_save_slot_validate(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_save_slot slot{GuestMemory{rdram}, save_slot(n)};
    if (call_slot(rdram, ctx, velm_save_slot_signature_differs, n) != 0) {
        guest_return_s32(ctx, kSlotSignatureDiffers);
    } else if (slot.write_in_progress != 0) {
        guest_return_s32(ctx, kSlotWriteInterrupted);
    } else if (slot.checksum != call_slot(rdram, ctx, velm_save_slot_checksum, n)) {
        guest_return_s32(ctx, kSlotChecksumDiffers);
    } else {
        guest_return_s32(ctx, kSlotValid);
    }
}

void velm_save_read_slot(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    guest_return(ctx, GuestCall{rdram, ctx}
                          .arg(kSerialQueue)
                          .arg(save_slot(n))
                          .arg((kBlocksPerSlot * n) & 0xC0)
                          .arg(kSaveSlotSize)
                          .call(velm_eeprom_read)
                          .v0());
}

void velm_save_write_slot(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_save_slot slot{GuestMemory{rdram}, save_slot(n)};
    slot.checksum = static_cast<std::uint8_t>(call_slot(rdram, ctx, velm_save_slot_checksum, n));
    slot.write_in_progress = 1;
    std::int32_t result = eeprom_write(rdram, ctx, slot.address(), first_block(n), kHeaderBytes);
    result += eeprom_write(rdram, ctx, slot.address(), first_block(n), kSaveSlotSize);
    slot.write_in_progress = 0;
    result += eeprom_write(rdram, ctx, slot.address(), first_block(n), kHeaderBytes);
    guest_return_s32(ctx, result);
}

// Without a 16-Kbit EEPROM the game does not start: its first process parks for good.
void velm_save_boot_load(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestCall{rdram, ctx}.arg(kSerialQueue).arg(kEepromKind16Kbit).call(velm_eeprom_kind_differs).v0() != 0) {
        osemu::park_current_thread(rdram);
    }
    for (std::uint32_t n = 0; n < kSaveSlotCount; ++n) {
        call_slot(rdram, ctx, velm_save_read_slot, n);
    }
    for (std::uint32_t n = 0; n < kSaveSlotCount; ++n) {
        if (call_slot(rdram, ctx, velm_save_slot_validate, n) != kSlotValid) {
            call_slot(rdram, ctx, velm_save_slot_format, n);
        }
    }
}

void velm_save_slot_clear_in_use(std::uint8_t* rdram, guest_context* ctx) { save_slot_arg(rdram, ctx).in_use = 0; }

void velm_save_slot_set_in_use(std::uint8_t* rdram, guest_context* ctx) { save_slot_arg(rdram, ctx).in_use = 1; }

void velm_save_slot_in_use(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, save_slot_arg(rdram, ctx).in_use);
}

// The index comes from the EEPROM: one outside the map's points reads the nearest point's byte, as
// the stage map stands such a save on its nearest point, never a byte beyond the table.
void velm_save_slot_progress(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto saved = static_cast<std::int32_t>(save_slot_arg(rdram, ctx).progress_index);
    const std::int32_t index = std::clamp(saved, 0, kProgressTableEntries - 1);
    guest_return_s32(ctx, mem.s8(kProgressTable + static_cast<std::uint32_t>(index)));
}

void velm_save_slot_play_time(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, save_slot_arg(rdram, ctx).play_time);
}

void velm_save_slot_count_zero(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t bytes = save_slot_arg(rdram, ctx).address() + velm_save_slot::kZeroCountBytes;
    std::uint32_t zeros = 0;
    for (std::uint32_t i = 0; i < velm_save_slot::kZeroCountLength; ++i) {
        zeros += mem.u8(bytes + i) == 0 ? 1 : 0;
    }
    guest_return(ctx, zeros);
}

void velm_save_slot_byte9(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, save_slot_arg(rdram, ctx).byte9);
}

void velm_save_slot_byte_cf(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, save_slot_arg(rdram, ctx).byte_cf);
}
