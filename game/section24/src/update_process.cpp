// The UPDATE process and its phase machine. A phase whose timer is loaded with T lasts T + 1
// ticks; play (phase 2) runs the voice step and the framework's pause check, and the leave phase
// hands over to the next game mode after a 16-tick countdown.
//
// The game wants its voice-recognition unit in the fourth port and, without one, presses START
// for the player on every tick, which pauses play at once and again after each resume: the
// minigame could only be quit. A PC has no such unit, so the forced START is left out and the
// second controller's command buttons steer the actor; a unit the controller layer reports in
// the fourth port still listens.
#include "game/section24/update_process.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/voice_manager.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_dispatch.h"
#include "game/section24/actor_record.h"
#include "game/section24/addresses.h"
#include "game/section24/bursts.h"
#include "game/section24/camera_leave.h"
#include "game/section24/effect_pools.h"
#include "game/section24/entry.h"
#include "game/section24/screen_images.h"
#include "game/section24/shots.h"
#include "game/section24/target_removal.h"
#include "osemu/os_records.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section24;
using game::recording::jump_table;

namespace phase_machine {

constexpr std::uint32_t kTimerTable = 0x801CA390;
constexpr std::uint32_t kTimedPhases = 5;
constexpr std::int32_t kReadyTicks = 40;
constexpr std::int32_t kEndTicks = 60;
constexpr std::int32_t kFrame = 24;

constexpr std::uint32_t kNext = 0x4C;
constexpr std::uint32_t kReady = 0x80;
constexpr std::uint32_t kPlay = 0x90;
constexpr std::uint32_t kEnd = 0xB0;
constexpr std::uint32_t kResult = 0xC0;
constexpr std::uint32_t kReturn = 0xC8;

// lui at, high; b `return`; sw value, low(at) in the delay slot.
void store_timer_and_return(RecordedRoutine& r, const Gpr& value) {
    const Gpr high = r.lui(reg::at, mips::high(kPhaseTimer));
    r.jump(kReturn, [&] { r.sw(value, mips::low(kPhaseTimer), high); });
}

}  // namespace phase_machine

void velm_s24_mini_801C9354(std::uint8_t* rdram, guest_context* ctx) {
    using namespace phase_machine;
    const std::uint32_t routine = fn::velm_s24_mini_801C9354;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr timer = r.lw(reg::t6, kPhaseTimer);
    const Gpr lowered = r.gpr(reg::t7);
    if (!r.branch(timer.u32() == 0, kNext, [&] { r.let(reg::t7, timer - 1); })) {
        r.sw(lowered, kPhaseTimer);
        const Gpr phase = r.lw(reg::t8, kPhase);
        const Gpr play = r.li(reg::at, kPhasePlay);
        if (!r.branch(phase.u32() != play.u32(), kReturn)) {
            const Gpr time = r.let(reg::t0, r.lw(reg::t9, kPlayTime) + 1);
            const Gpr high = r.lui(reg::at, mips::high(kPlayTime));
            r.jump(kReturn, [&] { r.sw(time, mips::low(kPlayTime), high); });
        }
    } else {
        const Gpr phase = r.lw(reg::t1, kPhase);
        r.sw(r.let(reg::t2, phase + 1), kPhase);
        const std::int32_t p = phase.s32();
        if (jump_table(r, phase, kTimedPhases, kTimerTable, kReturn, reg::t3)) {
            switch (p) {
                case 0:
                    r.at(kReady);
                    store_timer_and_return(r, r.li(reg::t4, kReadyTicks));
                    break;
                case 1: {
                    r.at(kPlay);
                    r.sw(r.li(reg::t5, kPlayTicks), kPhaseTimer);
                    r.li(reg::a0, kPlayTicks);
                    r.jal_at(s20::fn::velm_minigame_timer_show, [&] { r.li(reg::a1, 1); });
                    r.call_hook(s20::fn::velm_minigame_timer_show, CallFlag::kept);
                    r.jump(kReturn);
                    break;
                }
                case 2:
                case 3:
                    r.at(kEnd);
                    store_timer_and_return(r, r.li(reg::t6, kEndTicks));
                    break;
                default:  // 4: the leave phase takes one tick
                    r.at(kResult);
                    r.sw(r.gpr(0), kPhaseTimer);
                    block(r, routine, kReturn);
                    break;
            }
        }
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace voice {

constexpr std::uint32_t kListenButtons = osemu::kContButtonA | osemu::kContButtonB | osemu::kContButtonZ;
constexpr std::uint32_t kPrintFormat = 0x801CA3A4;
constexpr std::int32_t kFrame = 24;
constexpr std::uint32_t kListen = 0x40;
constexpr std::uint32_t kWord = 0x64;
constexpr std::uint32_t kReturn = 0x098;

}  // namespace voice

// Listening while A, B or Z is held on controller 0; the recognised word is the command.
void velm_s24_voice_listen(std::uint8_t* rdram, guest_context* ctx) {
    using namespace voice;
    const std::uint32_t routine = fn::velm_s24_voice_listen;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr held = r.lhu(reg::t6, s0::kPadHeld);
    const Gpr listen = r.unreported_result(reg::t7, held.u32() & kListenButtons);  // andi
    if (!r.branch(listen.u32() != 0, kListen)) {
        const Gpr listening = r.lw(reg::t8, kListening);
        if (!r.branch(listening.u32() == 0, kReturn)) {
            r.call(s0::fn::velm_voice_stop, get_function(s0::fn::velm_voice_stop), CallFlag::dropped);
            const Gpr high = r.lui(reg::at, mips::high(kListening));
            r.jump(kReturn, [&] { r.sw(r.gpr(0), mips::low(kListening), high); });
        }
    } else {
        const Gpr listening = r.lw(reg::t9, kListening);
        if (!r.branch(listening.u32() != 0, kWord)) {
            r.call(s0::fn::velm_voice_start, get_function(s0::fn::velm_voice_start), CallFlag::dropped);
            r.sw(r.li(reg::t0, 1), kListening);
        }
        block(r, routine, kWord);
        r.call(s0::fn::velm_voice_get_word, get_function(s0::fn::velm_voice_get_word), CallFlag::dropped);
        const Gpr word = r.gpr(reg::v0);
        r.sw(word, kCommandWord);
        const Gpr none = r.li(reg::at, -1);
        const Gpr offset = r.gpr(reg::t1);
        if (!r.branch(word.u32() == none.u32(), kReturn, [&] { r.let(reg::t1, word << 2); })) {
            const Gpr format = r.lui(reg::a0, mips::high(kPrintFormat));
            r.let(reg::a0, format + mips::low(kPrintFormat));
            const Gpr high = r.lui(reg::at, mips::high(kDictionary));
            const Gpr entry = r.let(reg::at, high + offset);
            r.call(s0::fn::velm_debug_print, velm_debug_print, CallFlag::dropped,
                   [&] { r.lw(reg::a1, mips::low(kDictionary), entry); });
        }
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace update {

constexpr std::uint32_t kActionTable = 0x801CA3A8;
constexpr std::uint32_t kActionCount = 6;
constexpr std::uint32_t kCountdownStep = 0x50;
constexpr std::uint32_t kPausedWhileLeaving = 0x58;
constexpr std::uint32_t kVoiceCheck = 0x68;
constexpr std::uint32_t kPauseCheck = 0xA0;
constexpr std::uint32_t kAction = 0xF0;
constexpr std::uint32_t kListen = 0x118;
constexpr std::uint32_t kStopListening = 0x128;
constexpr std::uint32_t kLeave = 0x134;
constexpr std::uint32_t kAfterAction = 0x13C;
constexpr std::uint32_t kObjects = 0x14C;
constexpr std::uint32_t kEnd = 0x204;
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kQuit = 2;

// The object ranges the tick steps, each by slot: li s0, first; jal routine with move a0, s0 in
// the delay slot; addiu s0, s0, 1; slti at, s0, end; bne at, zero, back; nop.
struct ObjectRange {
    std::uint32_t first, end, routine;
    guest_func function;
};
constexpr ObjectRange kRanges[] = {{50, 60, fn::velm_s24_shot_step, velm_s24_shot_step},
                                   {70, 80, fn::velm_s24_impact_effect_step, velm_s24_impact_effect_step},
                                   {100, 200, fn::velm_s24_target_step, velm_s24_target_step},
                                   {80, 90, fn::velm_s24_hit_effect_step, velm_s24_hit_effect_step},
                                   {90, 100, fn::velm_s24_burst_step, velm_s24_burst_step}};
constexpr std::uint32_t kRangeSize = 0x1C;

void step_range(RecordedRoutine& r, std::uint32_t start, const ObjectRange& range) {
    r.at(start);
    Gpr slot = r.li(reg::s0, static_cast<std::int32_t>(range.first));
    while (true) {
        r.at(start + 4);
        r.call(range.routine, range.function, CallFlag::kept, [&] { r.let(reg::a0, moved(slot)); });
        slot = slot + 1;
        const bool more = slot.s32() < static_cast<std::int32_t>(range.end);
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, end
        if (!r.branch(more, start + 4)) {
            return;
        }
    }
}

// The pause check of play; returns whether the tick goes on.
bool pause_check(RecordedRoutine& r) {
    const Gpr disabled = r.lw(reg::t0, kActorRecord + velm_s24_actor::kPauseDisabled);
    if (r.branch(disabled.u32() != 0, kAction)) {
        return true;
    }
    const Gpr phase = r.lw(reg::t1, kPhase);
    const Gpr play = r.li(reg::at, kPhasePlay);
    if (r.branch(phase.u32() != play.u32(), kAction)) {
        return true;
    }
    r.jal_at(s20::fn::velm_minigame_pause_check, [&] { r.let(reg::a0, moved(r.gpr(0))); });
    r.call_hook(s20::fn::velm_minigame_pause_check, CallFlag::kept);
    const Gpr answer = r.gpr(reg::v0);
    const Gpr paused = r.li(reg::at, kPaused);
    if (r.branch(answer.u32() == paused.u32(), kEnd, [&] { r.li(reg::at, kQuit); })) {
        return false;
    }
    if (r.branch(answer.u32() != r.gpr(reg::at).u32(), kAction)) {
        return true;
    }
    r.call(fn::velm_s24_leave, velm_s24_leave, CallFlag::kept);
    r.jump(kEnd);
    return false;
}

}  // namespace update

void velm_s24_mini_801C94D0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace update;
    const std::uint32_t routine = fn::velm_s24_mini_801C94D0;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.update_entry();
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);

    // 1. Controller 0 is the current input.
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.let(reg::a0, moved(r.gpr(0))); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);

    // 2. The hand-over countdown; paused, nothing else runs.
    const Gpr countdown = r.lw(reg::t6, kLeaveCountdown);
    bool go_on = true;
    if (!r.branch(countdown.u32() == 0, kVoiceCheck, [&] { r.li(reg::at, 1); })) {
        const Gpr lowered = r.gpr(reg::t7);
        if (!r.branch(countdown.u32() != r.gpr(reg::at).u32(), kCountdownStep,
                      [&] { r.let(reg::t7, countdown - 1); })) {
            const Gpr high = r.lui(reg::a0, mips::high(s0::fn::velm_initial_game_process));
            r.let(reg::a0, high + mips::low(s0::fn::velm_initial_game_process));
            r.let(reg::a1, moved(r.gpr(0)));
            r.call(s0::fn::velm_process_install, velm_process_install, CallFlag::dropped, [&] { r.li(reg::a2, 1); });
            r.jump(kPausedWhileLeaving);
        } else {
            r.sw(lowered, kLeaveCountdown);
        }
        r.at(kPausedWhileLeaving);
        r.jal_at(s20::fn::velm_minigame_is_paused, [] {});
        r.call_hook(s20::fn::velm_minigame_is_paused, CallFlag::dropped);
        go_on = !r.branch(r.gpr(reg::v0).u32() != 0, kEnd);
    }

    if (go_on) {
        // 3. The voice unit's port, asked on every tick; without a unit the game is not paused
        // for the player (see above), so the rest of the game's check is not run.
        r.at(kVoiceCheck);
        r.call(s0::fn::velm_voice_find_port, get_function(s0::fn::velm_voice_find_port), CallFlag::dropped);
        const Gpr port = r.gpr(reg::v0);
        const Gpr fourth = r.li(reg::at, static_cast<std::int32_t>(kVoicePort));
        r.branch(port.u32() == fourth.u32(), kPauseCheck);
        r.at(kPauseCheck);

        // 4. The pause check.
        go_on = update::pause_check(r);
    }

    if (go_on) {
        // 5. The phase's action; every path reaches the leave call's return point.
        r.at(kAction);
        const Gpr phase = r.lw(reg::t2, kPhase);
        const std::int32_t p = phase.s32();
        if (jump_table(r, phase, kActionCount, kActionTable, kAfterAction, reg::t3)) {
            switch (p) {
                case 2:
                    r.at(kListen);
                    r.call(fn::velm_s24_voice_listen, velm_s24_voice_listen, CallFlag::kept);
                    r.jump(kAfterAction);
                    break;
                case 3:
                case 4: {
                    r.at(kStopListening);
                    const Gpr high = r.lui(reg::at, mips::high(kListening));
                    r.jump(kAfterAction, [&] { r.sw(r.gpr(0), mips::low(kListening), high); });
                    break;
                }
                case 5:
                    r.at(kLeave);
                    r.jal(fn::velm_s24_leave, velm_s24_leave);
                    block(r, routine, kAfterAction);
                    break;
                default:  // 0, 1: the table leads to the join
                    r.at(kAfterAction);
                    break;
            }
        }
        r.at(kAfterAction);
        r.call_hook(fn::velm_s24_leave, CallFlag::kept);

        // 6-8. The phase machine, the actor and the object ranges.
        r.call(fn::velm_s24_mini_801C9354, velm_s24_mini_801C9354, CallFlag::kept);
        r.call(fn::velm_s24_mini_801C8BA8, velm_s24_mini_801C8BA8, CallFlag::kept,
               [&] { r.li(reg::a0, static_cast<std::int32_t>(kActorSlot)); });
        for (std::size_t i = 0; i < std::size(kRanges); ++i) {
            step_range(r, kObjects + kRangeSize * static_cast<std::uint32_t>(i), kRanges[i]);
        }

        // 9. The scenery, the camera and the timer.
        r.jal_at(s20::fn::velm_minigame_stream_scene_objects, [] {});
        r.call_hook(s20::fn::velm_minigame_stream_scene_objects, CallFlag::kept);
        r.call(fn::velm_s24_camera_results_zoom, velm_s24_camera_results_zoom, CallFlag::kept,
               [&] { r.let(reg::a0, moved(r.gpr(0))); });
        const Gpr camera = r.lui(reg::a0, mips::high(s0::kSceneRecords));
        r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped,
               [&] { r.let(reg::a0, camera + mips::low(s0::kSceneRecords)); });
        r.call(fn::velm_s24_count_display_step, velm_s24_count_display_step, CallFlag::kept);
        r.jal_at(s20::fn::velm_minigame_timer_step, [] {});
        block(r, routine, kEnd);
    }

    // The timer step's return point, which the skipped ticks reach too.
    r.at(kEnd);
    r.call_hook(s20::fn::velm_minigame_timer_step, CallFlag::kept);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.update_return([&] { r.release(kFrame); });
}
