// The HUD's tick side: clock digits from tick counts, booked laps and best laps, the growth of the
// final-place digits and the start countdown. Each sound of the countdown plays once, on the tick
// on which the count of sounds played so far matches the stage reached, although the stage is
// stored on every tick of the countdown.
#include "game/section21/hud_state.h"

#include "game/section00/sound_interface.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "race_steps.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace hud_state {

constexpr std::int32_t kTicksPerMinute = 1200;
constexpr std::int32_t kTicksPerTenSeconds = 200;
constexpr std::int32_t kTicksPerSecond = 20;
constexpr std::int32_t kTicksPerTenth = 2;
constexpr std::int32_t kMinutesCell = 0;
constexpr std::int32_t kTensCell = 4;
constexpr std::int32_t kSecondsCell = 6;
constexpr std::int32_t kTenthsCell = 10;

constexpr std::int16_t kLapFlashTicks = 40;
constexpr std::int16_t kPlaceGrowStart = 24;
constexpr std::int16_t kPlaceGrowFull = 32;

constexpr std::uint32_t kBeep = 232;
constexpr std::uint32_t kGo = 265;

// mflo and mfhi of a division the recorder does not follow.
struct Quotient {
    Gpr quotient;
    Gpr remainder;
};
Quotient divide(RecordedRoutine& r, const Gpr& dividend, std::int32_t divisor, unsigned divisor_reg, unsigned q,
                unsigned rem) {
    const Gpr by = r.li(divisor_reg, divisor);
    const std::int32_t a = dividend.s32();
    const std::int32_t b = by.s32();
    r.nop();  // div
    return {r.unreported_result(q, static_cast<std::uint32_t>(a / b)),
            r.unreported_result(rem, static_cast<std::uint32_t>(a % b))};
}

// The six cells of the scratch row, separators included, to a row: lui t6 and three lw, then the
// three sw at `row`.
void copy_scratch(RecordedRoutine& r, const Gpr& row, std::int32_t row_low) {
    const Gpr scratch = r.lui(reg::t6, mips::high(kDigitScratch));
    const std::int32_t low = mips::low(kDigitScratch);
    const Gpr w0 = r.lw(reg::t7, low, scratch);
    const Gpr w1 = r.lw(reg::t8, low + 4, scratch);
    const Gpr w2 = r.lw(reg::t9, low + 8, scratch);
    r.sw(w0, row_low, row);
    r.sw(w1, row_low + 4, row);
    r.sw(w2, row_low + 8, row);
}
// Row s1 / 12 of the rows at `rows`: lui t1, addiu t1, addu t1, t1, s1 ahead of the stores.
void copy_scratch_to_row(RecordedRoutine& r, std::uint32_t rows) {
    const Gpr scratch = r.lui(reg::t6, mips::high(kDigitScratch));
    const std::int32_t low = mips::low(kDigitScratch);
    const Gpr w0 = r.lw(reg::t7, low, scratch);
    const Gpr w1 = r.lw(reg::t8, low + 4, scratch);
    const Gpr w2 = r.lw(reg::t9, low + 8, scratch);
    Gpr row = address_of(r, reg::t1, rows);
    row = row + r.gpr(reg::s1);
    r.sw(w0, 0, row);
    r.sw(w1, 4, row);
    r.sw(w2, 8, row);
}

// a0 loaded, then the conversion with its call hook.
void convert(RecordedRoutine& r) { r.call(fn::velm_s21_ticks_to_digits, velm_s21_ticks_to_digits, CallFlag::kept); }

// best_lap = lap_time when the lap is shorter, both taken as signed halfwords.
void book_best_lap(RecordedRoutine& r, const Gpr& record, std::uint32_t kept) {
    const Gpr lap = r.lh(reg::t2, velm_s21_player::kLapTime, record);
    const Gpr best = r.lh(reg::t3, velm_s21_player::kBestLap, record);
    const Gpr shorter = r.unreported_result(reg::at, lap.s32() < best.s32() ? 1 : 0);
    if (!r.branch(shorter.u32() == 0, kept)) {
        r.sh(lap, velm_s21_player::kBestLap, record);
    }
    r.at(kept);
}

// The blocks of velm_s21_clock_digits_update.
constexpr std::uint32_t kClockLoop = 0x54;
constexpr std::uint32_t kPlacedBestKept = 0xAC;
constexpr std::uint32_t kClockRacing = 0xE8;
constexpr std::uint32_t kLapBestKept = 0x140;
constexpr std::uint32_t kClockNext = 0x150;
constexpr std::int32_t kClockFrame = 40;

// The blocks of velm_s21_place_grow_update.
constexpr std::uint32_t kGrowLoop = 0x1C;
constexpr std::uint32_t kGrowPlaced = 0x30;
constexpr std::uint32_t kGrowStore = 0x48;
constexpr std::uint32_t kGrowNext = 0x4C;

// The blocks of velm_s21_countdown_update.
constexpr std::uint32_t kStageOne = 0x40;
constexpr std::uint32_t kStageTwo = 0x64;
constexpr std::uint32_t kStageThree = 0x88;
constexpr std::uint32_t kBeepStep = 0x9C;
constexpr std::uint32_t kStoreStage = 0xD0;
constexpr std::uint32_t kCountdownDone = 0xD8;
constexpr std::uint32_t kAfterCountdown = 0xE4;
constexpr std::int32_t kCountdownFrame = 24;
constexpr std::int32_t kStageSave = 16;

// A stage of the countdown's phase: t - first taken as an unsigned halfword below 20.
bool in_stage(RecordedRoutine& r, const Gpr& timer, std::int32_t first) {
    const Gpr offset = r.let(reg::t8, timer - first);
    const Gpr low = r.unreported_result(reg::t9, offset.u32() & 0xFFFF);
    const Gpr inside = r.unreported_result(reg::at, low.u32() < 20 ? 1 : 0);
    return inside.u32() != 0;
}

// t1 the stage, t2 the sounds played before it, a0 the sound (in the delay slot).
void to_beep(RecordedRoutine& r, std::int16_t stage, std::int32_t beeps_before, std::uint32_t sound,
             bool falls_through) {
    r.li(reg::t1, stage);
    r.li(reg::t2, beeps_before);
    if (falls_through) {
        r.li(reg::a0, static_cast<std::int32_t>(sound));
    } else {
        r.jump(kBeepStep, [&] { r.li(reg::a0, static_cast<std::int32_t>(sound)); });
    }
}

}  // namespace hud_state

void velm_s21_ticks_to_digits(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_state;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_ticks_to_digits);
    const Quotient minutes = divide(r, r.gpr(reg::a0), kTicksPerMinute, reg::t6, reg::t7, reg::t8);
    const Quotient tens = divide(r, minutes.remainder, kTicksPerTenSeconds, reg::t9, reg::t0, reg::t1);
    const Quotient seconds = divide(r, tens.remainder, kTicksPerSecond, reg::t2, reg::t3, reg::t4);
    const Gpr by = r.li(reg::t5, kTicksPerTenth);
    r.nop();  // div
    const Gpr tenths = r.unreported_result(reg::t6, static_cast<std::uint32_t>(seconds.remainder.s32() / by.s32()));
    sh_global(r, minutes.quotient, kDigitScratch + kMinutesCell);
    sh_global(r, tens.quotient, kDigitScratch + kTensCell);
    sh_global(r, seconds.quotient, kDigitScratch + kSecondsCell);
    sh_global(r, tenths, kDigitScratch + kTenthsCell);
    r.ret();
}

void velm_s21_clock_digits_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_state;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_clock_digits_update);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kClockFrame);
    r.save(reg::ra, 36);
    r.save(reg::s0, 32);
    r.save(reg::s1, 28);
    r.save(reg::s2, 24);
    r.lh(reg::a0, kRaceClock);
    convert(r);
    copy_scratch(r, r.lui(reg::at, mips::high(kRaceClockDigits)), mips::low(kRaceClockDigits));
    Gpr record = address_of(r, reg::s0, kPlayers);
    const Gpr end = r.let(reg::s2, record + static_cast<std::int32_t>(kPlayerSize * kPlayerCount));
    Gpr row = r.let(reg::s1, moved(zero));
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        r.at(kClockLoop);
        const Gpr place = r.lh(reg::t0, velm_s21_player::kPlace, record);
        if (!r.branch(place.u32() == 0, kClockRacing)) {
            r.lhu(reg::a0, velm_s21_player::kRaceTime, record);
            convert(r);
            copy_scratch_to_row(r, kRaceTimeDigits);
            book_best_lap(r, record, kPlacedBestKept);
            r.lh(reg::a0, velm_s21_player::kBestLap, record);
            convert(r);
            copy_scratch_to_row(r, kLapDigits);
            r.jump(kClockNext);
        } else {
            const Gpr lap_done = r.lh(reg::t4, velm_s21_player::kLapDone, record);
            if (!r.branch(lap_done.u32() == 0, kClockNext)) {
                r.lhu(reg::a0, velm_s21_player::kLapTime, record);
                convert(r);
                copy_scratch_to_row(r, kLapDigits);
                book_best_lap(r, record, kLapBestKept);
                r.sh(zero, velm_s21_player::kLapTime, record);
                r.sh(zero, velm_s21_player::kLapDone, record);
                r.sh(r.li(reg::t5, kLapFlashTicks), velm_s21_player::kLapFlash, record);
            }
        }
        r.at(kClockNext);
        record = record + static_cast<std::int32_t>(kPlayerSize);
        row = row + static_cast<std::int32_t>(kDigitRowSize);
        r.branch(record.u32() != end.u32(), kClockLoop);
    }
    r.reload(reg::ra, 36);
    r.reload(reg::s0, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s2, 24);
    r.ret([&] { r.release(kClockFrame); });
}

void velm_s21_place_grow_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_state;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_place_grow_update);
    Gpr record = address_of(r, reg::v0, kPlayers);
    Gpr grow = address_of(r, reg::v1, kPlaceGrow);
    const Gpr end = r.let(reg::a0, record + static_cast<std::int32_t>(kPlayerSize * kPlayerCount));
    const Gpr start = r.li(reg::a1, kPlaceGrowStart);
    const Gpr full = r.li(reg::a2, kPlaceGrowFull);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        r.at(kGrowLoop);
        const Gpr place = r.lh(reg::t6, velm_s21_player::kPlace, record);
        if (!r.branch(place.u32() != 0, kGrowPlaced)) {
            r.jump(kGrowNext, [&] { r.sh(start, 0, grow); });
        } else {
            Gpr counter = r.lh(reg::t7, 0, grow);
            counter = counter + 1;
            const Gpr below = r.unreported_result(reg::at, counter.s32() < kPlaceGrowFull + 1 ? 1 : 0);
            if (!r.branch(below.u32() != 0, kGrowStore)) {
                counter = moved(full);
            }
            r.at(kGrowStore);
            r.sh(counter, 0, grow);
        }
        r.at(kGrowNext);
        record = record + static_cast<std::int32_t>(kPlayerSize);
        grow = grow + 2;
        r.branch(record.u32() != end.u32(), kGrowLoop);
    }
    r.ret();
}

void velm_s21_countdown_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_state;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_countdown_update);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kCountdownFrame);
    r.save(reg::ra, 20);
    const Gpr phase = r.lh(reg::t6, kPhase);
    const Gpr timer = r.lh(reg::t7, kPhaseTimer);
    bool beep = false;
    // Before the countdown and past its last tick (a negative timer) the stage stays.
    bool stage_stays = true;
    if (!r.branch(phase.s32() <= 0, kCountdownDone)) {
        stage_stays = false;
        const Gpr countdown = r.li(reg::at, kPhaseCountdown);
        if (r.branch(phase.u32() != countdown.u32(), kAfterCountdown)) {
            r.at(kAfterCountdown);
            r.li(reg::t1, 3);
            r.jump(kStoreStage);
        } else {
            const Gpr late = r.unreported_result(reg::t9, timer.s32() < 41 ? 1 : 0);
            if (!r.branch(late.u32() != 0, kStageOne)) {
                r.jump(kStoreStage, [&] { r.let(reg::t1, moved(zero)); });
            } else {
                r.at(kStageOne);
                if (!r.branch(!in_stage(r, timer, 21), kStageTwo)) {
                    to_beep(r, 1, 0, kBeep, false);
                    beep = true;
                } else {
                    r.at(kStageTwo);
                    if (!r.branch(!in_stage(r, timer, 1), kStageThree)) {
                        to_beep(r, 2, 1, kBeep, false);
                        beep = true;
                    } else {
                        r.at(kStageThree);
                        stage_stays = r.branch(timer.u32() != 0, kCountdownDone);
                        if (!stage_stays) {
                            to_beep(r, 3, 2, kGo, true);
                            beep = true;
                        }
                    }
                }
            }
        }
    }
    if (beep) {
        r.at(kBeepStep);
        const Gpr beeps = r.lw(reg::t9, kCountdownBeeps);
        if (!r.branch(beeps.u32() != r.gpr(reg::t2).u32(), kStoreStage)) {
            r.sw(r.gpr(reg::t1), kStageSave, r.gpr(reg::sp));
            r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                   [&] { r.li(reg::a1, kRestartSound); });
            Gpr played = r.lw(reg::t0, kCountdownBeeps);
            played = played + 1;
            sw_global(r, played, kCountdownBeeps);
            r.lw(reg::t1, kStageSave, r.gpr(reg::sp));
        }
    }
    if (!stage_stays) {
        r.at(kStoreStage);
        sh_global(r, r.gpr(reg::t1), kCountdownStage);
    }
    r.at(kCountdownDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kCountdownFrame); });
}
