// The selection screens' shared steps.
#include "screen_steps.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "recording_steps.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;

namespace game::section20 {

void screen_scene_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t update, std::uint32_t draw) {
    const GuestMemory mem{rdram};
    game::section02::menu_scene_begin(rdram, ctx, true);
    GuestCall{rdram, ctx}.arg(update).arg(draw).arg(0u).call(velm_process_install);
    GuestCall{rdram, ctx}.arg(kVariablesEnd).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t bump = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(s0::kSceneMemoryTop, bump);
    mem.set_u32(s0::kHeapSize, mem.u32(s0::kFramebufferA) - bump);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
}

void screen_fade_colour(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(320u).arg(240u).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}.arg(r).arg(g).arg(b).arg(kFadeStep).call(velm_fade_set_colour);
}

void screen_fade_out(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(320u).arg(240u).call(velm_fade_set_rect);
    recorded_call(rdram, ctx, s0::fn::velm_fade_set_rect, kResultDropped);
    GuestCall{rdram, ctx}.arg(r).arg(g).arg(b).arg(kFadeStep).call(velm_fade_set_colour);
    recorded_call(rdram, ctx, s0::fn::velm_fade_set_colour, kResultDropped);
    GuestCall{rdram, ctx}.call(velm_fade_out_start);
    recorded_call(rdram, ctx, s0::fn::velm_fade_out_start, kResultDropped);
}

void screen_pad_input(std::uint8_t* rdram, guest_context* ctx, bool read_dpad) {
    GuestCall{rdram, ctx}.call(velm_pad_tables_clear);
    recorded_call(rdram, ctx, s0::fn::velm_pad_tables_clear, kResultDropped);
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    recorded_call(rdram, ctx, s0::fn::velm_pad_select_current, kResultDropped);
    if (read_dpad) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_dpad_repeat_read);
        recorded_call(rdram, ctx, s0::fn::velm_dpad_repeat_read, kResultDropped);
    }
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    recorded_call(rdram, ctx, s0::fn::velm_pad_repeat_update_all, kResultDropped);
}

bool screen_leave_countdown(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown) {
    const GuestMemory mem{rdram};
    const std::int32_t left = mem.s32(countdown);
    if (left == 0) {
        return true;
    }
    if (left == 1) {
        GuestCall{rdram, ctx}.arg(kModeDispatcher).arg(0u).arg(1u).call(velm_process_install);
        recorded_call(rdram, ctx, s0::fn::velm_process_install, kResultDropped);
    } else {
        mem.set_s32(countdown, left - 1);
    }
    return false;
}

void screen_sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(kRestartSound).call(velm_sound_play_effect);
    recorded_call(rdram, ctx, s0::fn::velm_sound_play_effect, kResultDropped);
}

void screen_mode_set(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument) {
    GuestCall{rdram, ctx}.arg(mode).arg(argument).call(velm_game_mode_set);
}

std::uint32_t screen_mode_argument(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
}

std::uint32_t screen_leave_argument(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t argument = screen_mode_argument(rdram, ctx);
    recorded_call(rdram, ctx, s0::fn::velm_game_mode_get_arg, kResultDropped);
    return argument;
}

void screen_faded_leave(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown, std::uint32_t mode,
                        std::uint32_t argument, std::uint32_t music_fade, std::uint32_t r, std::uint32_t g,
                        std::uint32_t b) {
    constexpr std::int32_t kFadedLeaveTicks = 16;
    screen_fade_out(rdram, ctx, r, g, b);
    GuestMemory{rdram}.set_s32(countdown, kFadedLeaveTicks);
    screen_mode_set(rdram, ctx, mode, argument);
    GuestCall{rdram, ctx}.arg(music_fade).call(velm_sound_stop_music);
    recorded_call(rdram, ctx, s0::fn::velm_sound_stop_music, kResultDropped);
}

void screen_text_window(std::uint8_t* rdram, guest_context* ctx, std::uint32_t text, std::uint32_t x) {
    GuestCall{rdram, ctx}.arg(1u).arg(32u).arg(180u).arg(288u).arg(220u).call_at(
        game::section01::fn::velm_window_draw_frame);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    GuestCall{rdram, ctx}.arg(text).arg(x).arg(194u).call_at(game::section01::fn::velm_text_draw_string);
}

void screen_draw_record(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slots,
                        const velm_screen_image_record& record, std::uint32_t mode_word) {
    const GuestMemory mem{rdram};
    draw_slot(rdram, ctx, slots, record.slot, static_cast<float>(record.x), static_cast<float>(record.y),
              static_cast<std::uint32_t>(mem.s16(mode_word)));
}

}  // namespace game::section20
