// The race's rules. One timer counts each phase down and the tick that finds it 0 moves the phase
// on; the finish check ranks the players every tick of the first three phases, books who passed
// the finish line and ends the race once every human is finished or out; the swing goes back and
// forth while a player races and comes to rest at the centre after. Everything the update reaches
// reports its stream through the recording layer; the start values are plain code of the entry.
#include "game/section22/race_rules.h"

#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section22/addresses.h"
#include "game/section22/hook_sites.h"
#include "osemu/errors.h"
#include "recorded.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <string>

namespace s0 = game::section00;
namespace s1 = game::section01;
using namespace game::section22;

namespace section22_race_rules {

constexpr std::uint32_t kPhaseTimerJumps = 0x801C8738;
constexpr std::uint32_t kPhaseChanges = 5;  // the phase timer's table: phases 0-4

constexpr std::int32_t kFadeStep = 16;
constexpr std::int32_t kMusicFade = 48;
// The modes the leave hands over to: the selection screen when the race was entered with
// argument 1, else the minigame choice.
constexpr std::int32_t kSelectionArgument = 1;
constexpr std::int32_t kSelectionMode = 90;
constexpr std::int32_t kSelectionModeArgument = 1;
constexpr std::int32_t kChoiceMode = 37;
constexpr std::int32_t kChoiceModeArgument = 3;

constexpr std::int32_t kRecordSize = static_cast<std::int32_t>(kPlayerSize);
constexpr std::int32_t kRecordsSize = kRecordSize * kPlayerCount;
constexpr std::int32_t kObjectSize = static_cast<std::int32_t>(game::section00::objects::kRecordSize);

constexpr std::int32_t kComputerThresholdWithMode = 12;
constexpr std::int32_t kComputerThresholdWithoutMode = 15;

// v0 = the first record; v1 = one past the last.
void records_range(RecordedRoutine& r) {
    const Gpr first = address_of(r, reg::v0, kPlayers);
    r.let(reg::v1, first + kRecordsSize);
}

// addiu v0, 84; bne v0, v1, `loop`: the loop's end.
bool next_record(RecordedRoutine& r) {
    const Gpr record = r.let(reg::v0, r.gpr(reg::v0) + kRecordSize);
    return record.u32() != r.gpr_u32(reg::v1);
}

}  // namespace section22_race_rules

// The fade to white, the countdown to the hand-over and the next mode, the music faded out.
void velm_s22_leave_minigame(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_leave_minigame);
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
    constexpr std::uint32_t kSetMode = 0x60;
    open_frame(r, 24, kSaved);
    game::recording::fade_to_white(r, {s0::fn::velm_fade_set_rect, velm_fade_set_rect},
                                   {s0::fn::velm_fade_set_colour, velm_fade_set_colour}, kFadeStep);
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped);
    const Gpr ticks = r.li(reg::t6, kLeaveTicks);
    r.lui(reg::at, mips::high(kLeaveCountdown));
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped,
           [&] { r.sw(ticks, mips::low(kLeaveCountdown), r.gpr(reg::at)); });
    const Gpr argument = r.gpr(reg::v0);
    const Gpr selection = r.li(reg::at, kSelectionArgument);
    r.li(reg::a0, kChoiceMode);
    if (!r.branch(argument.u32() != selection.u32(), kSetMode, [&] { r.li(reg::a1, kChoiceModeArgument); })) {
        r.li(reg::a0, kSelectionMode);
        r.li(reg::a1, kSelectionModeArgument);
    }
    move_to_block(r, fn::velm_s22_leave_minigame, kSetMode);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped, [&] { r.li(reg::a0, kMusicFade); });
    close_frame(r, 24, kSaved);
}

// From the race on, every player's swing moves by 4 a tick: back and forth between -40 and 40
// while the player races, out to the centre and still there once it has finished or is out.
void velm_s22_swing_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_swing_update);
    constexpr std::uint32_t routine = fn::velm_s22_swing_update;
    constexpr std::uint32_t kLoop = 0x28;
    constexpr std::uint32_t kAfter = 0x4C;
    constexpr std::uint32_t kAfterRising = 0x78;
    constexpr std::uint32_t kFall = 0xAC;
    constexpr std::uint32_t kRise = 0xD8;
    constexpr std::uint32_t kFallOut = 0x104;
    constexpr std::uint32_t kRiseOut = 0x130;
    constexpr std::uint32_t kNext = 0x144;
    constexpr std::uint32_t kReturn = 0x154;
    // The listed stores of the moved value: falling, rising, falling out and rising out.
    constexpr std::uint32_t kFallStore = 0xB8;
    constexpr std::uint32_t kRiseStore = 0xE4;
    constexpr std::uint32_t kFallOutStore = 0x110;
    constexpr std::uint32_t kRiseOutStore = 0x13C;
    static_assert(routine + kFallStore == site::kSwingFallStore && routine + kRiseStore == site::kSwingRiseStore &&
                  routine + kFallOutStore == site::kSwingFallOutStore &&
                  routine + kRiseOutStore == site::kSwingRiseOutStore);

    const Gpr zero = r.gpr(reg::zero);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const bool before_race = phase.s32() < kPhaseRace;
    r.unreported_result(reg::at, before_race ? 1 : 0);  // slti at, t6, 2
    if (!r.branch(before_race, kReturn)) {
        records_range(r);
        const Single step = float_constant(r, 2, kSwingStep);
        bool more = true;
        while (more) {
            move_to_block(r, routine, kLoop);
            const Gpr record = r.gpr(reg::v0);
            const Gpr state = r.lw(reg::t7, field(P::kState), record);
            const Gpr rising = r.lw(reg::t8, field(P::kSwingRising), record);
            const Single v = r.lwc1(6, field(P::kSwing), record);
            enum class Route { fall, rise, fall_out, rise_out, none } route = Route::none;
            if (!r.branch(state.u32() != 0, kAfter)) {
                if (r.branch(rising.u32() == 0, kFall)) {
                    route = Route::fall;
                } else {
                    r.jump(kRise);
                    route = Route::rise;
                }
            } else {
                const Single centre = r.mtc1(zero, 8);
                if (!r.branch(rising.u32() != 0, kAfterRising)) {
                    if (r.branch(centre.value() < v.value(), kFallOut)) {
                        route = Route::fall_out;
                    } else if (r.branch(v.value() < centre.value(), kFall)) {
                        route = Route::fall;
                    } else {
                        r.jump(kNext);
                    }
                } else {
                    if (r.branch(v.value() < centre.value(), kRiseOut)) {
                        route = Route::rise_out;
                    } else if (r.branch(centre.value() < v.value(), kRise)) {
                        route = Route::rise;
                    } else {
                        r.jump(kNext);
                    }
                }
            }
            switch (route) {
                case Route::fall: {
                    const Single moved_value = r.let(10, v - step);
                    const Single end = float_constant(r, 12, -kSwingReach);
                    move_to_block(r, routine, kFallStore);
                    r.swc1(moved_value, field(P::kSwing), record, kMotionTag);
                    if (!r.branch(!(moved_value.value() <= end.value()), kNext)) {
                        r.swc1(end, field(P::kSwing), record);
                        const Gpr up = r.li(reg::t9, 1);
                        r.jump(kNext, [&] { r.sw(up, field(P::kSwingRising), record); });
                    }
                    break;
                }
                case Route::rise: {
                    move_to_block(r, routine, kRise);
                    const Single moved_value = r.let(10, v + step);
                    const Single end = float_constant(r, 12, kSwingReach);
                    move_to_block(r, routine, kRiseStore);
                    r.swc1(moved_value, field(P::kSwing), record, kMotionTag);
                    if (!r.branch(!(end.value() <= moved_value.value()), kNext)) {
                        r.swc1(end, field(P::kSwing), record);
                        r.jump(kNext, [&] { r.sw(zero, field(P::kSwingRising), record); });
                    }
                    break;
                }
                case Route::fall_out:
                    r.let(10, v - step);
                    move_to_block(r, routine, kFallOutStore);
                    r.swc1(r.single(10), field(P::kSwing), record, kMotionTag);
                    r.jump(kNext);
                    break;
                case Route::rise_out:
                    r.let(10, v + step);
                    move_to_block(r, routine, kRiseOutStore);
                    r.swc1(r.single(10), field(P::kSwing), record, kMotionTag);
                    break;
                case Route::none:
                    break;
            }
            move_to_block(r, routine, kNext);
            more = r.branch(next_record(r), kLoop);
        }
    }
    move_to_block(r, routine, kReturn);
    r.ret();
}

// At the start of the results: the lowest finish time of the humans who finished (0xFFFF, the
// game state's none, gives way to any) replaces the stored time when lower, and the game state
// goes into the image of the current save slot.
void velm_s22_record_best_time(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_record_best_time);
    constexpr std::uint32_t routine = fn::velm_s22_record_best_time;
    constexpr std::uint32_t kLoop = 0x1C;
    constexpr std::uint32_t kNext = 0x50;
    constexpr std::uint32_t kStore = 0x7C;
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    constexpr std::uint32_t kNoTime = 0xFFFF;
    open_frame(r, 24, kSaved);
    r.unreported_result(reg::s0, kNoTime);  // ori s0, zero, 0xFFFF
    records_range(r);
    bool more = true;
    while (more) {
        move_to_block(r, routine, kLoop);
        const Gpr record = r.gpr(reg::v0);
        const Gpr computer = r.lw(reg::t6, field(P::kComputer), record);
        if (!r.branch(computer.u32() != 0, kNext)) {
            const Gpr state = r.lw(reg::t7, field(P::kState), record);
            const Gpr out = r.li(reg::at, kOut);
            if (!r.branch(state.u32() == out.u32(), kNext)) {
                const Gpr time = r.lw(reg::t8, field(P::kFinishTime), record);
                const Gpr best = r.unreported_result(reg::t9, r.gpr_u32(reg::s0) & 0xFFFFu);  // andi t9, s0, 0xFFFF
                const bool lower = time.u32() < best.u32();
                r.unreported_result(reg::at, lower ? 1 : 0);  // sltu at, t8, t9
                if (!r.branch(!lower, kNext)) {
                    r.let(reg::s0, moved(time));
                }
            }
        }
        move_to_block(r, routine, kNext);
        more = r.branch(next_record(r), kLoop);
    }
    r.jal_at(s1::fn::velm_game_halfword_get, [&] { r.li(reg::a0, kRecordTimeHalfword); });
    r.call_hook(s1::fn::velm_game_halfword_get, CallFlag::dropped);
    const Gpr stored = r.unreported_result(reg::t0, r.gpr_u32(reg::v0) & 0xFFFFu);  // andi t0, v0, 0xFFFF
    const Gpr best = r.unreported_result(reg::t1, r.gpr_u32(reg::s0) & 0xFFFFu);    // andi t1, s0, 0xFFFF
    const bool beaten = best.u32() < stored.u32();
    r.unreported_result(reg::at, beaten ? 1 : 0);  // sltu at, t1, t0
    if (!r.branch(!beaten, kStore, [&] { r.let(reg::a1, moved(stored)); })) {
        r.let(reg::a1, moved(best));
    }
    move_to_block(r, routine, kStore);
    r.jal_at(s1::fn::velm_game_halfword_set, [&] { r.li(reg::a0, kRecordTimeHalfword); });
    r.call_hook(s1::fn::velm_game_halfword_set, CallFlag::dropped);
    r.lw(reg::a0, velm_game_state::kSaveSlot);
    r.call(s0::fn::velm_save_store_game_state, velm_save_store_game_state, CallFlag::dropped);
    close_frame(r, 24, kSaved);
}

// The phase timer: a running timer counts down (and in the race the race ticks up); a timer found
// 0 moves the phase word on and gives the new phase its length. Phases from 5 on give none.
void velm_s22_mini_801C77C0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_mini_801C77C0);
    constexpr std::uint32_t routine = fn::velm_s22_mini_801C77C0;
    constexpr std::uint32_t kExpired = 0x54;
    constexpr std::uint32_t kZoomEnds = 0x8C;
    constexpr std::uint32_t kCountdownEnds = 0xA0;
    constexpr std::uint32_t kRaceEnds = 0xAC;
    constexpr std::uint32_t kOutLoop = 0xBC;
    constexpr std::uint32_t kOutNext = 0xCC;
    constexpr std::uint32_t kCoastEnds = 0xE4;
    constexpr std::uint32_t kResultsEnd = 0x100;
    constexpr std::uint32_t kStoreTimer = 0x104;
    constexpr std::uint32_t kReturn = 0x10C;
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, 24, kSaved);
    const Gpr timer = r.lw(reg::t6, kPhaseTimer);
    if (!r.branch(timer.u32() == 0, kExpired)) {
        r.sw(r.let(reg::t7, timer - 1), kPhaseTimer);
        const Gpr phase = r.lw(reg::t8, kPhase);
        const Gpr race = r.li(reg::at, kPhaseRace);
        if (!r.branch(phase.u32() != race.u32(), kReturn)) {
            const Gpr ticks = r.lw(reg::t9, kRaceTicks);
            r.sw(r.let(reg::t0, ticks + 1), kRaceTicks);
            r.jump(kReturn);
        }
    } else {
        const Gpr p = r.lw(reg::t1, kPhase);
        r.sw(r.let(reg::t2, p + 1), kPhase);
        const bool has_case = p.u32() < kPhaseChanges;
        r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t1, 5
        if (!r.branch(!has_case, kReturn)) {
            const Gpr offset = r.let(reg::t3, p << 2);
            Gpr entry = r.lui(reg::at, mips::high(kPhaseTimerJumps));
            entry = entry + offset;
            r.lw(reg::t3, mips::low(kPhaseTimerJumps), entry);
            // jr t3: the table's targets are compiled in.
            bool timer_stored = false;
            switch (p.u32()) {
                case kPhaseZoom:
                    r.branch(true, kZoomEnds);
                    r.li(reg::t4, kCountdownTicks);
                    r.jump(kStoreTimer);
                    break;
                case kPhaseCountdown:
                    r.branch(true, kCountdownEnds);
                    r.li(reg::t4, kRaceLimitTicks);
                    r.jump(kStoreTimer);
                    break;
                case kPhaseRace: {
                    r.branch(true, kRaceEnds);
                    records_range(r);
                    const Gpr out = r.li(reg::t5, kOut);
                    bool more = true;
                    while (more) {
                        move_to_block(r, routine, kOutLoop);
                        const Gpr record = r.gpr(reg::v0);
                        const Gpr state = r.lw(reg::t6, field(P::kState), record);
                        if (!r.branch(state.u32() != 0, kOutNext)) {
                            r.sw(out, field(P::kState), record);
                        }
                        move_to_block(r, routine, kOutNext);
                        more = r.branch(next_record(r), kOutLoop);
                    }
                    r.li(reg::t4, kCoastTicks);
                    r.jump(kStoreTimer);
                    break;
                }
                case kPhaseCoast:
                    r.branch(true, kCoastEnds);
                    r.sw(r.li(reg::t4, kResultsTicks), kPhaseTimer);
                    r.call(fn::velm_s22_record_best_time, velm_s22_record_best_time, CallFlag::kept);
                    r.jump(kReturn);
                    timer_stored = true;
                    break;
                case kPhaseResults:
                    r.branch(true, kResultsEnd);
                    r.let(reg::t4, moved(zero));
                    break;
                default:
                    switch_error("velm_s22_mini_801C77C0", fn::velm_s22_mini_801C77C0, kPhaseTimerJumps);
            }
            if (!timer_stored) {
                move_to_block(r, routine, kStoreTimer);
                r.sw(r.gpr(reg::t4), kPhaseTimer);
            }
        }
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, 24, kSaved);
}

// Every tick of the first three phases: finished players keep the entry of their place, the
// racers follow in player order sorted by their depth (the smaller z ahead; an equal z keeps the
// earlier player ahead) and out players take none; each player in the order gets its place.
void velm_s22_rank_players(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_rank_players);
    constexpr std::uint32_t routine = fn::velm_s22_rank_players;
    // The order list: four s32 entries at sp + 0.
    constexpr std::int32_t kFrame = 16;
    constexpr std::uint32_t kFinishedLoop = 0x30;
    constexpr std::uint32_t kFinishedNext = 0x70;
    constexpr std::uint32_t kRacerLoop = 0xA0;
    constexpr std::uint32_t kShift = 0xC0;
    constexpr std::uint32_t kPlace = 0x130;
    constexpr std::uint32_t kRacerNext = 0x148;
    constexpr std::uint32_t kPlaceLoop = 0x170;
    constexpr std::uint32_t kByState = 0x1C4;
    constexpr std::uint32_t kPlaceNext = 0x1D4;
    constexpr std::uint32_t kReturn = 0x1E4;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    const Gpr none = r.li(reg::t0, -1);
    for (std::int32_t entry = 0; entry < kPlayerCount; ++entry) {
        r.sw(none, 4 * entry, sp);
    }
    // Finished players at the entry of their place; a0 counts them.
    r.let(reg::a0, moved(zero));
    r.let(reg::a1, moved(zero));
    records_range(r);
    bool more = true;
    while (more) {
        move_to_block(r, routine, kFinishedLoop);
        const Gpr record = r.gpr(reg::v0);
        const Gpr state = r.lw(reg::t1, field(P::kState), record);
        const Gpr below = r.let(reg::t2, state - 1);
        const bool placed = below.u32() < 4;
        r.unreported_result(reg::at, placed ? 1 : 0);  // sltiu at, t2, 4
        if (!r.branch(!placed, kFinishedNext)) {
            const Gpr offset = r.let(reg::t2, below << 2);
            const Gpr slot = r.let(reg::t2, offset + sp);
            r.sw(r.gpr(reg::a1), 0, slot);
            r.let(reg::a0, r.gpr(reg::a0) + 1);
        }
        move_to_block(r, routine, kFinishedNext);
        r.let(reg::a1, r.gpr(reg::a1) + 1);
        more = r.branch(next_record(r), kFinishedLoop);
    }
    // The racers, inserted behind the finished ones; a2 is the end of the filled entries.
    r.let(reg::a2, moved(r.gpr(reg::a0)));
    r.let(reg::a1, moved(zero));
    records_range(r);
    address_of(r, reg::a3, player_object(0));
    more = true;
    while (more) {
        move_to_block(r, routine, kRacerLoop);
        const Gpr record = r.gpr(reg::v0);
        const Gpr state = r.lw(reg::t1, field(P::kState), record);
        if (!r.branch(state.u32() != 0, kRacerNext)) {
            const Single z = r.lwc1(4, kObjectZ, r.gpr(reg::a3));
            // t3 runs down from the end while the entry before it lies deeper.
            r.let(reg::t3, moved(r.gpr(reg::a2)));
            while (true) {
                move_to_block(r, routine, kShift);
                const Gpr at_end = r.gpr(reg::t3);
                const bool past_finished = r.gpr(reg::a0).s32() < at_end.s32();
                r.unreported_result(reg::at, past_finished ? 1 : 0);  // slt at, a0, t3
                if (r.branch(!past_finished, kPlace)) {
                    break;
                }
                const Gpr before = r.let(reg::t4, at_end << 2);
                const Gpr before_slot = r.let(reg::t4, before + sp);
                const Gpr ahead = r.lw(reg::t5, -4, before_slot);
                // The object of the player ahead: slot t5 + 1.
                const Gpr ahead_object = object_of(r, reg::t6, ahead, kFirstPlayerSlot, reg::t7, reg::t8);
                const Single ahead_z = r.lwc1(6, kObjectZ, ahead_object);
                if (r.branch(!(z.value() < ahead_z.value()), kPlace)) {
                    break;
                }
                r.sw(ahead, 0, before_slot);
                r.let(reg::t3, at_end - 1);
                r.jump(kShift);
            }
            move_to_block(r, routine, kPlace);
            const Gpr offset = r.let(reg::t4, r.gpr(reg::t3) << 2);
            const Gpr slot = r.let(reg::t4, offset + sp);
            r.sw(r.gpr(reg::a1), 0, slot);
            r.let(reg::a2, r.gpr(reg::a2) + 1);
        }
        move_to_block(r, routine, kRacerNext);
        r.let(reg::a1, r.gpr(reg::a1) + 1);
        r.let(reg::a3, r.gpr(reg::a3) + kObjectSize);
        more = r.branch(next_record(r), kRacerLoop);
    }
    // Each entry's player gets its place: the entry's for a racer, its state for a finisher.
    r.let(reg::a1, moved(zero));
    more = true;
    while (more) {
        move_to_block(r, routine, kPlaceLoop);
        const Gpr offset = r.let(reg::t1, r.gpr(reg::a1) << 2);
        const Gpr slot = r.let(reg::t1, offset + sp);
        const Gpr p = r.lw(reg::t2, 0, slot);
        const Gpr empty = r.li(reg::at, -1);
        if (!r.branch(p.u32() == empty.u32(), kPlaceNext)) {
            const Gpr record = record_of(r, reg::t3, p, reg::t4, reg::t5);
            const Gpr state = r.lw(reg::t6, field(P::kState), record);
            if (!r.branch(state.u32() != 0, kByState)) {
                r.sw(r.let(reg::t7, r.gpr(reg::a1) + 1), field(P::kPlace), record);
                r.jump(kPlaceNext);
            } else {
                move_to_block(r, routine, kByState);
                r.sw(state, field(P::kPlace), record);
            }
        }
        move_to_block(r, routine, kPlaceNext);
        const Gpr entry = r.let(reg::a1, r.gpr(reg::a1) + 1);
        const bool more_entries = entry.s32() < kPlayerCount;
        r.unreported_result(reg::at, more_entries ? 1 : 0);  // slti at, a1, 4
        more = r.branch(more_entries, kPlaceLoop);
    }
    move_to_block(r, routine, kReturn);
    r.ret([&] { r.release(kFrame); });
}

// Ranks the players, books everyone who passed the course's finish line this tick (time and
// place), and once every human has finished or is out puts the remaining racers out and ends the
// phase.
void velm_s22_race_check_finish(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_rules;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_race_check_finish);
    constexpr std::uint32_t routine = fn::velm_s22_race_check_finish;
    constexpr std::uint32_t kLoop = 0x48;
    constexpr std::uint32_t kDone = 0x8C;
    constexpr std::uint32_t kNext = 0xA0;
    constexpr std::uint32_t kOutLoop = 0xE0;
    constexpr std::uint32_t kOutNext = 0xF4;
    constexpr std::uint32_t kReturn = 0x110;
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, 24, kSaved);
    r.call(fn::velm_s22_rank_players, velm_s22_rank_players, CallFlag::kept);
    const Gpr course = r.lw(reg::t6, kCourse);
    const Gpr offset = r.let(reg::t6, course << 2);
    Gpr entry = r.lui(reg::at, mips::high(kFinishLines));
    entry = entry + offset;
    const Single goal = r.lwc1(4, mips::low(kFinishLines), entry);
    const Gpr ticks = r.lw(reg::t7, kRaceTicks);
    const Gpr humans_done = r.let(reg::a1, moved(zero));
    records_range(r);
    address_of(r, reg::a0, player_object(0));
    bool more = true;
    while (more) {
        move_to_block(r, routine, kLoop);
        const Gpr record = r.gpr(reg::v0);
        const Gpr state = r.lw(reg::t8, field(P::kState), record);
        if (!r.branch(state.u32() != 0, kDone)) {
            const Single z = r.lwc1(6, kObjectZ, r.gpr(reg::a0));
            if (!r.branch(!(z.value() < goal.value()), kNext)) {
                r.sw(ticks, field(P::kFinishTime), record);
                const Gpr place = r.lw(reg::t9, field(P::kPlace), record);
                r.sw(place, field(P::kState), record);
                const Gpr computer = r.lw(reg::t0, field(P::kComputer), record);
                if (!r.branch(computer.u32() != 0, kNext)) {
                    r.let(reg::a1, humans_done + 1);
                }
                r.jump(kNext);
            }
        } else {
            move_to_block(r, routine, kDone);
            const Gpr computer = r.lw(reg::t0, field(P::kComputer), record);
            if (!r.branch(computer.u32() != 0, kNext)) {
                r.let(reg::a1, humans_done + 1);
            }
        }
        move_to_block(r, routine, kNext);
        r.let(reg::a0, r.gpr(reg::a0) + kObjectSize);
        more = r.branch(next_record(r), kLoop);
    }
    const Gpr computers = r.lw(reg::t1, kComputerCount);
    const Gpr humans = r.unreported_result(reg::t2, static_cast<std::uint32_t>(kPlayerCount) - computers.u32());
    if (!r.branch(humans_done.u32() != humans.u32(), kReturn)) {
        records_range(r);
        const Gpr out = r.li(reg::t3, kOut);
        more = true;
        while (more) {
            move_to_block(r, routine, kOutLoop);
            const Gpr record = r.gpr(reg::v0);
            const Gpr state = r.lw(reg::t4, field(P::kState), record);
            if (!r.branch(state.u32() != 0, kOutNext)) {
                r.sw(out, field(P::kState), record);
            }
            move_to_block(r, routine, kOutNext);
            more = r.branch(next_record(r), kOutLoop);
        }
        r.sw(zero, kPhaseTimer);
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, 24, kSaved);
}

// Not reached from the update: plain code of the entry.

void velm_s22_leave_countdown_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kLeaveCountdown, 0);
}

// The start values of a race. The course word indexes the finish lines, the start positions and
// the drive buttons, which hold two courses: a game state naming another (a mod or a save can
// hold any word) races on course 0.
void velm_s22_race_state_reset(std::uint8_t* rdram, guest_context*) {
    using namespace section22_race_rules;
    const GuestMemory mem{rdram};
    mem.set_s32(kPhase, kPhaseZoom);
    std::int32_t course = mem.s32(kGameCourse);
    if (course < 0 || course >= kCourseCount) {
        osemu::report_notice("Race: course " + std::to_string(course) + " is not one of the race's " +
                             std::to_string(kCourseCount) + " courses; course 0 is raced");
        course = 0;
    }
    mem.set_s32(kCourse, course);
    const std::int32_t mode = mem.s32(kGameMode);
    mem.set_s32(kModeWord, mode);
    mem.set_s32(kComputerThreshold, mode != 0 ? kComputerThresholdWithMode : kComputerThresholdWithoutMode);
    mem.set_s32(kStartSlot, 0);
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        mem.set_f32(kViewOriginX + 4 * static_cast<std::uint32_t>(i), 0.0f);
        mem.set_f32(kViewOriginY + 4 * static_cast<std::uint32_t>(i), 0.0f);
        mem.set_f32(kViewOriginZ + 4 * static_cast<std::uint32_t>(i), 0.0f);
    }
    mem.set_s32(kPhaseTimer, kZoomTicks);
    mem.set_s32(kRaceTicks, 0);
    mem.set_s32(kSignalImage, 0);
    mem.set_s32(kComputerCount, 0);
    mem.set_s32(kSignalSounds, 0);
    mem.set_s32(kVoicePlayed, 0);
}

void velm_s22_race_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s22_leave_countdown_clear);
    GuestCall{rdram, ctx}.call(velm_s22_race_state_reset);
}
