// Page 4 of the debug menu: plays any music, sequence effect or sound effect by number and shows
// the sound slots. A music start waits four calls (two frames) after the music is stopped.
#include "debug_menu_steps.h"
#include "game/section00/sound_interface.h"
#include "game/section49/debug_menu.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

using namespace game::section49;

namespace sound_test_page {

constexpr std::uint32_t kMusic = 0x801B7CF0;
constexpr std::uint32_t kSequenceEffect = 0x801B7D18;
constexpr std::uint32_t kSoundEffect = 0x801B7D1C;
constexpr std::uint32_t kLastSequenceSlot = 0x801B7D4C;
constexpr std::uint32_t kMusicDelay = 0x801B7D50;

constexpr std::int32_t kRows = 4;
constexpr std::uint32_t kPanelBottom = 104;
constexpr std::int32_t kLowestMusic = 3;
constexpr std::int32_t kHighestMusic = 39;
constexpr std::int32_t kLowestSequenceEffect = 40;
constexpr std::int32_t kHighestSequenceEffect = 54;
constexpr std::int32_t kHighestSoundEffect = 302;
constexpr std::int32_t kNoSlot = -1;
constexpr std::int32_t kMusicDelayCalls = 4;
// The numbers are shown beside their offset from the first music id.
constexpr std::int32_t kShownOffset = 3;

constexpr std::uint32_t kMusicLine = 0x801B7B10;
constexpr std::uint32_t kSequenceEffectLine = 0x801B7B24;
constexpr std::uint32_t kSoundEffectLine = 0x801B7B38;

void step_value(GuestMemory mem, std::uint32_t word, std::uint16_t repeated, std::int32_t lowest,
                std::int32_t highest) {
    const std::int32_t v = mem.s32(word);
    if ((repeated & osemu::kContButtonLeft) != 0 && v > lowest) {
        mem.set_s32(word, v - 1);
    } else if ((repeated & osemu::kContButtonRight) != 0 && v < highest) {
        mem.set_s32(word, v + 1);
    }
}

void input(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_cursor_step(mem, kPage4Cursor, kRows);
    const std::uint16_t pressed = menu_pressed(mem);
    if ((pressed & osemu::kContButtonB) != 0) {
        mem.set_s32(kMenuPage, kPageMain);
    }
    if ((pressed & osemu::kContButtonR) != 0) {
        GuestCall{rdram, ctx}.call(velm_sound_stop_all);
    }
    const std::uint16_t repeated = menu_repeated(mem);
    const bool a = (repeated & osemu::kContButtonA) != 0;
    switch (mem.s32(kPage4Cursor)) {
        case 0:
            if (a) {
                GuestCall{rdram, ctx}.arg(0u).call(velm_sound_stop_music);
                mem.set_s32(kMusicDelay, kMusicDelayCalls);
            } else {
                step_value(mem, kMusic, repeated, kLowestMusic, kHighestMusic);
            }
            break;
        case 1:
            if (a) {
                if (mem.s32(kLastSequenceSlot) != kNoSlot) {
                    GuestCall{rdram, ctx}.arg(mem.u32(kLastSequenceSlot)).call(velm_sound_stop_sequence_effect);
                }
                mem.set_s32(
                    kLastSequenceSlot,
                    GuestCall{rdram, ctx}.arg(mem.u32(kSequenceEffect)).call(velm_sound_play_sequence_effect).s_v0());
            } else {
                step_value(mem, kSequenceEffect, repeated, kLowestSequenceEffect, kHighestSequenceEffect);
            }
            break;
        case 2:
            if (a) {
                GuestCall{rdram, ctx}.arg(mem.u32(kSoundEffect)).arg(0u).call(velm_sound_play_effect);
            } else {
                step_value(mem, kSoundEffect, repeated, 0, kHighestSoundEffect);
            }
            break;
        default:
            break;
    }
}

void draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    menu_page_frame(rdram, ctx, kPanelBottom);
    const std::int32_t music = mem.s32(kMusic);
    const std::int32_t sequence = mem.s32(kSequenceEffect);
    menu_page_line(rdram, ctx, 0, kMusicLine, static_cast<std::uint32_t>(music - kShownOffset),
                   static_cast<std::uint32_t>(music));
    menu_page_line(rdram, ctx, 1, kSequenceEffectLine, static_cast<std::uint32_t>(sequence - kShownOffset),
                   static_cast<std::uint32_t>(sequence));
    menu_page_line(rdram, ctx, 2, kSoundEffectLine, mem.u32(kSoundEffect));
    menu_page_line(rdram, ctx, 3, kEmptyLineFormat);
    menu_page_cursor(rdram, ctx, mem.s32(kPage4Cursor));
    GuestCall{rdram, ctx}.call(velm_sound_debug_slot_monitor);
}

}  // namespace sound_test_page

namespace game::section49 {

void sound_test_page_reset(GuestMemory mem) {
    using namespace sound_test_page;
    mem.set_s32(kMusic, kLowestMusic);
    mem.set_s32(kSequenceEffect, kLowestSequenceEffect);
    mem.set_s32(kSoundEffect, 0);
    mem.set_s32(kLastSequenceSlot, kNoSlot);
    mem.set_s32(kMusicDelay, 0);
}

void velm_debug_sound_test_page(std::uint8_t* rdram, guest_context* ctx) {
    using namespace sound_test_page;
    const GuestMemory mem{rdram};
    const std::int32_t delay = mem.s32(kMusicDelay);
    if (delay != 0) {
        mem.set_s32(kMusicDelay, delay - 1);
        if (delay == 1) {
            GuestCall{rdram, ctx}.arg(mem.u32(kMusic)).call(velm_sound_play_music);
        }
        return;
    }
    if (GuestArgs{rdram, ctx}.u32(0) != 0) {
        draw(rdram, ctx);
    } else {
        input(rdram, ctx);
    }
}

}  // namespace game::section49
