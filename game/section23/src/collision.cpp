// The collision pass. Each active throw probes four points ahead of it along x, spaced by its
// reach (its scale times 40), against each active target; the first probe within 90 of the
// target decides the pair. The throw is not stopped by a touch: it can hit several targets of
// its kind in one tick, and burst on another kind's target in the same tick.
#include "game/section23/collision.h"

#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section23;

namespace collision {

constexpr std::int32_t kObjectStride = static_cast<std::int32_t>(s0::objects::kRecordSize);

// The records beside the objects: a throw's kind and hit flag; a target's kind, passed-line flag
// and hit flag.
constexpr std::int32_t kKind = 0;
constexpr std::int32_t kThrowHit = 4;
constexpr std::int32_t kPassedLine = 4;
constexpr std::int32_t kTargetHit = 8;

constexpr float kReachPerScale = 40.0f;
constexpr float kTouchDistance = 90.0f;
constexpr std::uint32_t kProbes = 4;

// The blocks' offsets in the routine.
constexpr std::uint32_t kThrownLoop = 0x3C;
constexpr std::uint32_t kTargetLoop = 0x5C;
constexpr std::uint32_t kProbeLoop = 0x7C;
constexpr std::uint32_t kRoot = 0xCC;
constexpr std::uint32_t kTouch = 0xF4;
constexpr std::uint32_t kSameKind = 0x10C;
constexpr std::uint32_t kNextTarget = 0x134;
constexpr std::uint32_t kNextThrown = 0x14C;

std::int32_t address_word(std::uint32_t address) { return static_cast<std::int32_t>(address); }

// The pair (throw s1/s2, target s3/s4) touches when a probe comes within reach; the reach r
// stays in f20 across the square root's call.
bool touches(RecordedRoutine& r) {
    const Gpr thrown = r.gpr(reg::s1);
    const Gpr target = r.gpr(reg::s3);
    const Single reach = r.single(20);
    Gpr probe = r.li(reg::s6, 0);
    while (true) {
        r.at(kProbeLoop);
        const Single index = r.let(8, to_single(r.mtc1_word(probe, 8)));
        const Single x = r.lwc1(10, kXOffset, thrown);
        const Single ahead = r.let(16, x + reach);
        const Single step = r.let(18, index * reach);
        const Single px = r.let(4, ahead + step);
        const Single dx = r.let(8, px - r.lwc1(6, kXOffset, target));
        const Single dx2 = r.let(10, dx * dx);
        const Single z = r.lwc1(16, kZOffset, thrown);
        const Single dz = r.let(4, z - r.lwc1(18, kZOffset, target));
        const Single dz2 = r.let(6, dz * dz);
        const Single squared = r.let(12, dx2 + dz2);
        const Single root = r.let(0, square_root(squared));
        const bool number = root.value() == root.value();
        r.nop();  // c.eq.s f0, f0
        if (!r.branch(number, kRoot)) {
            r.jal_at(s0::fn::velm_sqrtf, [] {});
            r.call_hook(s0::fn::velm_sqrtf, CallFlag::dropped);
        }
        r.at(kRoot);
        const Single limit = float_constant(r, 8, kTouchDistance);
        const bool close = r.single(0).value() < limit.value();
        r.nop();  // c.lt.s f0, f8
        if (r.branch(close, kTouch, [&] { probe = probe + 1; })) {
            return true;
        }
        const bool more = probe.s32() < static_cast<std::int32_t>(kProbes);
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s6, 4
        if (!r.branch(more, kProbeLoop)) {
            r.jump(kNextTarget);
            return false;
        }
    }
}

// Another kind bursts the throw; the own kind hits a target past its line, once.
void decide(RecordedRoutine& r) {
    const Gpr throw_record = r.gpr(reg::s2);
    const Gpr target_record = r.gpr(reg::s4);
    const Gpr thrown_kind = r.lw(reg::t8, kKind, throw_record);
    const Gpr target_kind = r.lw(reg::t9, kKind, target_record);
    const Gpr one = r.gpr(reg::t0);
    if (!r.branch(thrown_kind.u32() == target_kind.u32(), kSameKind, [&] { r.li(reg::t0, 1); })) {
        r.jump(kNextTarget, [&] { r.sw(one, kThrowHit, throw_record); });
        return;
    }
    const Gpr passed = r.lw(reg::t1, kPassedLine, target_record);
    if (r.branch(passed.u32() != one.u32(), kNextTarget)) {
        return;
    }
    r.sw(r.gpr(0), kPassedLine, target_record);
    r.sw(one, kTargetHit, target_record);
    Gpr hits = r.lw(reg::t2, kHitCount);
    hits = hits + 1;
    r.sw(hits, kHitCount);
}

}  // namespace collision

void velm_s23_collision_pass(std::uint8_t* rdram, guest_context* ctx) {
    using namespace collision;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_collision_pass);
    constexpr std::int32_t kFrame = 64;
    r.frame(kFrame);
    r.save(reg::ra, 60);
    for (unsigned i = 0; i < 7; ++i) {
        r.save(reg::s0 + i, 24 + 4 * static_cast<std::int32_t>(i));
    }
    r.sdc1(r.dbl(20), 16, r.gpr(reg::sp));
    Gpr thrown_slot = r.li(reg::s0, static_cast<std::int32_t>(kFirstThrown));
    Gpr thrown = r.li(reg::s1, address_word(s0::objects::record(kFirstThrown)));
    Gpr throw_record = r.li(reg::s2, address_word(kThrowRecords + kThrowRecordSize * kFirstThrown));
    while (true) {
        r.at(kThrownLoop);
        const Gpr thrown_state = r.lw(reg::t6, kStateOffset, thrown);
        if (!r.branch(thrown_state.u32() == 0, kNextThrown)) {
            Gpr target_slot = r.li(reg::s5, static_cast<std::int32_t>(kFirstTarget));
            Gpr target = r.li(reg::s3, address_word(s0::objects::record(kFirstTarget)));
            Gpr target_record = r.li(reg::s4, address_word(kTargetRecords + kTargetRecordSize * kFirstTarget));
            while (true) {
                r.at(kTargetLoop);
                const Gpr target_state = r.lw(reg::t7, kStateOffset, target);
                if (!r.branch(target_state.u32() == 0, kNextTarget)) {
                    const Single scale = r.lwc1(4, kScaleOffset, thrown);
                    const Single per_scale = float_constant(r, 6, kReachPerScale);
                    r.let(20, scale * per_scale);
                    if (touches(r)) {
                        r.at(kTouch);
                        decide(r);
                    }
                }
                r.at(kNextTarget);
                target_slot = target_slot + 1;
                target = target + kObjectStride;
                target_record = target_record + static_cast<std::int32_t>(kTargetRecordSize);
                const bool more = target_slot.u32() < kTargetEnd;
                r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s5, 60
                if (!r.branch(more, kTargetLoop)) {
                    break;
                }
            }
        }
        r.at(kNextThrown);
        thrown_slot = thrown_slot + 1;
        thrown = thrown + kObjectStride;
        throw_record = throw_record + static_cast<std::int32_t>(kThrowRecordSize);
        const bool more = thrown_slot.u32() < kThrownEnd;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, 20
        if (!r.branch(more, kThrownLoop)) {
            break;
        }
    }
    r.reload(reg::ra, 60);
    for (unsigned i = 0; i < 7; ++i) {
        r.reload(reg::s0 + i, 24 + 4 * static_cast<std::int32_t>(i));
    }
    r.ldc1(20, 16, r.gpr(reg::sp));
    r.ret([&] { r.release(kFrame); });
}
