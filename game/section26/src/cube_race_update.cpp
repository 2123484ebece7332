// The race's tick. The waiting phases count their countdown down by one each tick and move on in
// the tick that finds it used up, so a phase with countdown t lasts t + 1 ticks; play ends only
// once all four players are finished, however far the countdown has run below 0.
#include "game/section26/cube_race_update.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section25/quarter_race_update.h"
#include "game/section26/addresses.h"
#include "game/section26/column_markers.h"
#include "game/section26/column_stops.h"
#include "game/section26/cube_race_lifecycle.h"
#include "game/section26/cube_scores.h"
#include "game/section26/cube_spin.h"
#include "recording_steps.h"
#include "runtime/fatal.h"

#include <utility>

using namespace game::section26;

namespace cube_race_update {

namespace s0 = game::section00;
namespace s20 = game::section20;
using game::recording::moved;
using Player = velm_s26_player_record;

constexpr std::int32_t kStride = static_cast<std::int32_t>(Player::kSize);
constexpr std::int32_t kComputerField = static_cast<std::int32_t>(Player::kComputer);
constexpr std::int32_t kCoolDownField = static_cast<std::int32_t>(Player::kCoolDown);
constexpr std::int32_t kRankField = static_cast<std::int32_t>(Player::kRank);

// The framework's messages: ready, start, end of play, the winner's by character from 6 on, and
// the shared lead.
constexpr std::int32_t kMessageReady = 1;
constexpr std::int32_t kMessageStart = 2;
constexpr std::int32_t kMessageEnd = 3;
constexpr std::int32_t kMessageWinner = 6;
constexpr std::int32_t kMessageSharedLead = 12;
// Sounds: the start, the ready call, and a winner's voice by character.
constexpr std::int32_t kStartSound = 264;
constexpr std::int32_t kReadySound = 236;
constexpr std::int32_t kVoices[kVoiceCaseCount] = {4, 163, 196, 185, 152, 174};
constexpr std::int32_t kEffectChannels = 16;
// Each phase's countdown as it starts.
constexpr std::int32_t kStartTicks = 32;
constexpr std::int32_t kReadyTicks = 10;
constexpr std::int32_t kSetTicks = 30;
constexpr std::int32_t kGoTicks = 40;
constexpr std::int32_t kEndTicks = 45;
constexpr std::int32_t kCountUpTicks = 14;
constexpr std::int32_t kCountUpLength = 9;
constexpr std::int32_t kResultTicks = 5;
constexpr std::int32_t kResultRounds = 3;
constexpr std::int32_t kWinnersTicks = 100;

// The phase step's end, where the cases join.
constexpr std::uint32_t kPhaseEnd = 0x5B0;

// The instructions a case ends with: li, lui, j, sw of the next phase; or j and its delay slot.
constexpr std::uint32_t kNextPhaseLength = 4;
constexpr std::uint32_t kJumpLength = 2;

// lui/lh(u) of the countdown, its lowered value stored back: t2 holds it as read, t3 lowered.
Gpr count_down(RecordedRoutine& r, bool as_signed) {
    const Gpr t = as_signed ? r.lh(reg::t2, kPhaseCountdown) : r.lhu(reg::t2, kPhaseCountdown);
    const Gpr lowered = r.let(reg::t3, t + -1);
    sh_global(r, lowered, kPhaseCountdown);
    return t;
}
void set_countdown(RecordedRoutine& r, unsigned rt, std::int32_t ticks) {
    sh_global(r, r.li(rt, ticks), kPhaseCountdown);
}
// li rt, phase; lui at; j the phase step's end; sw rt, low(at) in the delay slot.
void next_phase(RecordedRoutine& r, unsigned rt, std::int32_t phase) {
    const Gpr value = r.li(rt, phase);
    const Gpr high = r.lui(reg::at, mips::high(kPhase));
    r.jump(kPhaseEnd, [&] { r.sw(value, mips::low(kPhase), high); });
}
void message(RecordedRoutine& r, std::int32_t number) {
    r.li(reg::a0, number);
    r.call(s20::fn::velm_minigame_message_show, velm_minigame_message_show, CallFlag::kept,
           [&] { r.let(reg::a1, moved(r.gpr(reg::zero))); });
}

}  // namespace cube_race_update

void velm_s26_mini_801C69F8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_update;
    constexpr std::uint32_t routine = fn::velm_s26_mini_801C69F8;
    constexpr std::uint32_t kPlayerLoop = 0xE0;
    constexpr std::uint32_t kStopChannels = 0x1A8;
    constexpr std::uint32_t kNotAll = 0x310;
    constexpr std::uint32_t kStopLoop = 0x330;
    constexpr std::uint32_t kNoCool = 0x358;
    constexpr std::uint32_t kToNine = 0x468;
    constexpr std::uint32_t kWinners = 0x4B4;
    constexpr std::uint32_t kWinnerLoop = 0x4C0;
    constexpr std::uint32_t kPlay = 0x544;
    constexpr std::uint32_t kVoiced = 0x560;
    constexpr std::uint32_t kNextWinner = 0x568;
    constexpr std::uint32_t kEnd = 0x5F0;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const bool ended = game::quarter_race::update_head(r, {.routine = routine,
                                                           .leave_countdown = kLeaveCountdown,
                                                           .players = kPlayers,
                                                           .player_size = kStride,
                                                           .computer = kComputerField,
                                                           .phase = kPhase,
                                                           .play_phase = kPhasePlay,
                                                           .leave = fn::velm_s26_leave,
                                                           .leave_routine = velm_s26_leave,
                                                           .end = kEnd});
    const Gpr zero = r.gpr(reg::zero);

    if (!ended) {
        Gpr p = r.let(reg::s0, moved(zero));
        for (;;) {
            r.at(kPlayerLoop);
            using Step = std::pair<std::uint32_t, guest_func>;
            for (const auto& [callee, function] :
                 {Step{fn::velm_s26_player_cubes_update, velm_s26_player_cubes_update},
                  Step{fn::velm_s26_column_markers_update, velm_s26_column_markers_update},
                  Step{fn::velm_s26_cursor_advance, velm_s26_cursor_advance},
                  Step{fn::velm_s26_players_finish_check, velm_s26_players_finish_check}}) {
                r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a0, moved(p)); });
            }
            p = p + 1;
            if (!branch_if(r, p.s32() < kPlayerCount, kPlayerLoop)) {
                break;
            }
        }
        r.call(fn::velm_s26_target_cube_update, velm_s26_target_cube_update, CallFlag::kept);

        // The phase step, through the phase table; phases past it do nothing.
        const Gpr phase = r.lw(reg::t0, kPhase);
        const std::uint32_t index = phase.u32();
        const bool in_table = index < static_cast<std::uint32_t>(kPhaseCaseCount);
        r.unreported_result(reg::at, in_table ? 1 : 0);  // sltiu at, t0, 12
        if (!r.branch(!in_table, kPhaseEnd, [&] { r.let(reg::t1, phase << 2); })) {
            const Gpr entry = r.let(reg::at, r.lui(reg::at, mips::high(kPhaseCases)) + r.gpr(reg::t1));
            r.lw(reg::t1, mips::low(kPhaseCases), entry);
            r.ret();  // jr t1; nop
            r.at(kPhaseCaseBlocks[index]);
            switch (index) {
                case 0:
                    set_countdown(r, reg::t2, kStartTicks);
                    play_effect_at_level(r, routine, kStartSound);
                    ends_before(r, routine, kPhaseCaseBlocks[1], kNextPhaseLength);
                    next_phase(r, reg::t3, 1);
                    break;
                case 1: {
                    if (!r.branch(count_down(r, false).u32() != 0, kPhaseEnd)) {
                        set_countdown(r, reg::t4, kReadyTicks);
                        Gpr channel = r.let(reg::s0, moved(zero));
                        for (;;) {
                            r.at(kStopChannels);
                            r.call(s0::fn::velm_sound_stop_channel, velm_sound_stop_channel, CallFlag::dropped,
                                   [&] { r.let(reg::a0, moved(channel)); });
                            channel = channel + 1;
                            if (!branch_if(r, channel.s32() < kEffectChannels, kStopChannels)) {
                                break;
                            }
                        }
                        play_effect_at_level(r, routine, kReadySound);
                        message(r, kMessageReady);
                        ends_before(r, routine, kPhaseCaseBlocks[2], kNextPhaseLength);
                        next_phase(r, reg::t5, 2);
                    }
                    break;
                }
                case 2:
                case 3:
                    if (!r.branch(count_down(r, false).u32() != 0, kPhaseEnd)) {
                        set_countdown(r, reg::t4, index == 2 ? kSetTicks : kGoTicks);
                        ends_before(r, routine, kPhaseCaseBlocks[index + 1], kNextPhaseLength);
                        next_phase(r, reg::t5, static_cast<std::int32_t>(index) + 1);
                    }
                    break;
                case 4:
                    if (!r.branch(count_down(r, true).s32() > 0, kPhaseEnd)) {
                        const Gpr play = r.li(reg::t4, kRaceTime);
                        sh_global(r, play, kPlayTime);
                        sh_global(r, play, kPhaseCountdown);
                        message(r, kMessageStart);
                        r.li(reg::a0, kRaceTime);
                        r.call(s20::fn::velm_minigame_timer_show, velm_minigame_timer_show, CallFlag::kept,
                               [&] { r.li(reg::a1, 1); });
                        ends_before(r, routine, kPhaseCaseBlocks[5], kNextPhaseLength);
                        next_phase(r, reg::t5, kPhasePlay);
                    }
                    break;
                case 5: {
                    r.call(fn::velm_s26_all_players_finished, velm_s26_all_players_finished, CallFlag::dropped);
                    const std::uint32_t all = r.gpr(reg::v0).u32() & 0xFFFFu;
                    r.unreported_result(reg::t2, all);  // andi t2, v0, 0xFFFF
                    if (!r.branch(all == 0, kNotAll)) {
                        set_countdown(r, reg::t3, kEndTicks);
                        r.lh(reg::a0, kPlayTime);
                        r.call(s20::fn::velm_minigame_timer_show, velm_minigame_timer_show, CallFlag::kept,
                               [&] { r.let(reg::a1, moved(zero)); });
                        message(r, kMessageEnd);
                        next_phase(r, reg::t4, 6);
                        break;
                    }
                    r.at(kNotAll);
                    Gpr left = r.lh(reg::t5, kPhaseCountdown);
                    left = left + -1;
                    sh_global(r, left, kPhaseCountdown);
                    Gpr player = r.let(reg::s0, moved(zero));
                    Gpr record = address_of(r, reg::s1, kPlayers);
                    for (;;) {
                        r.at(kStopLoop);
                        r.call(fn::velm_s26_player_stop_input, velm_s26_player_stop_input, CallFlag::kept,
                               [&] { r.let(reg::a0, moved(player)); });
                        const Gpr computer = r.lh(reg::t6, kComputerField, record);
                        if (!r.branch(computer.s32() <= 0, kNoCool)) {
                            Gpr cool = r.lh(reg::t7, kCoolDownField, record);
                            if (!r.branch(cool.s32() <= 0, kNoCool)) {
                                cool = cool + -1;
                                r.sh(cool, kCoolDownField, record);
                            }
                        }
                        r.at(kNoCool);
                        player = player + 1;
                        if (!branch_if(r, player.s32() < kPlayerCount, kStopLoop, [&] { record = record + kStride; })) {
                            break;
                        }
                    }
                    ends_before(r, routine, kPhaseCaseBlocks[6], kJumpLength);
                    r.jump(kPhaseEnd);
                    break;
                }
                case 6:
                    if (!r.branch(count_down(r, true).s32() > 0, kPhaseEnd)) {
                        set_countdown(r, reg::t4, kCountUpTicks);
                        ends_before(r, routine, kPhaseCaseBlocks[7], kNextPhaseLength);
                        next_phase(r, reg::t5, kPhaseCountUp);
                    }
                    break;
                case 7: {
                    count_down(r, true);
                    const Gpr lowered = narrowed(r, reg::t4, r.gpr(reg::t3));
                    if (r.branch(lowered.s32() < 0, kPhaseEnd)) {
                        break;
                    }
                    set_countdown(r, reg::t5, kCountUpTicks);
                    Gpr steps = r.lh(reg::t6, kCountUpSteps);
                    steps = steps + 1;
                    sh_global(r, steps, kCountUpSteps);
                    r.li(reg::at, kCountUpLength);
                    if (!r.branch(steps.s32() != kCountUpLength, kPhaseEnd)) {
                        set_countdown(r, reg::t7, kResultTicks);
                        r.call(fn::velm_s26_rank_players, velm_s26_rank_players, CallFlag::kept);
                        ends_before(r, routine, kPhaseCaseBlocks[8], kNextPhaseLength);
                        next_phase(r, reg::t8, 8);
                    }
                    break;
                }
                case 8:
                    if (!r.branch(count_down(r, true).s32() > 0, kPhaseEnd)) {
                        Gpr rounds = r.lh(reg::t5, kResultSteps);
                        if (!branch_if(r, rounds.s32() > kResultRounds, kToNine)) {
                            rounds = rounds + 1;
                            sh_global(r, rounds, kResultSteps);
                            const Gpr ticks = r.li(reg::t6, kResultTicks);
                            const Gpr high = r.lui(reg::at, mips::high(kPhaseCountdown));
                            r.jump(kPhaseEnd, [&] { r.sh(ticks, mips::low(kPhaseCountdown), high); });
                        } else {
                            r.at(kToNine);
                            ends_before(r, routine, kPhaseCaseBlocks[9], kNextPhaseLength);
                            next_phase(r, reg::t7, kPhaseResults);
                        }
                    }
                    break;
                case 9: {
                    set_countdown(r, reg::t2, kWinnersTicks);
                    r.sw(r.li(reg::t3, kPhaseWinners), kPhase);
                    const Gpr shared = r.lh(reg::t4, kSharedLead);
                    if (!r.branch(shared.s32() <= 0, kWinners)) {
                        message(r, kMessageSharedLead);
                        r.jump(kPhaseEnd);
                        break;
                    }
                    r.at(kWinners);
                    Gpr n = r.let(reg::s0, moved(zero));
                    Gpr record = address_of(r, reg::s1, kPlayers);
                    for (;;) {
                        r.at(kWinnerLoop);
                        const Gpr rank = r.lh(reg::t5, kRankField, record);
                        if (!r.branch(rank.u32() != 0, kNextWinner)) {
                            const Gpr character = r.lh(reg::t6, 0, record);
                            r.let(reg::a0, character + kMessageWinner);
                            r.call(s20::fn::velm_minigame_message_show, velm_minigame_message_show, CallFlag::kept,
                                   [&] { r.let(reg::a1, moved(zero)); });
                            const Gpr again = r.lh(reg::t7, 0, record);
                            const std::uint32_t who = again.u32();
                            const bool voiced = who < static_cast<std::uint32_t>(kVoiceCaseCount);
                            r.unreported_result(reg::at, voiced ? 1 : 0);  // sltiu
                            bool speaks = !r.branch(!voiced, kVoiced, [&] { r.let(reg::t8, again << 2); });
                            if (speaks) {
                                const Gpr left = r.lh(reg::t9, kPhaseCountdown);
                                r.li(reg::at, kWinnersTicks);
                                speaks = !r.branch(left.s32() != kWinnersTicks, kVoiced);
                            }
                            if (speaks) {
                                // The table's base goes into t9: at still holds the compare's 100.
                                const Gpr slot_entry =
                                    r.let(reg::t9, r.lui(reg::t9, mips::high(kVoiceCases)) + r.gpr(reg::t8));
                                r.lw(reg::t8, mips::low(kVoiceCases), slot_entry);
                                r.ret();  // jr t8; nop
                                r.at(kVoiceCaseBlock + kVoiceCaseSize * who);
                                r.jump(kPlay, [&] { r.li(reg::a0, kVoices[who]); });
                                r.jal(s0::fn::velm_sound_play_effect, velm_sound_play_effect,
                                      [&] { r.li(reg::a1, 1); });
                                r.call_hook(s0::fn::velm_sound_play_effect, CallFlag::dropped);
                                const Gpr slot = r.gpr(reg::v0);
                                const Gpr none = r.li(reg::at, -1);
                                if (!r.branch(slot.u32() == none.u32(), kVoiced,
                                              [&] { r.let(reg::a0, moved(slot)); })) {
                                    r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                                          [&] { r.li(reg::a1, 255); });
                                }
                            }
                            // Every winner passes the level call's hook, voiced or not.
                            r.at(kVoiced);
                            r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
                            r.jump(kNextWinner);
                        }
                        r.at(kNextWinner);
                        n = n + 1;
                        if (!branch_if(r, n.s32() < kPlayerCount, kWinnerLoop, [&] { record = record + kStride; })) {
                            break;
                        }
                    }
                    ends_before(r, routine, kPhaseCaseBlocks[10], kJumpLength);
                    r.jump(kPhaseEnd);
                    break;
                }
                case 10:
                    if (!r.branch(count_down(r, true).s32() > 0, kPhaseEnd)) {
                        r.sw(r.li(reg::t4, kPhaseLeft), kPhase);
                        r.jal(fn::velm_s26_leave, velm_s26_leave);
                        pad_to(r, routine, kPhaseEnd);
                    }
                    break;
                case 11:
                    break;
                default:
                    switch_error("velm_s26_mini_801C69F8", routine + 0x138, kPhaseCases);
            }
        }
        // The leave's hook stands at the phase step's end, so every tick that gets here passes it.
        r.at(kPhaseEnd);
        r.call_hook(fn::velm_s26_leave, CallFlag::kept);
        for (std::uint32_t k = 0; k < s0::kSceneRecordCount; ++k) {
            const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * k;
            const Gpr high = r.lui(reg::a0, mips::high(camera));
            r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped,
                   [&] { r.let(reg::a0, high + mips::low(camera)); });
        }
        // The message step lies where other overlays load too.
        r.jal_at(s20::fn::velm_minigame_message_step, [] {});
        r.call_hook(s20::fn::velm_minigame_message_step, CallFlag::dropped);
        r.jal(s20::fn::velm_minigame_timer_step, velm_minigame_timer_step);
    }

    // Every way out passes the timer step's hook.
    r.at(kEnd);
    r.call_hook(s20::fn::velm_minigame_timer_step, CallFlag::kept);
    reload_all(r, game::quarter_race::kUpdateSaved);
    r.update_return([&] { r.release(game::quarter_race::kUpdateFrame); });
}
