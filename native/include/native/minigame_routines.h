#pragma once
// The minigames' overlays by their ROM addresses, and their main update and draw routines.

#include "game/section00/addresses.h"
#include "game/section20/addresses.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"
#include "game/section20/selection_screen_drawing.h"
#include "game/section21/addresses.h"
#include "game/section21/race_processes.h"
#include "game/section22/addresses.h"
#include "game/section22/race_processes.h"
#include "game/section23/addresses.h"
#include "game/section23/frame.h"
#include "game/section24/addresses.h"
#include "game/section24/drawing.h"
#include "game/section24/update_process.h"
#include "game/section25/addresses.h"
#include "game/section25/race_draw.h"
#include "game/section25/race_update.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_draw.h"
#include "game/section26/cube_race_update.h"
#include "game/section27/addresses.h"
#include "game/section27/frame.h"
#include "game/section27/scene.h"
#include "game/section28/addresses.h"
#include "game/section28/frame.h"
#include "game/section28/phases.h"
#include "game/section29/addresses.h"
#include "game/section29/frame.h"
#include "game/section29/scene.h"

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
    {minigame_section::k21, game::section21::fn::velm_s21_mini_801CACAC, game::section21::fn::velm_s21_draw},
    {minigame_section::k22, game::section22::fn::velm_s22_mini_801C7CBC, game::section22::fn::velm_s22_minigame_draw},
    {minigame_section::k23, game::section23::fn::velm_s23_mini_801C7CA4, game::section23::fn::velm_s23_draw},
    {minigame_section::k24, game::section24::fn::velm_s24_mini_801C94D0, game::section24::fn::velm_s24_draw_process},
    {minigame_section::k25, game::section25::fn::velm_s25_update, game::section25::fn::velm_s25_draw},
    {minigame_section::k26, game::section26::fn::velm_s26_mini_801C69F8, game::section26::fn::velm_s26_draw},
    {minigame_section::k27, game::section27::fn::velm_s27_mini_801C6844, game::section27::fn::velm_s27_draw},
    {minigame_section::k28, game::section28::fn::velm_s28_mini_801C7EF4, game::section28::fn::velm_s28_draw_process},
    {minigame_section::k29, game::section29::fn::velm_s29_mini_801C7508, game::section29::fn::velm_s29_draw},
    {minigame_section::kFramework, game::section20::fn::velm_mode35_update, game::section20::fn::velm_mode35_draw},
    {minigame_section::kFramework, game::section20::fn::velm_mode36_update, game::section20::fn::velm_mode36_draw},
    {minigame_section::kFramework, game::section20::fn::velm_mode37_update, game::section20::fn::velm_mode37_draw},
}};

// The framework routine whose HUD words move between ticks.
inline constexpr std::uint32_t kMinigameHudRoutine = game::section20::fn::velm_mode37_update;
// Video fields per game tick of the running scene.
inline constexpr std::uint32_t kMinigameDividerWord = game::section00::kRetracesPerStep;

}  // namespace velm::native_time
