// The player-count screen. Its update and the two routines it calls run under the native
// minigame recorder, so each of their calls is reported behind it; the update's boundaries open
// and close the recording of a tick.
#include "game/section20/player_count_screen.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_modes.h"
#include "game/section00/point_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/render_state.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section20/hook_sites.h"
#include "osemu/os_records.h"
#include "recording_steps.h"
#include "runtime/guest_call.h"
#include "screen_steps.h"

namespace s0 = game::section00;
namespace s1 = game::section01;
using namespace game::section20;

namespace player_count_screen {

// Alias: velm_mode35_leave_countdown.
constexpr std::uint32_t kLeaveCountdown = 0x801C34C0;
// Alias: velm_mode35_cursor.
constexpr std::uint32_t kCursor = 0x801C34C4;
// Alias: velm_mode35_confirm_timer.
constexpr std::uint32_t kConfirmTimer = 0x801C34CC;
// Alias: velm_mode35_image_slots.
constexpr std::uint32_t kImageSlots = 0x801C34E0;  // 31 x s16
// Section data.
// Alias: velm_mode35_image_list.
constexpr std::uint32_t kImageList = 0x801C2074;
// Alias: velm_mode35_entries.
constexpr std::uint32_t kEntries = 0x801C1FD0;  // 6 x {slot, x, y, mode}
// Alias: velm_mode35_highlights.
constexpr std::uint32_t kHighlights = 0x801C2010;  // 5 x {slot, x, y, mode, second slot, x, y, mode}
constexpr std::uint32_t kSecondHighlightMode = 0x801C201E;
// Alias: velm_mode35_marks.
constexpr std::uint32_t kMarks = 0x801C2060;  // 5 x {x, y}
// Alias: velm_mode35_text.
constexpr std::uint32_t kText = 0x801C2720;

constexpr std::int32_t kChoosing = 21;
constexpr std::int32_t kConfirmTicks = 20;
constexpr std::int32_t kLastEntry = 5;
constexpr std::int32_t kMarkSlot = 13;
constexpr std::int32_t kHeadingSlot = 0;
constexpr std::int32_t kBackgroundSlot = 30;
constexpr std::uint32_t kMenuMusic = 20;

constexpr std::uint32_t kByteOtherEntry = 1;
constexpr std::uint32_t kByteFromMenu = 2;
constexpr std::uint32_t kByteFromCharacters = 3;

// The entry a d-pad move leads to from each entry, 0 for none: right, left, up, down.
struct CursorMoves {
    std::int32_t right, left, up, down;
};
constexpr CursorMoves kMoves[] = {{2, 0, 0, 3}, {0, 1, 0, 4}, {4, 0, 1, 0}, {0, 3, 2, 0}, {0, 4, 2, 0}};

std::int32_t cursor_move(std::int32_t cursor, std::uint16_t dpad) {
    // The cursor comes back from the game state, which a save holds: outside the table, no move.
    if (cursor < 1 || cursor > kLastEntry) {
        return 0;
    }
    const CursorMoves& moves = kMoves[cursor - 1];
    if ((dpad & game::section00::kDirectionRight) != 0) {
        return moves.right;
    }
    if ((dpad & game::section00::kDirectionLeft) != 0) {
        return moves.left;
    }
    if ((dpad & game::section00::kDirectionUp) != 0) {
        return moves.up;
    }
    if ((dpad & game::section00::kDirectionDown) != 0) {
        return moves.down;
    }
    return 0;
}

}  // namespace player_count_screen

void velm_mode35_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player_count_screen;
    const GuestMemory mem{rdram};
    const bool forward = (GuestArgs{rdram, ctx}.u32(0) & 0xFFFF) != 0;
    const std::uint32_t byte = screen_leave_argument(rdram, ctx);
    if (byte == kByteOtherEntry) {
        screen_faded_leave(rdram, ctx, kLeaveCountdown, 90, 1, 0, 0, 0, 0);
    } else if (byte == kByteFromMenu || byte == kByteFromCharacters) {
        if (forward) {
            mem.set_s32(kLeaveCountdown, 1);
            screen_mode_set(rdram, ctx, 36, 2);
        } else {
            screen_faded_leave(rdram, ctx, kLeaveCountdown, 32, 2, 48, 0, 0, 0);
        }
    }
    // The last mode change's return point is the routine's exit, which every path reaches.
    recorded_call(rdram, ctx, s0::fn::velm_game_mode_set, kResultDropped);
}

void velm_mode35_store_choice(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::int32_t cursor = mem.s32(player_count_screen::kCursor);
    // The fifth entry counts as one human.
    const std::int32_t humans = cursor == player_count_screen::kLastEntry ? 1 : cursor;
    s0::velm_game_state{mem}.minigame_players_choice = cursor;
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        s0::velm_game_state{mem}.minigame_computer_flags(static_cast<std::int32_t>(i)) =
            static_cast<std::int32_t>(i) < humans ? 0 : 1;
    }
}

void velm_mode35_load_images(std::uint8_t* rdram, guest_context* ctx) {
    game::section02::load_asset_list(rdram, ctx, player_count_screen::kImageList, player_count_screen::kImageSlots);
}

void velm_mode35_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player_count_screen;
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    if (screen_mode_argument(rdram, ctx) == kByteFromCharacters) {
        mem.set_s32(kCursor, s0::velm_game_state{mem}.minigame_players_choice);
    } else {
        mem.set_s32(kCursor, 1);
        s0::velm_game_state{mem}.minigame_option_b = 0;
        s0::velm_game_state{mem}.minigame_option_a = 3;
        s0::velm_game_state{mem}.minigame_number = 0;
        for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
            s0::velm_game_state{mem}.minigame_player_character(static_cast<std::int32_t>(i)) =
                static_cast<std::int32_t>(i);
        }
    }
    mem.set_s32(kConfirmTimer, kChoosing);
    GuestCall{rdram, ctx}.call(velm_mode35_load_images);
}

void velm_mode35_init_call(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_mode35_init); }

void velm_mode35_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player_count_screen;
    const GuestMemory mem{rdram};
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kPlayerCountTick, 0);
    screen_pad_input(rdram, ctx, true);
    if (screen_leave_countdown(rdram, ctx, kLeaveCountdown)) {
        const std::int32_t timer = mem.s32(kConfirmTimer);
        if (timer != kChoosing) {
            mem.set_s32(kConfirmTimer, timer - 1);
            if (timer - 1 == 0) {
                GuestCall{rdram, ctx}.arg(1u).call(velm_mode35_leave);
                recorded_call(rdram, ctx, fn::velm_mode35_leave, kResultKept);
            }
        } else {
            const std::uint16_t buttons = mem.u16(s0::kPadNewlyPressed);
            if ((buttons & osemu::kContButtonA) != 0) {
                GuestCall{rdram, ctx}.call(velm_mode35_store_choice);
                recorded_call(rdram, ctx, fn::velm_mode35_store_choice, kResultDropped);
                mem.set_s32(kConfirmTimer, kConfirmTicks);
                screen_sound(rdram, ctx, kSoundAccept);
            } else if ((buttons & osemu::kContButtonB) != 0) {
                GuestCall{rdram, ctx}.arg(0u).call(velm_mode35_leave);
                recorded_call(rdram, ctx, fn::velm_mode35_leave, kResultKept);
                screen_sound(rdram, ctx, kSoundBack);
            } else {
                const std::int32_t next = cursor_move(mem.s32(kCursor), mem.u16(s0::kStickRepeatDirection));
                if (next != 0) {
                    mem.set_s32(kCursor, next);
                    GuestCall{rdram, ctx}.arg(kSoundCursor).arg(kRestartSound).call(velm_sound_play_effect);
                }
            }
        }
    }
    // The cursor sound's return point is the update's exit, which every tick passes.
    recorded_call(rdram, ctx, s0::fn::velm_sound_play_effect, kResultDropped);
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kPlayerCountTick, 1);
}

void velm_mode35_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player_count_screen;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    draw_slot(rdram, ctx, kImageSlots, kBackgroundSlot, 0.0f, 0.0f, 0);
    draw_slot(rdram, ctx, kImageSlots, kHeadingSlot, 40.0f, 24.0f, 0);
    for (const std::uint32_t record : {0u, 1u, 2u, 3u, 5u}) {
        const velm_screen_image_record entry = screen_image_record(mem, kEntries, record);
        screen_draw_record(rdram, ctx, kImageSlots, entry, entry.mode.address());
    }
    const std::int32_t cursor = mem.s32(kCursor);
    if (cursor >= 1 && cursor <= kLastEntry) {
        // Each highlight is two image records, the second unused where its slot is -1.
        const std::uint32_t row = 2 * static_cast<std::uint32_t>(cursor - 1);
        const velm_screen_image_record first = screen_image_record(mem, kHighlights, row);
        const velm_screen_image_record second = screen_image_record(mem, kHighlights, row + 1);
        screen_draw_record(rdram, ctx, kImageSlots, first, first.mode.address());
        if (second.slot != -1) {
            // The second image's draw mode is always record 0's.
            screen_draw_record(rdram, ctx, kImageSlots, second, kSecondHighlightMode);
        }
        if (mark_shown(mem.s32(kConfirmTimer))) {
            const s0::velm_screen_point mark{
                mem, kMarks + s0::velm_screen_point::kSize * static_cast<std::uint32_t>(cursor - 1)};
            draw_slot(rdram, ctx, kImageSlots, kMarkSlot, static_cast<float>(mark.x), static_cast<float>(mark.y), 0);
        }
    }
    screen_text_window(rdram, ctx, kText, 58);
}

void velm_mode35_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player_count_screen;
    screen_scene_begin(rdram, ctx, fn::velm_mode35_update, fn::velm_mode35_draw);
    const std::uint32_t byte = screen_mode_argument(rdram, ctx);
    screen_fade_colour(rdram, ctx, 0, 0, 0);
    if (byte == kByteOtherEntry || byte == kByteFromMenu) {
        GuestCall{rdram, ctx}.call(velm_fade_set_covered);
        GuestCall{rdram, ctx}.call(velm_fade_in_start);
    } else {
        GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    }
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(s1::fn::velm_common_load_assets);
    GuestCall{rdram, ctx}.call(velm_mode35_init_call);
    GuestCall{rdram, ctx}.arg(kMenuMusic).call(velm_sound_play_music);
}
