// The pass over the flying objects and the life rows, both recorded (recording_steps.h).
#include "game/section28/object_pass.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section28/addresses.h"
#include "recording_steps.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_object_pass {

constexpr std::int32_t kRecordSize = 204;
constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(s0::velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kKindOffset = 0x20;
constexpr std::int32_t kHitPointsOffset = 0xD0;
// The kinds the flying objects' routine table holds: bomb, blast, bomb shadow.
constexpr std::uint32_t kKindCount = 3;
// Models advance three animation frames per tick.
constexpr float kAnimationStep = 3.0f;

// The life row's entries: held halves, then lost ones up to the sixth, then none.
constexpr std::int32_t kRowEntries = 8;
constexpr std::int32_t kHitPointEntries = 6;
constexpr std::int32_t kLostHalf = 2;
constexpr std::int32_t kNoIcon = -1;

}  // namespace section28_object_pass

// Each live flying object runs the routine its kind names, then, unless that routine gave its
// record back, its model and sprite animations step. A kind past the table is passed over: the
// table holds three routines and the section data behind it is no routine.
void velm_s28_object_pass(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_object_pass;
    constexpr std::uint32_t routine = fn::velm_s28_object_pass;
    constexpr std::uint32_t kLoop = 0x20;
    constexpr std::uint32_t kNext = 0x80;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    Gpr record =
        address_of(r, reg::s0, s0::objects::kArray + static_cast<std::uint32_t>(kRecordSize) * kFirstFlyingRecord);
    const Gpr end =
        address_of(r, reg::s1, s0::objects::kArray + static_cast<std::uint32_t>(kRecordSize) * (kLastFlyingRecord + 1));
    for (std::uint32_t k = kFirstFlyingRecord; k <= kLastFlyingRecord; ++k) {
        block(r, routine, kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, record);
        if (!r.branch(state.u32() == 0, kNext)) {
            const Gpr work = r.lw(reg::a1, kWorkOffset, record);
            const Gpr kind = r.lh(reg::t7, kKindOffset, work);
            const Gpr known = r.unreported_result(reg::at, kind.u32() < kKindCount ? 1 : 0);  // sltiu
            Gpr entry = r.gpr(reg::t8);
            if (!r.branch(known.u32() == 0, kNext, [&] { entry = kind << 2; })) {
                const Gpr high = r.lui(reg::t9, mips::high(kKindRoutines));
                const Gpr slot = r.let(reg::t9, high + entry);
                const Gpr target = r.lw(reg::t9, mips::low(kKindRoutines), slot);
                r.pointer_call(target, [&] { r.let(reg::a0, moved(record)); });
                const Gpr still = r.lw(reg::t0, kStateOffset, record);
                if (!r.branch(still.u32() == 0, kNext)) {
                    r.let(reg::a0, moved(record));
                    r.let(reg::a1, moved(zero));
                    r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep));
                    r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped);
                    r.let(reg::a0, moved(record));
                    r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step,
                           CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
                }
            }
        }
        block(r, routine, kNext);
        record = record + kRecordSize;
        r.branch(record.u32() != end.u32(), kLoop);
    }
    r.reload(reg::ra, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// The row holds one entry per half icon: the actor's hit points as held halves, the rest of the
// six as lost ones, and nothing in the last two. Hit points past the row fill no more than its
// eight entries.
void velm_s28_life_rows_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_object_pass;
    constexpr std::uint32_t routine = fn::velm_s28_life_rows_update;
    constexpr std::uint32_t kHeld = 0x50;
    constexpr std::uint32_t kLost = 0x7C;
    constexpr std::uint32_t kEmpty = 0xA0;
    constexpr std::uint32_t kReturn = 0xC0;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    // 204 p as 64 p + 128 p + 8 p + 4 p.
    Gpr offset = r.let(reg::t7, player << 6);
    Gpr part = r.let(reg::t8, player << 7);
    offset = offset + part;
    part = player << 3;
    offset = offset + part;
    part = player << 2;
    offset = offset + part;
    const Gpr high = r.lui(reg::t9, mips::high(s0::objects::kArray));
    const Gpr record = r.let(reg::t9, high + offset);
    const std::int32_t base = mips::low(s0::objects::kArray);
    const Gpr state = r.lw(reg::t0, base + kStateOffset, record);
    if (!r.branch(state.u32() == 0, kReturn)) {
        const Gpr work = r.lw(reg::t1, base + kWorkOffset, record);
        const Gpr hit_points = r.lh(reg::t2, kHitPointsOffset, work);
        const Gpr row_offset = r.let(reg::t3, player << 3);
        const Gpr row_high = r.lui(reg::t4, mips::high(kLifeRows));
        const Gpr row = r.let(reg::t4, row_high + row_offset);
        const std::int32_t row_low = mips::low(kLifeRows);
        Gpr k = r.let(reg::v0, moved(zero));
        // t5 into entry k, then on to the loop's next entry.
        const auto put = [&](std::uint32_t loop) {
            const Gpr entry = r.let(reg::t7, row + k);
            r.sb(r.gpr(reg::t5), row_low, entry);
            r.jump(loop, [&] { k = k + 1; });
        };
        bool full = false;
        while (true) {
            block(r, routine, kHeld);
            const Gpr held = r.unreported_result(reg::at, k.s32() < hit_points.s32() ? 1 : 0);  // slt
            if (r.branch(held.u32() == 0, kLost)) {
                break;
            }
            const Gpr room = r.unreported_result(reg::at, k.s32() < kRowEntries ? 1 : 0);  // slti
            if (r.branch(room.u32() == 0, kReturn)) {
                full = true;
                break;
            }
            r.unreported_result(reg::t5, k.u32() & 1);  // andi
            put(kHeld);
        }
        if (!full) {
            while (true) {
                block(r, routine, kLost);
                const Gpr lost = r.unreported_result(reg::at, k.s32() < kHitPointEntries ? 1 : 0);
                if (r.branch(lost.u32() == 0, kEmpty)) {
                    break;
                }
                const Gpr half = r.unreported_result(reg::t5, k.u32() & 1);
                r.let(reg::t5, half + kLostHalf);
                put(kLost);
            }
            while (true) {
                block(r, routine, kEmpty);
                const Gpr room = r.unreported_result(reg::at, k.s32() < kRowEntries ? 1 : 0);
                if (r.branch(room.u32() == 0, kReturn)) {
                    break;
                }
                r.li(reg::t5, kNoIcon);
                put(kEmpty);
            }
        }
    }
    block(r, routine, kReturn);
    r.ret();
}
