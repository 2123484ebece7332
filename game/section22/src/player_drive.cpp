// The players' drive. The swing must be answered with the course's first button while it is
// positive and rising and with the second while it is negative and falling, the button alone; an
// accepted press lowers the lag to the size of the swing, and without one the lag climbs by 2 to
// 40, standstill. A computer writes the press a human's pad would. The drive sound runs while the
// lag is below 40; the winner's voice sounds once in the results.
#include "game/section22/player_drive.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section22/addresses.h"
#include "game/section22/course_motion.h"
#include "game/section22/hook_sites.h"
#include "recorded.h"
#include "runtime/fatal.h"

using namespace game::section22;
namespace s0 = game::section00;

namespace section22_player_drive {

constexpr std::uint32_t kUpdateJumps = 0x801C8700;
constexpr std::uint32_t kSoundFactor = 0x801C8718;  // f64

constexpr float kLagClimb = 2.0f;
constexpr float kLeanShare = 3.0f;
constexpr float kSoundLag = 10.0f;
constexpr std::int32_t kVoiceLevel = 255;
constexpr std::int32_t kVoiceBefore = 25;  // the results' timer below which the voice sounds
constexpr std::int32_t kWinner = 1;
constexpr std::uint32_t kSpritePart = 2;

// The computer's press: beyond the threshold with a spread drawn from random_below(-7), on 14
// of the 20 draws of random_below(20).
constexpr std::int32_t kSpread = -7;
constexpr std::int32_t kChances = 20;
constexpr std::int32_t kMissedChances = 6;

// rumble_start(i, 5, 2, 3) for a human's accepted press.
constexpr std::int32_t kPressRumble[] = {5, 2, 3};

void compare(RecordedRoutine& r) { r.nop(); }

// The frame of the drive, the coast and the player update: ra, the record, the object, player i.
constexpr std::int32_t kFrame = 32;
constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}, {reg::s2, 16}};

// Step 3 of the drive: the lag's climb at `climb_store`, then the limit by a branch-likely that
// stores 40 in its delay slot, up to `track`.
void climb(RecordedRoutine& r, std::uint32_t routine, std::uint32_t climb_store, std::uint32_t track) {
    const Gpr record = r.gpr(reg::s0);
    const Single lag = r.lwc1(4, field(P::kLag), record);
    const Single step = float_constant(r, 6, kLagClimb);
    const Single climbed = r.let(8, lag + step);
    const Single standstill = float_constant(r, 10, kStandstillLag);
    compare(r);
    move_to_block(r, routine, climb_store);
    r.swc1(climbed, field(P::kLag), record, kMotionTag);
    r.branch_likely(!(climbed.value() < standstill.value()), track,
                    [&] { r.swc1(standstill, field(P::kLag), record); });
}

// Steps 4-6 from `track`: the course step, the lean by the swing and the steering step, whose
// delay slot stores the lean at `lean_store`.
void move_on(RecordedRoutine& r, std::uint32_t routine, std::uint32_t track, std::uint32_t lean_store) {
    const Gpr record = r.gpr(reg::s0);
    move_to_block(r, routine, track);
    r.let(reg::a0, moved(r.gpr(reg::s2)));
    r.call(fn::velm_s22_player_track_course, velm_s22_player_track_course, CallFlag::kept,
           [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
    r.mtc1(r.gpr(reg::zero), 12);
    const Single swing = r.lwc1(4, field(P::kSwing), record);
    const Single share = float_constant(r, 6, kLeanShare);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.let(14, swing / share); });
    r.let(reg::a0, moved(r.gpr(reg::s2)));
    r.let(reg::a1, moved(r.gpr(reg::s1)));
    move_to_block(r, routine, lean_store - 4);
    r.jal(fn::velm_s22_player_turn, velm_s22_player_turn,
          [&] { r.swc1(r.single(0), kObjectRotationZ, r.gpr(reg::s1), kAngleTag); });
    r.call_hook(fn::velm_s22_player_turn, CallFlag::kept);
}

// s2 = a0 (player i), s1 = a1 (its object), s0 = its record.
void take_player(RecordedRoutine& r) {
    r.let(reg::s2, moved(r.gpr(reg::a0)));
    r.let(reg::s1, moved(r.gpr(reg::a1)));
    record_of(r, reg::s0, r.gpr(reg::s2));
}

// The pad words of player i: the held or new-press halfword's entry, base high half in `rt`.
Gpr pad_entry(RecordedRoutine& r, unsigned rt, std::uint32_t table, const Gpr& twice) {
    const Gpr high = r.lui(rt, mips::high(table));
    return r.let(rt, high + twice);
}

// The drive buttons of the course: first in t1, second in t2.
void course_buttons(RecordedRoutine& r) {
    const Gpr course = r.lw(reg::t0, kCourse);
    const Gpr offset = r.let(reg::t0, course << 2);
    Gpr entry = r.lui(reg::at, mips::high(kDriveButtons));
    entry = entry + offset;
    r.lhu(reg::t1, mips::low(kDriveButtons), entry);
    r.lhu(reg::t2, mips::low(kDriveButtons) + 2, entry);
}

}  // namespace section22_player_drive

// A press counts when its button is the one the swing asks for, alone, in its direction; it
// reverses the swing early.
void velm_s22_player_read_buttons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_drive;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_player_read_buttons);
    constexpr std::uint32_t routine = fn::velm_s22_player_read_buttons;
    constexpr std::uint32_t kNotPositive = 0xA0;
    constexpr std::uint32_t kReturn = 0xE0;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr i = r.gpr(reg::a0);
    const Gpr record = record_of(r, reg::v0, i);
    const Gpr twice = r.let(reg::t9, i << 1);
    const Gpr entry = pad_entry(r, reg::t8, s0::kPadNewlyPressed, twice);
    const Gpr pressed = r.lhu(reg::t8, mips::low(s0::kPadNewlyPressed), entry);
    course_buttons(r);
    const Gpr first = r.gpr(reg::t1);
    const Gpr second = r.gpr(reg::t2);
    const Single swing = r.lwc1(4, field(P::kSwing), record);
    const Single centre = r.mtc1(zero, 6);
    compare(r);
    // One button of the pair, in its direction: rising for the first, falling for the second.
    const auto accept = [&](const Gpr& button, std::int32_t rising_before) {
        const Gpr hit = r.unreported_result(reg::t3, pressed.u32() & button.u32());  // and t3, t8, button
        if (r.branch(hit.u32() == 0, kReturn)) {
            return;
        }
        const Gpr rising = r.lw(reg::t4, field(P::kSwingRising), record);
        if (rising_before != 0) {
            const Gpr up = r.li(reg::at, 1);
            if (r.branch(rising.u32() != up.u32(), kReturn)) {
                return;
            }
        } else if (r.branch(rising.u32() != 0, kReturn)) {
            return;
        }
        if (r.branch(pressed.u32() != button.u32(), kReturn)) {
            return;
        }
        const Gpr accepted = r.li(reg::t5, 1);
        if (rising_before != 0) {
            r.sw(zero, field(P::kSwingRising), record);
        } else {
            r.sw(accepted, field(P::kSwingRising), record);
        }
        r.sw(accepted, field(P::kPressAccepted), record);
        r.jump(kReturn);
    };
    if (!r.branch(!(centre.value() < swing.value()), kNotPositive)) {
        accept(first, 1);
    } else {
        compare(r);
        if (!r.branch(!(swing.value() < centre.value()), kReturn)) {
            accept(second, 0);
        }
    }
    move_to_block(r, routine, kReturn);
    r.ret();
}

// The race's state routine: buttons read while racing, the lag lowered by an accepted press (a
// human feels it) or climbing, then the course step, the lean and the steering step.
void velm_s22_player_drive(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_drive;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_player_drive);
    constexpr std::uint32_t routine = fn::velm_s22_player_drive;
    constexpr std::uint32_t kAccepted = 0x5C;
    constexpr std::uint32_t kSize = 0x88;
    constexpr std::uint32_t kClimb = 0xAC;
    constexpr std::uint32_t kClimbStore = 0xDC;
    static_assert(routine + kClimbStore == site::kDriveLagStore);
    constexpr std::uint32_t kTrack = 0xE8;
    constexpr std::uint32_t kLeanStore = 0x120;
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, kFrame, kSaved);
    take_player(r);
    const Gpr record = r.gpr(reg::s0);
    const Gpr state = r.lw(reg::t8, field(P::kState), record);
    if (!r.branch(state.u32() != 0, kAccepted)) {
        const Gpr accepted = r.lw(reg::t9, field(P::kPressAccepted), record);
        if (!r.branch(accepted.u32() != 0, kAccepted)) {
            r.call(fn::velm_s22_player_read_buttons, velm_s22_player_read_buttons, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(r.gpr(reg::s2))); });
        }
    }
    move_to_block(r, routine, kAccepted);
    const Gpr accepted = r.lw(reg::t0, field(P::kPressAccepted), record);
    if (!r.branch(accepted.u32() == 0, kClimb)) {
        const Gpr computer = r.lw(reg::t1, field(P::kComputer), record);
        if (!r.branch(computer.u32() != 0, kSize)) {
            r.let(reg::a0, moved(r.gpr(reg::s2)));
            r.li(reg::a1, kPressRumble[0]);
            r.li(reg::a2, kPressRumble[1]);
            r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped,
                   [&] { r.li(reg::a3, kPressRumble[2]); });
        }
        move_to_block(r, routine, kSize);
        const Single swing = r.lwc1(4, field(P::kSwing), record);
        const Single squared = r.let(6, swing * swing);
        const Single size = r.let(8, square_root(squared));
        const Single lag = r.lwc1(10, field(P::kLag), record);
        compare(r);
        if (!r.branch(!(size.value() < lag.value()), kTrack)) {
            r.jump(kTrack, [&] { r.swc1(size, field(P::kLag), record); });
        }
    } else {
        climb(r, routine, kClimbStore, kTrack);
    }
    // The accepted press's road joins the climb's behind its limit.
    move_on(r, routine, kTrack, kLeanStore);
    r.sw(zero, field(P::kPressAccepted), record);
    close_frame(r, kFrame, kSaved);
}

// Without input: the lag climbs to standstill while the player moves on.
void velm_s22_player_coast(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_drive;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_player_coast);
    constexpr std::uint32_t routine = fn::velm_s22_player_coast;
    open_frame(r, kFrame, kSaved);
    take_player(r);
    constexpr std::uint32_t kClimbStore = 0x68;
    static_assert(routine + kClimbStore == site::kCoastLagStore);
    climb(r, routine, kClimbStore, 0x74);
    move_on(r, routine, 0x74, 0xA4);
    close_frame(r, kFrame, kSaved);
}

// A computer's pad: cleared, then the press the swing asks for once it has passed the threshold
// (with a drawn spread) in its direction, on 14 draws of 20.
void velm_s22_computer_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_drive;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_computer_input);
    constexpr std::uint32_t routine = fn::velm_s22_computer_input;
    constexpr std::uint32_t kSecond = 0xCC;
    constexpr std::uint32_t kChance = 0x124;
    constexpr std::uint32_t kReturn = 0x148;
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, kFrame, kSaved);
    const Gpr i = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr record = record_of(r, reg::s0, i);
    const Gpr twice = r.let(reg::t9, i << 1);
    r.sh(zero, mips::low(s0::kPadHeld), pad_entry(r, reg::t8, s0::kPadHeld, twice));
    r.sh(zero, mips::low(s0::kPadNewlyPressed), pad_entry(r, reg::t0, s0::kPadNewlyPressed, twice));
    r.sb(zero, mips::low(s0::kPadStickX), pad_entry(r, reg::t1, s0::kPadStickX, i));
    r.sb(zero, mips::low(s0::kPadStickY), pad_entry(r, reg::t2, s0::kPadStickY, i));
    const auto draw = [&](std::int32_t below) {
        r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, below); });
        return r.gpr(reg::v0);
    };
    const Gpr offset = draw(kSpread);
    const Gpr threshold = r.lw(reg::t3, kComputerThreshold);
    const Gpr beyond = r.let(reg::t4, threshold + offset);
    const FloatWord beyond_word = r.mtc1_word(beyond, 4);
    const Single beyond_float = r.let(6, to_single(beyond_word));
    const Single swing = r.lwc1(8, field(P::kSwing), record);
    compare(r);
    if (!r.branch(!(beyond_float.value() < swing.value()), kSecond)) {
        const Gpr rising = r.lw(reg::t5, field(P::kSwingRising), record);
        const Gpr up = r.li(reg::at, 1);
        if (r.branch(rising.u32() != up.u32(), kReturn)) {
            move_to_block(r, routine, kReturn);
            close_frame(r, kFrame, kSaved);
            return;
        }
        course_buttons(r);
        r.jump(kChance, [&] { r.let(reg::s1, moved(r.gpr(reg::t1))); });
    } else {
        const Gpr second_offset = draw(kSpread);
        const Gpr second_threshold = r.lw(reg::t3, kComputerThreshold);
        const Gpr below = r.unreported_result(reg::t4, second_offset.u32() - second_threshold.u32());  // subu
        const FloatWord below_word = r.mtc1_word(below, 4);
        const Single below_float = r.let(6, to_single(below_word));
        const Single second_swing = r.lwc1(8, field(P::kSwing), record);
        compare(r);
        if (r.branch(!(second_swing.value() < below_float.value()), kReturn)) {
            move_to_block(r, routine, kReturn);
            close_frame(r, kFrame, kSaved);
            return;
        }
        const Gpr rising = r.lw(reg::t5, field(P::kSwingRising), record);
        if (r.branch(rising.u32() != 0, kReturn)) {
            move_to_block(r, routine, kReturn);
            close_frame(r, kFrame, kSaved);
            return;
        }
        course_buttons(r);
        r.let(reg::s1, moved(r.gpr(reg::t2)));
    }
    move_to_block(r, routine, kChance);
    const Gpr chance = draw(kChances);
    const bool missed = chance.s32() < kMissedChances;
    r.unreported_result(reg::at, missed ? 1 : 0);  // slti at, v0, 6
    if (!r.branch(missed, kReturn)) {
        const Gpr twice_again = r.let(reg::t6, r.gpr(reg::s2) << 1);
        r.sh(r.gpr(reg::s1), mips::low(s0::kPadNewlyPressed), pad_entry(r, reg::t7, s0::kPadNewlyPressed, twice_again));
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, kFrame, kSaved);
}

// Player n's tick by the phase: the race's drive (a computer's input first) and drive sound, the
// coast after it with the sound stopped, the winner's voice in the results; and the sprite of
// part 2 every tick. Every route passes the call hook behind the last coast call.
void velm_s22_mini_801C6D40(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_drive;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_mini_801C6D40);
    constexpr std::uint32_t routine = fn::velm_s22_mini_801C6D40;
    constexpr std::uint32_t kRace = 0x8C;
    constexpr std::uint32_t kDrive = 0xB0;
    constexpr std::uint32_t kParam = 0x100;
    constexpr std::uint32_t kStop = 0x140;
    constexpr std::uint32_t kCoast = 0x178;
    constexpr std::uint32_t kResults = 0x1A4;
    constexpr std::uint32_t kVoice = 0x230;
    constexpr std::uint32_t kVoiced = 0x260;
    constexpr std::uint32_t kLeave = 0x270;
    constexpr std::uint32_t kCoastCall = 0x28C;
    constexpr std::uint32_t kJoin = 0x298;
    const Gpr sp = r.gpr(reg::sp);
    static_cast<void>(sp);
    open_frame(r, kFrame, kSaved);
    const Gpr i = r.let(reg::s2, r.gpr(reg::a0) - 1);
    const Gpr record = record_of(r, reg::s0, i);
    const Gpr object = object_of(r, reg::s1, i, kFirstPlayerSlot);
    const Gpr none = r.gpr(reg::at);
    // The drive sound stopped (the slot in a0 already loaded).
    const auto stop_sound = [&](std::uint32_t after) {
        const Gpr slot = r.lw(reg::a0, field(P::kSoundSlot), record);
        r.li(reg::at, kNoSound);
        if (!r.branch(slot.u32() == none.u32(), after)) {
            r.call(s0::fn::velm_sound_stop_channel, velm_sound_stop_channel, CallFlag::dropped,
                   [&] { r.sw(none, field(P::kSoundSlot), record); });
        }
    };
    const Gpr phase = r.lw(reg::t6, kPhase);
    const bool has_case = phase.u32() < kPhaseCases;
    r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t6, 6
    if (!r.branch(!has_case, kJoin)) {
        const Gpr offset = r.let(reg::t7, phase << 2);
        Gpr entry = r.lui(reg::at, mips::high(kUpdateJumps));
        entry = entry + offset;
        r.lw(reg::t7, mips::low(kUpdateJumps), entry);
        // jr t7: the table's targets are compiled in.
        switch (phase.u32()) {
            case kPhaseZoom:
            case kPhaseCountdown:
                r.branch(true, kJoin);
                break;
            case kPhaseRace: {
                r.branch(true, kRace);
                const Gpr computer = r.lw(reg::t8, field(P::kComputer), record);
                if (!r.branch(computer.u32() == 0, kDrive)) {
                    const Gpr state = r.lw(reg::t9, field(P::kState), record);
                    if (!r.branch(state.u32() != 0, kDrive)) {
                        r.let(reg::a0, moved(i));
                        r.call(fn::velm_s22_computer_input, velm_s22_computer_input, CallFlag::kept,
                               [&] { r.let(reg::a1, moved(object)); });
                    }
                }
                move_to_block(r, routine, kDrive);
                r.let(reg::a0, moved(i));
                r.call(fn::velm_s22_player_drive, velm_s22_player_drive, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(object)); });
                // A new drive sound while the player drives and has not burst.
                const Gpr slot = r.lw(reg::t0, field(P::kSoundSlot), record);
                r.li(reg::at, kNoSound);
                if (!r.branch(slot.u32() != none.u32(), kParam)) {
                    const Gpr burst = r.lw(reg::t1, field(P::kBurstStage), record);
                    if (!r.branch(burst.u32() != 0, kParam)) {
                        const Single lag = r.lwc1(4, field(P::kLag), record);
                        const Single standstill = float_constant(r, 6, kStandstillLag);
                        compare(r);
                        if (!r.branch(!(lag.value() < standstill.value()), kParam)) {
                            r.li(reg::a0, kDriveSound);
                            r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                                   [&] { r.li(reg::a1, static_cast<std::int32_t>(kRestartSound)); });
                            r.sw(r.gpr(reg::v0), field(P::kSoundSlot), record);
                        }
                    }
                }
                // Its pitch follows the lag: (10 - lag) times the factor, in double precision.
                move_to_block(r, routine, kParam);
                const Gpr running = r.lw(reg::a0, field(P::kSoundSlot), record);
                const Gpr no_slot = r.li(reg::t9, kNoSound);
                if (!r.branch(running.u32() == no_slot.u32(), kStop)) {
                    const Single base = float_constant(r, 8, kSoundLag);
                    const Single lag = r.lwc1(10, field(P::kLag), record);
                    const Single below = r.let(16, base - lag);
                    const Double wide = r.let(18, to_double(below));
                    const Double factor = r.ldc1(4, kSoundFactor);
                    const Double pitch = r.let(6, wide * factor);
                    r.mfc1(reg::a1, r.let(8, to_single(pitch)));
                    r.call(s0::fn::velm_sound_set_channel_float_param, velm_sound_set_channel_float_param,
                           CallFlag::dropped);
                }
                move_to_block(r, routine, kStop);
                const Single lag = r.lwc1(4, field(P::kLag), record);
                const Single standstill = float_constant(r, 6, kStandstillLag);
                compare(r);
                if (!r.branch(!(standstill.value() <= lag.value()), kJoin)) {
                    stop_sound(kJoin);
                    r.jump(kJoin);
                }
                break;
            }
            case kPhaseCoast:
                r.branch(true, kCoast);
                r.let(reg::a0, moved(i));
                r.call(fn::velm_s22_player_coast, velm_s22_player_coast, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(object)); });
                stop_sound(kJoin);
                r.jump(kJoin);
                break;
            case kPhaseResults:
            case kPhaseLeave: {
                if (phase.u32() == kPhaseResults) {
                    r.branch(true, kResults);
                    const Gpr state = r.lw(reg::t2, field(P::kState), record);
                    const Gpr winner = r.li(reg::at, kWinner);
                    if (!r.branch(state.u32() != winner.u32(), kLeave)) {
                        const Gpr voiced = r.lw(reg::t3, kVoicePlayed);
                        if (!r.branch(voiced.u32() != 0, kLeave)) {
                            const Gpr timer = r.lw(reg::t4, kPhaseTimer);
                            const bool soon = timer.s32() < kVoiceBefore;
                            r.unreported_result(reg::at, soon ? 1 : 0);  // slti at, t4, 25
                            if (!r.branch(!soon, kLeave)) {
                                const Gpr character = r.lw(reg::t5, field(P::kCharacter), record);
                                const bool known = character.u32() < std::size(kWinnerVoices);
                                r.unreported_result(reg::at, known ? 1 : 0);  // sltiu at, t5, 6
                                if (!r.branch(!known, kVoiced)) {
                                    // The voice by a chain of compares, each loading its voice in
                                    // the branch's delay slot.
                                    for (std::int32_t c = 0; c < std::ssize(kWinnerVoices); ++c) {
                                        const Gpr candidate = r.li(reg::at, c);
                                        if (r.branch(character.u32() == candidate.u32(), kVoice,
                                                     [&] { r.li(reg::a0, kWinnerVoices[c]); })) {
                                            break;
                                        }
                                    }
                                    move_to_block(r, routine, kVoice);
                                    r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                                           [&] { r.li(reg::a1, static_cast<std::int32_t>(kRestartSound)); });
                                    const Gpr voice = r.gpr(reg::v0);
                                    r.li(reg::at, kNoSound);
                                    if (!r.branch(voice.u32() == none.u32(), kVoiced,
                                                  [&] { r.let(reg::a0, moved(voice)); })) {
                                        r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                                               CallFlag::dropped, [&] { r.li(reg::a1, kVoiceLevel); });
                                    }
                                }
                                move_to_block(r, routine, kVoiced);
                                r.sw(r.li(reg::t6, 1), kVoicePlayed);
                            }
                        }
                    }
                } else {
                    r.branch(true, kLeave);
                }
                move_to_block(r, routine, kLeave);
                stop_sound(kCoastCall);
                move_to_block(r, routine, kCoastCall);
                r.let(reg::a0, moved(i));
                r.jal(fn::velm_s22_player_coast, velm_s22_player_coast, [&] { r.let(reg::a1, moved(object)); });
                break;
            }
            default:
                switch_error("velm_s22_mini_801C6D40", fn::velm_s22_mini_801C6D40, kUpdateJumps);
        }
    }
    move_to_block(r, routine, kJoin);
    r.call_hook(fn::velm_s22_player_coast, CallFlag::kept);
    r.let(reg::a0, moved(object));
    r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step, CallFlag::dropped,
           [&] { r.li(reg::a1, static_cast<std::int32_t>(kSpritePart)); });
    close_frame(r, kFrame, kSaved);
}
