// Section 29's score display and penalty numbers. The score shows up to three digits from the
// small strips, the last gain one digit from the medium strips while its frames last; negative
// numbers take the first strip of each pair and the sign image to their left.
#include "game/section29/score_display.h"

#include "game/section00/game_modes.h"
#include "game/section00/point_tables.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/service_wrappers.h"
#include "game/section20/minigame_objects.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section25/minigame_draw_object.h"
#include "game/section29/addresses.h"
#include "game/section29/setup.h"
#include "game/throwing_twins/twin_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdlib>

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section29;

namespace section29_score_display {

constexpr std::uint32_t kRomTable = 0;
constexpr std::uint32_t kSignItem = 2968;
constexpr std::uint32_t kLabelItem = 2967;
constexpr std::uint32_t kFirstNumberItem = 2949;
constexpr std::uint32_t kPenaltyCount = 3;
constexpr std::int32_t kPlayPhase = 2;
constexpr std::int16_t kNumbersShownFrom = 40;
constexpr std::uint32_t kSignSide = 16;
constexpr float kScoreSignGap = 12.0f;
constexpr float kGainSignGap = 10.0f;
constexpr std::uint32_t kLabelWidth = 88;
constexpr std::uint32_t kLabelHeight = 12;
struct Rect {
    std::uint32_t x0, y0, x1, y1, alpha;
};
constexpr Rect kNumbersBack{100, 50, 220, 130, 200};

struct Place {
    float x, y;
};
Place place_at(const GuestMemory& mem, std::uint32_t address) {
    const game::section00::velm_screen_point32 point{mem, address};
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

void draw_digit(std::uint8_t* rdram, guest_context* ctx, guest_func strip, Place at, std::int32_t cell) {
    GuestCall{rdram, ctx}
        .f12(at.x)
        .f14(at.y)
        .arg_float_bits(1.0f)
        .arg_float_bits(1.0f)
        .arg(static_cast<std::uint32_t>(cell))
        .call(strip);
}

std::uint32_t load_asset(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(kRomTable).arg(item).call(velm_load_rom_item).v0();
}

}  // namespace section29_score_display

using namespace section29_score_display;

void velm_s29_score_images_load(std::uint8_t* rdram, guest_context* ctx) {
    for (const guest_func load : {velm_minigame_small_digits_load, velm_minigame_small_digits2_load,
                                  velm_minigame_medium_digits_load, velm_minigame_medium_digits2_load}) {
        GuestCall{rdram, ctx}.call(load);
    }
    GuestMemory{rdram}.set_u32(kSignImage, load_asset(rdram, ctx, kSignItem));
}

void velm_s29_score_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kPhase) < kPlayPhase) {
        return;
    }
    const std::uint32_t p = game::twin_throwing::player_argument(rdram, ctx);
    const velm_s29_player_record player{mem, player_address(p)};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const std::uint32_t sign = mem.u32(kSignImage);
    const auto draw_sign = [&](Place at) {
        s20::draw_asset_picture(rdram, ctx, sign, at.x, at.y, kSignSide, kSignSide);
    };

    const std::int32_t score = player.score;
    const std::int32_t m = std::abs(score);
    const guest_func strip = score < 0 ? velm_minigame_small_digits_draw : velm_minigame_small_digits2_draw;
    const std::uint32_t digits = kScoreDigitPlaces + 24 * p;
    const Place hundreds = place_at(mem, digits);
    const Place tens = place_at(mem, digits + 8);
    const Place units = place_at(mem, digits + 16);
    draw_digit(rdram, ctx, strip, units, m % 10);
    if (m / 10 > 0) {
        draw_digit(rdram, ctx, strip, tens, (m % 100) / 10);
    }
    if (m / 100 > 0) {
        draw_digit(rdram, ctx, strip, hundreds, m / 100);
    }
    if (score < 0) {
        const Place leading = m < 10 ? units : m < 100 ? tens : hundreds;
        draw_sign({leading.x - kScoreSignGap, leading.y});
    }

    if (player.gain_frames > 0) {
        const std::int32_t gain = player.last_gain;
        const Place at = place_at(mem, kGainDigitPlaces + 8 * p);
        if (gain > 0) {
            draw_digit(rdram, ctx, velm_minigame_medium_digits2_draw, at, gain);
        } else {
            draw_digit(rdram, ctx, velm_minigame_medium_digits_draw, at, -gain);
        }
        if (gain < 0) {
            draw_sign({at.x - kGainSignGap, at.y});
        }
    }
    if (player.gain_flag != 0) {
        player.gain_flag = 0;
    }
}

void velm_s29_penalty_objects_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_s29_penalty_numbers_pick);
    for (std::uint32_t n = 0; n < kPenaltyCount; ++n) {
        const std::uint32_t record = s0::objects::record(kFirstPenaltyRecord + n);
        const std::int32_t number = mem.s16(kPenaltyNumbers + 2 * n);
        s20::one_model_object(rdram, ctx, record, kFirstNumberItem + static_cast<std::uint32_t>(number));
        const s0::velm_object_record object{mem, record};
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            object.position(axis) = static_cast<float>(mem.s32(kPenaltyObjectPlaces + 12 * n + 4 * axis));
        }
    }
    mem.set_u32(kLabelImage, load_asset(rdram, ctx, kLabelItem));
}

// Shown in the last 40 frames of the walk-in: a dark panel, its label and the three numbers.
void velm_s29_penalty_numbers_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kPhase) != 0 || mem.s16(kPhaseCounter) > kNumbersShownFrom) {
        return;
    }
    GuestCall{rdram, ctx}
        .arg(kNumbersBack.x0)
        .arg(kNumbersBack.y0)
        .arg(kNumbersBack.x1)
        .arg(kNumbersBack.y1)
        .arg(kNumbersBack.alpha)
        .call(velm_draw_filled_rect);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const Place label = place_at(mem, kLabelPlace);
    s20::draw_asset_picture(rdram, ctx, mem.u32(kLabelImage), label.x, label.y, kLabelWidth, kLabelHeight);
    for (std::uint32_t n = 0; n < kPenaltyCount; ++n) {
        const std::uint32_t record = s0::objects::record(kFirstPenaltyRecord + n);
        if (s0::velm_object_record{mem, record}.state == 0) {
            return;
        }
        GuestCall{rdram, ctx}.arg(record).arg(0u).call(velm_minigame_draw_object);
    }
}
