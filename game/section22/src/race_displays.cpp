// The race's displays. The place digits grow after a finish; the due button prompt blinks at half
// the tick rate for as long as its press window lasts; meters and prompts of a player who has
// finished or is out fade by 25 on the first frame after each tick. The two per-tick steps are
// recorded code of the update, the loads and drawings plain code of the entry and the draw.
#include "game/section22/race_displays.h"

#include "display_steps.h"
#include "game/section00/point_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section02/menu_frame.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section22/addresses.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

using namespace game::section22;
namespace s0 = game::section00;
namespace s20 = game::section20;

namespace section22_race_displays {

// The place display: a scale counter per player (s16), and its three position tables.
constexpr std::uint32_t kPlaceScale = 0x801C87E8;
constexpr std::uint32_t kCurrentPlaceAt = 0x801C8528;  // s16 x, y
constexpr std::uint32_t kFinalPlaceAt = 0x801C8538;
constexpr std::uint32_t kOutLabelAt = 0x801C8548;
constexpr std::int32_t kScaleRest = 24;
constexpr std::int32_t kScaleFull = 32;
constexpr std::uint32_t kDigitLayer = 18;
constexpr std::uint32_t kLabelLayer = 17;

// The swing meters and markers.
constexpr std::uint32_t kMeterItem = 2808;
constexpr s20::PictureWords kMeter{0x801C8948, 0x801C87E4, 0x801C8988};
constexpr std::uint32_t kMarkerItems = 0x801C8558;   // 2 items of table 0
constexpr std::uint32_t kMarkerAssets = 0x801C8970;  // 2 asset records
constexpr std::uint32_t kMarkerTexels = 0x801C896C;
constexpr std::uint32_t kMarkerPalette = 0x801C8848;
constexpr std::uint32_t kMeterAlpha = 0x801C87C0;  // s32 per player
constexpr std::uint32_t kMeterAt = 0x801C8560;     // s32 x, y
constexpr std::uint32_t kMarkerAt = 0x801C8580;    // s32 x, y
constexpr std::uint32_t kMeterLayer = 19;

// The button prompts.
constexpr std::uint32_t kPromptItems[kCourseCount] = {0x801C85A0, 0x801C85B0};  // 4 items each
constexpr std::uint32_t kPromptAssets = 0x801C8820;
constexpr std::uint32_t kBlinkFlags = 0x801C88B8;  // s32 first, s32 second per player
constexpr std::uint32_t kPromptAlpha = 0x801C88A0;
constexpr std::uint32_t kPromptTexels = 0x801C8918;  // per player and button
constexpr std::uint32_t kPromptPalette = 0x801C8868;
constexpr std::uint32_t kPromptAt = 0x801C85C0;  // s32 x, y per player and button, 16 bytes a player
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kFadeStep = 25;

// The HUD icons.
constexpr std::uint32_t kIconAt = 0x801C8600;  // s16 x, y
constexpr std::uint32_t kIconTexels = 0x801C88F8;
constexpr std::uint32_t kIconPalette = 0x801C8888;
constexpr std::uint32_t kIconSize = 24;
constexpr std::uint32_t kIconLayer = 18;

constexpr std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The texels and palette of asset record `asset` into the two words.
void picture_words(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset, std::uint32_t texels,
                   std::uint32_t palette) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = s20::asset_data(mem, asset);
    mem.set_u32(texels, s20::image_pixels(rdram, ctx, block));
    mem.set_u32(palette, s20::image_palette(rdram, ctx, block));
}

// The fade of a player who has finished or is out, and the translucency it sets.
void fading(std::uint8_t* rdram, guest_context* ctx, std::uint32_t alpha_word, std::int32_t state) {
    const GuestMemory mem{rdram};
    if (state == kRacing) {
        return;
    }
    const std::int32_t alpha = faded(mem, mem.s32(alpha_word), kFadeStep);
    mem.set_s32(alpha_word, alpha);
    GuestCall{rdram, ctx}.arg(u32(alpha) & 0xFF).call(velm_dl_set_prim_alpha_mode);
}

}  // namespace section22_race_displays

// 24 while racing; after the finish or out one more a tick, up to 32.
void velm_s22_place_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_place_update);
    constexpr std::uint32_t routine = fn::velm_s22_place_update;
    constexpr std::uint32_t kLoop = 0x20;
    constexpr std::uint32_t kRise = 0x38;
    constexpr std::uint32_t kStore = 0x54;
    constexpr std::uint32_t kNext = 0x58;
    const Gpr record = address_of(r, reg::v0, kPlayers);
    const Gpr end = r.let(reg::v1, record + static_cast<std::int32_t>(kPlayerSize) * kPlayerCount);
    const Gpr counter = address_of(r, reg::a0, kPlaceScale);
    bool more = true;
    while (more) {
        move_to_block(r, routine, kLoop);
        const Gpr state = r.lw(reg::t6, field(P::kState), record);
        if (!r.branch(state.u32() != 0, kRise)) {
            const Gpr rest = r.li(reg::t7, kScaleRest);
            r.jump(kNext, [&] { r.sh(rest, 0, counter); });
        } else {
            move_to_block(r, routine, kRise);
            const Gpr scale = r.lh(reg::t8, 0, counter);
            const Gpr grown = r.let(reg::t8, scale + 1);
            const bool within = grown.s32() < kScaleFull + 1;
            r.unreported_result(reg::at, within ? 1 : 0);  // slti at, t8, 33
            if (!r.branch(within, kStore)) {
                r.li(reg::t8, kScaleFull);
            }
            move_to_block(r, routine, kStore);
            r.sh(r.gpr(reg::t8), 0, counter);
        }
        move_to_block(r, routine, kNext);
        r.let(reg::a0, counter + 2);
        r.let(reg::v0, record + static_cast<std::int32_t>(kPlayerSize));
        more = r.branch(record.u32() != end.u32(), kLoop);
    }
    r.ret();
}

// Outside the race no prompt blinks; in it the due one toggles every tick.
void velm_s22_prompt_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_prompt_update);
    constexpr std::uint32_t routine = fn::velm_s22_prompt_update;
    constexpr std::uint32_t kClearLoop = 0x20;
    constexpr std::uint32_t kRace = 0x40;
    constexpr std::uint32_t kLoop = 0x60;
    constexpr std::uint32_t kRising = 0xA0;
    constexpr std::uint32_t kSecondDue = 0x88;
    constexpr std::uint32_t kFirstDue = 0xB4;
    constexpr std::uint32_t kNeither = 0xCC;
    constexpr std::uint32_t kNext = 0xD4;
    constexpr std::uint32_t kReturn = 0xF0;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr race = r.li(reg::at, kPhaseRace);
    const Gpr flags = address_of(r, reg::a0, kBlinkFlags);
    if (!r.branch(phase.u32() == race.u32(), kRace)) {
        for (std::int32_t i = 0; i < kPlayerCount; ++i) {
            move_to_block(r, routine, kClearLoop);
            r.sw(zero, 0, flags);
            r.sw(zero, 4, flags);
            r.let(reg::a0, flags + 8);
            const Gpr left = r.unreported_result(reg::at, i + 1 < kPlayerCount ? 1 : 0);
            r.branch(left.u32() != 0, kClearLoop);
        }
        r.jump(kReturn);
    } else {
        move_to_block(r, routine, kRace);
        const Gpr record = address_of(r, reg::v0, kPlayers);
        const Gpr end = r.let(reg::v1, record + static_cast<std::int32_t>(kPlayerSize) * kPlayerCount);
        bool more = true;
        while (more) {
            move_to_block(r, routine, kLoop);
            const Gpr rising = r.lw(reg::t7, field(P::kSwingRising), record);
            const Single v = r.lwc1(4, field(P::kSwing), record);
            const Single centre = r.mtc1(zero, 6);
            // Toggles the flag at `offset` (sltiu t9, t8, 1) after clearing the other one.
            const auto toggle = [&](std::int32_t offset, std::int32_t other) {
                r.sw(zero, other, flags);
                const Gpr flag = r.lw(reg::t8, offset, flags);
                const Gpr toggled = r.unreported_result(reg::t9, flag.u32() == 0 ? 1 : 0);
                r.sw(toggled, offset, flags);
                r.jump(kNext);
            };
            if (!r.branch(rising.u32() != 0, kRising)) {
                r.nop();  // c.lt.s v, 0
                if (r.branch(v.value() < centre.value(), kSecondDue)) {
                    toggle(4, 0);
                } else {
                    r.jump(kNeither);
                }
            } else {
                move_to_block(r, routine, kRising);
                r.nop();  // c.lt.s 0, v
                if (r.branch(centre.value() < v.value(), kFirstDue)) {
                    toggle(0, 4);
                } else {
                    r.jump(kNeither);
                }
            }
            if (r.address() == routine + kNeither) {
                r.sw(zero, 0, flags);
                r.sw(zero, 4, flags);
            }
            move_to_block(r, routine, kNext);
            r.let(reg::a0, flags + 8);
            r.let(reg::v0, record + static_cast<std::int32_t>(kPlayerSize));
            more = r.branch(record.u32() != end.u32(), kLoop);
        }
    }
    move_to_block(r, routine, kReturn);
    r.ret();
}

// Not reached from the update: plain code of the entry and the draw.

void velm_s22_place_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    for (std::uint32_t i = 0; i < u32(kPlayerCount); ++i) {
        const velm_s22_player_record r = player(mem, static_cast<std::int32_t>(i));
        const std::int32_t state = r.state;
        if (state == kRacing) {
            const ScreenPoint at = half_point(mem, kCurrentPlaceAt, i);
            in_layer(rdram, ctx, kDigitLayer, at.x, [&] {
                GuestCall{rdram, ctx}
                    .f12(at.x)
                    .f14(at.y)
                    .arg_float_bits(1.0f)
                    .arg_float_bits(1.0f)
                    .arg(u32(r.place))
                    .call(velm_minigame_medium_digits_draw);
            });
        } else if (state == kOut) {
            const ScreenPoint at = half_point(mem, kOutLabelAt, i);
            in_layer(rdram, ctx, kLabelLayer, at.x, [&] {
                GuestCall{rdram, ctx}.f12(at.x).f14(at.y).call(velm_minigame_draw_label_image);
            });
        } else {
            const std::int32_t s = mem.s16(kPlaceScale + 2 * i);
            const ScreenPoint at = half_point(mem, kFinalPlaceAt, i);
            const float y = at.y - static_cast<float>(s - kScaleRest);
            const float scale = static_cast<float>(s) / 24.0f;
            in_layer(rdram, ctx, kDigitLayer, at.x, [&] {
                GuestCall{rdram, ctx}
                    .f12(at.x)
                    .f14(y)
                    .arg_float_bits(scale)
                    .arg_float_bits(scale)
                    .arg(u32(state))
                    .call(velm_minigame_large_digits2_draw);
            });
        }
    }
}

void velm_s22_swing_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    const GuestMemory mem{rdram};
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        player(mem, i).swing_rising =
            static_cast<std::int32_t>(GuestCall{rdram, ctx}.arg(2u).call(velm_random_below).v0());
        mem.set_s32(kMeterAlpha + 4 * u32(i), kOpaque);
    }
    s20::load_picture(rdram, ctx, kMeterItem, kMeter);
    for (std::uint32_t k = 0; k < 2; ++k) {
        mem.set_u32(kMarkerAssets + 4 * k, s20::load_picture_asset(rdram, ctx, mem.u32(kMarkerItems + 4 * k)));
    }
}

void velm_s22_swing_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    constexpr std::uint32_t kMeterWidth = 80;
    constexpr std::uint32_t kMeterHeight = 10;
    constexpr std::uint32_t kMarkerWidth = 8;
    constexpr std::uint32_t kMarkerHeight = 12;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < u32(kPlayerCount); ++i) {
        const velm_s22_player_record r = player(mem, static_cast<std::int32_t>(i));
        shade(rdram, ctx);
        fading(rdram, ctx, kMeterAlpha + 4 * i, r.state);
        const ScreenPoint meter = word_point(mem, kMeterAt, i);
        in_layer(rdram, ctx, kMeterLayer, meter.x,
                 [&] { s20::draw_picture(rdram, ctx, meter.x, meter.y, kMeterWidth, kMeterHeight, kMeter); });
        // The marker heading back to the centre shows image 1.
        const std::int32_t d = r.swing_rising;
        const float v = r.swing;
        const std::uint32_t image = (d == 0 && v > 0.0f) || (d == 1 && v < 0.0f) ? 1 : 0;
        picture_words(rdram, ctx, mem.u32(kMarkerAssets + 4 * image), kMarkerTexels, kMarkerPalette);
        const ScreenPoint marker = word_point(mem, kMarkerAt, i);
        const float x = marker.x + v;
        in_layer(rdram, ctx, kMeterLayer, x, [&] {
            s20::draw_picture(rdram, ctx, x, marker.y, kMarkerWidth, kMarkerHeight, mem.u32(kMarkerTexels),
                              mem.u32(kMarkerPalette));
        });
    }
}

void velm_s22_prompt_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    const GuestMemory mem{rdram};
    const std::uint32_t items = kPromptItems[mem.s32(kCourse) == 0 ? 0 : 1];
    for (std::uint32_t m = 0; m < 4; ++m) {
        mem.set_u32(kPromptAssets + 4 * m, s20::load_picture_asset(rdram, ctx, mem.u32(items + 4 * m)));
        mem.set_s32(kPromptAlpha + 4 * m, kOpaque);
        mem.set_s32(kBlinkFlags + 8 * m, 0);
        mem.set_s32(kBlinkFlags + 8 * m + 4, 0);
    }
}

void velm_s22_prompt_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    constexpr std::uint32_t kPromptSize = 16;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < u32(kPlayerCount); ++i) {
        shade(rdram, ctx);
        fading(rdram, ctx, kPromptAlpha + 4 * i, player(mem, static_cast<std::int32_t>(i)).state);
        for (std::uint32_t k = 0; k < 2; ++k) {
            // Image 2f + k: lit while its flag is set; a flag is only ever 0 or 1.
            const std::uint32_t lit = mem.s32(kBlinkFlags + 8 * i + 4 * k) != 0 ? 1 : 0;
            const std::uint32_t texels = kPromptTexels + 8 * i + 4 * k;
            const std::uint32_t palette = kPromptPalette + 8 * i + 4 * k;
            picture_words(rdram, ctx, mem.u32(kPromptAssets + 4 * (2 * lit + k)), texels, palette);
            const std::uint32_t entry = kPromptAt + 16 * i + 8 * k;
            const game::section00::velm_screen_point32 point{mem, entry};
            const ScreenPoint at{static_cast<float>(point.x), static_cast<float>(point.y)};
            in_layer(rdram, ctx, kMeterLayer, at.x, [&] {
                s20::draw_picture(rdram, ctx, at.x, at.y, kPromptSize, kPromptSize, mem.u32(texels), mem.u32(palette));
            });
        }
    }
}

// Each player's icon by the phase, its state and its place.
void velm_s22_hud_draw_player_icons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_displays;
    const GuestMemory mem{rdram};
    const bool racing = mem.s32(kPhase) >= kPhaseRace;
    for (std::uint32_t i = 0; i < u32(kPlayerCount); ++i) {
        const velm_s22_player_record r = player(mem, static_cast<std::int32_t>(i));
        const std::int32_t state = r.state;
        std::uint32_t k = 0;
        if (racing) {
            if (state == 1) {
                k = 2;
            } else if (state == 2 || state == 3) {
                k = 3;
            } else if (state != kRacing) {
                k = 1;
            } else {
                const std::int32_t place = r.place;
                k = place == 1 ? 2 : (place == 4 ? 1 : 4);
            }
        }
        shade(rdram, ctx);
        const std::uint32_t asset = mem.u32(kHudImages + 4 * (kHudImagesPerPlayer * i + k));
        picture_words(rdram, ctx, asset, kIconTexels + 4 * i, kIconPalette + 4 * i);
        const ScreenPoint at = half_point(mem, kIconAt, i);
        in_layer(rdram, ctx, kIconLayer, at.x, [&] {
            s20::draw_picture(rdram, ctx, at.x, at.y, kIconSize, kIconSize, mem.u32(kIconTexels + 4 * i),
                              mem.u32(kIconPalette + 4 * i));
        });
    }
}
