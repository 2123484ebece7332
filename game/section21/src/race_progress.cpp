// Race progress. A zone step forward counts the checkpoint up, one back counts it down (below 0
// when a racer drives back over the lap line), and the lap line starts the next lap at checkpoint
// 0. Two racers on one lap and checkpoint are told apart along the line of the first one's
// checkpoint: along x, by the angle around a point, or along z, the smaller or larger value
// ahead as the checkpoint's direction says.
#include "game/section21/race_progress.h"

#include "driving_steps.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "game/section21/course_contact.h"
#include "race_steps.h"
#include "runtime/fatal.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace race_progress {

using P = velm_s21_player;
constexpr std::int32_t kCheckpoint = 0x64;
constexpr std::int32_t kLapsLeft = 0x68;
constexpr std::int32_t kSnapX = 0x6C;
constexpr std::int32_t kSnapZ = 0x70;
constexpr std::int32_t kSnapCheckpoint = kSnapZ + 4;
constexpr std::int32_t kSnapLapsLeft = 0x78;
constexpr std::int32_t kLapDone = 0x92;
constexpr std::int32_t kBodyX = s0::velm_object_record::kWorldPosition;
constexpr std::int32_t kBodyZ = s0::velm_object_record::kWorldPositionZ;

// A checkpoint record's line: its point, its kind and its direction.
constexpr std::int32_t kLinePointX = 0x10;
constexpr std::int32_t kLinePointZ = 0x14;
constexpr std::int32_t kLineKind = 0x18;
constexpr std::int32_t kLineDirection = 0x1C;

// The guest's signed division: a divisor of 0 traps at the first address, the one overflowing
// quotient at the second; both end the program through the break handler.
void guest_division_traps(std::int32_t dividend, std::int32_t divisor, std::uint32_t zero_trap,
                          std::uint32_t overflow_trap) {
    if (divisor == 0) {
        do_break(zero_trap);
    }
    if (divisor == -1 && dividend == INT32_MIN) {
        do_break(overflow_trap);
    }
}

}  // namespace race_progress

// ---- the checkpoint step -----------------------------------------------------------------------

namespace checkpoint_step_blocks {
constexpr std::uint32_t kLapReset = 0x68;
constexpr std::uint32_t kBack = 0x80;
constexpr std::uint32_t kForward = 0x90;
constexpr std::uint32_t kDone = kForward + 0xC;  // after the forward block's three words
constexpr std::int32_t kFrame = 24;
}  // namespace checkpoint_step_blocks

void velm_s21_checkpoint_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_progress;
    using namespace checkpoint_step_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_checkpoint_step);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.sw(r.gpr(reg::a0), kFrame, sp);
    r.call(fn::velm_s21_checkpoint_zone_step, velm_s21_checkpoint_zone_step, CallFlag::kept);
    const Gpr record = r.lw(reg::a0, kFrame, sp);
    const Gpr step = r.gpr(reg::v0);
    if (r.branch(step.u32() == 0, kBack)) {
        const Gpr checkpoint = r.lw(reg::t3, kCheckpoint, record);
        const Gpr back = r.let(reg::t3, checkpoint - 1);
        r.jump(kDone, [&] { r.sw(back, kCheckpoint, record); });
    } else if (r.branch(step.u32() == r.li(reg::at, 1).u32(), kForward)) {
        const Gpr checkpoint = r.lw(reg::t4, kCheckpoint, record);
        r.sw(r.let(reg::t4, checkpoint + 1), kCheckpoint, record);
    } else if (!r.branch(step.u32() != r.li(reg::at, 2).u32(), kDone)) {
        // The lap line: a lap is done once the first lap has begun.
        const Gpr course = r.lh(reg::t6, kCourse);
        const Gpr offset = r.let(reg::t7, course << 2);
        Gpr entry = r.lui(reg::at, mips::high(kCourseStartValues));
        entry = entry + offset;
        const Gpr laps = r.lh(reg::t8, mips::low(kCourseStartValues), entry);
        const Gpr left = r.lh(reg::t9, kLapsLeft, record);
        const Gpr done = r.unreported_result(reg::t0, laps.u32() - left.u32());  // subu
        if (!r.branch(done.s32() <= 0, kLapReset)) {
            r.sh(r.li(reg::t1, 1), kLapDone, record);
        }
        r.at(kLapReset);
        r.sw(zero, kCheckpoint, record);
        const Gpr fewer = r.let(reg::t2, left - 1);
        if (!r.branch(fewer.s32() >= 0, kDone, [&] { r.sh(fewer, kLapsLeft, record); })) {
            r.jump(kDone, [&] { r.sh(zero, kLapsLeft, record); });
        }
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void velm_s21_progress_snapshot(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_progress;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_progress_snapshot);
    const Gpr body = r.gpr(reg::a1);
    const Gpr record = player_record_of(r, reg::v0, r.gpr(reg::a0));
    r.swc1(r.lwc1(4, kBodyX, body), kSnapX, record);
    r.swc1(r.lwc1(6, kBodyZ, body), kSnapZ, record);
    r.sw(r.lw(reg::t8, kCheckpoint, record), kSnapCheckpoint, record);
    const Gpr left = r.lh(reg::t9, kLapsLeft, record);
    r.ret([&] { r.sh(left, kSnapLapsLeft, record); });
}

// ---- which of two is ahead ---------------------------------------------------------------------

namespace is_ahead_blocks {
constexpr std::uint32_t kZeroTrap = 0x801C9DD8;
constexpr std::uint32_t kOverflowTrap = 0x801C9DF0;
constexpr std::uint32_t kNegative = 0x2C;
constexpr std::uint32_t kQuotient = 0x68;
constexpr std::uint32_t kIndex = 0x70;
constexpr std::uint32_t kAlongX = 0xD4;
constexpr std::uint32_t kAroundPoint = 0xE0;
constexpr std::uint32_t kCompare = 0x13C;
constexpr std::uint32_t kLarger = 0x160;
constexpr std::uint32_t kNotAhead = 0x174;
constexpr std::uint32_t kOtherKind = 0x17C;
constexpr std::uint32_t kDone = 0x184;
constexpr std::int32_t kFrame = 32;
constexpr std::int32_t kAngleA = 16;
constexpr std::int32_t kLine = 20;
constexpr std::int32_t kSavedB = kFrame + 4;
constexpr std::int32_t kKindCount = 3;
}  // namespace is_ahead_blocks

void velm_s21_is_ahead(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_progress;
    using namespace is_ahead_blocks;
    const std::uint32_t routine = fn::velm_s21_is_ahead;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr a = r.gpr(reg::a0);
    const Gpr b = r.gpr(reg::a1);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    // 1. The checkpoint record of A's snapshot, a count below 0 taken round the lap.
    const Gpr course = r.lh(reg::t6, kCourse);
    const Gpr course_offset = r.let(reg::t7, course << 1);
    Gpr entry = r.lui(reg::at, mips::high(kCourseFirstCheckpoint));
    entry = entry + course_offset;
    const Gpr first = r.lh(reg::t8, mips::low(kCourseFirstCheckpoint), entry);
    const Gpr s = r.lw(reg::t9, kSnapCheckpoint, a);
    if (!r.branch(s.s32() >= 0, kIndex, [&] { r.let(reg::t0, s + first); })) {
        Gpr last_entry = r.lui(reg::at, mips::high(kCourseLastCheckpoint));
        last_entry = last_entry + course_offset;
        const Gpr last = r.lh(reg::t1, mips::low(kCourseLastCheckpoint), last_entry);
        const Gpr per_lap = r.let(reg::t1, last + 1);
        const Gpr lap_start = r.let(reg::t2, per_lap + first);
        r.nop();  // div zero, t9, t1
        guest_division_traps(s.s32(), per_lap.s32(), kZeroTrap, kOverflowTrap);
        r.nop();  // bnez t1
        r.nop();
        r.nop();  // break 7
        r.li(reg::at, -1);
        r.nop();  // bne t1, at
        r.lui(reg::t5, 0x8000u << 16);
        r.nop();  // bne t9, t5
        r.nop();
        r.nop();  // break 6
        store_site(r, routine, routine + kQuotient);
        const Gpr rest = r.unreported_result(reg::t3, static_cast<std::uint32_t>(s.s32() % per_lap.s32()));  // mfhi
        r.let(reg::t0, lap_start + rest);
    }
    r.at(kIndex);
    // A record outside the zone table (patched course data) orders nobody.
    const Gpr index = r.gpr(reg::t0);
    const Gpr in_table = r.unreported_result(reg::at, index.u32() < kZoneCount ? 1 : 0);  // sltiu
    if (r.branch(in_table.u32() == 0, kNotAhead)) {
        r.at(kNotAhead);
        r.jump(kDone, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
    } else {
        Gpr line = r.let(reg::t4, index << 5);
        const Gpr zones = address_of(r, reg::t5, kCheckpointZones);
        line = line + zones;
        r.sw(line, kLine, sp);
        const Single kind_value = r.lwc1(4, kLineKind, line);
        const FloatWord kind_word = r.let(6, truncated(kind_value));
        const Gpr kind = r.mfc1(reg::t6, kind_word);
        r.lwc1(8, kLineDirection, line);
        // 5. A kind the line has no rule for answers without comparing: 1 below, 2 above.
        if (r.branch(kind.s32() < 0, kOtherKind, [&] { r.li(reg::v0, 1); })) {
            r.at(kOtherKind);
            r.jump(kDone);
        } else {
            const Gpr known = r.unreported_result(reg::at, kind.s32() < kKindCount ? 1 : 0);  // slti
            if (r.branch(known.u32() == 0, kOtherKind, [&] { r.li(reg::v0, 2); })) {
                r.at(kOtherKind);
                r.jump(kDone);
            } else {
                if (r.branch(kind.u32() == 0, kAlongX)) {
                    r.lwc1(10, kSnapX, a);
                    r.jump(kCompare, [&] { r.lwc1(16, kSnapX, b); });
                } else if (r.branch(kind.u32() == r.li(reg::at, 1).u32(), kAroundPoint)) {
                    // The angle of each snapshot around the line's point.
                    r.sw(b, kSavedB, sp);
                    r.lwc1(18, kLinePointX, line);
                    r.lwc1(12, kSnapX, a);
                    r.let(12, r.single(12) - r.single(18));
                    r.lwc1(18, kLinePointZ, line);
                    r.lwc1(14, kSnapZ, a);
                    r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped,
                           [&] { r.let(14, r.single(14) - r.single(18)); });
                    r.swc1(r.single(0), kAngleA, sp);
                    const Gpr line_again = r.lw(reg::t4, kLine, sp);
                    const Gpr b_again = r.lw(reg::a1, kSavedB, sp);
                    r.lwc1(18, kLinePointX, line_again);
                    r.lwc1(12, kSnapX, b_again);
                    r.let(12, r.single(12) - r.single(18));
                    r.lwc1(18, kLinePointZ, line_again);
                    r.lwc1(14, kSnapZ, b_again);
                    r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped,
                           [&] { r.let(14, r.single(14) - r.single(18)); });
                    r.let(16, moved(r.single(0)));
                    r.lwc1(10, kAngleA, sp);
                    const Gpr line_last = r.lw(reg::t4, kLine, sp);
                    r.jump(kCompare, [&] { r.lwc1(8, kLineDirection, line_last); });
                } else {
                    r.lwc1(10, kSnapZ, a);
                    r.jump(kCompare, [&] { r.lwc1(16, kSnapZ, b); });
                }
                // 4. Direction 0: the smaller value is ahead; any other: the larger.
                r.at(kCompare);
                const float value_a = r.single(10).value();
                const float value_b = r.single(16).value();
                const float direction = r.single(8).value();
                r.mtc1(r.gpr(reg::zero), 18);
                r.nop();  // c.eq.s f8, f18
                bool ahead = false;
                if (!r.branch(!(direction == 0.0f), kLarger)) {
                    r.nop();  // c.lt.s f10, f16
                    ahead = value_a < value_b;
                    if (r.branch(!ahead, kNotAhead)) {
                        r.at(kNotAhead);
                        r.jump(kDone, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
                    } else {
                        r.jump(kDone, [&] { r.li(reg::v0, 1); });
                    }
                } else {
                    r.at(kLarger);
                    r.nop();  // c.lt.s f16, f10
                    ahead = value_b < value_a;
                    if (r.branch(!ahead, kNotAhead)) {
                        r.at(kNotAhead);
                        r.jump(kDone, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
                    } else {
                        r.jump(kDone, [&] { r.li(reg::v0, 1); });
                    }
                }
            }
        }
    }
    r.at(kDone);
    r.reload(reg::ra, 28);
    r.ret([&] { r.release(kFrame); });
}

// ---- the progress step -------------------------------------------------------------------------

namespace progress_step_blocks {
constexpr std::uint32_t kLoop = 0x14;
constexpr std::int32_t kFrame = 32;
}  // namespace progress_step_blocks

void velm_s21_progress_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace progress_step_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_progress_step);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    r.save(reg::s1, 20);
    const Gpr n = r.let(reg::s0, moved(r.gpr(reg::zero)));
    for (std::int32_t k = 1; k <= kPlayerCount; ++k) {
        r.at(kLoop);
        player_record_of(r, reg::a0, n);
        const Gpr body = body_of_player(r, reg::a1, n);
        r.call(fn::velm_s21_checkpoint_step, velm_s21_checkpoint_step, CallFlag::kept,
               [&] { r.let(reg::s1, moved(body)); });
        r.let(reg::a0, moved(n));
        r.call(fn::velm_s21_progress_snapshot, velm_s21_progress_snapshot, CallFlag::kept,
               [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
        r.let(reg::s0, n + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(n.u32() != players.u32(), kLoop);
    }
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 24);
    r.reload(reg::ra, 28);
    r.ret([&] { r.release(kFrame); });
}

// ---- the positions -----------------------------------------------------------------------------

namespace positions_blocks {
constexpr std::uint32_t kOuter = 0x38;
constexpr std::uint32_t kInner = 0x5C;
constexpr std::uint32_t kDivisions[4] = {0xC8, 0x128, 0x1D8, 0x238};
constexpr std::uint32_t kFirstAbsolute = 0x100;
constexpr std::uint32_t kSecondAbsolute = 0x210;
constexpr std::uint32_t kInsertedKeysDone = 0x158;
constexpr std::uint32_t kComparedKeysDone = 0x268;
constexpr std::uint32_t kAhead = 0x2A4;
constexpr std::uint32_t kNotAhead = 0x2C8;
constexpr std::uint32_t kNextInserted = 0x2D4;
constexpr std::uint32_t kPositionLoop = 0x2E8;
constexpr std::uint32_t kFind = 0x30C;
constexpr std::uint32_t kFound = 0x330;
constexpr std::uint32_t kStorePosition = 0x340;
constexpr std::int32_t kFrame = 56;
constexpr std::int32_t kOrder = 16;  // four player numbers
constexpr std::int32_t kNotPlaced = -1;
}  // namespace positions_blocks

namespace race_progress {

// The ranking keys of the snapshot at `record` into `lap` and `checkpoint`: a count below 0 is
// taken round the lap, |q| + 1 laps further behind at checkpoint N + 1 + r. The two divisions
// stand at `divisions[0]` and `[1]`, each with its traps 0xC and 0x24 bytes on.
void ranking_keys(RecordedRoutine& r, const Gpr& record, unsigned lap, unsigned checkpoint,
                  const std::uint32_t* divisions, std::uint32_t absolute, std::uint32_t done) {
    const std::uint32_t routine = fn::velm_s21_update_positions;
    const Gpr s = r.lw(reg::t0, kSnapCheckpoint, record);
    const Gpr lap_key = r.lh(lap, kSnapLapsLeft, record);
    if (r.branch(s.s32() >= 0, done, [&] { r.let(checkpoint, moved(s)); })) {
        return;
    }
    const Gpr course = r.lh(reg::t6, kCourse);
    const Gpr course_offset = r.let(reg::t7, course << 1);
    Gpr entry = r.lui(reg::at, mips::high(kCourseLastCheckpoint));
    entry = entry + course_offset;
    const Gpr last = r.lh(reg::t8, mips::low(kCourseLastCheckpoint), entry);
    const Gpr per_lap = r.let(reg::t8, last + 1);
    for (int which = 0; which < 2; ++which) {
        store_site(r, routine, routine + divisions[which]);
        r.nop();  // div zero, t0, t8
        guest_division_traps(s.s32(), per_lap.s32(), routine + divisions[which] + 0xC,
                             routine + divisions[which] + 0x24);
        r.nop();  // bnez t8
        r.nop();
        r.nop();  // break 7
        r.li(reg::at, -1);
        r.nop();  // bne t8, at
        r.lui(reg::t7, 0x8000u << 16);
        r.nop();  // bne t0, t7
        r.nop();
        r.nop();  // break 6
        if (which == 0) {
            const Gpr q = r.unreported_result(reg::t9, static_cast<std::uint32_t>(s.s32() / per_lap.s32()));  // mflo
            if (!r.branch(q.s32() >= 0, absolute)) {
                r.unreported_result(reg::t9, 0u - q.u32());  // subu t9, zero, t9
            }
            r.at(absolute);
            r.let(lap, lap_key + r.gpr(reg::t9));
            r.let(lap, r.gpr(lap) + 1);
        } else {
            const Gpr rest = r.unreported_result(reg::t9, static_cast<std::uint32_t>(s.s32() % per_lap.s32()));  // mfhi
            r.let(checkpoint, per_lap + rest);
        }
    }
}

}  // namespace race_progress

void velm_s21_update_positions(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_progress;
    using namespace positions_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_update_positions);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 52);
    for (unsigned s = 5; s-- > 0;) {
        r.save(reg::s0 + s, 32 + 4 * static_cast<std::int32_t>(s));
    }
    // 1. The order list empty, player 0 first in it.
    const Gpr empty = r.li(reg::t6, kNotPlaced);
    for (std::int32_t slot = 0; slot < kPlayerCount; ++slot) {
        r.sw(empty, kOrder + 4 * slot, sp);
    }
    r.sw(zero, kOrder, sp);
    const Gpr p = r.li(reg::s0, 1);
    // 2. Each further player walks up the list while it is ahead of the one there.
    for (std::int32_t inserted = 1; inserted < kPlayerCount; ++inserted) {
        r.at(kOuter);
        const Gpr j = r.let(reg::s1, p - 1);
        const Gpr p_record = player_record_of(r, reg::s2, p);
        for (std::int32_t walk = 0; walk < kPlayerCount; ++walk) {
            r.at(kInner);
            Gpr slot = r.let(reg::t6, j << 2);
            slot = sp + slot;
            const Gpr other = r.lw(reg::s3, kOrder, slot);
            const Gpr other_record = player_record_of(r, reg::s4, other);
            ranking_keys(r, p_record, reg::t2, reg::t3, &kDivisions[0], kFirstAbsolute, kInsertedKeysDone);
            r.at(kInsertedKeysDone);
            ranking_keys(r, other_record, reg::t4, reg::t5, &kDivisions[2], kSecondAbsolute, kComparedKeysDone);
            r.at(kComparedKeysDone);
            const std::int32_t p_lap = r.gpr(reg::t2).s32();
            const std::int32_t p_checkpoint = r.gpr(reg::t3).s32();
            const std::int32_t other_lap = r.gpr(reg::t4).s32();
            const std::int32_t other_checkpoint = r.gpr(reg::t5).s32();
            bool ahead = false;
            r.unreported_result(reg::at, p_lap < other_lap ? 1 : 0);  // slt at, t2, t4
            if (r.branch(p_lap < other_lap, kAhead)) {
                ahead = true;
            } else if (!r.branch(p_lap != other_lap, kNotAhead)) {
                r.unreported_result(reg::at, other_checkpoint < p_checkpoint ? 1 : 0);  // slt at, t5, t3
                if (r.branch(other_checkpoint < p_checkpoint, kAhead)) {
                    ahead = true;
                } else if (!r.branch(p_checkpoint != other_checkpoint, kNotAhead)) {
                    r.let(reg::a0, moved(p_record));
                    r.call(fn::velm_s21_is_ahead, velm_s21_is_ahead, CallFlag::kept,
                           [&] { r.let(reg::a1, moved(other_record)); });
                    ahead = !r.branch(r.gpr(reg::v0).u32() == 0, kNotAhead);
                }
            }
            if (ahead) {
                r.at(kAhead);
                Gpr at_slot = r.let(reg::t6, j << 2);
                at_slot = sp + at_slot;
                r.sw(other, kOrder + 4, at_slot);
                r.sw(p, kOrder, at_slot);
                r.let(reg::s1, j - 1);
                if (r.branch(j.s32() >= 0, kInner)) {
                    continue;
                }
                r.jump(kNextInserted);
                break;
            }
            r.at(kNotAhead);
            Gpr behind = r.let(reg::t6, j << 2);
            behind = sp + behind;
            r.sw(p, kOrder + 4, behind);
            break;
        }
        r.at(kNextInserted);
        r.let(reg::s0, p + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(p.u32() != players.u32(), kOuter);
    }
    // 3. A placed player shows its place, the others their slot in the list.
    const Gpr n = r.let(reg::s0, moved(zero));
    for (std::int32_t player_n = 0; player_n < kPlayerCount; ++player_n) {
        r.at(kPositionLoop);
        const Gpr record = player_record_of(r, reg::v1, n);
        const Gpr k = r.let(reg::t1, moved(zero));
        for (std::int32_t slot_n = 0; slot_n < kPlayerCount; ++slot_n) {
            r.at(kFind);
            Gpr slot = r.let(reg::t6, k << 2);
            slot = sp + slot;
            const Gpr listed = r.lw(reg::t7, kOrder, slot);
            if (r.branch(listed.u32() == n.u32(), kFound)) {
                break;
            }
            r.let(reg::t1, k + 1);
            const Gpr slots = r.li(reg::at, kPlayerCount);
            r.branch(k.u32() != slots.u32(), kFind);
        }
        r.at(kFound);
        const Gpr place = r.lh(reg::t2, velm_s21_player::kPlace, record);
        if (!r.branch(place.u32() != 0, kStorePosition, [&] { r.let(reg::t3, moved(place)); })) {
            r.let(reg::t3, k + 1);
        }
        r.at(kStorePosition);
        r.sh(r.gpr(reg::t3), velm_s21_player::kPosition, record);
        r.let(reg::s0, n + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(n.u32() != players.u32(), kPositionLoop);
    }
    for (unsigned s = 0; s < 5; ++s) {
        r.reload(reg::s0 + s, 32 + 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, 52);
    r.ret([&] { r.release(kFrame); });
}
