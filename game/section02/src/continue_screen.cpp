// The continue screen: the heading's motion, then the panel with the continues left and the
// choice between resuming in the world and giving up for the title.
#include "game/section02/continue_screen.h"

#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/render_state.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section02/heading_items.h"
#include "game/section02/menu_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

#include <algorithm>

using namespace game::section02;
namespace s0 = game::section00;

namespace continue_screen {

constexpr std::uint32_t kModeWorld = 1;
constexpr std::uint32_t kModeTitle = 31;
constexpr std::uint32_t kModeTextPage = 90;
constexpr std::uint32_t kContinueMusic = 18;
constexpr std::uint16_t kConfirmButtons = osemu::kContButtonA | osemu::kContButtonStart;
constexpr std::uint32_t kBackgroundLayer = 13;
constexpr std::int32_t kTickLimit = 0xFFFE;
constexpr std::int32_t kLastBlink = 16;

// Images by their index in the handle table.
constexpr std::uint32_t kImageQuestion = 0;
constexpr std::uint32_t kImageCountOne = 8;
constexpr std::uint32_t kImageCountLabel = 11;
constexpr std::uint32_t kImageGiveUp = 12;
constexpr std::uint32_t kImageResume = 13;
constexpr std::uint32_t kImageBackground = 14;
constexpr std::uint32_t kImageCursor = 15;
// The heading's image of each item: items 3 and 6 show the same one.
constexpr std::uint32_t kItemImages[8] = {1, 2, 3, 4, 5, 6, 4, 7};

// The continues the game state holds, within what a game can have.
// Alias: velm_continue_count_load.
std::int32_t load_continues(GuestMemory mem) {
    return std::clamp<std::int32_t>(static_cast<std::int8_t>(s0::velm_game_state{mem}.menu_byte), 0, kMostContinues);
}

void image(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index, float x, float y) {
    menu_draw_image(rdram, ctx, menu_handle(GuestMemory{rdram}, kContinueHandles, index), x, y, 0);
}

void sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(1u).call(velm_sound_play_effect);
}

// Alias: velm_continue_draw_panel.
void draw_panel(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t continues = mem.s32(kContinuesLeft);
    const std::int32_t t = mem.s32(kContinueTicks);
    const std::int32_t p = mem.s32(kContinuePanelTick);
    if (continues <= 0 || t < p) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const std::int32_t alpha = t <= p + 20 ? (t - p) * 10 + 55 : 255;
    GuestCall{rdram, ctx}.arg(alpha).call(velm_dl_set_prim_alpha_mode);
    image(rdram, ctx, kImageQuestion, 88.0f, 144.0f);
    image(rdram, ctx, kImageResume, 112.0f, 168.0f);
    image(rdram, ctx, kImageGiveUp, 168.0f, 168.0f);
    const std::int16_t frame = mem.s16(kContinueCursorFrames + 2 * mem.u32(kContinueBlink));
    image(rdram, ctx, kImageCursor + static_cast<std::uint32_t>(frame), mem.s32(kContinueChoice) == 0 ? 96.0f : 154.0f,
          168.0f);
    image(rdram, ctx, kImageCountLabel, 184.0f, 200.0f);
    image(rdram, ctx, kImageCountOne - 1 + static_cast<std::uint32_t>(std::min(continues, kMostContinues)), 256.0f,
          200.0f);
}

}  // namespace continue_screen

void velm_continue_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace continue_screen;
    const GuestMemory mem{rdram};
    const bool resume = GuestArgs{rdram, ctx}.u32(0) != 0;
    mem.set_s32(kContinueLeaveCountdown, kLeaveTicks);
    if (GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == 1) {
        menu_fade_close(rdram, ctx, 0, 0, 0);
        GuestCall{rdram, ctx}.arg(kModeTextPage).arg(1u).call(velm_game_mode_set);
    } else {
        if (resume) {
            menu_fade_close(rdram, ctx, 255, 255, 255);
            GuestCall{rdram, ctx}.arg(kModeWorld).arg(2u).call(velm_game_mode_set);
            GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_party_restore_health);
        } else {
            menu_fade_close(rdram, ctx, 0, 0, 0);
            GuestCall{rdram, ctx}.arg(kModeTitle).arg(3u).call(velm_game_mode_set);
        }
        const s0::velm_game_state state{mem};
        state.continue_game = 1;
        state.menu_byte = static_cast<std::uint8_t>(mem.s32(kContinuesLeft));
    }
    GuestCall{rdram, ctx}.arg(0u).call(velm_sound_stop_music);
}

void velm_continue_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_asset_list(rdram, ctx, kContinueAssetList, kContinueHandles);
}

void velm_s2_menu_801BC5E4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0) % velm_menu_item::kCount;
    const velm_menu_item item{mem, n};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const MenuImageHeader header =
        menu_image_header(rdram, ctx, menu_handle(mem, kContinueHandles, continue_screen::kItemImages[n]));
    menu_draw_image_with(rdram, ctx, header, static_cast<float>(guest_trunc_w(static_cast<float>(item.drawn_x))),
                         static_cast<float>(guest_trunc_w(static_cast<float>(item.drawn_y))), 0, item.scale_x,
                         item.scale_y);
}

void velm_continue_draw_background(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    velm_native_widescreen_layer_begin(rdram, ctx, continue_screen::kBackgroundLayer);
    continue_screen::image(rdram, ctx, continue_screen::kImageBackground, 0.0f, 0.0f);
    velm_native_widescreen_layer_end(rdram, ctx, continue_screen::kBackgroundLayer);
}

void velm_continue_input_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace continue_screen;
    const GuestMemory mem{rdram};
    if (mem.s32(kContinueTicks) < mem.s32(kContinuePanelTick)) {
        return;
    }
    const bool confirmed = (mem.u16(s0::kCurrentPadNewlyPressed) & kConfirmButtons) != 0;
    // Alias: velm_continue_count_get.
    const std::int32_t continues = mem.s32(kContinuesLeft);
    if (continues <= 0) {
        if (confirmed) {
            GuestCall{rdram, ctx}.arg(0u).call(velm_continue_leave);
            sound(rdram, ctx, kSoundConfirm);
        }
        return;
    }
    if (!confirmed) {
        const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
        const std::int32_t before = mem.s32(kContinueChoice);
        if ((dpad & osemu::kContButtonRight) != 0) {
            mem.set_s32(kContinueChoice, 1);
        } else if ((dpad & osemu::kContButtonLeft) != 0) {
            mem.set_s32(kContinueChoice, 0);
        }
        if (mem.s32(kContinueChoice) != before) {
            sound(rdram, ctx, kSoundCursor);
        }
        return;
    }
    if (mem.s32(kContinueChoice) == 0) {
        // Alias: velm_continue_count_decrement.
        mem.set_s32(kContinuesLeft, continues - 1);
        GuestCall{rdram, ctx}.arg(1u).call(velm_continue_leave);
    } else {
        GuestCall{rdram, ctx}.arg(0u).call(velm_continue_leave);
    }
    sound(rdram, ctx, kSoundConfirm);
}

void velm_continue_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kContinueLeaveCountdown, 0);
    mem.set_s32(kContinuesLeft, continue_screen::load_continues(mem));
    GuestCall{rdram, ctx}.call(velm_continue_load_assets);
    const std::int32_t kind = mem.s32(kContinuesLeft) > 0 ? kSlideIn : kRise;
    // Alias: velm_menu_item_kind_set.
    mem.set_s32(kHeadingMotionKind, kind);
    for (std::uint32_t n = 0; n < velm_menu_item::kCount; ++n) {
        heading_item_setup(rdram, ctx, kind, n);
    }
    mem.set_s32(kContinueChoice, 0);
    mem.set_s32(kContinueTicks, 0);
    mem.set_s32(kContinueBlink, 0);
}

void velm_continue_setup_entry(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_continue_setup);
}

void velm_continue_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace continue_screen;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.arg(0u).call(velm_dpad_repeat_read);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (menu_leave_countdown_step(rdram, ctx, kContinueLeaveCountdown, true)) {
        GuestCall{rdram, ctx}.call(velm_continue_input_step);
    }
    const std::int32_t kind = mem.s32(kHeadingMotionKind);
    for (std::uint32_t n = 0; n < velm_menu_item::kCount; ++n) {
        heading_item_step(rdram, ctx, kind, n);
    }
    const std::int32_t ticks = mem.s32(kContinueTicks);
    if (ticks <= kTickLimit) {
        mem.set_s32(kContinueTicks, ticks + 1);
    }
    const std::int32_t blink = mem.s32(kContinueBlink);
    mem.set_s32(kContinueBlink, blink > kLastBlink ? 0 : blink + 1);
}

void velm_continue_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_continue_draw_background);
    for (std::uint32_t n = 0; n < velm_menu_item::kCount; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s2_menu_801BC5E4);
    }
    continue_screen::draw_panel(rdram, ctx);
}

void velm_continue_init(std::uint8_t* rdram, guest_context* ctx) {
    menu_scene_begin(rdram, ctx, true);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_open(rdram, ctx, 255, 255, 255);
    GuestCall{rdram, ctx}.arg(fn::velm_continue_update).arg(fn::velm_continue_draw).arg(0u).call(velm_process_install);
    menu_scene_heap_over_free_ram(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_continue_setup_entry);
    GuestCall{rdram, ctx}.arg(continue_screen::kContinueMusic).call(velm_sound_play_music);
}
