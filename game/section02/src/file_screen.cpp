// The file screen: the top menu (play, copy, erase), the choice of a file, the option of a new
// file, how to start it, and the copy and erase with their confirmations. What it changes in the
// save files goes through the kernel's save-slot services and is written to EEPROM at once.
#include "game/section02/file_screen.h"

#include "game/section00/controller_tables.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/file_screen_drawing.h"
#include "game/section02/menu_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <array>

using namespace game::section02;
namespace s0 = game::section00;

namespace file_screen {

constexpr std::uint32_t kSlots = 3;
constexpr std::uint32_t kModeStageMap = 30;
constexpr std::uint32_t kModeTitle = 31;
constexpr std::uint32_t kModeMinigame = 35;
constexpr std::uint32_t kModeTextPage = 90;
constexpr std::uint32_t kFileMusic = 19;
constexpr std::uint32_t kMusicFade = 48;
constexpr std::uint32_t kSoundAction = 227;
// The play-time counter runs at 20 a second.
constexpr std::int32_t kTicksPerMinute = 1200;
// The story flag after which a started game opens the stage map with its later argument.
constexpr std::uint32_t kStoryFlag = 9;
constexpr std::int32_t kContentDelay = 12;
constexpr std::int32_t kOpenFrames = 3;
constexpr std::int32_t kPointerTicks = 24;
constexpr std::int32_t kChoicePhases = 18;
constexpr std::int32_t kTickWrap = 0xFFFF;

enum class Input { kNone, kA, kB, kRight, kLeft };

// The first of A, B, right and left that the tick brings; right and left come auto-repeated.
Input input(GuestMemory mem) {
    const std::uint16_t pressed = mem.u16(s0::kCurrentPadNewlyPressed);
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
    if ((pressed & osemu::kContButtonA) != 0) {
        return Input::kA;
    }
    if ((pressed & osemu::kContButtonB) != 0) {
        return Input::kB;
    }
    if ((dpad & osemu::kContButtonRight) != 0) {
        return Input::kRight;
    }
    if ((dpad & osemu::kContButtonLeft) != 0) {
        return Input::kLeft;
    }
    return Input::kNone;
}

void sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(1u).call(velm_sound_play_effect);
}

std::uint32_t slot_cursor(GuestMemory mem) { return mem.u32(kFileSlotCursor); }
bool slot_in_use(GuestMemory mem) { return mem.s32(file_summary(kFileInUse, slot_cursor(mem))) != 0; }
void set_state(GuestMemory mem, FileState state) { mem.set_s32(kFileState, state); }

// Right and left: the slot cursor outside the two-choice states, the choice inside them; either
// way the cursor sound plays, also when nothing moves.
void move(std::uint8_t* rdram, guest_context* ctx, Input in, guest_func right, guest_func left) {
    GuestCall{rdram, ctx}.call(in == Input::kRight ? right : left);
    sound(rdram, ctx, kSoundCursor);
}
void move_slot(std::uint8_t* rdram, guest_context* ctx, Input in) {
    move(rdram, ctx, in, velm_file_screen_slot_next, velm_file_screen_slot_prev);
}
void move_choice(std::uint8_t* rdram, guest_context* ctx, Input in) {
    move(rdram, ctx, in, velm_file_screen_choice_right, velm_file_screen_choice_left);
}

// Back to the top menu, its cards opening again.
void back_to_top(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kFileOpenCounter, 0);
    set_state(mem, kFileTop);
    sound(rdram, ctx, kSoundCancel);
}

void fade_out_to(std::uint8_t* rdram, guest_context* ctx, std::uint32_t c) {
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_close(rdram, ctx, c, c, c);
}

void mode_set(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument) {
    GuestCall{rdram, ctx}.arg(mode).arg(argument).call(velm_game_mode_set);
}

// A fresh game's progress: the running game's new-file option (the spawner's game byte 15), the
// new game and its defaults.
void fresh_game_state(std::uint8_t* rdram, guest_context* ctx, std::uint8_t option) {
    s0::velm_game_state{GuestMemory{rdram}}.game_byte_15 = option;
    GuestCall{rdram, ctx}.arg(0u).call_at(game::section01::fn::velm_game_state_init);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_game_state_reset_defaults);
}

std::uint32_t slot_value(std::uint8_t* rdram, guest_context* ctx, guest_func accessor, std::uint32_t slot) {
    return GuestCall{rdram, ctx}.arg(slot).call(accessor).v0();
}

void write_summary(GuestMemory mem, std::uint32_t slot, const std::array<std::int32_t, 6>& values) {
    constexpr std::array<std::uint32_t, 6> kArrays = {kFileInUse,     kFileProgress, kFileMinutes,
                                                      kFileZeroCount, kFileByte9,    kFileOption};
    for (std::size_t k = 0; k < kArrays.size(); ++k) {
        mem.set_s32(file_summary(kArrays[k], slot), values[k]);
    }
}

}  // namespace file_screen

void velm_file_screen_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    const std::uint32_t choice = GuestArgs{rdram, ctx}.u32(0);
    mem.set_s32(kFileLeaveCountdown, kLeaveTicks);
    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 1) {
        fade_out_to(rdram, ctx, 255);
        mode_set(rdram, ctx, kModeTextPage, 1);
    } else if (argument == 2 && choice == 0) {
        fade_out_to(rdram, ctx, 255);
        const bool later =
            GuestCall{rdram, ctx}.arg(kStoryFlag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
        mode_set(rdram, ctx, kModeStageMap, later ? 3 : 2);
        GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_game_state_byte_set3);
        s0::velm_game_state{mem}.byte_3763 = 0;
    } else if (argument == 2 && choice == 1) {
        fade_out_to(rdram, ctx, 0);
        mode_set(rdram, ctx, kModeMinigame, 2);
    } else if (argument == 2 && choice == 2) {
        fade_out_to(rdram, ctx, 0);
        mode_set(rdram, ctx, kModeTitle, 3);
    }
    GuestCall{rdram, ctx}.arg(kMusicFade).call(velm_sound_stop_music);
}

void velm_file_screen_prepare_empty_slots(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < file_screen::kSlots; ++n) {
        if (file_screen::slot_value(rdram, ctx, velm_save_slot_in_use, n) == 0) {
            file_screen::fresh_game_state(rdram, ctx, 0);
            GuestCall{rdram, ctx}.arg(n).call(velm_save_store_game_state);
        }
    }
}

void velm_file_screen_read_summaries(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        const auto ticks = static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_play_time, n));
        write_summary(mem, n,
                      {static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_in_use, n)),
                       static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_progress, n)),
                       guest_quotient(ticks, kTicksPerMinute),
                       static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_count_zero, n)),
                       static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_byte9, n)),
                       static_cast<std::int32_t>(slot_value(rdram, ctx, velm_save_slot_byte_cf, n))});
    }
}

void velm_file_screen_copy_file(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t from = args.u32(0);
    const std::uint32_t to = args.u32(1);
    GuestCall{rdram, ctx}.arg(from).arg(to).call(velm_save_copy_slot);
    GuestCall{rdram, ctx}.arg(to).call(velm_save_write_slot);
    GuestCall{rdram, ctx}.call(velm_file_screen_read_summaries);
}

void velm_file_screen_erase_file(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_slot_clear_in_use);
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_write_slot);
    GuestCall{rdram, ctx}.call(velm_file_screen_read_summaries);
}

void velm_file_screen_create_file(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    file_screen::fresh_game_state(rdram, ctx, static_cast<std::uint8_t>(mem.s32(file_summary(kFileOption, slot))));
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_store_game_state);
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_slot_set_in_use);
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_write_slot);
}

void velm_file_screen_load_file(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(file_screen::slot_cursor(GuestMemory{rdram})).call(velm_save_load_game_state);
}

void velm_file_screen_clear_summary(std::uint8_t* rdram, guest_context* ctx) {
    file_screen::write_summary(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0), {0, 0, 0, 0, 0, 0});
}

// A new file's card: no progress, no time, five of the nine counted bytes still zero.
void velm_file_screen_show_new_summary(std::uint8_t* rdram, guest_context* ctx) {
    file_screen::write_summary(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0), {1, 0, 0, 5, 1, 0});
}

void velm_file_screen_set_option(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    GuestMemory{rdram}.set_u32(file_summary(kFileOption, args.u32(0)), args.u32(1));
}

void velm_file_screen_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_asset_list(rdram, ctx, kFileAssetList, kFileHandles);
}

void velm_file_screen_in_choice_state(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t state = GuestMemory{rdram}.s32(kFileState);
    guest_return(
        ctx, state == kFileNewOption || state == kFileStart || state == kFileCopyConfirm || state == kFileEraseConfirm
                 ? 1
                 : 0);
}

void velm_file_screen_start_pointer_anim(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kFilePointerCountdown, file_screen::kPointerTicks);
}

void velm_file_screen_stop_pointer_anim(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kFilePointerCountdown, 0);
}

void velm_file_screen_slot_next(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (GuestCall{rdram, ctx}.call(velm_file_screen_in_choice_state).v0() != 0) {
        return;
    }
    const std::int32_t next = mem.s32(kFileSlotCursor) + 1;
    mem.set_s32(kFileSlotCursor, next == 3 ? 0 : next);
    GuestCall{rdram, ctx}.call(velm_file_screen_stop_pointer_anim);
}

void velm_file_screen_slot_prev(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (GuestCall{rdram, ctx}.call(velm_file_screen_in_choice_state).v0() != 0) {
        return;
    }
    const std::int32_t previous = mem.s32(kFileSlotCursor) - 1;
    mem.set_s32(kFileSlotCursor, previous == -1 ? 2 : previous);
    GuestCall{rdram, ctx}.call(velm_file_screen_stop_pointer_anim);
}

namespace file_screen {

// The choice moves to `to` from the other side; a new file's option follows it.
void choose(std::uint8_t* rdram, guest_context* ctx, std::int32_t to) {
    const GuestMemory mem{rdram};
    if (GuestCall{rdram, ctx}.call(velm_file_screen_in_choice_state).v0() == 0 || mem.s32(kFileChoice) != 1 - to) {
        return;
    }
    mem.set_s32(kFileChoice, to);
    if (mem.s32(kFileState) == kFileNewOption) {
        GuestCall{rdram, ctx}.arg(slot_cursor(mem)).arg(to).call(velm_file_screen_set_option);
    }
}

}  // namespace file_screen

void velm_file_screen_choice_right(std::uint8_t* rdram, guest_context* ctx) { file_screen::choose(rdram, ctx, 1); }

void velm_file_screen_choice_left(std::uint8_t* rdram, guest_context* ctx) { file_screen::choose(rdram, ctx, 0); }

namespace file_screen {

using Move = void (*)(std::uint8_t* rdram, guest_context* ctx, Input in);

// Every state takes the first of A, B, right and left the tick brings, and nothing else.
template <typename OnA, typename OnB>
void on_input(std::uint8_t* rdram, guest_context* ctx, OnA on_a, OnB on_b, Move on_move) {
    const Input in = input(GuestMemory{rdram});
    if (in == Input::kA) {
        on_a();
    } else if (in == Input::kB) {
        on_b();
    } else if (in != Input::kNone) {
        on_move(rdram, ctx, in);
    }
}

void move_top(std::uint8_t* rdram, guest_context* ctx, Input in) {
    const GuestMemory mem{rdram};
    const std::int32_t top = mem.s32(kFileTopCursor) + (in == Input::kRight ? 1 : -1);
    mem.set_s32(kFileTopCursor, top == 3 ? 0 : top == -1 ? 2 : top);
    sound(rdram, ctx, kSoundCursor);
}

// A step forward into `state` when the slot under the cursor holds a file, else the refusal.
void forward_if_in_use(std::uint8_t* rdram, guest_context* ctx, FileState state) {
    const GuestMemory mem{rdram};
    if (!slot_in_use(mem)) {
        sound(rdram, ctx, kSoundRefused);
        return;
    }
    set_state(mem, state);
    sound(rdram, ctx, kSoundConfirm);
}

// A step back into `state`.
void back_to(std::uint8_t* rdram, guest_context* ctx, FileState state) {
    set_state(GuestMemory{rdram}, state);
    sound(rdram, ctx, kSoundCancel);
}

}  // namespace file_screen

void velm_file_screen_state_top(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            constexpr FileState kEntries[3] = {kFilePlay, kFileCopyFrom, kFileErase};
            set_state(mem, kEntries[mem.u32(kFileTopCursor) % 3]);
            mem.set_s32(kFileOpenCounter, 0);
            mem.set_s32(kFileSlotCursor, 0);
            mem.set_s32(kFileContentDelay, kContentDelay);
            sound(rdram, ctx, kSoundConfirm);
        },
        [&] {
            GuestCall{rdram, ctx}.arg(2u).call(velm_file_screen_leave);
            sound(rdram, ctx, kSoundCancel);
        },
        move_top);
}

void velm_file_screen_state_play(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            mem.set_s32(kFileChoice, 0);
            if (slot_in_use(mem)) {
                set_state(mem, kFileStart);
            } else {
                mem.set_s32(kFileNewFile, 1);
                set_state(mem, kFileNewOption);
                GuestCall{rdram, ctx}.arg(slot_cursor(mem)).call(velm_file_screen_show_new_summary);
                GuestCall{rdram, ctx}.arg(slot_cursor(mem)).arg(0u).call(velm_file_screen_set_option);
            }
            sound(rdram, ctx, kSoundConfirm);
        },
        [&] { back_to_top(rdram, ctx); }, move_slot);
}

void velm_file_screen_state_new_option(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            mem.set_s32(kFileChoice, 0);
            set_state(mem, kFileStart);
            sound(rdram, ctx, kSoundConfirm);
        },
        [&] {
            mem.set_s32(kFileNewFile, 0);
            GuestCall{rdram, ctx}.arg(slot_cursor(mem)).call(velm_file_screen_clear_summary);
            back_to(rdram, ctx, kFilePlay);
        },
        move_choice);
}

void velm_file_screen_state_start(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (mem.s32(kFileNewFile) != 0) {
                GuestCall{rdram, ctx}.arg(slot_cursor(mem)).call(velm_file_screen_create_file);
            }
            GuestCall{rdram, ctx}.call(velm_file_screen_load_file);
            s0::velm_game_state{mem}.save_slot = slot_cursor(mem);
            GuestCall{rdram, ctx}.arg(mem.u32(kFileChoice)).call(velm_file_screen_leave);
            GuestCall{rdram, ctx}.call(velm_file_screen_start_pointer_anim);
            sound(rdram, ctx, kSoundAction);
        },
        [&] {
            if (mem.s32(kFileNewFile) != 0) {
                mem.set_s32(kFileChoice, mem.s32(file_summary(kFileOption, slot_cursor(mem))));
                back_to(rdram, ctx, kFileNewOption);
            } else {
                back_to(rdram, ctx, kFilePlay);
            }
        },
        move_choice);
}

void velm_file_screen_state_copy_from(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (slot_in_use(mem)) {
                mem.set_u32(kFileCopySource, slot_cursor(mem));
            }
            forward_if_in_use(rdram, ctx, kFileCopyTo);
        },
        [&] { back_to_top(rdram, ctx); }, move_slot);
}

void velm_file_screen_state_copy_to(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (slot_cursor(mem) == mem.u32(kFileCopySource)) {
                sound(rdram, ctx, kSoundRefused);
                return;
            }
            set_state(mem, kFileCopyConfirm);
            mem.set_s32(kFileChoice, 1);
            sound(rdram, ctx, kSoundConfirm);
        },
        [&] { back_to(rdram, ctx, kFileCopyFrom); }, move_slot);
}

void velm_file_screen_state_copy_confirm(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (mem.s32(kFileChoice) == 1) {
                back_to(rdram, ctx, kFileCopyTo);
                return;
            }
            GuestCall{rdram, ctx}.arg(mem.u32(kFileCopySource)).arg(slot_cursor(mem)).call(velm_file_screen_copy_file);
            sound(rdram, ctx, kSoundAction);
            set_state(mem, kFileCopyFrom);
        },
        [&] { back_to(rdram, ctx, kFileCopyTo); }, move_choice);
}

void velm_file_screen_state_erase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (slot_in_use(mem)) {
                mem.set_s32(kFileChoice, 1);
            }
            forward_if_in_use(rdram, ctx, kFileEraseConfirm);
        },
        [&] { back_to_top(rdram, ctx); }, move_slot);
}

void velm_file_screen_state_erase_confirm(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    const GuestMemory mem{rdram};
    on_input(
        rdram, ctx,
        [&] {
            if (mem.s32(kFileChoice) == 1) {
                sound(rdram, ctx, kSoundCancel);
            } else {
                GuestCall{rdram, ctx}.arg(slot_cursor(mem)).call(velm_file_screen_erase_file);
                sound(rdram, ctx, kSoundAction);
            }
            set_state(mem, kFileErase);
        },
        [&] { back_to(rdram, ctx, kFileErase); }, move_choice);
}

void velm_file_screen_reset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_file_screen_prepare_empty_slots);
    GuestCall{rdram, ctx}.call(velm_file_screen_read_summaries);
    mem.set_s32(kFileLeaveCountdown, 0);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_window_load_assets);
    for (const std::uint32_t word :
         {kFileState, kFileTopCursor, kFileSlotCursor, kFileCopySource, kFileChoice, kFileTickCounter,
          kFilePointerFrame, kFileBlinkA, kFileBlinkB, kFileNewFile, kFileContentDelay}) {
        mem.set_s32(word, 0);
    }
    mem.set_s32(kFileOpenCounter, file_screen::kOpenFrames);
    GuestCall{rdram, ctx}.call(velm_file_screen_stop_pointer_anim);
    GuestCall{rdram, ctx}.call(velm_file_screen_load_assets);
    mem.set_s32(kFileChoicePhase, 0);
}

// The demonstration shows two files whatever the save slots hold; only the cards change.
void velm_file_screen_setup_demo(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_file_screen_reset);
    file_screen::write_summary(mem, 0, {1, 1, 2, 3, 4, 0});
    file_screen::write_summary(mem, 1, {1, 0, 0, 0, 0, 1});
    file_screen::write_summary(mem, 2, {0, 0, 0, 0, 0, 0});
}

void velm_file_screen_setup(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_file_screen_reset);
}

void velm_s2_menu_801BFAA4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen;
    constexpr guest_func kStates[9] = {
        velm_file_screen_state_top,          velm_file_screen_state_play,      velm_file_screen_state_new_option,
        velm_file_screen_state_start,        velm_file_screen_state_copy_from, velm_file_screen_state_copy_to,
        velm_file_screen_state_copy_confirm, velm_file_screen_state_erase,     velm_file_screen_state_erase_confirm};
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_pad_tables_clear);
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.arg(0u).call(velm_dpad_repeat_read);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (menu_leave_countdown_step(rdram, ctx, kFileLeaveCountdown, false)) {
        const std::uint32_t state = mem.u32(kFileState);
        if (state < 9) {
            GuestCall{rdram, ctx}.call(kStates[state]);
        }
    }
    if (mem.s32(kFileOpenCounter) < kOpenFrames) {
        mem.set_s32(kFileOpenCounter, mem.s32(kFileOpenCounter) + 1);
    }
    const std::int32_t tick = mem.s32(kFileTickCounter);
    mem.set_s32(kFileTickCounter, tick > kTickWrap - 1 ? 0 : tick + 1);
    const std::int32_t phase = mem.s32(kFileChoicePhase);
    mem.set_s32(kFileChoicePhase, phase < kChoicePhases - 1 ? phase + 1 : 0);
}

void velm_file_screen_init(std::uint8_t* rdram, guest_context* ctx) {
    menu_scene_begin(rdram, ctx, true);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_open(rdram, ctx, 0, 0, 0);
    GuestCall{rdram, ctx}
        .arg(fn::velm_s2_menu_801BFAA4)
        .arg(fn::velm_file_screen_draw)
        .arg(0u)
        .call(velm_process_install);
    menu_scene_heap_over_free_ram(rdram, ctx);
    if (GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == 1) {
        GuestCall{rdram, ctx}.call(velm_file_screen_setup_demo);
    } else {
        GuestCall{rdram, ctx}.call(velm_file_screen_setup);
    }
    GuestCall{rdram, ctx}.arg(file_screen::kFileMusic).call(velm_sound_play_music);
}
