// Finish, score and ranking. The score is added once, in the tick the last cube of a player comes
// to rest, since the finished flag is set right after; ranks count the strictly higher scores, so
// ties share a rank.
#include "game/section26/cube_scores.h"

#include "game/section26/addresses.h"
#include "game/section26/cube_stop_geometry.h"
#include "recording_steps.h"

using namespace game::section26;

namespace cube_scores {

using game::recording::moved;
using Player = velm_s26_player_record;

constexpr std::int32_t kStride = static_cast<std::int32_t>(Player::kSize);
constexpr std::int32_t kScore = static_cast<std::int32_t>(Player::kScore);
constexpr std::int32_t kFinished = static_cast<std::int32_t>(Player::kFinished);
constexpr std::int32_t kFinishTime = static_cast<std::int32_t>(Player::kFinishTime);
constexpr std::int32_t kRank = static_cast<std::int32_t>(Player::kRank);
constexpr std::int32_t kStopped = static_cast<std::int32_t>(Player::kStopped);
// The ranking's locals: the scores, then the ranks, s16 each.
constexpr std::int32_t kScoresLocal = 0;
constexpr std::int32_t kRanksLocal = 8;

}  // namespace cube_scores

void velm_s26_all_players_finished(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_scores;
    constexpr std::uint32_t kNotAll = 0x40;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_all_players_finished);
    const Gpr players = address_of(r, reg::t6, kPlayers);
    const Gpr first = r.lh(reg::t7, kFinished, players);
    const Gpr second = r.lh(reg::t8, kFinished + kStride, players);
    Gpr sum = r.let(reg::t9, first + second);
    sum = sum + r.lh(reg::t0, kFinished + 2 * kStride, players);
    sum = sum + r.lh(reg::t1, kFinished + 3 * kStride, players);
    narrowed(r, reg::t9, sum);
    r.li(reg::at, kPlayerCount);
    if (!r.branch(sum.s32() != kPlayerCount, kNotAll)) {
        r.ret([&] { r.li(reg::v0, 1); });
        return;
    }
    r.at(kNotAll);
    r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
}

void velm_s26_rank_players(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_scores;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kOuter = 0x40;
    constexpr std::uint32_t kInner = 0x44;
    constexpr std::uint32_t kInnerNext = 0x7C;
    constexpr std::uint32_t kStores = 0xA0;
    constexpr std::uint32_t kStoreSize = 0x14;
    constexpr std::uint32_t kReturn = 0x108;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_rank_players);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    const Gpr players = address_of(r, reg::t6, kPlayers);
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        r.sh(r.lh(reg::t7, kScore + kStride * i, players), kScoresLocal + 2 * i, sp);
    }
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        r.sh(zero, kRanksLocal + 2 * i, sp);
    }
    Gpr i = r.let(reg::t0, moved(zero));
    for (;;) {
        r.at(kOuter);
        Gpr j = r.let(reg::t1, moved(zero));
        for (;;) {
            r.at(kInner);
            if (!r.branch(i.u32() == j.u32(), kInnerNext)) {
                r.let(reg::t2, i << 1);
                const Gpr own = r.let(reg::t2, sp + r.gpr(reg::t2));
                const Gpr mine = r.lh(reg::t3, kScoresLocal, own);
                r.let(reg::t4, j << 1);
                const Gpr other = r.let(reg::t4, sp + r.gpr(reg::t4));
                const Gpr theirs = r.lh(reg::t5, kScoresLocal, other);
                if (!branch_if(r, !(mine.s32() < theirs.s32()), kInnerNext)) {
                    Gpr rank = r.lh(reg::t7, kRanksLocal, own);
                    rank = rank + 1;
                    r.sh(rank, kRanksLocal, own);
                }
            }
            r.at(kInnerNext);
            j = j + 1;
            if (!branch_if(r, j.s32() < kPlayerCount, kInner)) {
                break;
            }
        }
        i = i + 1;
        if (!branch_if(r, i.s32() < kPlayerCount, kOuter)) {
            break;
        }
    }
    Gpr leaders = r.let(reg::t8, moved(zero));
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        r.at(kStores + kStoreSize * static_cast<std::uint32_t>(n));
        const Gpr rank = r.lh(reg::t9, kRanksLocal + 2 * n, sp);
        r.sh(rank, kRank + kStride * n, players);
        if (!r.branch(rank.u32() != 0, kStores + kStoreSize * static_cast<std::uint32_t>(n + 1))) {
            leaders = leaders + 1;
        }
    }
    r.li(reg::at, 1);
    if (!r.branch(leaders.u32() == 1, kReturn)) {
        sh_global(r, r.li(reg::t0, 1), kSharedLead);
    }
    r.at(kReturn);
    r.ret([&] { r.release(kFrame); });
}

void velm_s26_player_count_score(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_scores;
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kRestColumn = 0x24;
    constexpr std::uint32_t kRestCube = 0x28;
    constexpr std::uint32_t kRestNext = 0x50;
    constexpr std::uint32_t kScoreColumn = 0x8C;
    constexpr std::uint32_t kScoreCube = 0x90;
    constexpr std::uint32_t kReturn = 0xD0;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_player_count_score);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s0, 32}, {reg::s1, 28}, {reg::s2, 24}, {reg::s3, 20}};
    open_frame(r, kFrame, saved);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr p = narrowed(r, reg::s0, r.gpr(reg::a0));
    Gpr c = r.let(reg::s1, moved(zero));
    Gpr row = r.gpr(reg::s2);
    const auto each_cube = [&](std::uint32_t column_head, std::uint32_t cube_head, auto&& body) {
        for (;;) {
            r.at(column_head);
            row = moved(zero);
            for (;;) {
                r.at(cube_head);
                r.let(reg::a0, moved(p));
                r.let(reg::a1, moved(c));
                if (!body()) {
                    return false;
                }
                row = row + 1;
                if (!branch_if(r, row.s32() < kRows, cube_head)) {
                    break;
                }
            }
            c = c + 1;
            if (!branch_if(r, c.s32() < kColumns, column_head)) {
                return true;
            }
        }
    };
    const bool at_rest = each_cube(kRestColumn, kRestCube, [&] {
        r.call(fn::velm_s26_cube_distance_to_stop, velm_s26_cube_distance_to_stop, CallFlag::kept,
               [&] { r.let(reg::a2, moved(row)); });
        const Gpr distance = narrowed(r, reg::v0, r.gpr(reg::v0));
        if (!r.branch(distance.u32() == 0, kRestNext)) {
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
            return false;
        }
        return true;
    });
    if (at_rest) {
        const Gpr record = player_record_of(r, reg::s3, reg::t6, p);
        c = moved(zero);
        each_cube(kScoreColumn, kScoreCube, [&] {
            r.call(fn::velm_s26_cube_shows_target, velm_s26_cube_shows_target, CallFlag::kept,
                   [&] { r.let(reg::a2, moved(row)); });
            Gpr score = r.lh(reg::t7, kScore, record);
            score = score + r.gpr(reg::v0);
            r.sh(score, kScore, record);
            return true;
        });
        r.let(reg::v0, moved(zero));
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

void velm_s26_players_finish_check(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_scores;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kPlayer = 0x1C;
    constexpr std::uint32_t kNext = 0x5C;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_players_finish_check);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}};
    open_frame(r, kFrame, saved);
    Gpr p = r.let(reg::s0, moved(r.gpr(reg::zero)));
    Gpr record = address_of(r, reg::s1, kPlayers);
    for (;;) {
        r.at(kPlayer);
        const Gpr stopped = r.lh(reg::t6, kStopped, record);
        bool ready = !branch_if(r, stopped.s32() < kColumns, kNext);
        if (ready) {
            const Gpr finished = r.lh(reg::t7, kFinished, record);
            ready = !r.branch(finished.u32() != 0, kNext);
        }
        if (ready) {
            r.call(fn::velm_s26_player_count_score, velm_s26_player_count_score, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(p)); });
            if (!r.branch(r.gpr(reg::v0).u32() != 0, kNext)) {
                r.sh(r.li(reg::t8, 1), kFinished, record);
                r.sh(r.lh(reg::t9, kPhaseCountdown), kFinishTime, record);
            }
        }
        r.at(kNext);
        p = p + 1;
        if (!branch_if(r, p.s32() < kPlayerCount, kPlayer, [&] { record = record + kStride; })) {
            break;
        }
    }
    close_frame(r, kFrame, saved);
}
