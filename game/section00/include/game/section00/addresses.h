#pragma once
// Where section 0 lives, and guest addresses several of its files share.

#include <cstdint>

namespace game::section00 {

constexpr std::uint32_t kRomAddress = 0x1000;
constexpr std::uint32_t kRamAddress = 0x80025C00;
// Code and data up to the start of the overlay area.
constexpr std::uint32_t kSize = 0x8007EA80 - kRamAddress;

// The one-slot queue bound to the serial-interface event, through which all controller, EEPROM,
// accessory and voice traffic waits.
constexpr std::uint32_t kSerialQueue = 0x801AA668;

// Controllers: the usable-controller mask and the status records of the status query.
constexpr std::uint32_t kPadPresentMask = 0x801A48B4;
constexpr std::uint32_t kPadStatusRecords = 0x801B1408;
// Module-facing pad tables, one halfword per controller.
constexpr std::uint32_t kPadHeld = 0x801A9504;
constexpr std::uint32_t kPadNewlyPressed = 0x801A48EC;
constexpr std::uint32_t kPadStickHeld = 0x801A39E2;
constexpr std::uint32_t kPadStickNewlyEntered = 0x801A48CC;

// The word holding the address at which the next display-list command is written.
constexpr std::uint32_t kDisplayListPointer = 0x801B1424;

// The three 512-byte save-slot images.
constexpr std::uint32_t kSaveSlots = 0x80087A20;
constexpr std::uint32_t kSaveSlotSize = 512;
constexpr std::uint32_t save_slot(std::uint32_t n) { return kSaveSlots + kSaveSlotSize * n; }

}  // namespace game::section00
