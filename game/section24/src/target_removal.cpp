// A hit target of these kinds starts its effect at its own place and is released, which frees its
// slot; its mark stays but is no longer drawn.
#include "game/section24/target_removal.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section23/recorded_objects.h"
#include "game/section24/bursts.h"
#include "game/section24/effect_pools.h"
#include "recorded.h"

#include <bit>

using namespace game::section24;

namespace target_removal {

constexpr std::int32_t kFrame = 24;
constexpr SavedRegister kSaved[] = {{reg::ra, 20}};
constexpr std::int32_t kObjectHome = kFrame + 4;  // a1's home in the caller's frame
constexpr std::uint32_t kReturn = 0x2C;

// lw hit; beq over the effect; jal the effect with a0 the slot, a1 kept in its home in the delay
// slot; the release of the object reloaded from there.
void remove_when_hit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, std::uint32_t effect,
                     guest_func effect_function) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    open_frame(r, kFrame, kSaved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr hit = r.lw(reg::t6, 0, r.gpr(reg::a2));
    if (!r.branch(hit.u32() == 0, kReturn)) {
        r.call(effect, effect_function, CallFlag::kept, [&] { r.sw(r.gpr(reg::a1), kObjectHome, sp); });
        game::section23::release_object(r, r.lw(reg::t7, kObjectHome, sp));
        block(r, routine, kReturn);
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}

// The spin after a hit, which the targets of 29 and 31 share: the hit's tick arms the countdown at
// 20 (the target of 31 switching to its spin animation, entry 1), the next 19 turn the yaw, and the
// 20th bursts and releases the target. Each routine lays the blocks out at its own offsets.
namespace spin {

constexpr std::int32_t kHitWord = 0x00;
constexpr std::int32_t kCountdownWord = 0x08;
constexpr std::int32_t kCountdown = 20;
constexpr std::int32_t kSpinAnimation = 1;
constexpr float kAnimationStep = 3.0f;
constexpr StoreTag kSpinStore{2, 0};

struct Layout {
    std::uint32_t routine;
    float turn;             // degrees a tick
    bool switch_animation;  // the arming switches part 0 to the spin animation
    std::uint32_t turn_step, arm, ret;
};

// move a0, object; move a1, zero; jal velm_object_part_advance_anim with lui a2, 3.0.
void advance_animation(RecordedRoutine& r, const Gpr& object) {
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(game::section00::fn::velm_object_part_advance_anim,
           get_function(game::section00::fn::velm_object_part_advance_anim), CallFlag::dropped,
           [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
}

void turn(RecordedRoutine& r, const Layout& layout, const Gpr& object) {
    r.at(layout.turn_step);
    r.lwc1(12, kYawOffset, object);
    r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(layout.turn)), 14);
    r.call(game::section00::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    r.swc1(r.single(0), kYawOffset, object, kSpinStore);
    r.branch(true, layout.ret);
}

void arm(RecordedRoutine& r, const Layout& layout, const Gpr& object, const Gpr& record) {
    r.at(layout.arm);
    r.sw(r.li(reg::t9, kCountdown), kCountdownWord, record);
    if (layout.switch_animation) {
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(game::section00::fn::velm_object_part_set_animation,
               get_function(game::section00::fn::velm_object_part_set_animation), CallFlag::dropped,
               [&] { r.li(reg::a2, kSpinAnimation); });
    }
    block(r, layout.routine, layout.ret);
}

// From the hit test on, with the slot, object and record in s0, s1 and s2; goes on at `ret`.
void after_hit(RecordedRoutine& r, const Layout& layout) {
    const Gpr slot = r.gpr(reg::s0);
    const Gpr object = r.gpr(reg::s1);
    const Gpr record = r.gpr(reg::s2);
    const Gpr hit = r.lw(reg::t6, kHitWord, record);
    const Gpr one = r.li(reg::at, 1);
    Gpr countdown = r.gpr(reg::t7);
    if (r.branch(hit.u32() != one.u32(), layout.ret, [&] { r.lw(reg::t7, kCountdownWord, record); })) {
        return;
    }
    Gpr left = r.gpr(reg::t8);
    if (r.branch(countdown.u32() == 0, layout.arm, [&] { left = countdown - 1; })) {
        arm(r, layout, object, record);
        return;
    }
    r.sw(left, kCountdownWord, record);
    if (r.branch(left.u32() != 0, layout.turn_step)) {
        turn(r, layout, object);
        return;
    }
    r.call(fn::velm_s24_spawn_burst, velm_s24_spawn_burst, CallFlag::kept, [&] { r.let(reg::a0, moved(slot)); });
    game::section23::release_object(r, object);
    r.branch(true, layout.ret);
}

// The frame of both spinning targets, which keep the slot, object and record in s0-s2.
constexpr std::int32_t kFrame = 32;
constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
void take_arguments(RecordedRoutine& r) {
    r.let(reg::s0, moved(r.gpr(reg::a0)));
    r.let(reg::s1, moved(r.gpr(reg::a1)));
    r.let(reg::s2, moved(r.gpr(reg::a2)));
}

constexpr Layout kTarget31{fn::velm_s24_target31_step, 12.0f, true, 0x70, 0x90, 0xA8};
constexpr Layout kTarget29{fn::velm_s24_target29_step, 30.0f, false, 0x150, 0x170, 0x178};

}  // namespace spin

// The jumping target: 18 ticks on the ground, 21 in the air, one to arm the next jump.
namespace jump {

constexpr std::int32_t kTimerWord = 0x0C;
constexpr std::int32_t kSpeedWord = 0x10;
constexpr std::int32_t kHittableWord = 0x04;
constexpr std::int32_t kJumpTicks = 40;
constexpr float kTakeOffSpeed = 8.0f;
constexpr std::int32_t kFirstAirTick = 2;
constexpr std::uint32_t kAirTicks = 21;  // timers 2..22
constexpr StoreTag kJumpStore{1, 0};

// The blocks' offsets in the routine.
constexpr std::uint32_t kMagnitude = 0x54;
constexpr std::uint32_t kHittable = 0xBC;
constexpr std::uint32_t kGround = 0xCC;
constexpr std::uint32_t kStayDown = 0xF8;
constexpr std::uint32_t kAnimation = 0x100;

// In the air: y += v |v|, then v falls by the section's step (in double); an unhit target can be
// hit while v is above the rising bound or below the falling one.
void in_the_air(RecordedRoutine& r, const Gpr& object, const Gpr& record) {
    const Single v = r.lwc1(4, kSpeedWord, record);
    const Single zero = r.mtc1(r.gpr(0), 8);
    Single magnitude = r.single(6);
    r.nop();  // c.lt.s f4, f8
    if (!r.branch(!(v.value() < zero.value()), kMagnitude, [&] { magnitude = moved(v); })) {
        magnitude = -v;
        block(r, fn::velm_s24_target29_step, kMagnitude);
    }
    r.at(kMagnitude);
    const Single rise = r.let(10, v * magnitude);
    r.swc1(r.let(18, r.lwc1(16, kYOffset, object) + rise), kYOffset, object, kJumpStore);
    const Double wide = r.let(8, to_double(v));
    const Double fallen = r.let(16, wide - r.ldc1(10, kJumpFall));
    const Single next = r.let(18, to_single(fallen));
    r.swc1(next, kSpeedWord, record, kJumpStore);
    const Gpr hit = r.lw(reg::t9, spin::kHitWord, record);
    if (r.branch(hit.u32() != 0, kAnimation)) {
        return;
    }
    const Double speed = r.let(8, to_double(next));
    const Double rising = r.ldc1(10, kHittableRising);
    r.nop();  // c.lt.d f10, f8
    bool hittable = r.branch(rising.value() < speed.value(), kHittable);
    if (!hittable) {
        const Double falling = r.ldc1(16, kHittableFalling);
        r.nop();  // c.lt.d f8, f16
        hittable = r.branch(speed.value() < falling.value(), kHittable);
    }
    if (hittable) {
        r.sw(r.li(reg::t0, 1), kHittableWord, record);
        r.jump(kAnimation);
        return;
    }
    r.jump(kAnimation, [&] { r.sw(r.gpr(0), kHittableWord, record); });
}

// On the ground, when the timer ran out: a hit target stays down, any other arms the next jump.
void on_the_ground(RecordedRoutine& r, const Gpr& left, const Gpr& record) {
    r.at(kGround);
    if (r.branch(left.s32() > 0, kAnimation)) {
        return;
    }
    const Gpr hit = r.lw(reg::t1, spin::kHitWord, record);
    if (!r.branch(hit.u32() != 0, kStayDown)) {
        r.sw(r.li(reg::t2, kJumpTicks), kTimerWord, record);
        float_constant(r, 4, kTakeOffSpeed);
        r.jump(kAnimation, [&] { r.swc1(r.single(4), kSpeedWord, record); });
        return;
    }
    r.at(kStayDown);
    r.sw(r.gpr(0), kTimerWord, record);
    r.sw(r.gpr(0), kSpeedWord, record);
    block(r, fn::velm_s24_target29_step, kAnimation);
}

}  // namespace jump

// The dispatcher's frame and its blocks' offsets: one call block per kind.
namespace by_kind {

constexpr std::int32_t kFrame = 32;
constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s1, 24}, {reg::s0, 20}};
constexpr std::int32_t kDivisors[] = {11, 29, 31};
constexpr std::uint32_t kCommon = 0x8C;
constexpr std::uint32_t kKindBlocks[] = {0xA0, 0xB4, 0xC8};
constexpr std::uint32_t kReturn = 0xDC;

}  // namespace by_kind

}  // namespace target_removal

void velm_s24_target11_step(std::uint8_t* rdram, guest_context* ctx) {
    target_removal::remove_when_hit(rdram, ctx, fn::velm_s24_target11_step, fn::velm_s24_spawn_burst,
                                    velm_s24_spawn_burst);
}

void velm_s24_common_target_step(std::uint8_t* rdram, guest_context* ctx) {
    target_removal::remove_when_hit(rdram, ctx, fn::velm_s24_common_target_step, fn::velm_s24_start_hit_effect,
                                    velm_s24_start_hit_effect);
}

void velm_s24_target31_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace target_removal::spin;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_target31_step);
    open_frame(r, kFrame, kSaved);
    take_arguments(r);
    advance_animation(r, r.gpr(reg::s1));
    after_hit(r, kTarget31);
    r.at(kTarget31.ret);
    close_frame(r, kFrame, kSaved);
}

void velm_s24_target29_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace target_removal;
    using namespace target_removal::jump;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_target29_step);
    open_frame(r, spin::kFrame, spin::kSaved);
    spin::take_arguments(r);
    const Gpr object = r.gpr(reg::s1);
    const Gpr record = r.gpr(reg::s2);
    const Gpr timer = r.lw(reg::t6, kTimerWord, record);
    const Gpr left = r.let(reg::t7, timer - 1);
    r.sw(left, kTimerWord, record);
    const Gpr from_first = r.let(reg::t8, timer - kFirstAirTick);
    const Gpr in_air = r.unreported_result(reg::at, from_first.u32() < kAirTicks ? 1 : 0);  // sltiu
    if (r.branch(in_air.u32() == 0, kGround)) {
        on_the_ground(r, left, record);
    } else {
        in_the_air(r, object, record);
    }
    r.at(kAnimation);
    spin::advance_animation(r, object);
    spin::after_hit(r, spin::kTarget29);
    r.at(spin::kTarget29.ret);
    close_frame(r, spin::kFrame, spin::kSaved);
}

// The target's routine by its kind, tested in the order 11, 29, 31; nothing for a free slot.
void velm_s24_target_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace target_removal::by_kind;
    static constexpr std::uint32_t kKindRoutines[] = {fn::velm_s24_target11_step, fn::velm_s24_target29_step,
                                                      fn::velm_s24_target31_step};
    static constexpr guest_func kKindFunctions[] = {velm_s24_target11_step, velm_s24_target29_step,
                                                    velm_s24_target31_step};
    namespace mips = formats::mips;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_target_step);
    open_frame(r, kFrame, kSaved);
    const Gpr slot = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr object = game::section23::object_of(r, slot, reg::s1);
    const Gpr state = r.lw(reg::t9, kStateOffset, object);
    if (!r.branch(state.u32() == 0, kReturn)) {
        // The record beside the object: base + 20 × slot, as (slot × 4 + slot) × 4, in a2.
        const Gpr times4 = r.let(reg::t0, slot << 2);
        const Gpr times5 = r.let(reg::t0, times4 + slot);
        const Gpr offset = r.let(reg::t0, times5 << 2);
        r.let(reg::a2,
              r.let(reg::t1, r.lui(reg::t1, mips::high(kItemRecordBase)) + mips::low(kItemRecordBase)) + offset);
        std::size_t kind = std::size(kDivisors);
        Gpr divisor = r.li(reg::at, kDivisors[0]);
        for (std::size_t i = 0; i < std::size(kDivisors); ++i) {
            const Gpr remainder = remainder_of(r, slot, divisor, reg::t2);
            const bool last = i + 1 == std::size(kDivisors);
            if (r.branch(remainder.u32() == 0, kKindBlocks[i], [&] {
                    if (!last) {
                        r.li(reg::at, kDivisors[i + 1]);
                    }
                })) {
                kind = i;
                break;
            }
        }
        const bool special = kind < std::size(kDivisors);
        r.at(special ? kKindBlocks[kind] : kCommon);
        r.let(reg::a0, moved(slot));
        r.call(special ? kKindRoutines[kind] : fn::velm_s24_common_target_step,
               special ? kKindFunctions[kind] : velm_s24_common_target_step, CallFlag::kept,
               [&] { r.let(reg::a1, moved(object)); });
        r.jump(kReturn);
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}
