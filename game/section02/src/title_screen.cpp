// The title screen: the title picture, the prompt that fades in and out, the press that leads to
// the file screen and the idle timer that starts one of two demonstrations of the world in turn.
#include "game/section02/title_screen.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/render_state.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/menu_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

using namespace game::section02;
namespace s0 = game::section00;

namespace title_screen {

constexpr std::uint32_t kModeWorld = 1;
constexpr std::uint32_t kModeFileScreen = 32;
constexpr std::uint32_t kModeTextPage = 90;
constexpr std::uint32_t kSoundStart = 227;
constexpr std::uint32_t kTitleMusic = 4;
constexpr std::uint32_t kMusicFade = 48;
constexpr std::uint16_t kStartButtons = osemu::kContButtonA | osemu::kContButtonStart;
// The native UI frame follows the prompt's fade between ticks.
constexpr std::uint32_t kPromptScreenBit = 0x8;
constexpr std::int32_t kPromptAlphaStep = 10;
constexpr std::int32_t kPromptHoldTicks = 8;

// The demonstrations' areas, and the second one's fixed random state.
constexpr std::int16_t kDemoAreaA = 376;
constexpr std::int16_t kDemoAreaB = 169;
constexpr std::uint32_t kRandomState = game::section00::kRandomState;
constexpr std::uint16_t kDemoBRandomState = 4617;
constexpr std::int32_t kDemoBItem = 8;

// The images in drawing order: handle index, position, draw option; the prompt comes last.
struct TitleImage {
    std::uint32_t index;
    float x;
    float y;
    std::uint32_t option;
};
constexpr TitleImage kImages[] = {
    {5, 0.0f, 0.0f, 1}, {1, 52.0f, 40.0f, 0}, {2, 220.0f, 24.0f, 0}, {0, 68.0f, 100.0f, 1}, {4, 24.0f, 204.0f, 0}};
constexpr TitleImage kPrompt = {3, 72.0f, 156.0f, 0};

void set_up_demonstration(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_game_state state{mem};
    if (s0::velm_game_state{mem}.demo_toggle != 0) {
        GuestCall{rdram, ctx}.arg(0u).call_at(game::section01::fn::velm_game_state_init);
        state.current_area_number = kDemoAreaA;
        state.continue_game = 0;
        state.demo = 0;
    } else {
        mem.set_u16(kRandomState, kDemoBRandomState);
        GuestCall{rdram, ctx}.arg(0u).call_at(game::section01::fn::velm_game_state_init);
        state.current_area_number = kDemoAreaB;
        state.demo = 1;
        state.joined(0) = 1;
        state.camera_set_up = 0;
        state.continue_game = 0;
        state.demo_frame_counter = 0;
        mem.set_u16(game::section00::kDemoInputIndex, 0);
        state.current_character = 0;
        state.current_item = kDemoBItem;
    }
    GuestCall{rdram, ctx}.arg(kModeWorld).arg(2u).call(velm_game_mode_set);
    menu_fade_close(rdram, ctx, 255, 255, 255);
    s0::velm_game_state{mem}.demo_toggle = static_cast<std::uint8_t>(s0::velm_game_state{mem}.demo_toggle ^ 1);
}

}  // namespace title_screen

void velm_title_screen_leave(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t choice = GuestArgs{rdram, ctx}.u32(0);
    mem.set_s32(kTitleLeaveCountdown, kLeaveTicks);
    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 1) {
        GuestCall{rdram, ctx}.arg(title_screen::kModeTextPage).arg(1u).call(velm_game_mode_set);
    } else if (argument == 2 || argument == 3) {
        if (choice == 0) {
            GuestCall{rdram, ctx}.arg(title_screen::kModeFileScreen).arg(2u).call(velm_game_mode_set);
            menu_fade_close(rdram, ctx, 0, 0, 0);
        } else if (choice == 1) {
            title_screen::set_up_demonstration(rdram, ctx);
        }
    }
    GuestCall{rdram, ctx}.arg(title_screen::kMusicFade).call(velm_sound_stop_music);
}

void velm_title_screen_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_asset_list(rdram, ctx, kTitleAssetList, kTitleHandles);
}

void velm_title_screen_dl_prompt_state(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, s0::gbi::kCallDisplayList, kTitlePromptStateList);
}

void velm_title_screen_prompt_step(std::uint8_t* rdram, guest_context*) {
    velm_native_ui_mark_screen(rdram, title_screen::kPromptScreenBit);
    const GuestMemory mem{rdram};
    const std::int32_t alpha = mem.s32(kTitlePromptAlpha);
    switch (mem.s32(kTitlePromptPhase)) {
        case kPromptFadingIn:
            mem.set_s32(kTitlePromptAlpha, alpha + title_screen::kPromptAlphaStep);
            if (alpha + title_screen::kPromptAlphaStep >= 256) {
                mem.set_s32(kTitlePromptAlpha, 255);
                mem.set_s32(kTitlePromptPhase, kPromptHolding);
                mem.set_s32(kTitlePromptHold, 0);
            }
            break;
        case kPromptHolding:
            mem.set_s32(kTitlePromptHold, mem.s32(kTitlePromptHold) + 1);
            if (mem.s32(kTitlePromptHold) >= title_screen::kPromptHoldTicks) {
                mem.set_s32(kTitlePromptPhase, kPromptFadingOut);
            }
            break;
        case kPromptFadingOut:
            mem.set_s32(kTitlePromptAlpha, alpha - title_screen::kPromptAlphaStep);
            if (alpha - title_screen::kPromptAlphaStep < 0) {
                mem.set_s32(kTitlePromptAlpha, 0);
                mem.set_s32(kTitlePromptPhase, kPromptFadingIn);
            }
            break;
        default:
            break;
    }
}

void velm_title_screen_draw_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (const title_screen::TitleImage& image : title_screen::kImages) {
        menu_draw_image(rdram, ctx, menu_handle(mem, kTitleHandles, image.index), image.x, image.y, image.option);
    }
    GuestCall{rdram, ctx}.call(velm_title_screen_dl_prompt_state);
    GuestCall{rdram, ctx}.arg(mem.u32(kTitlePromptAlpha) & 0xFF).call(velm_menu_dl_set_prim_white_alpha);
    const title_screen::TitleImage& prompt = title_screen::kPrompt;
    menu_draw_image(rdram, ctx, menu_handle(mem, kTitleHandles, prompt.index), prompt.x, prompt.y, prompt.option);
}

void velm_title_screen_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_window_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    mem.set_s32(kTitleLeaveCountdown, 0);
    mem.set_s32(kTitleIdleTimer, kTitleIdleTicks);
    mem.set_s32(kTitlePromptPhase, kPromptFadingIn);
    mem.set_s32(kTitlePromptAlpha, 0);
    mem.set_s32(kTitlePromptHold, 0);
    GuestCall{rdram, ctx}.call(velm_title_screen_load_assets);
    // The view point the world's camera reads, cleared so a demonstration starts from none.
    mem.set_u32(game::section00::kViewPointZ, 0);
    mem.set_f32(game::section00::kViewPointY, 0.0f);
    mem.set_u32(game::section00::kViewPointX, 0);
}

void velm_s2_menu_801C0B84(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_title_screen_setup);
}

void velm_title_screen_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_pad_tables_clear);
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (menu_leave_countdown_step(rdram, ctx, kTitleLeaveCountdown, false)) {
        if ((mem.u16(s0::kCurrentPadNewlyPressed) & title_screen::kStartButtons) != 0) {
            GuestCall{rdram, ctx}.arg(title_screen::kSoundStart).arg(1u).call(velm_sound_play_effect);
            GuestCall{rdram, ctx}.arg(0u).call(velm_title_screen_leave);
        } else if (const std::int32_t idle = mem.s32(kTitleIdleTimer); idle != 0) {
            mem.set_s32(kTitleIdleTimer, idle - 1);
            if (idle - 1 == 0) {
                GuestCall{rdram, ctx}.arg(1u).call(velm_title_screen_leave);
            }
        }
    }
    GuestCall{rdram, ctx}.call(velm_title_screen_prompt_step);
}

void velm_title_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_title_screen_draw_images);
}

void velm_title_screen_init(std::uint8_t* rdram, guest_context* ctx) {
    menu_scene_begin(rdram, ctx, false);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}
        .arg(fn::velm_title_screen_update)
        .arg(fn::velm_title_screen_draw)
        .arg(0u)
        .call(velm_process_install);
    menu_scene_heap_over_free_ram(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_s2_menu_801C0B84);
    const std::uint32_t c = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == 2 ? 255 : 0;
    menu_fade_open(rdram, ctx, c, c, c);
    GuestCall{rdram, ctx}.arg(title_screen::kTitleMusic).call(velm_sound_play_music);
}
