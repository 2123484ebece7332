#pragma once
// In-world screen C, the character select: the six characters of the party on a turning carousel
// with a header (title, portrait, name, health cells) and a description; the player chooses whom
// to control. It runs inside the in-world screen frame (screen_frame.h) while the world mode is 3.

#include "game/function_table.h"
#include "game/section03/player_setup.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CHARACTER_SCREEN(F, ALIAS)                  \
    F(velm_character_screen_cameras_reset, 0x801F5D88, 0x94)       \
    F(velm_character_screen_load_images, 0x801F5E1C, 0x13C)        \
    F(velm_character_screen_close_images, 0x801F5F58, 0xC0)        \
    F(velm_character_screen_update_health_cells, 0x801F6018, 0xCC) \
    F(velm_character_screen_draw_header, 0x801F60E4, 0x374)        \
    F(velm_character_screen_draw_description, 0x801F6458, 0xAC)    \
    F(velm_character_screen_create_models, 0x801F6504, 0x2E8)      \
    F(velm_character_screen_release_models, 0x801F67EC, 0x84)      \
    F(velm_character_screen_run, 0x801F6870, 0x43C)                \
    /* a0 pass 0 or 1. */                                          \
    F(velm_character_screen_draw_models, 0x801F6CAC, 0xD0)         \
    F(velm_character_screen_open, 0x801F6D7C, 0x48)                \
    F(velm_character_screen_close, 0x801F6DC4, 0x34)               \
    F(velm_character_screen_update, 0x801F6DF8, 0x14C)             \
    F(velm_character_screen_draw, 0x801F6F44, 0x16C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CHARACTER_SCREEN)
// The names the world's frame has for the update and the draw.
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_c_update, velm_character_screen_update)
VELM_FUNCTION_NAME_ALIAS(section03, velm_s3_801F6F44, velm_character_screen_draw)
// What the screen calls the player's two rebuilds (player_setup.h).
VELM_FUNCTION_NAME_ALIAS(section03, velm_player_switch_character, velm_player_reload)
VELM_FUNCTION_NAME_ALIAS(section03, velm_player_switch_character_respawn, velm_player_reload_for_return)

namespace game::section03::velm_character_screen {
constexpr std::uint32_t kSelection = 0x8021BFF4;    // s8 character 0..5
constexpr std::uint32_t kTurn = 0x8021BF70;         // s16 degrees still to play out
constexpr std::uint32_t kHealthCells = 0x8021BFC0;  // 10 x s8: 0/1 full, 2/3 empty halves, -1 none
constexpr std::uint32_t kHealthCellCount = 10;
constexpr std::uint32_t kPortraits = 0x8021BFF8;     // 2 x s16 per character: with and without health
constexpr std::uint32_t kNames = 0x8021BF74;         // s16 per character
constexpr std::uint32_t kEvenHalfCell = 0x8021BFCC;  // s16
constexpr std::uint32_t kOddHalfCell = 0x8021BFCE;   // s16
constexpr std::uint32_t kTitle = 0x8021BE9C;         // s16

// Section data.
constexpr std::uint32_t kConfirmSounds = 0x8020F714;  // s16 per character
constexpr std::uint32_t kPortraitItems = 0x8020F720;  // 2 x s16 per character
constexpr std::uint32_t kNameItems = 0x8020F738;      // s16 per character
constexpr std::uint32_t kDescriptions = 0x8020F820;   // u32 per character: nine line pointers
constexpr std::uint32_t kModelRows = 0x8020F838;      // 6 x s16 per character
constexpr std::uint32_t kLivingFaceScript = 0x8020F890;
constexpr std::uint32_t kFallenFaceScript = 0x8020F89C;
constexpr std::uint32_t kCarouselViewport = 0x8020F8A8;
constexpr std::uint32_t kBackdropViewport = 0x8020F8B8;
constexpr std::uint32_t kTurnDecay = 0x80216EF8;         // f64
constexpr std::uint32_t kCharacterRadians = 0x80216F00;  // f64 per degree
constexpr std::uint32_t kPedestalRadians = 0x80216F08;   // f64 per degree

constexpr std::int32_t kFirstCharacterRecord = 600;
constexpr std::int32_t kFirstPedestalRecord = 606;
constexpr std::int32_t kCharacters = 6;
}  // namespace game::section03::velm_character_screen
