// The places at the end of play: the finish times ranked, the unfinished behind every finisher,
// each tie spread by distinct draws in the order the game makes them, and the no-winner flag.
#include "game/section25/race_places.h"

#include "game/section25/addresses.h"
#include "runtime/native_hooks.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace race_places_test {

using namespace game::section25;
using section25_test::Section25Test;
using test_support::ReferenceRandom;

using Four = std::array<std::int16_t, kPlayerCount>;

// The places worked out step by step as the game gives them, with the draws on the reference
// generator.
Four expected_places(Four times, ReferenceRandom& random) {
    Four places{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (const std::int16_t other : times) {
            places[i] = static_cast<std::int16_t>(places[i] + (other > times[i] ? 1 : 0));
        }
    }
    for (std::int16_t round = 0; round < kPlayerCount; ++round) {
        const auto k = static_cast<std::int32_t>(std::count(places.begin(), places.end(), round));
        if (k < 2) {
            continue;
        }
        std::array<std::int32_t, kPlayerCount> drawn{};
        for (std::int32_t m = 0; m < k; ++m) {
            for (int draws = 1;; ++draws) {
                drawn[m] = random.below(k);
                const bool collides = std::find(drawn.begin(), drawn.begin() + m, drawn[m]) != drawn.begin() + m;
                if (!collides || draws >= 998) {
                    break;
                }
            }
        }
        std::int32_t taken = 0;
        for (std::int16_t& place : places) {
            if (place == round) {
                place = static_cast<std::int16_t>(round + drawn[taken++]);
            }
        }
    }
    return places;
}

class RacePlaces : public Section25Test {
protected:
    void plant(const Four& times, const Four& solved) const {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            record(n).finish_time = times[n];
            record(n).solved = solved[n];
            record(n).place = static_cast<std::int16_t>(20 + n);
        }
        mem.set_s16(kNoWinner, 0);
    }
    Four places() const { return {record(0).place, record(1).place, record(2).place, record(3).place}; }
    Four times() const {
        return {record(0).finish_time, record(1).finish_time, record(2).finish_time, record(3).finish_time};
    }
};

TEST_F(RacePlaces, FinishersRankByTimeLeftAndTiesAreDrawnInOrder) {
    struct Race {
        const char* name;
        Four times;
        Four solved;
        Four ranked_times;  // with the unfinished at -6000
    };
    const Race races[] = {
        {"4000, 2500, unfinished, 2500", {4000, 2500, 6000, 2500}, {1, 1, 0, 1}, {4000, 2500, -6000, 2500}},
        {"one finisher", {6000, 6000, 1234, 6000}, {0, 0, 1, 0}, {-6000, -6000, 1234, -6000}},
        {"all in the same tick", {777, 777, 777, 777}, {1, 1, 1, 1}, {777, 777, 777, 777}},
        {"two pairs", {300, 5000, 300, 5000}, {1, 1, 1, 1}, {300, 5000, 300, 5000}},
    };
    for (const Race& race : races) {
        for (const std::uint16_t seed : {std::uint16_t{0x3A7D}, std::uint16_t{0x0002}, std::uint16_t{0xFFFF}}) {
            plant(race.times, race.solved);
            set_random(seed);
            ReferenceRandom reference{seed};
            const Four expected = expected_places(race.ranked_times, reference);
            call(velm_s25_assign_places);
            EXPECT_EQ(places(), expected) << race.name << " seed " << seed;
            EXPECT_EQ(times(), race.ranked_times) << race.name;
            EXPECT_EQ(random_state(), reference.state) << race.name << " seed " << seed;
            EXPECT_EQ(mem.s16(kNoWinner), 0) << race.name;
            Four sorted = places();
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (Four{0, 1, 2, 3})) << race.name << " seed " << seed;
        }
    }
}

TEST_F(RacePlaces, TheFirstRaceGivesTheUnfinishedPlaceThreeAndThePairOneAndTwo) {
    plant({4000, 2500, 6000, 2500}, {1, 1, 0, 1});
    call(velm_s25_assign_places);
    EXPECT_EQ(record(0).place, 0);
    EXPECT_EQ(record(2).place, 3);
    EXPECT_EQ(record(1).place + record(3).place, 3);
    EXPECT_NE(record(1).place, record(3).place);
}

TEST_F(RacePlaces, NobodyFinishedSetsTheNoWinnerFlagAndLeavesTheRecords) {
    plant({6000, 6000, 6000, 6000}, {0, 0, 0, 2});
    call(velm_s25_assign_places);
    EXPECT_EQ(mem.s16(kNoWinner), 1);
    EXPECT_EQ(places(), (Four{20, 21, 22, 23}));
    EXPECT_EQ(times(), (Four{6000, 6000, 6000, 6000}));
    EXPECT_EQ(random_state(), kSeed);
}

// The game's generator never draws one value a thousand times running, so here a stand-in
// answers the draws: the call hook that follows each draw hands back the next value of a script
// of the call's number (from 1), which makes the draw limit's both sides reachable.
class RacePlacesScriptedDraws : public RacePlaces {
protected:
    using Script = std::int32_t (*)(int call);

    RacePlacesScriptedDraws() {
        lockstep.reset();
        velm_native_minigame_call.install(
            [](std::uint8_t*, guest_context* c, std::uint32_t, std::uint32_t callee, std::uint32_t) {
                if (callee == game::section00::fn::velm_random_below) {
                    c->r[reg::v0] = static_cast<std::uint64_t>(g_script(++g_draws));
                }
            });
    }

    static inline Script g_script = nullptr;
    static inline int g_draws = 0;
};

// A tie of three for place 1 behind player 2's 900, each value drawn until it differs from the
// earlier ones, at most 998 times, the last draw standing. When the 998th draw of the second value
// differs it is taken; when it still collides it stands, the tie of three leaves two players on
// place 3, and that new tie is drawn out again with the same limit (one draw, then 998).
TEST_F(RacePlacesScriptedDraws, EachValueIsDrawnAtMost998TimesAndTheLastDrawStands) {
    struct Case {
        const char* name;
        Script script;
        Four places;
        int draws;
    };
    const Case cases[] = {
        {"the 998th draw differs", [](int n) { return n <= 998   ? 2
                                                      : n == 999 ? 1
                                                                 : 0; }, {3, 2, 0, 1}, 1000},
        {"the 998th draw collides", [](int n) { return n <= 999    ? 2
                                                       : n == 1000 ? 1
                                                                   : 0; }, {3, 3, 0, 2}, 1999},
    };
    for (const Case& c : cases) {
        g_script = c.script;
        g_draws = 0;
        plant({500, 500, 900, 500}, {1, 1, 1, 1});
        call(velm_s25_assign_places);
        EXPECT_EQ(places(), c.places) << c.name;
        EXPECT_EQ(g_draws, c.draws) << c.name;
    }
}

}  // namespace race_places_test
