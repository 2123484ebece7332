// Section 11 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section00/collision.h"
#include "game/section11/addresses.h"
#include "game/section11/orbiting_creature.h"
#include "game/section11/splitting_family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace section11_stage_run_test {

using namespace game::section11;

const std::vector<std::int16_t> kSpawned{318, 319, 308, 309, 310};

// The room's collision mesh: one grid cell of two triangles, a flat floor at height 0 under the
// spawn points and the player, so that a creature that drops lands.
void lay_the_floor(const GuestMemory& mem) {
    namespace collision = game::section00::collision;
    constexpr std::uint32_t kMesh = 0x80460000;
    constexpr std::uint32_t kTriangles = 0x40;
    constexpr std::uint32_t kList = 0xA0;
    constexpr std::uint32_t kHead = 0xB0;
    constexpr std::int32_t kEdge = 2000;
    for (const std::uint32_t snap : {collision::kSnapAddPositiveX, collision::kSnapSubtractNegativeX,
                                     collision::kSnapAddPositiveZ, collision::kSnapSubtractNegativeZ}) {
        mem.set_f64(snap, 0.5);
    }
    mem.set_f64(collision::kCellsPerUnit, 1.0 / (2 * kEdge));
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    const std::uint32_t header[] = {static_cast<std::uint32_t>(-kEdge),
                                    static_cast<std::uint32_t>(-kEdge),
                                    static_cast<std::uint32_t>(kEdge),
                                    static_cast<std::uint32_t>(kEdge),
                                    kTriangles,
                                    kList,
                                    kHead};
    for (std::uint32_t i = 0; i < std::size(header); ++i) {
        mem.set_u32(kMesh + 4 * i, header[i]);
    }
    // x1, z1, x2, z2, x3, z3 wound as the query's edge test asks of an upward face.
    constexpr float e = kEdge;
    const float corners[2][6] = {{-e, -e, e, e, e, -e}, {-e, -e, -e, e, e, e}};
    for (std::uint32_t t = 0; t < 2; ++t) {
        const std::uint32_t at = kMesh + kTriangles + collision::kTriangleSize * t;
        for (std::uint32_t i = 0; i < 6; ++i) {
            mem.set_f32(at + 4 * i, corners[t][i]);
        }
        mem.set_f32(at + 0x18, 0.0f);
        mem.set_f32(at + 0x1C, 1.0f);
        mem.set_f32(at + 0x20, 0.0f);
        mem.set_f32(at + 0x24, 0.0f);
        mem.set_u32(at + 0x28, 0);
    }
    mem.set_u16(kMesh + kList, 0);
    mem.set_u16(kMesh + kList + 2, 1);
    mem.set_u16(kMesh + kList + 4, collision::kListEnd);
    mem.set_u16(kMesh + kHead, 0);
    mem.set_u32(collision::kCurrentMesh, kMesh);
}

class Section11StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section11StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section11_definition(),
              {.lists = {{kKind318List, 318},
                         {kKind319List, 319},
                         {kKind308List, 308},
                         {kKind309List, 309},
                         {kKind310List, 310}},
               .sprite_scripts = {kFamilyNormalScript, kFamilySplitScript, kKind308PartScript, kKind309EntranceScript,
                                  kKind309PartScript, 0x80230600, kOrbitDownScript2, 0x80230618, kOrbitDownScript3},
               .jump_tables = {},
               .slot = stage_overlay_test::kStageSlotB}) {}

    // The room at tick `t` of a run: a floor, on which the orbiting creature (kind 310) lands from
    // its drop (state 3) and chases (state 2); the section's data that makes a fresh splitting
    // creature grow as it wakes; and the player walking 1350 units away for a while, so that the
    // orbiting creature loses the player, goes back to its orbit state, which sends a creature
    // that has orbited once dormant (state 4), and wakes again when the player is back.
    void stage_the_room(int t) {
        constexpr int kWalkAway = 300;
        constexpr int kWalkBack = 360;
        if (t == 0) {
            lay_the_floor(mem);
            mem.set_f64(kGrowFromScale, 0.5);
            mem.set_f64(kGrowthRadians, 3.14159265358979323846 / 180.0);
        }
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
        player.x = t >= kWalkAway && t < kWalkBack ? 1500.0f : 150.0f;
    }
};

TEST_F(Section11StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind310List + 2), 310u) << "the overlay's data came with it";
}

// Every store the run meets has a native term, a fresh creature's growth included (stage_the_room).
TEST_F(Section11StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreTheRunMeets) {
    const stage_overlay_test::UnreviewedStores found =
        run_unreviewed_store_road(kSpawned, 1200, [this](int t) { stage_the_room(t); });
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

// Every state the kinds' routines name, reached through the world alone (stage_the_room).
TEST_F(Section11StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached =
        run_state_road(kSpawned, 1200, [this](int t) { stage_the_room(t); });
    stage_overlay_test::expect_states_reached(reached, {// State 2 of kind 318: no routine of the section enters it.
                                                        {318, {1, 10}},
                                                        {319, {1, 2, 10}},
                                                        {308, {1, 2, 3, 10}},
                                                        // State 4 of kind 309: no routine of the section enters it.
                                                        {309, {1, 2, 3, 10}},
                                                        {310, {1, 2, 3, 4, 10}}});
}

}  // namespace section11_stage_run_test
