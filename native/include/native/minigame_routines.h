#pragma once
// The minigames' overlays by their ROM addresses, and their main update and draw routines.

#include "game/section20/addresses.h"
#include "game/section21/addresses.h"
#include "game/section22/addresses.h"
#include "game/section23/addresses.h"
#include "game/section24/addresses.h"
#include "game/section25/addresses.h"
#include "game/section26/addresses.h"
#include "game/section27/addresses.h"
#include "game/section28/addresses.h"
#include "game/section29/addresses.h"

#include <array>
#include <cstdint>

namespace velm::native_time {

namespace minigame_section {
inline constexpr std::uint32_t kFramework = game::section20::kRomAddress;
inline constexpr std::uint32_t k21 = game::section21::kRomAddress;
inline constexpr std::uint32_t k22 = game::section22::kRomAddress;
inline constexpr std::uint32_t k23 = game::section23::kRomAddress;
inline constexpr std::uint32_t k24 = game::section24::kRomAddress;
inline constexpr std::uint32_t k25 = game::section25::kRomAddress;
inline constexpr std::uint32_t k26 = game::section26::kRomAddress;
inline constexpr std::uint32_t k27 = game::section27::kRomAddress;
inline constexpr std::uint32_t k28 = game::section28::kRomAddress;
inline constexpr std::uint32_t k29 = game::section29::kRomAddress;
}  // namespace minigame_section

struct MinigameRoutine {
    std::uint32_t section;  // ROM address
    std::uint32_t update;   // the entry of process slot 0
    std::uint32_t draw;     // the entry of process slot 1
};

inline constexpr std::array<MinigameRoutine, 12> kMinigameRoutines = {{
    {minigame_section::k21, 0x801CACAC, 0x801CB160},
    {minigame_section::k22, 0x801C7CBC, 0x801C73F4},
    {minigame_section::k23, 0x801C7CA4, 0x801C764C},
    {minigame_section::k24, 0x801C94D0, 0x801C90C4},
    {minigame_section::k25, 0x801C67A4, 0x801C6A30},
    {minigame_section::k26, 0x801C69F8, 0x801C7048},
    {minigame_section::k27, 0x801C6844, 0x801C6B90},
    {minigame_section::k28, 0x801C7EF4, 0x801C8270},
    {minigame_section::k29, 0x801C7508, 0x801C7864},
    {minigame_section::kFramework, 0x801BD5B8, 0x801BD7A8},
    {minigame_section::kFramework, 0x801BE430, 0x801BE990},
    {minigame_section::kFramework, 0x801BF8CC, 0x801C1BDC},
}};

// The framework routine whose HUD words move between ticks.
inline constexpr std::uint32_t kMinigameHudRoutine = 0x801BF8CC;
// Video fields per game tick of the running scene.
inline constexpr std::uint32_t kMinigameDividerWord = 0x801A39DC;

}  // namespace velm::native_time
