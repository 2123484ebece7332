#pragma once
// The race's life: its entry, which builds the scene and installs the update and draw processes;
// the set-up of the four players with their computer plans, the speed set and the cube template
// every player starts from, the cubes, markers, cursors, target cube and pictures; and the leave,
// which fades out and chooses the next game mode.

#include "game/function_table.h"
#include "game/section25/minigame_draw_object.h"
#include "runtime/guest_record.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_RACE_LIFECYCLE(F, ALIAS)              \
    F(velm_s26_leave, 0x801C3680, 0x80)                           \
    /* The quarter-screen object draw, shared with section 25. */ \
    ALIAS(velm_minigame_draw_object, 0x801C3700, 0x8C)            \
    /* a0 player. */                                              \
    F(velm_s26_cpu_plan_roll, 0x801C3940, 0x160)                  \
    F(velm_s26_pick_speed_set, 0x801C3AD4, 0xDC)                  \
    /* v0 one speed of the set. */                                \
    F(velm_s26_random_speed, 0x801C3BB0, 0x74)                    \
    /* a0 player. */                                              \
    F(velm_s26_copy_cube_template, 0x801C3C24, 0xB0)              \
    F(velm_s26_build_cube_template, 0x801C3CD4, 0x1FC)            \
    /* a0 cube slot, a1 face; v0 the face's image number. */      \
    F(velm_s26_face_image_index, 0x801C3ED0, 0xE0)                \
    /* a0 player, for each of the creators and loaders below. */  \
    F(velm_s26_create_player_cubes, 0x801C3FB0, 0x240)            \
    /* a0 player, a1 column. */                                   \
    F(velm_s26_create_column_marker, 0x801C4F44, 0x148)           \
    F(velm_s26_create_column_markers, 0x801C508C, 0xA0)           \
    F(velm_s26_create_cursor, 0x801C5524, 0xC4)                   \
    F(velm_s26_mini_801C5768, 0x801C5768, 0x2C8)                  \
    /* Returns at once; nothing calls it. */                      \
    F(velm_s26_empty_routine, 0x801C5A30, 0x8)                    \
    F(velm_s26_create_target_cube, 0x801C5C4C, 0x174)             \
    F(velm_s26_load_digits, 0x801C6018, 0x24)                     \
    F(velm_s26_load_quadrant_background, 0x801C6190, 0xAC)        \
    F(velm_s26_load_hud_images, 0x801C6308, 0x50)                 \
    F(velm_s26_load_all_nine_banner, 0x801C663C, 0x28)            \
    F(velm_s26_setup, 0x801C6798, 0x228)                          \
    F(velm_s26_setup_call, 0x801C69C0, 0x1C)                      \
    ALIAS(velm_s26_setup_call, 0x801C69DC, 0x1C)                  \
    F(velm_s26_entry, 0x801C72B8, 0x144)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_RACE_LIFECYCLE)

namespace game::section26 {

// The wrapper the entry calls for every mode byte but 1.
constexpr std::uint32_t kSetupCallOther = 0x801C69DC;

// Cartridge tables of the set-up: the face-image tables of the two turn axes (six rows by target
// face of six s16 by cube face), the level table, the cubes', markers' and cursors' places, the
// face sprite scripts (face j, image v at + 48j + 12v) and the 24 face image items.
constexpr std::uint32_t kFaceImagesAxis0 = 0x801C7418;
constexpr std::uint32_t kFaceImagesAxis1 = 0x801C7460;
constexpr std::uint32_t kLevelTable = 0x801C74A8;
constexpr std::uint32_t kCubePlaces = 0x801C74BC;
constexpr std::uint32_t kFaceScripts = 0x801C76D0;
constexpr std::uint32_t kFaceImageItems = 0x801C77F0;
constexpr std::uint32_t kMarkerPlaces = 0x801C7850;
constexpr std::uint32_t kCursorPlaces = 0x801C78E0;
constexpr std::uint32_t kCharacterCases = 0x801C7A98;
constexpr std::uint32_t kFaceImageItemCount = 24;

// velm_s26_level_row: the normal range of a computer plan, the alternative range and its odds.
struct velm_s26_level_row : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 10;
    GuestField<std::int16_t> low{this, 0x0};
    GuestField<std::int16_t> high{this, 0x2};
    GuestField<std::uint16_t> alternative_low{this, 0x4};
    GuestField<std::uint16_t> alternative_high{this, 0x6};
    GuestField<std::int16_t> alternative_odds{this, 0x8};
};

// The three speed sets; level 0 always takes the first.
constexpr std::int16_t kSpeedSets[3][3] = {{10, 16, 18}, {10, 15, 20}, {8, 12, 16}};

}  // namespace game::section26
