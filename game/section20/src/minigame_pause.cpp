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
constexpr std::int32_t kQuit = 1;
constexpr std::int32_t kConfirmQuit = 0;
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

void play(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(kRestartSound).call(velm_sound_play_effect);
    recorded_call(rdram, ctx, s0::fn::velm_sound_play_effect, kResultDropped);
}

// Each path that resumes has its own two stores.
void resume(std::uint8_t* rdram, guest_context* ctx, const StoreSite& paused, const StoreSite& player) {
    recorded_global_store(rdram, ctx, paused, kPaused, kNotPaused);
    recorded_global_store(rdram, ctx, player, kPausePlayer, 0);
}

void set_option(std::uint8_t* rdram, guest_context* ctx, const StoreSite& site, std::uint32_t word,
                std::int32_t option) {
    recorded_global_store(rdram, ctx, site, word, static_cast<std::uint32_t>(option));
}

// The cursor animates only on ticks in which the pausing player's input is read.
void cursor_tick_step(std::uint8_t* rdram, guest_context* ctx, const StoreSite& site) {
    const std::int32_t tick = GuestMemory{rdram}.s32(kCursorTick);
    set_option(rdram, ctx, site, kCursorTick, tick < kLastCursorTick ? tick + 1 : 0);
}

// The two-entry cursors step one way and wrap to the other end: both directions toggle.
std::int32_t cursor_back(std::int32_t option) { return option > 0 ? option - 1 : 1; }
std::int32_t cursor_on(std::int32_t option) { return option <= 0 ? option + 1 : 0; }

std::uint16_t current_buttons(GuestMemory mem) { return mem.u16(s0::kCurrentPadNewlyPressed); }
std::uint16_t current_stick(GuestMemory mem) { return mem.u16(s0::kCurrentPadStickNewlyEntered); }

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
    const GuestMemory mem{rdram};
    const std::int32_t option = mem.s32(kQuitOption);
    if ((current_buttons(mem) & kButtonA) != 0) {
        if (option == kConfirmQuit) {
            play(rdram, ctx, kSoundQuit);
            set_option(rdram, ctx, store_site::kQuitConfirmedResult, kPauseResult, kQuitConfirmed);
        } else if (option == kBack) {
            play(rdram, ctx, kSoundBack);
            set_option(rdram, ctx, store_site::kQuitBackResult, kPauseResult, kMenuShown);
        }
    } else if ((current_buttons(mem) & kButtonB) != 0) {
        play(rdram, ctx, kSoundBack);
        set_option(rdram, ctx, store_site::kQuitCancelResult, kPauseResult, kMenuShown);
    } else if ((current_stick(mem) & kDirectionRight) != 0) {
        play(rdram, ctx, kSoundCursor);
        set_option(rdram, ctx, store_site::kQuitOptionRight, kQuitOption, cursor_back(option));
    } else if ((current_stick(mem) & kDirectionLeft) != 0) {
        play(rdram, ctx, kSoundCursor);
        set_option(rdram, ctx, store_site::kQuitOptionLeft, kQuitOption, cursor_on(option));
    }
    cursor_tick_step(rdram, ctx, store_site::kQuitCursorTick);
}

void velm_minigame_pause_menu_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    const GuestMemory mem{rdram};
    const std::int32_t option = mem.s32(kPauseOption);
    if ((current_buttons(mem) & kButtonA) != 0) {
        if (option == kContinue) {
            resume(rdram, ctx, store_site::kMenuContinuePaused, store_site::kMenuContinuePlayer);
        } else if (option == kQuit) {
            play(rdram, ctx, kSoundAccept);
            set_option(rdram, ctx, store_site::kMenuQuitResult, kPauseResult, kConfirmationShown);
        }
    } else if ((current_buttons(mem) & kButtonB) != 0) {
        resume(rdram, ctx, store_site::kMenuBackPaused, store_site::kMenuBackPlayer);
    } else if ((current_stick(mem) & kDirectionUp) != 0) {
        play(rdram, ctx, kSoundCursor);
        set_option(rdram, ctx, store_site::kMenuOptionUp, kPauseOption, cursor_back(option));
    } else if ((current_stick(mem) & kDirectionDown) != 0) {
        play(rdram, ctx, kSoundCursor);
        set_option(rdram, ctx, store_site::kMenuOptionDown, kPauseOption, cursor_on(option));
    }
    cursor_tick_step(rdram, ctx, store_site::kMenuCursorTick);
}

void velm_minigame_pause_input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t controller = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(controller & 0xFFFF).call(velm_pad_select_current);
    recorded_call(rdram, ctx, s0::fn::velm_pad_select_current, kResultDropped);
    if (mem.s32(kPauseResult) == minigame_pause::kMenuShown) {
        GuestCall{rdram, ctx}.call(velm_minigame_pause_menu_input);
        recorded_call(rdram, ctx, fn::velm_minigame_pause_menu_input, kResultKept);
    } else {
        GuestCall{rdram, ctx}.call(velm_minigame_quit_confirm_input);
        recorded_call(rdram, ctx, fn::velm_minigame_quit_confirm_input, kResultKept);
    }
}

void velm_minigame_is_paused(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u32(kPaused));
}

void velm_minigame_pause_check(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pause;
    const GuestMemory mem{rdram};
    const std::uint32_t controller = GuestArgs{rdram, ctx}.u32(0);
    const bool start = (mem.u16(s0::kPadNewlyPressed + 2 * controller) & kButtonStart) != 0;
    if (mem.u32(kPaused) == kNotPaused) {
        if (!start) {
            guest_return(ctx, 0);
            return;
        }
        play(rdram, ctx, kSoundAccept);
        recorded_global_store(rdram, ctx, store_site::kPauseCheckPaused, kPaused, kPausedFlag);
        recorded_global_store(rdram, ctx, store_site::kPauseCheckPlayer, kPausePlayer, controller);
        set_option(rdram, ctx, store_site::kPauseCheckOption, kPauseOption, kContinue);
        GuestCall{rdram, ctx}.call(velm_rumble_init_all);
        recorded_call(rdram, ctx, s0::fn::velm_rumble_init_all, kResultDropped);
        guest_return(ctx, 1);
        return;
    }
    if (controller != mem.u32(kPausePlayer)) {
        guest_return(ctx, 0);
        return;
    }
    // START leaves only the menu: during the confirmation it is read as no press at all.
    if (start && mem.s32(kPauseResult) == kMenuShown) {
        resume(rdram, ctx, store_site::kPauseCheckResumed, store_site::kPauseCheckResumedPlayer);
    } else {
        GuestCall{rdram, ctx}.arg(controller).call(velm_minigame_pause_input);
        recorded_call(rdram, ctx, fn::velm_minigame_pause_input, kResultKept);
    }
    guest_return(ctx, mem.s32(kPauseResult) == kQuitConfirmed ? 2 : 1);
}
