// The battle's recorded update: what runs each tick, the phases it walks through, the result
// decision at the end of play and the leave routine. Every routine here reports its instruction
// stream to the minigame recorder (recording_steps.h).
#include "game/section28/phases.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section28/actor_shadows.h"
#include "game/section28/addresses.h"
#include "game/section28/blast_hits.h"
#include "game/section28/camera_moves.h"
#include "game/section28/object_pass.h"
#include "game/section28/player_actor.h"
#include "recording_steps.h"

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section28;

namespace section28_phases {

constexpr std::int32_t kObjectRecordSize = 204;
constexpr std::uint32_t kWorkOffset = s0::velm_object_record::kWork;
constexpr std::int32_t kActorHitPoints = 0xD0;
constexpr std::int32_t kPlayerStateSize = velm_s28_player_state::kSize;

// The winner tables by character: the voice's delay after the results begin and its effect.
constexpr std::int16_t kVoiceDelays[kCharacterCount] = {8, 20, 24, 0, 6, 0};
constexpr std::int32_t kVoiceSounds[kCharacterCount] = {4, 163, 196, 185, 152, 174};
constexpr std::int32_t kWinnerMessageBase = 6;
constexpr std::int32_t kDrawMessage = 12;
constexpr std::int32_t kReadyMessage = 1;
constexpr std::int32_t kPlayMessage = 2;
constexpr std::int32_t kFinishMessage = 3;
constexpr std::int32_t kMessageOwnPlace = 0;
constexpr std::int32_t kMessageRaised = 1;
constexpr std::int32_t kTimerShown = 1;

constexpr std::int32_t kPauseNow = 1;
constexpr std::int32_t kPauseQuit = 2;
constexpr std::int32_t kVoiceLevel = 255;
constexpr std::int32_t kNoEffectSlot = -1;
constexpr std::int32_t kIntroSweepTicks = 30;
constexpr std::int32_t kFinishPlanTick = 60;
constexpr std::int32_t kFinishStepsEnd = 20;
constexpr std::int32_t kResultsStepsEnd = 40;
constexpr std::int32_t kCameraMoveSteps = 40;

constexpr std::int32_t kFadeStep = 16;
constexpr std::int32_t kModeArgumentFromMenu = 1;
constexpr std::int32_t kModeAfterMenuStart = 90;
constexpr std::int32_t kModeAfterMenuStartArgument = 1;
constexpr std::int32_t kModeSelection = 37;
constexpr std::int32_t kModeSelectionArgument = 3;
constexpr std::int32_t kMusicFade = 48;

}  // namespace section28_phases

void velm_s28_few_players_left(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_phases;
    constexpr std::uint32_t routine = fn::velm_s28_few_players_left;
    constexpr std::uint32_t kLoop = 0x10;
    constexpr std::uint32_t kCounted = 0x24;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    Gpr record = address_of(r, reg::a0, s0::objects::kArray);
    Gpr count = r.let(reg::v1, moved(r.gpr(reg::zero)));
    const Gpr end = r.let(reg::a1, record + static_cast<std::int32_t>(kPlayerCount) * kObjectRecordSize);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kLoop);
        const Gpr work = r.lw(reg::t6, kWorkOffset, record);
        const Gpr hit_points = r.lh(reg::t7, kActorHitPoints, work);
        if (!r.branch(hit_points.s32() <= 0, kCounted, [&] { record = record + kObjectRecordSize; })) {
            count = count + 1;
        }
        r.branch(record.u32() != end.u32(), kLoop);
    }
    r.unreported_result(reg::v0, count.s32() < 2 ? 1 : 0);  // slti v0, v1, 2
    r.ret();
}

void velm_s28_mini_801C380C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_phases;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C380C;
    constexpr std::int32_t kFrame = 32;
    constexpr std::int32_t kValues = 16;  // s16 per player on the stack
    constexpr std::int32_t kRanks = 24;
    constexpr std::uint32_t kOuter = 0x4C;
    constexpr std::uint32_t kInner = 0x50;
    constexpr std::uint32_t kNextQ = 0x7C;
    constexpr std::uint32_t kCount = 0xA4;
    constexpr std::uint32_t kNotTwo = 0xD0;
    constexpr std::uint32_t kNextCounted = 0xF0;
    constexpr std::uint32_t kStore = 0x10C;
    constexpr std::uint32_t kVoiceCases = 0x144;
    constexpr std::uint32_t kStoreDelay = 0x174;
    constexpr std::uint32_t kNextStore = 0x178;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);

    // Each actor's hit points, and a first place for everyone.
    const Gpr records = r.lui(reg::t6, mips::high(s0::objects::kArray));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        const std::int32_t work_at =
            mips::low(s0::objects::kArray + static_cast<std::uint32_t>(kObjectRecordSize) * p + kWorkOffset);
        const Gpr work = r.lw(reg::t7, work_at, records);
        const Gpr hit_points = r.lh(reg::t8, kActorHitPoints, work);
        r.sh(hit_points, kValues + 2 * static_cast<std::int32_t>(p), sp);
        r.sh(zero, kRanks + 2 * static_cast<std::int32_t>(p), sp);
    }
    // One place down for each actor with more hit points; ties share a place.
    Gpr p_at = r.let(reg::t0, moved(zero));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kOuter);
        Gpr q_at = r.let(reg::t1, moved(zero));
        for (std::uint32_t q = 0; q < kPlayerCount; ++q) {
            block(r, routine, kInner);
            Gpr own = r.gpr(reg::t2);
            if (!r.branch(q_at.u32() == p_at.u32(), kNextQ, [&] { own = sp + p_at; })) {
                const Gpr other = r.let(reg::t3, sp + q_at);
                const Gpr mine = r.lh(reg::t4, kValues, own);
                const Gpr theirs = r.lh(reg::t5, kValues, other);
                const Gpr behind = r.unreported_result(reg::at, mine.s32() < theirs.s32() ? 1 : 0);
                if (!r.branch(behind.u32() == 0, kNextQ)) {
                    Gpr rank = r.lh(reg::t6, kRanks, own);
                    rank = rank + 1;
                    r.sh(rank, kRanks, own);
                }
            }
            block(r, routine, kNextQ);
            q_at = q_at + 2;
            const Gpr more = r.unreported_result(reg::at, q_at.s32() < 8 ? 1 : 0);
            r.branch(more.u32() != 0, kInner);
        }
        p_at = p_at + 2;
        const Gpr more = r.unreported_result(reg::at, p_at.s32() < 8 ? 1 : 0);
        r.branch(more.u32() != 0, kOuter);
    }
    // Count the first places in player order: a second one is a draw, a fourth puts everyone
    // fourth.
    Gpr count = r.let(reg::v1, moved(zero));
    p_at = moved(zero);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kCount);
        const Gpr own = r.let(reg::t2, sp + p_at);
        const Gpr rank = r.lh(reg::t7, kRanks, own);
        if (!r.branch(rank.u32() != 0, kNextCounted)) {
            count = count + 1;
            const Gpr two = r.li(reg::at, 2);
            if (!r.branch(count.u32() != two.u32(), kNotTwo)) {
                sh_global(r, r.li(reg::t8, 1), kDrawFlag);
            }
            block(r, routine, kNotTwo);
            const Gpr four = r.li(reg::at, 4);
            if (!r.branch(count.u32() != four.u32(), kNextCounted)) {
                const Gpr last = r.li(reg::t9, 4);
                for (std::int32_t q = 0; q < static_cast<std::int32_t>(kPlayerCount); ++q) {
                    r.sh(last, kRanks + 2 * q, sp);
                }
            }
        }
        block(r, routine, kNextCounted);
        p_at = p_at + 2;
        const Gpr more = r.unreported_result(reg::at, p_at.s32() < 8 ? 1 : 0);
        r.branch(more.u32() != 0, kCount);
    }
    // The places into the player records, and each winner's voice delay by character.
    Gpr state = address_of(r, reg::a0, kPlayerStates);
    p_at = moved(zero);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kStore);
        const Gpr own = r.let(reg::t2, sp + p_at);
        const Gpr rank = r.lh(reg::t3, kRanks, own);
        r.sh(rank, velm_s28_player_state::kResultRank, state);
        if (!r.branch(rank.u32() != 0, kNextStore)) {
            const Gpr character = r.lh(reg::t4, velm_s28_player_state::kCharacter, state);
            if (jump_table(r, character, kCharacterCount, kVoiceDelayTable, kNextStore, reg::t5)) {
                const std::uint32_t c = character.u32();
                r.at(kVoiceCases + 8 * c);
                r.jump(kStoreDelay, [&] { r.li(reg::t6, kVoiceDelays[c]); });
                r.sh(r.gpr(reg::t6), velm_s28_player_state::kVoiceDelay, state);
            }
        }
        block(r, routine, kNextStore);
        p_at = p_at + 2;
        const Gpr more = r.unreported_result(reg::at, p_at.s32() < 8 ? 1 : 0);
        r.branch(more.u32() != 0, kStore, [&] { state = state + kPlayerStateSize; });
    }
    r.ret([&] { r.release(kFrame); });
}

void velm_s28_leave_minigame(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_phases;
    constexpr std::uint32_t routine = fn::velm_s28_leave_minigame;
    constexpr std::uint32_t kSetMode = 0x64;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(24);
    r.save(reg::ra, 20);
    game::recording::fade_to_white(r, {s0::fn::velm_fade_set_rect, velm_fade_set_rect},
                                   {s0::fn::velm_fade_set_colour, velm_fade_set_colour}, kFadeStep);
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped);
    r.sw(r.li(reg::t6, kLeaveTicks), kLeaveCountdown);
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped);
    const Gpr from_menu = r.li(reg::at, kModeArgumentFromMenu);
    r.li(reg::a0, kModeSelection);
    if (!r.branch(r.gpr(reg::v0).u32() != from_menu.u32(), kSetMode, [&] { r.li(reg::a1, kModeSelectionArgument); })) {
        r.li(reg::a0, kModeAfterMenuStart);
        r.li(reg::a1, kModeAfterMenuStartArgument);
    }
    block(r, routine, kSetMode);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped, [&] { r.li(reg::a0, kMusicFade); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}

void velm_s28_mini_801C3AAC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_phases;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C3AAC;
    constexpr std::uint32_t kNext = 0x34;
    constexpr std::uint32_t kEnterReady = 0x68;
    constexpr std::uint32_t kEnterPlay = 0x84;
    constexpr std::uint32_t kEnterFinish = 0xB8;
    constexpr std::uint32_t kEnterLeave = 0xE8;
    constexpr std::uint32_t kEnterResults = 0xF4;
    constexpr std::uint32_t kWinners = 0x12C;
    constexpr std::uint32_t kWinnerLoop = 0x138;
    constexpr std::uint32_t kNextWinner = 0x160;
    constexpr std::uint32_t kReturn = 0x16C;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const auto show_message = [&](auto&& delay) {
        r.jal_at(s20::fn::velm_minigame_message_show, delay);
        r.call_hook(s20::fn::velm_minigame_message_show, CallFlag::kept);
    };
    const auto show_timer = [&](std::int32_t state) {
        r.lh(reg::a0, kPlayTime);
        r.jal_at(s20::fn::velm_minigame_timer_show, [&] { r.li(reg::a1, state); });
        r.call_hook(s20::fn::velm_minigame_timer_show, CallFlag::kept);
    };
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr timer = r.lh(reg::t6, kPhaseTimer);
    if (!r.branch(timer.s32() <= 0, kNext)) {
        sh_global(r, r.let(reg::t7, timer - 1), kPhaseTimer);
        r.jump(kReturn);
    } else {
        const Gpr phase = r.lw(reg::t8, kPhase);
        const Gpr next = r.let(reg::t9, phase + 1);
        r.sw(next, kPhase);
        const std::uint32_t entered = next.u32();
        if (jump_table(r, next, kPhaseCount, kPhaseRoutineTable, kReturn, reg::t0)) {
            switch (entered) {
                case kPhaseReady:
                    r.at(kEnterReady);
                    r.li(reg::a0, kReadyMessage);
                    show_message([&] { r.let(reg::a1, moved(zero)); });
                    r.li(reg::t1, kReadyTicks);
                    r.lui(reg::at, mips::high(kPhaseTimer));
                    r.jump(kReturn, [&] { r.sh(r.gpr(reg::t1), mips::low(kPhaseTimer), r.gpr(reg::at)); });
                    break;
                case kPhasePlay: {
                    r.at(kEnterPlay);
                    const Gpr ticks = r.li(reg::t2, kPlayTicks);
                    const Gpr high = r.lui(reg::at, mips::high(kPlayTime));
                    r.sh(ticks, mips::low(kPlayTime), high);
                    r.sh(ticks, mips::low(kPhaseTimer), high);
                    r.li(reg::a0, kPlayMessage);
                    show_message([&] { r.let(reg::a1, moved(zero)); });
                    show_timer(kTimerShown);
                    r.jump(kReturn);
                    break;
                }
                case kPhaseFinish:
                    r.at(kEnterFinish);
                    show_timer(0);
                    sh_global(r, r.li(reg::t3, kFinishTicks), kPhaseTimer);
                    r.li(reg::a0, kFinishMessage);
                    show_message([&] { r.let(reg::a1, moved(zero)); });
                    r.jump(kReturn);
                    break;
                case kPhaseResults: {
                    r.at(kEnterResults);
                    sh_global(r, r.li(reg::t4, kResultsTicks), kPhaseTimer);
                    r.call(fn::velm_s28_mini_801C380C, velm_s28_mini_801C380C, CallFlag::kept);
                    const Gpr draw = r.lh(reg::t5, kDrawFlag);
                    if (!r.branch(draw.s32() <= 0, kWinners)) {
                        r.li(reg::a0, kDrawMessage);
                        show_message([&] { r.li(reg::a1, kMessageRaised); });
                        r.jump(kReturn);
                        break;
                    }
                    Gpr state = address_of(r, reg::s0, kPlayerStates);
                    const Gpr end = r.let(reg::s1, state + static_cast<std::int32_t>(kPlayerCount) * kPlayerStateSize);
                    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                        block(r, routine, kWinnerLoop);
                        const Gpr rank = r.lh(reg::t6, velm_s28_player_state::kResultRank, state);
                        if (!r.branch(rank.u32() != 0, kNextWinner)) {
                            // A character past the winner messages shows none.
                            const Gpr character = r.lh(reg::t7, velm_s28_player_state::kCharacter, state);
                            const Gpr known = r.unreported_result(
                                reg::at, character.u32() < static_cast<std::uint32_t>(kCharacterCount) ? 1 : 0);
                            if (!r.branch(known.u32() == 0, kNextWinner)) {
                                r.let(reg::a0, character + kWinnerMessageBase);
                                show_message([&] { r.li(reg::a1, kMessageRaised); });
                            }
                        }
                        block(r, routine, kNextWinner);
                        state = state + kPlayerStateSize;
                        r.branch(state.u32() != end.u32(), kWinnerLoop);
                    }
                    break;
                }
                case kPhaseLeave:
                    r.at(kEnterLeave);
                    r.lui(reg::at, mips::high(kPhaseTimer));
                    r.jump(kReturn, [&] { r.sh(zero, mips::low(kPhaseTimer), r.gpr(reg::at)); });
                    break;
                default:  // a phase word of -1 enters phase 0, which has nothing to start
                    r.at(kReturn);
                    break;
            }
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

void velm_s28_mini_801C7EF4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_phases;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C7EF4;
    constexpr std::uint32_t kCountDown = 0x60;
    constexpr std::uint32_t kAskPaused = 0x6C;
    constexpr std::uint32_t kPauses = 0x7C;
    constexpr std::uint32_t kPauseLoop = 0x88;
    constexpr std::uint32_t kNextPause = 0xD8;
    constexpr std::uint32_t kActorLoop = 0xF4;
    constexpr std::uint32_t kIntro = 0x154;
    constexpr std::uint32_t kReady = 0x178;
    constexpr std::uint32_t kPlay = 0x180;
    constexpr std::uint32_t kFinish = 0x19C;
    constexpr std::uint32_t kFinishStep = 0x1BC;
    constexpr std::uint32_t kResults = 0x1EC;
    constexpr std::uint32_t kResultsStep = 0x220;
    constexpr std::uint32_t kVoices = 0x248;
    constexpr std::uint32_t kVoiceLoop = 0x254;
    constexpr std::uint32_t kVoiceCases = 0x2A0;
    constexpr std::uint32_t kPlayVoice = 0x2D0;
    constexpr std::uint32_t kNextVoice = 0x2EC;
    constexpr std::uint32_t kLeave = 0x304;
    constexpr std::uint32_t kJoin = 0x30C;
    constexpr std::uint32_t kEnd = 0x328;
    constexpr std::int32_t kFrame = 40;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr v0 = r.gpr(reg::v0);
    const Gpr player = r.gpr(reg::s0);
    const auto recorded_call_at = [&](std::uint32_t callee, CallFlag flag, auto&& delay) {
        r.jal_at(callee, delay);
        r.call_hook(callee, flag);
    };
    const auto with_player = [&] { r.let(reg::a0, moved(player)); };
    const auto no_delay = [] {};
    const auto timer = [&](unsigned rt) { return r.lh(rt, kPhaseTimer); };
    const auto camera_high = [&] { r.lui(reg::a0, mips::high(kCamera)); };
    const auto camera_low_slot = [&] { r.let(reg::a0, r.gpr(reg::a0) + mips::low(kCamera)); };
    // The camera plan's move to a view, over 40 steps.
    const auto plan_camera = [&] {
        camera_low_slot();
        r.call(fn::velm_s28_camera_plan, velm_s28_camera_plan, CallFlag::kept,
               [&] { r.li(reg::a1, kCameraMoveSteps); });
    };
    // A move to a view: planned in the tick the timer is at `plan_tick`, then stepped in each tick
    // from just below it down to `steps_end`; whether the step was called (its hook follows).
    const auto camera_move = [&](unsigned plan_rt, unsigned step_rt, std::int32_t plan_tick, std::int32_t steps_end,
                                 std::uint32_t step_block, std::uint32_t skip) {
        const Gpr left = timer(plan_rt);
        const Gpr plan = r.li(reg::at, plan_tick);
        if (!r.branch(left.u32() != plan.u32(), step_block, camera_high)) {
            plan_camera();
        }
        block(r, routine, step_block);
        const Gpr now = timer(step_rt);
        const Gpr before = r.unreported_result(reg::at, now.s32() < steps_end ? 1 : 0);
        if (r.branch(before.u32() != 0, skip)) {
            return false;
        }
        const Gpr moving = r.unreported_result(reg::at, now.s32() < plan_tick ? 1 : 0);
        if (r.branch(moving.u32() == 0, skip, camera_high)) {
            return false;
        }
        r.jal(fn::velm_s28_camera_step, velm_s28_camera_step, camera_low_slot);
        return true;
    };

    r.update_entry();
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s1, 32);
    r.save(reg::s0, 28);
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.let(reg::a0, moved(zero)); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);
    bool ended = false;
    const Gpr countdown = r.lw(reg::t6, kLeaveCountdown);
    if (!r.branch(countdown.u32() == 0, kPauses)) {
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(countdown.u32() != one.u32(), kCountDown)) {
            game::section20::hand_back_to_kernel(r, zero, game::section20::SaveOnLeave::no);
            r.jump(kAskPaused);
        } else {
            r.sw(r.let(reg::t7, countdown - 1), kLeaveCountdown);
        }
        block(r, routine, kAskPaused);
        recorded_call_at(s20::fn::velm_minigame_is_paused, CallFlag::dropped, no_delay);
        ended = r.branch(v0.u32() != 0, kEnd);
    }
    if (!ended) {
        // Only a human can pause, and only during play.
        block(r, routine, kPauses);
        r.let(reg::s0, moved(zero));
        Gpr state = address_of(r, reg::s1, kPlayerStates);
        for (std::uint32_t p = 0; p < kPlayerCount && !ended; ++p) {
            block(r, routine, kPauseLoop);
            const Gpr computer = r.lh(reg::t8, velm_s28_player_state::kComputer, state);
            if (!r.branch(computer.u32() != 0, kNextPause)) {
                const Gpr phase = r.lw(reg::t9, kPhase);
                const Gpr play = r.li(reg::at, kPhasePlay);
                if (!r.branch(phase.u32() != play.u32(), kNextPause)) {
                    recorded_call_at(s20::fn::velm_minigame_pause_check, CallFlag::kept, with_player);
                    const Gpr paused = r.li(reg::at, kPauseNow);
                    ended = r.branch(v0.u32() == paused.u32(), kEnd);
                    if (!ended) {
                        const Gpr quit = r.li(reg::at, kPauseQuit);
                        if (!r.branch(v0.u32() != quit.u32(), kNextPause)) {
                            r.call(fn::velm_s28_leave_minigame, velm_s28_leave_minigame, CallFlag::kept);
                            r.jump(kEnd);
                            ended = true;
                        }
                    }
                }
            }
            if (!ended) {
                block(r, routine, kNextPause);
                r.let(reg::s0, player + 1);
                const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);
                r.branch(more.u32() != 0, kPauseLoop, [&] { state = state + kPlayerStateSize; });
            }
        }
    }
    if (!ended) {
        recorded_call_at(fn::velm_s28_hit_pass, CallFlag::kept, no_delay);
        r.let(reg::s0, moved(zero));
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            block(r, routine, kActorLoop);
            r.call(fn::velm_s28_mini_801C6CEC, velm_s28_mini_801C6CEC, CallFlag::kept, with_player);
            r.call(fn::velm_s28_actor_shadow_update, velm_s28_actor_shadow_update, CallFlag::kept, with_player);
            r.call(fn::velm_s28_life_rows_update, velm_s28_life_rows_update, CallFlag::kept, with_player);
            r.let(reg::s0, player + 1);
            const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);
            r.branch(more.u32() != 0, kActorLoop);
        }
        r.call(fn::velm_s28_object_pass, velm_s28_object_pass, CallFlag::kept);
        r.call(fn::velm_s28_mini_801C3AAC, velm_s28_mini_801C3AAC, CallFlag::kept);

        const Gpr phase = r.lw(reg::t6, kPhase);
        const std::uint32_t current = phase.u32();
        if (jump_table(r, phase, kPhaseCount, kUpdatePhaseTable, kJoin, reg::t7)) {
            switch (current) {
                case kPhaseIntro: {
                    r.at(kIntro);
                    const Gpr left = r.lhu(reg::t8, kPhaseTimer);
                    const Gpr sweeping =
                        r.unreported_result(reg::at, left.u32() < static_cast<std::uint32_t>(kIntroSweepTicks) ? 1 : 0);
                    if (!r.branch(sweeping.u32() == 0, kJoin, camera_high)) {
                        r.call(fn::velm_s28_camera_intro_step, velm_s28_camera_intro_step, CallFlag::kept,
                               camera_low_slot);
                        r.jump(kJoin);
                    }
                    break;
                }
                case kPhaseReady:
                    r.at(kReady);
                    r.jump(kJoin);
                    break;
                case kPhasePlay:
                    r.at(kPlay);
                    r.call(fn::velm_s28_few_players_left, velm_s28_few_players_left, CallFlag::dropped);
                    if (!r.branch(v0.u32() == 0, kJoin)) {
                        r.lui(reg::at, mips::high(kPhaseTimer));
                        r.jump(kJoin, [&] { r.sh(zero, mips::low(kPhaseTimer), r.gpr(reg::at)); });
                    }
                    break;
                case kPhaseFinish:
                    r.at(kFinish);
                    if (camera_move(reg::t9, reg::t0, kFinishPlanTick, kFinishStepsEnd, kFinishStep, kJoin)) {
                        r.call_hook(fn::velm_s28_camera_step, CallFlag::kept);
                        r.jump(kJoin);
                    }
                    break;
                case kPhaseResults: {
                    r.at(kResults);
                    // A shared first place keeps the camera where the finish left it.
                    const Gpr draw = r.lh(reg::t1, kDrawFlag);
                    const Gpr one = r.li(reg::at, 1);
                    if (!r.branch(draw.u32() == one.u32(), kVoices)) {
                        camera_move(reg::t2, reg::t3, kResultsTicks, kResultsStepsEnd, kResultsStep, kVoices);
                    }
                    // The camera step's call hook stands here, where every path of the phase meets.
                    block(r, routine, kVoices);
                    r.call_hook(fn::velm_s28_camera_step, CallFlag::kept);
                    r.let(reg::s0, moved(zero));
                    Gpr state = address_of(r, reg::s1, kPlayerStates);
                    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                        block(r, routine, kVoiceLoop);
                        const Gpr rank = r.lh(reg::t4, velm_s28_player_state::kResultRank, state);
                        if (!r.branch(rank.u32() != 0, kNextVoice)) {
                            const Gpr delay = r.lh(reg::t5, velm_s28_player_state::kVoiceDelay, state);
                            const Gpr left = timer(reg::t6);
                            const Gpr full = r.li(reg::t7, kResultsTicks);
                            const Gpr elapsed = r.unreported_result(reg::t8, full.u32() - left.u32());  // subu
                            if (!r.branch(delay.u32() != elapsed.u32(), kNextVoice)) {
                                const Gpr character = r.lh(reg::t0, velm_s28_player_state::kCharacter, state);
                                const std::uint32_t c = character.u32();
                                if (jump_table(r, character, kCharacterCount, kVoiceSoundTable, kNextVoice, reg::t9)) {
                                    r.at(kVoiceCases + 8 * c);
                                    r.jump(kPlayVoice, [&] { r.li(reg::a0, kVoiceSounds[c]); });
                                    play_effect(r);
                                    const Gpr none = r.li(reg::at, kNoEffectSlot);
                                    if (!r.branch(v0.u32() == none.u32(), kNextVoice,
                                                  [&] { r.let(reg::a0, moved(v0)); })) {
                                        r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                                               CallFlag::dropped, [&] { r.li(reg::a1, kVoiceLevel); });
                                    }
                                }
                            }
                        }
                        block(r, routine, kNextVoice);
                        r.let(reg::s0, player + 1);
                        const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);
                        r.branch(more.u32() != 0, kVoiceLoop, [&] { state = state + kPlayerStateSize; });
                    }
                    r.jump(kJoin);
                    break;
                }
                case kPhaseLeave:
                    r.at(kLeave);
                    r.jal(fn::velm_s28_leave_minigame, velm_s28_leave_minigame, [] {});
                    break;
                default:
                    break;
            }
        }
        // The leave routine's call hook stands at the join, which every phase reaches.
        block(r, routine, kJoin);
        r.call_hook(fn::velm_s28_leave_minigame, CallFlag::kept);
        camera_high();
        r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped, camera_low_slot);
        recorded_call_at(s20::fn::velm_minigame_message_step, CallFlag::dropped, no_delay);
        r.jal_at(s20::fn::velm_minigame_timer_step, no_delay);
    }
    // The timer step's call hook stands at the epilogue, which the early ends reach too.
    block(r, routine, kEnd);
    r.call_hook(s20::fn::velm_minigame_timer_step, CallFlag::kept);
    r.reload(reg::ra, 36);
    r.reload(reg::s1, 32);
    r.reload(reg::s0, 28);
    r.update_return([&] { r.release(kFrame); });
}
