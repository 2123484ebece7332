// The twins' player driver, recorded, at the address and over the records of the section's layout.
#include "game/throwing_twins/twin_driver.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/throwing_twins/twin_steps.h"
#include "osemu/os_records.h"

namespace s0 = game::section00;

namespace game::twin_throwing {

namespace twin_driver_steps {

constexpr std::int32_t kFrame = 40;
// The computer's return address, later by the four instructions of section 29's 28 p.
constexpr std::uint32_t kHuman = 0xBC;
constexpr std::uint32_t kNoThrow = 0x134;
constexpr std::uint32_t kReturn = 0x140;
// The driver stays idle while the panels make their opening half turn.
constexpr std::int32_t kActiveBelow = 580;
constexpr std::int32_t kPlayPhase = 2;
constexpr std::int32_t kThrowSound = 216;
constexpr std::uint32_t kThrowButtons = osemu::kContButtonA | osemu::kContButtonB;

std::uint32_t skew(const DriverLayout& layout) { return layout.player_size == 16 ? 0 : 16; }

// The player record of p into s2: 16 p on, or 28 p as 16 p + 8 p + 4 p.
Gpr player_record_of(RecordedRoutine& r, const DriverLayout& layout, const Gpr& player) {
    Gpr offset = r.let(reg::t4, player << 4);
    if (layout.player_size != 16) {
        const Gpr eight = r.let(reg::t5, player << 3);
        offset = offset + eight;
        const Gpr four = r.let(reg::t5, player << 2);
        offset = offset + four;
    }
    const Gpr high = r.lui(reg::s2, mips::high(layout.players));
    const Gpr at = r.let(reg::s2, high + offset);
    return r.let(reg::s2, at + mips::low(layout.players));
}

}  // namespace twin_driver_steps

void panel_under_cursor(RecordedRoutine& r, const DriverLayout& layout, const Gpr& player, const Gpr& cursor) {
    r.let(reg::a0, moved(player));
    r.lw(reg::a1, 0, cursor);
    r.call(layout.panel_at.address, layout.panel_at.routine, CallFlag::kept, [&] { r.lw(reg::a2, 4, cursor); });
}

void player_driver(std::uint8_t* rdram, guest_context* ctx, const DriverLayout& layout) {
    using namespace twin_driver_steps;
    const std::uint32_t routine = layout.routine;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    open_frame(r, kFrame, kFourSaved);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s0, raised >> 16);
    const Gpr record_size = r.li(reg::t7, kRecordSize);
    const std::uint32_t record_offset = player.u32() * record_size.u32();
    r.unreported([] {});                                             // mult s0, t7
    const Gpr offset = r.unreported_result(reg::t8, record_offset);  // mflo
    const Gpr cursors_high = r.lui(reg::s1, mips::high(s0::objects::record(kFirstCursorRecord)));
    const Gpr cursors_at = r.let(reg::s1, cursors_high + offset);
    const Gpr cursor = r.let(reg::s1, cursors_at + mips::low(s0::objects::record(kFirstCursorRecord)));
    [&] {
        // The active frames of the play only.
        const Gpr present = r.lw(reg::t9, kObjectState, cursor);
        if (r.branch(present.u32() == 0, kReturn)) {
            return;
        }
        const Gpr phase = r.lw(reg::t0, layout.phase);
        const Gpr play = r.li(reg::t1, kPlayPhase);
        if (r.branch(phase.u32() != play.u32(), kReturn)) {
            return;
        }
        const Gpr counter = r.lh(reg::t2, layout.phase_counter);
        const Gpr active = r.unreported_result(reg::at, counter.s32() < kActiveBelow ? 1 : 0);  // slti
        if (r.branch(active.u32() == 0, kReturn)) {
            return;
        }
        r.call(layout.game_over.address, layout.game_over.routine, layout.game_over_flag);
        const Gpr over = r.unreported_result(reg::t3, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi
        if (r.branch(over.u32() != 0, kReturn)) {
            return;
        }
        // A computer writes its input first.
        const Gpr own = player_record_of(r, layout, player);
        const Gpr computer = r.lh(reg::t5, layout.computer, own);
        const std::uint32_t human = kHuman + skew(layout);
        if (!r.branch(computer.u32() == 0, human)) {
            panel_under_cursor(r, layout, player, cursor);
            const Gpr under = r.let(reg::a1, r.gpr(reg::v0) << 16);
            r.let(reg::a1, under >> 16);
            r.jal(layout.computer_input.address, layout.computer_input.routine, [&] { r.let(reg::a0, moved(player)); });
        }
        // The computer's report stands at its return address, which a human's branch reaches too.
        block(r, routine, human);
        r.call_hook(layout.computer_input.address, CallFlag::kept);
        const Gpr eight_p = r.let(reg::t6, player << 3);
        const Gpr throws_high = r.lui(reg::s3, mips::high(layout.throws));
        const Gpr throws_at = r.let(reg::s3, throws_high + eight_p);
        const DriverRegisters registers{player, cursor, r.let(reg::s3, throws_at + mips::low(layout.throws))};
        const Gpr two_p = r.let(reg::t7, player << 1);
        const Gpr held_high = r.lui(reg::t8, mips::high(s0::kPadHeld));
        const Gpr held_at = r.let(reg::t8, held_high + two_p);
        const Gpr held = r.lhu(reg::t8, mips::low(s0::kPadHeld), held_at);
        const Gpr throwing = r.unreported_result(reg::t9, held.u32() & kThrowButtons);  // andi t9, t8, 0xc000
        if (!r.branch(throwing.u32() == 0, kNoThrow)) {
            const Gpr in_flight = r.lh(reg::t0, layout.in_flight, registers.own_throw);
            if (!r.branch(in_flight.u32() != 0, kNoThrow)) {
                r.sh(r.li(reg::t1, 1), layout.in_flight, registers.own_throw);
                r.call(layout.launch.address, layout.launch.routine, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(player)); });
                r.li(reg::a0, kThrowSound);
                r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                       [&] { r.li(reg::a1, 1); });
                layout.after_throw_sound(r, layout, registers);
            }
        }
        block(r, routine, kNoThrow);
        if (layout.at_no_throw != nullptr) {
            layout.at_no_throw(r, layout, registers);
        }
        r.let(reg::a0, moved(player));
        r.jal(layout.cursor_step.address, layout.cursor_step.routine, [&] { r.let(reg::a1, moved(cursor)); });
    }();
    // The cursor step's report stands at its return address, where every early return goes too.
    block(r, routine, kReturn);
    r.call_hook(layout.cursor_step.address, CallFlag::kept);
    close_frame(r, kFrame, kFourSaved);
}

}  // namespace game::twin_throwing
