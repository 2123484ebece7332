// The frame both twins run, recorded (game/minigame_recording.h). The framework's routines lie in
// another overlay and are called through the function lookup. A join that follows a call stands
// at the call's return address, whose report every path to it makes: the leave's at the join
// after the phase dispatch, the timer step's at the update's epilogue.
#include "game/throwing_twins/twin_frame.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/throwing_twins/twin_steps.h"

namespace s0 = game::section00;
namespace s20 = game::section20;

namespace game::twin_throwing {

namespace twin_frame_steps {

constexpr std::int32_t kLeaveFrames = 16;
constexpr std::int32_t kFadeStep = 16;
constexpr std::uint32_t kMainCamera = game::section00::kSceneRecords;
constexpr std::int32_t kCountdownSound = 204;
constexpr std::array<std::int32_t, 7> kCountdownBeeps{76, 72, 68, 64, 60, 50, 40};
constexpr std::array<std::int32_t, 6> kVoices{4, 163, 196, 185, 152, 174};
constexpr std::int32_t kFullLevel = 255;
constexpr std::int32_t kResultsFrames = 80;
constexpr std::int32_t kVoiceDelay = 0x06;

// A call of a per-frame routine with the player in a0.
void call_routine(RecordedRoutine& r, const FrameCall& call, unsigned player_reg) {
    r.call(call.address, call.routine, CallFlag::kept, [&] { r.let(reg::a0, moved(r.gpr(player_reg))); });
}

// An effect at full level on the slot it started on; `out` is where a refused start goes on.
void play_at_full_level(RecordedRoutine& r, std::int32_t id, std::uint32_t out, bool load_id) {
    if (load_id) {
        r.li(reg::a0, id);
    }
    r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped, [&] { r.li(reg::a1, 1); });
    const Gpr none = r.li(reg::t3, -1);
    if (!r.branch(r.gpr(reg::v0).u32() == none.u32(), out, [&] { r.let(reg::a0, moved(r.gpr(reg::v0))); })) {
        r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, [&] { r.li(reg::a1, kFullLevel); });
    }
}

}  // namespace twin_frame_steps

using namespace twin_frame_steps;

void frame_leave(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout) {
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kSet = 0x64;
    RecordedRoutine r{rdram, ctx, layout.rom, layout.leave};
    r.frame(kFrame);
    r.save(reg::ra, 20);
    game::recording::fade_to_white(r, {s0::fn::velm_fade_set_rect, velm_fade_set_rect},
                                   {s0::fn::velm_fade_set_colour, velm_fade_set_colour}, kFadeStep);
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped);
    r.sw(r.li(reg::t6, kLeaveFrames), layout.leave_countdown);
    // Mode 90 with argument 1 when the minigame was started with argument 1, else mode 37 with 3.
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped);
    const Gpr one = r.li(reg::t7, 1);
    r.li(reg::a0, 37);
    if (!r.branch(r.gpr(reg::v0).u32() != one.u32(), kSet, [&] { r.li(reg::a1, 3); })) {
        r.li(reg::a0, 90);
        r.li(reg::a1, 1);
    }
    block(r, layout.leave, kSet);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped, [&] { r.li(reg::a0, 48); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void frame_phases(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout) {
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kNext = 0x24;
    constexpr std::uint32_t kCases = 0x58;
    constexpr std::uint32_t kPlay = 0x74;
    constexpr std::uint32_t kFinish = 0xB4;
    constexpr std::uint32_t kResults = 0xE4;
    constexpr std::uint32_t kWinners = 0x110;
    constexpr std::uint32_t kWinnerLoop = 0x124;
    constexpr std::uint32_t kNextWinner = 0x140;
    constexpr std::uint32_t kLeave = 0x158;
    constexpr std::uint32_t kReturn = 0x160;
    const std::uint32_t routine = layout.phases;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    [&] {
        const Gpr counter = r.lh(reg::t6, layout.counter);
        const Gpr less = r.gpr(reg::t7);
        if (!r.branch(counter.s32() <= 0, kNext, [&] { r.let(reg::t7, counter - 1); })) {
            r.lui(reg::at, mips::high(layout.counter));
            r.jump(kReturn, [&] { r.sh(less, mips::low(layout.counter), r.gpr(reg::at)); });
            return;
        }
        Gpr phase = r.lw(reg::t8, layout.phase);
        phase = phase + 1;
        r.sw(phase, layout.phase);
        if (!jump_table(r, phase, 6, layout.phase_table, kReturn, reg::t9)) {
            return;
        }
        // Phase 0 cannot start: its entry of the table is the return.
        if (phase.u32() == 0) {
            r.at(kReturn);
            return;
        }
        const auto message = [&](std::int32_t n, std::int32_t mode) {
            r.li(reg::a0, n);
            r.jal_at(s20::fn::velm_minigame_message_show, [&] { r.li(reg::a1, mode); });
            r.call_hook(s20::fn::velm_minigame_message_show, CallFlag::kept);
        };
        const auto set_counter = [&](unsigned rt, std::int32_t frames) {
            const Gpr value = r.li(rt, frames);
            sh_global(r, value, layout.counter);
            return value;
        };
        switch (phase.u32()) {
            case 1:
                r.at(kCases);
                message(1, layout.message_mode);
                r.li(reg::t0, 30);
                r.lui(reg::at, mips::high(layout.counter));
                r.jump(kReturn, [&] { r.sh(r.gpr(reg::t0), mips::low(layout.counter), r.gpr(reg::at)); });
                break;
            case 2: {
                r.at(kPlay);
                const Gpr time = r.li(reg::t1, 600);
                sh_global(r, time, layout.play_time);
                sh_global(r, time, layout.counter);
                r.call(s0::fn::velm_sound_play_music, velm_sound_play_music, CallFlag::dropped,
                       [&] { r.li(reg::a0, 25); });
                message(2, layout.message_mode);
                r.lh(reg::a0, layout.play_time);
                r.jal_at(s20::fn::velm_minigame_timer_show, [&] { r.li(reg::a1, 1); });
                r.call_hook(s20::fn::velm_minigame_timer_show, CallFlag::kept);
                r.jump(kReturn);
                break;
            }
            case 3:
                r.at(kFinish);
                set_counter(reg::t2, 100);
                r.lh(reg::a0, layout.play_time);
                r.jal_at(s20::fn::velm_minigame_timer_show, [&] { r.let(reg::a1, moved(zero)); });
                r.call_hook(s20::fn::velm_minigame_timer_show, CallFlag::kept);
                message(3, 0);
                r.jump(kReturn);
                break;
            case 4: {
                r.at(kResults);
                set_counter(reg::t3, kResultsFrames);
                const Gpr tie = r.lh(reg::t4, layout.tie_flag);
                if (!r.branch(tie.s32() <= 0, kWinners, [&] { r.li(reg::a0, 12); })) {
                    r.jal_at(s20::fn::velm_minigame_message_show, [&] { r.let(reg::a1, moved(zero)); });
                    r.call_hook(s20::fn::velm_minigame_message_show, CallFlag::kept);
                    r.jump(kReturn);
                    break;
                }
                // Each winner's message in player order; the last one shown stays.
                block(r, routine, kWinners);
                r.save(reg::s0, 20);
                r.save(reg::s1, 24);
                Gpr player = address_of(r, reg::s0, layout.players);
                const Gpr end = r.let(reg::s1, player + layout.player_size * 4);
                for (std::uint32_t p = 0; p < 4; ++p) {
                    block(r, routine, kWinnerLoop);
                    const Gpr rank = r.lh(reg::t5, layout.rank, player);
                    if (!r.branch(rank.u32() != 0, kNextWinner)) {
                        const Gpr character = r.lh(reg::t6, 0, player);
                        r.let(reg::a0, character + 6);
                        r.jal_at(s20::fn::velm_minigame_message_show, [&] { r.let(reg::a1, moved(zero)); });
                    }
                    block(r, routine, kNextWinner);
                    r.call_hook(s20::fn::velm_minigame_message_show, CallFlag::kept);
                    player = player + layout.player_size;
                    r.branch(player.u32() != end.u32(), kWinnerLoop);
                }
                r.reload(reg::s1, 24);
                r.jump(kReturn, [&] { r.reload(reg::s0, 20); });
                break;
            }
            default:
                r.at(kLeave);
                r.lui(reg::at, mips::high(layout.counter));
                r.sh(zero, mips::low(layout.counter), r.gpr(reg::at));
                break;
        }
    }();
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.ret([&] { r.release(kFrame); });
}

void frame_update(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout) {
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kCount = 0x68;
    constexpr std::uint32_t kPausedTest = 0x70;
    constexpr std::uint32_t kPause = 0x80;
    constexpr std::uint32_t kPauseLoop = 0x8C;
    constexpr std::uint32_t kNextPause = 0xD8;
    constexpr std::uint32_t kPlayers = 0xE8;
    // Section 29's one call before the per-player routines takes the place of section 27's sixth.
    const std::uint32_t kPlayerLoop = layout.before_players.address != 0 ? 0xF4 : 0xEC;
    constexpr std::uint32_t kCases = 0x15C;
    constexpr std::uint32_t kBeep = 0x1A8;
    constexpr std::uint32_t kIdle = 0x1D0;
    constexpr std::uint32_t kPlay = 0x1D8;
    constexpr std::uint32_t kFinish = 0x1F8;
    constexpr std::uint32_t kResults = 0x218;
    constexpr std::uint32_t kVoiceLoop = 0x224;
    constexpr std::uint32_t kVoiceCases = 0x270;
    constexpr std::uint32_t kVoice = 0x2A0;
    constexpr std::uint32_t kNextVoice = 0x2BC;
    constexpr std::uint32_t kLeaving = 0x2D4;
    constexpr std::uint32_t kAfter = 0x2DC;
    constexpr std::uint32_t kEnd = 0x2FC;
    const std::uint32_t routine = layout.update;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr zero = r.gpr(reg::zero);
    r.update_entry();
    r.frame(kFrame);
    r.let(reg::a0, moved(zero));
    r.save(reg::ra, 0x20);
    r.save(reg::s3, 0x1C);
    r.save(reg::s2, 0x18);
    r.save(reg::s1, 0x14);
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped, [&] { r.save(reg::s0, 0x10); });
    r.jal(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all);
    r.call_hook(s0::fn::velm_pad_repeat_update_all, CallFlag::dropped);
    [&] {
        // The leave countdown, and while it runs a frame that stops for the pause.
        const Gpr countdown = r.lw(reg::v1, layout.leave_countdown);
        if (!r.branch(countdown.u32() == 0, kPause)) {
            const Gpr last = r.li(reg::t6, 1);
            const Gpr less = r.gpr(reg::t7);
            if (!r.branch(countdown.u32() != last.u32(), kCount, [&] { r.let(reg::t7, countdown - 1); })) {
                game::section20::hand_back_to_kernel(r, zero, game::section20::SaveOnLeave::no);
                r.jump(kPausedTest);
            } else {
                r.sw(less, layout.leave_countdown);
            }
            block(r, routine, kPausedTest);
            r.jal_at(s20::fn::velm_minigame_is_paused, [] {});
            r.call_hook(s20::fn::velm_minigame_is_paused, CallFlag::dropped);
            if (r.branch(r.gpr(reg::v0).u32() != 0, kEnd)) {
                return;
            }
        }
        // Each human may pause the play.
        block(r, routine, kPause);
        Gpr player = r.let(reg::s0, moved(zero));
        Gpr record = address_of(r, reg::s1, layout.players);
        for (std::uint32_t p = 0; p < 4; ++p) {
            block(r, routine, kPauseLoop);
            const Gpr computer = r.lh(reg::t8, layout.computer, record);
            if (!r.branch(computer.u32() != 0, kNextPause)) {
                const Gpr phase = r.lw(reg::t9, layout.phase);
                const Gpr play = r.li(reg::t0, 2);
                if (!r.branch(phase.u32() != play.u32(), kNextPause)) {
                    r.jal_at(s20::fn::velm_minigame_pause_check, [&] { r.let(reg::a0, moved(player)); });
                    r.call_hook(s20::fn::velm_minigame_pause_check, CallFlag::kept);
                    const Gpr paused = r.li(reg::t1, 1);
                    const Gpr quit = r.gpr(reg::t2);
                    if (r.branch(r.gpr(reg::v0).u32() == paused.u32(), kEnd, [&] { r.li(reg::t2, 2); })) {
                        return;
                    }
                    if (!r.branch(r.gpr(reg::v0).u32() != quit.u32(), kNextPause)) {
                        r.call(layout.leave, layout.leave_routine, CallFlag::kept);
                        r.jump(kEnd);
                        return;
                    }
                }
            }
            block(r, routine, kNextPause);
            player = player + 1;
            const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);  // slti at, s0, 4
            r.branch(more.u32() != 0, kPauseLoop, [&] { record = record + layout.player_size; });
        }
        // The per-player routines, in their order.
        block(r, routine, kPlayers);
        if (layout.before_players.address != 0) {
            r.call(layout.before_players.address, layout.before_players.routine, CallFlag::kept);
        }
        player = moved(zero);
        for (std::uint32_t p = 0; p < 4; ++p) {
            block(r, routine, kPlayerLoop);
            for (const FrameCall& call : layout.per_player) {
                if (call.address != 0) {
                    call_routine(r, call, reg::s0);
                }
            }
            player = player + 1;
            const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);  // slti at, s0, 4
            r.branch(more.u32() != 0, kPlayerLoop);
        }
        r.call(layout.phases, layout.phases_routine, CallFlag::kept);
        // The phase's own step.
        const Gpr phase = r.lw(reg::t3, layout.phase);
        if (!jump_table(r, phase, 6, layout.dispatch_table, kAfter, reg::t4)) {
            return;
        }
        switch (phase.u32()) {
            case 0: {
                r.at(kCases);
                const Gpr counter = r.lh(reg::t5, layout.counter);
                const std::array<unsigned, 7> constants{reg::t6, reg::t7, reg::t8, reg::t9, reg::t0, reg::t1, reg::t2};
                r.li(constants[0], kCountdownBeeps[0]);
                bool beep = false;
                for (std::size_t i = 0; i < kCountdownBeeps.size() && !beep; ++i) {
                    const Gpr wanted = r.gpr(constants[i]);
                    beep = r.branch(counter.u32() == wanted.u32(), kBeep, [&] {
                        if (i + 1 < kCountdownBeeps.size()) {
                            r.li(constants[i + 1], kCountdownBeeps[i + 1]);
                        }
                    });
                }
                if (!beep) {
                    r.jump(kAfter);
                    return;
                }
                block(r, routine, kBeep);
                play_at_full_level(r, kCountdownSound, kAfter, true);
                r.jump(kAfter);
                return;
            }
            case 1:
                r.at(kIdle);
                r.jump(kAfter);
                return;
            case 2: {
                r.at(kPlay);
                call_routine(r, layout.play_finished, reg::zero);
                const Gpr finished = r.unreported_result(reg::t4, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi
                if (!r.branch(finished.u32() == 0, kAfter)) {
                    r.lui(reg::at, mips::high(layout.counter));
                    r.jump(kAfter, [&] { r.sh(zero, mips::low(layout.counter), r.gpr(reg::at)); });
                }
                return;
            }
            case 3: {
                r.at(kFinish);
                const Gpr counter = r.lh(reg::t5, layout.counter);
                if (!r.branch(counter.u32() != 0, kAfter)) {
                    r.call(layout.ranking.address, layout.ranking.routine, CallFlag::kept);
                    r.jump(kAfter);
                }
                return;
            }
            case 4: {
                // Each winner's voice at its delay after the start of the results.
                r.at(kResults);
                Gpr voter = r.let(reg::s0, moved(zero));
                Gpr own = address_of(r, reg::s1, layout.players);
                for (std::uint32_t p = 0; p < 4; ++p) {
                    block(r, routine, kVoiceLoop);
                    const Gpr rank = r.lh(reg::t6, layout.rank, own);
                    if (!r.branch(rank.u32() != 0, kNextVoice)) {
                        const Gpr delay = r.lh(reg::t7, kVoiceDelay, own);
                        const Gpr counter = r.lh(reg::t8, layout.counter);
                        const Gpr start = r.li(reg::t9, kResultsFrames);
                        const Gpr since = r.unreported_result(reg::t0, start.u32() - counter.u32());  // subu
                        if (!r.branch(delay.u32() != since.u32(), kNextVoice)) {
                            const Gpr character = r.lh(reg::t1, 0, own);
                            if (jump_table(r, character, kVoices.size(), layout.voice_table, kNextVoice, reg::t2)) {
                                const std::uint32_t c = character.u32();
                                r.at(kVoiceCases + 8 * c);
                                r.jump(kVoice, [&] { r.li(reg::a0, kVoices[c]); });
                                play_at_full_level(r, kVoices[c], kNextVoice, false);
                            }
                        }
                    }
                    block(r, routine, kNextVoice);
                    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
                    voter = voter + 1;
                    const Gpr more = r.unreported_result(reg::at, voter.s32() < 4 ? 1 : 0);  // slti at, s0, 4
                    r.branch(more.u32() != 0, kVoiceLoop, [&] { own = own + layout.player_size; });
                }
                r.jump(kAfter);
                return;
            }
            default:
                r.at(kLeaving);
                r.jal(layout.leave, layout.leave_routine);
                return;
        }
    }();
    if (r.address() != routine + kEnd) {
        // The leave's report stands at its return address, the join of every phase.
        block(r, routine, kAfter);
        r.call_hook(layout.leave, CallFlag::kept);
        address_of(r, reg::a0, kMainCamera);
        r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped);
        r.jal_at(s20::fn::velm_minigame_message_step, [] {});
        r.call_hook(s20::fn::velm_minigame_message_step, CallFlag::dropped);
        r.jal_at(s20::fn::velm_minigame_timer_step, [] {});
    }
    // The timer step's report stands at its return address, the epilogue every frame reaches.
    block(r, routine, kEnd);
    r.call_hook(s20::fn::velm_minigame_timer_step, CallFlag::kept);
    r.reload(reg::ra, 0x20);
    r.reload(reg::s3, 0x1C);
    r.reload(reg::s2, 0x18);
    r.reload(reg::s1, 0x14);
    r.reload(reg::s0, 0x10);
    r.update_return([&] { r.release(kFrame); });
}

}  // namespace game::twin_throwing
