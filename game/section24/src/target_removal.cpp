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
using game::section23::SavedRegister;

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
    game::section23::enter(r, kFrame, kSaved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr hit = r.lw(reg::t6, 0, r.gpr(reg::a2));
    if (!r.branch(hit.u32() == 0, kReturn)) {
        r.call(effect, effect_function, CallFlag::kept, [&] { r.sw(r.gpr(reg::a1), kObjectHome, sp); });
        game::section23::release_object(r, r.lw(reg::t7, kObjectHome, sp));
        block(r, routine, kReturn);
    }
    r.at(kReturn);
    game::section23::leave(r, kFrame, kSaved);
}

// The spinning target of 31: the animation runs 3.0 frames a tick; the hit's tick arms the
// countdown at 20 and switches to the spin animation (entry 1), the next 19 turn the yaw by 12
// degrees, and the 20th bursts and releases it.
namespace spin {

constexpr std::int32_t kFrame = 32;
constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
constexpr std::int32_t kHitWord = 0x00;
constexpr std::int32_t kCountdownWord = 0x08;
constexpr std::int32_t kCountdown = 20;
constexpr std::int32_t kSpinAnimation = 1;
constexpr float kAnimationStep = 3.0f;
constexpr float kTurn = 12.0f;
constexpr StoreTag kSpinStore{2, 0};
constexpr std::uint32_t kTurnStep = 0x70;
constexpr std::uint32_t kArm = 0x90;
constexpr std::uint32_t kReturn = 0xA8;

void turn(RecordedRoutine& r, const Gpr& object) {
    r.at(kTurnStep);
    r.lwc1(12, kYawOffset, object);
    r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(kTurn)), 14);
    r.call(game::section00::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    r.swc1(r.single(0), kYawOffset, object, kSpinStore);
    r.branch(true, kReturn);
}

void arm(RecordedRoutine& r, const Gpr& object, const Gpr& record) {
    r.at(kArm);
    r.sw(r.li(reg::t9, kCountdown), kCountdownWord, record);
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(game::section00::fn::velm_object_part_set_animation,
           get_function(game::section00::fn::velm_object_part_set_animation), CallFlag::dropped,
           [&] { r.li(reg::a2, kSpinAnimation); });
    block(r, fn::velm_s24_target31_step, kReturn);
}

}  // namespace spin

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
    game::section23::enter(r, kFrame, kSaved);
    const Gpr slot = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr object = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr record = r.let(reg::s2, moved(r.gpr(reg::a2)));
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(game::section00::fn::velm_object_part_advance_anim,
           get_function(game::section00::fn::velm_object_part_advance_anim), CallFlag::dropped,
           [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
    const Gpr hit = r.lw(reg::t6, kHitWord, record);
    const Gpr one = r.li(reg::at, 1);
    Gpr countdown = r.gpr(reg::t7);
    if (!r.branch(hit.u32() != one.u32(), kReturn, [&] { r.lw(reg::t7, kCountdownWord, record); })) {
        Gpr left = r.gpr(reg::t8);
        if (r.branch(countdown.u32() == 0, kArm, [&] { left = countdown - 1; })) {
            arm(r, object, record);
        } else {
            r.sw(left, kCountdownWord, record);
            if (r.branch(left.u32() != 0, kTurnStep)) {
                turn(r, object);
            } else {
                r.call(fn::velm_s24_spawn_burst, velm_s24_spawn_burst, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(slot)); });
                game::section23::release_object(r, object);
                r.branch(true, kReturn);
            }
        }
    }
    r.at(kReturn);
    game::section23::leave(r, kFrame, kSaved);
}
