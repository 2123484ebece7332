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

// Runtime replacements of the OS calls, by the guest addresses of the library functions.
namespace os {
constexpr std::uint32_t kEepromProbe = 0x8004E700;
constexpr std::uint32_t kEepromWrite = 0x8004E780;
constexpr std::uint32_t kEepromRead = 0x8004E870;
constexpr std::uint32_t kControllerStartQuery = 0x80055570;
constexpr std::uint32_t kControllerQuery = 0x800555F0;
constexpr std::uint32_t kControllerStartRead = 0x80055610;
constexpr std::uint32_t kControllerReadData = 0x80055698;
constexpr std::uint32_t kControllerInit = 0x800557F0;
constexpr std::uint32_t kControllerSetCount = 0x80055B00;
constexpr std::uint32_t kMessageQueueCreate = 0x80058270;
constexpr std::uint32_t kMessageReceive = 0x800583E0;
constexpr std::uint32_t kEventSetMessage = 0x80058640;
constexpr std::uint32_t kViSetEvent = 0x800599B0;
constexpr std::uint32_t kViSetMode = 0x80059A10;
constexpr std::uint32_t kViBlank = 0x80059F80;
constexpr std::uint32_t kControllerPakProbe = 0x8005B4F4;
constexpr std::uint32_t kMessageBlock = 1;
}  // namespace os

}  // namespace game::section00
