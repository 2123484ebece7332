#pragma once
// The selector: START in play opens a small window over the frozen world with three entries, and A
// on an allowed one opens in-world screen A, B or C. Its update and draw are steps of the world's
// main update and draw; its nine images are loaded by the stage set-up.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SCREEN_SELECTOR(F, ALIAS)     \
    /* -> v0 1 when the screen may open. */          \
    F(velm_world_screen_a_allowed, 0x801EF694, 0x88) \
    F(velm_world_screen_b_allowed, 0x801EF71C, 0x90) \
    F(velm_world_screen_c_allowed, 0x801EF7AC, 0x70) \
    F(velm_selector_load_images, 0x801EF81C, 0x7C)   \
    F(velm_selector_keep_images, 0x801EF898, 0x4C)   \
    F(velm_selector_navigate, 0x801EF8E4, 0x16C)     \
    F(velm_selector_draw, 0x801EFA50, 0x298)         \
    /* -> v0 nonzero: the world stays frozen. */     \
    F(velm_selector_update, 0x801EFCE8, 0x144)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SCREEN_SELECTOR)
// The further names the game's documentation gives some of them.
VELM_FUNCTION_NAME_ALIAS(section03, velm_world_screen_request_step, velm_selector_update)
VELM_FUNCTION_NAME_ALIAS(section03, velm_world_screen_overlay_draw, velm_selector_draw)
VELM_FUNCTION_NAME_ALIAS(section03, velm_world_screen_assets_load, velm_selector_load_images)
VELM_FUNCTION_NAME_ALIAS(section03, velm_world_screen_assets_release, velm_selector_keep_images)

namespace game::section03::velm_selector {
constexpr std::uint32_t kCursor = 0x8021BFF0;            // s8: 0, 1, 2 = screen A, B, C
constexpr std::uint32_t kAnimationCounter = 0x8021BFF3;  // s8
constexpr std::uint32_t kImageHandles = 0x8021BE20;      // 9 x s16
constexpr std::uint32_t kImageCount = 9;
// Section data: the images' ROM items, the placements of the window's four images
// (velm_selector_placement) and the cursor's animation, image slots ended by -1.
constexpr std::uint32_t kImageItems = 0x8020E2A0;
constexpr std::uint32_t kPlacements = 0x8020E2B4;
constexpr std::uint32_t kCursorAnimation = 0x8020E2D4;

// Where one of the window's images is drawn, and how large.
struct velm_selector_placement : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> y{this, 0x2};
    GuestField<std::uint16_t> width{this, 0x4};
    GuestField<std::uint16_t> height{this, 0x6};
};
}  // namespace game::section03::velm_selector
