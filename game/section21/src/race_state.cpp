// The phase timer step. A tick that finds the timer running counts it down and, in the race,
// advances the race clock and the lap and race times of every player not yet placed; the tick
// that finds it at 0 moves to the next phase and loads that phase's length, and the race's end
// places everyone still racing as not finished. Phases from 5 on load nothing: the phase goes on
// counting while the mode switch is awaited.
#include "game/section21/race_state.h"

#include "game/section21/addresses.h"
#include "race_steps.h"
#include "runtime/fatal.h"

using namespace game::section21;

namespace race_state {

constexpr std::uint32_t kPhaseJumps = 0x801CC998;
constexpr std::uint32_t kPhasesWithTimers = 5;

// The blocks of the routine.
constexpr std::uint32_t kCountLoop = 0x50;
constexpr std::uint32_t kCountNext = 0x74;
constexpr std::uint32_t kExpired = 0x88;
constexpr std::uint32_t kLoadSetUpWait = 0xC0;
constexpr std::uint32_t kLoadCountdown = 0xCC;
constexpr std::uint32_t kLoadRace = 0xD8;
constexpr std::uint32_t kPlaceLoop = 0xE8;
constexpr std::uint32_t kPlaceNext = 0xF8;
constexpr std::uint32_t kLoadFinish = 0x110;
constexpr std::uint32_t kLoadResults = 0x11C;
constexpr std::uint32_t kStoreTimer = 0x120;
constexpr std::uint32_t kDone = 0x128;

constexpr std::int32_t kCountdownTicks = 65;
constexpr std::int32_t kRaceTicks = 6000;
constexpr std::int32_t kFinishTicks = 60;
constexpr std::int32_t kResultsTicks = 80;

// The loop over the four player records from v0 to v1; `body` gets the record's base.
template <typename Body>
void for_each_player(RecordedRoutine& r, std::uint32_t loop, std::uint32_t next, Body&& body) {
    Gpr record = r.gpr(reg::v0);
    const Gpr end = r.gpr(reg::v1);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        r.at(loop);
        const Gpr place = r.lh(reg::t0, velm_s21_player::kPlace, record);
        if (!r.branch(place.u32() != 0, next)) {
            body(record);
        }
        r.at(next);
        record = record + static_cast<std::int32_t>(kPlayerSize);
        r.branch(record.u32() != end.u32(), loop);
    }
}

void players_range(RecordedRoutine& r) {
    const Gpr first = address_of(r, reg::v0, kPlayers);
    r.let(reg::v1, first + static_cast<std::int32_t>(kPlayerSize * kPlayerCount));
}

void count_times(RecordedRoutine& r) {
    Gpr clock = r.lhu(reg::t9, kRaceClock);
    clock = clock + 1;
    sh_global(r, clock, kRaceClock);
    players_range(r);
    for_each_player(r, kCountLoop, kCountNext, [&](const Gpr& record) {
        Gpr lap = r.lhu(reg::t1, velm_s21_player::kLapTime, record);
        lap = lap + 1;
        r.sh(lap, velm_s21_player::kLapTime, record);
        Gpr race = r.lhu(reg::t2, velm_s21_player::kRaceTime, record);
        race = race + 1;
        r.sh(race, velm_s21_player::kRaceTime, record);
    });
}

void load_timer(RecordedRoutine& r, std::uint32_t block, std::int32_t ticks) {
    r.at(block);
    r.li(reg::t3, ticks);
    r.jump(kStoreTimer);
}

}  // namespace race_state

void velm_s21_mini_801C9B00(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_state;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_mini_801C9B00);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr timer = r.lh(reg::t6, kPhaseTimer);
    if (!r.branch(timer.u32() == 0, kExpired)) {
        sh_global(r, r.let(reg::t7, timer - 1), kPhaseTimer);
        const Gpr phase = r.lh(reg::t8, kPhase);
        const Gpr race = r.li(reg::at, kPhaseRace);
        if (!r.branch(phase.u32() != race.u32(), kDone)) {
            count_times(r);
            r.jump(kDone);
        }
    } else {
        const Gpr old_phase = r.lh(reg::t0, kPhase);
        sh_global(r, r.let(reg::t1, old_phase + 1), kPhase);
        const Gpr in_table = r.unreported_result(reg::at, old_phase.u32() < kPhasesWithTimers ? 1 : 0);
        if (!r.branch(in_table.u32() == 0, kDone)) {
            const Gpr offset = r.let(reg::t2, old_phase << 2);
            Gpr entry = r.lui(reg::at, mips::high(kPhaseJumps));
            entry = entry + offset;
            r.lw(reg::t2, mips::low(kPhaseJumps), entry);
            // jr t2: the table's targets are compiled in.
            switch (old_phase.u32()) {
                case kPhaseSetUpWait:
                    r.branch(true, kLoadSetUpWait);
                    load_timer(r, kLoadSetUpWait, kCountdownTicks);
                    break;
                case kPhaseCountdown:
                    r.branch(true, kLoadCountdown);
                    load_timer(r, kLoadCountdown, kRaceTicks);
                    break;
                case kPhaseRace: {
                    r.branch(true, kLoadRace);
                    r.at(kLoadRace);
                    players_range(r);
                    const Gpr did_not_finish = r.li(reg::t4, kPlaceDidNotFinish);
                    for_each_player(r, kPlaceLoop, kPlaceNext,
                                    [&](const Gpr& record) { r.sh(did_not_finish, velm_s21_player::kPlace, record); });
                    r.li(reg::t3, kFinishTicks);
                    r.jump(kStoreTimer);
                    break;
                }
                case kPhaseFinish:
                    r.branch(true, kLoadFinish);
                    load_timer(r, kLoadFinish, kResultsTicks);
                    break;
                case kPhaseResults:
                    r.branch(true, kLoadResults);
                    r.at(kLoadResults);
                    r.let(reg::t3, moved(zero));
                    break;
                default:
                    switch_error("velm_s21_mini_801C9B00", fn::velm_s21_mini_801C9B00, kPhaseJumps);
            }
            r.at(kStoreTimer);
            sh_global(r, r.gpr(reg::t3), kPhaseTimer);
        }
    }
    r.at(kDone);
    r.ret();
}
