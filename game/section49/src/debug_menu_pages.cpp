// The debug menu's settings page (2), minigame launcher (3) and menu-mode launcher (5).
#include "game/section49/debug_menu_pages.h"

#include "debug_menu_steps.h"
#include "game/section00/progress_record.h"
#include "game/section49/debug_menu.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

#include <array>

using namespace game::section49;
namespace s0 = game::section00;

namespace debug_menu_pages {

constexpr std::uint32_t kPanelBottom = 200;
constexpr std::uint32_t kMinigamePanelBottom = 216;
constexpr std::int32_t kSettingsRows = 10;
constexpr std::int32_t kMinigameRows = 11;
constexpr std::int32_t kMenuModeRows = 10;

constexpr std::int16_t kHighestArea = 380;
constexpr std::int32_t kHighestStartPoint = 80;
constexpr std::int32_t kHighestCharacter = 5;
constexpr std::int32_t kHighestChoice = 13;
constexpr std::int32_t kHighestLevel = 5;
constexpr std::int32_t kHighestRank = 3;

constexpr std::array<std::uint32_t, kSettingsRows> kSettingsLines{
    0x801B788C, 0x801B7898, 0x801B78AC,       0x801B78B8,       0x801B78C4,
    0x801B78D8, 0,          kEmptyLineFormat, kEmptyLineFormat, 0x801B7920};
constexpr std::uint32_t kDemoOffLine = 0x801B78F0;
constexpr std::uint32_t kDemoOnLine = 0x801B7908;

constexpr std::array<std::uint32_t, kMinigameRows> kMinigameLines{0x801B7958, 0x801B796C, 0x801B798C, 0x801B79B0,
                                                                  0x801B79D0, 0x801B79F4, 0x801B7A10, 0x801B7A2C,
                                                                  0x801B7A48, 0x801B7A64, 0x801B7A80};
// The mode each minigame choice starts; 0 where the choice starts nothing.
constexpr std::array<std::uint32_t, kHighestChoice + 1> kMinigameModes{2, 3, 4, 5, 0, 0, 6, 7, 8, 0, 0, 10, 11, 0};

constexpr std::array<std::uint32_t, kMenuModeRows> kMenuModeLines{0x801B7B48, 0x801B7B58,      0x801B7B64, 0x801B7B6C,
                                                                  0x801B7B78, 0x801B7B84,      0x801B7B9C, 0x801B7BB0,
                                                                  0x801B7BC4, kEmptyLineFormat};
constexpr std::array<std::uint32_t, kMenuModeRows - 1> kMenuModes{30, 34, 31, 32, 33, 35, 36, 37, 38};

struct PageInput {
    bool a;
    bool right;
    bool left;
};

// The page's cursor moved and B tested (it returns to page 0 but does not end the input).
PageInput page_input(GuestMemory mem, std::uint32_t cursor, std::int32_t rows) {
    menu_cursor_step(mem, cursor, rows);
    const std::uint16_t pressed = menu_pressed(mem);
    if ((pressed & osemu::kContButtonB) != 0) {
        mem.set_s32(kMenuPage, kPageMain);
    }
    const std::uint16_t repeated = menu_repeated(mem);
    return {(pressed & osemu::kContButtonA) != 0, (repeated & osemu::kContButtonRight) != 0,
            (repeated & osemu::kContButtonLeft) != 0};
}

// Right raises the value while below `highest`, left lowers it while above 0.
template <typename T>
void step_within(const GuestField<T>& value, const PageInput& in, T highest) {
    const T v = value;
    if (in.right && v < highest) {
        value = static_cast<T>(v + 1);
    } else if (in.left && v > 0) {
        value = static_cast<T>(v - 1);
    }
}

// Right sets a clear switch, left lowers a set one: a value of 2 or more can only be lowered.
void step_switch(const GuestField<std::uint8_t>& value, const PageInput& in) {
    const std::uint8_t v = value;
    if (in.right && v == 0) {
        value = 1;
    } else if (in.left && v != 0) {
        value = static_cast<std::uint8_t>(v - 1);
    }
}

void flip(GuestMemory mem, std::uint32_t word, const PageInput& in) {
    if (in.right || in.left) {
        mem.set_s32(word, mem.s32(word) == 0 ? 1 : 0);
    }
}

void settings_input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const PageInput in = page_input(mem, kPage2Cursor, kSettingsRows);
    const s0::velm_game_state state{mem};
    switch (mem.s32(kPage2Cursor)) {
        case 0:
            if (in.a) {
                GuestCall{rdram, ctx}.arg(1u).arg(3u).call(velm_game_mode_set);
                state.continue_game = 0;
                state.demo = 0;
                state.camera_set_up = static_cast<std::uint8_t>(state.debug_start_point);
                velm_debug_menu_leave(rdram, ctx);
            } else {
                step_within(state.current_area_number, in, kHighestArea);
            }
            break;
        case 1:
            if (in.right) {
                state.alternate_look = 1;
            } else if (in.left) {
                state.alternate_look = 0;
            }
            break;
        case 2:
            step_within(state.debug_start_point, in, kHighestStartPoint);
            break;
        case 3: {
            GuestField<std::int8_t> character{mem, state.current_character.address()};
            step_within(character, in, static_cast<std::int8_t>(kHighestCharacter));
            break;
        }
        case 4:
            step_switch(state.health_lock, in);
            break;
        case 5:
            step_switch(state.surfaces_off, in);
            break;
        case 6:
            step_switch(state.game_byte_15, in);
            break;
        case 9:
            if (in.a) {
                menu_start_mode(rdram, ctx, 20, 1);
            }
            break;
        default:
            break;
    }
}

void settings_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_game_state state{mem};
    menu_page_frame(rdram, ctx, kPanelBottom);
    const std::array<std::uint32_t, kSettingsRows> arguments{
        static_cast<std::uint32_t>(static_cast<std::int32_t>(state.current_area_number)),
        state.alternate_look,
        static_cast<std::uint32_t>(static_cast<std::int32_t>(state.debug_start_point)),
        state.current_character,
        state.health_lock,
        state.surfaces_off,
        0,
        0,
        0,
        0};
    for (std::int32_t row = 0; row < kSettingsRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        std::uint32_t line = kSettingsLines[r];
        if (row == 6) {
            line = state.game_byte_15 == 0 ? kDemoOffLine : kDemoOnLine;
        }
        menu_page_line(rdram, ctx, row, line, arguments[r]);
    }
    menu_page_cursor(rdram, ctx, mem.s32(kPage2Cursor));
}

void start_minigame(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_game_state state{mem};
    for (std::int32_t k = 0; k < 4; ++k) {
        state.minigame_level(k) = mem.s32(kMinigameLevels + 4 * static_cast<std::uint32_t>(k));
        state.minigame_switch(k) = mem.s32(kMinigameSwitches + 4 * static_cast<std::uint32_t>(k));
    }
    state.minigame_flag = mem.s32(kMinigameFlag);
    state.minigame_rank = mem.s32(kMinigameRank);
    const auto choice = static_cast<std::uint32_t>(mem.s32(kMinigameChoice));
    if (choice < kMinigameModes.size() && kMinigameModes[choice] != 0) {
        menu_start_mode(rdram, ctx, kMinigameModes[choice], 1);
    }
}

void minigame_input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const PageInput in = page_input(mem, kPage3Cursor, kMinigameRows);
    const std::int32_t row = mem.s32(kPage3Cursor);
    if (row == 0) {
        step_within(GuestField<std::int32_t>{mem, kMinigameChoice}, in, kHighestChoice);
        if (in.a) {
            start_minigame(rdram, ctx);
        }
    } else if (row <= 4) {
        step_within(GuestField<std::int32_t>{mem, kMinigameLevels + 4 * static_cast<std::uint32_t>(row - 1)}, in,
                    kHighestLevel);
    } else if (row <= 8) {
        flip(mem, kMinigameSwitches + 4 * static_cast<std::uint32_t>(row - 5), in);
    } else if (row == 9) {
        flip(mem, kMinigameFlag, in);
    } else if (row == 10) {
        step_within(GuestField<std::int32_t>{mem, kMinigameRank}, in, kHighestRank);
    }
}

// The setting each of page 3's rows shows.
std::uint32_t minigame_setting(std::int32_t row) {
    if (row == 0) {
        return kMinigameChoice;
    }
    if (row <= 4) {
        return kMinigameLevels + 4 * static_cast<std::uint32_t>(row - 1);
    }
    if (row <= 8) {
        return kMinigameSwitches + 4 * static_cast<std::uint32_t>(row - 5);
    }
    return row == 9 ? kMinigameFlag : kMinigameRank;
}

void minigame_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_page_frame(rdram, ctx, kMinigamePanelBottom);
    for (std::int32_t row = 0; row < kMinigameRows; ++row) {
        menu_page_line(rdram, ctx, row, kMinigameLines[static_cast<std::size_t>(row)], mem.u32(minigame_setting(row)));
    }
    menu_page_cursor(rdram, ctx, mem.s32(kPage3Cursor));
}

void menu_mode_input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const PageInput in = page_input(mem, kPage5Cursor, kMenuModeRows);
    const auto row = static_cast<std::uint32_t>(mem.s32(kPage5Cursor));
    if (!in.a || row >= kMenuModes.size()) {
        return;
    }
    if (row == 0) {
        s0::velm_game_state{mem}.byte_3763 = 0;
    }
    menu_start_mode(rdram, ctx, kMenuModes[row], 1);
}

void menu_mode_draw(std::uint8_t* rdram, guest_context* ctx) {
    menu_page_frame(rdram, ctx, kPanelBottom);
    for (std::int32_t row = 0; row < kMenuModeRows; ++row) {
        menu_page_line(rdram, ctx, row, kMenuModeLines[static_cast<std::size_t>(row)]);
    }
    menu_page_cursor(rdram, ctx, GuestMemory{rdram}.s32(kPage5Cursor));
}

}  // namespace debug_menu_pages

void velm_s49_remaining_801B3E18(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        debug_menu_pages::settings_draw(rdram, ctx);
    } else {
        debug_menu_pages::settings_input(rdram, ctx);
    }
}

void velm_s49_remaining_801B4360(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        debug_menu_pages::minigame_draw(rdram, ctx);
    } else {
        debug_menu_pages::minigame_input(rdram, ctx);
    }
}

void velm_s49_remaining_801B4C18(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        debug_menu_pages::menu_mode_draw(rdram, ctx);
    } else {
        debug_menu_pages::menu_mode_input(rdram, ctx);
    }
}
