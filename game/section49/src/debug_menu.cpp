// The debug menu's entry, processes and page dispatcher, the layout every page shares, the main
// page and page 1.
#include "game/section49/debug_menu.h"

#include "debug_menu_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "game/section49/debug_menu_pages.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

#include <array>

using namespace game::section49;
namespace s0 = game::section00;

namespace debug_menu {

constexpr std::int32_t kMainRows = 10;
constexpr std::int32_t kTestModeRows = 10;
constexpr std::uint32_t kPanelBottom = 200;
constexpr std::uint32_t kMenuMusic = 4;
constexpr float kCameraDistance = 450.0f;

// Row 1 starts the stage map at the stage its value names (1..9), shown by name.
constexpr std::int32_t kLowestStage = 1;
constexpr std::int32_t kHighestStage = 9;
constexpr std::uint32_t kStageNames = 0x801B7350;
constexpr std::uint32_t kMainTitleFormat = 0x801B775C;

constexpr std::array<std::uint32_t, kMainRows> kMainLines{0x801B776C, 0x801B7778, 0x801B7784,       0x801B7790,
                                                          0x801B77A0, 0x801B77AC, kEmptyLineFormat, 0x801B77BC,
                                                          0x801B77C8, 0x801B77D4};
constexpr std::array<std::uint32_t, 5> kTestModeLines{0x801B7818, 0x801B7830, 0x801B7844, 0x801B7854, 0x801B7864};

std::uint32_t main_cursor(GuestMemory mem) { return s0::velm_game_state{mem}.debug_menu_cursor.address(); }

void open_page(GuestMemory mem, bool a, std::int32_t page) {
    if (a) {
        mem.set_s32(kMenuPage, page);
    }
}

void main_page_input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_cursor_step(mem, main_cursor(mem), kMainRows);
    const bool a = (menu_pressed(mem) & osemu::kContButtonA) != 0;
    const std::uint16_t repeated = menu_repeated(mem);
    switch (mem.s32(main_cursor(mem))) {
        case 0:
            if (a) {
                menu_start_mode(rdram, ctx, 34, 2);
            }
            break;
        case 1: {
            const std::int32_t stage = mem.s32(kMainRowValue);
            if (a) {
                GuestCall{rdram, ctx}.arg(30u).arg(2u).call(velm_game_mode_set);
                s0::velm_game_state{mem}.byte_3763 = static_cast<std::uint8_t>(stage);
                velm_debug_menu_leave(rdram, ctx);
            } else if ((repeated & osemu::kContButtonRight) != 0) {
                mem.set_s32(kMainRowValue, stage < kHighestStage ? stage + 1 : stage);
            } else if ((repeated & osemu::kContButtonLeft) != 0) {
                mem.set_s32(kMainRowValue, stage > kLowestStage ? stage - 1 : stage);
            }
            break;
        }
        case 2:
            open_page(mem, a, kPageSettings);
            break;
        case 3:
            open_page(mem, a, kPageMinigames);
            break;
        case 4:
            open_page(mem, a, kPageMenuModes);
            break;
        case 5:
            open_page(mem, a, kPageSoundTest);
            break;
        case 9:
            open_page(mem, a, kPageTestModes);
            break;
        case 7:
            if (a) {
                menu_start_mode(rdram, ctx, 80, 1);
            }
            break;
        case 8:
            if (a) {
                menu_start_mode(rdram, ctx, 91, 1);
            }
            break;
        default:
            break;
    }
}

void main_page_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_page_frame(rdram, ctx, kPanelBottom);
    menu_text(rdram, ctx, 192, 208, kMainTitleFormat);
    for (std::int32_t row = 0; row < kMainRows; ++row) {
        const std::uint32_t name = mem.u32(kStageNames + 4 * static_cast<std::uint32_t>(mem.s32(kMainRowValue)));
        menu_page_line(rdram, ctx, row, kMainLines[static_cast<std::size_t>(row)], row == 1 ? name : 0u);
    }
    menu_page_cursor(rdram, ctx, mem.s32(main_cursor(mem)));
}

void test_mode_page_input(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    menu_cursor_step(mem, kPage1Cursor, kTestModeRows);
    if ((menu_pressed(mem) & osemu::kContButtonB) != 0) {
        mem.set_s32(kMenuPage, kPageMain);
    }
    // Rows 0..4 name modes 92 to 96, whose entries lie where no section answers: requesting one
    // would end the program at the next update, so A does nothing on them.
}

void test_mode_page_draw(std::uint8_t* rdram, guest_context* ctx) {
    menu_page_frame(rdram, ctx, kPanelBottom);
    for (std::int32_t row = 0; row < kTestModeRows; ++row) {
        const auto line = static_cast<std::size_t>(row);
        menu_page_line(rdram, ctx, row, line < kTestModeLines.size() ? kTestModeLines[line] : kEmptyLineFormat);
    }
    menu_page_cursor(rdram, ctx, GuestMemory{rdram}.s32(kPage1Cursor));
}

void reset_state(GuestMemory mem) {
    const s0::velm_game_state state{mem};
    mem.set_s32(kMenuPage, kPageMain);
    mem.set_s32(kMenuLeaveCounter, 0);
    mem.set_s32(kMainRowValue, kLowestStage);
    for (const std::uint32_t cursor : {kPage1Cursor, kPage2Cursor, kPage3Cursor, kPage4Cursor, kPage5Cursor}) {
        mem.set_s32(cursor, 0);
    }
    mem.set_s32(kMinigameChoice, 0);
    for (std::int32_t k = 0; k < 4; ++k) {
        mem.set_s32(kMinigameLevels + 4 * static_cast<std::uint32_t>(k), state.minigame_level(k));
        mem.set_s32(kMinigameSwitches + 4 * static_cast<std::uint32_t>(k), state.minigame_switch(k));
    }
    mem.set_s32(kMinigameFlag, state.minigame_flag);
    mem.set_s32(kMinigameRank, state.minigame_rank);
    sound_test_page_reset(mem);
}

}  // namespace debug_menu

namespace game::section49 {

std::uint16_t menu_repeated(GuestMemory mem) { return mem.u16(s0::kPadRepeatOutput); }
std::uint16_t menu_pressed(GuestMemory mem) { return mem.u16(s0::kPadNewlyPressed); }

void menu_cursor_step(GuestMemory mem, std::uint32_t cursor, std::int32_t rows) {
    const std::uint16_t repeated = menu_repeated(mem);
    std::int32_t row = mem.s32(cursor);
    if ((repeated & osemu::kContButtonUp) != 0) {
        --row;
    } else if ((repeated & osemu::kContButtonDown) != 0) {
        ++row;
    }
    if (row < 0) {
        row = rows - 1;
    } else if (row >= rows) {
        row = 0;
    }
    mem.set_s32(cursor, row);
}

void menu_page_frame(std::uint8_t* rdram, guest_context* ctx, std::uint32_t bottom) {
    GuestCall{rdram, ctx}.arg(16u).arg(24u).arg(304u).arg(bottom).arg(128u).call(velm_draw_filled_rect);
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
}

void menu_text(std::uint8_t* rdram, guest_context* ctx, std::int32_t x, std::int32_t y, std::uint32_t format,
               std::uint32_t first, std::uint32_t second) {
    GuestCall{rdram, ctx}.arg(s0::kTextBuffer).arg(format).arg(first).arg(second).call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(x).arg(y).call(velm_text_draw_buffer);
}

void menu_page_line(std::uint8_t* rdram, guest_context* ctx, std::int32_t row, std::uint32_t format,
                    std::uint32_t first, std::uint32_t second) {
    menu_text(rdram, ctx, 40, 32 + 16 * row, format, first, second);
}

void menu_page_cursor(std::uint8_t* rdram, guest_context* ctx, std::int32_t cursor) {
    menu_text(rdram, ctx, 24, 32 + 16 * cursor, kCursorFormat);
}

}  // namespace game::section49

void velm_s49_remaining_801B3798(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        debug_menu::main_page_draw(rdram, ctx);
    } else {
        debug_menu::main_page_input(rdram, ctx);
    }
}

void velm_s49_remaining_801B3B68(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        debug_menu::test_mode_page_draw(rdram, ctx);
    } else {
        debug_menu::test_mode_page_input(rdram);
    }
}

void velm_s49_remaining_801B4F50(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::array<guest_func, kPageCount> kPages{velm_s49_remaining_801B3798, velm_s49_remaining_801B3B68,
                                                        velm_s49_remaining_801B3E18, velm_s49_remaining_801B4360,
                                                        velm_debug_sound_test_page,  velm_s49_remaining_801B4C18};
    const auto page = GuestMemory{rdram}.u32(kMenuPage);
    if (page < kPages.size()) {
        GuestCall{rdram, ctx}.arg(GuestArgs{rdram, ctx}.u32(0)).call(kPages[page]);
    }
}

void velm_debug_menu_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (test_overlay_leave_step(rdram, ctx, kMenuLeaveCounter)) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_s49_remaining_801B4F50);
    }
    GuestCall{rdram, ctx}.arg(kBackdropRecord).call(velm_debug_backdrop_spin);
    GuestCall{rdram, ctx}.arg(kCamera0).call(velm_camera_orbit_position);
}

void velm_debug_menu_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(0u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(45.0f)
        .arg_float_bits(1.3333334f)
        .arg_float_bits(50.0f)
        .arg_float_bits(20000.0f)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(kCamera0).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    GuestCall{rdram, ctx}.arg(kBackdropRecord).call(velm_debug_backdrop_draw);
    GuestCall{rdram, ctx}.arg(1u).call(velm_s49_remaining_801B4F50);
}

void velm_debug_menu_entry(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    test_overlay_scene_begin(rdram, ctx, fn::velm_debug_menu_update, fn::velm_debug_menu_draw);
    s0::velm_camera{mem, kCamera0}.distance = debug_menu::kCameraDistance;
    GuestCall{rdram, ctx}.arg(kBackdropRecord).call(velm_debug_backdrop_create);
    debug_menu::reset_state(mem);
    GuestCall{rdram, ctx}.arg(debug_menu::kMenuMusic).call(velm_sound_play_music);
}
