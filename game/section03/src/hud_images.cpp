// The HUD's images. Each is loaded from ROM table 0 and keeps the low half of its asset index; a
// release books one deferred release of the asset, which the asset table's per-frame step frees.
#include "game/section03/hud_images.h"

#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section03/functions.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kRomTable = 0;
// The health load resets only the first half-cells; the update writes all ten before a draw.
constexpr std::int32_t kHealthCellsResetAtLoad = 5;

void load(std::uint8_t* rdram, guest_context* ctx, const GuestField<std::int16_t>& image, std::uint16_t item) {
    image = static_cast<std::int16_t>(
        GuestCall{rdram, ctx}.arg(kRomTable).arg(std::uint32_t{item}).call(velm_load_rom_item).v0());
}

void release_image(std::uint8_t* rdram, guest_context* ctx, const GuestField<std::int16_t>& image) {
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(image.get())).call(velm_asset_release_later);
}

}  // namespace

void velm_hud_digits_load(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t k = 0; k < kHudDigits; ++k) {
        load(rdram, ctx, hud.digit_image[k], static_cast<std::uint16_t>(kHudFirstDigitItem + k));
    }
}

void velm_hud_digits_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t k = 0; k < kHudDigits; ++k) {
        release_image(rdram, ctx, hud.digit_image[k]);
    }
}

void velm_hud_gauge_load(std::uint8_t* rdram, guest_context* ctx) {
    load(rdram, ctx, velm_hud_state{GuestMemory{rdram}}.gauge_image, kHudGaugeFrameItem);
}

void velm_hud_gauge_release(std::uint8_t* rdram, guest_context* ctx) {
    release_image(rdram, ctx, velm_hud_state{GuestMemory{rdram}}.gauge_image);
}

void velm_hud_hazard_load(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t k = 0; k < kHudHazardImages; ++k) {
        load(rdram, ctx, hud.hazard_image[k], kHudHazardItems[k]);
    }
    hud.hazard_digit = kHudNothing;
}

void velm_hud_hazard_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t k = 0; k < kHudHazardImages; ++k) {
        release_image(rdram, ctx, hud.hazard_image[k]);
    }
}

void velm_hud_health_load(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    load(rdram, ctx, hud.health_image[0], kHudHealthLeftItem);
    load(rdram, ctx, hud.health_image[1], kHudHealthRightItem);
    for (std::int32_t i = 0; i < kHealthCellsResetAtLoad; ++i) {
        hud.health_cell[i] = kHudNothing;
    }
}

void velm_hud_health_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    release_image(rdram, ctx, hud.health_image[0]);
    release_image(rdram, ctx, hud.health_image[1]);
}

void velm_hud_portrait_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_hud_state hud{mem};
    for (std::int32_t c = 0; c < kHudPortraitCharacters; ++c) {
        for (std::int32_t e = 0; e < kHudPortraitsPerCharacter; ++e) {
            const std::uint32_t entry = static_cast<std::uint32_t>(kHudPortraitsPerCharacter * c + e);
            load(rdram, ctx, hud.portrait[c].image[e], mem.u16(kHudPortraitItems + 2 * entry));
        }
    }
}

void velm_hud_portrait_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t c = 0; c < kHudPortraitCharacters; ++c) {
        for (std::int32_t e = 0; e < kHudPortraitsPerCharacter; ++e) {
            release_image(rdram, ctx, hud.portrait[c].image[e]);
        }
    }
}

void velm_hud_item_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_hud_state hud{mem};
    for (std::int32_t k = 0; k < kHudItemIcons; ++k) {
        load(rdram, ctx, hud.item_icon[k + 1], mem.u16(kHudItemIconItems + 2 * static_cast<std::uint32_t>(k)));
    }
}

void velm_hud_item_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t k = 0; k < kHudItemIcons; ++k) {
        release_image(rdram, ctx, hud.item_icon[k + 1]);
    }
}

void velm_hud_clock_init(std::uint8_t* rdram, guest_context*) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t i = 0; i < kHudClockGlyphs; ++i) {
        hud.clock_glyph[i] = kHudNothing;
    }
}

void velm_hud_init(std::uint8_t* rdram, guest_context* ctx) {
    for (const guest_func step : {velm_hud_digits_load, velm_hud_portrait_load, velm_hud_item_load, velm_hud_clock_init,
                                  velm_hud_health_load, velm_hud_gauge_load, velm_hud_hazard_load}) {
        GuestCall{rdram, ctx}.call(step);
    }
}

void velm_hud_release(std::uint8_t* rdram, guest_context* ctx) {
    for (const guest_func step : {velm_hud_digits_release, velm_hud_portrait_release, velm_hud_item_release,
                                  velm_hud_health_release, velm_hud_gauge_release, velm_hud_hazard_release}) {
        GuestCall{rdram, ctx}.call(step);
    }
}
