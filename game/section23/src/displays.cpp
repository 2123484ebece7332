// The time and hit-count displays and the panel's highlight. The UPDATE process splits the play
// time and the hit count into digit cells and copies them to the cells DRAW draws from; the
// highlight lights the last command's button for 30 ticks.
#include "game/section23/displays.h"

#include "game/section00/render_state.h"
#include "game/section20/minigame_pictures.h"
#include "game/section23/addresses.h"
#include "game/section23/count_cells.h"
#include "game/section23/player.h"
#include "recorded.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s20 = game::section20;
using namespace game::section23;
using namespace game::section23::count_cells;

namespace displays {

constexpr std::int32_t kTicksPerMinute = 1200;
constexpr std::int32_t kTicksPerTenSeconds = 200;
constexpr std::int32_t kTicksPerSecond = 20;
constexpr std::int32_t kTicksPerTenth = 2;

constexpr std::uint32_t kMinutesCell = 0;
constexpr std::uint32_t kTensCell = 2;  // of seconds, behind the separator in cell 1
constexpr std::uint32_t kSecondsCell = 3;
constexpr std::uint32_t kTenthsCell = 5;

constexpr std::uint32_t kPanelLitWords[] = {kPanelLit0, kPanelLit1, kPanelLit2};
constexpr std::int32_t kNoCommand = -1;

// The cells' places on the screen.
constexpr float kTimeX = 112.0f;
constexpr float kTimeStep = 16.0f;
constexpr float kTimeY = 24.0f;
constexpr float kCountX = 24.0f;
constexpr float kCountStep = 24.0f;
constexpr float kCountY = 200.0f;

}  // namespace displays

void velm_s23_load_time_digits(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_medium_digits2_load);
}

// Minutes, tens of seconds, seconds and tenths of a count of 20-per-second ticks.
void velm_s23_split_time(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_split_time);
    const Gpr ticks = r.gpr(reg::a0);
    const Gpr minutes = quotient(r, reg::t6, ticks, kTicksPerMinute);
    store_cell(r, minutes, kTimeCells, kMinutesCell);
    const Gpr in_minute = remainder(r, reg::t7, ticks, minutes, kTicksPerMinute);
    const Gpr tens = quotient(r, reg::t8, in_minute, kTicksPerTenSeconds);
    store_cell(r, tens, kTimeCells, kTensCell);
    const Gpr in_ten = remainder(r, reg::t9, in_minute, tens, kTicksPerTenSeconds);
    const Gpr seconds = quotient(r, reg::t0, in_ten, kTicksPerSecond);
    store_cell(r, seconds, kTimeCells, kSecondsCell);
    const Gpr in_second = remainder(r, reg::t1, in_ten, seconds, kTicksPerSecond);
    store_cell(r, quotient(r, reg::t2, in_second, kTicksPerTenth), kTimeCells, kTenthsCell);
    r.ret();
}

void velm_s23_time_display_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_time_display_step);
    display_step(
        r, fn::velm_s23_split_time, velm_s23_split_time, [&] { r.lhu(reg::a0, kPlayTime); }, kTimeCells,
        kDrawnTimeCells, kTimeCellCount);
}

// Tens and units of a number.
void velm_s23_split_count(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_split_count);
    split_tens_and_units(r, kCountCells);
}

void velm_s23_count_display_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_count_display_step);
    display_step(
        r, fn::velm_s23_split_count, velm_s23_split_count, [&] { r.lw(reg::a0, kHitCount); }, kCountCells,
        kDrawnCountCells, kCountCellCount);
}

// While the countdown runs the last command's button is lit and the others not; at 0 none is.
void velm_s23_panel_highlight_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_panel_highlight_step);
    constexpr std::uint32_t kIdle = 0x58;
    constexpr std::uint32_t kReturn = 0x90;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr countdown = r.lw(reg::t6, kPanelCountdown);
    if (!r.branch(countdown.u32() == 0, kIdle)) {
        r.sw(r.let(reg::t7, countdown - 1), kPanelCountdown);
        const Gpr command = r.lw(reg::t8, kPanelCommand);
        for (std::uint32_t k = 0; k < 3; ++k) {
            // xori, sltiu: 1 for the highlighted command's button, in t7, whose shadow the
            // countdown's addiu cleared: the recorder follows neither instruction, and a register
            // still shadowing a word loaded earlier would be stale at the store.
            const Gpr lit = r.unreported_result(reg::t7, command.u32() == k ? 1 : 0);
            r.sw(lit, kPanelLitWords[k]);
        }
        r.jump(kReturn);
    } else {
        r.sw(r.li(reg::t9, kNoCommand), kPanelCommand);
        r.sw(zero, kPanelCountdown);
        for (const std::uint32_t word : kPanelLitWords) {
            r.sw(zero, word);
        }
    }
    r.at(kReturn);
    r.ret();
}

void velm_s23_draw_time(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    draw_cells(rdram, ctx, kDrawnTimeCells, kTimeCellCount, kTimeX, kTimeStep, kTimeY,
               s20::fn::velm_minigame_medium_digits2_draw);
}

void velm_s23_draw_count(std::uint8_t* rdram, guest_context* ctx) {
    using namespace displays;
    draw_cells(rdram, ctx, kDrawnCountCells, kCountCellCount, kCountX, kCountStep, kCountY,
               s20::fn::velm_minigame_large_digits2_draw);
}
