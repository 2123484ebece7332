// The start signal's state. The countdown shows image 0 until 40 ticks are left, then the two
// count images with a sound each at 40 and 20 and the last image with the start sound as the
// countdown's timer reaches 0; the sound count keeps each sound to one play a race. From the race
// on the last image stays.
#include "game/section22/start_signal.h"

#include "display_steps.h"
#include "game/section00/sound_interface.h"
#include "game/section02/menu_frame.h"
#include "game/section20/minigame_sprites.h"
#include "game/section22/addresses.h"
#include "recorded.h"
#include "runtime/guest_call.h"

using namespace game::section22;
namespace s0 = game::section00;

void velm_s22_start_signal_update(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_start_signal_update);
    constexpr std::uint32_t routine = fn::velm_s22_start_signal_update;
    constexpr std::uint32_t kFirstCount = 0x3C;
    constexpr std::uint32_t kFirstImage = 0x70;
    constexpr std::uint32_t kSecondCount = 0x80;
    constexpr std::uint32_t kSecondImage = 0xB8;
    constexpr std::uint32_t kStart = 0xC8;
    constexpr std::uint32_t kLastImage = 0xF4;
    constexpr std::uint32_t kNotCountdown = 0x104;
    constexpr std::uint32_t kReturn = 0x118;
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, 24, kSaved);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr countdown = r.li(reg::at, kPhaseCountdown);
    // One stage of the countdown: its sound when `sounds` were played before it, then its image.
    const auto stage = [&](std::uint32_t image_block, std::int32_t sounds, std::int32_t sound, std::int32_t image) {
        const Gpr played = r.lw(reg::t8, kSignalSounds);
        const Gpr expected = sounds == 0 ? zero : r.li(reg::at, sounds);
        if (!r.branch(played.u32() != expected.u32(), image_block)) {
            r.li(reg::a0, sound);
            r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                   [&] { r.li(reg::a1, static_cast<std::int32_t>(kRestartSound)); });
            r.sw(r.li(reg::t9, sounds + 1), kSignalSounds);
        }
        move_to_block(r, routine, image_block);
        const Gpr shown = r.li(reg::t0, image);
        const Gpr base = r.lui(reg::at, mips::high(kSignalImage));
        r.jump(kReturn, [&] { r.sw(shown, mips::low(kSignalImage), base); });
    };
    if (!r.branch(phase.u32() != countdown.u32(), kNotCountdown)) {
        const Gpr timer = r.lw(reg::t7, kPhaseTimer);
        const bool early = !(timer.s32() < 41);
        r.unreported_result(reg::at, early ? 0 : 1);  // slti at, t7, 41
        if (!r.branch(!early, kFirstCount)) {
            const Gpr base = r.lui(reg::at, mips::high(kSignalImage));
            r.jump(kReturn, [&] { r.sw(zero, mips::low(kSignalImage), base); });
        } else {
            const bool first = !(timer.s32() < 21);
            r.unreported_result(reg::at, first ? 0 : 1);  // slti at, t7, 21
            if (!r.branch(!first, kSecondCount)) {
                stage(kFirstImage, 0, kCountSound, 1);
            } else {
                const bool second = !(timer.s32() < 1);
                r.unreported_result(reg::at, second ? 0 : 1);  // slti at, t7, 1
                if (!r.branch(!second, kStart)) {
                    stage(kSecondImage, 1, kCountSound, 2);
                } else {
                    stage(kLastImage, 2, kStartSound, kLastSignalImage);
                }
            }
        }
    } else {
        const bool before_race = phase.s32() < kPhaseRace;
        r.unreported_result(reg::t8, before_race ? 1 : 0);  // slti t8, t6, 2
        const Gpr last = r.gpr(reg::t1);
        if (!r.branch(before_race, kReturn, [&] { r.li(reg::t1, kLastSignalImage); })) {
            r.sw(last, kSignalImage);
        }
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, 24, kSaved);
}

// Not reached from the update: plain code of the entry and the draw.

namespace section22_start_signal {

constexpr std::uint32_t kImageItems = 0x801C84F8;  // 4 items of table 0
constexpr game::section20::PictureWords kImages{0x801C87D0, 0x801C8978, 0x801C8958};
constexpr std::uint32_t kFade = 0x801C87E0;       // s16
constexpr std::uint32_t kPositions = 0x801C8508;  // s32 x, y per view
constexpr std::int16_t kFadeFull = 400;
constexpr std::int16_t kFadeStep = 10;
constexpr std::uint32_t kWidth = 56;
constexpr std::uint32_t kHeight = 22;
constexpr std::uint32_t kLayer = 20;
constexpr std::uint32_t kImageCount = 4;

}  // namespace section22_start_signal

void velm_s22_start_signal_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_start_signal;
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < kImageCount; ++k) {
        game::section20::load_picture(rdram, ctx, mem.u32(kImageItems + 4 * k),
                                      {kImages.asset + 4 * k, kImages.texels + 4 * k, kImages.palette + 4 * k});
    }
}

// The fade falls by 10 on the first frame after each tick once the last image shows; the
// image drawn is the state's, kept inside the four.
void velm_s22_start_signal_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_start_signal;
    const GuestMemory mem{rdram};
    if (mem.s32(kPhase) <= 0) {
        return;
    }
    shade(rdram, ctx);
    const std::int32_t image = mem.s32(kSignalImage);
    std::int16_t fade = mem.s16(kFade);
    if (image < kLastSignalImage) {
        fade = kFadeFull;
    } else if (first_frame_since_tick(mem)) {
        fade = static_cast<std::int16_t>(fade - kFadeStep);
        if (fade < 0) {
            fade = 0;
        }
    }
    mem.set_s16(kFade, fade);
    if (image >= kLastSignalImage && fade <= 0) {
        return;
    }
    if (fade >= 1 && fade <= 254) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(fade)).call(velm_dl_set_prim_alpha_mode);
    }
    const std::uint32_t shown = static_cast<std::uint32_t>(image) < kImageCount ? static_cast<std::uint32_t>(image) : 0;
    const std::uint32_t texels = mem.u32(kImages.texels + 4 * shown);
    const std::uint32_t palette = mem.u32(kImages.palette + 4 * shown);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kPlayerCount); ++k) {
        const ScreenPoint at = word_point(mem, kPositions, k);
        in_layer(rdram, ctx, kLayer, at.x,
                 [&] { game::section20::draw_picture(rdram, ctx, at.x, at.y, kWidth, kHeight, texels, palette); });
    }
}
