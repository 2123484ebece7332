// Places. A racer whose laps run out takes the next place; racers of one tick share it until the
// tie order, by which of them is ahead along their checkpoint's line, gives them consecutive ones.
// The race ends on the tick every human is home, the rest placed as not finished. The results
// settle shared places once more, book the best human time as the course record when it beats the
// old one, and copy the progress into the save image.
#include "game/section21/race_results.h"

#include "driving_steps.h"
#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section21/addresses.h"
#include "game/section21/race_progress.h"
#include "game/section21/race_state.h"
#include "osemu/errors.h"
#include "race_steps.h"
#include "runtime/fatal.h"

#include <string>

using namespace game::section21;
namespace s0 = game::section00;
namespace s1 = game::section01;
using P = velm_s21_player;

namespace race_results {

constexpr std::int32_t kNotListed = -1;
constexpr std::int32_t kFullLevel = 255;
constexpr std::int32_t kNoSlot = -1;
constexpr std::uint32_t kNoTime = 0xFFFF;
// The winner's cheer of each character.
constexpr std::int32_t kWinnerSounds[kCharacterCount] = {4, 163, 196, 185, 152, 174};

// The four records walked as v0 from the first, their number n counted in `counter`.
template <typename Body>
void for_each_record(RecordedRoutine& r, unsigned counter, std::uint32_t loop, std::uint32_t next, Body&& body) {
    const Gpr n = r.let(counter, moved(r.gpr(reg::zero)));
    Gpr record = address_of(r, reg::v0, kPlayers);
    for (std::int32_t k = 0; k < kPlayerCount; ++k) {
        r.at(loop);
        body(record, n);
        r.at(next);
        r.let(counter, n + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(n.u32() != players.u32(), loop, [&] { record = record + static_cast<std::int32_t>(kPlayerSize); });
    }
}

// finish_list[m] = n: the list's entry m through `scratch` and at.
void list_player(RecordedRoutine& r, const Gpr& m, const Gpr& n, unsigned scratch) {
    const Gpr offset = r.let(scratch, m << 1);
    Gpr entry = r.lui(reg::at, mips::high(kFinishList));
    entry = entry + offset;
    r.sh(n, mips::low(kFinishList), entry);
}

// Every entry of the finish list -1.
void clear_finish_list(RecordedRoutine& r) {
    const Gpr none = r.li(reg::t6, kNotListed);
    const Gpr list = address_of(r, reg::t7, kFinishList);
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        r.sh(none, 2 * i, list);
    }
}

}  // namespace race_results

// ---- the tie order -----------------------------------------------------------------------------

namespace order_blocks {
constexpr std::uint32_t kOuter = 0x4C;
constexpr std::uint32_t kWalk = 0x8C;
constexpr std::uint32_t kInsert = 0xE8;
constexpr std::uint32_t kPlaces = 0xFC;
constexpr std::uint32_t kPlaceLoop = 0x100;
constexpr std::uint32_t kDone = 0x150;
constexpr std::int32_t kFrame = 64;
constexpr std::int32_t kOrder = 16;  // four player numbers
}  // namespace order_blocks

void velm_s21_order_tied_finishers(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_results;
    using namespace order_blocks;
    const std::uint32_t routine = fn::velm_s21_order_tied_finishers;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    // The group comes from the finish list of four; its local order list holds four as well.
    const std::int32_t group = static_cast<std::int16_t>(r.gpr_u32(reg::a1));
    if (group > kPlayerCount) {
        native_fatal_error("velm_s21_order_tied_finishers: a group of " + std::to_string(group) +
                           " finishers is more than the four racers");
    }
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 56);
    for (unsigned s = 0; s < 6; ++s) {
        r.save(reg::s0 + s, 32 + 4 * static_cast<std::int32_t>(s));
    }
    const Gpr first = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr count = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr empty = r.li(reg::t6, kNotListed);
    for (std::int32_t slot = 0; slot < kPlayerCount; ++slot) {
        r.sw(empty, kOrder + 4 * slot, sp);
    }
    r.sw(r.lh(reg::t7, kFinishList), kOrder, sp);
    const Gpr i = r.li(reg::s2, 1);
    // Each further finisher walks up the list while it is ahead of the one above.
    for (;;) {
        r.at(kOuter);
        const Gpr more = r.unreported_result(reg::at, i.s32() < count.s32() ? 1 : 0);  // slt
        if (r.branch(more.u32() == 0, kPlaces)) {
            break;
        }
        const Gpr offset = r.let(reg::t8, i << 1);
        Gpr entry = r.lui(reg::at, mips::high(kFinishList));
        entry = entry + offset;
        const Gpr q = r.lh(reg::s3, mips::low(kFinishList), entry);
        const Gpr j = r.let(reg::s4, i - 1);
        const Gpr q_record = player_record_of(r, reg::s5, q);
        for (;;) {
            r.at(kWalk);
            if (r.branch(j.s32() < 0, kInsert)) {
                break;
            }
            Gpr slot = r.let(reg::t9, j << 2);
            slot = sp + slot;
            player_record_of(r, reg::a1, r.lw(reg::t0, kOrder, slot));
            r.call(fn::velm_s21_is_ahead, velm_s21_is_ahead, CallFlag::kept, [&] { r.let(reg::a0, moved(q_record)); });
            if (r.branch(r.gpr(reg::v0).u32() == 0, kInsert)) {
                break;
            }
            Gpr above = r.let(reg::t2, j << 2);
            above = sp + above;
            r.sw(r.lw(reg::t3, kOrder, above), kOrder + 4, above);
            r.jump(kWalk, [&] { r.let(reg::s4, j - 1); });
        }
        Gpr behind = r.let(reg::t4, j << 2);
        behind = sp + behind;
        r.sw(q, kOrder + 4, behind);
        r.jump(kOuter, [&] { r.let(reg::s2, i + 1); });
    }
    // The k-th of the list takes place first + k, up to the first empty slot.
    const Gpr k = r.let(reg::v1, moved(zero));
    for (;;) {
        r.at(kPlaceLoop);
        Gpr slot = r.let(reg::t6, k << 2);
        slot = sp + slot;
        const Gpr listed = r.lw(reg::t7, kOrder, slot);
        const Gpr none = r.li(reg::at, kNotListed);
        if (r.branch(listed.u32() == none.u32(), kDone)) {
            break;
        }
        const Gpr record = player_record_of(r, reg::v0, listed);
        r.sh(r.let(reg::t8, first + k), P::kPlace, record);
        r.let(reg::v1, k + 1);
        const Gpr slots = r.li(reg::at, kPlayerCount);
        if (!r.branch(k.u32() != slots.u32(), kPlaceLoop)) {
            falls_into(r, routine, kDone);
            break;
        }
    }
    for (unsigned s = 0; s < 6; ++s) {
        r.reload(reg::s0 + s, 32 + 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, 56);
    r.ret([&] { r.release(kFrame); });
}

// ---- the race-phase step -----------------------------------------------------------------------

namespace phase_step_blocks {
constexpr std::uint32_t kLoop = 0x48;
constexpr std::uint32_t kNext = 0x100;
constexpr std::uint32_t kCheer = 0x134;
constexpr std::uint32_t kFind = 0x150;
constexpr std::uint32_t kFound = 0x178;
constexpr std::uint32_t kSounds = 0x1CC;
constexpr std::uint32_t kPlay = 0x1FC;
constexpr std::uint32_t kCheered = 0x218;
constexpr std::uint32_t kCount = 0x224;
constexpr std::uint32_t kCountLoop = 0x234;
constexpr std::uint32_t kCountNext = 0x250;
constexpr std::uint32_t kMarkLoop = 0x288;
constexpr std::uint32_t kMarkNext = 0x298;
constexpr std::uint32_t kPositions = 0x2B0;
constexpr std::uint32_t kDone = 0x2C8;
constexpr std::int32_t kFrame = 48;
}  // namespace phase_step_blocks

namespace race_results {

// The winner's cheer, once a racer holds place 1.
void cheer(RecordedRoutine& r, std::uint32_t routine) {
    using namespace phase_step_blocks;
    const Gpr cheered = r.lw(reg::t4, kWinnerCheered);
    if (r.branch(cheered.u32() != 0, kCount)) {
        return;
    }
    Gpr record = address_of(r, reg::v0, kPlayers);
    const Gpr n = r.let(reg::v1, moved(r.gpr(reg::zero)));
    bool found = false;
    for (std::int32_t k = 0; k < kPlayerCount && !found; ++k) {
        r.at(kFind);
        const Gpr place = r.lh(reg::t5, P::kPlace, record);
        if (r.branch(place.u32() == r.li(reg::at, 1).u32(), kFound)) {
            found = true;
            break;
        }
        r.let(reg::v1, n + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(n.u32() != players.u32(), kFind, [&] { record = record + static_cast<std::int32_t>(kPlayerSize); });
    }
    if (!found) {
        r.jump(kCount);
        return;
    }
    // The character's cheer, by a compare for each of the six; any other character cheers silently.
    const Gpr character = r.lw(reg::t6, 0, record);
    bool matched = false;
    for (std::int32_t c = 0; c < kCharacterCount && !matched; ++c) {
        const Gpr candidate = r.li(reg::at, c);
        matched = r.branch(character.u32() == candidate.u32(), kSounds + 8 * static_cast<std::uint32_t>(c));
    }
    if (!matched) {
        r.jump(kCheered);
    } else {
        const std::int32_t c = character.s32();
        r.jump(kPlay, [&] { r.li(reg::a0, kWinnerSounds[c]); });
        r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
               [&] { r.li(reg::a1, static_cast<std::int32_t>(kRestartSound)); });
        // No slot (sound off, or all sixteen busy) has no level to set.
        const Gpr slot = r.gpr(reg::v0);
        const Gpr none = r.li(reg::at, kNoSlot);
        if (!r.branch(slot.u32() == none.u32(), kCheered, [&] { r.let(reg::a0, moved(slot)); })) {
            r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                  [&] { r.li(reg::a1, kFullLevel); });
            falls_into(r, routine, kCheered);
        }
    }
    // The level call's hook stands where every path of the cheer meets.
    r.at(kCheered);
    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
    r.sw(r.li(reg::t7, 1), kWinnerCheered);
    falls_into(r, routine, kCount);
}

// Once every human is home the unplaced are placed as not finished and the phase ends.
void end_when_humans_home(RecordedRoutine& r) {
    using namespace phase_step_blocks;
    const Gpr home = r.let(reg::v1, moved(r.gpr(reg::zero)));
    for_each_record(r, reg::t0, kCountLoop, kCountNext, [&](const Gpr& record, const Gpr&) {
        if (r.branch(r.lh(reg::t8, P::kComputer, record).u32() != 0, kCountNext)) {
            return;
        }
        if (r.branch(r.lh(reg::t9, P::kFinished, record).u32() == 0, kCountNext)) {
            return;
        }
        r.let(reg::v1, home + 1);
    });
    const Gpr computers = r.lh(reg::t1, kComputerCount);
    const Gpr players = r.li(reg::t2, kPlayerCount);
    const Gpr humans = r.unreported_result(reg::t3, players.u32() - computers.u32());  // subu
    if (r.branch(home.u32() != humans.u32(), kPositions)) {
        return;
    }
    const Gpr did_not_finish = r.li(reg::t3, kPlaceDidNotFinish);
    for_each_record(r, reg::t0, kMarkLoop, kMarkNext, [&](const Gpr& record, const Gpr&) {
        if (!r.branch(r.lh(reg::t4, P::kPlace, record).u32() != 0, kMarkNext)) {
            r.sh(did_not_finish, P::kPlace, record);
        }
    });
    sh_global(r, r.gpr(reg::zero), kPhaseTimer);
}

}  // namespace race_results

void velm_s21_mini_801CA5D8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_results;
    using namespace phase_step_blocks;
    const std::uint32_t routine = fn::velm_s21_mini_801CA5D8;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 44);
    for (unsigned s = 0; s < 5; ++s) {
        r.save(reg::s0 + s, 40 - 4 * static_cast<std::int32_t>(s));
    }
    // 1. The place a finisher of this tick takes, read once.
    const Gpr base = r.lh(reg::s2, kNextPlace);
    clear_finish_list(r);
    const Gpr m = r.let(reg::s3, moved(r.gpr(reg::zero)));
    const Gpr n = r.let(reg::s0, moved(r.gpr(reg::zero)));
    // 2. Each racer's checkpoints and snapshot; one whose laps ran out takes the place.
    for (std::int32_t k = 0; k < kPlayerCount; ++k) {
        r.at(kLoop);
        const Gpr record = player_record_of(r, reg::s1, n);
        const Gpr body = body_of_player(r, reg::s4, n);
        r.let(reg::a0, moved(record));
        r.call(fn::velm_s21_checkpoint_step, velm_s21_checkpoint_step, CallFlag::kept,
               [&] { r.let(reg::a1, moved(body)); });
        r.let(reg::a0, moved(n));
        r.call(fn::velm_s21_progress_snapshot, velm_s21_progress_snapshot, CallFlag::kept,
               [&] { r.let(reg::a1, moved(body)); });
        const bool placed = r.branch(r.lh(reg::t6, P::kFinished, record).u32() != 0, kNext) ||
                            r.branch(r.lh(reg::t7, P::kLapsLeft, record).u32() != 0, kNext) ||
                            r.branch(r.lh(reg::t8, P::kPlace, record).u32() != 0, kNext);
        if (!placed) {
            list_player(r, m, n, reg::t9);
            r.let(reg::s3, m + 1);
            r.sh(r.li(reg::t0, 1), P::kFinished, record);
            r.sh(base, P::kPlace, record);
            sh_global(r, r.let(reg::t1, r.lh(reg::t1, kNextPlace) + 1), kNextPlace);
            falls_into(r, routine, kNext);
        }
        r.let(reg::s0, n + 1);
        const Gpr players = r.li(reg::at, kPlayerCount);
        r.branch(n.u32() != players.u32(), kLoop);
    }
    // 3. Finishers of one tick are ordered.
    const Gpr next = r.lh(reg::t2, kNextPlace);
    const Gpr group = r.unreported_result(reg::t3, next.u32() - base.u32());   // subu
    const Gpr single = r.unreported_result(reg::at, group.s32() < 2 ? 1 : 0);  // slti
    if (!r.branch(single.u32() != 0, kCheer)) {
        r.let(reg::a0, moved(base));
        r.call(fn::velm_s21_order_tied_finishers, velm_s21_order_tied_finishers, CallFlag::kept,
               [&] { r.let(reg::a1, moved(group)); });
        falls_into(r, routine, kCheer);
    }
    // 4, 5.
    cheer(r, routine);
    end_when_humans_home(r);
    // 6. The positions while the phase runs.
    r.at(kPositions);
    if (!r.branch(r.lh(reg::t5, kPhaseTimer).u32() == 0, kDone)) {
        r.call(fn::velm_s21_update_positions, velm_s21_update_positions, CallFlag::kept);
        falls_into(r, routine, kDone);
    }
    for (unsigned s = 0; s < 5; ++s) {
        r.reload(reg::s0 + s, 40 - 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, 44);
    r.ret([&] { r.release(kFrame); });
}

// ---- the results -------------------------------------------------------------------------------

namespace results_blocks {
constexpr std::uint32_t kOuter = 0x18;
constexpr std::uint32_t kList = 0x44;
constexpr std::uint32_t kListNext = 0x64;
constexpr std::uint32_t kAdvance = 0x8C;
constexpr std::uint32_t kAddFound = kAdvance + 0x10;  // past the branch and the jump
constexpr std::uint32_t kPassEnd = kAddFound + 4;
constexpr std::uint32_t kMark = 0xBC;
constexpr std::uint32_t kMarkNext = 0xCC;
constexpr std::uint32_t kBest = 0xF0;
constexpr std::uint32_t kBestNext = 0x120;
constexpr std::uint32_t kBook = 0x16C;
constexpr std::uint32_t kSave = 0x174;
constexpr std::int32_t kFrame = 40;
constexpr std::int32_t kLastPlace = 4;
}  // namespace results_blocks

void velm_s21_results(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_results;
    using namespace results_blocks;
    const std::uint32_t routine = fn::velm_s21_results;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    for (unsigned s = 0; s < 3; ++s) {
        r.save(reg::s0 + s, 32 - 4 * static_cast<std::int32_t>(s));
    }
    // 1. Places 1 to 3 shared by several racers are ordered.
    const Gpr p = r.li(reg::s0, 1);
    for (std::int32_t pass = 0; pass < kLastPlace - 1; ++pass) {
        r.at(kOuter);
        clear_finish_list(r);
        const Gpr found = r.let(reg::s1, moved(zero));
        for_each_record(r, reg::t0, kList, kListNext, [&](const Gpr& record, const Gpr& n) {
            if (r.branch(r.lh(reg::t1, P::kPlace, record).u32() != p.u32(), kListNext)) {
                return;
            }
            list_player(r, found, n, reg::t2);
            r.let(reg::s1, found + 1);
        });
        const Gpr alone = r.unreported_result(reg::at, found.s32() < 2 ? 1 : 0);  // slti
        if (!r.branch(alone.u32() != 0, kAdvance)) {
            r.let(reg::a0, moved(p));
            r.call(fn::velm_s21_order_tied_finishers, velm_s21_order_tied_finishers, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(found)); });
            falls_into(r, routine, kAdvance);
        }
        if (!r.branch(found.u32() != 0, kAddFound)) {
            r.jump(kPassEnd, [&] { r.let(reg::s0, p + 1); });
        } else {
            r.let(reg::s0, p + found);
            falls_into(r, routine, kPassEnd);
        }
        r.at(kPassEnd);
        const Gpr more = r.unreported_result(reg::at, p.s32() < kLastPlace ? 1 : 0);  // slti
        if (!r.branch(more.u32() != 0, kOuter)) {
            break;
        }
    }
    // 2. The unplaced did not finish.
    const Gpr did_not_finish = r.li(reg::t3, kPlaceDidNotFinish);
    for_each_record(r, reg::t0, kMark, kMarkNext, [&](const Gpr& record, const Gpr&) {
        if (!r.branch(r.lh(reg::t4, P::kPlace, record).u32() != 0, kMarkNext)) {
            r.sh(did_not_finish, P::kPlace, record);
        }
    });
    // 3. The best race time of a human who finished.
    const Gpr best = r.li(reg::s1, static_cast<std::int32_t>(kNoTime));
    for_each_record(r, reg::t0, kBest, kBestNext, [&](const Gpr& record, const Gpr&) {
        if (r.branch(r.lh(reg::t5, P::kComputer, record).u32() != 0, kBestNext)) {
            return;
        }
        const Gpr place = r.lh(reg::t6, P::kPlace, record);
        if (r.branch(place.u32() == r.li(reg::at, kPlaceDidNotFinish).u32(), kBestNext)) {
            return;
        }
        const Gpr time = r.lhu(reg::t7, P::kRaceTime, record);
        const Gpr faster = r.unreported_result(reg::at, time.u32() < best.u32() ? 1 : 0);  // sltu
        if (!r.branch(faster.u32() == 0, kBestNext)) {
            r.let(reg::s1, moved(time));
        }
    });
    // 4. The course record: the smaller of the best and the old time, written back either way.
    // The index comes with the section data; one outside the seven record halfwords books nothing.
    const Gpr course = r.lh(reg::t8, kCourse);
    const Gpr offset = r.let(reg::t9, course << 2);
    Gpr entry = r.lui(reg::at, mips::high(kCourseRecordIndex));
    entry = entry + offset;
    const Gpr index = r.lw(reg::s2, mips::low(kCourseRecordIndex), entry);
    const Gpr in_table = r.unreported_result(reg::at, index.u32() < s0::kGameHalfwords ? 1 : 0);  // sltiu
    if (r.branch(in_table.u32() == 0, kSave)) {
        osemu::report_notice("Race: the record index " + std::to_string(index.s32()) + " of course " +
                             std::to_string(course.s32()) + " is not one of the record times; no record is booked");
    } else {
        r.jal_at(s1::fn::velm_game_halfword_get, [&] { r.let(reg::a0, moved(index)); });
        r.call_hook(s1::fn::velm_game_halfword_get, CallFlag::dropped);
        const Gpr old = r.gpr(reg::v0);
        const Gpr beaten = r.unreported_result(reg::at, best.u32() < old.u32() ? 1 : 0);  // sltu
        if (!r.branch(beaten.u32() == 0, kBook, [&] { r.let(reg::a1, moved(old)); })) {
            r.let(reg::a1, moved(best));
        }
        r.at(kBook);
        r.jal_at(s1::fn::velm_game_halfword_set, [&] { r.let(reg::a0, moved(index)); });
        r.call_hook(s1::fn::velm_game_halfword_set, CallFlag::dropped);
        falls_into(r, routine, kSave);
    }
    // 5. The progress into the save slot's image.
    r.at(kSave);
    r.lw(reg::a0, s0::velm_game_state::kSaveSlot);
    r.call(s0::fn::velm_save_store_game_state, velm_save_store_game_state, CallFlag::dropped);
    for (unsigned s = 0; s < 3; ++s) {
        r.reload(reg::s0 + s, 32 - 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, 36);
    r.ret([&] { r.release(kFrame); });
}
