// A minigame's session and its pause machine. Only the player who paused reaches the menus; the
// menus read that player's controller as the current one, and every press plays its sound.
#include "game/section20/minigame_pause.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_sprites.h"
#include "osemu/os_records.h"
#include "recording_steps.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;
using namespace game::section20;

namespace minigame_pause {

constexpr std::uint32_t kNotPaused = 0;
constexpr std::uint32_t kPausedFlag = 1;
constexpr std::int32_t kMenuShown = 0;
constexpr std::int32_t kConfirmationShown = 1;
constexpr std::int32_t kQuitConfirmed = 2;
constexpr std::int32_t kContinue = 0;
constexpr std::int32_t kBack = 1;
constexpr std::int32_t kLastCursorTick = 17;

constexpr std::uint32_t kCursorFirstItem = 3124;
constexpr std::uint32_t kPanelFirstItem = 2560;

struct PausePicture {
    std::uint32_t item;
    PictureWords words;
};
constexpr PausePicture kPausePictures[] = {{2677, kPauseTitle},
                                           {2669, kPauseContinueLine},
                                           {2670, kPauseQuitLine},
                                           {2681, kQuitChoiceConfirm},
                                           {2682, kQuitChoiceBack}};

// The two choice screens of the pause, the menu and the quit confirmation, as one shape of code
// at each one's own address: the pausing player's A takes the entry the cursor is on, B the screen's
// way back, the two directions move the cursor, which wraps, and every path ends in the cursor's
// animation tick.
struct ChoiceAction {
    std::uint32_t sound;  // 0: silent
    bool resumes;         // else it sets the pause result
    std::int32_t result;
};
struct ChoiceScreen {
    std::uint32_t option_word;
    ChoiceAction first;   // A on option 0
    ChoiceAction second;  // A on option 1
    bool back_is_second;  // B does what A on option 1 does, else what A on option 0 does
    std::uint16_t back_direction;
    std::uint16_t on_direction;
};

// The blocks of the choice screens' code.
constexpr std::uint32_t kFirstAction = 0x30;
constexpr std::uint32_t kSecondChoice = 0x50;
constexpr std::uint32_t kSecondAction = 0x5C;
constexpr std::uint32_t kNotA = 0x7C;
constexpr std::uint32_t kOnDirection = 0xA8;
constexpr std::uint32_t kMoveCursor = 0xC0;
constexpr std::uint32_t kCursorTickStep = 0xD4;
constexpr std::uint32_t kStoreCursorTick = 0xEC;
constexpr std::int32_t kChoiceFrame = 24;

// Each path that resumes clears the pause and the pausing player.
void resume(RecordedRoutine& r) {
    r.sw(r.gpr(reg::zero), kPaused);
    r.sw(r.gpr(reg::zero), kPausePlayer);
}

void choice_action(RecordedRoutine& r, const ChoiceAction& action) {
    if (action.sound != 0) {
        recorded_sound(r, action.sound);
    }
    if (action.resumes) {
        resume(r);
    } else {
        r.sw(action.result == 0 ? r.gpr(reg::zero) : r.li(reg::t0, action.result), kPauseResult);
    }
    r.jump(kCursorTickStep);
}

// The two-entry cursor steps one way and wraps to the other end (s0 the option).
void choice_input(RecordedRoutine& r, const ChoiceScreen& screen) {
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kChoiceFrame);
    r.save(reg::s0, 16);
    r.save(reg::ra, 20);
    Gpr option = r.lw(reg::s0, mips::low(screen.option_word), r.lui(reg::t6, mips::high(screen.option_word)));
    const Gpr buttons = r.lhu(reg::t7, s0::kCurrentPadNewlyPressed);
    const Gpr pressed_a = r.unreported_result(reg::t8, buttons.u32() & osemu::kContButtonA);
    Gpr pressed_b = r.gpr(reg::t9);
    if (!r.branch(pressed_a.u32() == 0, kNotA,
                  [&] { r.unreported_result(reg::t9, buttons.u32() & osemu::kContButtonB); })) {
        if (!r.branch(option.u32() != 0, kSecondChoice)) {
            choice_action(r, screen.first);
        } else {
            const Gpr one = r.li(reg::at, 1);
            if (!r.branch(option.u32() != one.u32(), kCursorTickStep)) {
                choice_action(r, screen.second);
            }
        }
    } else if (r.branch(pressed_b.u32() != 0, screen.back_is_second ? kSecondAction : kFirstAction)) {
        choice_action(r, screen.back_is_second ? screen.second : screen.first);
    } else {
        const Gpr stick = r.lhu(reg::t6, s0::kCurrentPadStickNewlyEntered);
        const Gpr back = r.unreported_result(reg::t8, stick.u32() & screen.back_direction);
        bool moved_cursor = false;
        if (!r.branch(back.u32() == 0, kOnDirection)) {
            const bool wraps = option.s32() <= 0;
            r.branch_likely(wraps, kMoveCursor, [&] { option = zero + 1; });
            if (!wraps) {
                r.jump(kMoveCursor, [&] { option = option - 1; });
            }
            moved_cursor = true;
        } else {
            const Gpr on = r.unreported_result(reg::t8, stick.u32() & screen.on_direction);
            if (!r.branch(on.u32() == 0, kCursorTickStep)) {
                const bool wraps = option.s32() > 0;
                r.branch_likely(wraps, kMoveCursor, [&] { option = moved(zero); });
                if (!wraps) {
                    option = option + 1;
                }
                moved_cursor = true;
            }
        }
        if (moved_cursor) {
            r.at(kMoveCursor);
            recorded_sound(r, kSoundCursor);
            r.sw(option, screen.option_word);
        }
    }
    // The cursor animates only on ticks in which the pausing player's input is read.
    r.at(kCursorTickStep);
    const Gpr tick = r.lw(reg::t1, kCursorTick);
    const Gpr below_last = r.unreported_result(reg::at, tick.s32() < kLastCursorTick ? 1 : 0);
    Gpr next = r.gpr(reg::t2);
    if (!r.branch_likely(below_last.u32() == 0, kStoreCursorTick, [&] { next = moved(zero); })) {
        next = tick + 1;
    }
    r.sw(next, kCursorTick);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kChoiceFrame); });
}

}  // namespace minigame_pause

void velm_minigame_panel_images_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t piece = 0; piece < kPanelPieceCount; ++piece) {
        const std::uint32_t asset = load_picture_asset(rdram, ctx, minigame_pause::kPanelFirstItem + piece);
        mem.set_u16(kPanelAssets + 2 * piece, static_cast<std::uint16_t>(asset));
    }
}

void velm_minigame_panel_images_add_ref(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t piece = 0; piece < kPanelPieceCount; ++piece) {
        GuestCall{rdram, ctx}
            .arg(static_cast<std::int32_t>(mem.s16(kPanelAssets + 2 * piece)))
            .call(velm_asset_add_ref);
    }
}

void velm_minigame_session_start(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    const GuestMemory mem{rdram};
    mem.set_u32(kPaused, kNotPaused);
    mem.set_u32(kPausePlayer, 0);
    mem.set_s32(kPauseOption, kContinue);
    mem.set_s32(kPauseResult, kMenuShown);
    mem.set_s32(kQuitOption, kBack);
    mem.set_s32(kCursorTick, 0);
    for (const PausePicture& picture : kPausePictures) {
        load_picture(rdram, ctx, picture.item, picture.words);
    }
    for (std::uint32_t frame = 0; frame < kCursorFrameCount; ++frame) {
        mem.set_u32(kCursorAssets + 4 * frame, load_picture_asset(rdram, ctx, kCursorFirstItem + frame));
    }
    GuestCall{rdram, ctx}.arg(0u).call(velm_minigame_panel_images_load);
}

void velm_minigame_quit_confirm_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_quit_confirm_input);
    choice_input(r, {kQuitOption,
                     {kSoundQuit, false, kQuitConfirmed},
                     {kSoundBack, false, kMenuShown},
                     true,
                     game::section00::kDirectionRight,
                     game::section00::kDirectionLeft});
}

void velm_minigame_pause_menu_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_pause_menu_input);
    choice_input(r, {kPauseOption,
                     {0, true, 0},
                     {kSoundAccept, false, kConfirmationShown},
                     false,
                     game::section00::kDirectionUp,
                     game::section00::kDirectionDown});
}

// The pausing player's controller becomes the current one for the screen shown.
void velm_minigame_pause_input(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_pause_input);
    constexpr std::uint32_t kConfirmation = 0x30;
    constexpr std::uint32_t kReturn = 0x3C;
    r.frame(24);
    r.save(reg::ra, 20);
    const Gpr controller = r.gpr(reg::a0);
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.unreported_result(reg::a0, controller.u32() & 0xFFFF); });
    const Gpr result = r.lw(reg::t6, kPauseResult);
    if (!r.branch(result.s32() != minigame_pause::kMenuShown, kConfirmation)) {
        r.call(fn::velm_minigame_pause_menu_input, velm_minigame_pause_menu_input, CallFlag::kept);
        r.jump(kReturn, [&] { r.reload(reg::ra, 20); });
    } else {
        r.call(fn::velm_minigame_quit_confirm_input, velm_minigame_quit_confirm_input, CallFlag::kept);
        r.reload(reg::ra, 20);
    }
    r.ret([&] { r.release(24); });
}

void velm_minigame_is_paused(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_is_paused);
    const Gpr high = r.lui(reg::v0, mips::high(kPaused));
    r.ret([&] { r.lw(reg::v0, mips::low(kPaused), high); });
}

// START pauses the running game for the controller that pressed it; while paused only that
// controller is read: its START leaves the menu (during the confirmation it is read as no press at
// all), anything else goes to the screen shown. v0: 0 running, 1 paused, 2 quitting.
void velm_minigame_pause_check(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_pause_check);
    constexpr std::uint32_t kWhilePaused = 0x74;
    constexpr std::uint32_t kToScreen = 0xB4;
    constexpr std::uint32_t kResult = 0xC0;
    constexpr std::uint32_t kRunning = 0xD8;
    constexpr std::uint32_t kReturn = 0xDC;
    const Gpr zero = r.gpr(reg::zero);
    Gpr v0 = r.gpr(reg::v0);
    r.frame(24);
    r.save(reg::s0, 16);
    r.save(reg::ra, 20);
    const Gpr controller = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr pad = r.let(reg::t6, controller << 1);
    const Gpr pad_word = r.let(reg::t7, r.lui(reg::t7, mips::high(s0::kPadNewlyPressed)) + pad);
    const Gpr buttons = r.lhu(reg::t7, mips::low(s0::kPadNewlyPressed), pad_word);
    const Gpr start = r.unreported_result(reg::t9, buttons.u32() & osemu::kContButtonStart);
    const Gpr paused = r.lw(reg::t8, kPaused);
    bool running = false;
    if (!r.branch(paused.u32() != kNotPaused, kWhilePaused)) {
        running = r.branch(start.u32() == 0, kRunning);
        if (!running) {
            recorded_sound(r, kSoundAccept);
            r.sw(r.li(reg::t9, kPausedFlag), kPaused);
            r.sw(controller, kPausePlayer);
            r.sw(zero, kPauseOption);
            r.call(s0::fn::velm_rumble_init_all, velm_rumble_init_all, CallFlag::dropped);
            r.jump(kReturn, [&] { v0 = zero + 1; });
        }
    } else {
        const Gpr player = r.lw(reg::t0, kPausePlayer);
        running = r.branch(controller.u32() != player.u32(), kRunning);
        if (!running) {
            bool to_screen = r.branch(start.u32() == 0, kToScreen);
            if (!to_screen) {
                const Gpr result = r.lw(reg::t1, kPauseResult);
                to_screen = r.branch(result.s32() != kMenuShown, kToScreen);
                if (!to_screen) {
                    resume(r);
                    r.jump(kResult, [&] { r.lui(reg::t2, mips::high(kPauseResult)); });
                }
            }
            if (to_screen) {
                r.call(fn::velm_minigame_pause_input, velm_minigame_pause_input, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(controller)); });
                r.lui(reg::t2, mips::high(kPauseResult));
            }
            const Gpr result = r.lw(reg::t2, mips::low(kPauseResult), r.gpr(reg::t2));
            const Gpr quitting = r.li(reg::at, kQuitConfirmed);
            if (!r.branch(result.u32() != quitting.u32(), kReturn, [&] { v0 = zero + 1; })) {
                r.jump(kReturn, [&] { v0 = zero + 2; });
            }
        }
    }
    if (running) {
        v0 = moved(zero);
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(24); });
}
