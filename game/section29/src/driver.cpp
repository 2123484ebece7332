// Section 29's player driver, recorded (recording_steps.h). A throw takes the panel under the
// cursor as its target; the landing judges it.
#include "game/section29/driver.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section29/addresses.h"
#include "game/section29/computer.h"
#include "game/section29/cursor.h"
#include "game/section29/launch.h"
#include "game/section29/results.h"
#include "game/throwing_twins/twin_board.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_driver {

// The driver stays idle while the panels make their opening half turn.
constexpr std::int32_t kActiveBelow = 580;
constexpr std::int32_t kThrowSound = 216;
constexpr std::uint32_t kThrowButtons = 0xC000;  // A or B
constexpr std::int32_t kComputer = 0x12;
constexpr std::int32_t kInFlight = 0x00;
constexpr std::int32_t kTarget = 0x06;

}  // namespace section29_driver

void velm_s29_panel_at(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panel_at(
        rdram, ctx,
        {kRomAddress, fn::velm_s29_panel_at, kPanels, false, static_cast<std::int32_t>(velm_s29_panel_record::kSize),
         static_cast<std::int32_t>(kPanelCount)});
}

void velm_s29_player_driver(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_driver;
    constexpr std::uint32_t routine = fn::velm_s29_player_driver;
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kHuman = 0xCC;
    constexpr std::uint32_t kNoThrow = 0x134;
    constexpr std::uint32_t kReturn = 0x140;
    RecordedRoutine r = recorded(rdram, ctx, routine);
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
    const auto panel_under_cursor = [&] {
        r.let(reg::a0, moved(player));
        r.lw(reg::a1, 0, cursor);
        r.call(fn::velm_s29_panel_at, velm_s29_panel_at, CallFlag::kept, [&] { r.lw(reg::a2, 4, cursor); });
    };
    [&] {
        // The active frames of the play only.
        const Gpr present = r.lw(reg::t9, kObjectState, cursor);
        if (r.branch(present.u32() == 0, kReturn)) {
            return;
        }
        const Gpr phase = r.lw(reg::t0, kPhase);
        const Gpr play = r.li(reg::t1, 2);
        if (r.branch(phase.u32() != play.u32(), kReturn)) {
            return;
        }
        const Gpr counter = r.lh(reg::t2, kPhaseCounter);
        const Gpr active = r.unreported_result(reg::at, counter.s32() < kActiveBelow ? 1 : 0);  // slti
        if (r.branch(active.u32() == 0, kReturn)) {
            return;
        }
        r.call(fn::velm_s29_game_over, velm_s29_game_over, CallFlag::kept);
        const Gpr over = r.unreported_result(reg::t3, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi
        if (r.branch(over.u32() != 0, kReturn)) {
            return;
        }
        // A computer writes its input first; its record is 28 p on, as 16 p + 8 p + 4 p.
        Gpr at_p = r.let(reg::t4, player << 4);
        const Gpr eight_p = r.let(reg::t5, player << 3);
        at_p = at_p + eight_p;
        const Gpr four_p = r.let(reg::t5, player << 2);
        at_p = at_p + four_p;
        const Gpr players_high = r.lui(reg::s2, mips::high(kPlayers));
        const Gpr players_at = r.let(reg::s2, players_high + at_p);
        const Gpr own = r.let(reg::s2, players_at + mips::low(kPlayers));
        const Gpr computer = r.lh(reg::t5, kComputer, own);
        if (!r.branch(computer.u32() == 0, kHuman)) {
            panel_under_cursor();
            const Gpr under = r.let(reg::a1, r.gpr(reg::v0) << 16);
            r.let(reg::a1, under >> 16);
            r.jal(fn::velm_s29_mini_801C4560, velm_s29_mini_801C4560, [&] { r.let(reg::a0, moved(player)); });
        }
        // The computer's report stands at its return address, which a human's branch reaches too.
        block(r, routine, kHuman);
        r.call_hook(fn::velm_s29_mini_801C4560, CallFlag::kept);
        const Gpr eight = r.let(reg::t6, player << 3);
        const Gpr throws_high = r.lui(reg::s3, mips::high(kThrows));
        const Gpr throws_at = r.let(reg::s3, throws_high + eight);
        const Gpr own_throw = r.let(reg::s3, throws_at + mips::low(kThrows));
        const Gpr two_p = r.let(reg::t7, player << 1);
        const Gpr held_high = r.lui(reg::t8, mips::high(s0::kPadHeld));
        const Gpr held_at = r.let(reg::t8, held_high + two_p);
        const Gpr held = r.lhu(reg::t8, mips::low(s0::kPadHeld), held_at);
        const Gpr throwing = r.unreported_result(reg::t9, held.u32() & kThrowButtons);  // andi t9, t8, 0xc000
        if (!r.branch(throwing.u32() == 0, kNoThrow)) {
            const Gpr in_flight = r.lh(reg::t0, kInFlight, own_throw);
            if (!r.branch(in_flight.u32() != 0, kNoThrow)) {
                r.sh(r.li(reg::t1, 1), kInFlight, own_throw);
                r.call(fn::velm_s29_throw_launch, velm_s29_throw_launch, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(player)); });
                r.li(reg::a0, kThrowSound);
                r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                       [&] { r.li(reg::a1, 1); });
                panel_under_cursor();
                r.sh(r.gpr(reg::v0), kTarget, own_throw);
            }
        }
        block(r, routine, kNoThrow);
        r.let(reg::a0, moved(player));
        r.jal(fn::velm_s29_cursor_step, velm_s29_cursor_step, [&] { r.let(reg::a1, moved(cursor)); });
    }();
    // The cursor step's report stands at its return address, where every early return goes too.
    block(r, routine, kReturn);
    r.call_hook(fn::velm_s29_cursor_step, CallFlag::kept);
    close_frame(r, kFrame, kFourSaved);
}
