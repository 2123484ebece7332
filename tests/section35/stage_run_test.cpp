// Section 35 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature and a marker spawned from the area's list, 600 ticks on the real
// object library, and the states its kinds reach while the world is touched now and then.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "../stage_overlays/unreviewed_store_road.h"
#include "game/section00/progress_record.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_pool.h"
#include "game/section35/addresses.h"
#include "game/section35/creature.h"
#include "game/section35/creature_leaps.h"
#include "game/section35/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace section35_stage_run_test {

using namespace game::section35;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// Which kinds the lists create is cartridge data: the creature's group and each kind's own.
stage_overlay_test::OverlayData overlay_data() {
    std::vector<std::uint32_t> scripts{0x80221054, 0x802210E8};
    for (const std::uint32_t table : {kPart2Scripts, kPart2ShootingScripts, kPart3Scripts, kPart4Scripts}) {
        for (std::uint32_t v = 0; v < 3; ++v) {
            scripts.push_back(table + kScriptStride * v);
        }
    }
    return {.lists = {{kCreatureList, 428, 3},
                      {kSprayList, 429, 1},
                      {kShotList, 430, 1},
                      {kRiserList, 431},
                      {kBurstList, 432, 2},
                      {kMarkerList, 433},
                      {kRemainsList, 434, 1}},
            .sprite_scripts = scripts,
            .jump_tables = {{kStateTable, 10}, {kRiserAttackSteps, 6}, {kLeapSteps, 5}, {kMarkerJumpSteps, 5}},
            .doubles = {{0x80221250, 0.05},
                        {0x80221258, kDegreesToRadians, factor},
                        {0x80221260, 0.1},
                        {0x80221268, kDegreesToRadians, factor},
                        {0x80221270, kDegreesToRadians, factor},
                        {0x80221278, kDegreesToRadians, factor},
                        {0x80221280, 0.05},
                        {0x80221288, 0.1},
                        {0x80221290, 0.05},
                        {0x80221298, 0.05},
                        {kLeapSpeedFactor, 0.05, factor},
                        {kHopSpeedFactor, 0.05, factor}}};
}

class Section35StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section35StageRunTest() : stage_overlay_test::StageRunTest(velm_section35_definition(), overlay_data()) {}

    // The live records of `kind`.
    std::vector<std::uint32_t> records_of(std::int16_t kind) const {
        std::vector<std::uint32_t> found;
        for (std::int32_t slot = 30; slot < game::section03::kPoolSlots; ++slot) {
            const game::section00::velm_object_record r{mem, game::section03::object_record_address(slot)};
            if (r.state != 0 && r.work != 0 &&
                game::section03::velm_object_work{mem, static_cast<std::uint32_t>(r.work)}.kind == kind) {
                found.push_back(r.address());
            }
        }
        return found;
    }
};

TEST_F(Section35StageRunTest, LoadsIntoSlotASpawnsTheCreatureWithItsRisersAndRuns600Ticks) {
    run_stage({428, 433});
    const std::vector<std::uint32_t> creature = records_of(428);
    ASSERT_EQ(creature.size(), 1u);
    const game::section00::velm_object_record c{mem, creature[0]};
    const velm_s35_creature_work w{mem, c.work};
    EXPECT_EQ(w.weak_point_a, 2.0f);
    EXPECT_EQ(w.weak_point_b, 2.0f);
    // Both risers stay below the floor, immune, while the creature keeps to phase 0.
    const std::vector<std::uint32_t> risers = records_of(431);
    ASSERT_EQ(risers.size(), 2u);
    for (const std::uint32_t riser : risers) {
        const game::section00::velm_object_record r{mem, riser};
        EXPECT_EQ(r.y, c.y - 250.0f);
        EXPECT_EQ(game::section03::velm_object_work(mem, r.work).contact_handling, 1);
    }
    EXPECT_EQ(runs_of(431), 1200u);
}

// The thin world's states: the player far off (the approach and its charge), at shooting range
// (the volleys), close by (the charge), and the last quarter's defeat (the finish). Its contacts
// take no hit points, so the creature stays in phase 0 and its risers and markers rest: the leaps,
// the riser attack and the spray, and the kinds they make, wait for the played stage.
TEST_F(Section35StageRunTest, TheTouchedWorldReachesTheGroundStatesOfTheCreature) {
    const PlayerStop stops[] = {{0, 3000.0f, 3000.0f}, {150, 0.0f, 800.0f}, {300, 0.0f, 300.0f}};
    const stage_overlay_test::StatesReached reached = run_state_road({428, 433}, 600, [&](int t) {
        walk_and_shoot(t, stops, {});
        // The contacts strike the creature's body, as the player's shot does.
        mem.set_s32(game::section03::kHitPart, game::section03::kNoHitPart);
    });
    const stage_overlay_test::StatesReached expected{
        {428, {kChoose, kApproach, kCharge, kArmShots, kFinish}}, {431, {kRest}}, {433, {kRest}}};
    EXPECT_EQ(reached, expected);
    EXPECT_FALSE(any_pending_called());
}

TEST_F(Section35StageRunTest, EachStoreRowTheRunMeetsLandsWhereItSays) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({428, 433}, 1200)), 0u);
}

class Section35PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section35PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section35_definition(), overlay_data(), World::Played) {}
};

// The played stage with the scripted player, who approaches, shoots and is hit: the creature
// chooses, approaches, charges, turns to its volleys and, beaten, leaves its remains. Its list
// names three animations, so the creature's volleys (slot 6) and every later attack end at once;
// its risers and markers rest. The set-ups below, with the longer lists, take it on through its
// phases.
TEST_F(Section35PlayedStageTest, PlaysOnTheRealObjectLibraryToTheRemains) {
    const stage_overlay_test::StatesReached expected{
        {428, {kChoose, kApproach, kCharge, kArmShots, kFinish}}, {431, {kRest}}, {433, {kRest}}, {434, {1}}};
    EXPECT_EQ(run_played_stage({428, 433}, 3600), expected);
    // The remains' animation here is a short one that never reaches the frame their shrink waits
    // for: they stay, and lead nowhere (the set-ups below take them to their end).
    EXPECT_NE(live_record_of(434), 0u);
    EXPECT_EQ(area_requested(), std::nullopt);
}

// The kinds the played stage and its set-ups below move between ticks: the stage alone moves the
// creature.
const std::map<std::string, std::set<std::int16_t>> kMovedBy{{"Stage", {428}},
                                                             {"Weak", {428, 430}},
                                                             {"PhaseOne", {428, 430, 431}},
                                                             {"PhaseTwo", {428, 429, 431, 433}},
                                                             {"PhaseOneMarked", {428, 430, 433}}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every recorded enemy's x, y, z and yaw on the way from one tick's value to the next
// (presented_frames.h).
TEST_F(Section35PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, {428, 433}, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold({}, kMovedBy.at("Stage"), stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

// The rows the played stage never meets: the particle, the shot, the markers' bob and leap and
// the creature's riser attack, hops and marker jumps wait for attacks its three animations end at
// once, and the remains' part shrink for frames past 180.
const std::set<std::uint32_t> kRowsThePlayedStageNeverMeets{0x8021D8D0, 0x8021D900, 0x8021D944, 0x8021DA40, 0x8021DD18,
                                                            0x8021DD1C, 0x8021DD20, 0x8021E384, 0x8021E464, 0x8021E61C,
                                                            0x8021E67C, 0x8021F8F4, 0x8021F99C, 0x802200F0, 0x80220870};

TEST_F(Section35PlayedStageTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road({428, 433}, 3600);
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, kRowsThePlayedStageNeverMeets);
}

// The sites the played stage never meets: those of the rows above, the weave of the shots, the
// copies of the particle's and the shot's and the remains' stores, the risers' swings, the
// markers' bob and leap, and the riser attack's facing, for the same reasons.
std::set<std::uint32_t> sites_the_played_stage_never_meets() {
    std::set<std::uint32_t> named = kRowsThePlayedStageNeverMeets;
    named.insert({site::kSprayYawSite, site::kSprayRotationXSite, site::kShotHeadingSite, site::kRiserRiseHeightSite,
                  site::kRiserSinkHeightSite, site::kMarkerBobHeightSite, site::kMarkerBobAmplitudeSite,
                  site::kMarkerLeapFallSite, site::kMarkerLeapScaleSite, site::kRemainsScaleZSite,
                  site::kRemainsScaleYSite, site::kRiserAttackFacingSite});
    return named;
}

TEST_F(Section35PlayedStageTest, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION35_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road({428, 433}, 3600), sites,
                                                    sites_the_played_stage_never_meets());
}

// How the creature's hit points come down in a played set-up: by the scripted player's shots
// alone, or also by the section's own, which take it through its phases in order.
enum class Shots { ScriptedOnly, PhaseByPhase };

// A played set-up of the section: the creature's hit points (from 16 on its hits take it to phase
// 1 at 15), whether the game-state byte 15 is set before the stage loads (in phase 1 the creature
// then turns to its marker jumps first, else to its riser attack), the shots it takes, the states
// it reaches, which of the stores only the long lists reach it meets, and the kinds of the area's
// spawn points.
struct PlayedSetUp {
    const char* name;
    std::int8_t creature_hit_points;
    bool marked;
    Shots shots;
    stage_overlay_test::StatesReached reached;
    std::set<std::uint32_t> long_list_sites_met{};
    std::vector<std::int16_t> spawned{428, 433};
};
void PrintTo(const PlayedSetUp& s, std::ostream* out) { *out << s.name; }

// The weak creature approaches, charges, fires its volleys and, beaten, leaves its remains. The
// strong one reaches phase 1: unmarked, its riser attack raises and sinks the risers and sprays
// its burst, and it leaps and hops; marked, it jumps at its markers, the first leaping away at its
// first landing, the second bobbing. The scripted player's shots alone never bring it down to 10
// hit points in phase 1, as its riser attack heals it by 5 each round. Shot phase by phase, it
// reaches phase 2 during its first riser attack (a riser beaten by the scripted player meanwhile),
// then jumps at its marker, attacks with its last riser (beaten by the section's shots while it is
// up), sprays its particles, makes its double hop once the marker is gone, leaps at once with both
// risers gone, and is beaten.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"Weak",
     3,
     false,
     Shots::ScriptedOnly,
     {{428, {kChoose, kApproach, kCharge, kArmShots, kFinish}},
      {430, {1, 10}},
      {431, {kRest}},
      {433, {kRest}},
      {434, {1}}},
     {site::kShotHeadingSite, site::kRemainsScaleZSite, site::kRemainsScaleYSite}},
    {"PhaseOne",
     20,
     false,
     Shots::ScriptedOnly,
     {{428, {kChoose, kApproach, kCharge, kArmShots, kRiserAttack, kLeapAndHops}},
      {430, {1, 10}},
      {431, {kRest, kRise, kSink}},
      {432, {1}},
      {433, {kRest}}},
     {site::kShotHeadingSite, site::kRiserRiseHeightSite, site::kRiserSinkHeightSite, site::kRiserAttackFacingSite}},
    {"PhaseOneMarked",
     20,
     true,
     Shots::ScriptedOnly,
     {{428, {kChoose, kApproach, kCharge, kArmShots, kMarkerJumps}},
      {430, {1, 10}},
      {431, {kRest}},
      {433, {kRest, kBob, kLeapAway}}},
     {site::kShotHeadingSite, site::kMarkerBobHeightSite, site::kMarkerBobAmplitudeSite},
     {428, 433, 433}},
    {"PhaseTwo",
     20,
     false,
     Shots::PhaseByPhase,
     {{428, {kChoose, kApproach, kCharge, kRiserAttack, kLeapAndHops, kSpray, kMarkerJumps, kDoubleHop, kFinish}},
      {429, {1, 10}},
      {431, {kRest, kRise, kSink, 10}},
      {432, {1}},
      {433, {kRest, kLeapAway}},
      {434, {1}}},
     {site::kRiserRiseHeightSite, site::kRiserSinkHeightSite, site::kRiserAttackFacingSite, site::kRemainsScaleZSite,
      site::kRemainsScaleYSite}}};

// The set-ups' lists name the creature's eighteen animations (the last its death), the volleys'
// (6) and every later one among the long resident ones, and the remains' one is the 200-tick one,
// past the frame 180 from which its part shrinks; the creature's descriptor gives its hit points.
constexpr std::int8_t kRiserHitPoints = 2;
stage_overlay_test::OverlayData played_data(const PlayedSetUp& s) {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.kind == 428) {
            listed.animations = 18;
        } else if (listed.kind == 434) {
            listed.first_animation = stage_overlay_test::played_world::kAnimationSlots + 2;
        }
    }
    data.descriptors = {{.kind = 428, .hit_points = s.creature_hit_points},
                        {.kind = 431, .hit_points = kRiserHitPoints, .parts_own_hit_points = true}};
    return data;
}

// The ticks of a played set-up's run, which ends early once the encounter is over: the creature
// shot phase by phase is beaten near tick 2250.
constexpr int kPlayedTicks = 3600;

// A played run of one set-up, with byte 15 as the set-up has it and, where it says, the section's
// own shots at the creature: one as soon as its hit flash is over (30 ticks), through phases 0 and
// 1; in phase 2 at its risers while they are up, and at the creature again once it has sprayed
// and made its double hop, so that it goes round that phase's cycle of three attacks twice; then
// on to its defeat. The risers' descriptor gives them hit points of their own.
class Section35PlayedRun : public stage_overlay_test::StageRunTest {
protected:
    explicit Section35PlayedRun(const PlayedSetUp& s)
        : stage_overlay_test::StageRunTest(velm_section35_definition(), played_data(s), World::Played) {
        game::section00::velm_game_state{mem}.game_byte_15 = s.marked ? 1 : 0;
        if (s.shots == Shots::PhaseByPhase) {
            played_each_tick = [this](int) { shoot_phase_by_phase(); };
        }
        played_until = [this] { return encounter_over(); };
    }

private:
    static constexpr int kShotGap = 31;
    static constexpr std::int16_t kLastPhase = 2;
    static constexpr std::int16_t kRemainsKind = 434;

    // The remains made and gone again, the creature with them: the risers and markers left rest
    // and store nothing, so a run may end there. (A creature merely gone may be one the world
    // culled far from the player, which it brings back.)
    bool encounter_over() {
        const bool remains = live_record_of(kRemainsKind) != 0;
        remains_seen_ = remains_seen_ || remains;
        return remains_seen_ && !remains && live_record_of(kCreatureKind) == 0;
    }

    void shoot_phase_by_phase() {
        const std::uint32_t creature = live_record_of(kCreatureKind);
        if (creature == 0) {
            return;
        }
        const game::section00::velm_object_record r{mem, creature};
        const velm_s35_creature_work w{mem, r.work};
        sprayed_ = sprayed_ || r.state == kSpray;
        hopped_ = hopped_ || r.state == kDoubleHop;
        const bool at_the_creature = w.phase < kLastPhase || (sprayed_ && hopped_);
        const std::uint32_t target = at_the_creature ? creature : hittable_riser(w);
        if (++since_shot_ >= kShotGap && target != 0 && r.state != kFinish) {
            stage_overlay_test::hit_by_players_shot(ram.rdram(), &ctx, target);
            since_shot_ = 0;
        }
    }

    // A riser that is up and no longer immune, or 0.
    std::uint32_t hittable_riser(const velm_s35_creature_work& w) const {
        for (int i = 0; i < 2; ++i) {
            if (w.riser[i] >= 0) {
                const game::section00::velm_object_record riser{mem,
                                                                game::section03::object_record_address(w.riser[i])};
                if (game::section03::velm_object_work{mem, riser.work}.contact_handling == 0) {
                    return riser.address();
                }
            }
        }
        return 0;
    }

    bool remains_seen_ = false;
    int since_shot_ = 0;
    bool sprayed_ = false;
    bool hopped_ = false;
};

class Section35PlayedSetUpTest : public Section35PlayedRun, public ::testing::WithParamInterface<PlayedSetUp> {
protected:
    Section35PlayedSetUpTest() : Section35PlayedRun(GetParam()) {}
};

TEST_P(Section35PlayedSetUpTest, PlaysItsKindsOnTheRealObjectLibrary) {
    stage_overlay_test::expect_states_reached(run_played_stage(GetParam().spawned, kPlayedTicks), GetParam().reached);
    // The remains of a beaten creature lead out to area 371 as they go; a creature still fighting
    // asks for no area.
    const bool beaten = GetParam().reached.contains(434);
    EXPECT_EQ(area_requested(), (beaten ? std::optional{AreaRequest{371, 1}} : std::nullopt));
}

// The stores the long lists bring that the short ones never reach, each with its term: the
// volleys' weave, the risers' swings and the riser attack's facing, the remains' scales.
const std::set<std::uint32_t> kLongListSites{
    site::kShotHeadingSite,   site::kRiserRiseHeightSite, site::kRiserSinkHeightSite, site::kRiserAttackFacingSite,
    site::kRemainsScaleZSite, site::kRemainsScaleYSite,   site::kMarkerBobHeightSite, site::kMarkerBobAmplitudeSite};

TEST_P(Section35PlayedSetUpTest, TheNativeEnemyLayerHasATermAtEveryStoreItMeets) {
    const stage_overlay_test::UnreviewedStores found =
        run_played_unreviewed_store_road(GetParam().spawned, kPlayedTicks);
    stage_overlay_test::expect_a_term_at_every_store(found);
    std::set<std::uint32_t> met;
    for (const auto& store : found.met) {
        if (kLongListSites.count(store.second) != 0) {
            met.insert(store.second);
        }
    }
    EXPECT_EQ(met, GetParam().long_list_sites_met);
}

// The bob's height keeps the game's recipe, its start the recipe's wave at u = 0: a sine in double
// precision, which parts from the game's own single-precision sine by a rounding or more, and on
// the bob's first tick from the floor the marker rests on, not the -50 the routine stores first.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{kMarkerKind, site::kMarkerBobHeightSite}};

// Every enemy of each set-up recorded by the native enemy layer on each tick of its run: the
// volleys' weaving shots, the risers' swings, the riser attack's facing, the particles, the hops,
// the marker jumps and the markers' bob among them.
//
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h): the marked set-up's marker (kind 433)
// among them, whose shrinking bob peaks on its ticks (ticks 1157 to 1187).
TEST_P(Section35PlayedSetUpTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, GetParam().spawned, kPlayedTicks);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, kMovedBy.at(GetParam().name),
                             stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section35PlayedSetUpTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// A played set-up in a fixture of its own, so that the rows and sites are checked over all of
// them together.
class Section35SetUpRun : public Section35PlayedRun {
public:
    explicit Section35SetUpRun(const PlayedSetUp& s) : Section35PlayedRun(s), spawned_(s.spawned) {}
    void TestBody() override {}
    stage_overlay_test::StoreRowRoad rows() { return run_played_store_row_road(spawned_, kPlayedTicks); }
    stage_overlay_test::UnreviewedStores stores() { return run_played_unreviewed_store_road(spawned_, kPlayedTicks); }

private:
    std::vector<std::int16_t> spawned_;
};

// Every store row of the section met in one of the set-ups at least, each landing where it says
// in every set-up that meets it.
TEST(Section35PlayedStoreRoads, EveryStoreRowItMeetsLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return Section35SetUpRun{s}.rows(); }, {});
}

// Every float-store site of the section met in one of the set-ups at least, each with its term.
TEST(Section35PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheStageMeets) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return Section35SetUpRun{s}.stores(); },
        {VELM_SECTION35_HOOK_SITES(VELM_HOOK_SITE_KEY)}, {});
}

}  // namespace section35_stage_run_test
