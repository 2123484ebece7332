// Section 36 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature and the flourish spawned from the area's list, 600 ticks on the
// real object library, and the states its kinds reach while the world is touched now and then.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "../stage_overlays/recorded_tick_check.h"
#include "../stage_overlays/unreviewed_store_road.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section36/addresses.h"
#include "game/section36/creature.h"
#include "game/section36/creature_orbits.h"
#include "game/section36/hook_sites.h"
#include "game/section36/minions.h"
#include "game/section36/parts.h"
#include "game/section36/projectiles_and_effects.h"
#include "test_support/sound_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace section36_stage_run_test {

using namespace game::section36;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// Which kinds the lists create is cartridge data: the creature's group and each kind's own.
stage_overlay_test::OverlayData overlay_data() {
    std::vector<std::uint32_t> scripts{kFlashScript, kHitScript, 0x80222764, 0x802227D0};
    scripts.insert(scripts.end(), std::begin(kStageChangeStartScripts), std::end(kStageChangeStartScripts));
    scripts.insert(scripts.end(), std::begin(kStageChangeEndScripts), std::end(kStageChangeEndScripts));
    std::vector<stage_overlay_test::DoubleConstant> doubles;
    // All of them factors of double products, which the plain played runs hold to double precision.
    for (const std::uint32_t angle_factor : {kSwayFactor, kOrbitFactorA, kOrbitFactorB, kOrbitFactorC, kOrbitFactorD,
                                             0x80222888u, 0x802228F0u, 0x802228F8u, 0x80222908u}) {
        doubles.push_back({angle_factor, kDegreesToRadians, factor});
    }
    doubles.insert(doubles.end(), {{kBounceDamping, 0.5, factor},
                                   {0x80222880u, 0.1},
                                   {0x80222890u, 0.3, factor},
                                   {0x80222898u, 1.0},
                                   {0x802228A0u, -0.3, factor},
                                   {0x802228A8u, 0.3},
                                   {0x802228B0u, 0.1, factor},
                                   {0x802228B8u, 0.5, factor},
                                   {0x802228C0u, 0.1},
                                   {0x802228C8u, 0.1},
                                   {0x802228D0u, 0.5},
                                   {0x80222900u, 0.1},
                                   {0x80222910u, 0.1, factor},
                                   {0x80222918u, 0.1},
                                   {0x80222920u, 0.1}});
    return {.lists = {{kCreatureList, kCreatureKind, 9},
                      {kMinionListA, 436},
                      {kMinionListB, 437, 3},
                      {kMinionListC, 438, 4},
                      {kFlourishList, kFlourishKind, 1},
                      {kGateList, 440},
                      {kFollowerList, 441, 2},
                      {kSeekerList, kSeekerKind},
                      {kShotList, 443},
                      {kPuffList, 444},
                      {kBurstList, 445, 1}},
            .sprite_scripts = scripts,
            .jump_tables = {{kStateTable, 10}, {kHitPointTable, kHitPointCases}, {kGatePhaseTable, kGatePhases}},
            .doubles = doubles};
}

class Section36StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section36StageRunTest() : stage_overlay_test::StageRunTest(velm_section36_definition(), overlay_data()) {}
};

TEST_F(Section36StageRunTest, LoadsIntoSlotASpawnsTheCreatureAndItsFlourishAndRuns600Ticks) {
    run_stage({kCreatureKind, kFlourishKind});
}

// The thin world's states: the player far off, then close by, the creature's body struck now and
// then, and the last quarter's defeat. Its animations never end, so the creature sways and spits
// its shots on and never leaps; beaten, it leaves its burst; the flourish waits hidden for a stage
// change that never comes.
TEST_F(Section36StageRunTest, TheTouchedWorldReachesTheCreaturesFirstStates) {
    const PlayerStop stops[] = {{0, 3000.0f, 3000.0f}, {300, 0.0f, 300.0f}};
    const stage_overlay_test::StatesReached reached = run_state_road({kCreatureKind, kFlourishKind}, 600, [&](int t) {
        walk_and_shoot(t, stops, {});
        mem.set_s32(game::section03::kHitPart, game::section03::kNoHitPart);
    });
    const stage_overlay_test::StatesReached expected{
        {kCreatureKind, {kAppear, kSway, kDefeat}}, {kFlourishKind, {1}}, {443, {1, 10}}, {445, {1}}};
    EXPECT_EQ(reached, expected);
    EXPECT_FALSE(any_pending_called());
}

// A played set-up of the section: the creature's hit points (its stage changes come at 19, 15, 11
// and 7) and the states its kinds reach.
struct PlayedSetUp {
    const char* name;
    std::int8_t creature_hit_points;
    // The flourish's animation slot: its length over 3.0 is the stage change's length.
    std::uint16_t flourish_animation;
    stage_overlay_test::StatesReached reached;
    // The area the beaten creature asks for, 0 while none is asked for.
    std::int32_t next_area;
    // Game byte 15, with which the third orbit releases its seekers.
    bool seekers = false;
    // Whether the player's shot strikes the swimmers now and then.
    bool swimmers_shot = false;
};

// The resident animation of 60 ticks: a stage change of 60 / 3.0 = 20 frames, which ends.
constexpr std::uint16_t kWholeFramesFlourish = 4;
static_assert(stage_overlay_test::played_world::animation_length(kWholeFramesFlourish) == 60.0f);

// The weak creature sways, spits its shots and, beaten, leaves its burst, which shrinks away,
// topples and asks for area 372 while the party lives. The whole one leaps through its gate,
// swims up, circles in its first orbit, spawning hoppers, and passes through its first stage
// change, whose flourish plays; its length (the flourish's animation over 3.0) is no whole number
// of frames, so the stage change never ends (the game's behaviour). With a flourish of 60 ticks
// the stage change ends after 20 frames in the orbit of the hit points left: from 23 the request
// at 19 ends the sway and the one at 15 leads to the second orbit and its swimmers, which the
// player's shots strike down; from 16 the request at 15 ends the sway and the one at 11 leads to
// the third, its chargers leaving puffs and, with game byte 15, its seekers; from 12 the requests
// at 11 and 7 lead to the last.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"Weak",
     3,
     0,
     {{kCreatureKind, {kAppear, kSway, kDefeat}}, {436, {}}, {439, {1}}, {443, {1, 10}}, {445, {1}}},
     372},
    {"Whole",
     23,
     0,
     {{kCreatureKind, {kAppear, kSway, kLeap, kResurface, kOrbitA, kStageChange}},
      {436, {1, 10}},
      {439, {1, 2}},
      {440, {1, 10}},
      {441, {1}},
      {443, {1, 10}}},
     0},
    {"ToTheSecondOrbit",
     23,
     kWholeFramesFlourish,
     {{kCreatureKind, {kAppear, kSway, kLeap, kResurface, kOrbitA, kOrbitB, kStageChange}},
      {436, {1, 10}},
      {437, {1, 10}},
      {439, {1, 2}},
      {440, {1, 10}},
      {441, {1}},
      {443, {1, 10}}},
     0,
     false,
     true},
    {"ToTheThirdOrbit",
     16,
     kWholeFramesFlourish,
     {{kCreatureKind, {kAppear, kSway, kLeap, kResurface, kOrbitA, kOrbitC, kStageChange}},
      {436, {1, 10}},
      {438, {1, 10}},
      {439, {1, 2}},
      {440, {1, 10}},
      {441, {1}},
      {kSeekerKind, {1}},
      {443, {1, 10}},
      {444, {1}}},
     0,
     true},
    {"ToTheLastOrbit",
     12,
     kWholeFramesFlourish,
     {{kCreatureKind, {kAppear, kSway, kLeap, kResurface, kOrbitA, kOrbitD, kStageChange}},
      {436, {1, 10}},
      {439, {1, 2}},
      {440, {1, 10}},
      {441, {1}},
      {443, {1, 10}}},
     0}};

// The burst shrinks once its animation passes frame 270: the resident animation of 350 ticks
// leaves it time to shrink away.
constexpr std::uint16_t kShrinkingBurstAnimation = 11;
static_assert(stage_overlay_test::played_world::animation_length(kShrinkingBurstAnimation) == 350.0f);

// The swimmer's stroke (its animation 2, played at twice the rate) pulls past frame 48 and ends
// by 96: the resident animation of 100 ticks.
constexpr std::uint16_t kSwimmerStrokeAnimation = 6;
static_assert(stage_overlay_test::played_world::animation_length(kSwimmerStrokeAnimation) == 100.0f);

stage_overlay_test::OverlayData played_data(const PlayedSetUp& s) {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.kind == kFlourishKind) {
            listed.first_animation = s.flourish_animation;
        }
        if (listed.list == kBurstList) {
            listed.first_animation = kShrinkingBurstAnimation;
        }
        if (listed.list == kMinionListB) {
            listed.resident_slots = {0, 1, kSwimmerStrokeAnimation};
        }
    }
    data.descriptors = {{.kind = kCreatureKind, .hit_points = s.creature_hit_points}};
    return data;
}

// The ticks of a played run: the last orbit begins near tick 2150, the chargers' puffs by 2260.
constexpr int kPlayedTicks = 2700;

// A played run of one set-up: the first character has joined the party and lives, and the hits
// the player takes leave him so; game byte 15 as the set-up has it; and where the set-up says,
// the player's shot strikes a live swimmer every 20 ticks, as the scripted player's shots, fired
// from the floor, never reach the swimmers' band 200 to 1200 above it.
class Section36PlayedRun : public stage_overlay_test::StageRunTest {
protected:
    explicit Section36PlayedRun(const PlayedSetUp& s)
        : stage_overlay_test::StageRunTest(velm_section36_definition(), played_data(s), World::Played) {
        const game::section00::velm_game_state state{mem};
        state.joined(0) = 1;
        state.health(0) = 100;
        state.health_lock = 1;
        state.game_byte_15 = s.seekers ? 1 : 0;
        if (s.swimmers_shot) {
            played_each_tick = [this](int t) {
                if (t % kSwimmerShotTicks == 0) {
                    shoot_a_swimmer();
                }
            };
        }
    }

    // The third orbit's seekers each start their rise with effect 235 on their own sound slot 0 and
    // no restart. Another effect still plays on the sound system's slot 0 all along, so the first
    // rise's effect plays on slot 1, which lands in the seeker's channel byte 0, the other three
    // staying free (0xFF, as the work block starts); from then on 235 itself still plays (on slot
    // 1), and each later rise starts nothing and leaves -1 there. Checked after each tick on the
    // seekers the tick started rising (phase 1, count 0), against the effects heard on it; the
    // rises checked are counted in `seeker_rises`.
    void listen_to_the_seekers() {
        hear_sounds();
        played_each_tick = [this](int t) {
            if (t > 0) {
                check_the_risers_of(t - 1);
            }
            keep_playing(seeker_rises == 0 ? std::vector<std::int32_t>{kOlderSound}
                                           : std::vector<std::int32_t>{kOlderSound, kRiseSound});
        };
    }
    int seeker_rises = 0;

private:
    static constexpr int kSwimmerShotTicks = 20;
    static constexpr std::int16_t kSwimmerKind = 437;
    static constexpr std::int32_t kRiseSound = 235;
    static constexpr std::int32_t kOlderSound = 7;
    // A free channel byte, as the work block starts and as a play that started nothing leaves it (-1).
    static constexpr std::uint8_t kFree = 0xFF;

    void check_the_risers_of(int tick) {
        namespace s3 = game::section03;
        std::vector<std::array<std::uint8_t, 4>> channels;
        for_each_live_object([&](const game::section00::velm_object_record& record) {
            const s3::velm_object_work work{mem, record.work};
            if (work.kind == kSeekerKind && work.counter[kSeekerPhase] == kSeekerRising &&
                work.counter[kSeekerCount] == 0) {
                channels.push_back(
                    {work.sound_channel[0], work.sound_channel[1], work.sound_channel[2], work.sound_channel[3]});
            }
            return true;
        });
        std::vector<test_support::TickSound> heard = test_support::effects_with_id(sounds_heard(), kRiseSound);
        std::erase_if(heard, [tick](const test_support::TickSound& one) { return one.tick != tick; });
        if (channels.empty()) {
            EXPECT_TRUE(heard.empty()) << "tick " << tick;
            return;
        }
        const std::array<std::uint8_t, 4> silent{kFree, kFree, kFree, kFree};
        if (seeker_rises++ > 0) {
            EXPECT_TRUE(heard.empty()) << "tick " << tick << ": a rise while 235 plays restarts it";
            EXPECT_EQ(std::count(channels.begin(), channels.end(), silent), std::ssize(channels)) << "tick " << tick;
            return;
        }
        const std::vector<test_support::TickSound> started{{tick, test_support::HeardSound::effect(kRiseSound, 1)}};
        EXPECT_EQ(heard, started);
        const std::array<std::uint8_t, 4> starter{1, kFree, kFree, kFree};
        EXPECT_EQ(std::count(channels.begin(), channels.end(), starter), 1) << "tick " << tick;
        EXPECT_EQ(std::count(channels.begin(), channels.end(), silent), std::ssize(channels) - 1) << "tick " << tick;
    }

    void shoot_a_swimmer() {
        namespace s3 = game::section03;
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const game::section00::velm_object_record record{mem, s3::object_record_address(slot)};
            if (record.state == game::stage_overlays::kStateFirst && record.work != 0 &&
                s3::velm_object_work{mem, record.work}.kind == kSwimmerKind) {
                stage_overlay_test::hit_by_players_shot(rdram, &ctx, record.address());
                return;
            }
        }
    }
};

class Section36PlayedSetUpTest : public Section36PlayedRun, public ::testing::WithParamInterface<PlayedSetUp> {
protected:
    Section36PlayedSetUpTest() : Section36PlayedRun(GetParam()) {}
};

// The set-ups whose third orbit releases seekers hear their rises too (listen_to_the_seekers).
TEST_P(Section36PlayedSetUpTest, PlaysItsKindsOnTheRealObjectLibrary) {
    if (GetParam().seekers) {
        ASSERT_FALSE(GetParam().swimmers_shot) << "the seekers' check takes each tick's staging";
        listen_to_the_seekers();
    }
    stage_overlay_test::expect_states_reached(run_played_stage({kCreatureKind, kFlourishKind}, kPlayedTicks),
                                              GetParam().reached);
    if (GetParam().seekers) {
        EXPECT_GT(seeker_rises, 1) << "a rise heard and one while its effect plays";
    }
    EXPECT_EQ(mem.s32(game::section03::velm_world_globals::kOwnDestination), GetParam().next_area);
    const std::int32_t next = GetParam().next_area;
    EXPECT_EQ(area_requested(), (next == 0 ? std::nullopt : std::optional{AreaRequest{next, 1}}));
}

// The second orbit's set-up, from the creature's own 23 hit points, played on to its end: each shot
// that strikes a swimmer costs the creature a hit point, and as the shots come every 20 ticks while
// a hit flash lasts 30, the hits at 11 and 7 fall while the flash still runs and raise no stage
// request, so the second orbit lasts until the hit at 0 beats the creature. Its defeat asks for
// area 372.
class Section36SecondOrbitToTheEnd : public Section36PlayedRun {
protected:
    Section36SecondOrbitToTheEnd() : Section36PlayedRun(kPlayedSetUps[2]) {}
};

TEST_F(Section36SecondOrbitToTheEnd, FromItsOwnHitPointsTheCreatureIsBeatenAndAsksForTheNextArea) {
    ASSERT_EQ(kPlayedSetUps[2].creature_hit_points, 23);
    played_until = [this] { return area_requested().has_value(); };
    const stage_overlay_test::StatesReached reached =
        run_played_stage({kCreatureKind, kFlourishKind}, kPlayedTicks + 600);
    EXPECT_EQ(reached.at(kCreatureKind),
              (std::set<std::int32_t>{kAppear, kSway, kLeap, kResurface, kOrbitA, kOrbitB, kStageChange, kDefeat}));
    EXPECT_EQ(area_requested(), (AreaRequest{372, 1}));
}

// A swimmer's pitch, left past 90 by a turn away, is folded into the right half before its store,
// and its term mirrors the pitch's recorded equation from there (91.5 gives 88.5). The sway's
// first frame, which puts the heading on its aim, and the gate's, which closes it, before their
// waves' stores, start where the tick began: their waves give way to lines from there.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{437, site::kSwimmerPitchSite}};

// The kinds each set-up moves between ticks.
const std::map<std::string, std::set<std::int16_t>> kMovedBy{
    {"Weak", {435, 443}},
    {"Whole", {435, 436, 439, 441, 443}},
    {"ToTheSecondOrbit", {435, 436, 437, 439, 441, 443}},
    {"ToTheThirdOrbit", {435, 436, 438, 439, 441, 442, 443, 444}},
    {"ToTheLastOrbit", {435, 436, 439, 441, 443}}};

// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h): the charger's trail puffs (kind 444)
// among them, which the charger spawns into slots the update has passed, where the game lets them
// wait for the next tick (drawn running their routine in the tick's later frames, they rose to
// 114.17 where the game has 110).
TEST_P(Section36PlayedSetUpTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, {kCreatureKind, kFlourishKind}, kPlayedTicks);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, kMovedBy.at(GetParam().name),
                             stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section36PlayedSetUpTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// A played set-up in a fixture of its own, so that the rows and sites are checked over several
// together.
class Section36OrbitRun : public Section36PlayedRun {
public:
    explicit Section36OrbitRun(const PlayedSetUp& s) : Section36PlayedRun(s) {}
    void TestBody() override {}
    stage_overlay_test::StoreRowRoad rows() {
        return run_played_store_row_road({kCreatureKind, kFlourishKind}, kPlayedTicks);
    }
    stage_overlay_test::UnreviewedStores stores() {
        return run_played_unreviewed_store_road({kCreatureKind, kFlourishKind}, kPlayedTicks);
    }
};

// The weak creature's defeat beside them, for the defeat's and the burst's stores.
std::vector<PlayedSetUp> ending_set_ups() {
    std::vector<PlayedSetUp> set_ups{kPlayedSetUps.front()};
    set_ups.insert(set_ups.end(), kPlayedSetUps.begin() + 2, kPlayedSetUps.end());
    return set_ups;
}

// Every store row of the section met in one of the set-ups at least, each landing where it says
// in every set-up that meets it.
TEST(Section36PlayedStoreRoads, EveryStoreRowItMeetsLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(
        ending_set_ups(), [](const PlayedSetUp& s) { return Section36OrbitRun{s}.rows(); }, {});
}

TEST(Section36PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    // The float stores' sites, every one met; the animation-frame tests are no stores.
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        ending_set_ups(), [](const PlayedSetUp& s) { return Section36OrbitRun{s}.stores(); },
        stage_overlay_test::float_store_sites({VELM_SECTION36_HOOK_SITES(VELM_HOOK_SITE_KEY_AND_HOOK)}), {});
}

}  // namespace section36_stage_run_test
