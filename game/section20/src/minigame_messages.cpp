// The minigames' message and countdown display. Both count in the steps their minigame's update
// runs and fade by 10 a step; the draws are translucent once the fade value falls below 255.
#include "game/section20/minigame_messages.h"

#include "game/section00/render_state.h"
#include "game/section00/sound_interface.h"
#include "game/section02/menu_frame.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "recording_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section20;

namespace minigame_messages {

// The entry of kMessageTable for message number k, at +16k.
struct velm_minigame_message_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::int32_t> fade{this, 0};
    GuestField<std::int32_t> time{this, 4};
    GuestField<std::int32_t> x{this, 8};
    GuestField<std::int32_t> y{this, 12};
};

constexpr std::int32_t kFadeStep = 10;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kShowHigher = 1;
constexpr std::int32_t kShowLower = 2;
constexpr std::int32_t kHigherBy = 60;
constexpr std::int32_t kLowerBy = 50;
constexpr std::uint32_t kMessageSound = 271;
// Messages below this number are single images, drawn translucent while they fade.
constexpr std::int32_t kFirstBannerMessage = 6;
constexpr std::uint32_t kMessageCount = 12;

constexpr std::int32_t kTimerHidden = 0;
constexpr std::int32_t kTimerCounting = 1;
constexpr std::int32_t kTimerFading = 2;
constexpr std::int32_t kCountPerUnit = 20;
constexpr std::int32_t kTimerShownFade = 400;
// The one-digit count switches to the second large strip below this unit.
constexpr std::int32_t kSecondStripBelow = 6;
constexpr float kTimerY = 16.0f;

// Opens translucent drawing with the fade value's low byte while it is below 255.
void translucent_below_opaque(std::uint8_t* rdram, guest_context* ctx, std::int32_t fade) {
    if (fade < kOpaque) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(fade) & 0xFF).call(velm_dl_set_prim_alpha_mode);
    }
}

void draw_timer_digit(std::uint8_t* rdram, guest_context* ctx, guest_func strip, float x, std::int32_t digit) {
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(kTimerY)
        .arg_float_bits(1.0f)
        .arg_float_bits(1.0f)
        .arg(static_cast<std::uint32_t>(digit))
        .call(strip);
}

}  // namespace minigame_messages

void velm_minigame_message_setup(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_minigame_message1_image_load);
    GuestCall{rdram, ctx}.call(velm_minigame_message2_image_load);
    GuestCall{rdram, ctx}.call(velm_minigame_message3_image_load);
    GuestCall{rdram, ctx}.call(velm_minigame_load_label_image);
    GuestCall{rdram, ctx}.call(velm_minigame_banner_set_load);
    GuestCall{rdram, ctx}.call(velm_minigame_still_banner_load);
    GuestCall{rdram, ctx}.call(velm_minigame_message5_image_load);
}

void velm_minigame_message_step(std::uint8_t* rdram, guest_context*) {
    using namespace minigame_messages;
    const GuestMemory mem{rdram};
    const std::int32_t time = mem.s32(kMessageTime) - 1;
    mem.set_s32(kMessageTime, time);
    mem.set_s32(kMessageAlpha, mem.s32(kMessageAlpha) - kFadeStep);
    if (time <= 0) {
        mem.set_s32(kMessage, 0);
    }
}

void velm_s20_mini_801BB574(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    const GuestMemory mem{rdram};
    const std::int32_t message = mem.s32(kMessage);
    if (message == 0) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    if (message < kFirstBannerMessage) {
        translucent_below_opaque(rdram, ctx, mem.s32(kMessageAlpha));
    }
    const float x = mem.f32(kMessageX);
    const float y = mem.f32(kMessageY);
    static constexpr guest_func kImageDraws[] = {velm_minigame_message1_image_draw, velm_minigame_message2_image_draw,
                                                 velm_minigame_message3_image_draw, velm_minigame_draw_label_image,
                                                 velm_minigame_message5_image_draw};
    const std::uint32_t index = static_cast<std::uint32_t>(message) - 1;
    if (index >= kMessageCount) {
        return;
    }
    if (message < kFirstBannerMessage) {
        GuestCall{rdram, ctx}.f12(x).f14(y).call(kImageDraws[index]);
    } else if (index < kMessageCount - 1) {
        GuestCall{rdram, ctx}
            .arg(static_cast<std::uint32_t>(message))
            .arg_float_bits(x)
            .arg_float_bits(y)
            .call(velm_s20_mini_801BABF8);
    } else {
        GuestCall{rdram, ctx}.f12(x).f14(y).call(velm_minigame_still_banner_draw);
    }
}

// Shows message a0 from its table entry; a1 moves it up or down. Messages 2 and 3 come with a
// sound, whose call hook stands where both paths meet.
void velm_minigame_message_show(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_message_show);
    constexpr std::uint32_t kNotHigher = 0x64;
    constexpr std::uint32_t kPlaced = 0x74;
    constexpr std::uint32_t kWithSound = 0x98;
    constexpr std::uint32_t kShown = 0xA4;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr message = r.gpr(reg::a0);
    const Gpr mode = r.gpr(reg::a1);
    r.frame(24);
    r.save(reg::ra, 20);
    r.sw(message, kMessage);
    const Gpr offset = r.let(reg::t6, message << 4);
    const Gpr table = r.let(reg::t7, r.lui(reg::t7, mips::high(kMessageTable)) + mips::low(kMessageTable));
    const Gpr entry = r.let(reg::v0, table + offset);
    const Gpr x = r.lw(reg::t8, 8, entry);
    r.swc1(r.let(6, to_single(r.mtc1_word(x, 4))), kMessageX);
    r.sw(r.lw(reg::t9, 0, entry), kMessageAlpha);
    r.sw(r.lw(reg::t0, 4, entry), kMessageTime);
    Gpr y = r.lw(reg::v1, 12, entry);
    const Gpr higher = r.li(reg::at, kShowHigher);
    if (!r.branch(mode.u32() != higher.u32(), kNotHigher)) {
        r.jump(kPlaced, [&] { y = y - kHigherBy; });
    } else {
        const Gpr lower = r.li(reg::at, kShowLower);
        if (!r.branch(mode.u32() != lower.u32(), kPlaced)) {
            y = y + kLowerBy;
        }
    }
    r.at(kPlaced);
    r.swc1(r.let(10, to_single(r.mtc1_word(y, 8))), kMessageY);
    Gpr at = r.li(reg::at, 2);
    bool sound = r.branch(message.u32() == at.u32(), kWithSound, [&] { at = zero + 3; });
    if (!sound) {
        sound = !r.branch(message.u32() != at.u32(), kShown);
    }
    if (sound) {
        r.at(kWithSound);
        r.li(reg::a0, kMessageSound);
        r.jal(s0::fn::velm_sound_play_effect, velm_sound_play_effect, [&] { r.li(reg::a1, kRestartSound); });
    }
    r.at(kShown);
    r.call_hook(s0::fn::velm_sound_play_effect, CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}

void velm_minigame_message_show_at(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_u32(kMessage, args.u32(0));
    mem.set_u32(kMessageX, args.u32(1));
    mem.set_u32(kMessageY, args.u32(2));
    mem.set_u32(kMessageAlpha, args.u32(3));
    mem.set_u32(kMessageTime, args.u32(4));
}

void velm_minigame_timer_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_minigame_large_digits_load);
    GuestCall{rdram, ctx}.call(velm_minigame_large_digits2_load);
    mem.set_s32(kTimerCount, 0);
    mem.set_s32(kTimerState, kTimerHidden);
    mem.set_s32(kTimerFade, 0);
}

void velm_minigame_timer_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_timer_step);
    constexpr std::uint32_t kFading = 0x44;
    constexpr std::uint32_t kDone = 0x74;
    const Gpr state = r.lw(reg::t6, kTimerState);
    const Gpr counting = r.li(reg::at, kTimerCounting);
    if (!r.branch(state.u32() != counting.u32(), kFading)) {
        const Gpr count = r.let(reg::t8, r.lw(reg::t7, kTimerCount) - 1);
        r.sw(count, kTimerCount);
        const Gpr below = r.unreported_result(reg::at, count.s32() < kCountPerUnit ? 1 : 0);
        Gpr fading = r.gpr(reg::t9);
        if (!r.branch(below.u32() == 0, kDone, [&] { fading = r.gpr(reg::zero) + kTimerFading; })) {
            r.sw(fading, kTimerState);
        }
        r.jump(kDone);
    } else {
        const Gpr fading = r.li(reg::at, kTimerFading);
        if (!r.branch(state.u32() != fading.u32(), kDone)) {
            const Gpr fade = r.let(reg::t1, r.lw(reg::t0, kTimerFade) - kFadeStep);
            r.sw(fade, kTimerFade);
            if (!r.branch(fade.s32() >= 0, kDone)) {
                r.sw(r.gpr(reg::zero), kTimerState);
            }
        }
    }
    r.at(kDone);
    r.ret();
}

void velm_minigame_timer_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    const GuestMemory mem{rdram};
    if (mem.s32(kTimerState) == kTimerHidden) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    translucent_below_opaque(rdram, ctx, mem.s32(kTimerFade));
    const std::int32_t count = mem.s32(kTimerCount);
    const std::int32_t hundreds = guest_quotient(count, 100 * kCountPerUnit);
    const std::int32_t tens = guest_quotient(guest_remainder(count, 100 * kCountPerUnit), 10 * kCountPerUnit);
    const std::int32_t units = guest_quotient(guest_remainder(count, 10 * kCountPerUnit), kCountPerUnit);
    if (hundreds != 0) {
        draw_timer_digit(rdram, ctx, velm_minigame_large_digits_draw, 124.0f, hundreds);
        draw_timer_digit(rdram, ctx, velm_minigame_large_digits_draw, 148.0f, tens);
        draw_timer_digit(rdram, ctx, velm_minigame_large_digits_draw, 172.0f, units);
    } else if (tens != 0) {
        draw_timer_digit(rdram, ctx, velm_minigame_large_digits_draw, 136.0f, tens);
        draw_timer_digit(rdram, ctx, velm_minigame_large_digits_draw, 160.0f, units);
    } else {
        draw_timer_digit(
            rdram, ctx, units >= kSecondStripBelow ? velm_minigame_large_digits_draw : velm_minigame_large_digits2_draw,
            148.0f, units);
    }
}

// Shows the countdown from a0 in state a1 (its low half, signed).
void velm_minigame_timer_show(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_messages;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_timer_show);
    constexpr std::uint32_t kDone = 0x30;
    Gpr state = r.gpr(reg::a1);
    state = state << 16;
    state = state >> 16;
    r.sw(state, kTimerState);
    const Gpr counting = r.li(reg::at, kTimerCounting);
    Gpr count = r.gpr(reg::t6);
    if (!r.branch(state.u32() != counting.u32(), kDone, [&] { count = r.gpr(reg::a0) + kCountPerUnit; })) {
        r.sw(count, kTimerCount);
        r.sw(r.li(reg::t7, kTimerShownFade), kTimerFade);
    }
    r.at(kDone);
    r.ret();
}
