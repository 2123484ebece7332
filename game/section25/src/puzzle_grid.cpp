// The grid operations every other routine of the race reads and changes a grid through. The
// grid's outer ring holds -1, so each inner cell has its four neighbours inside the array and no
// operation tests bounds.
#include "game/section25/puzzle_grid.h"

#include "game/section25/addresses.h"
#include "recording_steps.h"

using namespace game::section25;

namespace puzzle_grid {

using Player = velm_s25_player;

// A cell's neighbours relative to the cell's halfword: above, below, left, right.
constexpr std::int32_t kAbove = Player::kGrid - kRowStride;
constexpr std::int32_t kBelow = Player::kGrid + kRowStride;
constexpr std::int32_t kLeft = Player::kGrid - kColumnStride;
constexpr std::int32_t kRight = Player::kGrid + kColumnStride;
constexpr std::int32_t kNeighbourOffsets[kDirectionCount] = {kAbove, kBelow, kLeft, kRight};
constexpr std::int32_t kNowhere = 5;

std::int32_t s16(std::uint32_t value) { return static_cast<std::int16_t>(value); }

// sll rd, rs, 16; sra rd, rd, 16: a halfword argument sign-extended.
Gpr halfword(RecordedRoutine& r, unsigned rd, const Gpr& from) {
    r.let(rd, from << 16);
    return r.let(rd, r.gpr(rd) >> 16);
}

}  // namespace puzzle_grid

// Scans row by row, each row from the left, and stops at the first cell holding the value.
void velm_s25_find_cell(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_grid;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_find_cell);
    constexpr std::uint32_t kRow = 0x0C;
    constexpr std::uint32_t kColumn = 0x10;
    constexpr std::uint32_t kNextColumn = 0x40;
    const Gpr record = r.gpr(reg::a0);
    const Gpr column_out = r.gpr(reg::a1);
    const Gpr row_out = r.gpr(reg::a2);
    const Gpr value = halfword(r, reg::a3, r.gpr(reg::a3));
    const Gpr zero = r.gpr(reg::zero);
    Gpr row = r.let(reg::v0, moved(zero));
    for (;;) {
        r.at(kRow);
        Gpr column = r.let(reg::v1, moved(zero));
        for (;;) {
            r.at(kColumn);
            const Gpr cell = cell_address(r, reg::t8, reg::t6, record, column, row);
            const Gpr held = r.lh(reg::t9, Player::kGrid, cell);
            if (!r.branch(held.u32() != value.u32(), kNextColumn)) {
                r.sh(column, 0, column_out);
                r.ret([&] { r.sh(row, 0, row_out); });
                return;
            }
            column = column + 1;
            const Gpr more = r.unreported_result(reg::at, column.s32() < kGridSide ? 1 : 0);
            if (!r.branch(more.u32() != 0, kColumn)) {
                break;
            }
        }
        row = row + 1;
        const Gpr more = r.unreported_result(reg::at, row.s32() < kGridSide ? 1 : 0);
        if (!r.branch(more.u32() != 0, kRow)) {
            break;
        }
    }
    const Gpr nowhere = r.li(reg::t0, kNowhere);
    r.sh(nowhere, 0, column_out);
    r.ret([&] { r.sh(nowhere, 0, row_out); });
}

void velm_s25_cell_neighbours(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_grid;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_cell_neighbours);
    constexpr std::int32_t kFrame = 32;
    constexpr std::int32_t kColumnAt = 30;
    constexpr std::int32_t kRowAt = 28;
    const Gpr sp = r.gpr(reg::sp);
    const SavedRegisters saved = {{reg::ra, 20}};
    open_frame(r, kFrame, saved);
    r.sw(r.gpr(reg::a0), kFrame, sp);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    halfword(r, reg::a3, r.gpr(reg::a2));
    r.let(reg::a1, sp + kColumnAt);
    r.call(fn::velm_s25_find_cell, velm_s25_find_cell, CallFlag::kept, [&] { r.let(reg::a2, sp + kRowAt); });
    const Gpr record = r.lw(reg::a0, kFrame, sp);
    const Gpr out = r.lw(reg::a1, kFrame + 4, sp);
    const Gpr column = r.lh(reg::t6, kColumnAt, sp);
    const Gpr row = r.lh(reg::t7, kRowAt, sp);
    const Gpr cell = cell_address(r, reg::v0, reg::t8, record, column, row);
    for (std::int32_t d = 0; d < kDirectionCount; ++d) {
        const Gpr value = r.lh(reg::t0 + static_cast<unsigned>(d), kNeighbourOffsets[d], cell);
        r.sh(value, 2 * d, out);
    }
    close_frame(r, kFrame, saved);
}

void velm_s25_tile_can_slide(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_grid;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_tile_can_slide);
    constexpr std::int32_t kFrame = 32;
    constexpr std::int32_t kNeighbours = 24;
    constexpr std::uint32_t kLook = 0x20;
    constexpr std::uint32_t kNext = 0x3C;
    constexpr std::uint32_t kReturn = 0x50;
    const Gpr sp = r.gpr(reg::sp);
    const SavedRegisters saved = {{reg::ra, 20}};
    open_frame(r, kFrame, saved);
    halfword(r, reg::a2, r.gpr(reg::a1));
    r.call(fn::velm_s25_cell_neighbours, velm_s25_cell_neighbours, CallFlag::kept,
           [&] { r.let(reg::a1, sp + kNeighbours); });
    const Gpr hole = r.li(reg::t0, kHole);
    Gpr d = r.let(reg::v1, moved(r.gpr(reg::zero)));
    Gpr v0 = r.gpr(reg::v0);
    for (;;) {
        r.at(kLook);
        const Gpr index = r.let(reg::t6, d << 1);
        const Gpr entry = r.let(reg::t7, sp + index);
        const Gpr value = r.lh(reg::t8, kNeighbours, entry);
        if (!r.branch(value.u32() != hole.u32(), kNext)) {
            r.jump(kReturn, [&] { v0 = r.gpr(reg::zero) + 1; });
            break;
        }
        d = d + 1;
        const Gpr more = r.unreported_result(reg::at, d.s32() < kDirectionCount ? 1 : 0);
        if (!r.branch(more.u32() != 0, kLook)) {
            v0 = moved(r.gpr(reg::zero));
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

// The tile takes the hole's cell and leaves the hole in its own; its object then slides 50 units
// with the step's sign opposite to the distance's, so the tile routine counts the distance to 0.
void velm_s25_slide_tile(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_grid;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_slide_tile);
    constexpr std::int32_t kFrame = 48;
    constexpr std::int32_t kNeighbours = 32;
    constexpr std::int32_t kColumnAt = 42;
    constexpr std::int32_t kRowAt = 40;
    constexpr std::uint32_t kSetupPhase = 0x44;
    constexpr std::uint32_t kFind = 0x54;
    constexpr std::uint32_t kScan = 0x80;
    constexpr std::uint32_t kFound = 0xA4;
    // The tile's move into the hole, one block per direction, and the slide's start likewise.
    constexpr std::uint32_t kIntoHole[kDirectionCount] = {0xC4, 0xD8, 0xF0, 0x108};
    constexpr std::uint32_t kHoleLeft = 0x118;
    constexpr std::uint32_t kSlideStart[kDirectionCount] = {0x124, 0x140, 0x164, 0x188};
    constexpr std::uint32_t kReturn = 0x198;
    constexpr std::int16_t kSetupSound = 4;
    constexpr std::int16_t kPlaySound = 5;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr tile = halfword(r, reg::s1, r.gpr(reg::a1));
    const Gpr step = halfword(r, reg::s2, r.gpr(reg::a2));

    // In the opening phase only player 0's slides are heard.
    const Gpr phase = r.lw(reg::t6, kPhase);
    if (!r.branch(phase.u32() == 0, kSetupPhase)) {
        const Gpr ticks = r.li(reg::t7, kPlaySound);
        r.jump(kFind, [&] { r.sh(ticks, Player::kSlideSound, record); });
    } else {
        const Gpr number = r.lh(reg::t8, Player::kNumber, record);
        Gpr ticks = r.gpr(reg::t9);
        if (!r.branch(number.u32() != 0, kFind, [&] { ticks = zero + kSetupSound; })) {
            r.sh(ticks, Player::kSlideSound, record);
        }
    }
    r.at(kFind);
    r.let(reg::a0, moved(record));
    r.let(reg::a1, sp + kColumnAt);
    r.let(reg::a2, sp + kRowAt);
    r.call(fn::velm_s25_find_cell, velm_s25_find_cell, CallFlag::kept, [&] { r.let(reg::a3, moved(tile)); });
    r.let(reg::a0, moved(record));
    r.let(reg::a1, sp + kNeighbours);
    r.call(fn::velm_s25_cell_neighbours, velm_s25_cell_neighbours, CallFlag::kept,
           [&] { r.let(reg::a2, moved(tile)); });

    // d: the first direction whose neighbour is the hole.
    Gpr d = r.let(reg::v1, moved(zero));
    const Gpr hole = r.li(reg::t0, kHole);
    for (;;) {
        r.at(kScan);
        const Gpr index = r.let(reg::t6, d << 1);
        const Gpr entry = r.let(reg::t7, sp + index);
        const Gpr value = r.lh(reg::t8, kNeighbours, entry);
        if (r.branch(value.u32() == hole.u32(), kFound)) {
            break;
        }
        d = d + 1;
        const Gpr more = r.unreported_result(reg::at, d.s32() < kDirectionCount ? 1 : 0);
        if (!r.branch(more.u32() != 0, kScan)) {
            break;
        }
    }
    r.at(kFound);
    const Gpr column = r.lh(reg::t1, kColumnAt, sp);
    const Gpr row = r.lh(reg::t2, kRowAt, sp);
    const Gpr cell = cell_address(r, reg::t5, reg::t3, record, column, row);

    // The tile into the hole's cell. With no hole beside it (every caller tests first) nothing
    // changes: the grid keeps one hole.
    const std::uint32_t direction = d.u32();
    bool moved_in = false;
    for (std::int32_t k = 0; k < kDirectionCount && !moved_in; ++k) {
        r.at(kIntoHole[k]);
        const Gpr which = k == 0 ? zero : r.li(reg::at, k);
        const std::uint32_t miss = k + 1 < kDirectionCount ? kIntoHole[k + 1] : kReturn;
        if (r.branch(which.u32() != direction, miss)) {
            continue;
        }
        r.sh(tile, kNeighbourOffsets[k], cell);
        if (k + 1 < kDirectionCount) {
            r.jump(kHoleLeft);
        }
        moved_in = true;
    }
    if (moved_in) {
        r.at(kHoleLeft);
        r.sh(tile, Player::kLastMoved, record);
        r.sh(r.li(reg::t6, kHole), Player::kGrid, cell);
        constexpr std::int16_t kDistances[kDirectionCount] = {-kSlideDistance, kSlideDistance, kSlideDistance,
                                                              -kSlideDistance};
        for (std::int32_t k = 0; k < kDirectionCount; ++k) {
            r.at(kSlideStart[k]);
            if (k + 1 < kDirectionCount) {
                const Gpr which = k == 0 ? zero : r.li(reg::at, k);
                if (r.branch(which.u32() != direction, kSlideStart[k + 1])) {
                    continue;
                }
            }
            r.sh(r.li(reg::t7, kDistances[k]), Player::kSlideLeft, record);
            // Up and right step with the step's sign, down and left against it.
            const bool along_columns = k >= 2;
            const std::int32_t moving = along_columns ? Player::kSlideStepX : Player::kSlideStepY;
            const std::int32_t still = along_columns ? Player::kSlideStepY : Player::kSlideStepX;
            if (k == 0) {
                r.sh(zero, still, record);
                r.jump(kReturn, [&] { r.sh(step, moving, record); });
            } else if (k == 1) {
                r.sh(zero, still, record);
                const Gpr against = r.unreported_result(reg::t8, 0u - step.u32());
                r.jump(kReturn, [&] { r.sh(against, moving, record); });
            } else if (k == 2) {
                const Gpr against = r.unreported_result(reg::t8, 0u - step.u32());
                r.sh(against, moving, record);
                r.jump(kReturn, [&] { r.sh(zero, still, record); });
            } else {
                r.sh(step, moving, record);
                r.sh(zero, still, record);
            }
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
