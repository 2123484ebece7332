// The blasts' hits on the actors, recorded (recording_steps.h). A player's own blasts never hurt
// that player, a flashing actor is spared, and once fewer than two actors have hit points left no
// blast hurts anyone.
#include "game/section28/blast_hits.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section28/addresses.h"
#include "game/section28/phases.h"
#include "game/section28/player_actor.h"
#include "recording_steps.h"

#include <bit>
#include <cmath>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_hits {

constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(s0::velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kKindOffset = 0x20;
constexpr std::int32_t kGuardOffset = 0xD8;
constexpr std::int32_t kHitPointsOffset = 0xD0;
constexpr std::int32_t kOwnerOffset = 0xDB;
constexpr std::int32_t kCharacterOffset = 0x50;
constexpr std::int32_t kYawOffset = 0x10;
constexpr std::int32_t kKnockOutTimeOffset = 0x10;
constexpr std::int32_t kKnockedOutOffset = 0x12;
constexpr std::int32_t kComputerOffset = 0x18;
constexpr std::int32_t kFirstBlastRecord = 10;
constexpr std::int32_t kBlastRecordEnd = 60;
constexpr std::int32_t kBlastKind = 1;
constexpr std::int32_t kHarmful = 1;
constexpr std::int32_t kCanBeHit = 1;

constexpr float kReach = 75.0f;
constexpr std::int32_t kFlashTicks = 30;
constexpr float kKnockSpeed = 10.0f;
constexpr float kAway = 180.0f;
constexpr float kKnockRise = 20.0f;
constexpr float kKnockGravity = 4.0f;
constexpr std::int32_t kHitAction = 3;
// A knocked-out character 2 is turned to yaw 0.
constexpr std::int32_t kTurnedCharacter = 2;
constexpr std::int32_t kRumbleLength = 15;
constexpr std::int32_t kRumbleStrength = 5;
constexpr std::int32_t kRumbleFade = 1;

}  // namespace section28_hits

void velm_s28_is_harmful_object(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_hits;
    constexpr std::uint32_t kNo = 0x34;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_is_harmful_object);
    const Gpr object = r.gpr(reg::a0);
    const Gpr state = r.lw(reg::t6, kStateOffset, object);
    bool harmful = !r.branch(state.u32() == 0, kNo);
    if (harmful) {
        const Gpr work = r.lw(reg::t7, kWorkOffset, object);
        const Gpr kind = r.lh(reg::t8, kKindOffset, work);
        const Gpr one = r.li(reg::at, kBlastKind);
        harmful = !r.branch(kind.u32() != one.u32(), kNo);
        if (harmful) {
            const Gpr guard = r.lh(reg::t9, kGuardOffset, work);
            harmful = !r.branch(guard.s32() != kHarmful, kNo);
            if (harmful) {
                r.ret([&] { r.li(reg::v0, 1); });
                return;
            }
        }
    }
    r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
}

void velm_s28_is_vulnerable_actor(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_hits;
    constexpr std::uint32_t kDone = 0x1C;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_is_vulnerable_actor);
    const Gpr object = r.gpr(reg::a0);
    const Gpr state = r.lw(reg::t6, kStateOffset, object);
    if (!r.branch(state.u32() == 0, kDone, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); })) {
        const Gpr work = r.lw(reg::t7, kWorkOffset, object);
        const Gpr guard = r.lh(reg::t8, kGuardOffset, work);
        const Gpr other = r.unreported_result(reg::t9, guard.u32() ^ static_cast<std::uint32_t>(kCanBeHit));  // xori
        r.unreported_result(reg::v0, other.u32() < 1 ? 1 : 0);                                                // sltiu
    }
    r.ret();
}

void velm_s28_hit_test(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_hits;
    constexpr std::uint32_t routine = fn::velm_s28_hit_test;
    constexpr std::uint32_t kHaveRoot = 0x7C;
    constexpr std::uint32_t kNotOut = 0x158;
    constexpr std::uint32_t kReached = 0x190;
    constexpr std::uint32_t kMiss = 0x198;
    constexpr std::uint32_t kReturn = 0x19C;
    constexpr std::int32_t kFrame = 64;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 16, sp);
    r.sdc1(r.dbl(22), 24, sp);
    r.save(reg::ra, 56);
    r.save(reg::s3, 52);
    r.save(reg::s2, 48);
    r.save(reg::s1, 44);
    r.save(reg::s0, 40);
    const Gpr blast = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a2) << 16);
    const Gpr player = r.let(reg::s2, raised >> 16);

    const Gpr blast_work = r.lw(reg::t7, kWorkOffset, blast);
    const Gpr owner = r.lb(reg::t8, kOwnerOffset, blast_work);
    bool reached = false;
    if (!r.branch(owner.u32() == player.u32(), kMiss)) {
        const Single bx = r.lwc1(4, 0x00, blast);
        const Single ax = r.lwc1(6, 0x00, actor);
        const Single dx = r.let(20, bx - ax);
        const Single bz = r.lwc1(8, 0x08, blast);
        const Single az = r.lwc1(10, 0x08, actor);
        const Single dz = r.let(22, bz - az);
        const Single xx = r.let(16, dx * dx);
        const Single zz = r.let(18, dz * dz);
        const Single square = r.let(12, xx + zz);
        const Single root = r.let(0, square_root(square));
        // The library's root stands in only where the instruction gave none.
        if (!r.branch(!std::isnan(root.value()), kHaveRoot)) {  // c.eq.s f0, f0; bc1t
            r.call(s0::fn::velm_sqrtf, velm_sqrtf, CallFlag::dropped);
        }
        block(r, routine, kHaveRoot);
        const Single reach = float_constant(r, 2, kReach);
        const Single beyond = r.let(2, root - reach);
        const Single nothing = r.mtc1(zero, 4);
        reached = !r.branch(!(beyond.value() < nothing.value()), kMiss);  // c.lt.s; bc1f
    }
    if (reached) {
        const Gpr work = r.lw(reg::s3, kWorkOffset, actor);
        const Gpr guard = r.lh(reg::t9, kGuardOffset, work);
        const Gpr can_be_hit = r.li(reg::at, kCanBeHit);
        if (!r.branch(guard.u32() != can_be_hit.u32(), kReached)) {
            r.sh(r.li(reg::t0, kFlashTicks), kGuardOffset, work);
            const Gpr hit_points = r.lh(reg::t1, kHitPointsOffset, work);
            r.sh(r.let(reg::t1, hit_points + -1), kHitPointsOffset, work);
            r.swc1(float_constant(r, 4, kKnockSpeed), 0x00, work);
            // The heading from the actor to the blast, turned round.
            r.let(12, moved(r.single(20)));
            r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped,
                   [&] { r.let(14, moved(r.single(22))); });
            float_constant(r, 14, kAway);
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.let(12, moved(r.single(0))); });
            r.swc1(r.single(0), 0x04, work);
            r.swc1(float_constant(r, 6, kKnockRise), 0x14, work);
            r.swc1(float_constant(r, 8, kKnockGravity), 0x1C, work);
            r.let(reg::a0, moved(actor));
            r.jal_at(fn::velm_s28_mini_801C5720, [&] { r.li(reg::a1, kHitAction); });
            r.call_hook(fn::velm_s28_mini_801C5720, CallFlag::kept);
            const Gpr left = r.lh(reg::t2, kHitPointsOffset, work);
            if (!r.branch(left.s32() > 0, kNotOut)) {
                const Gpr state = player_state_at(r, reg::t5, player);
                r.sh(r.li(reg::t6, 1), kKnockedOutOffset, state);
                r.sh(r.lhu(reg::t7, kPhaseTimer), kKnockOutTimeOffset, state);
                const Gpr character = r.lw(reg::t8, kCharacterOffset, work);
                const Gpr turned = r.li(reg::at, kTurnedCharacter);
                if (!r.branch(character.u32() != turned.u32(), kNotOut)) {
                    r.sw(zero, kYawOffset, actor);
                }
            }
            block(r, routine, kNotOut);
            const Gpr state = player_state_at(r, reg::t9, player);
            const Gpr computer = r.lh(reg::t0, kComputerOffset, state);
            if (!r.branch(computer.u32() != 0, kReached)) {
                r.let(reg::a0, moved(player));
                r.li(reg::a1, kRumbleLength);
                r.li(reg::a2, kRumbleStrength);
                r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped,
                       [&] { r.li(reg::a3, kRumbleFade); });
            }
        }
        block(r, routine, kReached);
        r.jump(kReturn, [&] { r.li(reg::v0, 1); });
    } else {
        block(r, routine, kMiss);
        r.let(reg::v0, moved(zero));
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 56);
    r.reload(reg::s3, 52);
    r.reload(reg::s2, 48);
    r.reload(reg::s1, 44);
    r.reload(reg::s0, 40);
    r.ldc1(20, 16, sp);
    r.ldc1(22, 24, sp);
    r.ret([&] { r.release(kFrame); });
}

// Every harmful blast against the actors in player order; a blast that reaches one actor is done
// for this tick.
void velm_s28_hit_pass(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_hits;
    constexpr std::uint32_t routine = fn::velm_s28_hit_pass;
    constexpr std::uint32_t kBlast = 0x1C;
    constexpr std::uint32_t kActor = 0x48;
    constexpr std::uint32_t kNextActor = 0x98;
    constexpr std::uint32_t kNextBlast = 0xA8;
    constexpr std::int32_t kFrame = 40;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s3, 32);
    r.save(reg::s2, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr index = r.li(reg::s0, kFirstBlastRecord);
    const Gpr v0 = r.gpr(reg::v0);
    for (;;) {
        block(r, routine, kBlast);
        const Gpr blast = object_record_at(r, reg::s1, index);
        r.call(fn::velm_s28_is_harmful_object, velm_s28_is_harmful_object, CallFlag::dropped,
               [&] { r.let(reg::a0, moved(blast)); });
        if (!r.branch(v0.u32() == 0, kNextBlast)) {
            const Gpr player = r.li(reg::s2, 0);
            for (;;) {
                block(r, routine, kActor);
                const Gpr actor = object_record_at(r, reg::s3, player);
                r.call(fn::velm_s28_is_vulnerable_actor, velm_s28_is_vulnerable_actor, CallFlag::dropped,
                       [&] { r.let(reg::a0, moved(actor)); });
                bool skipped = r.branch(v0.u32() == 0, kNextActor);
                if (!skipped) {
                    r.call(fn::velm_s28_few_players_left, velm_s28_few_players_left, CallFlag::dropped);
                    skipped = r.branch(v0.u32() != 0, kNextActor);
                }
                if (!skipped) {
                    r.let(reg::a0, moved(blast));
                    r.let(reg::a1, moved(actor));
                    r.call(fn::velm_s28_hit_test, velm_s28_hit_test, CallFlag::kept,
                           [&] { r.let(reg::a2, moved(player)); });
                    if (r.branch(v0.u32() != 0, kNextBlast)) {
                        break;
                    }
                }
                block(r, routine, kNextActor);
                r.let(reg::s2, player + 1);
                const Gpr more = r.unreported_result(reg::at, player.s32() < static_cast<std::int32_t>(kPlayerCount));
                if (!r.branch(more.u32() != 0, kActor)) {
                    break;
                }
            }
        }
        block(r, routine, kNextBlast);
        r.let(reg::s0, index + 1);
        const Gpr more = r.unreported_result(reg::at, index.s32() < kBlastRecordEnd);  // slti
        if (!r.branch(more.u32() != 0, kBlast)) {
            break;
        }
    }
    r.reload(reg::ra, 36);
    r.reload(reg::s3, 32);
    r.reload(reg::s2, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
