#pragma once
// The game's layer over the serial bus: the boot video step with the controller-pak screen, the
// usable-controller mask, and the EEPROM wrappers the save slots use.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_boot_video_and_pak_screen(std::uint8_t* rdram, guest_context* ctx);
void velm_pads_query_present(std::uint8_t* rdram, guest_context* ctx);
void velm_eeprom_kind_differs(std::uint8_t* rdram, guest_context* ctx);
void velm_eeprom_read(std::uint8_t* rdram, guest_context* ctx);
void velm_eeprom_write(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kBootVideoMode = 0x80078840;
constexpr std::uint32_t kPakScreenAddress = 0x80044C14;
constexpr std::uint32_t kEepromKindRequired = 2;  // 16 Kbit, 256 blocks of 8 bytes

// Device types in a controller status record (osemu::velm_os_cont_status).
constexpr std::uint16_t kStandardControllerType = 0x0005;
constexpr std::uint16_t kVoiceUnitTypeMask = 0x1F07;
constexpr std::uint16_t kVoiceUnitType = 0x0100;

}  // namespace game::section00
