// The pickup of items: the slots are tried from 100 up and the first live, present item strictly
// within reach is taken, which ends the tick's pickup. A special item sets the lying behaviour and
// counts nothing; an ordinary one counts as collected and gone and shows the happy face, except
// while the actor is stuck (face timer -1).
#include "game/section24/item_pickup.h"

#include "game/section00/math.h"
#include "game/section24/actor_record.h"
#include "reach_steps.h"
#include "recorded.h"

#include <array>

namespace s0 = game::section00;
using namespace game::section24;

namespace pickup {

using A = velm_s24_actor;

constexpr std::int32_t kObjectStride = static_cast<std::int32_t>(s0::objects::kRecordSize);
constexpr std::int32_t kTaken = 0;
constexpr std::int32_t kPresent = 4;
constexpr std::int32_t kLyingDown = 1;
constexpr std::int32_t kHappyFace = 2;
constexpr std::int32_t kHappyTicks = 30;
constexpr std::array<std::int32_t, 3> kSpecialDivisors{11, 29, 31};

// The frame: the return address and s0-s4.
constexpr std::int32_t kFrame = 48;

// The blocks' offsets in the routine.
constexpr std::uint32_t kLoop = 0x38;
constexpr std::uint32_t kRoot = 0x8C;
constexpr std::uint32_t kSpecial = 0xD4;
constexpr std::uint32_t kNormal = 0xE8;
constexpr std::uint32_t kNext = 0x128;
constexpr std::uint32_t kReturn = 0x148;

// Whether the slot is a special one: div slot, d; mfhi; beq remainder, zero, `special` for each
// divisor, the next divisor loaded in the delay slot; the last test goes to `normal` otherwise.
bool special(RecordedRoutine& r, const Gpr& slot) {
    Gpr divisor = r.li(reg::at, kSpecialDivisors[0]);
    for (std::size_t i = 0; i < kSpecialDivisors.size(); ++i) {
        const std::int32_t d = divisor.s32();
        r.nop();  // div zero, s2, at
        const Gpr remainder = r.unreported_result(reg::t8, static_cast<std::uint32_t>(slot.s32() % d));  // mfhi
        if (i + 1 < kSpecialDivisors.size()) {
            if (r.branch(remainder.u32() == 0, kSpecial, [&] { r.li(reg::at, kSpecialDivisors[i + 1]); })) {
                return true;
            }
        } else {
            return !r.branch(remainder.u32() != 0, kNormal);
        }
    }
    return false;
}

}  // namespace pickup

void velm_s24_collect_items(std::uint8_t* rdram, guest_context* ctx) {
    using namespace pickup;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_collect_items);
    const Gpr zero = r.gpr(0);
    r.frame(kFrame);
    r.save(reg::ra, 44);
    for (unsigned i = 0; i < 5; ++i) {
        r.save(reg::s4 - i, 40 - 4 * static_cast<std::int32_t>(i));
    }
    r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));
    Gpr slot = r.li(reg::s2, static_cast<std::int32_t>(kFirstItem));
    Gpr item = r.li(reg::s3, address_word(s0::objects::record(kFirstItem)));
    Gpr record = r.li(reg::s4, address_word(item_record(kFirstItem)));
    while (true) {
        r.at(kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, item);
        if (!r.branch(state.u32() == 0, kNext)) {
            const Gpr present = r.lw(reg::t7, kPresent, record);
            if (!r.branch(present.u32() == 0, kNext) &&
                within_horizontal_reach(r, fn::velm_s24_collect_items, kRoot, kPickupReach, kNext)) {
                if (special(r, slot)) {
                    r.at(kSpecial);
                    // 1 is the lying-down mode and the taken flag alike.
                    const Gpr one = r.li(reg::t0, kLyingDown);
                    r.sw(one, A::kBehaviourMode, actor);
                    r.sw(one, kTaken, record);
                    r.jump(kReturn, [&] { r.sw(zero, kPresent, record); });
                } else {
                    r.at(kNormal);
                    r.sw(r.let(reg::t2, r.lw(reg::t1, A::kCollected, actor) + 1), A::kCollected, actor);
                    r.sw(r.let(reg::t4, r.lw(reg::t3, A::kGone, actor) + 1), A::kGone, actor);
                    r.sw(r.li(reg::t5, 1), kTaken, record);
                    r.sw(zero, kPresent, record);
                    const Gpr face_timer = r.lw(reg::t6, A::kFaceTimer, actor);
                    const Gpr happy_ticks = r.gpr(reg::t7);
                    if (!r.branch(face_timer.s32() < 0, kReturn, [&] { r.li(reg::t7, kHappyTicks); })) {
                        r.sw(happy_ticks, A::kFaceTimer, actor);
                        const Gpr face = r.li(reg::t8, kHappyFace);
                        r.jump(kReturn, [&] { r.sw(face, A::kFaceIndex, actor); });
                    }
                }
                break;
            }
        }
        r.at(kNext);
        slot = slot + 1;
        slot = r.let(reg::t9, slot << 16) >> 16;
        item = item + kObjectStride;
        record = record + static_cast<std::int32_t>(kItemRecordSize);
        const bool more = slot.s32() < static_cast<std::int32_t>(kItemEnd);
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s2, 200
        if (!r.branch(more, kLoop)) {
            break;
        }
    }
    r.at(kReturn);
    r.reload(reg::ra, 44);
    for (unsigned i = 0; i < 5; ++i) {
        r.reload(reg::s4 - i, 40 - 4 * static_cast<std::int32_t>(i));
    }
    r.ret([&] { r.release(kFrame); });
}
