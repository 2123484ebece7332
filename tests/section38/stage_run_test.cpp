// Section 38 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its creature spawned from the area's list with both companions, summoning its
// four satellites, and 600 ticks on the real object library with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/players_shot.h"
#include "../stage_overlays/twin_segment_hit.h"
#include "game/section00/math.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section38/addresses.h"
#include "game/section38/cast.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/satellites.h"
#include "game/section38/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace section38_stage_run_test {

using namespace game::section38;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Which kinds the lists create is cartridge data: here the creature's, its companions', the
// satellites' and the diver's own, puffs for the trails and the smoke, debris for what the charge
// throws, the bursts of the creature's and the companions' ends and the one-shot object below the
// creature.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 454, 2},
                      {kCompanion0List, 455, 1},
                      {kCompanion1List, 456, 1},
                      {kSatelliteList, 467, 1},
                      // The trail's list ends 16 bytes on, where the diver trail's begins, and the
                      // diver trail's 16 bytes on, where the flight's dropped objects' begins: an
                      // animation entry would run either into the next list and make each trail two
                      // objects.
                      {kTrailList, 460},
                      {kBelowList, 457, 1},
                      {kDebrisList, 462, 1},
                      {kDiverList, 458, 2},
                      {kDiverTrailList, 460},
                      {kBurstList, 471, 1}},
            .sprite_scripts = {kCreatureScripts, kCreatureScripts + 12, kCreatureScripts + 24, kCreatureScripts + 36,
                               kCompanion0Scripts, kCompanion1Scripts},
            .jump_tables = {{kFrameStateTable, 100},
                            {kCornerStepTable, 5},
                            {kRiseStepTable, 7},
                            {kSatelliteStateTable, 10},
                            {kFinalStepTable, 8},
                            {kPursuitStepTable, 8},
                            {kWeaveStepTable, 9}},
            .doubles = {{kStrideAcceleration, 0.75},
                        {kChargeTurnFactor, 0.05, factor},
                        {kSegmentScale, 0.1, factor},
                        {kSummonFactor, 0.2, factor},
                        {kPuffShrink, 0.1},
                        {kPuffGrowth, 0.05},
                        {kCircleAngleFactor, 0.017453292519943295, factor},
                        {kBobFactor, 0.017453292519943295, factor}}};
}

class Section38StageRunTest : public stage_overlay_test::TwinCreatureStageRunTest {
protected:
    explicit Section38StageRunTest(World world = World::Thin)
        : stage_overlay_test::TwinCreatureStageRunTest(velm_section38_definition(), overlay_data(), world) {}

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

TEST_F(Section38StageRunTest, LoadsIntoSlotASpawnsTheCreatureWhichSummonsAndRuns600Ticks) {
    run_stage({454});
    // Summoned, then the player close by at a stride's end: the creature launches.
    const std::vector<std::uint32_t> creature = records_of(454);
    ASSERT_EQ(creature.size(), 1u);
    const game::section00::velm_object_record c{mem, creature[0]};
    EXPECT_EQ(c.state, 4);
    EXPECT_GT(runs_of(455), 0u);
    EXPECT_GT(runs_of(456), 0u);
    for (const auto& [kind, depth] : {std::pair<std::int16_t, float>{455, 73.0f}, {456, 158.0f}}) {
        const std::vector<std::uint32_t> companion = records_of(kind);
        ASSERT_EQ(companion.size(), 1u) << kind;
        const game::section00::velm_object_record r{mem, companion[0]};
        EXPECT_EQ(r.x, c.x) << kind;
        EXPECT_EQ(r.y, c.y - depth) << kind;
        EXPECT_EQ(r.state, 1) << kind;
    }
    // The four satellites flew their formation and, woken by the launch, make their strike runs.
    const std::vector<std::uint32_t> satellites = records_of(467);
    ASSERT_EQ(satellites.size(), 4u);
    for (const std::uint32_t s : satellites) {
        const std::int32_t state = game::section00::velm_object_record{mem, s}.state;
        EXPECT_TRUE(state >= 1 && state <= 4) << state;
    }
    EXPECT_GT(runs_of(457), 0u) << "the object below";
}

// The creature's body segments are of its own kind, and its descriptor's byte +0x27 says whose hit
// points a hit on one takes.
TEST_F(Section38StageRunTest, AHitSegmentCountsTheCreaturesOrItsOwnHitPointsByDescriptorByte27) {
    expect_a_hit_segment_to_count_by_descriptor_byte_27(454, kCreatureList);
}

class Section38PlayedStageTest : public Section38StageRunTest {
protected:
    // The party lives, so the final burst sends it on to the destination the area's record names.
    Section38PlayedStageTest() : Section38StageRunTest(World::Played) {
        game::section03::velm_area_record{mem, kAreaRecord}.exit_table = kAreaRecord + 0x100;
    }
};

// The kinds the played stage brings into the world besides the creature.
const std::vector<std::int16_t> kLaterKinds{455, 456, 457, 460, 462, 467, 471};

// The scripted player's shots bring the companions down and the creature to its early defeat: it
// is destroyed and leaves its final burst, while its satellites fly their formation, circle and
// strike until it falls.
TEST_F(Section38PlayedStageTest, TheScriptedPlayersShotsEndTheCompanionsAndTheCreature) {
    const stage_overlay_test::StatesReached reached = run_played_stage({454}, 3600, {}, kLaterKinds);
    EXPECT_TRUE(reached.at(454).contains(11)) << "the defeat";
    EXPECT_TRUE(reached.at(455).contains(10));
    EXPECT_TRUE(reached.at(456).contains(10));
    EXPECT_EQ(reached.at(467), (std::set<std::int32_t>{1, 2, 3, 4, 10}));
    EXPECT_TRUE(records_of(454).empty());
    EXPECT_GT(runs_of(471), 0u) << "the bursts";
    EXPECT_GT(runs_of(460), 0u) << "the smoke";
}

// A piece of debris falls, lands and ends in the world's swelling effect where it lay, which runs
// out by itself: no pickup takes its place, as one did while the effect's list lay blank and ran
// on into the drop list after it.
TEST_F(Section38PlayedStageTest, ALandedPieceOfDebrisEndsInTheWorldsSwellingEffectAndLeavesNoPickup) {
    begin_played_stage({454});
    constexpr float kX = 320.0f;
    constexpr float kZ = -275.0f;
    const std::uint32_t debris = call()
                                     .arg(kDebrisList)
                                     .arg_float_bits(kX)
                                     .arg_float_bits(60.0f)
                                     .arg_float_bits(kZ)
                                     .arg_float_bits(0.0f)
                                     .call(velm_object_create_group)
                                     .v0();
    ASSERT_NE(debris, 0u);
    std::uint32_t swell = 0;
    for (int t = 0; t < 40 && swell == 0; ++t) {
        call(velm_objects_update);
        swell = live_record_of(stage_overlay_test::played_world::kSwellEffectKind);
    }
    ASSERT_NE(swell, 0u) << "the landed piece's effect";
    EXPECT_EQ(live_record_of(462), 0u) << "the piece itself";
    const game::section00::velm_object_record effect{mem, swell};
    EXPECT_EQ(effect.x, kX);
    EXPECT_EQ(effect.z, kZ);
    for (int t = 0; t < 18; ++t) {
        call(velm_objects_update);
    }
    EXPECT_EQ(live_kinds(), (std::map<std::int16_t, int>{})) << "the swell ran out, and nothing took its place";
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick). The satellites' yaw and pitch toward the player (0x80221A50, 0x80221A5C) are aimed afresh
// from the tick's positions, so at u = 0 they give the aim from where the player stands now, not
// the one the previous tick stored. Their height on the bob (0x802218F8) follows the creature's
// record in double precision, where the game adds the bob to the lowered height in single: at
// u = 0 it misses by a unit in the last place.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {467, 0x80221A50}, {467, 0x80221A5C}, {467, 0x802218F8}};

// The fight leaves these open at u = 0 besides: the circle's x and z (0x80224564, 0x8022459C),
// which the game works out in single precision from the angle and radius where the term takes the
// sine in double (and on the circle's first tick the creature stands where it landed, off the
// circle); and the final dive's tilt (0x80226E78), aimed afresh from the tick's positions like
// the satellites' aims (and on the dive's first tick the word holds the tilt of the turn to the
// player, not an aim). The segments' copy of the tilt (0x80228024) starts where the tick began.
std::set<stage_overlay_test::RecordedSite> fight_starts_left_open() {
    std::set<stage_overlay_test::RecordedSite> open = kStartsLeftOpen;
    open.insert({{454, 0x80224564}, {454, 0x8022459C}, {454, 0x80226E78}});
    return open;
}
const std::set<stage_overlay_test::RecordedSite> kFightStartsLeftOpen = fight_starts_left_open();

// Every enemy of the played stage recorded by the native enemy layer on each of its 3600 ticks,
// each recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section38PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, {454}, 3600, {}, kLaterKinds);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
}

// A satellite circling the creature stands where the game's circle puts it: the creature's x and
// z, plus the radius the circle's first run took, along the bearing it took turned by the
// creature's yaw, placed with the game's own sine and cosine. Before that first run its work still
// holds the formation's target.
// `game_routine` runs the game's own routine at an address on f12 and f14 and gives its f0.
std::optional<stage_overlay_test::PresentedFrames::Circle> satellite_circle(
    const std::function<float(std::uint32_t routine, float, float)>& game_routine, const GuestMemory& mem,
    std::uint32_t object, std::uint32_t work, std::int16_t kind) {
    constexpr std::int32_t kCircling = 4;
    constexpr std::uint32_t kRadius = 4;
    constexpr std::uint32_t kBearing = 5;
    const game::section03::velm_object_work w{mem, work};
    if (kind != 467 || game::section00::velm_object_record{mem, object}.state != kCircling || w.first_call == 0) {
        return std::nullopt;
    }
    const std::int16_t parent = w.parent;
    if (parent < game::section03::kFirstWorldObjectSlot || parent >= game::section03::kPoolSlots) {
        return std::nullopt;
    }
    const game::section00::velm_object_record p{mem, game::section03::object_record_address(parent)};
    return stage_overlay_test::PresentedFrames::Circle{
        p.x,
        p.z,
        w.value_float[kRadius],
        (static_cast<double>(w.value_float[kBearing]) + p.rotation_y) * mem.f64(kCircleAngleFactor),
        [game_routine](float a) { return game_routine(game::section00::fn::velm_sinf, a, 0.0f); },
        [game_routine](float a) { return game_routine(game::section00::fn::velm_cosf, a, 0.0f); },
        [game_routine, radius = static_cast<float>(w.value_float[kRadius]),
         bearing = static_cast<float>(w.value_float[kBearing]),
         factor = mem.f64(kCircleAngleFactor)](float x, float z, float yaw) {
            const float turned = game_routine(game::section00::fn::velm_angle_add_wrap360, bearing, yaw);
            const auto a = static_cast<float>(static_cast<double>(turned) * factor);
            const float across = radius * game_routine(game::section00::fn::velm_sinf, a, 0.0f);
            const float along = radius * game_routine(game::section00::fn::velm_cosf, a, 0.0f);
            return std::pair<float, float>{across + x, along + z};
        },
        parent};
}

// Presented at 144 Hz between the ticks over the whole run, every recorded enemy's x, y, z and yaw
// keep to the way from one tick's value to the next (presented_frames.h). The satellites circle
// the creature on the game's own steps: its single-precision sine and cosine reach a little past
// 1 about their turns, where the frames follow them, and where the creature's turn slows to less
// than those steps' rounding shows, the game's path holds a satellite for the tick, and so do the
// frames. On its circle's first tick a satellite stays where the game leaves it. Shot down, a
// companion sinks shaking: where a tick's shake goes against the sink the frames take the line
// between the two heights, not a wave that first sinks below the one and rises past the other.
TEST_F(Section38PlayedStageTest, TheWholeRunIsPresentedOnTheGamesPaths) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    const auto game_routine = [this](std::uint32_t routine, float f12, float f14) {
        return call().f12(f12).f14(f14).call_at(routine).f0();
    };
    frames.on_circles(
        [game_routine](const GuestMemory& m, std::uint32_t object, std::uint32_t work, std::int16_t kind) {
            return satellite_circle(game_routine, m, object, work, kind);
        });
    run_presented_played_stage(check, frames, {454}, 3600, {}, kLaterKinds);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, {454, 455, 456, 460, 462, 467}, {454, 455, 456, 460, 462, 467});
}

TEST_F(Section38PlayedStageTest, EveryStoreRowItMeetsLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road({454}, 3600, {}, kLaterKinds);
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(road), 0u);
}

// The whole fight as the cartridge gives it: the creature and its body segments name the
// animations of every slot its states play (the launch's 12 past its frame 75, the segments' 14),
// its companions those up to the 17 the diver's landing asks of companion 0, the diver its landing
// (slot 2), and the bursts long ones, so the final burst passes its frame 576. The lists of the
// later states name the kinds the game makes there: the companions' seeker shots, the satellites'
// straight shots, the side pieces of the pursuit and the weave, the flight's glow and dropped
// puffs, the rise's sized one-shot and the final cycle's ground runners; the scripts of the
// charge, the diver, the companions, the shots, the glow, the bursts and the world's effects show
// their frames.
// The hit points make a total of 55: the flight is asked for at 39 and the rise at 34, and the
// creature keeps enough of its own to live through its final cycle's dive. The creature is not
// culled however far its flights take it, and its final dive speeds up until a wall stops it.
stage_overlay_test::OverlayData fight_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    for (stage_overlay_test::ListedObject& listed : data.lists) {
        if (listed.kind == 454) {
            listed.animations = 19;
        } else if (listed.kind == 455 || listed.kind == 456) {
            listed.animations = 18;
        } else if (listed.kind == 458) {
            listed.animations = 3;
        } else if (listed.kind == 471) {
            listed.animations = 2;
            listed.first_animation = 17;
        }
    }
    data.lists.insert(data.lists.end(), {{kCompanionProjectiles, 466, 1},
                                         {kSatelliteShotList, 468, 1},
                                         {kPursuitPairList, 464, 3},
                                         {kMiddleList, 464, 3},
                                         {kFlightChildrenList, 469, 1},
                                         {kDroppedList, 461},
                                         {kRiseMarkList, 470, 1},
                                         {kFinalPairList, 463, 1}});
    for (std::uint32_t k = 0; k < 4; ++k) {
        data.sprite_scripts.insert(data.sprite_scripts.end(), {kChargeScripts + 12 * k, kSlowingScripts + 12 * k});
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        data.sprite_scripts.insert(data.sprite_scripts.end(),
                                   {kDiverScripts + 12 * k, kCompanion0Scripts + 12 * k, kCompanion0Scripts10 + 12 * k,
                                    kCompanion0Scripts11 + 12 * k});
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        data.sprite_scripts.insert(
            data.sprite_scripts.end(),
            {kCompanion1Scripts + 12 * k, kCompanion1Scripts10 + 12 * k, kCompanion1Scripts11 + 12 * k});
    }
    data.sprite_scripts.insert(
        data.sprite_scripts.end(),
        {kSeekerScript, kGlowScript, kBurstScript, game::section03::effect_template::kSpriteA,
         game::section03::effect_template::kSpriteB, game::section03::effect_template::kSpriteD});
    data.jump_tables.push_back({kFlightStepTable, 6});
    data.doubles.insert(data.doubles.end(), {{kDiverShrinkStep, 0.1},
                                             {kDiverGrowthStep, 0.1},
                                             {kFlightEasing, 0.25, factor},
                                             {kCircleFactor, 0.017453292519943295, factor},
                                             {kRiseEasing, 0.5, factor},
                                             {kReleaseFactor, 0.2, factor},
                                             {kWeaveFactor, 0.017453292519943295, factor},
                                             {kSpinDecay, 0.5, factor},
                                             {kSpinApproach, 0.5, factor},
                                             {kSpinDamp, 0.5, factor},
                                             {kFinalClimbBrake, 0.3},
                                             {kFinalDiveHeight, 0.1, factor},
                                             {kFinalDiveSpeed, 1.2, factor},
                                             {kFinalSwayFactor, 0.017453292519943295, factor}});
    data.descriptors = {{.kind = 454, .distance_squared = 400000000, .hit_points = 45},
                        {.kind = 455, .hit_points = 5},
                        {.kind = 456, .hit_points = 5}};
    return data;
}

// Which companion the fight's shots bring down once the rise is over: companion 1 sends the
// creature into the track pursuit (7), companion 0 into the weaving run (8).
enum class Downed { Companion0, Companion1 };

// The played fight: the scripted player approaches, touches and shoots as in every played run, and
// once the creature has run its charge the player's shots follow the fight's order, one every 40
// ticks at most: the creature while the total stands above 39, again in its flight (once it has
// circled 300 ticks, long enough for the companions' first volleys) until the rise is asked for,
// then the chosen companion whenever it is not shielded, and the creature in its pursuit or weave
// and in its final cycle (from its 500th tick on, once it has grown its tail and dived).
class Section38FightTest : public stage_overlay_test::StageRunTest {
protected:
    // The destination record the stage's area names, beside the area's record.
    static constexpr std::uint32_t kDestination = kAreaRecord + 0x100;
    // The creature's phase request among its work block's halfword counters (+0x40).
    static constexpr std::uint32_t kPhaseRequest = 6;
    static constexpr int kShotGap = 40;
    static constexpr int kFinalCycleTicks = 500;
    static constexpr int kFlightTicks = 300;
    // Long enough for either fight to reach its final burst's end (the pursuit's ends after 5,398
    // ticks, the weave's after 4,687).
    static constexpr int kFightTicks = 6000;

    Section38FightTest() : stage_overlay_test::StageRunTest(velm_section38_definition(), fight_data(), World::Played) {}

    // The fight to the creature's end with `downed` brought down, game-state byte 15 as given,
    // played once for two checks: every enemy recorded by the native enemy layer on each tick and
    // its floats checked, and every store row the fight meets landing where it says. The run ends
    // once the fight is over: the object below the creature, all that is left, stores no float.
    stage_overlay_test::StatesReached fight(Downed downed, std::uint8_t byte_15) {
        stage(downed, byte_15);
        played_until = [this] { return fight_over(); };
        stage_overlay_test::RecordedTickCheck check;
        stage_overlay_test::StoreRowRoad rows = store_row_road();
        const stage_overlay_test::StatesReached reached =
            run_recorded_played_stage(check, rows, {454}, kFightTicks, {}, kFightKinds);
        stage_overlay_test::expect_recorded_ticks_hold(check, kFightStartsLeftOpen);
        EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(rows), 0u);
        // No kind of the fight drops anything (the played run's drop class), so a pickup in the
        // world would be one of the world's effects, a landed piece's swell or the spark of a shot
        // that does no harm, made from the list after its own.
        for (const auto& [kind, count] : live_kinds()) {
            EXPECT_FALSE(kind >= game::section03::kFirstPickupKind && kind <= game::section03::kLastPickupKind)
                << count << " pickups of kind " << kind;
        }
        return reached;
    }
    void stage(Downed downed, std::uint8_t byte_15) {
        downed_ = downed;
        byte_15_ = byte_15;
        played_each_tick = [this](int) { shoot_in_order(); };
    }
    // What the stage's records give before the first tick: the area's destination, byte 15, and
    // a party of one living member whose health nothing takes (the final burst takes a living party
    // on).
    void set_up_the_area() const {
        game::section03::velm_area_record{mem, kAreaRecord}.exit_table = kDestination;
        const game::section00::velm_game_state state{mem};
        state.game_byte_15 = byte_15_;
        state.joined(0) = 1;
        state.health(0) = 5;
        state.health_lock = 1;
    }

    // The kinds the fight brings in besides the creature.
    const std::vector<std::int16_t> kFightKinds{455, 456, 457, 458, 460, 461, 462, 463,
                                                464, 466, 467, 468, 469, 470, 471};

private:
    // The creature gone and the party sent on to the area's destination.
    bool fight_over() const {
        return live_record_of(454) == 0 &&
               mem.u32(game::section03::velm_world_globals::kAreaChangeDestination) == kDestination;
    }
    std::uint32_t creature() const {
        std::uint32_t found = 0;
        for_each_live_object([&](const game::section00::velm_object_record& r) {
            if (game::section03::velm_object_work{mem, r.work}.kind == 454 && r.state != 100) {
                found = r.address();
            }
            return found == 0;
        });
        return found;
    }
    std::uint32_t child(const game::section03::velm_object_work& w, int i) const {
        return w.child[i] >= 0 ? game::section03::object_record_address(w.child[i]) : 0u;
    }
    std::int32_t hit_points(std::uint32_t record) const {
        return record == 0
                   ? 0
                   : game::section03::velm_object_work{mem, game::section00::velm_object_record{mem, record}.work}
                         .hit_points;
    }
    void shoot_in_order() {
        if (!area_set_) {
            set_up_the_area();
            area_set_ = true;
        }
        const std::uint32_t c = creature();
        if (c == 0) {
            return;
        }
        const game::section00::velm_object_record r{mem, c};
        const game::section03::velm_object_work w{mem, r.work};
        const std::int32_t state = r.state;
        const std::int16_t request = w.counter[kPhaseRequest];
        charged_ = charged_ || state == 3;
        rose_ = rose_ || state == 6;
        final_ticks_ = state == 9 ? final_ticks_ + 1 : 0;
        flight_ticks_ = state == 5 ? flight_ticks_ + 1 : 0;
        if (!charged_ || ++since_ < kShotGap) {
            return;
        }
        const std::int32_t total = hit_points(c) + hit_points(child(w, 0)) + hit_points(child(w, 1));
        const std::uint32_t companion = child(w, downed_ == Downed::Companion1 ? 1 : 0);
        std::uint32_t target = 0;
        if (request == 0 && (state == 2 || state == 4) && total > 39) {
            target = c;
        } else if (request == 1 && state == 5 && flight_ticks_ >= kFlightTicks) {
            target = c;
        } else if (request == 2 && rose_ && (state == 2 || state == 4) && companion != 0 &&
                   game::section03::velm_object_work{mem, game::section00::velm_object_record{mem, companion}.work}
                           .contact_handling == 0) {
            target = companion;
        } else if (state == 7 || state == 8 || (state == 9 && final_ticks_ >= kFinalCycleTicks)) {
            target = c;
        }
        if (target != 0) {
            stage_overlay_test::hit_by_players_shot(ram.rdram(), &ctx, target);
            since_ = 0;
        }
    }

    Downed downed_ = Downed::Companion1;
    std::uint8_t byte_15_ = 0;
    bool area_set_ = false;
    bool charged_ = false;
    bool rose_ = false;
    int since_ = 0;
    int final_ticks_ = 0;
    int flight_ticks_ = 0;
};

// The fight's lists lie as close as 16 bytes apart: each makes the one object of its kind, where a
// list that ran on into the next would make a group of two.
TEST_F(Section38FightTest, EachListOfTheFightsDataMakesOneObjectOfItsKind) {
    begin_played_stage({454});
    for (const stage_overlay_test::ListedObject& listed : fight_data().lists) {
        const std::uint32_t made = call()
                                       .arg(listed.list)
                                       .arg_float_bits(0.0f)
                                       .arg_float_bits(0.0f)
                                       .arg_float_bits(0.0f)
                                       .arg_float_bits(0.0f)
                                       .call(velm_object_create_group)
                                       .v0();
        ASSERT_NE(made, 0u) << std::hex << listed.list;
        const game::section03::velm_object_work work{mem, game::section00::velm_object_record{mem, made}.work};
        EXPECT_EQ(work.kind, listed.kind) << std::hex << listed.list;
        EXPECT_EQ(work.group[0], -1) << "the list at " << std::hex << listed.list << " made a group";
    }
}

// Companion 1 brought down: the pursuit on the track, then (byte 15 set, so the companions are
// released) the tremble hands over to the final cycle with its tail of segments, whose defeat
// leaves the final burst that sets flag 127 and takes the living party to the area's destination.
// On the way the creature roams, launches the diver, runs its corner and charges, flies its circle
// while the companions fire their seeker shots, and rises.
TEST_F(Section38FightTest, LosingCompanion1LeadsThroughThePursuitAndTheFinalCycleToTheDestination) {
    const stage_overlay_test::StatesReached reached = fight(Downed::Companion1, 1);
    EXPECT_EQ(reached.at(454), (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 100}));
    EXPECT_EQ(reached.at(458), (std::set<std::int32_t>{1, 10})) << "the diver";
    EXPECT_TRUE(reached.at(466).contains(1)) << "the seeker shots";
    EXPECT_TRUE(reached.at(456).contains(10)) << "companion 1 shot down";
    EXPECT_EQ(live_record_of(454), 0u);
    EXPECT_NE(call().arg(127).call_at(game::section01::fn::velm_event_flag_test).v0(), 0u);
    EXPECT_EQ(mem.u32(game::section03::velm_world_globals::kAreaChangeDestination), kDestination);
}

// Companion 0 brought down: the weaving run, and with byte 15 clear the tremble ends the creature
// at once together with the companion still attached (its state 12).
TEST_F(Section38FightTest, LosingCompanion0LeadsThroughTheWeaveAndTheTrembleStraightToTheDefeat) {
    const stage_overlay_test::StatesReached reached = fight(Downed::Companion0, 0);
    EXPECT_EQ(reached.at(454), (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 8, 10, 11}));
    EXPECT_TRUE(reached.at(455).contains(10)) << "companion 0 shot down";
    EXPECT_TRUE(reached.at(456).contains(12)) << "companion 1 ended with the creature";
    EXPECT_EQ(live_record_of(454), 0u);
    EXPECT_EQ(mem.u32(game::section03::velm_world_globals::kAreaChangeDestination), kDestination);
}

}  // namespace section38_stage_run_test
