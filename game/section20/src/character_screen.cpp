// The character screen. Every player's choice is a character no other player holds; a player's
// timer is 21 while choosing, counts 20 to 1 once confirmed and rests at 0 when done. The update
// and the routines it calls run under the native minigame recorder.
#include "game/section20/character_screen.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/point_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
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

namespace character_screen {

// Alias: velm_mode36_leave_countdown.
constexpr std::uint32_t kLeaveCountdown = 0x801C3520;
// Alias: velm_mode36_computer_flags.
constexpr std::uint32_t kComputers = 0x801C3528;  // 4 x s32, copied from the game state
// Alias: velm_mode36_image_slots.
constexpr std::uint32_t kImageSlots = 0x801C3538;  // 31 x s16
// Alias: velm_mode36_human_count.
constexpr std::uint32_t kHumanCount = 0x801C357C;
// Alias: velm_mode36_timers.
constexpr std::uint32_t kTimers = 0x801C3580;  // 4 x s32
// Alias: velm_mode36_choices.
constexpr std::uint32_t kChoices = 0x801C3590;  // 4 x s32, -1 none yet
// Alias: velm_mode36_finished_count.
constexpr std::uint32_t kFinishedCount = 0x801C35A0;
// Section data.
// Alias: velm_mode36_image_list.
constexpr std::uint32_t kImageList = 0x801C21F8;
// Alias: velm_mode36_portraits.
constexpr std::uint32_t kPortraits = 0x801C2180;  // 6 x {slot, x, y, mode}
// Alias: velm_mode36_chosen_frames.
constexpr std::uint32_t kChosenFrames = 0x801C21B0;  // 6 x {slot, x, y, mode}
// Alias: velm_mode36_marks.
constexpr std::uint32_t kMarks = 0x801C21E0;  // 6 x {x, y}
// Alias: velm_mode36_text.
constexpr std::uint32_t kText = 0x801C2760;

constexpr std::int32_t kChoosing = 21;
constexpr std::int32_t kConfirmTicks = 20;
constexpr std::int32_t kNoChoice = -1;
constexpr std::int32_t kFirstMarkSlot = 13;
constexpr std::uint32_t kByteOtherEntry = 1;
constexpr std::uint32_t kByteFromPlayerCount = 2;

std::int32_t timer(GuestMemory mem, std::uint32_t player) { return mem.s32(kTimers + 4 * player); }
std::int32_t choice(GuestMemory mem, std::uint32_t player) { return mem.s32(kChoices + 4 * player); }
bool is_computer(GuestMemory mem, std::uint32_t player) { return mem.s32(kComputers + 4 * player) != 0; }

// A computer's -1 never matches.
bool held_by_other(GuestMemory mem, std::uint32_t player, std::int32_t character) {
    for (std::uint32_t other = 0; other < kPlayerCount; ++other) {
        if (other != player && choice(mem, other) == character) {
            return true;
        }
    }
    return false;
}

// Steps the choice one way until no other player holds it; three others hold at most three.
void step_to_free(GuestMemory mem, std::uint32_t player, std::int32_t step) {
    std::int32_t c = choice(mem, player);
    do {
        c += step;
        if (c >= static_cast<std::int32_t>(kCharacterCount)) {
            c = 0;
        } else if (c < 0) {
            c = static_cast<std::int32_t>(kCharacterCount) - 1;
        }
        mem.set_s32(kChoices + 4 * player, c);
    } while (held_by_other(mem, player, c));
}

void computer_picks(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t player = 0; player < kPlayerCount; ++player) {
        if (choice(mem, player) != kNoChoice) {
            continue;
        }
        std::int32_t pick = 0;
        do {
            pick = GuestCall{rdram, ctx}.arg(kCharacterCount).call(velm_random_below).s_v0();
            recorded_call(rdram, ctx, s0::fn::velm_random_below, kResultDropped);
            mem.set_s32(kChoices + 4 * player, pick);
        } while (held_by_other(mem, player, pick));
        screen_sound(rdram, ctx, kSoundAccept);
        mem.set_s32(kTimers + 4 * player, kConfirmTicks);
    }
}

// One human's presses; true for a back-out request.
bool human_input(std::uint8_t* rdram, guest_context* ctx, std::uint32_t player) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(player).call(velm_dpad_repeat_read);
    recorded_call(rdram, ctx, s0::fn::velm_dpad_repeat_read, kResultDropped);
    const std::uint16_t buttons = mem.u16(s0::kPadNewlyPressed + 2 * player);
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection + 2 * player);
    if (timer(mem, player) != kChoosing) {
        if ((buttons & osemu::kContButtonB) != 0) {
            mem.set_s32(kTimers + 4 * player, kChoosing);
        }
        return false;
    }
    if ((buttons & osemu::kContButtonA) != 0) {
        mem.set_s32(kTimers + 4 * player, kConfirmTicks);
        screen_sound(rdram, ctx, kSoundAccept);
    } else if ((buttons & osemu::kContButtonB) != 0) {
        return true;
    } else if ((dpad & game::section00::kDirectionRight) != 0) {
        step_to_free(mem, player, 1);
        screen_sound(rdram, ctx, kSoundCursor);
    } else if ((dpad & game::section00::kDirectionLeft) != 0) {
        step_to_free(mem, player, -1);
        screen_sound(rdram, ctx, kSoundCursor);
    } else if ((dpad & (game::section00::kDirectionUp | game::section00::kDirectionDown)) != 0) {
        GuestCall{rdram, ctx}.arg(player).call(velm_s20_mini_801BDF2C);
        recorded_call(rdram, ctx, fn::velm_s20_mini_801BDF2C, kResultDropped);
        screen_sound(rdram, ctx, kSoundCursor);
    }
    return false;
}

}  // namespace character_screen

void velm_mode36_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    const GuestMemory mem{rdram};
    const bool forward = (GuestArgs{rdram, ctx}.u32(0) & 0xFFFF) != 0;
    const std::uint32_t byte = screen_leave_argument(rdram, ctx);
    if (byte == kByteOtherEntry) {
        screen_faded_leave(rdram, ctx, kLeaveCountdown, 90, 1, 0, 0, 0, 0);
    } else if (byte == kByteFromPlayerCount) {
        mem.set_s32(kLeaveCountdown, 1);
        if (forward) {
            screen_mode_set(rdram, ctx, 37, 2);
        } else {
            screen_mode_set(rdram, ctx, 35, 3);
        }
    }
    recorded_call(rdram, ctx, s0::fn::velm_game_mode_set, kResultDropped);
}

void velm_s20_mini_801BDF2C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    static constexpr std::int32_t kPartner[kCharacterCount] = {3, 4, 5, 0, 1, 2};
    const GuestMemory mem{rdram};
    const auto player = static_cast<std::uint32_t>(static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0)));
    const auto c = static_cast<std::uint32_t>(choice(mem, player));
    if (c >= kCharacterCount) {
        return;
    }
    if (!held_by_other(mem, player, kPartner[c])) {
        mem.set_s32(kChoices + 4 * player, kPartner[c]);
    }
}

void velm_mode36_store_choice(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        s0::velm_game_state{mem}.minigame_player_character(static_cast<std::int32_t>(i)) =
            character_screen::choice(mem, i);
    }
}

void velm_mode36_load_images(std::uint8_t* rdram, guest_context* ctx) {
    game::section02::load_asset_list(rdram, ctx, character_screen::kImageList, character_screen::kImageSlots);
}

void velm_mode36_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    const std::int32_t choice_made = s0::velm_game_state{mem}.minigame_players_choice;
    mem.set_s32(kHumanCount, choice_made > 4 ? 1 : choice_made);
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        const std::int32_t computer = s0::velm_game_state{mem}.minigame_computer_flags(static_cast<std::int32_t>(i));
        mem.set_s32(kComputers + 4 * i, computer);
        mem.set_s32(kChoices + 4 * i,
                    computer == 1 ? kNoChoice
                                  : s0::velm_game_state{mem}.minigame_player_character(static_cast<std::int32_t>(i)));
        mem.set_s32(kTimers + 4 * i, kChoosing);
    }
    mem.set_s32(kFinishedCount, 0);
    GuestCall{rdram, ctx}.call(velm_mode36_load_images);
}

void velm_mode36_init_call(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_mode36_init); }

void velm_mode36_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    const GuestMemory mem{rdram};
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kCharacterTick, 0);
    screen_pad_input(rdram, ctx, false);
    if (screen_leave_countdown(rdram, ctx, kLeaveCountdown)) {
        std::int32_t finished = 0;
        for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
            const std::int32_t t = timer(mem, i);
            if (t == 0) {
                ++finished;
            } else if (t != kChoosing) {
                mem.set_s32(kTimers + 4 * i, t - 1);
            }
        }
        mem.set_s32(kFinishedCount, finished);
        if (finished >= static_cast<std::int32_t>(kPlayerCount)) {
            GuestCall{rdram, ctx}.arg(0u).call(velm_mode36_store_choice);
            recorded_call(rdram, ctx, fn::velm_mode36_store_choice, kResultDropped);
            GuestCall{rdram, ctx}.arg(1u).call(velm_mode36_leave);
            recorded_call(rdram, ctx, fn::velm_mode36_leave, kResultKept);
        } else {
            std::int32_t done = 0;
            for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
                done += timer(mem, i) == 0 ? 1 : 0;
            }
            if (done >= mem.s32(kHumanCount)) {
                computer_picks(rdram, ctx);
            }
            bool back_out = false;
            for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
                if (!is_computer(mem, i) && human_input(rdram, ctx, i)) {
                    back_out = true;
                }
            }
            if (back_out) {
                std::int32_t choosing = 0;
                for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
                    choosing += !is_computer(mem, i) && timer(mem, i) == kChoosing ? 1 : 0;
                }
                if (choosing >= mem.s32(kHumanCount)) {
                    screen_sound(rdram, ctx, kSoundBack);
                    GuestCall{rdram, ctx}.arg(0u).call(velm_mode36_leave);
                }
            }
        }
    }
    // The back-out's leave returns to the update's exit, which every tick passes.
    recorded_call(rdram, ctx, fn::velm_mode36_leave, kResultKept);
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kCharacterTick, 1);
}

void velm_mode36_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    draw_slot(rdram, ctx, kImageSlots, 30, 0.0f, 0.0f, 0);
    draw_slot(rdram, ctx, kImageSlots, 0, 40.0f, 24.0f, 0);
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
        const velm_screen_image_record portrait = screen_image_record(mem, kPortraits, c);
        screen_draw_record(rdram, ctx, kImageSlots, portrait, portrait.mode.address());
    }
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        const std::int32_t t = timer(mem, i);
        const auto c = static_cast<std::uint32_t>(choice(mem, i));
        if (c >= kCharacterCount) {
            continue;
        }
        if (t != kChoosing) {
            const velm_screen_image_record frame = screen_image_record(mem, kChosenFrames, c);
            screen_draw_record(rdram, ctx, kImageSlots, frame, frame.mode.address());
        }
        if (t == kChoosing || mark_shown(t)) {
            const s0::velm_screen_point mark{mem, kMarks + s0::velm_screen_point::kSize * c};
            draw_slot(rdram, ctx, kImageSlots, kFirstMarkSlot + static_cast<std::int32_t>(i),
                      static_cast<float>(mark.x), static_cast<float>(mark.y), 0);
        }
    }
    screen_text_window(rdram, ctx, kText, 64);
}

void velm_mode36_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace character_screen;
    screen_scene_begin(rdram, ctx, fn::velm_mode36_update, fn::velm_mode36_draw);
    screen_fade_colour(rdram, ctx, 0, 0, 0);
    GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(s1::fn::velm_common_load_assets);
    GuestCall{rdram, ctx}.call(velm_mode36_init_call);
    if (screen_mode_argument(rdram, ctx) == kByteOtherEntry) {
        GuestCall{rdram, ctx}.arg(20u).call(velm_sound_play_music);
    }
}
