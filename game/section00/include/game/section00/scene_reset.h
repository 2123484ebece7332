#pragma once
// Kernel services of the scene set-up: the reset of every engine manager, the pass switches, the
// per-mode bytes, the auto-repeat of controller input, two framed-rectangle display-list builders
// and the shared empty function.

#include "game/function_table.h"
#include "game/section00/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SCENE_RESET(F, ALIAS)          \
    F(velm_scene_reset_managers, 0x80031670, 0xC8)    \
    F(velm_set_draw_pass_enabled, 0x80031658, 0xC)    \
    F(velm_set_update_pass_enabled, 0x80031664, 0xC)  \
    F(velm_scene_clear_input_words, 0x80030FE0, 0xFC) \
    F(velm_scene_records_reset, 0x8002EFF4, 0x70)     \
    F(velm_game_mode_set, 0x800314B4, 0x18)           \
    F(velm_game_mode_get_arg, 0x800314CC, 0x18)       \
    F(velm_game_mode_bytes_init, 0x80031488, 0x2C)    \
    F(velm_pad_repeat_update, 0x80030DF4, 0x1B4)      \
    F(velm_pad_repeat_update_all, 0x80030FA8, 0x38)   \
    F(velm_pad_repeat_reset, 0x80030DBC, 0x38)        \
    F(velm_draw_filled_rect, 0x800310DC, 0x210)       \
    F(velm_draw_screen_frame, 0x800312EC, 0x19C)      \
    F(velm_do_nothing, 0x80030CC0, 0x8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SCENE_RESET)

namespace game::section00 {

constexpr std::uint32_t kGameModeBytes = 0x80171C50;
constexpr std::uint32_t kGameModeCount = 100;
constexpr std::uint32_t kSceneInputWord0 = 0x80171C40;
constexpr std::uint32_t kSceneInputWord1 = 0x801A48B0;
constexpr std::uint32_t kSceneRecords = 0x801A99F8;
constexpr std::uint32_t kSceneRecordSize = 52;
constexpr std::uint32_t kSceneRecordCount = 4;
constexpr std::uint32_t kPadRepeatOutput = 0x801A48E4;
constexpr std::uint32_t kPadRepeatCounter = 0x801A9990;

}  // namespace game::section00
