// The race's tick. The phase timer is loaded when a phase starts and counted down in each later
// tick, so a phase with timer t lasts t + 1 ticks; play ends early in the tick in which a player's
// grid is solved and settled, and the places are given in that same tick.
#include "game/section25/race_update.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_buttons.h"
#include "game/section25/puzzle_cursor.h"
#include "game/section25/puzzle_tiles.h"
#include "game/section25/quarter_race_update.h"
#include "game/section25/race_lifecycle.h"
#include "game/section25/race_places.h"
#include "recording_steps.h"
#include "runtime/fatal.h"

using namespace game::section25;

namespace race_update {

using Player = velm_s25_player;
namespace s0 = game::section00;
namespace s20 = game::section20;

constexpr std::int32_t kStride = static_cast<std::int32_t>(Player::kSize);

// The framework's messages: count-in, start, time up, and the winner's by character from 6 on;
// 12 when nobody won.
constexpr std::int32_t kMessageReady = 1;
constexpr std::int32_t kMessageStart = 2;
constexpr std::int32_t kMessageTimeUp = 3;
constexpr std::int32_t kMessageWinner = 6;
constexpr std::int32_t kMessageNoWinner = 12;

// A winner's voice by character, with the level its channel gets.
constexpr std::int32_t kVoices[kVoiceCaseCount] = {4, 163, 196, 185, 152, 174};
constexpr std::int32_t kVoiceLevel = 255;
constexpr std::int32_t kNoSlot = -1;

// sh value, low(global)(base) with the base reached by lui base, high.
void store_half(RecordedRoutine& r, const Gpr& value, std::uint32_t global, unsigned base) {
    r.sh(value, mips::low(global), r.lui(base, mips::high(global)));
}
// The jump through a table of case addresses, entry `index`: lui at; addu at, at, offset;
// lw rt, low(table)(at); jr rt; nop.
void jump_through(RecordedRoutine& r, unsigned rt, std::uint32_t table, const Gpr& offset) {
    const Gpr entry = r.let(reg::at, r.lui(reg::at, mips::high(table)) + offset);
    r.lw(rt, mips::low(table), entry);
    r.nop();
    r.nop();
}

}  // namespace race_update

// Phases 0-5 take the case their table names; from phase 6 on only the phase word counts on.
void velm_s25_mini_801C378C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_update;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_mini_801C378C);
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kAdvance = 0x34;
    constexpr std::uint32_t kCases[kPhaseCaseCount] = {0x1D4, 0x68, 0x84, 0xBC, 0xF8, 0xEC};
    constexpr std::uint32_t kWinners = 0x128;
    constexpr std::uint32_t kWinner = 0x134;
    constexpr std::uint32_t kVoiceCase = 0x170;
    constexpr std::uint32_t kPlay = 0x1A0;
    constexpr std::uint32_t kVoiced = 0x1BC;
    constexpr std::uint32_t kNextWinner = 0x1C4;
    constexpr std::uint32_t kReturn = 0x1D4;
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s2, 32}, {reg::s1, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, saved);

    const auto message = [&](std::int32_t number) {
        r.li(reg::a0, number);
        r.call(s20::fn::velm_minigame_message_show, velm_minigame_message_show, CallFlag::kept,
               [&] { r.let(reg::a1, moved(zero)); });
    };
    const auto timer_display = [&](std::int32_t shown) {
        r.lh(reg::a0, kTimeValue);
        r.call(s20::fn::velm_minigame_timer_show, velm_minigame_timer_show, CallFlag::kept,
               [&] { r.li(reg::a1, shown); });
    };
    const auto set_timer = [&](unsigned rt, std::int32_t ticks) {
        store_half(r, r.li(rt, ticks), kPhaseTimer, reg::at);
    };

    const Gpr timer = r.lh(reg::t6, kPhaseTimer);
    const Gpr counted = r.gpr(reg::t7);
    if (!r.branch(timer.s32() <= 0, kAdvance, [&] { r.let(reg::t7, timer + -1); })) {
        store_half(r, counted, kPhaseTimer, reg::at);
        r.jump(kReturn);
    } else {
        const Gpr phase = r.lw(reg::t8, kPhase);
        const Gpr next = r.let(reg::t8, phase + 1);
        r.sw(next, kPhase);
        const std::uint32_t p = next.u32();
        const bool in_table = p < static_cast<std::uint32_t>(kPhaseCaseCount);
        r.unreported_result(reg::at, in_table ? 1 : 0);  // sltiu
        const bool out = r.branch(r.gpr(reg::at).u32() == 0, kReturn, [&] { r.let(reg::t9, next << 2); });
        if (!out) {
            jump_through(r, reg::t9, kPhaseCases, r.gpr(reg::t9));
            r.at(kCases[p]);
            switch (p) {
                case 0:
                    break;
                case 1: {
                    message(kMessageReady);
                    const Gpr ticks = r.li(reg::t0, kCountInTime);
                    const Gpr high = r.lui(reg::at, mips::high(kPhaseTimer));
                    r.jump(kReturn, [&] { r.sh(ticks, mips::low(kPhaseTimer), high); });
                    break;
                }
                case 2: {
                    const Gpr play = r.li(reg::t1, kPlayTime);
                    store_half(r, play, kTimeValue, reg::at);
                    store_half(r, play, kPhaseTimer, reg::at);
                    message(kMessageStart);
                    timer_display(1);
                    r.jump(kReturn);
                    break;
                }
                case 3:
                    set_timer(reg::t2, kResultTime);
                    timer_display(0);
                    message(kMessageTimeUp);
                    r.jump(kReturn);
                    break;
                case 5: {
                    const Gpr high = r.lui(reg::at, mips::high(kPhaseTimer));
                    r.jump(kReturn, [&] { r.sh(zero, mips::low(kPhaseTimer), high); });
                    break;
                }
                case 4: {
                    set_timer(reg::t3, kResultTime);
                    const Gpr nobody = r.lh(reg::t4, kNoWinner);
                    if (!r.branch(nobody.s32() <= 0, kWinners)) {
                        message(kMessageNoWinner);
                        r.jump(kReturn);
                        break;
                    }
                    Gpr i = r.let(reg::s0, moved(zero));
                    Gpr record = address_of(r, reg::s1, kPlayers);
                    for (;;) {
                        r.at(kWinner);
                        const Gpr place = r.lh(reg::t5, Player::kPlace, record);
                        if (!r.branch(place.u32() != 0, kNextWinner)) {
                            const Gpr character = r.lh(reg::s2, 0, record);
                            r.let(reg::a0, character + kMessageWinner);
                            r.call(s20::fn::velm_minigame_message_show, velm_minigame_message_show, CallFlag::kept,
                                   [&] { r.let(reg::a1, moved(zero)); });
                            const std::uint32_t c = character.u32();
                            const bool voiced = c < static_cast<std::uint32_t>(kVoiceCaseCount);
                            r.unreported_result(reg::at, voiced ? 1 : 0);  // sltiu
                            if (!r.branch(!voiced, kVoiced, [&] { r.let(reg::t6, character << 2); })) {
                                jump_through(r, reg::t6, kVoiceCases, r.gpr(reg::t6));
                                r.at(kVoiceCase + 8 * c);
                                r.jump(kPlay, [&] { r.li(reg::a0, kVoices[c]); });
                                r.jal(s0::fn::velm_sound_play_effect, velm_sound_play_effect,
                                      [&] { r.li(reg::a1, 1); });
                                r.call_hook(s0::fn::velm_sound_play_effect, CallFlag::dropped);
                                const Gpr slot = r.gpr(reg::v0);
                                const Gpr none = r.li(reg::at, kNoSlot);
                                if (!r.branch(slot.u32() == none.u32(), kVoiced,
                                              [&] { r.let(reg::a0, moved(slot)); })) {
                                    r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                                          [&] { r.li(reg::a1, kVoiceLevel); });
                                }
                            }
                            // Every winner passes the level call's hook, voiced or not.
                            r.at(kVoiced);
                            r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
                            r.jump(kNextWinner);
                        }
                        r.at(kNextWinner);
                        i = i + 1;
                        const Gpr more = r.unreported_result(reg::at, i.s32() < kPlayerCount ? 1 : 0);
                        if (!r.branch(more.u32() != 0, kWinner, [&] { record = record + kStride; })) {
                            break;
                        }
                    }
                    break;
                }
                default:
                    switch_error("velm_s25_mini_801C378C", fn::velm_s25_mini_801C378C, kPhaseCases);
            }
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

// Solved once the nine cells hold 0-8 in reading order; the slide that put them there must have
// run out before the test says so, and until then the finish time follows the phase timer.
void velm_s25_check_solved(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_update;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_check_solved);
    constexpr std::uint32_t kCheck = 0x40;
    constexpr std::uint32_t kRow = 0x48;
    constexpr std::uint32_t kColumn = 0x4C;
    constexpr std::uint32_t kNotYet = 0xA4;
    const Gpr zero = r.gpr(reg::zero);
    r.let(reg::a0, r.gpr(reg::a0) << 16);
    r.let(reg::a0, r.gpr(reg::a0) >> 16);
    const Gpr record = r.gpr(reg::a1);

    bool not_yet = false;
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr play = r.li(reg::at, kPhasePlay);
    not_yet = r.branch(phase.u32() != play.u32(), kNotYet);
    if (!not_yet) {
        const Gpr solved = r.lh(reg::t7, Player::kSolved, record);
        const Gpr one = r.li(reg::at, 1);
        bool settled = !r.branch(solved.u32() != one.u32(), kCheck);
        if (settled) {
            const Gpr sliding = r.lh(reg::t8, Player::kSlideLeft, record);
            settled = !r.branch(sliding.u32() != 0, kCheck);
        }
        if (settled) {
            r.ret([&] { r.li(reg::v0, 1); });
            return;
        }
        r.at(kCheck);
        Gpr expected = r.let(reg::t0, moved(zero));
        Gpr row = r.li(reg::t1, 1);
        for (bool rows = true; rows && !not_yet;) {
            r.at(kRow);
            Gpr column = r.li(reg::t2, 1);
            for (;;) {
                r.at(kColumn);
                const Gpr cell = cell_address(r, reg::t3, reg::t4, record, column, row);
                const Gpr tile = r.lh(reg::t5, Player::kGrid, cell);
                const std::uint32_t want = expected.u32();
                if (r.branch(tile.u32() != want, kNotYet, [&] { expected = expected + 1; })) {
                    not_yet = true;
                    break;
                }
                column = column + 1;
                const Gpr more = r.unreported_result(reg::at, column.s32() < 4 ? 1 : 0);
                if (!r.branch(more.u32() != 0, kColumn)) {
                    break;
                }
            }
            if (!not_yet) {
                row = row + 1;
                const Gpr more = r.unreported_result(reg::at, row.s32() < 4 ? 1 : 0);
                rows = r.branch(more.u32() != 0, kRow);
            }
        }
        if (!not_yet) {
            r.sh(r.li(reg::t6, 1), Player::kSolved, record);
            const Gpr left = r.lh(reg::t7, kPhaseTimer);
            r.sh(left, Player::kFinishTime, record);
        }
    }
    r.at(kNotYet);
    r.ret([&] { r.let(reg::v0, moved(zero)); });
}

// The tick. A pause or a quit ends it at once; so does the leave countdown while the framework
// holds the game paused, which keeps the screen still as it fades.
void velm_s25_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_update;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_update);
    constexpr std::uint32_t kPlayers = 0xF0;
    constexpr std::uint32_t kNextPlayer = 0x144;
    constexpr std::uint32_t kTimerTest = 0x184;
    constexpr std::uint32_t kNotPlay = 0x1A4;
    constexpr std::uint32_t kCameras = 0x1B8;
    constexpr std::uint32_t kEnd = 0x208;
    const bool ended = game::quarter_race::update_head(r, {.routine = fn::velm_s25_update,
                                                           .leave_countdown = kLeaveCountdown,
                                                           .players = game::section25::kPlayers,
                                                           .player_size = kStride,
                                                           .computer = Player::kComputer,
                                                           .phase = kPhase,
                                                           .play_phase = kPhasePlay,
                                                           .leave = fn::velm_s25_leave,
                                                           .leave_routine = velm_s25_leave,
                                                           .end = kEnd});
    const Gpr zero = r.gpr(reg::zero);

    if (!ended) {
        r.call(fn::velm_s25_mini_801C378C, velm_s25_mini_801C378C, CallFlag::kept);
        Gpr i = r.let(reg::s0, moved(zero));
        Gpr record = address_of(r, reg::s1, game::section25::kPlayers);
        const auto each = [&](std::uint32_t callee, guest_func function) {
            r.let(reg::a0, moved(i));
            r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a1, moved(record)); });
        };
        for (;;) {
            r.at(kPlayers);
            each(fn::velm_s25_update_tiles, velm_s25_update_tiles);
            each(fn::velm_s25_player_buttons, velm_s25_player_buttons);
            each(fn::velm_s25_mini_801C59E8, velm_s25_mini_801C59E8);
            each(fn::velm_s25_update_reveal_tiles, velm_s25_update_reveal_tiles);
            each(fn::velm_s25_check_solved, velm_s25_check_solved);
            r.let(reg::v0, r.gpr(reg::v0) << 16);
            const Gpr done = r.let(reg::v0, r.gpr(reg::v0) >> 16);
            const Gpr set = r.gpr(reg::t0);
            if (!r.branch(done.u32() == 0, kNextPlayer, [&] { r.li(reg::t0, 1); })) {
                store_half(r, set, kFinished, reg::at);
            }
            r.at(kNextPlayer);
            i = i + 1;
            const Gpr more = r.unreported_result(reg::at, i.s32() < kPlayerCount ? 1 : 0);
            if (!r.branch(more.u32() != 0, kPlayers, [&] { record = record + kStride; })) {
                break;
            }
        }

        const Gpr phase = r.lw(reg::t1, kPhase);
        const Gpr play = r.li(reg::at, kPhasePlay);
        if (!r.branch(phase.u32() != play.u32(), kNotPlay)) {
            const Gpr finished = r.lh(reg::t2, kFinished);
            const Gpr one = r.li(reg::at, 1);
            if (!r.branch(finished.u32() != one.u32(), kTimerTest)) {
                store_half(r, zero, kPhaseTimer, reg::t4);
            }
            r.at(kTimerTest);
            const Gpr left = r.lh(reg::t3, kPhaseTimer);
            if (!r.branch(left.s32() > 0, kCameras)) {
                r.call(fn::velm_s25_assign_places, velm_s25_assign_places, CallFlag::kept);
                r.jump(kCameras);
            }
        } else {
            r.at(kNotPlay);
            const Gpr last = r.li(reg::at, 5);
            if (!r.branch(phase.u32() != last.u32(), kCameras)) {
                r.jal(fn::velm_s25_leave, velm_s25_leave);
            }
        }

        // The leave's hook stands at the camera step, so every tick that gets here passes it.
        r.at(kCameras);
        r.call_hook(fn::velm_s25_leave, CallFlag::kept);
        for (std::uint32_t k = 0; k < s0::kSceneRecordCount; ++k) {
            if (k > 0) {
                r.call_hook(s0::fn::velm_camera_orbit_position, CallFlag::dropped);
            }
            address_of(r, reg::a0, s0::kSceneRecords + s0::kSceneRecordSize * k);
            r.jal(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position);
        }
        r.call_hook(s0::fn::velm_camera_orbit_position, CallFlag::dropped);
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
