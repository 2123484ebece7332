#pragma once
// What the debug menu's pages share: the cursor rule, the page frame and its text lines, the
// mode start that leaves the menu, the input words, and the two routines the menu reaches that
// have no guest address of their own in the function list (the sound test page and the backdrop
// of object record 0, whose code the game keeps beside the pages).

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section49 {

// The pages' input: controller 0's auto-repeated buttons (directions, and A on the sound test
// page) and its new presses.
std::uint16_t menu_repeated(GuestMemory mem);
std::uint16_t menu_pressed(GuestMemory mem);

// Up subtracts one, otherwise down adds one; the cursor wraps within rows 0..rows-1.
void menu_cursor_step(GuestMemory mem, std::uint32_t cursor, std::int32_t rows);

// The translucent panel behind a page's lines, with the text colour set to white.
void menu_page_frame(std::uint8_t* rdram, guest_context* ctx, std::uint32_t bottom);
// Line `row` of a page: the format with up to two arguments, at (40, 32 + 16 row).
void menu_page_line(std::uint8_t* rdram, guest_context* ctx, std::int32_t row, std::uint32_t format,
                    std::uint32_t first = 0, std::uint32_t second = 0);
// Formats into the text buffer and draws it at (x, y).
void menu_text(std::uint8_t* rdram, guest_context* ctx, std::int32_t x, std::int32_t y, std::uint32_t format,
               std::uint32_t first = 0, std::uint32_t second = 0);
void menu_page_cursor(std::uint8_t* rdram, guest_context* ctx, std::int32_t cursor);

// Requests `mode` with `argument` and leaves the menu.
void menu_start_mode(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument);
// The menu's leave (the new mode's loader runs on the next update; the music stops now).
void velm_debug_menu_leave(std::uint8_t* rdram, guest_context* ctx);

// Page 4, which the dispatcher calls like the other pages.
void velm_debug_sound_test_page(std::uint8_t* rdram, guest_context* ctx);
// The sound test page's values that the menu's entry sets.
void sound_test_page_reset(GuestMemory mem);

// The backdrop: record n shows the resident display list, turns about z and is drawn.
void velm_debug_backdrop_create(std::uint8_t* rdram, guest_context* ctx);
void velm_debug_backdrop_spin(std::uint8_t* rdram, guest_context* ctx);
void velm_debug_backdrop_draw(std::uint8_t* rdram, guest_context* ctx);

// The shared scene set-up of the menu's and the resource viewer's entries: scene heap, managers,
// fade-in, the mode's processes, then the heap again over the overlay's free memory.
void test_overlay_scene_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t update, std::uint32_t draw);
// The leave step of a mode's update: at 1 the dispatcher becomes the only process, above 1 the
// counter falls. True while the counter is 0 (the mode runs on).
bool test_overlay_leave_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t counter);

}  // namespace game::section49
