// The race with a human: seat 0 driven round the one-lap ring on its pad, three computer drivers,
// from one seed, as the game plays it (driven_race_fixture.h). The places, times, course record
// and the slot's EEPROM write are checked against what the race's rules give from the progress
// each tick shows: finishers placed by their tick and, within one tick, by who is ahead on the lap
// line's measure; everyone unplaced 5th once the human is home; the clocks counting the race's
// ticks that find the phase timer running. A pause freezes the race; a quit leaves without results
// and still writes the slot.
#include "driven_race_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace driven_race_test {

using namespace section21_test::driven_race;

constexpr std::size_t kHeaderBytes = 8;
constexpr std::int32_t kLeave = game::section21::kPhaseLeave;
constexpr std::int16_t kUnplaced = 5;
constexpr std::int16_t kResultsFirstTick = 80;

// What the race's rules give from the ticks a race played.
struct Referee {
    // The tick each player's laps ran out on while the race-phase step still ran (a tick that
    // leaves phase 0, 1 or 2: the tick that finds phase 2's timer at 0 already runs phase 3).
    std::vector<std::optional<std::size_t>> finish_tick;
    std::vector<std::int16_t> places;
    std::vector<std::uint16_t> race_times;
    std::size_t human_tick = 0;
    std::size_t first_race_tick = 0;
};

// Whether tick `i` counted the race's clocks: it found phase 2 with the timer running, so it
// leaves phase 2 behind it and found it before.
bool clocks_counted(const std::vector<TickState>& ticks, std::size_t i) {
    return i > 0 && ticks[i - 1].phase == kPhaseRace && ticks[i].phase == kPhaseRace;
}

Referee referee(const std::vector<TickState>& ticks) {
    Referee r;
    r.finish_tick.assign(kPlayerCount, std::nullopt);
    for (std::size_t i = 0; i < ticks.size() && ticks[i].phase <= kPhaseRace; ++i) {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            if (!r.finish_tick[n] && ticks[i].players[n].laps_left == 0) {
                r.finish_tick[n] = i;
            }
        }
        if (r.first_race_tick == 0 && ticks[i].phase == kPhaseRace) {
            r.first_race_tick = i;
        }
    }
    r.human_tick = r.finish_tick[kHuman].value_or(ticks.size());
    // Finishers by their tick; two of one tick stand on the lap line's checkpoint 0, whose
    // measure (kind 0, direction 1) puts the larger snapshot x ahead; with equal x the one
    // listed first stays ahead.
    std::vector<std::int32_t> order;
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        if (r.finish_tick[n]) {
            order.push_back(n);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        if (*r.finish_tick[a] != *r.finish_tick[b]) {
            return *r.finish_tick[a] < *r.finish_tick[b];
        }
        const std::size_t tick = *r.finish_tick[a];
        return ticks[tick].players[a].snap_x > ticks[tick].players[b].snap_x;
    });
    r.places.assign(kPlayerCount, kUnplaced);
    for (std::size_t k = 0; k < order.size(); ++k) {
        r.places[order[k]] = static_cast<std::int16_t>(k + 1);
    }
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const std::size_t last = r.finish_tick[n].value_or(r.human_tick);
        std::uint16_t counted = 0;
        for (std::size_t i = 0; i <= last && i < ticks.size(); ++i) {
            counted = static_cast<std::uint16_t>(counted + (clocks_counted(ticks, i) ? 1 : 0));
        }
        r.race_times.push_back(counted);
    }
    return r;
}

std::vector<std::pair<std::int32_t, int>> phase_runs(const std::vector<TickState>& ticks) {
    std::vector<std::int32_t> phases;
    for (const TickState& s : ticks) {
        phases.push_back(s.phase);
    }
    return test_support::phase_runs(phases);
}

// The phases a race ends with: the finish's 61 ticks, the results' 81, the leave's 1, then the
// phase word counting on through the exit countdown's 16 ticks.
void append_the_end(std::vector<std::pair<std::int32_t, int>>& runs) {
    runs.insert(runs.end(), {{kPhaseFinish, 61}, {kPhaseResults, 81}, {kLeave, 1}});
    for (std::int32_t after = 1; after <= 16; ++after) {
        runs.emplace_back(kLeave + after, 1);
    }
}

// The EEPROM saw nothing before the race's last tick, and on that tick the slot's three writes
// at its first block: the header, the whole slot, the header again.
void expect_one_slot_write(const DrivenResult& race) {
    for (std::size_t i = 0; i + 1 < race.ticks.size(); ++i) {
        ASSERT_TRUE(race.ticks[i].eeprom_writes.empty()) << "tick " << i;
    }
    const TickState& last = race.ticks.back();
    EXPECT_EQ(last.exit_countdown, 1);
    ASSERT_EQ(last.eeprom_writes.size(), 3u);
    const std::vector<std::size_t> lengths = {kHeaderBytes, kSlotBytes, kHeaderBytes};
    for (std::size_t w = 0; w < 3; ++w) {
        EXPECT_EQ(last.eeprom_writes[w].first, 0u) << "slot 0's first block";
        EXPECT_EQ(last.eeprom_writes[w].second.size(), lengths[w]);
    }
    // The whole slot as its image holds it, but for the write-in-progress byte the write set.
    std::vector<std::uint8_t> written = last.eeprom_writes[1].second;
    ASSERT_EQ(written.size(), kSlotBytes);
    EXPECT_EQ(written[7], 1);
    written[7] = last.ram_slot[7];
    EXPECT_EQ(written, last.ram_slot);
    EXPECT_EQ(race.next_mode, test_support::kMinigameChoiceMode);
    EXPECT_EQ(race.next_mode_byte, test_support::kMinigameChoiceByte);
}

TEST_F(DrivenRace, AHumanAndThreeComputersRaceOneLapToTheirPlacesTimesAndOneSave) {
    const DrivenResult first = drive();
    DrivenResult second;
    {
        DrivenRace again;
        second = again.drive();
    }
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    EXPECT_FALSE(first.pending_called);
    EXPECT_EQ(first.outcome.draws, second.outcome.draws);
    EXPECT_EQ(first.outcome.ticks, second.outcome.ticks);
    ASSERT_EQ(first.ticks.size(), second.ticks.size());
    for (std::size_t i = 0; i < first.ticks.size(); ++i) {
        ASSERT_EQ(first.ticks[i], second.ticks[i]) << "tick " << i;
    }

    const std::vector<TickState>& ticks = first.ticks;
    const Referee r = referee(ticks);
    ASSERT_TRUE(r.finish_tick[kHuman]) << "the human never finished";
    // The race shows both kinds of computer: some home before the human, one still out.
    const std::int64_t computers_home = std::count_if(r.finish_tick.begin() + 1, r.finish_tick.end(),
                                                      [](const std::optional<std::size_t>& t) { return t; });
    ASSERT_GE(computers_home, 1);
    ASSERT_LT(computers_home, 3);

    // The set-up wait's 60 ticks, the countdown's 66, the race up to the human's finish, then
    // the end.
    std::vector<std::pair<std::int32_t, int>> runs = {
        {0, 60}, {kPhaseCountdown, 66}, {kPhaseRace, static_cast<int>(r.human_tick - r.first_race_tick + 1)}};
    append_the_end(runs);
    EXPECT_EQ(phase_runs(ticks), runs);

    const TickState& end = ticks.back();
    std::vector<std::int16_t> places;
    std::vector<std::uint16_t> race_times;
    for (const PlayerState& p : end.players) {
        places.push_back(p.place);
        race_times.push_back(p.race_time);
    }
    EXPECT_EQ(places, r.places);
    EXPECT_EQ(race_times, r.race_times);
    EXPECT_EQ(end.race_clock, r.race_times[kHuman]);
    // Each finisher has its place from its own tick on; everyone else gets 5 on the human's.
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const std::size_t placed = r.finish_tick[n].value_or(r.human_tick);
        EXPECT_EQ(ticks[placed - 1].players[n].place, 0) << "player " << n;
        EXPECT_EQ(ticks[placed].players[n].place, r.places[n]) << "player " << n;
    }

    // The results book the human's time as the record on the first tick of phase 4 and copy the
    // progress into the slot's image; the EEPROM gets the slot only at the exit countdown's 1.
    const auto results = std::find_if(ticks.begin(), ticks.end(), [](const TickState& s) {
        return s.phase == kPhaseResults && s.timer == kResultsFirstTick;
    });
    ASSERT_NE(results, ticks.end());
    const std::uint16_t record = std::min(kRecordBefore, r.race_times[kHuman]);
    for (auto s = ticks.begin(); s != ticks.end(); ++s) {
        EXPECT_EQ(s->record, s < results ? kRecordBefore : record) << "tick " << (s - ticks.begin());
    }
    EXPECT_NE(results->ram_slot, (results - 1)->ram_slot);
    expect_one_slot_write(first);
}

TEST_F(DrivenRace, TheResultsRunOnlyOnTheFirstTickOfPhase4) {
    // Once the results have booked the record, it is put back: a second booking would take the
    // human's time again.
    after_tick = [this](const TickState& s) {
        if (s.phase == kPhaseResults && s.timer == kResultsFirstTick) {
            ASSERT_NE(s.record, kRecordBefore);
            s0::velm_game_state{mem}.game_halfword(kRecordHalfword) = kRecordBefore;
        }
    };
    const DrivenResult race = drive();
    ASSERT_TRUE(race.outcome.handed_back);
    const auto results = std::find_if(race.ticks.begin(), race.ticks.end(), [](const TickState& s) {
        return s.phase == kPhaseResults && s.timer == kResultsFirstTick;
    });
    ASSERT_NE(results, race.ticks.end());
    for (auto s = results + 1; s != race.ticks.end(); ++s) {
        EXPECT_EQ(s->record, kRecordBefore) << "tick " << (s - race.ticks.begin());
    }
}

TEST_F(DrivenRace, APauseInTheRaceFreezesTheTimerClocksAndEveryPlayer) {
    // START on the race's 40th tick, START again 12 ticks later.
    constexpr int kPauseAt = 40;
    constexpr int kResumeAt = 52;
    wait_ticks = 0;
    script = [](int tick) -> std::optional<Pad> {
        if (tick == kPauseAt || tick == kResumeAt) {
            return Pad{0, kStart, 0, 0, 0};
        }
        if (tick > kPauseAt && tick < kResumeAt) {
            return Pad{kA, 0, 0, 0, 0};
        }
        return std::nullopt;
    };
    const DrivenResult race = drive();
    ASSERT_TRUE(race.outcome.handed_back);
    const std::vector<TickState>& ticks = race.ticks;
    const std::size_t first_race = referee(ticks).first_race_tick;
    // The race's tick k runs with the pad of its k-th script tick, counted from the first tick
    // that found phase 2: the tick after the one that left it.
    const std::size_t before = first_race + kPauseAt;
    // The pausing tick, the paused ones and the resuming one leave everything as it stood.
    for (std::size_t i = before + 1; i <= first_race + kResumeAt + 1; ++i) {
        EXPECT_EQ(ticks[i].timer, ticks[before].timer) << "tick " << i;
        EXPECT_EQ(ticks[i].race_clock, ticks[before].race_clock) << "tick " << i;
        EXPECT_EQ(ticks[i].players, ticks[before].players) << "tick " << i;
        EXPECT_EQ(ticks[i].bodies, ticks[before].bodies) << "tick " << i;
    }
    // The next tick runs the race again.
    const TickState& after = ticks[first_race + kResumeAt + 2];
    EXPECT_EQ(after.timer, ticks[before].timer - 1);
    EXPECT_EQ(after.race_clock, ticks[before].race_clock + 1);
    EXPECT_NE(after.bodies, ticks[before].bodies);
    // The race then runs to its end as any other.
    const Referee r = referee(ticks);
    ASSERT_TRUE(r.finish_tick[kHuman]);
    std::vector<std::int16_t> places;
    for (const PlayerState& p : ticks.back().players) {
        places.push_back(p.place);
    }
    EXPECT_EQ(places, r.places);
    expect_one_slot_write(race);
}

TEST_F(DrivenRace, QuittingFromThePauseMenuSkipsTheResultsAndStillWritesTheSlot) {
    // On the race's 30th tick: START, the stick down to quit, A, the stick left to confirm, A.
    constexpr int kPauseAt = 30;
    wait_ticks = 0;
    script = [](int tick) -> std::optional<Pad> {
        switch (tick - kPauseAt) {
            case 0:
                return Pad{0, kStart, 0, 0, 0};
            case 1:
                return Pad{0, 0, 0, -80, s0::kDirectionDown};
            case 2:
                return Pad{kA, kA, 0, 0, 0};
            case 3:
                return Pad{0, 0, -80, 0, s0::kDirectionLeft};
            case 4:
                return Pad{kA, kA, 0, 0, 0};
            default:
                return tick > kPauseAt ? std::optional<Pad>(Pad{}) : std::nullopt;
        }
    };
    const DrivenResult race = drive();
    ASSERT_TRUE(race.outcome.handed_back) << race.outcome.ticks << " ticks";
    const std::vector<TickState>& ticks = race.ticks;
    const std::size_t first_race = referee(ticks).first_race_tick;
    const std::size_t quit = first_race + kPauseAt + 5;
    ASSERT_LT(quit, ticks.size());
    EXPECT_EQ(ticks[quit - 1].exit_countdown, 0);
    EXPECT_EQ(ticks[quit].exit_countdown, 16);
    // From the pause on the race stands still in phase 2 until the first game process takes over
    // 16 ticks after the quit: no finish, no results, no record, nobody placed.
    EXPECT_EQ(ticks.size(), quit + 17);
    const TickState& paused = ticks[first_race + kPauseAt];
    for (std::size_t i = first_race + kPauseAt + 1; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].phase, kPhaseRace) << "tick " << i;
        EXPECT_EQ(ticks[i].timer, paused.timer) << "tick " << i;
        EXPECT_EQ(ticks[i].players, paused.players) << "tick " << i;
        EXPECT_EQ(ticks[i].record, kRecordBefore) << "tick " << i;
    }
    for (const PlayerState& p : ticks.back().players) {
        EXPECT_EQ(p.place, 0);
    }
    expect_one_slot_write(race);
}

}  // namespace driven_race_test
