// The minigame selection screen's entry, update and input. Its update and every routine the
// update reaches run under the native minigame recorder; three pulses it keeps (bob, glow, flash)
// are drawn between ticks from the values and directions the last tick left.
#include "game/section20/selection_screen.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section20/hook_sites.h"
#include "game/section20/selection_screen_drawing.h"
#include "game/section20/selection_words.h"
#include "osemu/os_records.h"
#include "recording_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "screen_steps.h"

namespace s0 = game::section00;
namespace s1 = game::section01;
using namespace game::section20;

namespace selection_screen {

using namespace game::section20::mode37;

constexpr std::int32_t kBrowse = 0;
constexpr std::int32_t kPriceShown = 1;
constexpr std::int32_t kYesOrNo = 2;
constexpr std::uint16_t kStartOrA = 0x9000;
constexpr std::uint32_t kMinigameCount = 14;
constexpr std::uint32_t kByteOtherEntry = 1;
constexpr std::uint32_t kByteFromCharacters = 2;
constexpr std::uint32_t kByteFromMinigame = 3;

velm_mode37_entry_record entry(GuestMemory mem) { return current_entry(mem); }

void pulses(GuestMemory mem) {
    if (mem.s32(kBobFalling) != 0) {
        const std::int32_t bob = mem.s32(kBob) - 1;
        mem.set_s32(kBob, bob < 0 ? 0 : bob);
        if (bob < 0) {
            mem.set_s32(kBobFalling, mem.s32(kBobFalling) ^ 1);
        }
    } else {
        const std::int32_t bob = mem.s32(kBob) + 1;
        mem.set_s32(kBob, bob > 5 ? 5 : bob);
        if (bob > 5) {
            mem.set_s32(kBobFalling, 1);
        }
    }
    if (mem.s32(kGlowRising) != 0) {
        const std::int32_t glow = mem.s32(kGlow) + 20;
        mem.set_s32(kGlow, glow >= 256 ? 255 : glow);
        if (glow >= 256) {
            mem.set_s32(kGlowRising, mem.s32(kGlowRising) ^ 1);
        }
    } else {
        const std::int32_t glow = mem.s32(kGlow) - 20;
        mem.set_s32(kGlow, glow < 80 ? 80 : glow);
        if (glow < 80) {
            mem.set_s32(kGlowRising, 1);
        }
    }
    if (mem.s32(kFlashStep) == 0) {
        const std::int32_t flash = mem.s32(kFlash) - 40;
        mem.set_s32(kFlash, flash < 80 ? 80 : flash);
        if (flash < 80) {
            mem.set_s32(kFlashStep, 1);
        }
    } else {
        const std::int32_t flash = mem.s32(kFlash) + 40;
        if (flash >= 256) {
            mem.set_s32(kFlash, 255);
            const std::uint32_t step = mem.u32(kFlashStep);
            mem.set_u32(kFlashStep, step > 6 ? 0 : step + 1);
        } else {
            mem.set_s32(kFlash, flash);
        }
    }
}

std::uint32_t game_byte(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    const std::uint32_t value = GuestCall{rdram, ctx}.arg(n).call_at(game::section01::fn::velm_game_byte_get).v0();
    recorded_call(rdram, ctx, s1::fn::velm_game_byte_get, kResultDropped);
    return value;
}

std::int32_t item_count(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t count = GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_item_count_get_3).s_v0();
    recorded_call(rdram, ctx, s1::fn::velm_item_count_get_3, kResultDropped);
    return count;
}

void leave_or_start(std::uint8_t* rdram, guest_context* ctx, std::uint32_t start) {
    GuestCall{rdram, ctx}.arg(start).call(velm_s20_mini_801BEF70);
    recorded_call(rdram, ctx, fn::velm_s20_mini_801BEF70, kResultKept);
}

void buy(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t slot = s0::velm_game_state{mem}.save_slot;
    GuestCall{rdram, ctx}.arg(mem.u32(kCursor)).arg(0u).call_at(game::section01::fn::velm_game_byte_set);
    recorded_call(rdram, ctx, s1::fn::velm_game_byte_set, kResultDropped);
    GuestCall{rdram, ctx}
        .arg(-static_cast<std::int32_t>(entry(mem).price))
        .call_at(game::section01::fn::velm_item_count_add_3);
    recorded_call(rdram, ctx, s1::fn::velm_item_count_add_3, kResultDropped);
    GuestCall{rdram, ctx}.arg(slot).call(velm_save_store_game_state);
    recorded_call(rdram, ctx, s0::fn::velm_save_store_game_state, kResultDropped);
    GuestCall{rdram, ctx}.arg(s0::velm_game_state{mem}.save_slot).call(velm_save_write_slot);
    recorded_call(rdram, ctx, s0::fn::velm_save_write_slot, kResultDropped);
    mem.set_s32(kItemCount, item_count(rdram, ctx));
    screen_sound(rdram, ctx, kSoundQuit);
}

void options_input(std::uint8_t* rdram, guest_context* ctx, bool with_variants) {
    const GuestMemory mem{rdram};
    const std::uint16_t buttons = mem.u16(s0::kPadNewlyPressed);
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
    const bool first_entry = mem.s32(kCursor) == 0;
    if ((buttons & kStartOrA) != 0) {
        screen_sound(rdram, ctx, kSoundQuit);
        GuestCall{rdram, ctx}.call(velm_mode37_store_choice);
        recorded_call(rdram, ctx, fn::velm_mode37_store_choice, kResultKept);
        leave_or_start(rdram, ctx, 1);
    } else if ((buttons & osemu::kContButtonB) != 0) {
        screen_sound(rdram, ctx, kSoundBack);
        mem.set_s32(kPhase, mem.s32(kPhase) - 1);
    } else if ((dpad & game::section00::kDirectionUp) != 0) {
        screen_sound(rdram, ctx, kSoundCursor);
        mem.set_s32(kOptionBCopy, 0);
    } else if ((dpad & game::section00::kDirectionDown) != 0) {
        screen_sound(rdram, ctx, kSoundCursor);
        mem.set_s32(kOptionBCopy, 1);
    } else if (with_variants && (dpad & game::section00::kDirectionLeft) != 0) {
        screen_sound(rdram, ctx, kSoundCursor);
        mem.set_s32(kOptionACopy, first_entry ? 3 : 0);
    } else if (with_variants && (dpad & game::section00::kDirectionRight) != 0) {
        screen_sound(rdram, ctx, kSoundCursor);
        mem.set_s32(kOptionACopy, first_entry ? 2 : 1);
    }
}

// The game mode of each minigame number, 0 for a number without one.
constexpr std::uint32_t kMinigameModes[kMinigameCount] = {2, 3, 4, 5, 0, 0, 6, 7, 8, 0, 0, 10, 0, 11};
// The entry a restored minigame number puts the cursor on, -1 where it stays.
constexpr std::int32_t kNumberCursors[kMinigameCount] = {0, 2, 4, -1, -1, -1, 3, 5, 1, -1, -1, 7, -1, 8};

}  // namespace selection_screen

void velm_s20_mini_801BEF70(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    const GuestMemory mem{rdram};
    const bool start = (GuestArgs{rdram, ctx}.u32(0) & 0xFFFF) != 0;
    const std::uint32_t byte = screen_leave_argument(rdram, ctx);
    if (byte == kByteOtherEntry) {
        screen_faded_leave(rdram, ctx, kLeaveCountdown, 90, 1, 0, 0, 0, 0);
    } else if (byte == kByteFromCharacters || byte == kByteFromMinigame) {
        if (start) {
            const auto number = static_cast<std::uint32_t>(s0::velm_game_state{mem}.minigame_number);
            if (number < kMinigameCount && kMinigameModes[number] != 0) {
                screen_mode_set(rdram, ctx, kMinigameModes[number], 2);
                recorded_call(rdram, ctx, s0::fn::velm_game_mode_set, kResultDropped);
            }
            screen_fade_out(rdram, ctx, 255, 255, 255);
            mem.set_s32(kLeaveCountdown, 16);
            GuestCall{rdram, ctx}.arg(48u).call(velm_sound_stop_music);
            recorded_call(rdram, ctx, s0::fn::velm_sound_stop_music, kResultDropped);
        } else {
            mem.set_s32(kLeaveCountdown, 1);
            screen_mode_set(rdram, ctx, 36, 2);
            recorded_call(rdram, ctx, s0::fn::velm_game_mode_set, kResultDropped);
        }
    }
}

void velm_mode37_load_images(std::uint8_t* rdram, guest_context* ctx) {
    game::section02::load_asset_list(rdram, ctx, selection_screen::kImageList, selection_screen::kImageSlots);
}

void velm_s20_mini_801BF168(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    mem.set_s32(kChosenNumber, s0::velm_game_state{mem}.minigame_number);
    mem.set_s32(kOptionBCopy, s0::velm_game_state{mem}.minigame_option_b);
    mem.set_s32(kOptionACopy, s0::velm_game_state{mem}.minigame_option_a);
    const std::uint32_t number = mem.u32(kChosenNumber);
    if (number < kMinigameCount) {
        // Number 0 has two entries, told apart by the option.
        const std::int32_t cursor = number == 0 ? (mem.s32(kOptionACopy) >= 2 ? 0 : 6) : kNumberCursors[number];
        if (cursor >= 0) {
            mem.set_s32(kCursor, cursor);
        }
    }
    mem.set_s32(kItemCount, GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_item_count_get_3).s_v0());
    mem.set_s32(kPhase, 0);
    mem.set_s32(kConfirmState, kBrowse);
    mem.set_s32(kBob, 0);
    mem.set_s32(kBobFalling, 0);
    mem.set_s32(kGlow, 255);
    mem.set_s32(kGlowRising, 0);
    mem.set_s32(kFlash, 255);
    mem.set_s32(kFlashStep, 0);
    GuestCall{rdram, ctx}.call(velm_mode37_load_images);
}

void velm_mode37_init_call(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s20_mini_801BF168);
}

void velm_mode37_store_choice(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    const GuestMemory mem{rdram};
    const std::int32_t number = mem.s32(kChosenNumber);
    s0::velm_game_state{mem}.minigame_number = number;
    std::int32_t option_a = mem.s32(kOptionACopy);
    if (number == 2) {
        option_a = 1;
    } else if (number == 6) {
        const std::uint32_t roll = GuestCall{rdram, ctx}.arg(256u).call(velm_random_below).v0();
        recorded_call(rdram, ctx, s0::fn::velm_random_below, kResultDropped);
        option_a = (roll & 1) == 0 ? 1 : 0;
    }
    s0::velm_game_state{mem}.minigame_option_a = option_a;
    s0::velm_game_state{mem}.minigame_option_b = mem.s32(kOptionBCopy);
}

void velm_mode37_select_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    const GuestMemory mem{rdram};
    const std::uint16_t buttons = mem.u16(s0::kPadNewlyPressed);
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
    const std::int32_t cursor = mem.s32(kCursor);
    switch (mem.s32(kConfirmState)) {
        case kBrowse:
            if ((buttons & osemu::kContButtonA) != 0) {
                screen_sound(rdram, ctx, kSoundAccept);
                if (game_byte(rdram, ctx, static_cast<std::uint32_t>(cursor)) != 0) {
                    mem.set_s32(kConfirmState, kPriceShown);
                } else {
                    mem.set_s32(kPhase, mem.s32(kPhase) + 1);
                    mem.set_s32(kChosenNumber, entry(mem).number);
                    mem.set_s32(kOptionACopy, cursor == 0 ? 3 : 0);
                }
            } else if ((buttons & osemu::kContButtonB) != 0) {
                screen_sound(rdram, ctx, kSoundBack);
                leave_or_start(rdram, ctx, 0);
            } else if ((dpad & game::section00::kDirectionLeft) != 0) {
                mem.set_s32(kCursor, cursor - 1 < 0 ? kEntryCount - 1 : cursor - 1);
                screen_sound(rdram, ctx, kSoundCursor);
            } else if ((dpad & game::section00::kDirectionRight) != 0) {
                mem.set_s32(kCursor, cursor + 1 >= kEntryCount ? 0 : cursor + 1);
                screen_sound(rdram, ctx, kSoundCursor);
            }
            break;
        case kPriceShown:
            if ((buttons & osemu::kContButtonA) != 0) {
                if (mem.s32(kItemCount) < entry(mem).price) {
                    mem.set_s32(kConfirmState, kBrowse);
                    screen_sound(rdram, ctx, kSoundBack);
                } else {
                    mem.set_s32(kConfirmState, kYesOrNo);
                    mem.set_s32(kYesNo, 0);
                    screen_sound(rdram, ctx, kSoundAccept);
                }
            } else if ((buttons & osemu::kContButtonB) != 0) {
                screen_sound(rdram, ctx, kSoundBack);
                mem.set_s32(kConfirmState, kBrowse);
            }
            break;
        case kYesOrNo:
            if ((buttons & osemu::kContButtonA) != 0) {
                mem.set_s32(kConfirmState, kBrowse);
                if (mem.s32(kYesNo) != 0) {
                    screen_sound(rdram, ctx, kSoundBack);
                } else {
                    buy(rdram, ctx);
                }
            } else if ((buttons & osemu::kContButtonB) != 0) {
                screen_sound(rdram, ctx, kSoundBack);
                mem.set_s32(kConfirmState, kBrowse);
            } else if ((dpad & game::section00::kDirectionLeft) != 0) {
                mem.set_s32(kYesNo, 0);
                screen_sound(rdram, ctx, kSoundCursor);
            } else if ((dpad & game::section00::kDirectionRight) != 0) {
                mem.set_s32(kYesNo, 1);
                screen_sound(rdram, ctx, kSoundCursor);
            }
            break;
        default:
            break;
    }
}

void velm_mode37_options_input_full(std::uint8_t* rdram, guest_context* ctx) {
    selection_screen::options_input(rdram, ctx, true);
}

void velm_mode37_options_input_short(std::uint8_t* rdram, guest_context* ctx) {
    selection_screen::options_input(rdram, ctx, false);
}

void velm_mode37_options_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    if (entry(GuestMemory{rdram}).option_kind == 0) {
        GuestCall{rdram, ctx}.call(velm_mode37_options_input_full);
        recorded_call(rdram, ctx, fn::velm_mode37_options_input_full, kResultKept);
    } else {
        GuestCall{rdram, ctx}.call(velm_mode37_options_input_short);
        recorded_call(rdram, ctx, fn::velm_mode37_options_input_short, kResultKept);
    }
}

void velm_mode37_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    const GuestMemory mem{rdram};
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kSelectionTick, 0);
    screen_pad_input(rdram, ctx, true);
    if (screen_leave_countdown(rdram, ctx, kLeaveCountdown)) {
        pulses(mem);
        const std::int32_t phase = mem.s32(kPhase);
        if (phase == 0) {
            GuestCall{rdram, ctx}.call(velm_mode37_select_input);
            recorded_call(rdram, ctx, fn::velm_mode37_select_input, kResultKept);
        } else if (phase == 1) {
            GuestCall{rdram, ctx}.call(velm_mode37_options_input);
            recorded_call(rdram, ctx, fn::velm_mode37_options_input, kResultKept);
        }
    }
    velm_native_minigame_recording_boundary(rdram, ctx, kRomAddress, site::kSelectionTick, 1);
}

void velm_mode37_call_list_a(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, s0::gbi::kCallDisplayList, selection_screen::kListA);
}

void velm_mode37_call_list_b(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, s0::gbi::kCallDisplayList, selection_screen::kListB);
}

// Minutes, separator, tens of seconds, seconds, separator, tenths.
void velm_mode37_time_to_digits(std::uint8_t* rdram, guest_context* ctx) {
    const selection_screen::velm_mode37_time_digits digits = selection_screen::time_digits(GuestMemory{rdram});
    const std::int32_t t = GuestArgs{rdram, ctx}.s32(0);
    const std::int32_t minutes = guest_quotient(t, 1200);
    const std::int32_t r = t - 1200 * minutes;
    const std::int32_t tens = guest_quotient(r, 200);
    const std::int32_t s = r - 200 * tens;
    const std::int32_t seconds = guest_quotient(s, 20);
    digits.minutes = static_cast<std::int16_t>(minutes);
    digits.tens = static_cast<std::int16_t>(tens);
    digits.seconds = static_cast<std::int16_t>(seconds);
    digits.tenths = static_cast<std::int16_t>(guest_quotient(s - 20 * seconds, 2));
}

// The capped time 5:00.0.
void velm_mode37_digits_reset(std::uint8_t* rdram, guest_context*) {
    selection_screen::time_digits(GuestMemory{rdram}).glyphs = {5, 10, 0, 0, 10, 0};
}

void velm_mode37_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen;
    screen_scene_begin(rdram, ctx, fn::velm_mode37_update, fn::velm_mode37_draw);
    const std::uint32_t byte = screen_mode_argument(rdram, ctx);
    const bool white_fade = byte == kByteOtherEntry || byte == kByteFromMinigame;
    if (white_fade) {
        screen_fade_colour(rdram, ctx, 255, 255, 255);
        GuestCall{rdram, ctx}.call(velm_fade_set_covered);
        GuestCall{rdram, ctx}.call(velm_fade_in_start);
    } else {
        screen_fade_colour(rdram, ctx, 0, 0, 0);
        GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    }
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(s1::fn::velm_common_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_window_load_assets);
    GuestCall{rdram, ctx}.call(velm_mode37_init_call);
    if (white_fade) {
        GuestCall{rdram, ctx}.arg(20u).call(velm_sound_play_music);
    }
}
