// Section 14 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// a trigger's scene handed to the column's builder makes its pieces, which run on the real object
// library after it.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/item_use_road.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section14/addresses.h"
#include "game/section14/breakable_and_exit.h"
#include "game/section14/column.h"
#include "game/section14/hook_sites.h"
#include "game/section14/kind_table.h"
#include "game/section14/shared_routines.h"
#include "game/section14/shuttle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace section14_stage_run_test {

using namespace game::section14;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kPulseScale. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

// The kinds whose descriptors name a spawn routine of the overlay that makes them at the start;
// kinds 522 and 523 come only with the column. The exit is made while flag 120 is set, and flag 31
// keeps it from taking the way out, which would freeze the world.
const std::vector<std::int16_t> kSpawned{520, 524, 577, 585};

// The items whose use hands an object of the overlay its scene: the column's beside it, and the
// shuttles' anywhere in their area.
constexpr std::uint32_t kColumnItem = 32;
constexpr std::uint32_t kShuttleItem = 29;
constexpr std::int16_t kShuttleArea = 236;
constexpr std::uint32_t kPlayerWork = 0x80600000;

// The lists name the animation slot their kinds set, as far as the list's room in the data allows.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kColumnFirstList, 522},
                      {kColumnPieceList, 523},
                      {kColumnList, 524},
                      {kShuttleList, 520, 1},
                      {kBreakableList, 577, 1},
                      {kExitList, 585},
                      {kSpareList, 585, 1},
                      {kSecondSpareList, 585}},
            .sprite_scripts = {kSpareScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

// The doubles of the played run: the riser's and the pulse's angle factors of a degree each, the
// pieces growing by a twentieth a frame, a pulse of a tenth about 1, and the shuttles' growth by a
// twentieth up to 1.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kRiseAngleFactor, kDegree, factor},
                    {kGrowStep, 0.05},
                    {kPulseAngleFactor, kDegree, factor},
                    {kPulseScale, 0.1},
                    {kPulseOffset, 1.0},
                    {kGrowthEnd, 1.0},
                    {kGrowthStep, 0.05}};
    return data;
}

// Every state the kinds' behaviours name. The pieces of the column have no states of their own
// and run in the one they are made in; the exit keeps its sequence in its started byte.
const stage_overlay_test::StatesReached kEveryState{{520, {1, 100}},      {522, {1}},     {523, {1}},
                                                    {524, {1, 100, 101}}, {577, {1, 10}}, {585, {1}}};

// The way out and its closing flag, set as the stage's progress leaves them.
class Section14World : public stage_overlay_test::StageRunTest {
protected:
    Section14World(stage_overlay_test::OverlayData data, World world)
        : stage_overlay_test::StageRunTest(velm_section14_definition(), std::move(data), world) {
        call(velm_event_flag_set, {kWayOutFlag});
        call(velm_event_flag_set, {kWayOutClosedFlag});
    }
};

class Section14StageRunTest : public Section14World {
protected:
    Section14StageRunTest() : Section14World(overlay_data(), World::Thin) {}

    // The records of the live objects of `kind`.
    std::vector<std::uint32_t> objects_of(std::int16_t kind) const {
        std::vector<std::uint32_t> found;
        for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < game::section03::kPoolSlots; ++slot) {
            const game::section00::velm_object_record r{mem, game::section03::object_record_address(slot)};
            if (r.state != 0 && r.work != 0 && game::section03::velm_object_work{mem, r.work}.kind == kind) {
                found.push_back(r.address());
            }
        }
        return found;
    }
    // An area trigger's hand-over of its scene to the one object of `kind`.
    void hand_scene_to(std::int16_t kind, std::int32_t state) const {
        const auto handed = objects_of(kind);
        ASSERT_EQ(handed.size(), 1u);
        const game::section00::velm_object_record r{mem, handed[0]};
        r.state = state;
        game::section03::velm_object_work{mem, r.work}.first_call = 0;
    }
};

TEST_F(Section14StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kExitList + 2), 585u) << "the overlay's data came with it";
}

// After the load every routine the kind table names answers at its address with its own host
// function, the spare spawn routines and the empty entries too.
TEST_F(Section14StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {520, velm_s14_8023DBAC, velm_s14_8023DEA4, velm_do_nothing},
        {522, velm_do_nothing, velm_s14_8023D6E0, velm_do_nothing},
        {523, velm_do_nothing, velm_s14_8023D7D0, velm_do_nothing},
        {524, velm_s14_8023D8E8, velm_s14_8023DB44, velm_do_nothing},
        {577, velm_s14_8023E08C, velm_s14_8023E1E8, velm_enemy_contact_standard},
        {585, velm_s14_8023E23C, velm_s14_8023E2D4, velm_do_nothing},
    };
    install_cartridge({520});
    remove_overlay_functions();
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s14_8023DEA4), nullptr);
    load_area();
    const auto& kinds = velm_section14_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    const auto resolved = [](std::uint32_t address) {
        return address == 0 ? nullptr : runtime::g_function_map.find(address);
    };
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(resolved(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(resolved(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(resolved(kind->contact), e.contact) << e.kind;
    }
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s14_8023E3AC), velm_s14_8023E3AC);
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s14_8023E480), velm_s14_8023E480);
    for (const std::uint32_t empty : {0x8023D6D0u, 0x8023D970u, 0x8023E1B0u, 0x8023E2CCu}) {
        EXPECT_EQ(runtime::g_function_map.find(empty), velm_do_nothing) << std::hex << empty;
    }
}

TEST(Section14Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section14_definition());
}

// Handed its scene, the builder makes its column on the real object library: one kind-522 piece
// and four kind-523 pieces, which update after it; the riser ends the scene on its 30th frame.
TEST_F(Section14StageRunTest, TheColumnsPiecesRunOnTheObjectLibraryAfterItsScene) {
    install_cartridge(kSpawned);
    load_area();
    tick();
    hand_scene_to(524, kColumnBuilding);
    game::section03::velm_item_use{mem}.done = 0;
    tick();
    EXPECT_EQ((game::section00::velm_object_record{mem, objects_of(524).at(0)}.state), kColumnBuilt);
    ASSERT_EQ(objects_of(522).size(), 1u);
    const auto pieces = objects_of(523);
    ASSERT_EQ(pieces.size(), 4u);
    std::vector<std::int16_t> waits;
    for (const std::uint32_t piece : pieces) {
        const game::section00::velm_object_record r{mem, piece};
        waits.push_back(game::section03::velm_object_work{mem, r.work}.counter[8]);
        EXPECT_EQ(stage_overlay_test::bits(r.rotation_z), stage_overlay_test::bits(90.0f)) << "waiting";
    }
    std::sort(waits.begin(), waits.end());
    EXPECT_EQ(waits, (std::vector<std::int16_t>{25, 30, 35, 40}));
    int done_tick = 0;
    for (int t = 1; t <= 40 && done_tick == 0; ++t) {
        tick();
        if (game::section03::velm_item_use{mem}.done != 0) {
            done_tick = t;
        }
    }
    EXPECT_EQ(done_tick, 29) << "the riser's 30th frame: its first came in the builder's tick";
    ticks(30);
    for (const std::uint32_t piece : pieces) {
        const game::section00::velm_object_record r{mem, piece};
        EXPECT_EQ(stage_overlay_test::bits(r.rotation_z), stage_overlay_test::bits(0.0f)) << "upright";
    }
}

// Each store of the overlay lands where the native enemy layer's rows say it does (the object's
// record or its work block, at the row's offset, from f0), on the overlay's own routines with the
// column built.
TEST_F(Section14StageRunTest, EveryStoreRowLandsWhereItSays) {
    static const game::EnemyStoreRow kDocumentedRows[] = {
        {site::kRiseHeightSite, 0, 0xA0, 20, 0, 0, 0.0},  {site::kTurnSite, 0, 0x14, 19, 0, 0, 0.0},
        {site::kGrowScaleXSite, 0, 0x18, 18, 0, 0, 0.0},  {site::kGrowScaleZSite, 0, 0x20, 18, 0, 0, 0.0},
        {site::kGrowScaleYSite, 0, 0x1C, 18, 0, 0, 0.0},  {site::kPulseScaleSite, 1, 0x58, 23, 0, 0, 0.0},
        {site::kGrowthScaleSite, 1, 0x58, 18, 0, 0, 0.0},
    };
    game::SectionDefinition documented = velm_section14_definition();
    documented.enemy_store_rows = kDocumentedRows;
    stage_overlay_test::StoreRowRoad road{documented};
    stage_overlay_test::g_store_row_road = &road;
    velm_native_enemy_equation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t at) {
        stage_overlay_test::g_store_row_road->at_site(rdram, c, at);
    });
    install_cartridge(kSpawned);
    load_area();
    tick();
    hand_scene_to(524, kColumnBuilding);
    ticks(120);
    hand_scene_to(520, kShuttleGrowing);
    ticks(40);
    road.settle(ram.rdram());
    stage_overlay_test::g_store_row_road = nullptr;
    for (const game::EnemyStoreRow& row : road.rows()) {
        SCOPED_TRACE(testing::Message() << std::hex << row.pc);
        EXPECT_GT(road.tally(row.pc).met, 0);
        EXPECT_EQ(road.tally(row.pc).found, road.tally(row.pc).met);
    }
}

TEST_F(Section14StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// Every state the kinds' behaviours name is reached as a player reaches it: the column's item used
// beside it builds the column while the world waits for the riser, the shuttles' item used in
// their area starts their growth, and the breakable object falls to the defeat.
TEST_F(Section14StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    stage_overlay_test::prepare_item_uses(rdram, &ctx, mem.u32(game::section03::kPlayerObject), kPlayerWork);
    game::section00::velm_game_state{mem}.current_area_number = kShuttleArea;
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 400, [&](int t) {
        if (t == 60) {
            EXPECT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kColumnItem));
        } else if (t == 200) {
            EXPECT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kShuttleItem));
        }
        stage_overlay_test::run_item_use(rdram, &ctx);
    });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, game::section03::kNoItemInUse) << "both uses ended";
}

class Section14PlayedStageTest : public Section14World {
protected:
    Section14PlayedStageTest() : Section14World(played_overlay_data(), World::Played) {}
};

// The party carries the column's item, used beside the column, and the shuttles' item, used beside
// a shuttle in the shuttles' area; the breakable object falls to the player's shots.
TEST_F(Section14PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    game::section00::velm_game_state{mem}.current_area_number = kShuttleArea;
    const stage_overlay_test::StatesReached reached =
        run_played_stage(kSpawned, 2400, {{.item = kColumnItem}, {.item = kShuttleItem}});
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick): waves of a work counter evaluated in double precision one step back, which miss what the
// game formed with its single-precision sine by a few units in the last place, and on the tick a
// state begins start from its set-up: kind 520's work float +0x58 (0x8023DDDC) and kind 522's
// height (0x8023D784).
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{520, 0x8023DDDC}, {522, 0x8023D784}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section14PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    game::section00::velm_game_state{mem}.current_area_number = kShuttleArea;
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kSpawned, 600, {{.item = kColumnItem}, {.item = kShuttleItem}});
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

// Every store the played stage meets has its native term.
TEST_F(Section14PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    game::section00::velm_game_state{mem}.current_area_number = kShuttleArea;
    stage_overlay_test::expect_a_term_at_every_store(
        run_played_unreviewed_store_road(kSpawned, 2400, {{.item = kColumnItem}, {.item = kShuttleItem}}));
}

}  // namespace section14_stage_run_test
