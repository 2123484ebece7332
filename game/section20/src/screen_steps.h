#pragma once
// What the three selection screens do the same way: their scene set-up over the RAM behind the
// framework, the screen fade, the leave countdown, the pad reads of their updates (which the
// native minigame recorder follows, so each call is reported behind it), the blink of a confirmed
// mark and the drawing of an image slot.

#include "game/section00/game_modes.h"
#include "game/section02/menu_frame.h"
#include "game/section20/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section20 {

// The kernel's first game process, which starts the mode set before.
constexpr std::uint32_t kModeDispatcher = game::section00::fn::velm_initial_game_process;
constexpr std::uint32_t kFadeStep = 16;

// The tick divider, the scene heap, the managers and input reset, the screen's processes, and the
// scene heap again over the RAM from the end of the framework to the framebuffer.
void screen_scene_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t update, std::uint32_t draw);
// The whole screen as the fade rectangle, fading in the colour with the screens' step.
void screen_fade_colour(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b);
// The fade of a leave, within a recorded routine.
void screen_fade_out(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b);
// Within a recorded routine: the input tables blanked during a fade, controller 0 as the current
// one, the d-pad repeat of controller 0 where the screen reads it there, the repeat counters.
void screen_pad_input(std::uint8_t* rdram, guest_context* ctx, bool read_dpad);
// Within a recorded routine: a leave under way counts down, and at 1 hands over to the kernel.
// True while no leave is under way, when the screen's own tick runs.
bool screen_leave_countdown(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown);
// Within a recorded routine: an effect and the recorder's note of the call.
void screen_sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect);
// A mode change within a recorded routine (whose exit reports the call).
void screen_mode_set(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument);
std::uint32_t screen_mode_argument(std::uint8_t* rdram, guest_context* ctx);
// The mode argument read by a recorded leave routine.
std::uint32_t screen_leave_argument(std::uint8_t* rdram, guest_context* ctx);
// A leave under a fade-out in the colour: 16 ticks of countdown, the next mode and its argument,
// and the music stopped with the fade time given.
void screen_faded_leave(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown, std::uint32_t mode,
                        std::uint32_t argument, std::uint32_t music_fade, std::uint32_t r, std::uint32_t g,
                        std::uint32_t b);
// The window at the bottom of a screen with its line of text at (x, 194).
void screen_text_window(std::uint8_t* rdram, guest_context* ctx, std::uint32_t text, std::uint32_t x);
// An image of a screen's table: its slot, where it is drawn and its draw mode.
struct velm_screen_image_record : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> slot{this, 0x0};
    GuestField<std::int16_t> x{this, 0x2};
    GuestField<std::int16_t> y{this, 0x4};
    GuestField<std::int16_t> mode{this, 0x6};
};
// The image of row `row` of a screen's table at `table`.
inline velm_screen_image_record screen_image_record(GuestMemory mem, std::uint32_t table, std::uint32_t row) {
    return {mem, table + velm_screen_image_record::kSize * row};
}
// Draws an image record, the draw mode read at `mode_word` (the record's own, or another's).
void screen_draw_record(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slots,
                        const velm_screen_image_record& record, std::uint32_t mode_word);

// A confirmed mark blinks off on the even timer values from 20 down to 6.
constexpr bool mark_shown(std::int32_t timer) { return (timer & 1) != 0 || timer < 5; }

// Draws the image of slot `slot` of a slot table at scale 1 with the draw mode.
inline void draw_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slots, std::int32_t slot, float x, float y,
                      std::uint32_t mode) {
    game::section02::menu_draw_image(rdram, ctx, GuestMemory{rdram}.s16(slots + 2 * static_cast<std::uint32_t>(slot)),
                                     x, y, mode);
}

}  // namespace game::section20
