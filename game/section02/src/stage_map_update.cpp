// The stage map's tick. The prompts' and panels' steps run only from here, so they are this
// file's own; the walker, scroll and pulse report themselves to the native UI frame, which
// follows their motion between ticks.
#include "game/section02/stage_map_update.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/object_parts.h"
#include "game/section00/point_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section01/message_window.h"
#include "game/section02/menu_frame.h"
#include "game/section02/stage_map.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

using namespace game::section02;
namespace s0 = game::section00;

namespace stage_map_update {

constexpr std::uint32_t kWalkerScreenBit = 0x100;
constexpr std::uint32_t kScrollScreenBit = 0x80;
constexpr std::uint32_t kPulseScreenBit = 0x200;
constexpr std::int32_t kChoiceYes = 0;
constexpr std::int32_t kChoiceNo = 1;
constexpr std::int32_t kPulseTop = 5;
constexpr float kSceneAnimationStep = 3.0f;

void sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(1u).call(velm_sound_play_effect);
}

void set_state(GuestMemory mem, MapState state) { mem.set_s32(kMapState, state); }

void back_to_map(std::uint8_t* rdram, guest_context* ctx) {
    sound(rdram, ctx, kSoundCancel);
    set_state(GuestMemory{rdram}, kMapWalking);
}

void leave(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    GuestCall{rdram, ctx}.arg(kind).call(velm_stage_map_leave);
}

// Left chooses yes, right no; the cursor sound only when the choice changes.
void choose(std::uint8_t* rdram, guest_context* ctx, std::uint32_t choice) {
    const GuestMemory mem{rdram};
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
    const std::int32_t before = mem.s32(choice);
    if ((dpad & osemu::kContButtonLeft) != 0) {
        mem.set_s32(choice, kChoiceYes);
    } else if ((dpad & osemu::kContButtonRight) != 0) {
        mem.set_s32(choice, kChoiceNo);
    }
    if (mem.s32(choice) != before) {
        sound(rdram, ctx, kSoundCursor);
    }
}

std::uint16_t pressed(GuestMemory mem) { return mem.u16(s0::kCurrentPadNewlyPressed); }

// Alias: velm_stage_map_save_state_step.
void save_prompt_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t state = mem.s32(kMapState);
    if ((pressed(mem) & osemu::kContButtonA) != 0) {
        if (mem.s32(kMapSaveChoice) != kChoiceYes) {
            if (state == kMapSavePromptGate) {
                leave(rdram, ctx, 0);
            } else {
                back_to_map(rdram, ctx);
            }
            return;
        }
        sound(rdram, ctx, kSoundConfirm);
        const std::uint32_t slot = s0::velm_game_state{mem}.save_slot;
        GuestCall{rdram, ctx}.arg(slot).call(velm_save_store_game_state);
        GuestCall{rdram, ctx}.arg(slot).call(velm_save_write_slot);
        if (state == kMapSavePromptL) {
            set_state(mem, kMapWalking);
        } else if (state == kMapSavePromptB) {
            set_state(mem, kMapQuitPrompt);
            // Alias: velm_stage_map_quit_choice_no.
            mem.set_s32(kMapQuitChoice, kChoiceNo);
        } else {
            leave(rdram, ctx, 0);
        }
    } else if ((pressed(mem) & osemu::kContButtonB) != 0) {
        back_to_map(rdram, ctx);
    } else {
        choose(rdram, ctx, kMapSaveChoice);
    }
}

// Alias: velm_stage_map_quit_state_step.
void quit_prompt_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if ((pressed(mem) & osemu::kContButtonA) != 0) {
        if (mem.s32(kMapQuitChoice) != kChoiceYes) {
            back_to_map(rdram, ctx);
        } else {
            leave(rdram, ctx, 1);
            sound(rdram, ctx, kSoundConfirm);
        }
    } else if ((pressed(mem) & osemu::kContButtonB) != 0) {
        back_to_map(rdram, ctx);
    } else {
        choose(rdram, ctx, kMapQuitChoice);
    }
}

// Alias: velm_stage_map_message_state_step.
void message_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (s0::velm_object_record{mem, kMapSceneObject}.state != 0) {
        GuestCall{rdram, ctx}
            .arg(kMapSceneObject)
            .arg(0u)
            .arg_float_bits(kSceneAnimationStep)
            .call(velm_object_part_advance_anim);
    }
    if (GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_is_open).v0() == 0) {
        set_state(mem, kMapWalking);
    }
}

// Alias: velm_stage_map_info_state_step.
void info_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if ((pressed(mem) & osemu::kContButtonA) != 0) {
        sound(rdram, ctx, kSoundConfirm);
        set_state(mem, kMapWalking);
    }
}

void state_step(std::uint8_t* rdram, guest_context* ctx) {
    switch (GuestMemory{rdram}.s32(kMapState)) {
        case kMapWalking:
            GuestCall{rdram, ctx}.call(velm_s2_menu_801BAF64);
            break;
        case kMapSavePromptL:
        case kMapSavePromptB:
        case kMapSavePromptGate:
            save_prompt_step(rdram, ctx);
            break;
        case kMapQuitPrompt:
            quit_prompt_step(rdram, ctx);
            break;
        case kMapMessage:
            message_step(rdram, ctx);
            break;
        case kMapInfo:
            info_step(rdram, ctx);
            break;
        default:
            break;
    }
}

// The points the walker moves between: the one it came from and the one it goes to.
struct Move {
    velm_map_point from;
    velm_map_point to;
    std::int32_t ticks_left;
};

Move current_move(GuestMemory mem) {
    return {velm_map_point{mem, mem.s32(kMapPreviousPoint)},
            velm_map_point{mem, static_cast<std::int32_t>(s0::velm_game_state{mem}.current_map_point.get())},
            mem.s32(kMapMoveCounter)};
}

std::int32_t between(std::int32_t from, std::int32_t to, float fraction) {
    return guest_trunc_w(static_cast<float>(from) + static_cast<float>(to - from) * fraction);
}

// Alias: velm_stage_map_walker_step.
void walker_step(GuestMemory mem) {
    const Move move = current_move(mem);
    const bool same_view = move.from.view == move.to.view;
    const std::int32_t m = move.ticks_left;
    const std::int32_t g = same_view ? (m >= 3 && m <= 6 ? m - 3 : 0) : (m >= 9 && m <= 12 ? m - 9 : 0);
    if (g <= 0) {
        mem.set_s32(kMapWalkerX, move.to.walker_x);
        mem.set_s32(kMapWalkerY, move.to.walker_y);
        return;
    }
    const float f = mem.f32((same_view ? kMapWalkerFractionsInView : kMapWalkerFractionsAcross) +
                            4 * static_cast<std::uint32_t>(g));
    mem.set_s32(kMapWalkerX, between(move.from.walker_x, move.to.walker_x, f));
    mem.set_s32(kMapWalkerY, between(move.from.walker_y, move.to.walker_y, f));
}

// A point's view number comes from the cartridge's point table, which a mod may patch: one outside
// the three views shows the first, never a word past the table.
s0::velm_screen_point view_entry(GuestMemory mem, const velm_map_point& point) {
    const std::int32_t view = point.view;
    return {mem, kMapViews + s0::velm_screen_point::kSize *
                                 static_cast<std::uint32_t>(view >= 0 && view < kMapViewCount ? view : 0)};
}
std::int16_t view_x(GuestMemory mem, const velm_map_point& point) { return view_entry(mem, point).x; }
std::int16_t view_y(GuestMemory mem, const velm_map_point& point) { return view_entry(mem, point).y; }

// Alias: velm_stage_map_scroll_step.
void scroll_step(GuestMemory mem) {
    const Move move = current_move(mem);
    const std::int32_t m = move.ticks_left;
    if (m >= 1 && m <= 7) {
        const float s = mem.f32(kMapScrollFractions + 4 * static_cast<std::uint32_t>(m));
        mem.set_s32(kMapViewX, between(view_x(mem, move.from), view_x(mem, move.to), s));
        mem.set_s32(kMapViewY, between(view_y(mem, move.from), view_y(mem, move.to), s));
        return;
    }
    const velm_map_point& shown = m != 0 ? move.from : move.to;
    mem.set_s32(kMapViewX, view_x(mem, shown));
    mem.set_s32(kMapViewY, view_y(mem, shown));
}

// Alias: velm_stage_map_arrow_pulse_step.
void arrow_pulse_step(GuestMemory mem) {
    if (mem.s32(kMapState) != kMapWalking) {
        return;
    }
    const std::int32_t pulse = mem.s32(kMapArrowPulse);
    if (mem.s32(kMapArrowDirection) == 0) {
        mem.set_s32(kMapArrowPulse, pulse + 1);
        if (pulse + 1 > kPulseTop) {
            mem.set_s32(kMapArrowDirection, 1);
        }
    } else {
        mem.set_s32(kMapArrowPulse, pulse - 1);
        if (pulse - 1 < 0) {
            mem.set_s32(kMapArrowDirection, 0);
        }
    }
}

}  // namespace stage_map_update

void velm_s2_menu_801BB52C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_update;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_pad_tables_clear);
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.arg(0u).call(velm_dpad_repeat_read);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (menu_leave_countdown_step(rdram, ctx, kMapLeaveCountdown, false)) {
        state_step(rdram, ctx);
    }
    velm_native_ui_mark_screen(rdram, kWalkerScreenBit);
    walker_step(mem);
    velm_native_ui_mark_screen(rdram, kScrollScreenBit);
    scroll_step(mem);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_update);
    velm_native_ui_mark_screen(rdram, kPulseScreenBit);
    arrow_pulse_step(mem);
    GuestCall{rdram, ctx}.arg(kMenuCamera).call(velm_camera_orbit_position);
}
