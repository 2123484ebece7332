// A racer's tick. The inner step keeps the start-of-tick position for the contact passes, clears
// the vectors the driving steps rebuild and, by phase, starts the sounds, holds the brake through
// the countdown or hands the wheel to the computer driver; the outer step adds the skid and dust
// effects, the steering pose of the body model and the engine pitch.
#include "game/section21/player_tick.h"

#include "driving_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section21/addresses.h"
#include "game/section21/driving.h"
#include "game/section21/effect_objects.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "runtime/fatal.h"

#include <bit>

using namespace game::section21;
namespace s0 = game::section00;

namespace player_tick {

using P = velm_s21_player;
using game::recording::FloatWord;

constexpr std::uint32_t kPhaseJumps = 0x801CC948;
constexpr std::uint32_t kPhasesInTable = 6;
constexpr std::uint32_t kGentleRightPose = 0x801CC960;
constexpr std::uint32_t kGentleLeftPose = 0x801CC968;
constexpr std::uint32_t kStraightPose = 0x801CC970;
constexpr std::uint32_t kUnsignedWord = 0x801CC978;
constexpr std::uint32_t kEnginePitch = 0x801CC980;

constexpr std::int32_t kEngineEffect = 262;
constexpr std::int32_t kSkidEffect = 270;
constexpr std::int32_t kSkidHeard = 96;
constexpr std::int32_t kNoSound = -1;
constexpr std::int32_t kComputerDriven = 1;

constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kSpritePart = 2;
constexpr float kAnimFrames = 3.0f;
constexpr float kPoseStep = 8.0f;
// A stick this far out runs the pose to its end; nearer it approaches a gentle pose.
constexpr std::int32_t kFullSteer = 31;
// Degrees of turn gap that raise dust, and that make the skid heard.
constexpr float kDustGap = 24.0f;
constexpr float kSkidGap = 30.0f;

// The block that follows is at `offset`: the stream moves on to it, never back.
void arrive(RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    if (routine + offset < r.address()) {
        throw std::logic_error("A block of the player tick overlaps the code before it");
    }
    r.at(offset);
}

// a0 = n from the frame, a1 = the body from the frame in the delay slot.
void call_with_player(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.lw(reg::a0, 24, r.gpr(reg::sp));
    r.call(callee, function, CallFlag::kept, [&] { r.lw(reg::a1, 28, r.gpr(reg::sp)); });
}

}  // namespace player_tick

using namespace player_tick;

namespace inner_step_blocks {
constexpr std::uint32_t kSetUpWait = 0x84;
constexpr std::uint32_t kStartSkid = 0xB4;
constexpr std::uint32_t kCountdown = 0xEC;
constexpr std::uint32_t kRace = 0x11C;
constexpr std::uint32_t kComputerDriver = 0x134;
constexpr std::uint32_t kRunComputerDriver = 0x14C;
constexpr std::uint32_t kDriving = 0x158;
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kRecordSlot = 16;
}  // namespace inner_step_blocks

namespace player_tick {

// Starts `effect` unless the slot field already holds one; the level only for a started sound.
void start_sound(RecordedRoutine& r, std::uint32_t field, std::int32_t effect, std::int32_t level, std::uint32_t skip,
                 unsigned slot_reg, unsigned record_reg) {
    using namespace inner_step_blocks;
    const Gpr slot = r.gpr(slot_reg);
    const Gpr none = r.li(reg::at, kNoSound);
    if (r.branch(slot.u32() != none.u32(), skip, [&] { r.li(reg::a0, effect); })) {
        return;
    }
    r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
           [&] { r.li(reg::a1, kRestartSound); });
    const Gpr record = r.lw(record_reg, kRecordSlot, r.gpr(reg::sp));
    const Gpr started = r.gpr(reg::v0);
    r.sw(started, static_cast<std::int32_t>(field), record);
    const Gpr failed = r.li(reg::at, kNoSound);
    if (r.branch(started.u32() == failed.u32(), skip, [&] { r.let(reg::a0, moved(started)); })) {
        return;
    }
    r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, CallFlag::dropped, [&] {
        if (level == 0) {
            r.let(reg::a1, moved(r.gpr(reg::zero)));
        } else {
            r.li(reg::a1, level);
        }
    });
}

}  // namespace player_tick

void velm_s21_mini_801C8AB4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace inner_step_blocks;
    const std::uint32_t routine = fn::velm_s21_mini_801C8AB4;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::a0, 24);
    r.save(reg::a1, 28);
    const Gpr n = r.gpr(reg::a0);
    const Gpr body = r.gpr(reg::a1);
    const Gpr record = player_record_of(r, reg::v0, n);
    r.sw(record, kRecordSlot, sp);

    // The contact passes move the body from where it starts the tick.
    constexpr std::uint32_t kBodyX = s0::velm_object_record::kWorldPosition;
    for (unsigned axis = 0; axis < 3; ++axis) {
        const Single coordinate = r.lwc1(4 + 2 * axis, static_cast<std::int32_t>(kBodyX + 4 * axis), body);
        r.swc1(coordinate, static_cast<std::int32_t>(P::kPrevX + 4 * axis), record);
    }
    r.sw(zero, P::kThrustX, record);
    r.sw(zero, P::kThrustZ, record);
    r.sw(zero, P::kSlideX, record);
    r.sw(zero, P::kSlideZ, record);

    const Gpr phase = r.lh(reg::t8, kPhase);
    const std::uint32_t index = phase.u32();
    const Gpr in_table = r.unreported_result(reg::at, index < kPhasesInTable ? 1 : 0);
    if (!r.branch(in_table.u32() == 0, kDriving, [&] { r.let(reg::t9, phase << 2); })) {
        Gpr entry = r.lui(reg::at, mips::high(kPhaseJumps));
        entry = entry + r.gpr(reg::t9);
        r.lw(reg::t9, mips::low(kPhaseJumps), entry);
        // jr t9: the table's targets are compiled in.
        if (index >= kPhasesInTable) {
            switch_error("velm_s21_mini_801C8AB4", routine, kPhaseJumps);
        }
        const std::uint32_t targets[kPhasesInTable] = {kSetUpWait,      kCountdown,      kRace,
                                                       kComputerDriver, kComputerDriver, kComputerDriver};
        r.branch(true, targets[index], [&] { r.lw(reg::t0, P::kEngineSound, record); });

        if (index == kPhaseSetUpWait) {
            start_sound(r, P::kEngineSound, kEngineEffect, kEngineLevel, kStartSkid, reg::t0, reg::t1);
            arrive(r, routine, kStartSkid);
            const Gpr again = r.lw(reg::t2, kRecordSlot, sp);
            r.lw(reg::t3, P::kSkidSound, again);
            start_sound(r, P::kSkidSound, kSkidEffect, 0, kCountdown, reg::t3, reg::t4);
        }
        if (index <= kPhaseCountdown) {
            // Through the countdown every racer holds B with the stick centred.
            arrive(r, routine, kCountdown);
            const Gpr player = r.lw(reg::a0, 24, sp);
            Gpr held_entry = r.lui(reg::t5, mips::high(s0::kPadHeld));
            held_entry = held_entry + r.let(reg::t6, player << 1);
            const Gpr held = r.lhu(reg::t7, mips::low(s0::kPadHeld), held_entry);
            const Gpr b = r.li(reg::t9, osemu::kContButtonB);
            r.sh(r.let(reg::t8, held | b), mips::low(s0::kPadHeld), held_entry);
            Gpr stick_entry = r.lui(reg::t0, mips::high(s0::kPadStickX));
            stick_entry = stick_entry + player;
            r.jump(kDriving, [&] { r.sb(zero, mips::low(s0::kPadStickX), stick_entry); });
        } else {
            if (index == kPhaseRace) {
                arrive(r, routine, kRace);
                const Gpr clock = r.lhu(reg::t1, kRaceClock);
                const bool running = r.branch_likely(clock.u32() != 0, kComputerDriver + 4,
                                                     [&] { r.lh(reg::t4, P::kComputer, record); });
                if (!running) {
                    // The race's first tick lets go of the countdown's brake.
                    r.sw(zero, P::kBrakeSq, record);
                    r.sw(zero, P::kBrake, record);
                }
            }
            if (r.address() == routine + kComputerDriver || index != kPhaseRace) {
                arrive(r, routine, kComputerDriver);
                r.lh(reg::t4, P::kComputer, record);
            }
            const Gpr computer = r.gpr(reg::t4);
            const Gpr one = r.li(reg::at, kComputerDriven);
            const bool driven =
                r.branch(computer.u32() == one.u32(), kRunComputerDriver, [&] { r.lh(reg::t5, P::kPlace, record); });
            // A human with a final place is driven home by the computer.
            if (driven || !r.branch(r.gpr(reg::t5).u32() == 0, kDriving)) {
                arrive(r, routine, kRunComputerDriver);
                r.lw(reg::a0, 24, sp);
                r.jal_at(fn::velm_s21_cpu_drive, [&] { r.lw(reg::a1, 28, sp); });
                r.call_hook(fn::velm_s21_cpu_drive, CallFlag::kept);
            }
        }
    }

    arrive(r, routine, kDriving);
    call_with_player(r, fn::velm_s21_mini_801C7170, velm_s21_mini_801C7170);
    call_with_player(r, fn::velm_s21_player_brake, velm_s21_player_brake);
    call_with_player(r, fn::velm_s21_player_slide, velm_s21_player_slide);
    call_with_player(r, fn::velm_s21_stick_shape, velm_s21_stick_shape);
    call_with_player(r, fn::velm_s21_player_steer, velm_s21_player_steer);
    r.lw(reg::a0, 28, sp);
    r.let(reg::a1, moved(zero));
    r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped,
           [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimFrames)); });
    r.lw(reg::a0, 28, sp);
    r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step, CallFlag::dropped,
           [&] { r.li(reg::a1, kSpritePart); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace outer_step_blocks {
constexpr std::uint32_t kQuietSkid = 0xD8;
constexpr std::uint32_t kSetSkidLevel = 0xDC;
constexpr std::uint32_t kOffRoad = 0xEC;
constexpr std::uint32_t kPose = 0xF8;
constexpr std::uint32_t kNotFullRight = 0x14C;
constexpr std::uint32_t kApproach = 0x178;
constexpr std::uint32_t kNotGentleRight = 0x18C;
constexpr std::uint32_t kGentleLeft = 0x1A0;
constexpr std::uint32_t kTarget = 0x1A8;
constexpr std::uint32_t kNotAbove = 0x1CC;
constexpr std::uint32_t kOnTarget = 0x1E4;
constexpr std::uint32_t kStorePose = 0x1E8;
constexpr std::uint32_t kConverted = 0x214;
constexpr std::uint32_t kDone = 0x25C;
constexpr std::int32_t kFrame = 40;
constexpr std::int32_t kValueSlot = 20;
}  // namespace outer_step_blocks

namespace player_tick {

// The section's routine `callee` with a0 = n (s2) and a1 = the body (s1) in the delay slot.
void call_on_body(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.let(reg::a0, moved(r.gpr(reg::s2)));
    r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
}

// The body's part-0 animation routine `callee` with a0 = the body, a1 = 0 in the delay slot.
void call_on_pose(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.let(reg::a0, moved(r.gpr(reg::s1)));
    r.call(callee, function, CallFlag::dropped, [&] { r.let(reg::a1, moved(r.gpr(reg::zero))); });
}

Single pose_step(RecordedRoutine& r, unsigned f) {
    r.lui(reg::at, std::bit_cast<std::uint32_t>(kPoseStep));
    return r.mtc1(r.gpr(reg::at), f);
}

// Dust on the road while the turn gap is wide, the skid heard while it is wider; off the road the
// car sinks into the ground on every tick.
void effects(RecordedRoutine& r, const Gpr& record) {
    using namespace outer_step_blocks;
    const std::uint32_t routine = fn::velm_s21_player_tick;
    const Gpr surface = r.lw(reg::t1, P::kSurface, record);
    const Gpr road = r.lui(reg::at, velm_s21_road_surface);
    if (r.branch(surface.u32() != road.u32(), kOffRoad)) {
        call_on_body(r, fn::velm_s21_sinking_effect_spawn, velm_s21_sinking_effect_spawn);
        return;
    }
    call_on_body(r, fn::velm_s21_turn_gap, velm_s21_turn_gap);
    const Single dust_gap = r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(kDustGap)), 8);
    const Gpr sp = r.gpr(reg::sp);
    const bool dusty = dust_gap.value() < r.single(0).value();
    if (r.branch(!dusty, kPose, [&] { r.swc1(r.single(0), kValueSlot, sp); })) {
        return;
    }
    call_on_body(r, fn::velm_s21_rising_effect_spawn, velm_s21_rising_effect_spawn);
    const Gpr skid = r.lw(reg::t2, P::kSkidSound, record);
    const Gpr none = r.li(reg::at, kNoSound);
    if (r.branch(skid.u32() == none.u32(), kPose)) {
        return;
    }
    const Single gap = r.lwc1(10, kValueSlot, sp);
    const Single skid_gap = r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(kSkidGap)), 16);
    if (!r.branch(!(skid_gap.value() < gap.value()), kQuietSkid, [&] { r.let(reg::a0, moved(skid)); })) {
        r.jump(kSetSkidLevel, [&] { r.li(reg::a1, kSkidHeard); });
    } else {
        r.let(reg::a1, moved(r.gpr(reg::zero)));
    }
    arrive(r, routine, kSetSkidLevel);
    r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, CallFlag::dropped);
    r.jump(kPose);
}

// The pose target of a stick inside the full-steer range: a factor of the animation's length.
std::uint32_t pose_factor(std::int32_t stick) {
    if (stick > 0) {
        return kGentleRightPose;
    }
    return stick == 0 ? kStraightPose : kGentleLeftPose;
}

// Steps the pose time in f12 toward the stick's pose; f0 holds the animation's length.
void steer_pose(RecordedRoutine& r) {
    using namespace outer_step_blocks;
    const std::uint32_t routine = fn::velm_s21_player_tick;
    const Gpr player = r.gpr(reg::s2);
    Gpr entry = r.lui(reg::t3, mips::high(s0::kPadStickX));
    entry = entry + player;
    const Gpr stick = r.lb(reg::t3, mips::low(s0::kPadStickX), entry);
    const std::int32_t sx = stick.s32();
    Single t = r.single(12);
    const Single length = r.single(0);
    r.unreported_result(reg::at, sx < kFullSteer ? 1 : 0);
    if (!r.branch(sx < kFullSteer, kNotFullRight)) {
        t = t + pose_step(r, 14);
        if (!r.branch(!(length.value() <= t.value()), kStorePose)) {
            r.jump(kStorePose, [&] { r.let(12, moved(length)); });
        }
        return;
    }
    r.unreported_result(reg::at, sx < -(kFullSteer - 1) ? 1 : 0);
    if (!r.branch(sx >= -(kFullSteer - 1), kApproach)) {
        t = t - pose_step(r, 14);
        const Single frame_zero = r.mtc1(r.gpr(reg::zero), 16);
        if (!r.branch(!(t.value() <= 0.0f), kStorePose)) {
            r.jump(kStorePose, [&] { r.let(12, moved(frame_zero)); });
        }
        return;
    }
    const std::uint32_t factor = pose_factor(sx);
    if (!r.branch(sx <= 0, kNotGentleRight)) {
        r.lui(reg::at, mips::high(factor));
        r.jump(kTarget, [&] { r.ldc1(18, mips::low(factor), r.gpr(reg::at)); });
    } else if (!r.branch(sx != 0, kGentleLeft)) {
        r.lui(reg::at, mips::high(factor));
        r.jump(kTarget, [&] { r.ldc1(18, mips::low(factor), r.gpr(reg::at)); });
    } else {
        r.ldc1(18, factor);
    }
    arrive(r, routine, kTarget);
    const Double wide_length = r.let(4, to_double(length));
    const Double target = r.let(6, wide_length * r.dbl(18));
    const Double wide_t = r.let(8, to_double(t));
    // The step never shrinks near the target, so the pose may swing about it.
    if (!r.branch(!(target.value() < wide_t.value()), kNotAbove)) {
        const Single step = pose_step(r, 10);
        r.jump(kStorePose, [&] { t = t - step; });
    } else if (!r.branch(!(wide_t.value() < target.value()), kOnTarget)) {
        const Single step = pose_step(r, 10);
        r.jump(kStorePose, [&] { t = t + step; });
    } else {
        r.let(12, to_single(target));
    }
}

}  // namespace player_tick

void velm_s21_player_tick(std::uint8_t* rdram, guest_context* ctx) {
    using namespace outer_step_blocks;
    const std::uint32_t routine = fn::velm_s21_player_tick;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s2, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr k = r.gpr(reg::a0);
    r.let(reg::s2, k - 1);
    // The body: object slot k, 204 k = ((2k + k) 16 + 3k) 4 bytes into the object table.
    Gpr triple = r.let(reg::t7, k << 1);
    triple = triple + k;
    Gpr offset = r.let(reg::t6, triple << 4);
    offset = offset + triple;
    offset = offset << 2;
    const Gpr objects = address_of(r, reg::t8, s0::objects::kArray);
    r.let(reg::s1, offset + objects);
    const Gpr record = player_record_of(r, reg::s0, k, kPlayersByNumber, reg::t9, reg::t0);
    call_on_body(r, fn::velm_s21_mini_801C8AB4, velm_s21_mini_801C8AB4);

    const Single drive = r.lwc1(4, P::kDrive, record);
    const Single stopped = r.mtc1(r.gpr(reg::zero), 6);
    if (!r.branch(!(stopped.value() < drive.value()), kPose)) {
        effects(r, record);
    }

    arrive(r, routine, kPose);
    call_on_pose(r, s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time);
    r.swc1(r.single(0), kValueSlot, sp);
    call_on_pose(r, s0::fn::velm_object_part_get_anim_length, velm_object_part_get_anim_length);
    r.lwc1(12, kValueSlot, sp);
    steer_pose(r);

    // The pose shows whole even frames; the time goes back as an unsigned number.
    arrive(r, routine, kStorePose);
    const FloatWord whole = r.let(16, truncated(r.single(12)));
    const Gpr frames = r.mfc1(reg::t4, whole);
    const Gpr halves = r.let(reg::t5, frames >> 1);
    const Gpr even = r.let(reg::t6, halves << 1);
    const FloatWord word = r.mtc1_word(even, 18);
    Double time = r.let(4, to_double(word));
    if (!r.branch(even.s32() >= 0, kConverted)) {
        time = time + r.ldc1(6, kUnsignedWord);
    }
    arrive(r, routine, kConverted);
    const Single narrow = r.let(8, to_single(time));
    r.mfc1(reg::a2, narrow);
    call_on_pose(r, s0::fn::velm_object_part_set_anim_time, velm_object_part_set_anim_time);

    const Gpr engine = r.lw(reg::t7, P::kEngineSound, record);
    const Gpr none = r.li(reg::at, kNoSound);
    if (!r.branch(engine.u32() == none.u32(), kDone)) {
        const Single drive_sq = r.lwc1(10, P::kDriveSq, record);
        const Double factor = r.ldc1(16, kEnginePitch);
        const Double wide = r.let(18, to_double(drive_sq));
        const Double pitch = r.let(4, wide * factor);
        r.mfc1(reg::a1, r.let(6, to_single(pitch)));
        r.call(s0::fn::velm_sound_set_channel_float_param, velm_sound_set_channel_float_param, CallFlag::dropped,
               [&] { r.let(reg::a0, moved(engine)); });
    }
    arrive(r, routine, kDone);
    r.reload(reg::ra, 36);
    r.reload(reg::s2, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ret([&] { r.release(kFrame); });
}
