#pragma once
// The game's layer over the serial bus: the boot video step with the controller-pak screen, the
// usable-controller mask, and the EEPROM wrappers the save slots use.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SERIAL_GLUE(F, ALIAS)            \
    F(velm_boot_video_and_pak_screen, 0x8003C150, 0x68) \
    F(velm_pads_query_present, 0x8003C1B8, 0x6DC)       \
    F(velm_eeprom_kind_differs, 0x8003C894, 0x2C)       \
    F(velm_eeprom_read, 0x8003C928, 0x68)               \
    F(velm_eeprom_write, 0x8003C8C0, 0x68)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SERIAL_GLUE)

namespace game::section00 {

constexpr std::uint32_t kBootVideoMode = 0x80078840;
constexpr std::uint32_t kEepromKindRequired = 2;  // 16 Kbit, 256 blocks of 8 bytes

// Device types in a controller status record (osemu::velm_os_cont_status).
constexpr std::uint16_t kStandardControllerType = 0x0005;
constexpr std::uint16_t kVoiceUnitTypeMask = 0x1F07;
constexpr std::uint16_t kVoiceUnitType = 0x0100;

}  // namespace game::section00
