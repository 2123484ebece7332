// The computer players, recorded (recording_steps.h). A computer plays through a human's inputs:
// the stick pair steers toward the heading it wants, and the throw request stands for the button.
// Every random choice draws from the game's one generator, so the draws keep the game's order.
#include "game/section28/computer_players.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section28/addresses.h"
#include "recording_steps.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_cpu {

using game::recording::Double;
using game::recording::FloatWord;

// The player state's fields of the computer.
constexpr std::int32_t kStickX = 0x04;
constexpr std::int32_t kStickY = 0x08;
constexpr std::int32_t kStrength = 0x0C;
constexpr std::int32_t kKnockedOut = 0x12;
constexpr std::int32_t kComputer = 0x18;
constexpr std::int32_t kFleeHold = 0x1C;
constexpr std::int32_t kThrowRequest = 0x20;
constexpr std::int32_t kDesiredHeading = 0x24;
constexpr std::int32_t kDesiredLength = 0x28;
constexpr std::int32_t kThrowCount = 0x2C;
constexpr std::int32_t kPlayerStateSize = static_cast<std::int32_t>(velm_s28_player_state::kSize);
constexpr std::int32_t kPlayerStatesSize = kPlayerStateSize * static_cast<std::int32_t>(kPlayerCount);

// The object record: the drawing place, the yaw, the motion place.
using s0::velm_object_record;
constexpr std::int32_t kRecordSize = 204;
constexpr std::int32_t kDrawX = 0x00;
constexpr std::int32_t kDrawZ = 0x08;
constexpr std::int32_t kYaw = 0x10;
constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(velm_object_record::kWork);
constexpr std::int32_t kX = static_cast<std::int32_t>(velm_object_record::kWorldPosition);
constexpr std::int32_t kZ = kX + 8;

// The work block: the actor's and a flying object's.
constexpr std::int32_t kSpeed = 0x00;
constexpr std::int32_t kHeading = 0x04;
constexpr std::int32_t kKind = 0x20;
constexpr std::int32_t kAction = 0x4C;
constexpr std::int32_t kHitPoints = static_cast<std::int32_t>(velm_s28_object_work::kHitPoints);
constexpr std::int32_t kOwner = 0xDB;
constexpr std::int32_t kThrowing = 2;
constexpr std::int32_t kBlast = 1;
// Bombs and blasts; shadows and anything above are no threat.
constexpr std::int32_t kThreatKinds = 2;
constexpr std::int32_t kLive = 1;

// The section's degree-to-radian factors of the stick and of the wander probe.
constexpr std::uint32_t kStickRadians = 0x801C87E8;
constexpr std::uint32_t kProbeRadians = 0x801C8798;

constexpr float kWalkLength = 20.0f;
constexpr float kDodgeLength = 120.0f;
constexpr std::int32_t kDodgeHold = 10;
constexpr float kWanderTurn = 30.0f;
constexpr float kProbeReach = 20.0f;
constexpr float kBandInner = 74.0f;
constexpr float kBandOuter = 301.0f;
constexpr std::int32_t kWanderDirections = 8;
// The wander search ends at the first direction whose probe stays on the platform, which from
// inside the band is always found; from outside it the heading of the last of this many probes
// stands, so that an actor a mod puts off its platform cannot hang the tick.
constexpr std::int32_t kWanderProbes = 256;
constexpr float kBlastAlarm = 100.0f;
constexpr float kBombAlarm = 200.0f;
constexpr float kSideStep = 90.0f;
constexpr std::int32_t kTargetDraws = 100;

// The two throws as the launch makes them: ground step, rise, gravity; the band lies beyond.
constexpr float kStrongStep = 30.0f;
constexpr float kStrongRise = 35.0f;
constexpr float kWeakStep = 20.0f;
constexpr float kWeakRise = 25.0f;
constexpr float kThrowGravity = 4.0f;
constexpr float kBandNear = 100.0f;
constexpr float kBandFar = 130.0f;
constexpr float kFallLimit = -50.0f;
constexpr std::int32_t kReachSteps = 1001;

// A call of section 0's library, through its address.
template <typename Delay>
void library_call(RecordedRoutine& r, std::uint32_t callee, Delay&& delay) {
    r.call(callee, get_function(callee), CallFlag::dropped, delay);
}

// The low 16 bits of a, signed, into rt (through t6).
Gpr low_half(RecordedRoutine& r, unsigned rt, const Gpr& a) {
    const Gpr raised = r.let(reg::t6, a << 16);
    return r.let(rt, raised >> 16);
}

// An integer number of degrees in `degrees` times the probe's factor, into f12 through the
// delay slot of the library call.
void probe_radians(RecordedRoutine& r, const Gpr& degrees, unsigned word, unsigned single, unsigned factor,
                   unsigned wide, unsigned product) {
    const FloatWord as_word = r.mtc1_word(degrees, word);
    const Single as_single = r.let(single, to_single(as_word));
    const Double k = r.ldc1(factor, kProbeRadians);
    const Double widened = r.let(wide, to_double(as_single));
    r.let(product, widened * k);
}

}  // namespace section28_cpu

void velm_s28_no_human_in_play(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_no_human_in_play;
    constexpr std::uint32_t kLoop = 0x0C;
    constexpr std::uint32_t kNext = 0x28;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr state = address_of(r, reg::v1, kPlayerStates);
    const Gpr end = r.let(reg::a1, state + kPlayerStatesSize);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kLoop);
        const Gpr out = r.lh(reg::t6, kKnockedOut, state);
        Gpr computer = r.gpr(reg::t7);
        bool next = r.branch(out.u32() != 0, kNext, [&] { r.lh(reg::t7, kComputer, state); });
        if (!next) {
            next = r.branch(computer.u32() != 0, kNext);
            if (!next) {
                r.ret([&] { r.let(reg::v0, moved(zero)); });
                return;
            }
        }
        block(r, routine, kNext);
        r.let(reg::v1, state + kPlayerStateSize);
        r.branch(state.u32() != end.u32(), kLoop);
    }
    r.ret([&] { r.li(reg::v0, 1); });
}

void velm_s28_two_cpus_in_play(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_two_cpus_in_play;
    constexpr std::uint32_t kLoop = 0x10;
    constexpr std::uint32_t kNext = 0x28;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr state = address_of(r, reg::v1, kPlayerStates);
    const Gpr end = r.let(reg::a1, state + kPlayerStatesSize);
    const Gpr count = r.let(reg::a0, moved(r.gpr(reg::zero)));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kLoop);
        const Gpr computer = r.lh(reg::t6, kComputer, state);
        const Gpr out = r.gpr(reg::t7);
        if (!r.branch(computer.u32() == 0, kNext, [&] { r.lh(reg::t7, kKnockedOut, state); })) {
            if (!r.branch(out.u32() != 0, kNext)) {
                r.let(reg::a0, count + 1);
            }
        }
        block(r, routine, kNext);
        r.let(reg::v1, state + kPlayerStateSize);
        r.branch(state.u32() != end.u32(), kLoop);
    }
    const Gpr few = r.unreported_result(reg::v0, count.s32() < 2 ? 1u : 0u);  // slti v0, a0, 2
    r.ret([&] { r.unreported_result(reg::v0, few.u32() ^ 1u); });             // xori v0, v0, 1
}

// The heading from one object's place to another's.
void velm_s28_heading_to(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::int32_t kFrame = 24;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_heading_to);
    const Gpr from = r.gpr(reg::a0);
    const Gpr to = r.gpr(reg::a1);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Single to_x = r.lwc1(4, kX, to);
    const Single from_x = r.lwc1(6, kX, from);
    const Single to_z = r.lwc1(8, kZ, to);
    const Single from_z = r.lwc1(10, kZ, from);
    r.let(12, to_x - from_x);
    library_call(r, s0::fn::velm_atan2_deg360, [&] { r.let(14, to_z - from_z); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// Closer than the radius, on the ground.
void velm_s28_within_range(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_within_range;
    constexpr std::uint32_t kNo = 0x3C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr a = r.gpr(reg::a0);
    const Gpr b = r.gpr(reg::a1);
    const Single ax = r.lwc1(4, kX, a);
    const Single bx = r.lwc1(6, kX, b);
    const Single az = r.lwc1(8, kZ, a);
    const Single bz = r.lwc1(10, kZ, b);
    const Single dx = r.let(0, ax - bx);
    const Single dz = r.let(2, az - bz);
    const Single radius = r.mtc1(r.gpr(reg::a2), 12);
    const Single xx = r.let(16, dx * dx);
    const Single zz = r.let(18, dz * dz);
    const Single limit = r.let(14, radius * radius);
    const Single square = r.let(4, xx + zz);
    r.nop();  // c.lt.s f4, f14
    if (!r.branch(!(square.value() < limit.value()), kNo, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); })) {
        r.li(reg::v0, 1);
    }
    block(r, routine, kNo);
    r.ret();
}

// How far a throw flies on level ground: whole ground steps until the height falls to 0.
void velm_s28_throw_reach(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_throw_reach;
    constexpr std::uint32_t kLoop = 0x20;
    constexpr std::uint32_t kAdd = 0x34;
    constexpr std::uint32_t kReturn = 0x54;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Single step = r.single(12);
    const Single gravity = r.mtc1(r.gpr(reg::a2), 2);
    const Single reach = r.mtc1(zero, 0);
    const Single height = r.mtc1(zero, 4);
    const Single nothing = r.mtc1(zero, 10);
    const Single speed = r.let(6, moved(r.single(14)));
    const Single limit = float_constant(r, 8, kFallLimit);
    const Gpr left = r.li(reg::v1, kReachSteps);
    for (;;) {
        block(r, routine, kLoop);
        r.let(6, speed - gravity);
        r.nop();  // c.lt.s f6, f8
        if (!r.branch(!(speed.value() < limit.value()), kAdd)) {
            r.let(6, moved(limit));
        }
        block(r, routine, kAdd);
        r.let(4, height + speed);
        r.nop();  // c.le.s f4, f10
        if (r.branch(height.value() <= nothing.value(), kReturn)) {
            break;
        }
        r.let(reg::v1, left - 1);
        if (!r.branch(left.u32() != 0, kLoop, [&] { r.let(0, reach + step); })) {
            r.mtc1(zero, 0);
            break;
        }
    }
    block(r, routine, kReturn);
    r.ret();
}

// The throw reaches the target: its distance lies in [reach + 100, reach + 130).
void velm_s28_in_throw_band(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_in_throw_band;
    constexpr std::uint32_t kWeak = 0x3C;
    constexpr std::uint32_t kReach = 0x50;
    constexpr std::uint32_t kReturn = 0xA0;
    constexpr std::int32_t kFrame = 40;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 16, sp);
    r.save(reg::ra, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr self = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr target = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const auto gravity_bits = static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(kThrowGravity));
    if (!r.branch(r.gpr(reg::a2).u32() == 0, kWeak)) {
        float_constant(r, 12, kStrongStep);
        float_constant(r, 14, kStrongRise);
        r.jump(kReach, [&] { r.lui(reg::a2, gravity_bits); });
    } else {
        float_constant(r, 12, kWeakStep);
        float_constant(r, 14, kWeakRise);
        r.lui(reg::a2, gravity_bits);
    }
    block(r, routine, kReach);
    r.call(fn::velm_s28_throw_reach, velm_s28_throw_reach, CallFlag::kept);
    const Single reach = r.let(20, moved(r.single(0)));
    const auto within = [&](float beyond, unsigned constant, unsigned radius) {
        const Single more = float_constant(r, constant, beyond);
        r.mfc1(reg::a2, r.let(radius, reach + more));
        r.let(reg::a0, moved(self));
        r.call(fn::velm_s28_within_range, velm_s28_within_range, CallFlag::kept,
               [&] { r.let(reg::a1, moved(target)); });
        return r.gpr(reg::v0).u32() != 0;
    };
    within(kBandFar, 4, 6);
    if (!r.branch(r.gpr(reg::v0).u32() == 0, kReturn)) {
        const bool near = within(kBandNear, 8, 10);
        r.unreported_result(reg::v0, near ? 0u : 1u);  // sltiu v0, v0, 1
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(kFrame); });
}

// A wander heading that keeps the actor on its platform: the actor's heading, or else random
// eighths of a turn from its yaw, until a probe 20 ahead stays inside the band.
void velm_s28_cpu_wander_heading(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_cpu_wander_heading;
    constexpr std::uint32_t kProbe = 0x30;
    constexpr std::uint32_t kPass = 0xE4;
    constexpr std::uint32_t kRetry = 0xF0;
    constexpr std::uint32_t kReturn = 0x140;
    constexpr std::int32_t kFrame = 48;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 16, sp);
    r.save(reg::ra, 36);
    r.save(reg::s2, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr work = r.lw(reg::t6, kWorkOffset, record);
    const Single heading = r.lwc1(4, kHeading, work);
    const Gpr degrees = r.mfc1(reg::s1, r.let(6, truncated(heading)));
    const Gpr probes_left = r.li(reg::s2, kWanderProbes);
    for (;;) {
        block(r, routine, kProbe);
        probe_radians(r, degrees, 8, 10, 16, 18, 4);
        library_call(r, s0::fn::velm_sinf, [&] { r.let(12, to_single(r.dbl(4))); });
        const Single reach_x = float_constant(r, 6, kProbeReach);
        const Single x = r.lwc1(8, kX, record);
        const Single ahead_x = r.let(10, reach_x * r.single(0));
        const Single px = r.let(20, x + ahead_x);
        probe_radians(r, degrees, 4, 6, 16, 18, 8);
        library_call(r, s0::fn::velm_cosf, [&] { r.let(12, to_single(r.dbl(8))); });
        const Single reach_z = float_constant(r, 10, kProbeReach);
        const Single z = r.lwc1(4, kZ, record);
        const Single ahead_z = r.let(6, reach_z * r.single(0));
        const Single pz = r.let(2, z + ahead_z);
        const Single ax = r.let(8, absolute(px));
        const Single inner = float_constant(r, 10, kBandInner);
        r.nop();  // c.le.s f10, f8
        bool fails = r.branch(!(inner.value() <= ax.value()), kRetry);
        if (!fails) {
            const Single outer = float_constant(r, 16, kBandOuter);
            r.nop();  // c.le.s f8, f16
            fails = r.branch(!(ax.value() <= outer.value()), kRetry);
            if (!fails) {
                const Single az = r.let(18, absolute(pz));
                r.nop();  // c.le.s f10, f18
                fails = r.branch(!(inner.value() <= az.value()), kRetry);
                if (!fails) {
                    r.nop();  // c.le.s f18, f16
                    fails = r.branch(!(az.value() <= outer.value()), kRetry);
                }
            }
        }
        if (fails) {
            block(r, routine, kRetry);
            r.let(reg::s2, probes_left - 1);
            fails = !r.branch(probes_left.u32() == 0, kPass);
        }
        if (!fails) {
            block(r, routine, kPass);
            const FloatWord whole = r.mtc1_word(degrees, 4);
            r.jump(kReturn, [&] { r.let(0, to_single(whole)); });
            break;
        }
        r.call(s0::fn::velm_random_below, get_function(s0::fn::velm_random_below), CallFlag::dropped,
               [&] { r.li(reg::a0, kWanderDirections); });
        const Single yaw = r.lwc1(4, kYaw, record);
        const Gpr yaw_degrees = r.mfc1(reg::t7, r.let(6, truncated(yaw)));
        const FloatWord yaw_word = r.mtc1_word(yaw_degrees, 8);
        r.let(12, to_single(yaw_word));
        const Gpr k = r.gpr(reg::v0);
        const Gpr sixteen_k = r.let(reg::t8, k << 4);
        const Gpr fifteen_k = r.unreported_result(reg::t0, sixteen_k.u32() - k.u32());  // subu t0, t8, v0
        const Gpr thirty_k = r.let(reg::t9, fifteen_k << 1);
        const Gpr turn = r.let(reg::t9, thirty_k + fifteen_k);
        const FloatWord turn_word = r.mtc1_word(turn, 10);
        library_call(r, s0::fn::velm_angle_add_wrap360, [&] { r.let(14, to_single(turn_word)); });
        const FloatWord next = r.let(16, truncated(r.single(0)));
        r.jump(kProbe, [&] { r.mfc1(reg::s1, next); });
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 36);
    r.reload(reg::s2, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(kFrame); });
}

// Flees a foreign blast close by, and, when alert, side-steps or runs from a foreign bomb.
void velm_s28_cpu_dodge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_cpu_dodge;
    constexpr std::uint32_t kLoop = 0x54;
    constexpr std::uint32_t kRoot = 0xBC;
    constexpr std::uint32_t kBomb = 0xF8;
    constexpr std::uint32_t kTurn = 0x150;
    constexpr std::uint32_t kLength = 0x15C;
    constexpr std::uint32_t kNext = 0x170;
    constexpr std::uint32_t kNone = 0x17C;
    constexpr std::uint32_t kReturn = 0x180;
    constexpr std::int32_t kFrame = 64;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 16, sp);
    r.sdc1(r.dbl(22), 24, sp);
    r.save(reg::ra, 56);
    r.save(reg::s5, 52);
    r.save(reg::s4, 48);
    r.save(reg::s3, 44);
    r.save(reg::s2, 40);
    r.save(reg::s1, 36);
    r.save(reg::s0, 32);
    const Gpr state = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr player = low_half(r, reg::s2, r.gpr(reg::a3));
    library_call(r, s0::fn::velm_random_below, [&] { r.li(reg::a0, 2); });
    const Gpr alert = r.unreported_result(reg::s5, r.gpr(reg::v0).u32() == 0 ? 1u : 0u);  // sltiu s5, v0, 1
    const std::uint32_t first = s0::objects::kArray + static_cast<std::uint32_t>(kRecordSize) * kFirstFlyingRecord;
    const Gpr object = address_of(r, reg::s3, first);
    const Gpr end = address_of(
        r, reg::s4, first + static_cast<std::uint32_t>(kRecordSize) * (kLastFlyingRecord + 1 - kFirstFlyingRecord));
    const Single dx = r.single(20);
    const Single dz = r.single(22);
    const auto away = [&] {  // the heading from the object to the actor
        r.let(12, moved(dx));
        library_call(r, s0::fn::velm_atan2_deg360, [&] { r.let(14, moved(dz)); });
    };
    bool dodged = false;
    for (std::uint32_t k = kFirstFlyingRecord; k <= kLastFlyingRecord; ++k) {
        block(r, routine, kLoop);
        const Gpr live = r.lw(reg::t7, kStateOffset, object);
        const Gpr one = r.li(reg::at, kLive);
        bool skip = r.branch(live.u32() != one.u32(), kNext);
        if (!skip) {
            const Gpr work = r.lw(reg::t8, kWorkOffset, object);
            const Gpr owner = r.lb(reg::t9, kOwner, work);
            const Gpr kind = r.gpr(reg::t0);
            skip = r.branch(owner.u32() == player.u32(), kNext, [&] { r.lhu(reg::t0, kKind, work); });
            if (!skip) {
                const Gpr threat = r.unreported_result(reg::at, kind.u32() < kThreatKinds ? 1u : 0u);  // sltiu
                skip = r.branch(threat.u32() == 0, kNext);
            }
        }
        if (!skip) {
            const Single ax = r.lwc1(4, kDrawX, actor);
            const Single ox = r.lwc1(6, kDrawX, object);
            const Single az = r.lwc1(8, kDrawZ, actor);
            const Single oz = r.lwc1(10, kDrawZ, object);
            r.let(20, ax - ox);
            r.let(22, az - oz);
            const Single xx = r.let(16, dx * dx);
            const Single zz = r.let(18, dz * dz);
            const Single square = r.let(12, xx + zz);
            const Single d = r.let(0, square_root(square));
            r.nop();  // c.eq.s f0, f0
            // The library's root stands in only where the instruction gave none.
            if (!r.branch(!std::isnan(d.value()), kRoot)) {
                r.jal_at(s0::fn::velm_sqrtf, [] {});
            }
            block(r, routine, kRoot);
            r.call_hook(s0::fn::velm_sqrtf, CallFlag::dropped);
            const Gpr work = r.lw(reg::t1, kWorkOffset, object);
            const Gpr kind = r.lh(reg::t2, kKind, work);
            const Gpr blast = r.li(reg::t3, kBlast);
            if (!r.branch(kind.u32() != blast.u32(), kBomb)) {
                const Single alarm = float_constant(r, 4, kBlastAlarm);
                r.nop();  // c.lt.s f0, f4
                if (!r.branch(!(d.value() < alarm.value()), kNext)) {
                    away();
                    r.jump(kNone, [&] { r.swc1(r.single(0), kDesiredHeading, state); });
                    break;
                }
            } else {
                block(r, routine, kBomb);
                if (!r.branch(alert.u32() == 0, kNext)) {
                    const Single alarm = float_constant(r, 6, kBombAlarm);
                    r.nop();  // c.lt.s f0, f6
                    if (!r.branch(!(d.value() < alarm.value()), kNext)) {
                        away();
                        r.swc1(r.single(0), kDesiredHeading, state);
                        library_call(r, s0::fn::velm_random_below, [&] { r.li(reg::a0, 2); });
                        if (!r.branch(r.gpr(reg::v0).u32() == 0, kLength)) {
                            library_call(r, s0::fn::velm_random_below, [&] { r.li(reg::a0, 2); });
                            const auto step_bits = [](float step) {
                                return static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(step));
                            };
                            r.lui(reg::at, step_bits(kSideStep));
                            if (!r.branch(r.gpr(reg::v0).u32() != 0, kTurn, [&] { r.mtc1(r.gpr(reg::at), 14); })) {
                                r.lui(reg::at, step_bits(-kSideStep));
                                r.mtc1(r.gpr(reg::at), 14);
                            }
                            block(r, routine, kTurn);
                            library_call(r, s0::fn::velm_angle_add_wrap360,
                                         [&] { r.lwc1(12, kDesiredHeading, state); });
                            r.swc1(r.single(0), kDesiredHeading, state);
                        }
                        block(r, routine, kLength);
                        r.swc1(float_constant(r, 4, kDodgeLength), kDesiredLength, state);
                        r.jump(kReturn, [&] { r.li(reg::v0, 1); });
                        dodged = true;
                        break;
                    }
                }
            }
        }
        block(r, routine, kNext);
        r.let(reg::s3, object + kRecordSize);
        r.branch(object.u32() != end.u32(), kLoop);
    }
    if (!dodged) {
        block(r, routine, kNone);
        r.let(reg::v0, moved(r.gpr(reg::zero)));
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 56);
    r.reload(reg::s5, 52);
    r.reload(reg::s4, 48);
    r.reload(reg::s3, 44);
    r.reload(reg::s2, 40);
    r.reload(reg::s1, 36);
    r.reload(reg::s0, 32);
    r.ldc1(22, 24, sp);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(kFrame); });
}

// Draws players until one is a fitting target within one throw's band, at most 100 draws: then
// the computer faces it and asks for that throw.
void velm_s28_cpu_pick_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_cpu_pick_target;
    constexpr std::uint32_t kDraw = 0x3C;
    constexpr std::uint32_t kCountZero = 0xC4;
    constexpr std::uint32_t kBand = 0xE0;
    constexpr std::uint32_t kAccept = 0x110;
    constexpr std::uint32_t kReject = 0x134;
    constexpr std::uint32_t kReturn = 0x144;
    constexpr std::int32_t kFrame = 48;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 44);
    r.save(reg::s6, 40);
    r.save(reg::s5, 36);
    r.save(reg::s4, 32);
    r.save(reg::s3, 28);
    r.save(reg::s2, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    const Gpr state = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr self = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr player = low_half(r, reg::s2, r.gpr(reg::a3));
    // A call whose answer the choice never reads, kept for its place in the stream.
    r.call(fn::velm_s28_no_human_in_play, velm_s28_no_human_in_play, CallFlag::dropped,
           [&] { r.li(reg::s3, kTargetDraws); });
    const Gpr draws_left = r.gpr(reg::s3);
    const Gpr candidate = r.gpr(reg::s5);
    const Gpr strength = r.gpr(reg::s6);
    for (;;) {
        block(r, routine, kDraw);
        library_call(r, s0::fn::velm_random_below, [&] { r.li(reg::a0, static_cast<std::int32_t>(kPlayerCount)); });
        const Gpr k = low_half(r, reg::s4, r.gpr(reg::v0));
        bool reject = r.branch(k.u32() == player.u32(), kReject);
        if (!reject) {
            const Gpr size = r.li(reg::at, kRecordSize);
            const std::uint32_t product = k.u32() * size.u32();
            r.unreported([] {});  // multu s4, at
            const Gpr high = r.lui(reg::t8, mips::high(s0::objects::kArray));
            const Gpr offset = r.unreported_result(reg::t9, product);  // mflo
            const Gpr sum = r.let(reg::s5, high + offset);
            r.let(reg::s5, sum + mips::low(s0::objects::kArray));
            const Gpr work = r.lw(reg::t0, kWorkOffset, candidate);
            const Gpr hit_points = r.lh(reg::t1, kHitPoints, work);
            reject = r.branch(hit_points.u32() == 0, kReject);
        }
        if (!reject) {
            const Gpr sixteen = r.let(reg::t2, k << 4);
            const Gpr thirty_two = r.let(reg::t3, k << 5);
            const Gpr offset = r.let(reg::t2, sixteen + thirty_two);
            const Gpr high = r.lui(reg::t4, mips::high(kPlayerStates));
            const Gpr sum = r.let(reg::t4, high + offset);
            const Gpr their_state = r.let(reg::s6, sum + mips::low(kPlayerStates));
            const Gpr count = r.lw(reg::t5, kThrowCount, state);
            if (!r.branch(count.u32() == 0, kCountZero)) {
                // After its first throws a computer turns on the computers, while two are left.
                r.call(fn::velm_s28_two_cpus_in_play, velm_s28_two_cpus_in_play, CallFlag::dropped);
                if (!r.branch(r.gpr(reg::v0).u32() == 0, kBand)) {
                    const Gpr computer = r.lh(reg::t6, kComputer, their_state);
                    reject = r.branch(computer.u32() == 0, kReject);
                    if (!reject) {
                        r.jump(kBand);
                    }
                }
            } else {
                // Its first throws go at the humans, while one is in play.
                block(r, routine, kCountZero);
                r.call(fn::velm_s28_no_human_in_play, velm_s28_no_human_in_play, CallFlag::dropped);
                if (!r.branch(r.gpr(reg::v0).u32() != 0, kBand)) {
                    const Gpr computer = r.lh(reg::t7, kComputer, their_state);
                    reject = r.branch(computer.u32() != 0, kReject);
                }
            }
        }
        if (!reject) {
            block(r, routine, kBand);
            const auto in_band = [&](bool strong, const auto& delay) {
                r.let(reg::a0, moved(self));
                r.let(reg::a1, moved(candidate));
                r.call(fn::velm_s28_in_throw_band, velm_s28_in_throw_band, CallFlag::kept, [&] {
                    if (strong) {
                        r.li(reg::a2, 1);
                    } else {
                        r.let(reg::a2, moved(zero));
                    }
                });
                return r.branch(strong == (r.gpr(reg::v0).u32() != 0), strong ? kAccept : kReject, delay);
            };
            if (!in_band(true, [&] { r.li(reg::s6, 1); })) {
                reject = in_band(false, [&] { r.let(reg::s6, moved(zero)); });
            }
        }
        if (!reject) {
            block(r, routine, kAccept);
            r.let(reg::a0, moved(self));
            r.call(fn::velm_s28_heading_to, velm_s28_heading_to, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(candidate)); });
            r.swc1(r.single(0), kDesiredHeading, state);
            r.sw(r.li(reg::t8, 1), kThrowRequest, state);
            r.sw(strength, kStrength, state);
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
            break;
        }
        block(r, routine, kReject);
        r.let(reg::s3, draws_left - 1);
        if (!r.branch(draws_left.u32() != 0, kDraw)) {
            r.let(reg::v0, moved(zero));
            break;
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 44);
    r.reload(reg::s6, 40);
    r.reload(reg::s5, 36);
    r.reload(reg::s4, 32);
    r.reload(reg::s3, 28);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// One tick of a computer: on four ticks of five it looks for a target, on the fifth it picks a
// new wander heading; then it dodges (or holds a dodge), stands still while it throws, and sets
// the stick pair that steers toward its heading at the length it wants.
void velm_s28_cpu_think(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_cpu;
    constexpr std::uint32_t routine = fn::velm_s28_cpu_think;
    constexpr std::uint32_t kWanderStore = 0xC8;
    constexpr std::uint32_t kPick = 0xD4;
    constexpr std::uint32_t kTargetStore = 0xEC;
    constexpr std::uint32_t kStep2 = 0xF0;
    constexpr std::uint32_t kScan = 0x104;
    constexpr std::uint32_t kNoDodge = 0x138;
    constexpr std::uint32_t kStep3 = 0x154;
    constexpr std::uint32_t kStick = 0x164;
    constexpr std::uint32_t kStickXStore = 0x188;
    constexpr std::uint32_t kStickYStore = 0x1AC;
    constexpr std::int32_t kFrame = 48;
    constexpr StoreTag kSteerStore{3, 0};
    // Remainder by 5 as the compiler forms it: the high word of t times 0x66666667, halved.
    constexpr std::uint32_t kFifth = 0x66666667;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 16, sp);
    r.save(reg::ra, 40);
    r.save(reg::s3, 36);
    r.save(reg::s2, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr state = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr record = r.let(reg::s3, moved(r.gpr(reg::a1)));
    const Gpr work = r.let(reg::s1, moved(r.gpr(reg::a2)));
    const Gpr player = low_half(r, reg::s2, r.gpr(reg::a3));
    const Gpr timer = r.lh(reg::t7, kPhaseTimer);
    r.lui(reg::at, kFifth & 0xFFFF0000u);
    const Gpr fifth = r.unreported_result(reg::at, kFifth);  // ori
    const auto wide = static_cast<std::int64_t>(timer.s32()) * static_cast<std::int32_t>(fifth.u32());
    r.unreported([] {});                                                                    // mult t7, at
    const Gpr high = r.unreported_result(reg::t8, static_cast<std::uint32_t>(wide >> 32));  // mfhi
    const Gpr halved = r.let(reg::t8, high >> 1);
    const Gpr sign = r.let(reg::t9, timer >> 31);
    const Gpr quotient = r.unreported_result(reg::t8, halved.u32() - sign.u32());  // subu
    const Gpr four = r.let(reg::t9, quotient << 2);
    const Gpr five = r.let(reg::t9, four + quotient);
    const Gpr remainder = r.unreported_result(reg::t8, timer.u32() - five.u32());  // subu
    // From the step-2 join on, at holds 2, the throwing action, on every path.
    const auto two = [&] { r.li(reg::at, kThrowing); };
    if (!r.branch(remainder.u32() != 0, kPick)) {
        const Gpr action = r.lw(reg::t0, kAction, work);
        two();
        bool skip = r.branch(action.u32() == r.gpr(reg::at).u32(), kStep2);
        if (!skip) {
            const Gpr hold = r.lw(reg::t1, kFleeHold, state);
            skip = r.branch(hold.u32() != 0, kStep2);
        }
        if (!skip) {
            // A random turn whose result the wander heading replaces; only its draw lasts.
            library_call(r, s0::fn::velm_random_below, [&] { r.li(reg::a0, -2); });
            const FloatWord turns = r.mtc1_word(r.gpr(reg::v0), 4);
            const Single as_single = r.let(6, to_single(turns));
            const Single step = float_constant(r, 8, kWanderTurn);
            r.let(14, as_single * step);
            library_call(r, s0::fn::velm_angle_add_wrap360, [&] { r.lwc1(12, kDesiredHeading, state); });
            r.swc1(r.single(0), kDesiredHeading, state);
            r.let(reg::a0, moved(record));
            r.let(reg::a1, moved(state));
            r.call(fn::velm_s28_cpu_wander_heading, velm_s28_cpu_wander_heading, CallFlag::kept,
                   [&] { r.let(reg::a2, moved(player)); });
            pad_to(r, routine, kWanderStore);
            r.swc1(r.single(0), kDesiredHeading, state, kSteerStore);
            r.jump(kStep2, two);
        }
    } else {
        block(r, routine, kPick);
        r.call(fn::velm_s28_cpu_pick_target, velm_s28_cpu_pick_target, CallFlag::kept);
        if (!r.branch(r.gpr(reg::v0).u32() == 0, kStep2, two)) {
            const Single desired = r.lwc1(0, kDesiredHeading, state);
            r.nop();  // the load's delay before its use
            block(r, routine, kTargetStore);
            r.swc1(desired, kHeading, work, kSteerStore);
        }
    }
    block(r, routine, kStep2);
    const Gpr hold = r.lw(reg::t2, kFleeHold, state);
    const Gpr held = r.gpr(reg::t3);
    if (!r.branch(hold.s32() <= 0, kScan, [&] { r.let(reg::t3, hold - 1); })) {
        r.jump(kStep3, [&] { r.sw(held, kFleeHold, state); });
    } else {
        block(r, routine, kScan);
        r.let(reg::a0, moved(state));
        r.let(reg::a1, moved(record));
        r.let(reg::a2, moved(work));
        r.call(fn::velm_s28_cpu_dodge, velm_s28_cpu_dodge, CallFlag::kept, [&] { r.let(reg::a3, moved(player)); });
        const Gpr one = r.li(reg::at, 1);
        const Gpr ten = r.gpr(reg::t4);
        if (!r.branch(r.gpr(reg::v0).u32() != one.u32(), kNoDodge, [&] { r.li(reg::t4, kDodgeHold); })) {
            r.sw(ten, kFleeHold, state);
            r.swc1(r.lwc1(0, kDesiredHeading, state), kHeading, work, kSteerStore);
            r.jump(kStep3, two);
        } else {
            block(r, routine, kNoDodge);
            const Gpr action = r.lw(reg::t5, kAction, work);
            two();
            const Single desired = r.single(0);
            if (!r.branch(action.u32() == r.gpr(reg::at).u32(), kStep3, [&] { r.lwc1(0, kDesiredHeading, state); })) {
                const Gpr walk = r.lui(reg::t7, static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(kWalkLength)));
                r.swc1(desired, kHeading, work, kSteerStore);
                r.sw(walk, kDesiredLength, state);
            }
        }
    }
    block(r, routine, kStep3);
    const Gpr action = r.lw(reg::t6, kAction, work);
    const Single heading = r.single(4);
    if (!r.branch(action.u32() != r.gpr(reg::at).u32(), kStick, [&] { r.lwc1(4, kHeading, work); })) {
        r.sw(zero, kSpeed, work);
    }
    block(r, routine, kStick);
    const auto radians_of_heading = [&] {
        const Double k = r.ldc1(6, kStickRadians);
        const Double widened = r.let(8, to_double(heading));
        return r.let(10, widened * k);
    };
    const Double x_radians = radians_of_heading();
    library_call(r, s0::fn::velm_sinf, [&] { r.let(12, to_single(x_radians)); });
    const Single length = r.lwc1(16, kDesiredLength, state);
    const Single backwards = r.let(20, -length);
    const Single x = r.let(2, length * r.single(0));
    block(r, routine, kStickXStore);
    r.swc1(x, kStickX, state, kSteerStore);
    r.lwc1(4, kHeading, work);
    const Double y_radians = radians_of_heading();
    library_call(r, s0::fn::velm_cosf, [&] { r.let(12, to_single(y_radians)); });
    const Single y = r.let(2, backwards * r.single(0));
    block(r, routine, kStickYStore);
    r.swc1(y, kStickY, state, kSteerStore);
    r.reload(reg::ra, 40);
    r.reload(reg::s3, 36);
    r.reload(reg::s2, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(kFrame); });
}
