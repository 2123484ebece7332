// The ending screen's logic. The credit-line counter is its clock: the scene reacts to it, the
// pictures follow the showcase object's arrival, and the end title follows the credits' end.
#include "game/section02/ending_screen.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section00/text_codes.h"
#include "game/section01/text_drawing.h"
#include "game/section02/ending_drawing.h"
#include "game/section02/ending_scene.h"
#include "game/section02/menu_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

using namespace game::section02;
namespace s0 = game::section00;

namespace ending_screen {

constexpr std::uint32_t kModeTitle = 31;
constexpr std::uint32_t kModeTextPage = 90;
constexpr std::uint32_t kMusicFade = 90;
constexpr std::uint32_t kEndingMusic = 22;
constexpr std::uint32_t kLeaveFadeStep = 8;
constexpr std::int32_t kEndingLeaveTicks = 32;
constexpr std::uint16_t kLeaveButtons = osemu::kContButtonA | osemu::kContButtonStart;

constexpr std::int32_t kFirstLineY = 220;
constexpr std::int32_t kTopLineY = 20;
constexpr std::int32_t kLinePitch = 12;
constexpr std::int32_t kTicksPerLine = 12;
constexpr std::int32_t kTitleStartY = 220;
constexpr std::int32_t kTitleRestY = 104;
constexpr std::int32_t kTitleHoldTicks = 80;
constexpr std::int32_t kTitleDelayTicks = 90;
constexpr std::uint32_t kScrollScreenBit = 0x20;
constexpr std::uint32_t kTitleScreenBit = 0x40;

constexpr std::int32_t kFadeTicksLast = 84;
constexpr std::int32_t kHoldTicksLast = 137;
constexpr std::int32_t kLastPicture = 4;

constexpr float kBobStep = 10.0f;
constexpr float kBobTurn = 360.0f;
constexpr float kBobHeight = 10.0f;

// Whether credit line n is the end of the credits: its marker, or a line the table cannot give.
bool credits_end(GuestMemory mem, std::int32_t n) {
    const std::uint32_t text = ending_credit_text(mem, n);
    return text == 0 || game::section00::text_code(mem, text) == kEndingCreditsEndCode;
}

void bob_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float angle = mem.f32(kEndingBobAngle);
    const float next = angle >= kBobTurn ? 0.0f : angle + kBobStep;
    mem.set_f32(kEndingBobAngle, next);
    const auto radians = static_cast<float>(static_cast<double>(next) * mem.f64(kEndingBobRadians));
    mem.set_f32(kEndingBob, kBobHeight * GuestCall{rdram, ctx}.f12(radians).call(velm_sinf).f0());
}

}  // namespace ending_screen

std::uint32_t game::section02::ending_credit_text(GuestMemory mem, std::int32_t n) {
    const std::uint32_t entry = kEndingCredits + 4 * static_cast<std::uint32_t>(n);
    if (n < 0 || entry >= kEndingCreditsEnd) {
        return 0;
    }
    const std::uint32_t text = mem.u32(entry);
    return text >= kRamAddress && text + 2 <= kRamAddress + kSize ? text : 0;
}

void velm_ending_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_screen;
    menu_fade_close(rdram, ctx, 0, 0, 0, kLeaveFadeStep);
    GuestMemory{rdram}.set_s32(kEndingLeaveCountdown, kEndingLeaveTicks);
    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 1) {
        GuestCall{rdram, ctx}.arg(kModeTextPage).arg(1u).call(velm_game_mode_set);
    } else if (argument == 2) {
        GuestCall{rdram, ctx}.arg(kModeTitle).arg(2u).call(velm_game_mode_set);
    }
    GuestCall{rdram, ctx}.arg(kMusicFade).call(velm_sound_stop_music);
}

void velm_ending_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_asset_list(rdram, ctx, kEndingAssetList, kEndingHandles);
}

void velm_ending_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_screen;
    const GuestMemory mem{rdram};
    for (const std::uint32_t word :
         {kEndingLeaveCountdown, kEndingFirstLine, kEndingLineTicks, kEndingEndMarker, kEndingDone, kEndingPicturePhase,
          kEndingPictureCounter, kEndingPicture, kEndingShutterInset, kShowcaseState}) {
        mem.set_s32(word, 0);
    }
    mem.set_s32(kEndingLineY, kFirstLineY);
    mem.set_s32(kEndingLinesAvailable, 1);
    mem.set_s32(kEndingTitleDelay, kTitleDelayTicks);
    mem.set_s32(kEndingTitleY, kTitleStartY);
    mem.set_s32(kEndingTitleHold, kTitleHoldTicks);
    mem.set_f32(kEndingBobAngle, 0.0f);
    mem.set_f32(kEndingBob, 0.0f);
    mem.set_f32(kShowcaseSpeed, 0.0f);
    for (std::uint32_t n = 0; n < kFigureCount; ++n) {
        mem.set_s32(kFigureReactions + 4 * n, 0);
    }
    GuestCall{rdram, ctx}.call(velm_ending_load_assets);
}

void velm_ending_setup_entry(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_ending_setup); }

void velm_ending_scroll_step(std::uint8_t* rdram, guest_context*) {
    using namespace ending_screen;
    velm_native_ui_mark_screen(rdram, kScrollScreenBit);
    const GuestMemory mem{rdram};
    const std::int32_t available = mem.s32(kEndingLinesAvailable);
    std::int32_t y = mem.s32(kEndingLineY) - 1;
    const std::int32_t ticks = mem.s32(kEndingLineTicks) + 1;
    if (y <= kTopLineY) {
        mem.set_s32(kEndingFirstLine, std::min(mem.s32(kEndingFirstLine) + 1, available));
        y += kLinePitch;
    }
    mem.set_s32(kEndingLineY, y);
    mem.set_s32(kEndingLineTicks, ticks);
    if (ticks >= kTicksPerLine) {
        if (credits_end(mem, available)) {
            mem.set_s32(kEndingEndMarker, 1);
        } else {
            mem.set_s32(kEndingLinesAvailable, available + 1);
        }
        mem.set_s32(kEndingLineTicks, 0);
    }
}

void velm_ending_title_step(std::uint8_t* rdram, guest_context*) {
    using namespace ending_screen;
    velm_native_ui_mark_screen(rdram, kTitleScreenBit);
    const GuestMemory mem{rdram};
    const std::int32_t y = mem.s32(kEndingTitleY);
    if (y > kTitleRestY) {
        mem.set_s32(kEndingTitleY, y - 1);
        return;
    }
    const std::int32_t hold = mem.s32(kEndingTitleHold);
    if (hold > 0) {
        mem.set_s32(kEndingTitleHold, hold - 1);
        return;
    }
    mem.set_s32(kEndingDone, 1);
}

void velm_ending_picture_step(std::uint8_t* rdram, guest_context*) {
    using namespace ending_screen;
    const GuestMemory mem{rdram};
    if (mem.s32(kShowcaseState) == kShowcaseArriving) {
        return;
    }
    const std::int32_t counter = mem.s32(kEndingPictureCounter);
    switch (mem.s32(kEndingPicturePhase)) {
        case kPictureFading:
            if (counter <= kFadeTicksLast) {
                mem.set_s32(kEndingPictureCounter, counter + 1);
            } else {
                mem.set_s32(kEndingPictureCounter, 0);
                mem.set_s32(kEndingPicturePhase, kPictureHolding);
            }
            break;
        case kPictureHolding:
            if (mem.s32(kEndingPicture) > kLastPicture) {
                mem.set_s32(kEndingPicturePhase, kPicturesFinished);
            } else if (counter <= kHoldTicksLast) {
                mem.set_s32(kEndingPictureCounter, counter + 1);
            } else {
                mem.set_s32(kEndingPictureCounter, 0);
                mem.set_s32(kEndingPicture, mem.s32(kEndingPicture) + 1);
                mem.set_s32(kEndingPicturePhase, kPictureFading);
            }
            break;
        default:
            break;
    }
}

void velm_ending_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_screen;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (menu_leave_countdown_step(rdram, ctx, kEndingLeaveCountdown, true) &&
        (mem.u16(s0::kCurrentPadNewlyPressed) & kLeaveButtons) != 0) {
        GuestCall{rdram, ctx}.call(velm_ending_leave);
    }
    if (mem.s32(kEndingFirstLine) < mem.s32(kEndingLinesAvailable)) {
        GuestCall{rdram, ctx}.call(velm_ending_scroll_step);
    }
    if (mem.s32(kEndingEndMarker) != 0) {
        const std::int32_t delay = mem.s32(kEndingTitleDelay);
        if (delay > 0) {
            mem.set_s32(kEndingTitleDelay, delay - 1);
        } else {
            GuestCall{rdram, ctx}.call(velm_ending_title_step);
        }
    }
    GuestCall{rdram, ctx}.call(velm_ending_picture_step);
    bob_step(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_ending_backdrop_step);
    GuestCall{rdram, ctx}.call(velm_menu_showcase_step);
    for (std::uint32_t n = 0; n < kFigureCount; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_ending_figure_step);
    }
    if (mem.s32(kEndingDone) != 0 && mem.s32(kEndingLeaveCountdown) == 0) {
        GuestCall{rdram, ctx}.call(velm_ending_leave);
    }
    GuestCall{rdram, ctx}.arg(kMenuCamera).call(velm_camera_orbit_position);
}

void velm_ending_init(std::uint8_t* rdram, guest_context* ctx) {
    menu_scene_begin(rdram, ctx, false);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_open(rdram, ctx, 0, 0, 0);
    GuestCall{rdram, ctx}.arg(fn::velm_ending_update).arg(fn::velm_ending_draw).arg(0u).call(velm_process_install);
    menu_scene_heap_over_free_ram(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_ending_setup_entry);
    GuestCall{rdram, ctx}.call(velm_ending_create_backdrop);
    GuestCall{rdram, ctx}.call(velm_ending_create_showcase);
    for (std::uint32_t n = 0; n < kFigureCount; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_ending_create_figure);
    }
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.arg(0u).call(velm_ending_camera_reset);
    GuestCall{rdram, ctx}.arg(ending_screen::kEndingMusic).call(velm_sound_play_music);
}
