// The HUD's per-tick values and its drawing. Health counts half-cells, two points a full cell; the
// ten half-cell bytes bound what the HUD can show, so health and maximum are shown up to 10. The
// current character and item a save brings in are put in range when the save is restored; the
// health, bound by the character record of this overlay's data, is read through the game state's
// checked reader, which puts an out-of-range value back to the character's maximum.
#include "game/section03/hud.h"

#include "game/section03/player_items.h"

#include "game/section00/display_list.h"
#include "game/section00/image_draw.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <algorithm>
#include <cstdint>

using namespace game::section03;
namespace gbi = game::section00::gbi;
using game::section00::dl_append;

namespace {

constexpr std::uint32_t kBarTop = 211;
constexpr std::uint32_t kBarBottom = 217;
// Blue at half opacity.
constexpr std::uint32_t kBarColour = 0x0000FF80;
constexpr std::uint32_t kEmptyHalfAlpha = 64;

constexpr std::int16_t kHazardDigitEnd = 200;
constexpr std::int16_t kHazardSecond = 20;
constexpr std::int16_t kHazardBandTicks = 200;

// Portraits by the player's state: the item-use states, the hit states and the float start, the
// defeat states; and the health below which the character looks hurt.
constexpr std::int32_t kFirstItemUseState = 17;
constexpr std::int32_t kLastItemUseState = 30;
constexpr std::int32_t kFirstHitState = 32;
constexpr std::int32_t kLastHitState = 49;
constexpr std::int32_t kFirstDefeatState = 50;
constexpr std::int32_t kLastDefeatState = 56;
constexpr std::int8_t kHurtHealth = 3;
enum Portrait : std::int32_t { kPortraitNormal = 0, kPortraitHurt = 3, kPortraitItemUse = 4, kPortraitHit = 5 };

constexpr std::int32_t kClockTicksPerMinute = 1200;
constexpr std::int32_t kClockTicksPerSecond = 20;
constexpr std::int32_t kClockWrap = 12000;

bool item_charges(const GuestMemory& mem, std::int32_t item) {
    return velm_player_item_entry{mem, item}.trigger == velm_player_item_entry::kCharge;
}

std::int8_t current_health(const GuestMemory& mem) {
    return game::section01::health_checked(mem, character_in_play(mem));
}

std::int8_t current_maximum_health(const GuestMemory& mem) {
    return game::section01::velm_character_record{mem, character_in_play(mem)}.maximum_health;
}

// One HUD image at scale 1 from its asset's image block.
void draw_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t image, float x, float y, std::int32_t width,
                std::int32_t height) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = game::section00::asset_records(mem)[static_cast<std::uint16_t>(image)].data;
    const std::uint32_t pixels = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
    const std::uint32_t palette = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(width)
        .arg(height)
        .arg_float_bits(1.0f)
        .arg_float_bits(1.0f)
        .arg(pixels)
        .arg(palette)
        .arg(0u)
        .call(velm_draw_image);
}

void world_state_a(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_dl_call_world_state_a); }

// Each element sits in a layer of its own that the widescreen layout anchors to a screen edge.
class HudLayer {
public:
    HudLayer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) : rdram_(rdram), ctx_(ctx), kind_(kind) {
        velm_native_widescreen_layer_begin(rdram_, ctx_, kind_);
    }
    ~HudLayer() { velm_native_widescreen_layer_end(rdram_, ctx_, kind_); }
    HudLayer(const HudLayer&) = delete;
    HudLayer& operator=(const HudLayer&) = delete;

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    std::uint32_t kind_;
};

std::int32_t portrait_for(const GuestMemory& mem) {
    std::int32_t image = current_health(mem) < kHurtHealth ? kPortraitHurt : kPortraitNormal;
    const std::int32_t state = player_object(mem).state;
    if (state >= kFirstItemUseState && state <= kLastItemUseState) {
        image = kPortraitItemUse;
    } else if (state >= kFirstHitState && state <= kLastHitState) {
        image = kPortraitHit;
    } else if (state >= kFirstDefeatState && state <= kLastDefeatState) {
        image = kPortraitHurt;
    }
    return image;
}

}  // namespace

void velm_dl_set_prim_white_alpha(std::uint8_t* rdram, guest_context* ctx) {
    dl_append(GuestMemory{rdram}, gbi::kSetPrimColor, 0xFFFFFF00u | (GuestArgs{rdram, ctx}.u32(0) & 0xFFu));
}

void velm_hud_health_update(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_hud_state hud{mem};
    const std::int32_t health = std::min<std::int32_t>(current_health(mem), kHudHealthCells);
    const std::int32_t maximum = std::min<std::int32_t>(current_maximum_health(mem), kHudHealthCells);
    std::int32_t i = 0;
    if (health > 0) {
        hud.health_cell[0] = kHudCellFullLeft;
        for (i = 1; i < health; ++i) {
            hud.health_cell[i] = static_cast<std::int8_t>(i & 1);
        }
    }
    for (; i < maximum; ++i) {
        hud.health_cell[i] = static_cast<std::int8_t>(kHudCellEmptyLeft + (i & 1));
    }
    for (; i < kHudHealthCells; ++i) {
        hud.health_cell[i] = kHudNothing;
    }
}

// The bar keeps its length while the current item does not charge.
void velm_hud_gauge_update(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    if (!item_charges(mem, current_item(mem))) {
        return;
    }
    const auto charge = static_cast<float>(mem.s32(velm_player_globals::kCharge));
    velm_hud_state{mem}.charge_bar =
        static_cast<std::int16_t>(guest_trunc_w(static_cast<double>(charge) * kChargeBarLongest / kChargeFull));
}

void velm_hud_hazard_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t t = player_params(mem).hazard_countdown;
    if (t == 0) {
        return;
    }
    const velm_hud_state hud{mem};
    if (t >= kHazardDigitEnd) {
        hud.hazard_digit = kHudNothing;
        return;
    }
    hud.hazard_digit = static_cast<std::int8_t>(guest_quotient(t - 1, kHazardSecond));
    if (guest_remainder(t, kHazardSecond) == 0) {
        GuestCall{rdram, ctx}.arg(kHazardTickSound).arg(0u).call(velm_sound_play_effect);
    }
}

void velm_hud_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_hud_health_update);
    GuestCall{rdram, ctx}.call(velm_hud_gauge_update);
    GuestCall{rdram, ctx}.call(velm_hud_hazard_update);
}

void velm_s3_801CA828(std::uint8_t* rdram, guest_context* ctx) {
    const HudLayer layer{rdram, ctx, kHudLeftEdgeLayer};
    const GuestMemory mem{rdram};
    const std::int32_t character = character_in_play(mem);
    const std::int16_t image = velm_hud_state{mem}.portrait[character].image[portrait_for(mem)];
    world_state_a(rdram, ctx);
    draw_image(rdram, ctx, image, 24.0f, 16.0f, 32, 32);
}

void velm_hud_item_draw(std::uint8_t* rdram, guest_context* ctx) {
    const HudLayer layer{rdram, ctx, kHudRightEdgeLayer};
    const GuestMemory mem{rdram};
    const std::int32_t item = current_item(mem);
    if (item == 0) {
        return;
    }
    world_state_a(rdram, ctx);
    draw_image(rdram, ctx, velm_hud_state{mem}.item_icon[item], 264.0f, 198.0f, 24, 24);
}

void velm_hud_health_draw(std::uint8_t* rdram, guest_context* ctx) {
    const HudLayer layer{rdram, ctx, kHudLeftEdgeLayer};
    const GuestMemory mem{rdram};
    const velm_hud_state hud{mem};
    std::int32_t x = 60;
    for (std::int32_t i = 0; i < kHudHealthCells; ++i) {
        const std::int8_t cell = hud.health_cell[i];
        if (cell != kHudNothing) {
            if ((cell & kHudCellEmptyLeft) != 0) {
                GuestCall{rdram, ctx}.call(velm_dl_call_world_state_b);
                GuestCall{rdram, ctx}.arg(kEmptyHalfAlpha).call(velm_dl_set_prim_white_alpha);
            } else {
                world_state_a(rdram, ctx);
            }
            draw_image(rdram, ctx, hud.health_image[cell & 1], static_cast<float>(x), 24.0f, 8, 16);
        }
        // The two halves of a cell touch; cells stand 18 pixels apart.
        x += (i & 1) == 0 ? 8 : 10;
    }
}

void velm_hud_gauge_draw(std::uint8_t* rdram, guest_context* ctx) {
    const HudLayer layer{rdram, ctx, kHudRightEdgeLayer};
    const GuestMemory mem{rdram};
    if (!item_charges(mem, current_item(mem))) {
        return;
    }
    const velm_hud_state hud{mem};
    world_state_a(rdram, ctx);
    draw_image(rdram, ctx, hud.gauge_image, 184.0f, 208.0f, 72, 12);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    dl_append(mem, gbi::kSetPrimColor, kBarColour);
    const auto right = static_cast<std::uint32_t>(std::int32_t{hud.charge_bar} + kChargeBarLeft);
    std::uint32_t bottom_right = gbi::kFillRect | gbi::rectangle_corner(right, kBarBottom);
    {
        // Between ticks the native frame may move the bar's right edge on by the elapsed time.
        NativeHookSite site{ctx};
        site.a0 = bottom_right;
        velm_native_hud_gauge_edge(rdram, ctx);
        bottom_right = site.a0;
    }
    dl_append(mem, bottom_right, gbi::rectangle_corner(kChargeBarLeft, kBarTop));
}

void velm_hud_hazard_draw(std::uint8_t* rdram, guest_context* ctx) {
    const HudLayer layer{rdram, ctx, kHudRightEdgeLayer};
    const GuestMemory mem{rdram};
    const std::int16_t t = player_params(mem).hazard_countdown;
    if (t == 0) {
        return;
    }
    const velm_hud_state hud{mem};
    world_state_a(rdram, ctx);
    const std::int8_t digit = hud.hazard_digit;
    if (digit != kHudNothing) {
        draw_image(rdram, ctx, hud.digit_image[digit], 288.0f, 40.0f, 16, 16);
    }
    const std::int32_t band = guest_quotient(t - 1, kHazardBandTicks) + 1;
    const velm_hud_hazard_band pair{mem,
                                    kHudHazardBands + velm_hud_hazard_band::kSize * static_cast<std::uint32_t>(band)};
    draw_image(rdram, ctx, hud.hazard_image[pair.left], 256.0f, 24.0f, 16, 32);
    draw_image(rdram, ctx, hud.hazard_image[pair.right], 272.0f, 24.0f, 16, 32);
}

void velm_hud_draw(std::uint8_t* rdram, guest_context* ctx) {
    for (const guest_func element :
         {velm_s3_801CA828, velm_hud_item_draw, velm_hud_health_draw, velm_hud_gauge_draw, velm_hud_hazard_draw}) {
        GuestCall{rdram, ctx}.call(element);
    }
}

void velm_hud_clock_update(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_hud_state hud{mem};
    const std::int32_t v = mem.s32(kHudClockCounter);
    hud.clock_glyph[0] = static_cast<std::int8_t>(guest_quotient(v, kClockTicksPerMinute));
    hud.clock_glyph[1] = kHudClockSeparator;
    const std::int32_t seconds = guest_quotient(guest_remainder(v, kClockTicksPerMinute), kClockTicksPerSecond);
    hud.clock_glyph[2] = static_cast<std::int8_t>(guest_quotient(seconds, 10));
    hud.clock_glyph[3] = static_cast<std::int8_t>(guest_remainder(seconds, 10));
    mem.set_s32(kHudClockCounter, v + 1 >= kClockWrap ? 0 : v + 1);
}

void velm_hud_clock_draw(std::uint8_t* rdram, guest_context* ctx) {
    const velm_hud_state hud{GuestMemory{rdram}};
    for (std::int32_t i = 0; i < kHudClockGlyphs; ++i) {
        const std::int8_t glyph = hud.clock_glyph[i];
        if (glyph != kHudNothing) {
            draw_image(rdram, ctx, hud.digit_image[glyph], static_cast<float>(234 + 16 * i), 24.0f, 16, 16);
        }
    }
}
