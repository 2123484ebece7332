// The quarter-screen races' update head, recorded at the routine of the section's layout.
#include "game/section25/quarter_race_update.h"

#include "game/section00/controller_tables.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_pause.h"

namespace s0 = game::section00;
namespace s20 = game::section20;

namespace game::quarter_race {

namespace quarter_race_update_steps {

using game::recording::address_of;
using game::recording::CallFlag;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::RecordedRoutine;

constexpr std::uint32_t kCountDown = 0x5C;
constexpr std::uint32_t kPausedTest = 0x64;
constexpr std::uint32_t kPause = 0x74;
constexpr std::uint32_t kPauseLoop = 0x80;
constexpr std::uint32_t kPauseNext = 0xCC;
// The leave countdown's last value: the tick that finds it hands the game back to the kernel.
constexpr std::int32_t kLeaveLast = 1;
constexpr std::int32_t kPlayers = 4;
// What the pause check answers.
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kQuit = 2;

}  // namespace quarter_race_update_steps

bool update_head(RecordedRoutine& r, const UpdateHead& head) {
    using namespace quarter_race_update_steps;
    const Gpr zero = r.gpr(reg::zero);
    r.update_entry();
    open_frame(r, kUpdateFrame, kUpdateSaved);
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.let(reg::a0, moved(zero)); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);

    const Gpr countdown = r.lw(reg::t6, head.leave_countdown);
    if (!r.branch(countdown.u32() == 0, kPause, [&] { r.li(reg::at, kLeaveLast); })) {
        const Gpr counted = r.gpr(reg::t7);
        if (r.branch(countdown.u32() != r.gpr(reg::at).u32(), kCountDown, [&] { r.let(reg::t7, countdown + -1); })) {
            r.sw(counted, head.leave_countdown);
        } else {
            s20::hand_back_to_kernel(r, zero, s20::SaveOnLeave::no);
            r.jump(kPausedTest);
        }
        r.at(kPausedTest);
        r.call(s20::fn::velm_minigame_is_paused, velm_minigame_is_paused, CallFlag::dropped);
        if (r.branch(r.gpr(reg::v0).u32() != 0, head.end)) {
            return true;
        }
    }

    r.at(kPause);
    Gpr n = r.let(reg::s0, moved(zero));
    Gpr record = address_of(r, reg::s1, head.players);
    for (;;) {
        r.at(kPauseLoop);
        const Gpr computer = r.lh(reg::t8, head.computer, record);
        bool asks = !r.branch(computer.u32() != 0, kPauseNext);
        if (asks) {
            const Gpr phase = r.lw(reg::t9, head.phase);
            const Gpr play = r.li(reg::at, head.play_phase);
            asks = !r.branch(phase.u32() != play.u32(), kPauseNext);
        }
        if (asks) {
            r.call(s20::fn::velm_minigame_pause_check, velm_minigame_pause_check, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(n)); });
            const Gpr answer = r.gpr(reg::v0);
            r.li(reg::at, kPaused);
            if (r.branch(answer.u32() == r.gpr(reg::at).u32(), head.end, [&] { r.li(reg::at, kQuit); })) {
                return true;
            }
            if (!r.branch(answer.u32() != r.gpr(reg::at).u32(), kPauseNext)) {
                r.call(head.leave, head.leave_routine, CallFlag::kept);
                r.jump(head.end);
                return true;
            }
        }
        r.at(kPauseNext);
        n = n + 1;
        const Gpr more = r.unreported_result(reg::at, n.s32() < kPlayers ? 1 : 0);
        if (!r.branch(more.u32() != 0, kPauseLoop, [&] { record = record + head.player_size; })) {
            return false;
        }
    }
}

}  // namespace game::quarter_race
