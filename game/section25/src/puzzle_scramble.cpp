// The scramble and the computer players' aim. A scramble step draws tiles until one lies beside
// the hole and records it on the move stack; the replaying computer later takes its targets from
// the top of that stack and so plays the scramble backwards.
#include "game/section25/puzzle_scramble.h"

#include "game/section00/random_angles.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_grid.h"
#include "recording_steps.h"

using namespace game::section25;

namespace puzzle_scramble {

using Player = velm_s25_player;

constexpr std::int32_t kTileDraw = 8;
// A scramble step gives up after this many misses (or rounds of all four grids) plus one.
constexpr std::int32_t kMissLimit = 1001;
// The draw of a tile beside the hole other than the last moved one is repeated at most this many
// times more: a damaged grid whose hole has no other tile beside it must not hang the game.
constexpr std::int32_t kRedrawLimit = 1001;

template <typename Argument>
Gpr random_below(RecordedRoutine& r, Argument&& argument) {
    r.call(game::section00::fn::velm_random_below, velm_random_below, CallFlag::dropped, argument);
    return r.gpr(reg::v0);
}

// Pushes the tile on the record's move stack, which keeps its depth inside its room.
void push_move(RecordedRoutine& r, const Gpr& record, const Gpr& tile, unsigned depth_reg, unsigned entry_reg,
               std::uint32_t past) {
    Gpr depth = r.lh(depth_reg, Player::kStackDepth, record);
    const Gpr room = r.unreported_result(reg::at, depth.s32() < kMoveStackRoom ? 1 : 0);
    if (r.branch(room.u32() == 0, past)) {
        return;
    }
    const Gpr index = r.let(entry_reg, depth << 1);
    const Gpr entry = r.let(entry_reg, record + index);
    r.sh(tile, Player::kStack, entry);
    depth = depth + 1;
    r.sh(depth, Player::kStackDepth, record);
}

}  // namespace puzzle_scramble

void velm_s25_random_move_tile(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_scramble;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_random_move_tile);
    constexpr std::int32_t kFrame = 48;
    constexpr std::int32_t kNeighbours = 16;
    constexpr std::int32_t kColumnAt = 46;
    constexpr std::int32_t kRowAt = 44;
    constexpr std::uint32_t kCount = 0x3C;
    constexpr std::uint32_t kCountEntry = 0x44;
    constexpr std::uint32_t kCountNext = 0x5C;
    constexpr std::uint32_t kPick = 0x7C;
    constexpr std::uint32_t kPickNext = 0x9C;
    constexpr std::uint32_t kPicked = 0xAC;
    constexpr std::uint32_t kDone = 0xCC;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s2, 32}, {reg::s1, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, saved);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    r.let(reg::a1, sp + kColumnAt);
    r.let(reg::a2, sp + kRowAt);
    r.call(fn::velm_s25_find_cell, velm_s25_find_cell, CallFlag::kept, [&] { r.li(reg::a3, kHole); });
    r.let(reg::a0, moved(record));
    r.let(reg::a1, sp + kNeighbours);
    r.call(fn::velm_s25_cell_neighbours, velm_s25_cell_neighbours, CallFlag::kept, [&] { r.li(reg::a2, kHole); });
    Gpr redraws = r.let(reg::s2, moved(zero));
    Gpr pick = r.gpr(reg::t8);
    for (;;) {
        r.at(kCount);
        // n: the tiles among the hole's neighbours (the border holds -1).
        Gpr tiles = r.let(reg::s1, moved(zero));
        Gpr d = r.let(reg::v1, moved(zero));
        for (;;) {
            r.at(kCountEntry);
            const Gpr index = r.let(reg::t6, d << 1);
            const Gpr entry = r.let(reg::t7, sp + index);
            const Gpr value = r.lh(reg::t8, kNeighbours, entry);
            if (!r.branch(value.s32() < 0, kCountNext)) {
                tiles = tiles + 1;
            }
            r.at(kCountNext);
            d = d + 1;
            const Gpr more = r.unreported_result(reg::at, d.s32() < kDirectionCount ? 1 : 0);
            if (!r.branch(more.u32() != 0, kCountEntry)) {
                break;
            }
        }
        const Gpr k = random_below(r, [&] { r.let(reg::a0, moved(tiles)); });
        d = moved(zero);
        Gpr seen = r.let(reg::t0, moved(zero));
        for (;;) {
            r.at(kPick);
            const Gpr index = r.let(reg::t6, d << 1);
            const Gpr entry = r.let(reg::t7, sp + index);
            const Gpr value = r.lh(reg::t8, kNeighbours, entry);
            if (!r.branch(value.s32() < 0, kPickNext)) {
                if (r.branch(seen.u32() == k.u32(), kPicked)) {
                    break;
                }
                seen = seen + 1;
            }
            r.at(kPickNext);
            d = d + 1;
            const Gpr more = r.unreported_result(reg::at, d.s32() < kDirectionCount ? 1 : 0);
            if (!r.branch(more.u32() != 0, kPick)) {
                break;
            }
        }
        r.at(kPicked);
        const Gpr last = r.lh(reg::t9, Player::kLastMoved, record);
        if (r.branch(pick.u32() != last.u32(), kDone)) {
            break;
        }
        const Gpr more = r.unreported_result(reg::at, redraws.s32() < kRedrawLimit ? 1 : 0);
        if (r.branch(more.u32() == 0, kDone)) {
            break;
        }
        r.jump(kCount, [&] { redraws = redraws + 1; });
    }
    r.at(kDone);
    r.let(reg::v0, moved(pick));
    close_frame(r, kFrame, saved);
}

void velm_s25_scramble_one(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_scramble;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_scramble_one);
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kDraw = 0x28;
    constexpr std::uint32_t kMiss = 0x8C;
    constexpr std::uint32_t kReturn = 0xA0;
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr sliding = r.lh(reg::t6, Player::kSlideLeft, record);
    if (!r.branch(sliding.u32() != 0, kReturn)) {
        Gpr misses = r.let(reg::s1, moved(zero));
        for (;;) {
            r.at(kDraw);
            const Gpr tile = random_below(r, [&] { r.li(reg::a0, kTileDraw); });
            const Gpr last = r.lh(reg::t7, Player::kLastMoved, record);
            if (r.branch(tile.u32() == last.u32(), kDraw)) {
                continue;
            }
            const Gpr chosen = r.let(reg::s2, moved(tile));
            r.let(reg::a0, moved(record));
            r.call(fn::velm_s25_tile_can_slide, velm_s25_tile_can_slide, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(chosen)); });
            if (!r.branch(r.gpr(reg::v0).u32() == 0, kMiss)) {
                r.let(reg::a0, moved(record));
                r.let(reg::a1, moved(chosen));
                r.call(fn::velm_s25_slide_tile, velm_s25_slide_tile, CallFlag::kept,
                       [&] { r.li(reg::a2, kSlideStep); });
                Gpr depth = r.lh(reg::t8, Player::kStackDepth, record);
                const Gpr room = r.unreported_result(reg::at, depth.s32() < kMoveStackRoom ? 1 : 0);
                if (!r.branch(room.u32() == 0, kReturn)) {
                    const Gpr index = r.let(reg::t9, depth << 1);
                    const Gpr entry = r.let(reg::t9, record + index);
                    r.sh(chosen, Player::kStack, entry);
                    depth = depth + 1;
                    r.jump(kReturn, [&] { r.sh(depth, Player::kStackDepth, record); });
                }
                break;
            }
            r.at(kMiss);
            const Gpr more = r.unreported_result(reg::at, misses.s32() < kMissLimit ? 1 : 0);
            if (r.branch(more.u32() == 0, kReturn)) {
                break;
            }
            r.jump(kDraw, [&] { misses = misses + 1; });
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

// All four grids start alike and only ever take the same moves, so either every grid moves or
// none does.
void velm_s25_scramble_all(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_scramble;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_scramble_all);
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kDraw = 0x40;
    constexpr std::uint32_t kRecord = 0x6C;
    constexpr std::uint32_t kCounted = 0xB4;
    constexpr std::uint32_t kNextRecord = 0xB8;
    constexpr std::uint32_t kReturn = 0xE8;
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s4, 32}, {reg::s3, 28},
                                  {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr number = r.let(reg::t6, r.gpr(reg::t6) >> 16);
    bool done = r.branch(number.u32() != 0, kReturn);
    if (!done) {
        const Gpr sliding = r.lh(reg::t7, kPlayers + Player::kSlideLeft);
        done = r.branch(sliding.u32() != 0, kReturn);
    }
    if (!done) {
        Gpr rounds = r.let(reg::s1, moved(zero));
        for (;;) {
            r.at(kDraw);
            const Gpr tile = random_below(r, [&] { r.li(reg::a0, kTileDraw); });
            const Gpr last = r.lh(reg::t8, kPlayers + Player::kLastMoved);
            if (r.branch(tile.u32() == last.u32(), kDraw)) {
                continue;
            }
            const Gpr chosen = r.let(reg::s2, moved(tile));
            Gpr moves = r.let(reg::s3, moved(zero));
            Gpr n = r.let(reg::s4, moved(zero));
            Gpr record = r.let(reg::s0, r.lui(reg::s0, mips::high(kPlayers)) + mips::low(kPlayers));
            for (;;) {
                r.at(kRecord);
                r.let(reg::a0, moved(record));
                r.call(fn::velm_s25_tile_can_slide, velm_s25_tile_can_slide, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(chosen)); });
                if (!r.branch(r.gpr(reg::v0).u32() == 0, kNextRecord)) {
                    r.let(reg::a0, moved(record));
                    r.let(reg::a1, moved(chosen));
                    r.call(fn::velm_s25_slide_tile, velm_s25_slide_tile, CallFlag::kept,
                           [&] { r.li(reg::a2, kSlideStep); });
                    push_move(r, record, chosen, reg::t1, reg::t2, kCounted);
                    r.at(kCounted);
                    moves = moves + 1;
                }
                r.at(kNextRecord);
                n = n + 1;
                const Gpr more = r.unreported_result(reg::at, n.s32() < kPlayerCount ? 1 : 0);
                if (!r.branch(more.u32() != 0, kRecord,
                              [&] { record = record + static_cast<std::int32_t>(Player::kSize); })) {
                    break;
                }
            }
            const Gpr all = r.li(reg::t3, kPlayerCount);
            if (r.branch(moves.u32() == all.u32(), kReturn)) {
                break;
            }
            const Gpr more = r.unreported_result(reg::at, rounds.s32() < kMissLimit ? 1 : 0);
            if (r.branch(more.u32() == 0, kReturn)) {
                break;
            }
            r.jump(kDraw, [&] { rounds = rounds + 1; });
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

void velm_s25_computer_direction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_scramble;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_computer_direction);
    constexpr std::int32_t kFrame = 32;
    constexpr std::int32_t kColumnAt = 26;
    constexpr std::int32_t kRowAt = 24;
    constexpr std::uint32_t kWander = 0x44;
    constexpr std::uint32_t kFirstTarget = 0x60;
    constexpr std::uint32_t kFind = 0x6C;
    constexpr std::uint32_t kOff = 0xBC;
    constexpr std::uint32_t kColumnDistance = 0xCC;
    constexpr std::uint32_t kCompare = 0xDC;
    constexpr std::uint32_t kUp = 0xF8;
    constexpr std::uint32_t kAlongRow = 0x100;
    constexpr std::uint32_t kLeft = 0x110;
    constexpr std::uint32_t kReturn = 0x114;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    Gpr v0 = r.gpr(reg::v0);
    const SavedRegisters saved = {{reg::ra, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    Gpr target = r.gpr(reg::a3);

    const Gpr variant = r.lh(reg::t6, Player::kReplays, record);
    const Gpr replays = r.li(reg::at, 1);
    if (!r.branch(variant.u32() != replays.u32(), kWander)) {
        // The top of the move stack; an empty stack (or a depth past its room) aims at tile 0.
        const Gpr depth = r.lh(reg::t7, Player::kStackDepth, record);
        target = moved(zero);
        bool empty = r.branch(depth.s32() <= 0, kFind,
                              [&] { r.unreported_result(reg::at, depth.s32() < kMoveStackRoom + 1 ? 1 : 0); });
        if (!empty) {
            empty = r.branch(r.gpr(reg::at).u32() == 0, kFind, [&] { r.let(reg::t8, depth << 1); });
        }
        if (!empty) {
            const Gpr entry = r.let(reg::t8, record + r.gpr(reg::t8));
            r.jump(kFind, [&] { r.lh(reg::a3, Player::kStack - 2, entry); });
        }
    } else {
        const Gpr taken = r.lh(reg::t9, Player::kFirstTargetTaken, record);
        if (!r.branch(taken.u32() == 0, kFirstTarget)) {
            r.call(fn::velm_s25_random_move_tile, velm_s25_random_move_tile, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(record)); });
            r.jump(kFind, [&] { target = moved(r.gpr(reg::v0)); });
        } else {
            r.lh(reg::a3, Player::kLastMoved, record);
            r.sh(r.li(reg::t0, 1), Player::kFirstTargetTaken, record);
        }
    }
    r.at(kFind);
    r.let(reg::a0, moved(record));
    r.let(reg::a1, sp + kColumnAt);
    r.call(fn::velm_s25_find_cell, velm_s25_find_cell, CallFlag::kept, [&] { r.let(reg::a2, sp + kRowAt); });
    const Gpr column = r.lh(reg::t1, kColumnAt, sp);
    const Gpr cursor_column = r.lh(reg::t2, Player::kCursorColumn, record);
    r.unreported_result(reg::t3, column.u32() - cursor_column.u32());
    r.let(reg::t3, r.gpr(reg::t3) << 16);
    const Gpr dc = r.let(reg::t3, r.gpr(reg::t3) >> 16);
    const Gpr row = r.lh(reg::t4, kRowAt, sp);
    const Gpr cursor_row = r.lh(reg::t5, Player::kCursorRow, record);
    r.unreported_result(reg::t6, row.u32() - cursor_row.u32());
    r.let(reg::t6, r.gpr(reg::t6) << 16);
    const Gpr dr = r.let(reg::t6, r.gpr(reg::t6) >> 16);
    bool off = r.branch(dc.u32() != 0, kOff);
    if (!off) {
        off = r.branch(dr.u32() != 0, kOff);
    }
    if (!off) {
        r.jump(kReturn, [&] { v0 = zero + kOnTarget; });
    } else {
        r.at(kOff);
        // |dc| and |dr|: the negation first, the copy where the value is not negative.
        const Gpr column_distance = r.unreported_result(reg::t7, 0u - dc.u32());
        if (!r.branch(dc.s32() < 0, kColumnDistance)) {
            r.let(reg::t7, moved(dc));
        }
        r.at(kColumnDistance);
        const Gpr row_distance = r.unreported_result(reg::t8, 0u - dr.u32());
        if (!r.branch(dr.s32() < 0, kCompare)) {
            r.let(reg::t8, moved(dr));
        }
        r.at(kCompare);
        // Of two equal distances the column is closed first.
        const Gpr rows_first = r.unreported_result(reg::at, column_distance.s32() < row_distance.s32() ? 1 : 0);
        if (!r.branch(rows_first.u32() == 0, kAlongRow)) {
            if (!r.branch(dr.s32() <= 0, kUp)) {
                r.jump(kReturn, [&] { v0 = zero + 1; });
            } else {
                r.jump(kReturn, [&] { v0 = moved(zero); });
            }
        } else if (!r.branch(dc.s32() <= 0, kLeft)) {
            r.jump(kReturn, [&] { v0 = zero + 3; });
        } else {
            v0 = zero + 2;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
