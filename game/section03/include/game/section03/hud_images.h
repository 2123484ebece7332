#pragma once
// The HUD's images and display values: every image the HUD draws is loaded from the cartridge at
// the stage set-up and released, through the asset table's deferred release, at the next area
// change. The values the per-tick update leaves for the draw (health cells, bar length, hazard
// digit, clock glyphs) live beside the image indices.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_HUD_IMAGES(F, ALIAS)        \
    F(velm_hud_digits_load, 0x801C9D68, 0x50)      \
    F(velm_hud_digits_release, 0x801C9DB8, 0x4C)   \
    F(velm_hud_gauge_load, 0x801C9E04, 0x28)       \
    F(velm_hud_gauge_release, 0x801C9E2C, 0x24)    \
    F(velm_hud_hazard_load, 0x801CA0AC, 0xC0)      \
    F(velm_hud_hazard_release, 0x801CA16C, 0x4C)   \
    F(velm_hud_health_load, 0x801CA484, 0x68)      \
    F(velm_hud_health_release, 0x801CA4EC, 0x30)   \
    F(velm_hud_portrait_load, 0x801CA710, 0x9C)    \
    F(velm_hud_portrait_release, 0x801CA7AC, 0x7C) \
    F(velm_hud_item_load, 0x801CA944, 0x64)        \
    F(velm_hud_item_release, 0x801CA9A8, 0x54)     \
    F(velm_hud_clock_init, 0x801CAAAC, 0x30)       \
    F(velm_hud_init, 0x801CACB0, 0x4C)             \
    F(velm_hud_release, 0x801CACFC, 0x4C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_HUD_IMAGES)

namespace game::section03 {

constexpr std::uint32_t kHudState = 0x80218120;
// Section 3's data: the clock's counter in ticks.
constexpr std::uint32_t kHudClockCounter = 0x801FA950;
// Section 3's data: the cartridge item numbers of the portraits (6 characters x 7 images) and of
// the item icons (items 1-14), and per hazard band n (1-6) the two hazard image indices it shows.
constexpr std::uint32_t kHudPortraitItems = 0x801FA8E0;
constexpr std::uint32_t kHudItemIconItems = 0x801FA934;
constexpr std::uint32_t kHudHazardBands = 0x801FA8D0;

// A hazard band's two image indices (into velm_hud_state::hazard_image): its left and right halves.
struct velm_hud_hazard_band : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 2;
    GuestField<std::int8_t> left{this, 0x0};
    GuestField<std::int8_t> right{this, 0x1};
};

// The cartridge items of the fixed images (ROM table 0).
constexpr std::uint16_t kHudFirstDigitItem = 2618;
constexpr std::uint16_t kHudHealthLeftItem = 2565;
constexpr std::uint16_t kHudHealthRightItem = 2566;
constexpr std::uint16_t kHudGaugeFrameItem = 2567;
// Band picture k has its left half at image k and its right half at image k + 4.
constexpr std::uint16_t kHudHazardItems[8] = {2568, 2570, 2572, 2574, 2569, 2571, 2573, 2575};

constexpr std::int32_t kHudDigits = 11;  // 0-9 and the clock's separator
constexpr std::int8_t kHudClockSeparator = 10;
constexpr std::int32_t kHudPortraitCharacters = 6;
constexpr std::int32_t kHudPortraitsPerCharacter = 7;
constexpr std::int32_t kHudItemIcons = 14;
constexpr std::int32_t kHudHealthCells = 10;
constexpr std::int32_t kHudHazardImages = 8;
constexpr std::int32_t kHudClockGlyphs = 4;
constexpr std::int8_t kHudNothing = -1;

// Half-cells: bit 0 the right half, bit 1 empty.
enum HudHealthCell : std::int8_t {
    kHudCellFullLeft = 0,
    kHudCellFullRight = 1,
    kHudCellEmptyLeft = 2,
    kHudCellEmptyRight = 3,
};

// One character's portrait images.
struct velm_hud_portrait : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 14;
    GuestArrayField<std::int16_t, 7> image{this, 0x00};
};

// At kHudState. Image fields hold asset indices of the asset table.
struct velm_hud_state : GuestRecord {
    using GuestRecord::GuestRecord;
    explicit velm_hud_state(GuestMemory mem) : GuestRecord(mem, kHudState) {}

    // Digit-image numbers 0-10, or -1.
    GuestArrayField<std::int8_t, 4> clock_glyph{this, 0x00};
    GuestField<std::int16_t> charge_bar{this, 0x04};  // pixels, 0-66
    GuestArrayField<std::int8_t, 10> health_cell{this, 0x06};
    GuestArrayField<std::int16_t, 8> hazard_image{this, 0x10};
    GuestArrayField<std::int16_t, 11> digit_image{this, 0x20};
    // Item i's icon, i = 1-14.
    GuestArrayField<std::int16_t, 15> item_icon{this, 0x36};
    // 0 the left half, 1 the right half.
    GuestArrayField<std::int16_t, 2> health_image{this, 0x54};
    GuestField<std::int16_t> gauge_image{this, 0x58};
    GuestRecordArray<velm_hud_portrait, 6> portrait{this, 0x60};
    // 0-9, or -1.
    GuestField<std::int8_t> hazard_digit{this, 0xB4};
};

}  // namespace game::section03
