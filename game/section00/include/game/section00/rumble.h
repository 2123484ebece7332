#pragma once
// The rumble manager: per-controller motor patterns run once per frame, with lost paks re-probed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_RUMBLE(F, ALIAS)         \
    F(velm_rumble_boot_probe, 0x8003CC20, 0x84) \
    F(velm_rumble_init_all, 0x8003CBE8, 0x38)   \
    F(velm_rumble_init, 0x8003CACC, 0x11C)      \
    F(velm_rumble_tick, 0x8003CD48, 0x21C)      \
    F(velm_rumble_start, 0x8003CCA4, 0xA4)      \
    F(velm_rumble_motor_on, 0x8003C990, 0x98)   \
    F(velm_rumble_motor_off, 0x8003CA28, 0xA4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_RUMBLE)

namespace game::section00 {

constexpr std::uint32_t kPakHandles = 0x80088020;
constexpr std::uint32_t kPakHandleSize = 104;

// Per-controller words, element n at base + 4n.
namespace rumble {
constexpr std::uint32_t kStatus = 0x80082728;  // 0 ready, 1 no pak, 2 a motor command failed
constexpr std::uint32_t kDisabled = 0x800DD408;
constexpr std::uint32_t kPatternState = 0x800828F8;  // 0 idle, 1-3 stopping, 4 running
constexpr std::uint32_t kFramesLeft = 0x800DD3F8;
constexpr std::uint32_t kOnLength = 0x80085A10;
constexpr std::uint32_t kOffLength = 0x800DACA8;
constexpr std::uint32_t kPhaseCounter = 0x800FEC58;
constexpr std::uint32_t kPhase = 0x800DD840;  // 0 on, 1 off
constexpr std::uint32_t kCommandSent = 0x800DAE68;
constexpr std::uint32_t kIdleCounter = 0x8008C1E8;
constexpr std::uint32_t kReprobeCounter = 0x800FE900;
}  // namespace rumble

}  // namespace game::section00
