#pragma once
// The game's controller layer: pads read at every retrace and accumulated, turned once per game
// step into the held, newly pressed and stick-direction tables the modules read.

#include "game/function_table.h"
#include "game/section00/progress_record.h"
#include "osemu/os_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_CONTROLLER_TABLES(F, ALIAS) \
    F(velm_pad_queue_init, 0x80030168, 0x48)       \
    F(velm_pad_init, 0x800301B0, 0x174)            \
    F(velm_pad_read, 0x80030324, 0x5C)             \
    F(velm_pad_accumulate, 0x80030380, 0x128)      \
    F(velm_pad_latch, 0x800304A8, 0x138)           \
    F(velm_pad_edges, 0x800305E0, 0x218)           \
    F(velm_pad_select_current, 0x800300C4, 0xA4)   \
    F(velm_stick_repeat_reset, 0x80042B58, 0x38)   \
    F(velm_stick_repeat_read, 0x80042B90, 0x11C)   \
    F(velm_pad_tables_clear, 0x80042A9C, 0xBC)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_CONTROLLER_TABLES)
VELM_FUNCTION_NAME_ALIAS(section00, velm_dpad_repeat_reset, velm_stick_repeat_reset)
VELM_FUNCTION_NAME_ALIAS(section00, velm_dpad_repeat_read, velm_stick_repeat_read)

namespace game::section00 {

constexpr std::uint32_t kPadCount = 4;
// Raw pad records of the last read: 6 bytes each (buttons, stick x, stick y, error byte).
constexpr std::uint32_t kPadRawRecords = 0x80171560;
constexpr std::uint32_t kSerialQueueBuffer = 0x80171CB4;

// Per-controller tables (halfwords at base + 2n, bytes at base + n).
constexpr std::uint32_t kPadConnectedNow = 0x801AC6D8;
constexpr std::uint32_t kPadLastStickX = 0x801AC6B8;
constexpr std::uint32_t kPadLastStickY = 0x801A99A2;
constexpr std::uint32_t kPadButtonsAccumulated = 0x801A44E0;
constexpr std::uint32_t kPadStickAccumulated = 0x801AA610;
constexpr std::uint32_t kPadButtonsAtLatch = 0x801A9548;
constexpr std::uint32_t kPadStickAtLatch = 0x801A9AC8;
constexpr std::uint32_t kPadNewPressesWork = 0x801A99AC;
constexpr std::uint32_t kPadNewStickWork = 0x801A9534;
constexpr std::uint32_t kPadConnected = 0x801A953C;
constexpr std::uint32_t kPadHeldPrevious = 0x801AC6C4;
constexpr std::uint32_t kPadStickX = 0x80171578;
constexpr std::uint32_t kPadStickY = 0x801AC6D4;
constexpr std::uint32_t kPadStickHeldPrevious = 0x801A48B8;

// The current controller's copy.
constexpr std::uint32_t kCurrentPadIndex = 0x801A39E0;
constexpr std::uint32_t kCurrentPadHeld = 0x801A9AD0;
constexpr std::uint32_t kCurrentPadNewlyPressed = 0x801AC69C;
constexpr std::uint32_t kCurrentPadStickX = 0x801AC6AC;
constexpr std::uint32_t kCurrentPadStickY = 0x801A39B0;
constexpr std::uint32_t kCurrentPadStickHeld = 0x801AC690;
constexpr std::uint32_t kCurrentPadStickNewlyEntered = 0x801A99B6;

// Menu auto-repeat of the stick directions, in the game state's block.
constexpr std::uint32_t kStickRepeatDirection = velm_game_state::kStickRepeatDirections;
constexpr std::uint32_t kStickRepeatCounter = velm_game_state::kStickRepeatCounters;

// Stick directions as d-pad bits.
constexpr std::uint16_t kDirectionUp = osemu::kContButtonUp;
constexpr std::uint16_t kDirectionDown = osemu::kContButtonDown;
constexpr std::uint16_t kDirectionLeft = osemu::kContButtonLeft;
constexpr std::uint16_t kDirectionRight = osemu::kContButtonRight;

}  // namespace game::section00
