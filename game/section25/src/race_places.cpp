// The places. A place is the number of players with a strictly greater finish time, so equal
// times share a place and leave the places behind them free; each tie is then spread over those
// places by distinct random values, drawn in a fixed order that is part of the game's behaviour.
#include "game/section25/race_places.h"

#include "game/section00/random_angles.h"
#include "game/section25/addresses.h"
#include "recording_steps.h"

using namespace game::section25;

namespace race_places {

using Player = velm_s25_player;

constexpr std::int16_t kUnfinished = 6000;
constexpr std::int16_t kUnfinishedRank = -6000;
// Each value of a tie is drawn at most this many times; the last draw stands.
constexpr std::int32_t kDrawLimit = 998;
constexpr std::int32_t kPlaces = 16;  // the working places, s16 per player, on the stack
constexpr std::int32_t kDraws = 24;   // the drawn values

// The labels of the routine's blocks, from its start.
constexpr std::uint32_t kSolvedLoop = 0x30;
constexpr std::uint32_t kSomeone = 0x5C;
constexpr std::uint32_t kUnfinishedLoop = 0x64;
constexpr std::uint32_t kNextUnfinished = 0x7C;
constexpr std::uint32_t kPlaceOuter = 0x90;
constexpr std::uint32_t kPlaceInner = 0xB0;
constexpr std::uint32_t kPlaceNext = 0xC4;
constexpr std::uint32_t kTieRound = 0xF4;
constexpr std::uint32_t kCount = 0xFC;
constexpr std::uint32_t kCountNext = 0x114;
constexpr std::uint32_t kDrawValue = 0x134;
constexpr std::uint32_t kDraw = 0x138;
constexpr std::uint32_t kCompare = 0x15C;
constexpr std::uint32_t kCollide = 0x188;
constexpr std::uint32_t kDistinct = 0x194;
constexpr std::uint32_t kAssign = 0x1AC;
constexpr std::uint32_t kAssignNext = 0x1D8;
constexpr std::uint32_t kTieNext = 0x1E8;
constexpr std::uint32_t kWrite = 0x200;
constexpr std::uint32_t kReturn = 0x220;

// slti at, value, limit and the loop's branch back while it holds, with its delay slot.
template <typename Delay>
bool loops_while_below(RecordedRoutine& r, const Gpr& value, std::int32_t limit, std::uint32_t head, Delay&& delay) {
    const Gpr below = r.unreported_result(reg::at, value.s32() < limit ? 1 : 0);
    return r.branch(below.u32() != 0, head, delay);
}
bool loops_while_below(RecordedRoutine& r, const Gpr& value, std::int32_t limit, std::uint32_t head) {
    return loops_while_below(r, value, limit, head, [] {});
}

// The working entry k of the stack array at `base` (16-bit entries): sll t, k, 1; addu t, sp, t.
Gpr entry_of(RecordedRoutine& r, unsigned into, const Gpr& k) {
    r.let(into, k << 1);
    return r.let(into, r.gpr(reg::sp) + r.gpr(into));
}

}  // namespace race_places

void velm_s25_assign_places(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_places;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_assign_places);
    constexpr std::int32_t kFrame = 64;
    const Gpr zero = r.gpr(reg::zero);
    constexpr std::int32_t kStride = static_cast<std::int32_t>(Player::kSize);
    const SavedRegisters saved = {{reg::ra, 60}, {reg::s5, 56}, {reg::s4, 52}, {reg::s3, 48},
                                  {reg::s2, 44}, {reg::s1, 40}, {reg::s0, 36}};
    open_frame(r, kFrame, saved);
    const Gpr players = r.let(reg::s0, r.lui(reg::s0, mips::high(kPlayers)) + mips::low(kPlayers));

    // Nobody solved: the no-winner flag, and the places stay as they are.
    Gpr i = r.let(reg::s1, moved(zero));
    Gpr record = r.let(reg::t0, moved(players));
    bool someone = false;
    for (;;) {
        r.at(kSolvedLoop);
        const Gpr solved = r.lh(reg::t1, Player::kSolved, record);
        const Gpr one = r.li(reg::at, 1);
        if (r.branch(solved.u32() == one.u32(), kSomeone, [&] { i = i + 1; })) {
            someone = true;
            break;
        }
        if (!loops_while_below(r, i, kPlayerCount, kSolvedLoop, [&] { record = record + kStride; })) {
            break;
        }
    }
    if (!someone) {
        const Gpr flag = r.li(reg::t2, 1);
        const Gpr high = r.lui(reg::at, mips::high(kNoWinner));
        r.jump(kReturn, [&] { r.sh(flag, mips::low(kNoWinner), high); });
    } else {
        // The players who did not finish rank below every finisher.
        r.at(kSomeone);
        i = moved(zero);
        record = moved(players);
        for (;;) {
            r.at(kUnfinishedLoop);
            const Gpr time = r.lh(reg::t1, Player::kFinishTime, record);
            const Gpr start = r.li(reg::at, kUnfinished);
            if (!r.branch(time.u32() != start.u32(), kNextUnfinished)) {
                r.sh(r.li(reg::t2, kUnfinishedRank), Player::kFinishTime, record);
            }
            r.at(kNextUnfinished);
            i = i + 1;
            if (!loops_while_below(r, i, kPlayerCount, kUnfinishedLoop, [&] { record = record + kStride; })) {
                break;
            }
        }

        // The place of each: how many have a strictly greater finish time.
        i = moved(zero);
        for (;;) {
            r.at(kPlaceOuter);
            const Gpr stride = r.li(reg::t3, kStride);
            r.unreported([] {});                                                      // multu
            const Gpr offset = r.unreported_result(reg::t4, i.u32() * stride.u32());  // mflo
            const Gpr own = r.let(reg::t4, players + offset);
            const Gpr time = r.lh(reg::t5, Player::kFinishTime, own);
            Gpr better = r.let(reg::t6, moved(zero));
            Gpr j = r.let(reg::t7, moved(zero));
            Gpr other = r.let(reg::t8, moved(players));
            for (;;) {
                r.at(kPlaceInner);
                const Gpr other_time = r.lh(reg::t9, Player::kFinishTime, other);
                const Gpr greater = r.unreported_result(reg::at, time.s32() < other_time.s32() ? 1 : 0);
                if (!r.branch(greater.u32() == 0, kPlaceNext)) {
                    better = better + 1;
                }
                r.at(kPlaceNext);
                j = j + 1;
                if (!loops_while_below(r, j, kPlayerCount, kPlaceInner, [&] { other = other + kStride; })) {
                    break;
                }
            }
            const Gpr place = entry_of(r, reg::t9, i);
            r.sh(better, kPlaces, place);
            i = i + 1;
            if (!loops_while_below(r, i, kPlayerCount, kPlaceOuter)) {
                break;
            }
        }

        // Each place shared by k players is spread over k places by k distinct draws in [0, k).
        Gpr round = r.let(reg::s2, moved(zero));
        for (;;) {
            r.at(kTieRound);
            Gpr k = r.let(reg::s3, moved(zero));
            Gpr n = r.let(reg::t0, moved(zero));
            for (;;) {
                r.at(kCount);
                const Gpr place = r.lh(reg::t2, kPlaces, entry_of(r, reg::t1, n));
                if (!r.branch(place.u32() != round.u32(), kCountNext)) {
                    k = k + 1;
                }
                r.at(kCountNext);
                n = n + 1;
                if (!loops_while_below(r, n, kPlayerCount, kCount)) {
                    break;
                }
            }
            const Gpr alone = r.unreported_result(reg::at, k.s32() < 2 ? 1 : 0);
            if (!r.branch(alone.u32() != 0, kTieNext)) {
                Gpr m = r.let(reg::s4, moved(zero));
                for (;;) {
                    r.at(kDrawValue);
                    Gpr draws = r.let(reg::s5, moved(zero));
                    for (;;) {
                        r.at(kDraw);
                        r.call(game::section00::fn::velm_random_below, velm_random_below, CallFlag::dropped,
                               [&] { r.let(reg::a0, moved(k)); });
                        const Gpr value = r.gpr(reg::v0);
                        draws = draws + 1;
                        r.sh(value, kDraws, entry_of(r, reg::t3, m));
                        Gpr q = r.let(reg::t4, moved(zero));
                        bool collides = false;
                        if (!r.branch(m.u32() == 0, kDistinct)) {
                            for (;;) {
                                r.at(kCompare);
                                const Gpr earlier = r.lh(reg::t6, kDraws, entry_of(r, reg::t5, q));
                                if (r.branch(earlier.u32() == value.u32(), kCollide)) {
                                    collides = true;
                                    break;
                                }
                                q = q + 1;
                                const Gpr more = r.unreported_result(reg::at, q.s32() < m.s32() ? 1 : 0);
                                if (!r.branch(more.u32() != 0, kCompare)) {
                                    r.jump(kDistinct);
                                    break;
                                }
                            }
                        }
                        if (!collides) {
                            break;
                        }
                        r.at(kCollide);
                        if (!loops_while_below(r, draws, kDrawLimit, kDraw)) {
                            break;
                        }
                    }
                    r.at(kDistinct);
                    m = m + 1;
                    const Gpr more = r.unreported_result(reg::at, m.s32() < k.s32() ? 1 : 0);
                    if (!r.branch(more.u32() != 0, kDrawValue)) {
                        break;
                    }
                }
                // The tied players, in increasing number, take the round's place plus their value.
                n = moved(zero);
                Gpr taken = r.let(reg::t7, moved(zero));
                for (;;) {
                    r.at(kAssign);
                    const Gpr slot = entry_of(r, reg::t1, n);
                    const Gpr place = r.lh(reg::t2, kPlaces, slot);
                    if (!r.branch(place.u32() != round.u32(), kAssignNext)) {
                        const Gpr value = r.lh(reg::t4, kDraws, entry_of(r, reg::t3, taken));
                        r.sh(r.let(reg::t4, round + value), kPlaces, slot);
                        taken = taken + 1;
                    }
                    r.at(kAssignNext);
                    n = n + 1;
                    if (!loops_while_below(r, n, kPlayerCount, kAssign)) {
                        break;
                    }
                }
            }
            r.at(kTieNext);
            round = round + 1;
            if (!loops_while_below(r, round, kPlayerCount, kTieRound)) {
                break;
            }
        }

        i = moved(zero);
        record = moved(players);
        for (;;) {
            r.at(kWrite);
            const Gpr place = r.lh(reg::t3, kPlaces, entry_of(r, reg::t2, i));
            r.sh(place, Player::kPlace, record);
            i = i + 1;
            if (!loops_while_below(r, i, kPlayerCount, kWrite, [&] { record = record + kStride; })) {
                break;
            }
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
