// The selector over the frozen world. While its flag is set the world's main update skips its
// steps from the triggers to the camera, so the world stands still behind the window, and the flag
// stays set while a chosen screen is open (the screen clears it when it closes).
#include "game/section03/screen_selector.h"

#include "game/section00/progress_record.h"
#include "game/section00/rumble.h"
#include "game/section00/screen_fade.h"
#include "game/section01/window_frames.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/gauge.h"
#include "game/section03/item_use.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "screen_steps.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace sel = game::section03::velm_selector;
namespace steps = game::section03::screen_steps;
using game::section00::velm_game_state;

namespace screen_selector {

constexpr std::int32_t kScreenAEventFlag = 3;
constexpr std::uint8_t kRoomViewBlocking = 2;
constexpr std::int32_t kEntryStates[] = {1, 57, 58, 64, 65};
constexpr std::int32_t kPlayerStateRespawning = 67;
constexpr std::int32_t kFadeClear = game::section00::fade::kCleared;
constexpr std::int8_t kEntries = 3;
constexpr std::int16_t kAnimationEnd = -1;
constexpr std::uint32_t kPlayerSoundChannel = 1;
constexpr std::uint16_t kCloseButtons = osemu::kContButtonB | osemu::kContButtonStart;

// The window's images: slot 5 plain, then slots 6, 7, 8 for the entries A, B, C.
constexpr std::uint32_t kWindowImages = 4;
constexpr std::uint32_t kFirstWindowSlot = 5;
constexpr std::uint32_t kDisallowedAlpha = 96;
constexpr std::uint32_t kCursorSize = 16;
constexpr float kCursorX = 96.0f;
constexpr std::int32_t kCursorTop = 96;
constexpr std::int32_t kCursorSpacing = 32;

constexpr guest_func kAllowed[] = {velm_world_screen_a_allowed, velm_world_screen_b_allowed,
                                   velm_world_screen_c_allowed};

bool player_may_enter(const GuestMemory& mem) {
    const std::int32_t state = player_record(mem).state;
    for (const std::int32_t s : kEntryStates) {
        if (state == s) {
            return true;
        }
    }
    return false;
}

bool room_view_allows(const GuestMemory& mem) { return velm_game_state{mem}.camera_set_up != kRoomViewBlocking; }

bool allowed(std::uint8_t* rdram, guest_context* ctx, std::int32_t entry) {
    return GuestCall{rdram, ctx}.call(kAllowed[entry]).v0() != 0;
}

std::int16_t image(const GuestMemory& mem, std::uint32_t slot) { return mem.s16(sel::kImageHandles + 2 * slot); }

// Every condition, in the game's order. No item use runs while its kind halfword is -1: when idle
// the use leaves phase 0 and kind -1 there, so the word the two make is 0x0000FFFF, never -1.
bool may_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_game_state state{mem};
    if (state.demo != 0 || mem.s16(gauge::kMaximum) != 0) {
        return false;
    }
    if (GuestCall{rdram, ctx}.call(velm_fade_get_mode).s_v0() != kFadeClear) {
        return false;
    }
    if (mem.s32(kCutsceneRunning) != 0 || velm_item_use{mem}.kind != kNoItemInUse) {
        return false;
    }
    if (message_pending(rdram, ctx)) {
        return false;
    }
    const game::section00::velm_party_pair party_pair{mem, mem.u32(velm_player_globals::kPartyPair)};
    return party_pair.health != 0 && player_record(mem).state != kPlayerStateRespawning;
}

}  // namespace screen_selector

void velm_world_screen_a_allowed(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    answer(ctx, event_flag(rdram, ctx, screen_selector::kScreenAEventFlag) && screen_selector::room_view_allows(mem) &&
                    screen_selector::player_may_enter(mem));
}

void velm_world_screen_b_allowed(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    answer(ctx, event_flag(rdram, ctx, screen_selector::kScreenAEventFlag) && screen_selector::room_view_allows(mem) &&
                    screen_selector::player_may_enter(mem) &&
                    GuestCall{rdram, ctx}.call(velm_player_projectiles_idle).v0() != 0);
}

void velm_world_screen_c_allowed(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    answer(ctx, screen_selector::room_view_allows(mem) && screen_selector::player_may_enter(mem));
}

void velm_selector_load_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s8(velm_screen_frame::kSelectorOpen, 0);
    mem.set_s8(sel::kCursor, 0);
    mem.set_s8(sel::kAnimationCounter, 0);
    for (std::uint32_t i = 0; i < sel::kImageCount; ++i) {
        mem.set_s16(sel::kImageHandles + 2 * i, steps::load_image(rdram, ctx, mem.s16(sel::kImageItems + 2 * i)));
    }
}

void velm_selector_keep_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < sel::kImageCount; ++i) {
        steps::keep_image(rdram, ctx, screen_selector::image(mem, i));
    }
}

void velm_selector_navigate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int8_t cursor = mem.s8(sel::kCursor);
    if ((steps::new_presses(mem) & osemu::kContButtonA) != 0) {
        if (screen_selector::allowed(rdram, ctx, cursor)) {
            GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(cursor)).arg(0).call(velm_world_open_screen);
            steps::play(rdram, ctx, steps::kSoundConfirm);
        }
    } else {
        const std::uint16_t pad = steps::pad_repeat(mem);
        if ((pad & osemu::kContButtonUp) != 0) {
            const std::int8_t up = cursor - 1;
            mem.set_s8(sel::kCursor, up < 0 ? screen_selector::kEntries - 1 : up);
            steps::play(rdram, ctx, steps::kSoundMove);
        } else if ((pad & osemu::kContButtonDown) != 0) {
            const std::int8_t down = cursor + 1;
            mem.set_s8(sel::kCursor, down == screen_selector::kEntries ? 0 : down);
            steps::play(rdram, ctx, steps::kSoundMove);
        }
    }
    const std::int8_t next = mem.s8(sel::kAnimationCounter) + 1;
    const bool ended = mem.s16(sel::kCursorAnimation + 2 * next) == screen_selector::kAnimationEnd;
    mem.set_s8(sel::kAnimationCounter, ended ? 0 : next);
}

void velm_selector_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s8(velm_screen_frame::kSelectorOpen) == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1).arg(64).arg(56).arg(252).arg(184).call_at(
        game::section01::fn::velm_window_draw_frame_b);
    for (std::uint32_t i = 0; i < screen_selector::kWindowImages; ++i) {
        const sel::velm_selector_placement placement{mem, sel::kPlacements + sel::velm_selector_placement::kSize * i};
        if (i != 0 && !screen_selector::allowed(rdram, ctx, static_cast<std::int32_t>(i - 1))) {
            steps::world_state_b(rdram, ctx, screen_selector::kDisallowedAlpha);
        } else {
            steps::world_state_a(rdram, ctx);
        }
        const steps::ScreenImage image =
            steps::screen_image(rdram, ctx, screen_selector::image(mem, screen_selector::kFirstWindowSlot + i));
        steps::draw_image(rdram, ctx, image, placement.x, placement.y, placement.width, placement.height);
    }
    const std::int8_t counter = mem.s8(sel::kAnimationCounter);
    const auto slot = static_cast<std::uint32_t>(mem.s16(sel::kCursorAnimation + 2 * counter));
    steps::world_state_a(rdram, ctx);
    const steps::ScreenImage cursor = steps::screen_image(rdram, ctx, screen_selector::image(mem, slot));
    const std::int32_t y = screen_selector::kCursorTop + screen_selector::kCursorSpacing * mem.s8(sel::kCursor);
    steps::draw_image(rdram, ctx, cursor, screen_selector::kCursorX, static_cast<float>(y),
                      screen_selector::kCursorSize, screen_selector::kCursorSize);
}

void velm_selector_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s8(velm_screen_frame::kSelectorOpen) != 0) {
        if ((steps::new_presses(mem) & screen_selector::kCloseButtons) != 0) {
            mem.set_s8(velm_screen_frame::kSelectorOpen, 0);
        } else {
            GuestCall{rdram, ctx}.call(velm_selector_navigate);
        }
        guest_return(ctx, 1);
        return;
    }
    if ((steps::new_presses(mem) & osemu::kContButtonStart) == 0 || !screen_selector::may_open(rdram, ctx)) {
        guest_return(ctx, 0);
        return;
    }
    if (mem.u8(velm_player_globals::kChargeSound) != 0) {
        GuestCall{rdram, ctx}
            .arg(mem.u32(kPlayerObject))
            .arg(screen_selector::kPlayerSoundChannel)
            .call(velm_object_stop_sound);
        mem.set_u8(velm_player_globals::kChargeSound, 0);
    }
    GuestCall{rdram, ctx}.call(velm_rumble_init_all);
    mem.set_s8(velm_screen_frame::kSelectorOpen, 1);
    mem.set_s8(sel::kCursor, 0);
    steps::play(rdram, ctx, steps::kSoundConfirm);
    guest_return(ctx, 1);
}
