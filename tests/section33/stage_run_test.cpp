// Section 33 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature, its companion and the decoration spawned from the area's list,
// and 600 ticks on the real object library; and the stage played there with the scripted player,
// who approaches, shoots and is hit.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/sprite_script_list.h"
#include "../stage_overlays/unreviewed_store_road.h"
#include "game/section00/progress_record.h"
#include "game/section03/camera_services.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/faller.h"
#include "game/section33/guard.h"
#include "game/section33/hook_sites.h"
#include "game/section33/props.h"
#include "game/section33/shots.h"
#include "game/section33/spinners.h"
#include "image_scripts.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section33_stage_run_test {

using namespace game::section33;

using stage_overlay_test::played_world::kAnimationSlots;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Each list makes the one kind its name says (cartridge data). In a played run the creature's
// thirteen animations are the long resident ones, so its releases up to frame 156 come within
// them, and the ending's one is the longest but one (400 ticks), past its shake at frame 363; the
// other lists name what their room allows.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 399, 13, 0, kAnimationSlots},
                      {kCompanionList, 400, 1},
                      {kGuardList, 401, 1},
                      {kAimedShotList, 402, 2},
                      {kFallerList, 403, 5},
                      {kImpactList, 404, 1},
                      {kSpinnerList, 405, 1},
                      {kTrailList, 406},
                      {kFanShotList, 407, 2},
                      {kEndingList, 408, 1, 0, kAnimationSlots + 6},
                      {kDecorationList, 409, 1}},
            .sprite_scripts =
                stage_overlay_test::image_scripts_and(section33_test::kImageSpriteScripts, {kDecorationScript}),
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kFanIndexLimit, 6.5},
                        {kHitScriptHighAbove, 14.0},
                        {kHitScriptMiddleAbove, 7.0},
                        {kPulseFactor, 3.14159265358979 / 180.0, factor},
                        {kPulseAmplitude, 0.3, factor},
                        {kPulseBaseBelow, 1.0},
                        {kPulseBaseAbove, 1.0},
                        {kFallerShrinkStep, 0.05},
                        {kFallerSinkStep, 0.05},
                        {kRingAngleFactor, 3.14159265358979 / 180.0, factor},
                        {kNearAngleFactor, 3.14159265358979 / 180.0, factor},
                        {kFallerGrowStep, 0.05},
                        {kStretchFactor, 0.3, factor},
                        {kStretchShrinkFactor, 0.2, factor},
                        {kRoamShrinkStep, 0.05},
                        {kRoamEndScale, 0.1},
                        {kTrailScaleFactor, 0.8, factor},
                        {kFanScaleFactor, 0.05, factor},
                        {kFanScaleBaseBelow, 1.0},
                        {kFanScaleBaseAbove, 1.0},
                        {kFanEasing, 0.3, factor}}};
}

class Section33StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section33StageRunTest() : stage_overlay_test::StageRunTest(velm_section33_definition(), overlay_data()) {}
};

TEST_F(Section33StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({399, 400, 409});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 399u) << "the overlay's data came with it";
}

// The thin world's creature turns to watch the still player: the watch's row lands where it says.
TEST_F(Section33StageRunTest, EachStoreRowTheRunMeetsLandsWhereItSays) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({399, 400, 409}, 1200)), 0u);
}

// A played set-up of the section: the creature's hit points, which choose its attacks (below 6
// the volley of state 7 alone, from 6 to 13 the volley and the fallers of state 6, from 14 on the
// spinners of state 5 and the fallers), and whether the game-state byte that brings its guard
// (byte 15) is set before the stage loads; the states it reaches, and whether the ending's
// animation passes frame 363, where it shakes the camera; the store rows and float-store sites
// its roads through the native enemy layer never meet.
struct PlayedSetUp {
    const char* name;
    std::int8_t creature_hit_points;
    bool guarded;
    stage_overlay_test::StatesReached reached;
    bool shakes = false;
    std::set<std::uint32_t> rows_never_met = {};
    std::set<std::uint32_t> sites_never_met = {};
    // The roads run as long as the set-up's last store needs: the guarded one's fallers come after
    // its spinners.
    int road_ticks = 1800;
    // The item the player shoots with.
    std::int32_t weapon = stage_overlay_test::played_world::kShootingItem;
    // The kinds the player visits besides the spawned ones.
    std::vector<std::int16_t> later = {};
};

namespace played_sites {

using namespace game::section33::site;

// The attacks' turns toward the player (the heading a row, the yaw its copy).
const std::set<std::uint32_t> kShotAttack{kShotHeadingSite, kShotYawSite};
const std::set<std::uint32_t> kSpinnerAttack{kSpinnerHeadingSite, kSpinnerYawSite};
const std::set<std::uint32_t> kFallerAttack{kFallerHeadingSite, kFallerYawSite};
// The guard's growth on its parent's animation and the pulse after a hit on its part.
const std::set<std::uint32_t> kGuardGrowth{kGuardGrowScaleYSite, kGuardGrowScaleXSite};
const std::set<std::uint32_t> kGuardPulse{kGuardPulseValueSite, kGuardPulseScaleYSite, kGuardPulseScaleXSite,
                                          kGuardPulseScaleXAgainSite};
const std::set<std::uint32_t> kFallers{kFallerShrinkSite, kFallerSinkSite, kFallerGrowSite};
const std::set<std::uint32_t> kSpinners{kSpinnerStretchSite, kSpinnerShrinkSite, kSpinnerSpinSite};
const std::set<std::uint32_t> kSpinnerRows{kSpinnerShrinkSite, kSpinnerSpinSite};
const std::set<std::uint32_t> kTrails{kTrailScaleSite,   kTrailXSite,    kTrailXShiftSite,
                                      kTrailXNewestSite, kTrailZSite,    kTrailZShiftSite,
                                      kTrailZNewestSite, kTrailSpinSite, kTrailHeightSite};

std::set<std::uint32_t> joined(std::initializer_list<std::set<std::uint32_t>> sets) {
    std::set<std::uint32_t> all;
    for (const std::set<std::uint32_t>& s : sets) {
        all.insert(s.begin(), s.end());
    }
    return all;
}

}  // namespace played_sites

// The weak creature is beaten and leaves the ending, which plays past its shake; the others are
// still fighting when the run ends. Only the set-up shot with the bursting shot reaches the
// creature's shot attack (state 3) with its aimed shots (kind 402), which only a hit of contact
// type 8 asks for. The guard's pulse and end follow a hit on the guard's own part, which rides
// 170 above the creature, over the shots at the creature's height: only the set-up whose player
// visits the guard too, keeping to its height, reaches them. The guard takes hits on its own hit
// points, as its kind's descriptor says (the creature it shields is immune). The weak creature
// makes neither fallers, spinners nor trails and the middling one no spinners or trails; only
// the guarded set-ups bring the guard.
const std::vector<PlayedSetUp> kPlayedSetUps{
    {"Weak",
     3,
     false,
     {{399, {1, 2, 4, 7, 10}}, {400, {1, 10}}, {407, {1, 10}}, {408, {1}}, {409, {1}}},
     true,
     played_sites::joined(
         {{site::kShotHeadingSite, site::kSpinnerHeadingSite, site::kFallerHeadingSite, site::kTrailSpinSite},
          played_sites::kFallers,
          played_sites::kSpinnerRows}),
     played_sites::joined({played_sites::kShotAttack, played_sites::kSpinnerAttack, played_sites::kFallerAttack,
                           played_sites::kGuardGrowth, played_sites::kGuardPulse, played_sites::kFallers,
                           played_sites::kSpinners, played_sites::kTrails})},
    {"Middling",
     10,
     false,
     {{399, {1, 2, 4, 6, 7}}, {400, {1}}, {403, {1, 2, 10}}, {404, {1}}, {407, {1, 10}}, {409, {1}}},
     false,
     played_sites::joined(
         {{site::kShotHeadingSite, site::kSpinnerHeadingSite, site::kTrailSpinSite}, played_sites::kSpinnerRows}),
     played_sites::joined({played_sites::kShotAttack, played_sites::kSpinnerAttack, played_sites::kGuardGrowth,
                           played_sites::kGuardPulse, played_sites::kSpinners, played_sites::kTrails})},
    {"StrongAndGuarded",
     20,
     true,
     {{399, {1, 2, 4, 5, 6}},
      {400, {1}},
      {401, {1, 2}},
      {403, {1, 2, 10}},
      {404, {1}},
      {405, {1, 2, 10}},
      {406, {1, 10}},
      {407, {1, 10}},
      {409, {1}}},
     false,
     {site::kShotHeadingSite},
     played_sites::joined({played_sites::kShotAttack, played_sites::kGuardPulse}),
     3600},
    // The middling creature shot with the bursting shot, whose contacts are of type 8: every hit
    // asks for the counter-attack, so back in its watch the creature turns to its shot attack
    // (state 3) and fires its aimed shot (kind 402) from 170 above and 60 ahead of it.
    {"MiddlingCounterAttacked",
     10,
     false,
     {{399, {1, 2, 3, 4, 6, 7}}, {400, {1}}, {402, {1, 10}}, {403, {1, 2, 10}}, {404, {1}}, {407, {1, 10}}, {409, {1}}},
     false,
     played_sites::joined({{site::kSpinnerHeadingSite, site::kTrailSpinSite}, played_sites::kSpinnerRows}),
     played_sites::joined({played_sites::kSpinnerAttack, played_sites::kGuardGrowth, played_sites::kGuardPulse,
                           played_sites::kSpinners, played_sites::kTrails}),
     3600,
     stage_overlay_test::played_world::kBurstingShotItem},
    // The strong creature's guard shot at where it rides: it pulses after each hit and is beaten.
    {"GuardAimedAt",
     20,
     true,
     {{399, {1, 2, 4, 5, 6}},
      {400, {1}},
      {401, {1, 2, 3, 10}},
      {403, {1, 2, 10}},
      {404, {1}},
      {405, {1, 2, 10}},
      {406, {1, 10}},
      {407, {1, 10}},
      {409, {1}}},
     false,
     {site::kShotHeadingSite},
     played_sites::kShotAttack,
     3600,
     stage_overlay_test::played_world::kShootingItem,
     {401}}};

stage_overlay_test::OverlayData played_data(const PlayedSetUp& s) {
    stage_overlay_test::OverlayData data = overlay_data();
    data.descriptors = {{.kind = 399, .hit_points = s.creature_hit_points},
                        {.kind = 401, .parts_own_hit_points = true}};
    return data;
}

class Section33PlayedSetUpTest : public stage_overlay_test::StageRunTest,
                                 public ::testing::WithParamInterface<PlayedSetUp> {
protected:
    Section33PlayedSetUpTest()
        : stage_overlay_test::StageRunTest(velm_section33_definition(), played_data(GetParam()), World::Played) {
        played_weapon = GetParam().weapon;
    }
    static stage_overlay_test::PlayedSetUp played() { return {{399, 400, 409}, {}, GetParam().later}; }
    void prepare() { game::section00::velm_game_state{mem}.game_byte_15 = GetParam().guarded ? 1 : 0; }
};

TEST_P(Section33PlayedSetUpTest, PlaysOnTheRealObjectLibrary) {
    prepare();
    stage_overlay_test::expect_states_reached(run_played_stage(played(), 3600), GetParam().reached);
    EXPECT_EQ(mem.s16(game::section03::camera::kShakeActive) != 0, GetParam().shakes);
    // The beaten creature's ending (kind 408) leads out to area 369 once its show is over; a
    // creature still fighting asks for no area.
    const bool led_out = GetParam().reached.contains(408);
    EXPECT_EQ(area_requested(), (led_out ? std::optional{AreaRequest{369, 1}} : std::nullopt));
}

// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h): the fallers (kind 403) among them, which
// ride their creature only from the tick after the one their return moves them onto it (at the
// drop's end the game leaves a faller where the drop put it, 272.95, 33.51, not at the creature's
// 0, 200).
const std::map<std::string, std::set<std::int16_t>> kMovedBy{{"Weak", {399, 407}},
                                                             {"Middling", {399, 403, 407}},
                                                             {"StrongAndGuarded", {399, 401, 403, 405, 406, 407}},
                                                             {"MiddlingCounterAttacked", {399, 402, 403, 407}},
                                                             {"GuardAimedAt", {399, 401, 403, 405, 406, 407}}};

TEST_P(Section33PlayedSetUpTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    prepare();
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, played(), GetParam().road_ticks);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold({}, kMovedBy.at(GetParam().name), stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

TEST_P(Section33PlayedSetUpTest, EveryStoreRowItMeetsLandsWhereItSays) {
    prepare();
    const stage_overlay_test::StoreRowRoad road = run_played_store_row_road(played(), GetParam().road_ticks);
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, GetParam().rows_never_met);
}

TEST_P(Section33PlayedSetUpTest, TheNativeEnemyLayerHasATermAtEverySiteItMeets) {
    prepare();
    const std::vector<std::uint32_t> sites =
        stage_overlay_test::float_store_sites({VELM_SECTION33_HOOK_SITES(VELM_HOOK_SITE_KEY_AND_HOOK)});
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road(played(), GetParam().road_ticks),
                                                    sites, GetParam().sites_never_met);
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section33PlayedSetUpTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// The precision probe on routines of its own: each reads a planted double and an input float and
// stores one float, as a behaviour routine's double step or its single-precision twin would. A
// product in double sees the constant's bits below single precision, so a move within the
// constant's float rounding changes its store where a move across does; one done in single sees
// only the float the constant rounds to and is reported. A double sum into a result larger than the
// constant rounds as the single sum does, so the probe, watching factors only, has nothing to say
// of it even when a test marks it by mistake. A double product by a power of two rounds where the
// single one does, so the inputs a played run meets first (whole counts, each met by two objects,
// or a mantissa just above one) must not bring a verdict before the other inputs are met.
constexpr std::uint32_t kProbedInput = 0x80300000;
constexpr std::uint32_t kProbedConstant = 0x80300008;
constexpr std::uint32_t kProbedStore = 0x80300040;

void product_in_double(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_f32(kProbedStore,
                static_cast<float>(static_cast<double>(mem.f32(kProbedInput)) * mem.f64(kProbedConstant)));
}

void product_in_single(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_f32(kProbedStore, mem.f32(kProbedInput) * static_cast<float>(mem.f64(kProbedConstant)));
}

void sum_in_double(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_f32(kProbedStore,
                static_cast<float>(static_cast<double>(mem.f32(kProbedInput)) + mem.f64(kProbedConstant)));
}

struct ProbedRoutine {
    const char* name;
    guest_func routine;
    double constant;
    std::vector<float> inputs;
    bool reported;
};

// 0.3 is no float: its double and its float differ from the 25th bit on. 0.5 is one.
// Inputs of distinct binades and mantissas, more runs than a verdict needs.
const std::vector<float> kMixedInputs{3.7f, 12.9f, 101.3f, 0.77f, 1536.25f, 7.1f, 45.6f, 0.031f, 260.9f, 5.55f};
// Whole counts as two objects meet them: the powers of two first.
const std::vector<float> kCountsMetTwice{1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f, 4.0f, 4.0f, 5.0f, 5.0f};
// 17 times powers of two: a mantissa of 1.0625, whose product's float step is only just below the
// move within's.
const std::vector<float> kMantissaJustAboveOne{17.0f, 34.0f, 68.0f, 136.0f, 272.0f, 544.0f, 1088.0f, 2176.0f, 4352.0f};

const ProbedRoutine kProbedRoutines[] = {
    {"ProductInDouble", product_in_double, 0.3, kMixedInputs, false},
    {"ProductInSingle", product_in_single, 0.3, kMixedInputs, true},
    {"SumInDouble", sum_in_double, 0.3, kMixedInputs, false},
    {"ProductInDoubleOfCountsMetTwice", product_in_double, 0.5, kCountsMetTwice, false},
    {"ProductInSingleOfCountsMetTwice", product_in_single, 0.5, kCountsMetTwice, true},
    {"ProductInDoubleOfAMantissaJustAboveOne", product_in_double, 0.5, kMantissaJustAboveOne, false},
    {"ProductInSingleOfAMantissaJustAboveOne", product_in_single, 0.5, kMantissaJustAboveOne, true},
};

class DoublePrecisionProbeTest : public ::testing::TestWithParam<ProbedRoutine> {};

TEST_P(DoublePrecisionProbeTest, ReportsOnlyAConstantThatReachesTheStoreAsAFloat) {
    const ProbedRoutine& p = GetParam();
    const test_support::GuestRam ram;
    const test_support::GuestRam alone;
    const GuestMemory mem = ram.mem();
    mem.set_f64(kProbedConstant, p.constant);
    alone.mem().set_f64(kProbedConstant, p.constant);
    test_support::DoublePrecisionProbe probe{{{kProbedConstant, p.constant}}};
    guest_context ctx{};
    int runs = 0;
    for (const float input : p.inputs) {
        mem.set_f32(kProbedInput, input);
        alone.mem().set_f32(kProbedInput, input);
        probe.run(ram.rdram(), &ctx, p.routine);
        p.routine(alone.rdram(), &ctx);
        ++runs;
        // The probe's runs are rolled back: the game's own run leaves what it leaves alone.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(kProbedStore)),
                  std::bit_cast<std::uint32_t>(alone.mem().f32(kProbedStore)))
            << "run " << runs;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(mem.f64(kProbedConstant)), std::bit_cast<std::uint64_t>(p.constant));
    }
    const std::vector<std::string> found = test_support::doubles_rounded_to_single(probe);
    EXPECT_EQ(found.size(), p.reported ? 1u : 0u) << ::testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(Routines, DoublePrecisionProbeTest, ::testing::ValuesIn(kProbedRoutines),
                         [](const ::testing::TestParamInfo<ProbedRoutine>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section33_stage_run_test
