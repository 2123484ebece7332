#include "pc_menu_leg.h"

#include "pc_menu_state.h"
#include "road_pad.h"
#include "road_wait.h"
#include "window_keys.h"
#include "window_picture.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>

namespace road_test {

namespace {

// ImGui's dark style's navigation colour (0.26, 0.59, 0.98) and the menu's buttons' (0.08, 0.38,
// 0.56), each channel as ImGui makes it a byte: v x 255 + 0.5, truncated.
constexpr std::uint32_t kCursorColour = 0x4296FA;
constexpr std::uint32_t kButtonColour = 0x14618F;
// The menu's window in a 320 x 240 one: 760 x 500 at the scale 240 / 720, centred, from (33.3,
// 36.7) to (286.7, 203.3); its pixels, edges included.
constexpr PixelBox kMenuWindow{33, 36, 286, 203};
constexpr std::array<const char*, 5> kTabs{"Game", "Graphics", "Audio", "Controls", "Cheats"};
// More stops than any tab has controls.
constexpr int kMostStops = 60;

bool inside(const PixelBox& box, const PixelBox& bounds) {
    return box.left >= bounds.left && box.top >= bounds.top && box.right <= bounds.right && box.bottom <= bounds.bottom;
}

// A pixel of the cursor's frame: its colour, or that colour over the menu's dark ones where the
// frame's line covers the pixel in part. No other part of the menu is as blue.
bool of_the_frame(std::uint32_t pixel) {
    const int red = static_cast<int>(pixel >> 16 & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return blue >= 170 && blue - red >= 110;
}

// The frame's pixels along a row of its box.
int row_count(const WindowPicture& picture, const PixelBox& box, int y) {
    int count = 0;
    for (int x = box.left; x <= box.right; ++x) {
        count += of_the_frame(picture.at(x, y)) ? 1 : 0;
    }
    return count;
}

// What the player does on the menu, by pad or by keyboard.
enum class Move { Up, Down, Left, Right, Choose };

void hold_on_the_pad(Move move, bool down) {
    constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                     SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                     SDL_CONTROLLER_BUTTON_A};
    g_pad->set(kButtons[static_cast<int>(move)], down);
}

void hold_on_the_keyboard(Move move, bool down) {
    constexpr unsigned long kKeys[] = {XK_Up, XK_Down, XK_Left, XK_Right, XK_space};
    send_key(kKeys[static_cast<int>(move)], down);
}

using Hold = void (*)(Move, bool);

struct Stop {
    std::uint32_t item = 0;          // the item the menu's cursor is on, as its drawing pass recorded
    std::optional<PixelBox> cursor;  // the frame's box; none when the window shows no cursor
    std::optional<PixelBox> buttons;
    std::string problem;  // empty when the frame is whole inside the menu's window
};

// The window as it is now. The box of the pixels of the cursor's own colour is where its frame is;
// the frame shows when the box's top or bottom row is a line of it, at least half the box wide (a
// widget drawn after the cursor's item, the tab bar's line under the tabs, may cover the other).
// Whether the frame is cut at an edge of the part that scrolls is for the menu's own tests, which
// know where that edge is.
Stop look() {
    const WindowPicture picture = read_program_window();
    Stop stop;
    if (!picture.failure.empty()) {
        stop.problem = picture.failure;
        return stop;
    }
    if (const auto found = picture.box_by_colour.find(kButtonColour); found != picture.box_by_colour.end()) {
        stop.buttons = found->second;
    }
    const auto found = picture.box_by_colour.find(kCursorColour);
    if (found == picture.box_by_colour.end()) {
        stop.problem = "no cursor";
        return stop;
    }
    const PixelBox box = found->second;
    stop.cursor = box;
    const int width = box.right - box.left + 1;
    if (!inside(box, kMenuWindow)) {
        stop.problem = "cursor outside the menu";
    } else if (row_count(picture, box, box.top) * 2 < width && row_count(picture, box, box.bottom) * 2 < width) {
        stop.problem = "cursor's frame not shown";
    } else if (!stop.buttons || !inside(*stop.buttons, kMenuWindow)) {
        stop.problem = "footer's buttons outside the menu";
    }
    return stop;
}

// The menu's drawing passes, counted as it records its cursor.
Allowance in_drawing_passes(std::uint64_t count) {
    return {[] { return app::menu::navigation_cursor().passes; }, count};
}

// A button pressed until the shell's pass of SDL's input has read it, then let go until it has read
// that too: the menu's input poll takes a press on the pass that first sees it down, and the next
// press is a new one only once a pass has seen this one up. The gate's pulse shows the press to
// ImGui in the menu's next drawing pass, and the cursor's move lands in the pass after it; where
// the cursor then is, is the menu's own record. The window shows that pass some presents later,
// later still on a loaded machine: once the cursor moved, the window is read until it shows the
// frame away from where it was (a picture read sooner shows the last stop, and a press judged by it
// to be missed would be pressed again and move the cursor twice).
Stop press(Hold hold, Move move, const Stop& from) {
    constexpr std::uint64_t kPassesToTakeAPress = 3;
    hold(move, true);
    shell_reads_the_input();
    hold(move, false);
    shell_reads_the_input();
    lets_pass(in_drawing_passes(kPassesToTakeAPress));
    const std::uint32_t item = app::menu::navigation_cursor().item;
    Stop stop;
    if (item == from.item && from.cursor) {
        lets_pass(in_frames(3));
        stop = look();
    } else {
        // The cursor moved, or shows for the first time: ImGui shows it once it is moved.
        const bool shown = becomes(
            [&] {
                stop = look();
                return stop.cursor && stop.cursor != from.cursor;
            },
            in_frames(10 * kFramesPerSecond));
        if (!shown && item != from.item && stop.problem.empty()) {
            stop.problem = "the window never showed the cursor's move";
        }
    }
    stop.item = item;
    return stop;
}

// Presses `button` until the menu's cursor stops where it is (a press the menu did not take is
// pressed again before the cursor counts as at its end), looking at every stop; the problem at the
// first stop that has one, with its number.
std::string move_to_the_end(Hold hold, Move move, Stop& stop) {
    int unchanged = 0;
    for (int stops = 0; stops < kMostStops && unchanged < 3; ++stops) {
        const Stop next = press(hold, move, stop);
        if (!next.problem.empty()) {
            return next.problem + " at stop " + std::to_string(stops);
        }
        unchanged = next.item == stop.item ? unchanged + 1 : 0;
        stop = next;
    }
    return unchanged < 3 ? "no end after " + std::to_string(kMostStops) + " stops" : "";
}

// Presses `button` until the menu's cursor moves (a press the menu did not take is pressed again);
// the problem of the stop it moved to, or that it never moved.
std::string move_once(Hold hold, Move move, Stop& stop) {
    for (int tries = 0; tries < 3; ++tries) {
        const Stop next = press(hold, move, stop);
        if (!next.problem.empty()) {
            return next.problem;
        }
        if (next.item != stop.item) {
            stop = next;
            return "";
        }
    }
    return "the cursor does not move";
}

// From its tab down to the footer, along the footer's buttons, and back up to the tab bar.
std::string walk_the_tab(Hold hold, Stop& stop) {
    if (std::string problem = move_to_the_end(hold, Move::Down, stop); !problem.empty()) {
        return "down: " + problem;
    }
    if (stop.cursor->top < stop.buttons->top - 8) {
        return "down ends above the footer";
    }
    for (const char* button : {"Reset game", "Exit game"}) {
        const PixelBox before = *stop.cursor;
        if (std::string problem = move_once(hold, Move::Right, stop); !problem.empty()) {
            return std::string(button) + ": " + problem;
        }
        if (stop.cursor->left <= before.left) {
            return std::string(button) + ": not to the right";
        }
    }
    if (std::string problem = move_to_the_end(hold, Move::Up, stop); !problem.empty()) {
        return "up: " + problem;
    }
    return "";
}

// On the tab bar: to its first tab, then right to tab `tab`, chosen with A.
std::string choose_the_tab(Hold hold, std::size_t tab, Stop& stop) {
    if (std::string problem = move_to_the_end(hold, Move::Left, stop); !problem.empty()) {
        return "left: " + problem;
    }
    for (std::size_t step = 0; step < tab; ++step) {
        if (std::string problem = move_once(hold, Move::Right, stop); !problem.empty()) {
            return "right: " + problem;
        }
    }
    stop = press(hold, Move::Choose, stop);
    return stop.problem;
}

// Every tab walked by one pair of hands, from the tab bar where the cursor is.
std::vector<std::string> walk_every_tab(const char* by, Hold hold) {
    std::vector<std::string> seen;
    // ImGui shows the cursor once it is moved; on the tab bar, left moves it at most to the first
    // tab. A slow machine's first frames of the menu can let that first press pass unseen, as a
    // player's first press in them would: it is pressed again.
    Stop before;
    before.item = app::menu::navigation_cursor().item;
    Stop stop = press(hold, Move::Left, before);
    for (int tries = 1; tries < 3 && !stop.cursor; ++tries) {
        stop = press(hold, Move::Left, stop);
    }
    for (std::size_t tab = 0; tab < kTabs.size(); ++tab) {
        std::string problem = stop.problem.empty() ? choose_the_tab(hold, tab, stop) : stop.problem;
        problem = problem.empty() ? walk_the_tab(hold, stop) : "its tab: " + problem;
        seen.push_back(std::string(by) + ": " + kTabs[tab] + (problem.empty() ? " walked" : ": " + problem));
        if (!problem.empty()) {
            break;
        }
    }
    return seen;
}

}  // namespace

bool turn_the_pc_menu(bool open) {
    // The menu opens and closes on the shell's pass of SDL's input that sees Back pressed: the
    // button is held until a pass has read it, and let go until one has read that too, for the next
    // press to be a new one. A press the shell did not take (the window without the focus yet) is
    // pressed again, for as long as the program presents frames.
    Allowance allowed = in_frames(10 * kFramesPerSecond);
    bool now_open = app::menu::is_open();
    while (now_open != open && !allowed.used_up()) {
        g_pad->set(SDL_CONTROLLER_BUTTON_BACK, true);
        shell_reads_the_input();
        g_pad->set(SDL_CONTROLLER_BUTTON_BACK, false);
        shell_reads_the_input();
        now_open = app::menu::is_open();
    }
    // A few frames of the menu as it now is before the next press: ImGui takes no navigation in
    // the frame where its window appears.
    lets_pass(in_frames(3));
    return now_open == open;
}

std::vector<std::string> walk_the_pc_menu() {
    std::vector<std::string> seen;
    if (!turn_the_pc_menu(true)) {
        return {"menu never opened"};
    }
    seen.push_back("menu open");
    for (const std::string& step : walk_every_tab("pad", hold_on_the_pad)) {
        seen.push_back(step);
    }
    // A player at the keyboard has the window's focus, which the window takes when clicked.
    if (!focus_program_window()) {
        seen.push_back("the window takes no focus");
    }
    for (const std::string& step : walk_every_tab("keyboard", hold_on_the_keyboard)) {
        seen.push_back(step);
    }
    seen.push_back(turn_the_pc_menu(false) ? "menu closed" : "menu never closed");
    return seen;
}

}  // namespace road_test
