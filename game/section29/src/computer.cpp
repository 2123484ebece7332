// Section 29's computer players, recorded (recording_steps.h). A computer plays through its
// controller's stick and buttons, which the player driver then reads as a human's; its target
// stays in its player record from frame to frame.
#include "game/section29/computer.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_computer.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_computer {

constexpr std::uint32_t kDirectionTable = 0x801C7CF0;
constexpr std::uint32_t kOption = s0::velm_game_state::kMinigameOptionB;
// The option word's value that keeps the computers off the penalties.
constexpr std::int32_t kCarefulOption = 1;
constexpr std::int32_t kComputer = 0x12;
constexpr std::int32_t kTargetPanel = 0x14;
constexpr std::int32_t kTargetLevel = 0x16;
constexpr std::int32_t kCheckFlag = 0x18;
constexpr std::int32_t kStepTimer = 0x1A;
constexpr std::int32_t kPanelState = 0x10;
constexpr std::int32_t kPanelValue = 0x12;
constexpr std::int32_t kPlayerSize = static_cast<std::int32_t>(velm_s29_player_record::kSize);
constexpr std::int32_t kPanelSize = static_cast<std::int32_t>(velm_s29_panel_record::kSize);
constexpr std::int32_t kHighestValue = 9;
// Below this level only the target's own value is worth a throw.
constexpr std::int32_t kWideLevel = 4;
constexpr std::int16_t kFastSteps = 20;
constexpr std::int16_t kSlowSteps = 40;

// rt := 20 i (a register) as (i << 4) + (i << 2).
Gpr twenty_times(RecordedRoutine& r, unsigned rt, unsigned scratch, const Gpr& i) {
    const Gpr sixteen = r.let(rt, i << 4);
    const Gpr four = r.let(scratch, i << 2);
    return r.let(rt, sixteen + four);
}

}  // namespace section29_computer

void velm_s29_cpu_direction(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cpu_direction(rdram, ctx, {kRomAddress, fn::velm_s29_cpu_direction, 6});
}

void velm_s29_cursor_at_rest(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s29_cursor_at_rest);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr two = r.let(reg::t7, player << 1);
    const Gpr four = r.let(reg::t8, player << 2);
    const Gpr six = r.let(reg::t7, two + four);
    const Gpr high = r.lui(reg::t9, mips::high(kCursorSteps));
    const Gpr step_at = r.let(reg::t9, high + six);
    const Gpr remaining = r.lh(reg::t9, mips::low(kCursorSteps), step_at);
    r.ret([&] { r.unreported_result(reg::v0, remaining.u32() == 0 ? 1 : 0); });  // sltiu v0, t9, 1
}

void velm_s29_cpu_panel_taken(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_computer;
    constexpr std::uint32_t routine = fn::velm_s29_cpu_panel_taken;
    constexpr std::uint32_t kLoop = 0x14;
    constexpr std::uint32_t kNext = 0x30;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr panel = r.let(reg::t6, raised >> 16);
    Gpr record = address_of(r, reg::v1, kPlayers);
    const Gpr end = r.let(reg::a1, record + kPlayerSize * static_cast<std::int32_t>(kPlayerCount));
    for (std::uint32_t j = 0; j < kPlayerCount; ++j) {
        block(r, routine, kLoop);
        const Gpr computer = r.lh(reg::t7, kComputer, record);
        const Gpr target = r.gpr(reg::t8);
        if (!r.branch(computer.u32() == 0, kNext, [&] { r.lh(reg::t8, kTargetPanel, record); }) &&
            !r.branch(target.u32() != panel.u32(), kNext)) {
            r.ret([&] { r.li(reg::v0, 1); });
            return;
        }
        block(r, routine, kNext);
        record = record + kPlayerSize;
        r.branch(record.u32() != end.u32(), kLoop);
    }
    r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
}

void velm_s29_cpu_panel_ok(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_computer;
    constexpr std::uint32_t routine = fn::velm_s29_cpu_panel_ok;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kDraw = 0x2C;
    constexpr std::uint32_t kAtRest = 0x3C;
    constexpr std::uint32_t kValue = 0x58;
    constexpr std::uint32_t kWide = 0x70;
    constexpr std::uint32_t kYes = 0x90;
    constexpr std::uint32_t kReturn = 0x94;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr record = r.gpr(reg::a0);
    const Gpr panel = r.gpr(reg::a1);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    [&] {
        const Gpr state = r.lh(reg::t6, kPanelState, panel);
        const Gpr option = r.lw(reg::t7, kOption);
        const Gpr careful = r.gpr(reg::t8);
        if (!r.branch(state.u32() == 0, kAtRest, [&] { r.li(reg::t8, kCarefulOption); })) {
            // A moving or turned panel: nothing, after a draw that always answers 0 unless the
            // computers are careful.
            if (!r.branch(option.u32() != careful.u32(), kDraw)) {
                r.jump(kReturn, [&] { r.let(reg::v0, moved(zero)); });
                return;
            }
            r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 1); });
            r.jump(kReturn);
            return;
        }
        const Gpr value = r.lh(reg::t9, kPanelValue, panel);
        const Gpr level = r.gpr(reg::t0);
        if (!r.branch(value.s32() >= 0, kValue, [&] { r.lh(reg::t0, kTargetLevel, record); })) {
            // A penalty is worth it unless the computers are careful.
            if (!r.branch(option.u32() == careful.u32(), kReturn, [&] { r.let(reg::v0, moved(zero)); })) {
                r.jump(kReturn, [&] { r.li(reg::v0, 1); });
            }
            return;
        }
        const Gpr narrow = r.unreported_result(reg::at, level.s32() < kWideLevel ? 1 : 0);  // slti at, t0, 4
        if (!r.branch(narrow.u32() == 0, kWide)) {
            const Gpr differs = r.unreported_result(reg::t1, value.u32() ^ level.u32());         // xor
            r.jump(kReturn, [&] { r.unreported_result(reg::v0, differs.u32() == 0 ? 1 : 0); });  // sltiu v0, t1, 1
            return;
        }
        // From level 4 on the two values below the target's are worth it too.
        const Gpr one_below = r.gpr(reg::t2);
        const Gpr two_below = r.gpr(reg::t3);
        if (r.branch(value.u32() == level.u32(), kYes, [&] { r.let(reg::t2, level - 1); }) ||
            r.branch(value.u32() == one_below.u32(), kYes, [&] { r.let(reg::t3, level - 2); }) ||
            r.branch(value.u32() == two_below.u32(), kYes)) {
            block(r, routine, kYes);
            r.li(reg::v0, 1);
            return;
        }
        r.jump(kReturn, [&] { r.let(reg::v0, moved(zero)); });
    }();
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void velm_s29_cpu_pick_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_computer;
    constexpr std::uint32_t routine = fn::velm_s29_cpu_pick_target;
    constexpr std::int32_t kFrame = 112;
    constexpr std::int32_t kMarks = 16;  // s16 per panel on the stack
    constexpr std::uint32_t kPass = 0x24;
    constexpr std::uint32_t kPanel = 0x34;
    constexpr std::uint32_t kNext = 0x7C;
    constexpr std::uint32_t kScan = 0x98;
    constexpr std::uint32_t kChosen = 0xBC;
    constexpr std::uint32_t kLower = 0xC8;
    constexpr std::uint32_t kReturn = 0xE4;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 108);
    r.save(reg::s4, 104);
    r.save(reg::s3, 100);
    r.save(reg::s2, 96);
    r.save(reg::s1, 92);
    r.save(reg::s0, 88);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    Gpr level = r.li(reg::s1, kHighestValue);
    [&] {
        for (std::int32_t pass = kHighestValue; pass > 0; --pass) {
            block(r, routine, kPass);
            const Gpr found = r.let(reg::s4, moved(zero));
            Gpr index = r.let(reg::s2, moved(zero));
            Gpr panel = address_of(r, reg::s3, kPanels);
            // Each panel at rest of at least this value that no computer has chosen is marked.
            for (std::uint32_t i = 0; i < kPanelCount; ++i) {
                block(r, routine, kPanel);
                const Gpr offset = r.let(reg::t6, index << 1);
                const Gpr mark = r.let(reg::t7, sp + offset);
                r.sh(zero, kMarks, mark);
                const Gpr value = r.lh(reg::t8, kPanelValue, panel);
                const Gpr below = r.unreported_result(reg::at, value.s32() < level.s32() ? 1 : 0);  // slt
                if (!r.branch(below.u32() != 0, kNext)) {
                    const Gpr state = r.lh(reg::t9, kPanelState, panel);
                    if (!r.branch(state.u32() != 0, kNext)) {
                        r.call(fn::velm_s29_cpu_panel_taken, velm_s29_cpu_panel_taken, CallFlag::dropped,
                               [&] { r.let(reg::a0, moved(index)); });
                        if (!r.branch(r.gpr(reg::v0).u32() != 0, kNext)) {
                            const Gpr at_offset = r.let(reg::t0, index << 1);
                            const Gpr at_mark = r.let(reg::t1, sp + at_offset);
                            r.sh(level, kMarks, at_mark);
                            r.li(reg::s4, 1);
                        }
                    }
                }
                block(r, routine, kNext);
                index = index + 1;
                const Gpr more =
                    r.unreported_result(reg::at, index.s32() < static_cast<std::int32_t>(kPanelCount) ? 1 : 0);  // slti
                r.branch(more.u32() != 0, kPanel, [&] { panel = panel + kPanelSize; });
            }
            if (!r.branch(found.u32() == 0, kLower)) {
                // The lowest panel marked.
                Gpr chosen = r.let(reg::t2, moved(zero));
                for (std::uint32_t i = 0; i < kPanelCount; ++i) {
                    block(r, routine, kScan);
                    const Gpr offset = r.let(reg::t3, chosen << 1);
                    const Gpr mark_at = r.let(reg::t4, sp + offset);
                    const Gpr mark = r.lh(reg::t5, kMarks, mark_at);
                    if (r.branch(mark.s32() > 0, kChosen)) {
                        break;
                    }
                    chosen = chosen + 1;
                    const Gpr more = r.unreported_result(
                        reg::at, chosen.s32() < static_cast<std::int32_t>(kPanelCount) ? 1 : 0);  // slti
                    r.branch(more.u32() != 0, kScan);
                }
                block(r, routine, kChosen);
                r.sh(chosen, kTargetPanel, record);
                r.jump(kReturn, [&] { r.sh(level, kTargetLevel, record); });
                return;
            }
            block(r, routine, kLower);
            level = level - 1;
            if (!r.branch(level.u32() != 0, kPass)) {
                break;
            }
        }
        // Nothing free of any value: a panel at random, at level 0.
        r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped,
               [&] { r.li(reg::a0, static_cast<std::int32_t>(kPanelCount)); });
        r.sh(r.gpr(reg::v0), kTargetPanel, record);
        r.sh(zero, kTargetLevel, record);
    }();
    block(r, routine, kReturn);
    r.reload(reg::ra, 108);
    r.reload(reg::s4, 104);
    r.reload(reg::s3, 100);
    r.reload(reg::s2, 96);
    r.reload(reg::s1, 92);
    r.reload(reg::s0, 88);
    r.ret([&] { r.release(kFrame); });
}

void velm_s29_mini_801C4560(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_computer;
    constexpr std::uint32_t routine = fn::velm_s29_mini_801C4560;
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kNotWorth = 0xF4;
    constexpr std::uint32_t kTimer = 0xF8;
    constexpr std::uint32_t kPlan = 0x110;
    constexpr std::uint32_t kSlow = 0x124;
    constexpr std::uint32_t kPicked = 0x15C;
    constexpr std::uint32_t kApply = 0x16C;
    constexpr std::uint32_t kReturn = 0x228;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, kFrame, kFourSaved);
    const Gpr raised_p = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s0, raised_p >> 16);
    const Gpr raised_k = r.let(reg::t7, r.gpr(reg::a1) << 16);
    const Gpr current = r.let(reg::s1, raised_k >> 16);
    const auto stick_of = [&](unsigned rt, std::uint32_t stick) {
        const Gpr high = r.lui(rt, mips::high(stick));
        return r.let(rt, high + player);
    };
    const auto held_of = [&](unsigned offset_reg, unsigned rt) {
        const Gpr offset = r.let(offset_reg, player << 1);
        const Gpr high = r.lui(rt, mips::high(s0::kPadHeld));
        return r.let(rt, high + offset);
    };
    // The controller at rest, but for the buttons other than A and B.
    r.sb(zero, mips::low(s0::kPadStickY), stick_of(reg::t8, s0::kPadStickY));
    r.sb(zero, mips::low(s0::kPadStickX), stick_of(reg::t9, s0::kPadStickX));
    {
        const Gpr held_at = held_of(reg::t0, reg::t1);
        const Gpr held = r.lhu(reg::t2, mips::low(s0::kPadHeld), held_at);
        const Gpr released = r.unreported_result(reg::t3, held.u32() & 0x3FFFu);  // andi t3, t2, 0x3fff
        r.sh(released, mips::low(s0::kPadHeld), held_at);
    }
    // Its player record: 28 p as 16 p + 8 p + 4 p.
    Gpr offset = r.let(reg::t4, player << 4);
    const Gpr eight = r.let(reg::t5, player << 3);
    offset = offset + eight;
    const Gpr four = r.let(reg::t5, player << 2);
    offset = offset + four;
    const Gpr players_high = r.lui(reg::s2, mips::high(kPlayers));
    const Gpr players_at = r.let(reg::s2, players_high + offset);
    const Gpr record = r.let(reg::s2, players_at + mips::low(kPlayers));

    [&] {
        // Once the cursor rests after a step, one look at the panel under it.
        const Gpr check = r.lh(reg::t6, kCheckFlag, record);
        const Gpr one = r.li(reg::t7, 1);
        if (!r.branch(check.u32() != one.u32(), kTimer)) {
            r.call(fn::velm_s29_cursor_at_rest, velm_s29_cursor_at_rest, CallFlag::dropped,
                   [&] { r.let(reg::a0, moved(player)); });
            const Gpr rests = r.li(reg::t8, 1);
            if (!r.branch(r.gpr(reg::v0).u32() != rests.u32(), kTimer)) {
                r.sh(zero, kCheckFlag, record);
                const Gpr twenty_k = twenty_times(r, reg::t9, reg::t0, current);
                const Gpr panels_high = r.lui(reg::a1, mips::high(kPanels));
                const Gpr panel_at = r.let(reg::a1, panels_high + twenty_k);
                r.let(reg::a1, panel_at + mips::low(kPanels));
                r.call(fn::velm_s29_cpu_panel_ok, velm_s29_cpu_panel_ok, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(record)); });
                const Gpr worth = r.unreported_result(reg::t1, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi
                if (!r.branch(worth.u32() == 0, kNotWorth)) {
                    const Gpr held_at = held_of(reg::t2, reg::t3);
                    const Gpr held = r.lhu(reg::t4, mips::low(s0::kPadHeld), held_at);
                    const Gpr pressed = r.unreported_result(reg::t5, held.u32() | 0x4000u);  // ori t5, t4, 0x4000
                    r.sh(pressed, mips::low(s0::kPadHeld), held_at);
                    r.call(fn::velm_s29_cpu_pick_target, velm_s29_cpu_pick_target, CallFlag::kept,
                           [&] { r.let(reg::a0, moved(record)); });
                    r.jump(kTimer);
                } else {
                    // Nothing worth it: the next step at once.
                    r.sh(zero, kStepTimer, record);
                }
            }
        }
        block(r, routine, kTimer);
        const Gpr timer = r.lh(reg::t6, kStepTimer, record);
        if (!r.branch(timer.s32() <= 0, kPlan)) {
            const Gpr less = r.let(reg::t7, timer - 1);
            r.jump(kReturn, [&] { r.sh(less, kStepTimer, record); });
            return;
        }
        // A step: the interval, the look after it, a new target where the old one moves.
        const Gpr option = r.lw(reg::t8, kOption);
        if (!r.branch(option.u32() == 0, kSlow, [&] { r.li(reg::t9, kSlowSteps); })) {
            r.li(reg::t9, kFastSteps);
        }
        block(r, routine, kSlow);
        r.sh(r.gpr(reg::t9), kStepTimer, record);
        r.sh(r.li(reg::t0, 1), kCheckFlag, record);
        const Gpr target = r.lh(reg::t1, kTargetPanel, record);
        const Gpr twenty_t = twenty_times(r, reg::t2, reg::t3, target);
        const Gpr panels_high = r.lui(reg::t4, mips::high(kPanels));
        const Gpr target_at = r.let(reg::t4, panels_high + twenty_t);
        const Gpr state = r.lh(reg::t5, mips::low(kPanels) + kPanelState, target_at);
        if (!r.branch(state.u32() == 0, kPicked)) {
            r.jal(fn::velm_s29_cpu_pick_target, velm_s29_cpu_pick_target, [&] { r.let(reg::a0, moved(record)); });
        }
        // The target choice's report stands at its return address, which the branch reaches too.
        block(r, routine, kPicked);
        r.call_hook(fn::velm_s29_cpu_pick_target, CallFlag::kept);
        r.lh(reg::a0, kTargetPanel, record);
        r.call(fn::velm_s29_cpu_direction, velm_s29_cpu_direction, CallFlag::dropped,
               [&] { r.let(reg::a1, moved(current)); });
        const Gpr direction = r.let(reg::s3, moved(r.gpr(reg::v0)));
        apply_direction(r, routine, kApply, player, direction, kDirectionTable, kReturn, s0::kPadStickX,
                        s0::kPadStickY);
    }();
    block(r, routine, kReturn);
    close_frame(r, kFrame, kFourSaved);
}
