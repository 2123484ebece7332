// The race clock. A tick count splits into minutes (1200 ticks), tens of seconds (200), seconds
// (20) and tenths (2 ticks, so an odd tick rounds down); the split and its copies are recorded
// code of the update, the drawing plain code of the draw.
#include "game/section22/race_clock.h"

#include "game/section00/render_state.h"
#include "game/section20/minigame_pictures.h"
#include "game/section22/addresses.h"
#include "recorded.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"
#include "runtime/native_hooks/screen_layers.h"

using namespace game::section22;

namespace section22_race_clock {

constexpr std::int32_t kTicksPerMinute = 1200;
constexpr std::int32_t kTicksPerTenSeconds = 200;
constexpr std::int32_t kTicksPerSecond = 20;
constexpr std::int32_t kTicksPerTenth = 2;

// The cells the split writes; the separators 1 and 4 keep the section image's.
constexpr std::int32_t kMinutesCell = 0;
constexpr std::int32_t kTensCell = 2;
constexpr std::int32_t kSecondsCell = 3;
constexpr std::int32_t kTenthsCell = 5;

constexpr std::uint32_t kFinishCellsAt = 0x801C84C0;

// Where a player's finish time is drawn, one a player from kFinishCellsAt.
struct velm_s22_finish_place : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<float> x{this, 0x0};
    GuestField<float> y{this, 0x4};
};
constexpr float kRunningX = 124.0f;
constexpr float kRunningY = 16.0f;
constexpr std::uint32_t kCellAdvance = 12;
constexpr std::uint32_t kSideLayer = 17;

// quotient = dividend / divisor and what is left, as div, mflo, mult, mflo, subu (unreported
// but the divisor's li).
struct Split {
    std::int32_t quotient;
    std::int32_t rest;
};
Split divide(RecordedRoutine& r, const Gpr& dividend, std::int32_t divisor, unsigned quotient, unsigned rest) {
    const Gpr d = r.li(reg::at, divisor);
    const std::int32_t q = guest_quotient(dividend.s32(), d.s32());
    r.nop();                                                       // div
    r.unreported_result(quotient, static_cast<std::uint32_t>(q));  // mflo
    r.nop();                                                       // mult
    r.unreported_result(rest, static_cast<std::uint32_t>(q * divisor));
    r.unreported_result(rest, dividend.u32() - static_cast<std::uint32_t>(q * divisor));  // subu
    return {q, dividend.s32() - q * divisor};
}

// The six cells of the split buffer copied to `to` + 2k, base in `to_base`.
void copy_cells(RecordedRoutine& r, const Gpr& to_base, std::int32_t to_offset) {
    const Gpr from = r.lui(reg::v0, mips::high(kSplitCells));
    for (std::uint32_t k = 0; k < kClockCells; ++k) {
        const Gpr cell = r.lh(reg::t6, mips::low(kSplitCells) + static_cast<std::int32_t>(2 * k), from);
        r.sh(cell, to_offset + static_cast<std::int32_t>(2 * k), to_base);
    }
}

}  // namespace section22_race_clock

void velm_s22_time_split(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_clock;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_time_split);
    const Gpr ticks = r.gpr(reg::a0);
    divide(r, ticks, kTicksPerMinute, reg::t6, reg::t7);
    divide(r, r.gpr(reg::t7), kTicksPerTenSeconds, reg::t8, reg::t9);
    divide(r, r.gpr(reg::t9), kTicksPerSecond, reg::t0, reg::t1);
    divide(r, r.gpr(reg::t1), kTicksPerTenth, reg::t2, reg::t3);
    const Gpr cells = r.lui(reg::v0, mips::high(kSplitCells));
    const std::int32_t low = mips::low(kSplitCells);
    r.sh(r.gpr(reg::t6), low + 2 * kMinutesCell, cells);
    r.sh(r.gpr(reg::t8), low + 2 * kTensCell, cells);
    r.sh(r.gpr(reg::t0), low + 2 * kSecondsCell, cells);
    r.sh(r.gpr(reg::t2), low + 2 * kTenthsCell, cells);
    r.ret();
}

// The running time from the race ticks, and each finished player's time from its finish time;
// players racing or out keep their cells.
void velm_s22_clock_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_clock;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_clock_update);
    constexpr std::uint32_t routine = fn::velm_s22_clock_update;
    constexpr std::uint32_t kLoop = 0x70;
    constexpr std::uint32_t kNext = 0xC4;
    constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}, {reg::s2, 16}};
    open_frame(r, 32, kSaved);
    r.lw(reg::a0, kRaceTicks);
    r.call(fn::velm_s22_time_split, velm_s22_time_split, CallFlag::kept);
    const Gpr running = r.lui(reg::v1, mips::high(kRunningCells));
    copy_cells(r, running, mips::low(kRunningCells));
    const Gpr record = address_of(r, reg::s0, kPlayers);
    const Gpr cells = address_of(r, reg::s1, kFinishCells);
    const Gpr end = r.let(reg::s2, record + static_cast<std::int32_t>(kPlayerSize * kPlayerCount));
    bool more = true;
    while (more) {
        move_to_block(r, routine, kLoop);
        const Gpr state = r.lw(reg::t7, field(P::kState), record);
        const Gpr below = r.let(reg::t8, state - 1);
        const bool finished = below.u32() < 4;
        r.unreported_result(reg::at, finished ? 1 : 0);  // sltiu at, t8, 4
        if (!r.branch(!finished, kNext)) {
            r.lw(reg::a0, field(P::kFinishTime), record);
            r.call(fn::velm_s22_time_split, velm_s22_time_split, CallFlag::kept);
            copy_cells(r, cells, 0);
        }
        move_to_block(r, routine, kNext);
        r.let(reg::s0, record + static_cast<std::int32_t>(kPlayerSize));
        r.let(reg::s1, cells + static_cast<std::int32_t>(2 * kClockCells));
        more = r.branch(record.u32() != end.u32(), kLoop);
    }
    close_frame(r, 32, kSaved);
}

// Not reached from the update: plain code.

void velm_s22_clock_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_minigame_small_digits_load);
}

void velm_s22_clock_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_clock;
    const GuestMemory mem{rdram};
    const auto digit = [&](float x, float y, std::int16_t cell) {
        GuestCall{rdram, ctx}
            .f12(x)
            .f14(y)
            .arg_float_bits(1.0f)
            .arg_float_bits(1.0f)
            .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(cell)))
            .call(velm_minigame_small_digits_draw);
    };
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (std::uint32_t k = 0; k < kClockCells; ++k) {
        digit(kRunningX + static_cast<float>(kCellAdvance * k), kRunningY, mem.s16(kRunningCells + 2 * k));
    }
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        const std::int32_t state = player(mem, i).state;
        if (state < 1 || state > 4) {
            continue;
        }
        const velm_s22_finish_place place =
            GuestRecordArray<velm_s22_finish_place, kPlayerCount>{mem, kFinishCellsAt}[static_cast<std::uint32_t>(i)];
        const float x = place.x;
        const float y = place.y;
        const std::uint32_t row = kFinishCells + 2 * kClockCells * static_cast<std::uint32_t>(i);
        for (std::uint32_t k = 0; k < kClockCells; ++k) {
            const float cell_x = x + static_cast<float>(kCellAdvance * k);
            guest_set_fpr_s(ctx, 12, cell_x);
            velm_native_widescreen_layer_begin(rdram, ctx, kSideLayer);
            digit(cell_x, y, mem.s16(row + 2 * k));
            velm_native_widescreen_layer_end(rdram, ctx, kSideLayer);
        }
    }
}
