// The cursor step. A move is a travel of 40 and a step of 10 a tick, worked out in single
// precision as 40.0 and 0.2 * 50.0 and truncated, so it takes five ticks and carries the cursor 50
// units; a stick byte counts only beyond 60 either way.
#include "game/section25/puzzle_cursor.h"

#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_scramble.h"
#include "recording_steps.h"
#include "runtime/fatal.h"

using namespace game::section25;

namespace puzzle_cursor {

using Player = velm_s25_player;
namespace s0 = game::section00;

constexpr std::int32_t kDeadZone = 60;
constexpr std::int32_t kDeflection = 70;
constexpr std::int32_t kThinkBase = 60;
constexpr std::int32_t kThinkSpread = 200;
constexpr std::int32_t kFirstCell = 1;
constexpr std::int32_t kLastCell = 3;
// The float bits the move's travel and step are built from: 40.0, -40.0, 0.2 and 50.0.
constexpr std::uint32_t kTravelBits = 0x42200000;
constexpr std::uint32_t kBackTravelBits = 0xC2200000;
constexpr std::uint32_t kStepFactorBits = 0x3E4CCCCD;
constexpr std::uint32_t kStepBaseBits = 0x42480000;
// The section's jump table over the computer's direction code.
constexpr std::uint32_t kDirectionJumps = 0x801C7120;
constexpr std::uint32_t kDirectionJump = 0x801C5B0C;
constexpr std::uint32_t kCursorObjects = s0::objects::kArray + s0::objects::kRecordSize * cursor_slot(0);

// One of the four move starts: the stick's axis value, the cell it changes and the way.
struct MoveStart {
    unsigned axis_register;  // dx in t8, dy in t9
    std::int32_t way;        // +1 or -1 of the stick
    std::uint32_t cell;      // the record's column or row
    std::int32_t cell_change;
    bool positive_travel;
    std::uint32_t step_field;
};
constexpr MoveStart kMoveStarts[] = {
    {reg::t9, 1, Player::kCursorRow, -1, true, Player::kCursorStepY},
    {reg::t9, -1, Player::kCursorRow, 1, false, Player::kCursorStepY},
    {reg::t8, -1, Player::kCursorColumn, -1, false, Player::kCursorStepX},
    {reg::t8, 1, Player::kCursorColumn, 1, true, Player::kCursorStepX},
};
constexpr std::uint32_t kMoveStartSize[] = {0x68, 0x6C, 0x6C, 0x68};

// d = +1 beyond the dead zone up, -1 beyond it down, else 0.
void axis_way(RecordedRoutine& r, unsigned into, const Gpr& stick, std::uint32_t negative, std::uint32_t done) {
    const Gpr zero = r.gpr(reg::zero);
    Gpr way = r.let(into, moved(zero));
    const Gpr within = r.unreported_result(reg::at, stick.s32() < kDeadZone + 1 ? 1 : 0);
    if (!r.branch(within.u32() != 0, negative)) {
        r.jump(done, [&] { way = zero + 1; });
        return;
    }
    const Gpr beyond = r.unreported_result(reg::at, stick.s32() < -kDeadZone ? 1 : 0);
    if (!r.branch(beyond.u32() == 0, done)) {
        way = zero + -1;
    }
}

}  // namespace puzzle_cursor

void velm_s25_mini_801C59E8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_cursor;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_mini_801C59E8);
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kDecide = 0x94;
    constexpr std::uint32_t kCases[] = {0xC8, 0xDC, 0xF0, 0x104};
    constexpr std::uint32_t kDispatch = 0x118;
    constexpr std::uint32_t kCursor = 0x12C;
    constexpr std::uint32_t kUseStepY = 0x150;
    constexpr std::uint32_t kAtRest = 0x160;
    constexpr std::uint32_t kBeyond = 0x1A8;
    constexpr std::uint32_t kDxNegative = 0x1C0;
    constexpr std::uint32_t kDy = 0x1D0;
    constexpr std::uint32_t kDyNegative = 0x1E8;
    constexpr std::uint32_t kBoth = 0x1F8;
    constexpr std::uint32_t kKeepDy = 0x230;
    constexpr std::uint32_t kMove = 0x234;
    constexpr std::uint32_t kStep = 0x478;
    constexpr std::uint32_t kEpilogue = 0x4B0;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s2, 32}, {reg::s1, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, saved);
    r.let(reg::s1, r.gpr(reg::a0) << 16);
    const Gpr n = r.let(reg::s1, r.gpr(reg::s1) >> 16);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr stride = r.li(reg::t6, static_cast<std::int32_t>(s0::objects::kRecordSize));
    r.unreported([] {});                                                      // multu
    const Gpr offset = r.unreported_result(reg::t7, n.u32() * stride.u32());  // mflo
    const Gpr first = r.let(reg::t8, r.lui(reg::t8, mips::high(kCursorObjects)) + mips::low(kCursorObjects));
    const Gpr cursor = r.let(reg::s2, first + offset);

    bool out = false;
    const Gpr state = r.lw(reg::t9, static_cast<std::int32_t>(s0::objects::velm_object_record::kState), cursor);
    out = r.branch(state.u32() == 0, kEpilogue);
    if (!out) {
        const Gpr phase = r.lw(reg::t0, kPhase);
        const Gpr play = r.li(reg::at, kPhasePlay);
        out = r.branch(phase.u32() != play.u32(), kEpilogue);
    }
    if (out) {
        r.at(kEpilogue);
    } else {
        const std::int32_t stick_x = mips::low(s0::kPadStickX);
        const std::int32_t stick_y = mips::low(s0::kPadStickY);
        const Gpr computer = r.lh(reg::t1, Player::kComputer, record);
        if (!r.branch(computer.u32() == 0, kCursor)) {
            // The computer's sticks stay at rest but in the tick of a decision.
            const Gpr x_byte = r.let(reg::t2, r.lui(reg::t2, mips::high(s0::kPadStickX)) + n);
            r.sb(zero, stick_x, x_byte);
            const Gpr y_byte = r.let(reg::t3, r.lui(reg::t3, mips::high(s0::kPadStickY)) + n);
            r.sb(zero, stick_y, y_byte);
            Gpr think = r.lh(reg::t4, Player::kThink, record);
            if (!r.branch(think.s32() <= 0, kDecide)) {
                think = think - 1;
                r.jump(kCursor, [&] { r.sh(think, Player::kThink, record); });
            } else {
                const Gpr spread = r.gpr(reg::v0);
                r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped,
                       [&] { r.li(reg::a0, kThinkSpread); });
                r.sh(r.let(reg::t5, spread + kThinkBase), Player::kThink, record);
                r.call(fn::velm_s25_computer_direction, velm_s25_computer_direction, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(record)); });
                r.let(reg::v0, r.gpr(reg::v0) << 16);
                const Gpr code = r.let(reg::v0, r.gpr(reg::v0) >> 16);
                const Gpr known = r.unreported_result(reg::at, code.u32() < 5 ? 1 : 0);
                if (!r.branch(known.u32() == 0, kCursor, [&] { r.let(reg::t6, code << 2); })) {
                    r.jump(kDispatch);
                    r.at(kDispatch);
                    const Gpr table = r.let(reg::at, r.lui(reg::at, mips::high(kDirectionJumps)) + r.gpr(reg::t6));
                    r.lw(reg::t6, mips::low(kDirectionJumps), table);
                    r.nop();  // jr t6
                    r.nop();
                    const std::uint32_t direction = code.u32();
                    switch (direction) {
                        case 0:
                        case 1:
                        case 2:
                        case 3: {
                            r.at(kCases[direction]);
                            const bool up_or_right = direction == 0 || direction == 3;
                            const bool vertical = direction < 2;
                            const Gpr deflection = r.li(reg::t7, up_or_right ? kDeflection : -kDeflection);
                            const std::uint32_t stick = vertical ? s0::kPadStickY : s0::kPadStickX;
                            const Gpr byte = r.let(reg::t8, r.lui(reg::t8, mips::high(stick)) + n);
                            r.jump(kCursor, [&] { r.sb(deflection, mips::low(stick), byte); });
                            break;
                        }
                        case kOnTarget:
                            r.at(kCursor);
                            break;
                        default:
                            switch_error("velm_s25_mini_801C59E8", kDirectionJump, kDirectionJumps);
                    }
                }
            }
        }

        // The cursor, the same road for both kinds of player.
        r.at(kCursor);
        Gpr travel = r.lh(reg::t0, Player::kCursorTravel, record);
        if (!r.branch(travel.u32() == 0, kAtRest)) {
            const Gpr step_x = r.lh(reg::t1, Player::kCursorStepX, record);
            if (!r.branch(step_x.u32() == 0, kUseStepY)) {
                const Gpr left = r.unreported_result(reg::t2, travel.u32() - step_x.u32());
                r.jump(kStep, [&] { r.sh(left, Player::kCursorTravel, record); });
            } else {
                const Gpr step_y = r.lh(reg::t3, Player::kCursorStepY, record);
                const Gpr left = r.unreported_result(reg::t2, travel.u32() - step_y.u32());
                r.jump(kStep, [&] { r.sh(left, Player::kCursorTravel, record); });
            }
        } else {
            r.sh(zero, Player::kCursorTravel, record);
            r.sh(zero, Player::kCursorStepX, record);
            r.sh(zero, Player::kCursorStepY, record);
            const Gpr x_byte = r.let(reg::t4, r.lui(reg::t4, mips::high(s0::kPadStickX)) + n);
            const Gpr x = r.lb(reg::t5, stick_x, x_byte);
            const Gpr y_byte = r.let(reg::t6, r.lui(reg::t6, mips::high(s0::kPadStickY)) + n);
            const Gpr y = r.lb(reg::t7, stick_y, y_byte);
            // Within the dead zone on both axes the object is not touched.
            r.unreported_result(reg::at, x.s32() < kDeadZone + 1 ? 1 : 0);
            bool moves = r.branch(r.gpr(reg::at).u32() == 0, kBeyond,
                                  [&] { r.unreported_result(reg::at, x.s32() < -kDeadZone ? 1 : 0); });
            if (!moves) {
                moves = r.branch(r.gpr(reg::at).u32() != 0, kBeyond,
                                 [&] { r.unreported_result(reg::at, y.s32() < kDeadZone + 1 ? 1 : 0); });
            }
            if (!moves) {
                moves = r.branch(r.gpr(reg::at).u32() == 0, kBeyond,
                                 [&] { r.unreported_result(reg::at, y.s32() < -kDeadZone ? 1 : 0); });
            }
            if (!moves) {
                moves = !r.branch(r.gpr(reg::at).u32() == 0, kEpilogue);
            }
            if (!moves) {
                r.at(kEpilogue);
            } else {
                r.at(kBeyond);
                axis_way(r, reg::t8, x, kDxNegative, kDy);
                r.at(kDy);
                axis_way(r, reg::t9, y, kDyNegative, kBoth);
                r.at(kBoth);
                Gpr dx = r.gpr(reg::t8);
                Gpr dy = r.gpr(reg::t9);
                bool both = !r.branch(dx.u32() == 0, kMove);
                if (both) {
                    both = !r.branch(dy.u32() == 0, kMove);
                }
                if (both) {
                    // A diagonal stick moves one axis, chosen by a draw.
                    r.sw(dx, 16, sp);
                    r.sw(dy, 20, sp);
                    r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 2); });
                    r.lw(reg::t8, 16, sp);
                    r.lw(reg::t9, 20, sp);
                    if (!r.branch(r.gpr(reg::v0).u32() != 0, kKeepDy)) {
                        r.jump(kMove, [&] { dy = moved(zero); });
                    } else {
                        dx = moved(zero);
                    }
                }
                r.at(kMove);
                // The first move start whose way the stick gives and whose cell stays inside.
                std::uint32_t block = kMove;
                for (std::size_t k = 0; k < std::size(kMoveStarts); ++k) {
                    const MoveStart& m = kMoveStarts[k];
                    const std::uint32_t next = block + kMoveStartSize[k];
                    r.at(block);
                    const Gpr way = r.li(reg::at, m.way);
                    block = next;
                    if (r.branch(r.gpr(m.axis_register).u32() != way.u32(), next)) {
                        continue;
                    }
                    const Gpr cell = r.lh(reg::t0, static_cast<std::int32_t>(m.cell), record);
                    const Gpr target = r.let(reg::t1, cell + m.cell_change);
                    const bool outside = m.cell_change < 0 ? target.s32() < kFirstCell : target.s32() >= kLastCell + 1;
                    r.unreported_result(reg::at, m.cell_change < 0 ? (target.s32() < kFirstCell ? 1 : 0)
                                                                   : (target.s32() < kLastCell + 1 ? 1 : 0));
                    if (r.branch(outside, next)) {
                        continue;
                    }
                    r.sh(target, static_cast<std::int32_t>(m.cell), record);
                    r.lui(reg::at, m.positive_travel ? kTravelBits : kBackTravelBits);
                    r.mtc1(r.gpr(reg::at), 4);
                    r.nop();
                    const FloatWord travel_word = r.let(6, truncated(r.single(4)));
                    r.sh(r.mfc1(reg::t2, travel_word), Player::kCursorTravel, record);
                    r.lui(reg::at, kStepFactorBits & 0xFFFF0000u);
                    r.unreported_result(reg::at, kStepFactorBits);  // ori
                    const Single factor = r.mtc1(r.gpr(reg::at), 8);
                    r.lui(reg::at, kStepBaseBits);
                    const Single base = r.mtc1(r.gpr(reg::at), 10);
                    r.nop();
                    Single step = r.let(16, factor * base);
                    if (!m.positive_travel) {
                        step = -step;
                    }
                    const FloatWord step_word = r.let(18, truncated(step));
                    const Gpr step_value = r.mfc1(reg::t3, step_word);
                    r.jump(kStep, [&] { r.sh(step_value, static_cast<std::int32_t>(m.step_field), record); });
                    break;
                }
                if (r.address() == block) {
                    // At the grid's edge nothing starts; the position is stored all the same.
                    r.jump(kStep);
                }
            }
        }
        if (r.address() != kEpilogue) {
            r.at(kStep);
            const Gpr step_x = r.lh(reg::t4, Player::kCursorStepX, record);
            r.mtc1(step_x, 4);
            r.nop();
            const Single dx = r.let(6, to_single(r.float_word(4)));
            const Single x = r.lwc1(8, 0, cursor);
            r.swc1(r.let(10, x + dx), 0, cursor, {1});
            const Gpr step_y = r.lh(reg::t5, Player::kCursorStepY, record);
            r.mtc1(step_y, 16);
            r.nop();
            const Single dy = r.let(18, to_single(r.float_word(16)));
            const Single y = r.lwc1(4, 4, cursor);
            r.swc1(r.let(6, y + dy), 4, cursor, {1});
        }
    }
    r.at(kEpilogue);
    close_frame(r, kFrame, saved);
}
