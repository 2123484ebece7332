// The result step of phase 4: the good or poor result animation by the items collected against
// the goal, asked for on the first tick; from then on the result's face sprite restarts every tick
// and, each time the animation ends, the character's rule holds its last whole frame or plays on
// from a frame of its own.
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_record.h"
#include "game/section24/addresses.h"
#include "recorded.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"

#include <bit>

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using game::recording::jump_table;
using game::recording::to_double;
using game::recording::to_single;
using game::recording::truncated;

namespace result_step {

using A = velm_s24_actor;

constexpr std::int32_t kFrame = 32;
constexpr std::uint32_t kGood = 0x050;
constexpr std::uint32_t kPoor = 0x13C;
constexpr std::uint32_t kMotion = 0x250;
constexpr std::uint32_t kPlay = 0x18;   // from the result's block
constexpr std::uint32_t kCases = 0x50;  // from the result's block
constexpr std::uint32_t kHoldSize = 0x4C;
constexpr std::uint32_t kLoopSize = 0x28;
constexpr std::uint32_t kGoodTable = 0x801CA2D0;
constexpr std::uint32_t kPoorTable = 0x801CA2E8;
constexpr std::uint32_t kCharacters = 6;
constexpr std::uint32_t kFaceSpritePart = 2;

// A character's rule: hold (frame < 0) or play on from the frame.
struct Rule {
    float frame;
};
constexpr float kHold = -1.0f;
struct Result {
    std::uint32_t block;
    std::int32_t animation;
    std::uint32_t script;
    std::uint32_t table;
    Rule rules[kCharacters];
    // The case blocks after the hold's, in order: the frames they play on from.
    float loops[3];
    std::uint32_t loop_count;
};
constexpr Result kGoodResult{kGood,
                             kGoodResultAnimation,
                             kGoodResultFace,
                             kGoodTable,
                             {{kHold}, {64.0f}, {kHold}, {kHold}, {kHold}, {12.0f}},
                             {64.0f, 12.0f, 0.0f},
                             2};
constexpr Result kPoorResult{kPoor,
                             kPoorResultAnimation,
                             kPoorResultFace,
                             kPoorTable,
                             {{48.0f}, {kHold}, {80.0f}, {kHold}, {kHold}, {96.0f}},
                             {48.0f, 80.0f, 96.0f},
                             3};

// move a0, s0; jal velm_object_part_anim_ended; move a1, zero, sampled for the recorder around
// the call; beq v0, zero, `motion` with move a0, s0 in the delay slot. Returns whether it ended.
bool ended(RecordedRoutine& r) {
    const Gpr object = r.gpr(reg::s0);
    r.let(reg::a0, moved(object));
    const std::uint32_t model = RecordedObject{r.mem(), object.u32()}.part_handle(0);
    r.jal(s0::fn::velm_object_part_anim_ended, get_function(s0::fn::velm_object_part_anim_ended), [&] {
        velm_native_sample_object_model_animation(r.rdram(), r.ctx(), 0);
        r.let(reg::a1, moved(r.gpr(0)));
    });
    NativeHookSite site{r.ctx()};
    const std::uint32_t answer = site.v0;
    site.a0 = model;
    velm_native_sample_model_animation(r.rdram(), r.ctx());
    site.v0 = answer;
    r.call_hook(s0::fn::velm_object_part_anim_ended, CallFlag::dropped);
    return !r.branch(answer == 0, kMotion, [&] { r.let(reg::a0, moved(object)); });
}

// move a1, zero; jal velm_object_part_set_anim_time with a2 the frame's bits.
void set_time(RecordedRoutine& r, float frame) {
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_set_anim_time, get_function(s0::fn::velm_object_part_set_anim_time),
           CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(frame)); });
}

// Hold: pause the animation and stand on its last whole frame.
void hold(RecordedRoutine& r) {
    const Gpr object = r.gpr(reg::s0);
    if (ended(r)) {
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_set_anim_paused, get_function(s0::fn::velm_object_part_set_anim_paused),
               CallFlag::dropped, [&] { r.li(reg::a2, 1); });
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_get_anim_length, get_function(s0::fn::velm_object_part_get_anim_length),
               CallFlag::dropped, [&] { r.let(reg::a1, moved(r.gpr(0))); });
        const FloatWord whole = r.let(4, truncated(r.single(0)));
        r.mfc1(reg::a2, r.let(6, to_single(whole)));
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_set_anim_time, get_function(s0::fn::velm_object_part_set_anim_time),
               CallFlag::dropped, [&] { r.let(reg::a1, moved(r.gpr(0))); });
        r.jump(kMotion);
    }
}

// Loop: play on from the frame.
void loop_from(RecordedRoutine& r, float frame) {
    if (ended(r)) {
        set_time(r, frame);
        r.jump(kMotion);
    }
}

void result(RecordedRoutine& r, std::uint32_t routine, const Result& result) {
    const Gpr actor = r.gpr(reg::s1);
    const Gpr object = r.gpr(reg::s0);
    r.at(result.block);
    const Gpr requested = r.lw(reg::t0, A::kRequestedAnimation, actor);
    const Gpr target = r.li(reg::at, result.animation);
    if (!r.branch(requested.u32() == target.u32(), result.block + kPlay)) {
        // The first tick asks for the result's animation; the motion update starts it.
        r.jump(kMotion, [&] { r.sw(target, A::kRequestedAnimation, actor); });
        return;
    }
    r.let(reg::a0, moved(object));
    r.li(reg::a1, static_cast<std::int32_t>(kFaceSpritePart));
    const Gpr high = r.lui(reg::a2, mips::high(result.script));
    r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
           CallFlag::dropped, [&] { r.let(reg::a2, high + mips::low(result.script)); });
    const Gpr character = r.lw(reg::t1, A::kCharacter, actor);
    const std::uint32_t c = character.u32();
    if (!jump_table(r, character, kCharacters, result.table, kMotion, reg::t2)) {
        return;
    }
    const Rule rule = result.rules[c];
    if (rule.frame < 0.0f) {
        r.at(result.block + kCases);
        hold(r);
        return;
    }
    for (std::uint32_t i = 0; i < result.loop_count; ++i) {
        if (result.loops[i] == rule.frame) {
            r.at(result.block + kCases + kHoldSize + kLoopSize * i);
            loop_from(r, rule.frame);
            return;
        }
    }
    static_cast<void>(routine);
}

}  // namespace result_step

void velm_s24_mini_801C8164(std::uint8_t* rdram, guest_context* ctx) {
    using namespace result_step;
    const std::uint32_t routine = fn::velm_s24_mini_801C8164;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr high = r.lui(reg::s1, mips::high(kActorRecord));
    const Gpr actor = r.let(reg::s1, high + mips::low(kActorRecord));

    // Good: more items than the goal count × the fraction, in double precision.
    const Gpr goal = r.lw(reg::t6, kGoalCount);
    const Double goal_double = r.let(6, to_double(r.mtc1_word(goal, 4)));
    const Double needed = r.let(10, goal_double * r.ldc1(8, kResultGoalFraction));
    const Gpr collected = r.lw(reg::t7, A::kCollected, actor);
    const Double collected_double = r.let(18, to_double(r.mtc1_word(collected, 16)));
    r.nop();  // c.lt.d f10, f18
    const bool good = needed.value() < collected_double.value();
    if (r.branch(!good, kPoor)) {
        result(r, routine, kPoorResult);
    } else {
        block(r, routine, kGood);
        result(r, routine, kGoodResult);
    }

    // 4. The motion update, every tick.
    r.at(kMotion);
    r.let(reg::a0, moved(object));
    r.call(fn::velm_s24_actor_motion_update, velm_s24_actor_motion_update, CallFlag::kept,
           [&] { r.let(reg::a1, moved(actor)); });
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
