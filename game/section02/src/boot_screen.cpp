// The boot screen: the first screen after power-on, which fades the logo in, keeps it for three
// seconds and fades to white into the world. Without controller 1 it shows a notice and stays.
#include "game/section02/boot_screen.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/render_state.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/menu_frame.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/menu_screens.h"

using namespace game::section02;
namespace s0 = game::section00;

namespace boot_screen {

constexpr std::uint32_t kModeWorld = 1;
constexpr std::uint32_t kModeTextPage = 90;
// The area the world enters from the boot screen.
constexpr std::int16_t kBootArea = 376;
constexpr std::uint8_t kControllerOne = 0x01;

// The notice's window: style 1 from (40, 88) to (280, 140), its lines from (52, 96) 12 pixels apart.
constexpr std::uint32_t kNoticeStyle = 1;
constexpr std::uint32_t kNoticeLeft = 40;
constexpr std::uint32_t kNoticeTop = 88;
constexpr std::uint32_t kNoticeRight = 280;
constexpr std::uint32_t kNoticeBottom = 140;
constexpr std::uint32_t kNoticeTextX = 52;
constexpr std::uint32_t kNoticeTextY[3] = {96, 108, 120};

}  // namespace boot_screen

void velm_boot_screen_leave(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_fade_close(rdram, ctx, 255, 255, 255);
    mem.set_s32(kBootLeaveCountdown, kLeaveTicks);
    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 1) {
        GuestCall{rdram, ctx}.arg(boot_screen::kModeTextPage).arg(1u).call(velm_game_mode_set);
    } else if (argument == 2) {
        GuestCall{rdram, ctx}.arg(0u).call_at(game::section01::fn::velm_game_state_init);
        s0::velm_game_state state{mem};
        state.current_area_number = boot_screen::kBootArea;
        state.continue_game = 0;
        state.demo = 0;
        GuestCall{rdram, ctx}.arg(boot_screen::kModeWorld).arg(2u).call(velm_game_mode_set);
    }
}

void velm_boot_screen_draw_notice(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}
        .arg(boot_screen::kNoticeStyle)
        .arg(boot_screen::kNoticeLeft)
        .arg(boot_screen::kNoticeTop)
        .arg(boot_screen::kNoticeRight)
        .arg(boot_screen::kNoticeBottom)
        .call_at(game::section01::fn::velm_window_draw_frame);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    for (unsigned line = 0; line < 3; ++line) {
        GuestCall{rdram, ctx}
            .arg(kBootNoticeLines[line])
            .arg(boot_screen::kNoticeTextX)
            .arg(boot_screen::kNoticeTextY[line])
            .call_at(game::section01::fn::velm_text_draw_string);
    }
}

void velm_boot_screen_load_logo(std::uint8_t* rdram, guest_context* ctx) {
    const auto handle =
        static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(0u).arg(kBootLogoItem).call(velm_load_rom_item).v0());
    GuestMemory{rdram}.set_s32(kBootLogoHandle, handle);
}

void velm_boot_screen_draw_logo(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const MenuImageHeader logo = menu_image_header(rdram, ctx, static_cast<std::int16_t>(mem.s32(kBootLogoHandle)));
    // Centred as unsigned words: a logo wider than the screen lands far to the right, as on the console.
    const float x = static_cast<float>((kScreenWidth - logo.width) >> 1);
    const float y = static_cast<float>((kScreenHeight - logo.height) >> 1);
    menu_draw_image_with(rdram, ctx, logo, x, y, 0);
}

void velm_boot_screen_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_common_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    mem.set_s32(kBootLeaveCountdown, 0);
    GuestCall{rdram, ctx}.call(velm_boot_screen_load_logo);
    mem.set_s32(kBootLogoTimer, kBootLogoTicks);
}

void velm_s2_menu_801C0050(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_boot_screen_setup);
}

void velm_boot_screen_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (!menu_leave_countdown_step(rdram, ctx, kBootLeaveCountdown, false) || mem.s32(kBootNoController) != 0) {
        return;
    }
    const std::int32_t timer = mem.s32(kBootLogoTimer);
    if (timer != 0) {
        mem.set_s32(kBootLogoTimer, timer - 1);
        if (timer - 1 == 0) {
            GuestCall{rdram, ctx}.call(velm_boot_screen_leave);
        }
    }
}

void velm_boot_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    if (GuestMemory{rdram}.s32(kBootNoController) != 0) {
        GuestCall{rdram, ctx}.call(velm_boot_screen_draw_notice);
    } else {
        GuestCall{rdram, ctx}.call(velm_boot_screen_draw_logo);
    }
}

void velm_boot_screen_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_scene_begin(rdram, ctx, false);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_open(rdram, ctx, 0, 0, 0);
    GuestCall{rdram, ctx}
        .arg(fn::velm_boot_screen_update)
        .arg(fn::velm_boot_screen_draw)
        .arg(0u)
        .call(velm_process_install);
    menu_scene_heap_over_free_ram(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_s2_menu_801C0050);
    const bool connected = (mem.u8(s0::kPadPresentMask) & boot_screen::kControllerOne) != 0;
    mem.set_s32(kBootNoController, connected ? 0 : 1);
    velm_native_mark_scene_image(rdram);
}
