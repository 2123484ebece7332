// Section 46 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player, who touches the movers
// and presses the switch.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section03/object_creation.h"
#include "game/section46/addresses.h"
#include "game/section46/falling_pieces.h"
#include "game/section46/flag_objects.h"
#include "game/section46/hook_sites.h"
#include "game/section46/kind_table.h"
#include "game/section46/shared_routines.h"
#include "game/section46/switch_and_swingers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace section46_stage_run_test {

using namespace game::section46;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Two movers, so that touching one starts the other; the falling pieces come only from the
// creation entry. Kind 545 shares the spawn routine and list of kind 521, which make objects of
// kind 521, so no object of 545 exists here.
const std::vector<std::int16_t> kSpawned{521, 541, 548, 548, 549, 557, 558};

// The lists name the animation the hopper plays.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kSceneryList, 521},
                      {kHopperList, 541, 1},
                      {kMoverList, 548},
                      {kShownObjectList, 549},
                      {kPieceList, 556},
                      {kSwitchList, 557},
                      {kSwingerList, 558},
                      // The world's lists of the switch's child and of its sinking's effect: a
                      // kind no spawn point names, the falling piece, so that the switch's press
                      // brings pieces into the played stage.
                      {game::section03::kPlateChildList, 556},
                      {game::section03::kPlateEffectList, 556}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC,
            .doubles = {{kPieceUnit, 0.25, factor},
                        {kPieceSwayFactor, 0.0174532925199, factor},
                        {kSwingAmplitudeFactor, 0.5, factor},
                        {kSwingFactor, 0.0174532925199, factor}}};
}

// The section's equation-hook sites.
const std::vector<std::uint32_t> kEverySite{VELM_SECTION46_HOOK_SITES(VELM_HOOK_SITE_KEY)};

// The movers' and the swinger's targets.
class Section46World : public stage_overlay_test::StageRunTest {
protected:
    explicit Section46World(World world)
        : stage_overlay_test::StageRunTest(velm_section46_definition(), overlay_data(), world) {
        spawn_values[2].parameters = {400, -250, 0};
        spawn_values[3].parameters = {-300, 350, 0};
        spawn_values[6].parameters = {500, 600, 0};
    }
};

class Section46StageRunTest : public Section46World {
protected:
    Section46StageRunTest() : Section46World(World::Thin) {}
    // Pieces as a guest pointer to the creation entry makes them, above the player.
    void make_pieces() {
        call().f12(150.0f).f14(300.0f).arg_float_bits(0.0f).arg_float_bits(1.0f).call_at(fn::velm_s46_8023E208);
    }
};

class Section46PlayedStageTest : public Section46World {
protected:
    Section46PlayedStageTest() : Section46World(World::Played) {}
};

TEST_F(Section46StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kSwingerList + 2), 558u) << "the overlay's data came with it";
}

TEST_F(Section46StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {521, velm_s46_8023D6D0, velm_s46_8023D768, velm_do_nothing},
        {541, velm_s46_8023D7BC, velm_s46_8023D844, velm_do_nothing},
        {545, velm_s46_8023D6D0, velm_s46_8023D768, velm_do_nothing},
        {548, velm_s46_8023D9B8, velm_s46_8023DD98, velm_s46_8023DA78},
        {549, velm_s46_8023DE18, velm_s46_8023DEA0, velm_do_nothing},
        {557, velm_s46_8023E268, velm_s46_8023E4A0, velm_s46_8023E350},
        {558, velm_s46_8023E500, velm_s46_8023E7A4, velm_do_nothing},
    };
    install_cartridge({521});
    remove_overlay_functions();
    load_area();
    const auto& kinds = velm_section46_definition().object_kinds;
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->contact), e.contact) << e.kind;
    }
    EXPECT_EQ(runtime::g_function_map.find(0x8023E3E0), velm_s12_8023F108) << "the switches' shared sinking";
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s46_8023E208), velm_s46_8023E208);
}

// The falling piece's contact word names the world module's empty routine (0x801E5D7C), which
// the world's function list does not name yet: its word stays open, and no spawn point or contact
// reaches it, since its objects come only from the creation entry.
TEST(Section46Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    game::SectionDefinition others = velm_section46_definition();
    std::vector<game::ObjectKindRoutines> kinds;
    for (const game::ObjectKindRoutines& row : others.object_kinds) {
        if (row.kind != 556) {
            kinds.push_back(row);
        }
    }
    others.object_kinds = kinds;
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(others);
}

// With the switch's flag set before the stage the swingers swing; pieces made now and then fall and
// sway: every site is met and has its term.
TEST_F(Section46StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    call(velm_event_flag_set, {kSwitchFlag});
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600, [&](int t) {
        if (t % 100 == 10) {
            make_pieces();
        }
    });
    stage_overlay_test::expect_a_term_at_every_site(found, kEverySite, {});
}

// Flag 109, set from tick 100 to 120, hides the movers, and the thin world's touch at tick 147
// (code 3) starts them; pieces come from the creation entry. With the switch's flag set before the stage the
// swinger swings and the switch, made pressed, stays up for good.
TEST_F(Section46StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    call(velm_event_flag_set, {kSwitchFlag});
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 400, [&](int t) {
        if (t == 5) {
            make_pieces();
        } else if (t == 100) {
            call(velm_event_flag_set, {kShowingFlag});
        } else if (t == 120) {
            call(velm_event_flag_clear, {kShowingFlag});
        }
    });
    stage_overlay_test::expect_states_reached(
        reached, {{521, {1}}, {541, {1}}, {548, {1, 2, 3}}, {549, {1}}, {556, {1}}, {557, {1}}, {558, {2}}});
}

// The player touches the movers, which slide to their targets, and presses the switch, which sinks
// (its child and its effect fall as pieces); the swinger, made before, stays still.
TEST_F(Section46PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kSpawned, 2400);
    stage_overlay_test::expect_states_reached(
        reached, {{521, {1}}, {541, {1}}, {548, {1, 2}}, {549, {1}}, {556, {1}}, {557, {1, 2}}, {558, {1}}});
    EXPECT_TRUE(call(velm_event_flag_test, {kSwitchFlag}).v0() != 0);
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick): the swinger's x, a wave of its counter evaluated in double precision one step back, which
// misses what the game formed with its single-precision sine by a few units in the last place, and
// on its first tick starts from its creation point, not on its line; and its z, the second wave of
// the same counter in one tick, whose step the native layer's tracking has given to the x already.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{558, site::kSwingXSite}, {558, site::kSwingZSite}};

// Every enemy of the played stage recorded by the native enemy layer on each of its ticks, the
// swinger swinging, each recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section46PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    call(velm_event_flag_set, {kSwitchFlag});
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kSpawned, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

// Every store the played stage meets has its term, and it meets every site: the swinger swings,
// made after the switch's flag, and the pieces fall.
TEST_F(Section46PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    call(velm_event_flag_set, {kSwitchFlag});
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road(kSpawned, 1200), kEverySite, {});
}

}  // namespace section46_stage_run_test
