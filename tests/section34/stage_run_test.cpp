// Section 34 as the world brings it in: loaded into slot A from a synthetic
// cartridge by the spawner's set-up, its creature spawned from the area's list with both
// companions, and 600 ticks on the real object library with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/twin_segment_hit.h"
#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_pool.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_globals.h"
#include "game/section34/addresses.h"
#include "game/section34/cast.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace section34_stage_run_test {

using namespace game::section34;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Which kinds the lists create is cartridge data: here the creature's, its companions' and the
// diver's own, puffs for the trails and the smoke, debris for what the charge throws, the bursts
// of the creature's and the companions' ends and the one-shot object below the creature.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 410, 2},
                      {kCompanion0List, 411, 1},
                      {kCompanion1List, 412, 1},
                      // The trail's list ends 16 bytes on, where the diver trail's begins: an
                      // animation entry would run it into that list and make each trail two objects.
                      {kTrailList, 416},
                      {kBelowList, 413, 1},
                      {kDebrisList, 418, 1},
                      {kDiverList, 414, 2},
                      {kDiverTrailList, 416, 1},
                      {kBurstList, 427, 1}},
            .sprite_scripts = {kCreatureScripts, kCreatureScripts + 12, kCreatureScripts + 24, kCreatureScripts + 36,
                               kCompanion0Scripts, kCompanion1Scripts},
            .jump_tables = {{kFrameStateTable, 100},
                            {kCornerStepTable, 5},
                            {kRiseStepTable, 8},
                            {kFinalStepTable, 8},
                            {kPursuitStepTable, 8},
                            {kWeaveStepTable, 9}},
            .doubles = {{kStrideAcceleration, 0.75},
                        {kChargeTurnFactor, 0.05, factor},
                        {kSegmentScale, 0.1, factor},
                        {kPuffShrink, 0.1},
                        {kPuffGrowth, 0.05}}};
}

class Section34StageRunTest : public stage_overlay_test::TwinCreatureStageRunTest {
protected:
    explicit Section34StageRunTest(World world = World::Thin)
        : stage_overlay_test::TwinCreatureStageRunTest(velm_section34_definition(), overlay_data(), world) {}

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

TEST_F(Section34StageRunTest, LoadsIntoSlotASpawnsTheCreatureWithItsCompanionsAndRuns600Ticks) {
    run_stage({410});
    // The player close by at a stride's end: the creature launches, keeping child 5 below it.
    const std::vector<std::uint32_t> creature = records_of(410);
    ASSERT_EQ(creature.size(), 1u);
    const game::section00::velm_object_record c{mem, creature[0]};
    EXPECT_EQ(c.state, 4);
    EXPECT_GT(runs_of(411), 0u);
    EXPECT_GT(runs_of(412), 0u);
    for (const auto& [kind, depth] : {std::pair<std::int16_t, float>{411, 73.0f}, {412, 158.0f}}) {
        const std::vector<std::uint32_t> companion = records_of(kind);
        ASSERT_EQ(companion.size(), 1u) << kind;
        const game::section00::velm_object_record r{mem, companion[0]};
        EXPECT_EQ(r.x, c.x) << kind;
        EXPECT_EQ(r.y, c.y - depth) << kind;
        EXPECT_EQ(r.state, 1) << kind;
    }
    EXPECT_GT(runs_of(413), 0u) << "the object below";
}

// A hit on a body segment takes the creature's hit points or the segment's own by the kind's
// descriptor byte +0x27 (the twins' shared case).
TEST_F(Section34StageRunTest, AHitSegmentCountsTheCreaturesOrItsOwnHitPointsByDescriptorByte27) {
    expect_a_hit_segment_to_count_by_descriptor_byte_27(410, kCreatureList);
}

class Section34PlayedStageTest : public Section34StageRunTest {
protected:
    Section34PlayedStageTest() : Section34StageRunTest(World::Played) {}
};

// The scripted player's shots bring the companions down and the creature to its early defeat: it
// is destroyed and leaves its final burst.
TEST_F(Section34PlayedStageTest, TheScriptedPlayersShotsEndTheCompanionsAndTheCreature) {
    const stage_overlay_test::StatesReached reached = run_played_stage({410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    EXPECT_TRUE(reached.at(410).contains(11)) << "the defeat";
    EXPECT_TRUE(reached.at(411).contains(10));
    EXPECT_TRUE(reached.at(412).contains(10));
    EXPECT_TRUE(records_of(410).empty());
    EXPECT_GT(runs_of(427), 0u) << "the bursts";
    EXPECT_GT(runs_of(416), 0u) << "the smoke";
}

// Every enemy of the played stage recorded by the native enemy layer on each of its 1800 ticks,
// each recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every recorded enemy's x, y, z and yaw on its way from one tick's value to the next.
TEST_F(Section34PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, {410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold();
}

TEST_F(Section34PlayedStageTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road =
        run_played_store_row_road({410}, 1800, {}, {411, 412, 413, 416, 418, 427});
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
}

// The whole fight's cartridge: the creature, its companions and the diver name every animation
// slot they play (the launch waits for frame 75 of slot 12, the diver lands on its slot 2), the
// diver shrinks and grows back by its steps, the flight, the rise and the companions' return ease
// toward their heights, the orbits and the swing turn by the degree's factor and end in windows
// about 90 and 270, the tail's and the slowing sprite scripts play to their ends (the final cycle
// dives once part 2's has ended), the dive sinks and speeds up by its doubles and the sway swings by
// the degree's factor, the bursts play the long animations their variants name (the final one
// shrinks from frame 576), and every list the later states create from names a kind: side pieces by the
// flight and the pursuit, the seeker shot from companion 0, shots and ground runners dropped in the
// flight and the final sway, the satellites and their shots, the sized one-shot at the rise's mark.
stage_overlay_test::OverlayData fight_data(std::int8_t creature, std::int8_t companion0, std::int8_t companion1) {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.kind == 410 || listed.kind == 411 || listed.kind == 412 || listed.kind == 414) {
            listed.animations = 19;
        } else if (listed.list == kDiverTrailList) {
            listed.animations = 0;  // it ends 16 bytes on, where the flight's dropped objects' list begins
        } else if (listed.kind == 427) {
            listed.animations = 2;
            listed.first_animation = 17;
        }
    }
    data.lists.insert(data.lists.end(), {{kSatelliteList, 423, 1},
                                         {kSatelliteShotList, 424},
                                         {kPursuitPairList, 420, 1},
                                         {kMiddleList, 420, 1},
                                         {kFinalPairList, 419},
                                         {kDroppedList, 424},
                                         {kFlightChildrenList, 421, 1},
                                         {kRiseMarkList, 426, 1},
                                         {kCompanion0Projectiles, 422}});
    data.jump_tables.insert(data.jump_tables.end(), {{kSatelliteStateTable, 10}, {kFlightStepTable, 8}});
    data.doubles.insert(data.doubles.end(),
                        {{kFlightEasing, 0.1, factor}, {kDiverShrinkStep, 0.1}, {kDiverGrowthStep, 0.1}});
    constexpr double kDegree = 0.017453292519943295;
    data.doubles.insert(data.doubles.end(), {{kCompanion0OrbitFactor, kDegree, factor},
                                             {kCompanion1OrbitFactor, kDegree, factor},
                                             {kCompanion1FirstSnapUpper, 91.5},
                                             {kCompanion1FirstSnapLower, 88.5},
                                             {kCompanion1SecondSnapUpper, 271.5},
                                             {kCompanion1SecondSnapLower, 268.5},
                                             {kCompanion1WobbleFactor, kDegree, factor},
                                             {kOrbitFactor, kDegree, factor},
                                             {kOrbitTo90High, 91.5},
                                             {kOrbitTo90Low, 88.5},
                                             {kOrbitTo270High, 271.5},
                                             {kOrbitTo270Low, 268.5},
                                             {kSwingTurnFactor, 0.1, factor},
                                             {kSwingFactor, kDegree, factor},
                                             {kRiseEasing, 0.1, factor},
                                             {kCompanion0DescentFactor, 0.1, factor},
                                             {kCompanion1DescentFactor, 0.1, factor},
                                             {kFinalDiveHeight, 0.1, factor},
                                             {kFinalDiveSpeed, 1.2, factor},
                                             {kFinalSwayFactor, kDegree, factor}});
    for (std::uint32_t k = 0; k < 5; ++k) {
        data.sprite_scripts.push_back(kDiverScripts + 12 * k);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        data.sprite_scripts.insert(data.sprite_scripts.end(), {kChargeScripts + 12 * k, kSlowingScripts + 12 * k});
    }
    // The arena flight, the rise and the pursuit take the fight far from its spawn point: it is
    // culled only beyond 6000.
    constexpr std::uint32_t kFar = 6000u * 6000u;
    data.descriptors = {{.kind = 410, .distance_squared = kFar, .hit_points = creature},
                        {.kind = 411, .distance_squared = kFar, .hit_points = companion0},
                        {.kind = 412, .distance_squared = kFar, .hit_points = companion1}};
    return data;
}

// The same fight on a cartridge whose lists name the followers: the flight's children 2 and 3 are
// glows (child 3 fades when the flight lets it go), the object below the creature is a tethered
// effect playing the animation the creature names, and the trails and smoke are the puff's second
// kind.
stage_overlay_test::OverlayData followers_data(std::int8_t creature, std::int8_t companion0, std::int8_t companion1) {
    stage_overlay_test::OverlayData data = fight_data(creature, companion0, companion1);
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.list == kFlightChildrenList) {
            listed.kind = 425;
        } else if (listed.list == kBelowList) {
            listed.kind = 415;
        } else if (listed.list == kDiverTrailList) {
            listed.kind = 417;
        }
    }
    data.sprite_scripts.push_back(kGlowScript);
    data.doubles.insert(data.doubles.end(), {{kGlowGrowth, 0.1}, {kGlowShrink, 0.1}});
    return data;
}

// The fight's stage as the player meets it: companions and creature are its targets; byte 15 of
// the game state lets the companions go when the creature trembles. Forty hit points in all, so the
// first hit leaves 39 and sends the creature into its arena flight; the creature's own points, which
// every hit on a companion takes too, decide which companion is lost first.
struct Fight {
    std::int8_t creature;
    std::int8_t companion0;
    std::int8_t companion1;
    int ticks;
    std::uint8_t game_byte_15 = 1;
    bool followers = false;
    bool holds_fire_for_the_sway = false;
};
// Companion 0 lost first: the weaving run, then the final cycle with its segments.
constexpr Fight kWeave{8, 16, 16, 4600, 1, false, true};
// Companion 1 lost first: the pursuit with its side pieces and all four satellites.
constexpr Fight kPursuit{10, 15, 15, 5400};
// The weave's fight with byte 15 clear, on the cartridge that names the followers: the tremble
// keeps companion 1, which follows the creature into its defeat and vanishes with it.
constexpr Fight kKept{8, 16, 16, 3300, 0, true};

class Section34FightStageTest : public stage_overlay_test::StageRunTest, public testing::WithParamInterface<Fight> {
protected:
    Section34FightStageTest()
        : stage_overlay_test::StageRunTest(velm_section34_definition(),
                                           (GetParam().followers ? followers_data : fight_data)(
                                               GetParam().creature, GetParam().companion0, GetParam().companion1),
                                           World::Played) {
        const game::section00::velm_game_state state{mem};
        state.game_byte_15 = GetParam().game_byte_15;
        // One party member who has joined and lives.
        state.joined(0) = 1;
        state.health(0) = 4;
        if (GetParam().holds_fire_for_the_sway) {
            played_each_tick = [this](int) { hold_fire_until_the_sway(); };
        }
    }

    // The player takes up an item that does nothing while the creature's final cycle has not yet
    // dropped its first pair of ground runners, so that the three hit points the tremble gives it
    // last through the climb, the tail, the dive and the spin back into the sway; then it shoots
    // again.
    void hold_fire_until_the_sway() {
        mem.set_u32(game::section03::kItemRoutineTable + 4 * kEmptyHanded, game::section00::fn::velm_do_nothing);
        swayed_ = swayed_ || any_live(419);
        bool final_cycle = false;
        for (const std::uint32_t record : live_records_of(410)) {
            final_cycle = final_cycle || game::section00::velm_object_record{mem, record}.state == 9;
        }
        game::section00::velm_game_state{mem}.current_item =
            final_cycle && !swayed_ ? kEmptyHanded : stage_overlay_test::played_world::kShootingItem;
    }

    int ticks() const { return GetParam().ticks; }

    std::vector<std::uint32_t> live_records_of(std::int16_t kind) const {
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
    bool any_live(std::int16_t kind) const { return !live_records_of(kind).empty(); }
    const std::vector<std::int16_t> kTargets{411, 412};

private:
    static constexpr std::int32_t kEmptyHanded = 3;
    bool swayed_ = false;
};

// The recorded floats whose start these fights leave open (their value at u = 1 holds on every
// tick). The orbits' x and z (companion 0's, companion 1's, the creature's) and the swing's x are
// evaluated as the radius times the sine or cosine of the angle in double precision, where the game
// takes its single-precision sine of the rounded argument and rounds the product: at u = 0 they miss
// by units in the last place, and on the orbit's first tick, whose x the flight had set to 0 off
// the circle, by the sine of 180 degrees.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {411, 0x8021DC04}, {411, 0x8021DC34}, {412, 0x8021ED7C}, {412, 0x8021EDAC},
    {410, 0x802247AC}, {410, 0x802247DC}, {410, 0x80224FB4}};

// Every state of every kind the fight brings in and the area request at its end, on a run that the
// native enemy layer records on every tick, each recorded float on the tick's values at u = 0 and
// u = 1.
TEST_P(Section34FightStageTest, ReachesItsStatesAndTheAreaRequestWithEveryRecordedTickHolding) {
    stage_overlay_test::RecordedTickCheck check;
    const stage_overlay_test::StatesReached reached = run_recorded_played_stage(check, {410}, ticks(), {}, kTargets);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    const bool weave = GetParam().creature == kWeave.creature;
    const bool kept = GetParam().game_byte_15 == 0;
    using States = std::set<std::int32_t>;
    const auto of = [&](std::int16_t kind) {
        const auto it = reached.find(kind);
        return it == reached.end() ? States{} : it->second;
    };
    // With byte 15 clear the tremble is the defeat's first frame: no final cycle, and companion 1
    // rides the creature (state 12) until its end releases it.
    const States creature = kept    ? States{2, 3, 4, 5, 6, 8, 10, 11}
                            : weave ? States{2, 3, 4, 5, 6, 8, 9, 10, 11, 100}
                                    : States{2, 3, 4, 5, 6, 7, 9, 10, 11, 100};
    const States companion0 = weave ? States{1, 2, 3, 10} : States{1, 2, 3, 4, 11};
    const States companion1 = kept ? States{1, 2, 3, 4, 12} : weave ? States{1, 2, 3, 4, 11} : States{1, 2, 3, 10};
    const States satellites = weave ? States{1, 2, 3, 10} : States{1, 2, 3, 4, 5, 10};
    EXPECT_EQ(of(410), creature);
    EXPECT_EQ(of(411), companion0);
    EXPECT_EQ(of(412), companion1);
    EXPECT_EQ(of(423), satellites) << "the satellites";
    EXPECT_EQ(of(420), (weave ? States{} : States{1, 10})) << "the side pieces";
    for (const std::int16_t kind : {414, 418, 422, 424}) {
        EXPECT_EQ(of(kind), (States{1, 10})) << kind;
    }
    EXPECT_EQ(of(419), (weave && !kept ? States{1, 10} : States{})) << "the ground runners the sway drops";
    if (GetParam().followers) {
        EXPECT_EQ(of(425), (States{1, 2, 10})) << "the glows: faded in, let go by the flight, released";
        EXPECT_EQ(of(415), (States{1, 10})) << "the tethered effect";
        EXPECT_EQ(of(417), States{1}) << "the puff's second kind";
        EXPECT_FALSE(reached.contains(421));
    } else {
        EXPECT_EQ(of(421), (States{1, 10})) << "the flight's side pieces";
    }
    EXPECT_TRUE(reached.contains(426)) << "the sized one-shot";
    // The final burst has ended and, the party alive, asked for area 370 with transition 1.
    EXPECT_GT(runs_of(427), 0u);
    EXPECT_FALSE(any_live(427));
    EXPECT_FALSE(any_live(410));
    EXPECT_FALSE(any_live(411));
    EXPECT_FALSE(any_live(412));
    EXPECT_EQ(mem.s32(game::section03::velm_world_globals::kAreaChangeState), game::section03::kChangeRequested);
    EXPECT_EQ(mem.s32(mem.u32(game::section03::velm_world_globals::kAreaChangeDestination)), 370);
    EXPECT_EQ(mem.u32(game::section03::velm_world_globals::kAreaChangeTransition), 1u);
}

// Every store row the fights meet lands where it says. The fight that keeps companion 1 meets
// only rows the weave's fight meets: its companion's state 12 stores no float through a hook, its
// glows' scales are terms of the section's native home, and its second puff kind stores at the
// first's sites.
class Section34FightStoreRowTest : public Section34FightStageTest {};
TEST_P(Section34FightStoreRowTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road({410}, ticks(), {}, kTargets);
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
}
INSTANTIATE_TEST_SUITE_P(WeavePursuitAndKept, Section34FightStageTest, testing::Values(kWeave, kPursuit, kKept));
INSTANTIATE_TEST_SUITE_P(WeaveAndPursuit, Section34FightStoreRowTest, testing::Values(kWeave, kPursuit));

}  // namespace section34_stage_run_test
