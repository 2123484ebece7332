#pragma once
// The routines of other sections whose copies this overlay holds: the section-21 race's image
// load of the place display, its showcase object and its two object draws, section 2's showcase
// draw and section 0's empty routine. One host function answers at every copy's address.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section02/ending_scene.h"
#include "game/section21/effect_objects.h"
#include "game/section21/hud_state.h"
#include "game/section21/object_drawing.h"

namespace game::section22 {
constexpr std::uint32_t kPlaceImagesLoad = 0x801C4210;
constexpr std::uint32_t kShowcaseObjectInit = 0x801C4E58;
}  // namespace game::section22

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_SHARED_ROUTINES(F, ALIAS)                                       \
    ALIAS(velm_s21_framework_images_load, game::section22::kPlaceImagesLoad, 0x2C)     \
    ALIAS(velm_s21_showcase_object_create, game::section22::kShowcaseObjectInit, 0x90) \
    ALIAS(velm_do_nothing, 0x801C4EE8, 0x8)                                            \
    ALIAS(velm_menu_draw_showcase_object, 0x801C4EF0, 0x6C)                            \
    ALIAS(velm_minigame_draw_object_mode1, 0x801C7068, 0xF8)                           \
    ALIAS(velm_minigame_draw_object_mode2, 0x801C7160, 0x9C)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_SHARED_ROUTINES)

// This minigame's description names the section-21 routines so.
inline constexpr guest_func velm_minigame_place_images_load = velm_s21_framework_images_load;
inline constexpr guest_func velm_minigame_showcase_object_init = velm_s21_showcase_object_create;
namespace game::section22::fn {
inline constexpr std::uint32_t velm_minigame_place_images_load = kPlaceImagesLoad;
inline constexpr std::uint32_t velm_minigame_showcase_object_init = kShowcaseObjectInit;
}  // namespace game::section22::fn
