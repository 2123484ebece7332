// Section 13's spawn routines: the launcher's spawn point that brings back the carried item instead
// of the defeated carrier, and the vanishing objects that never come back once their flag is set.
#include "game/section03/object_pool.h"
#include "section13_world.h"

#include <cstdint>
#include <set>
#include <vector>

namespace section13_spawns_test {

using namespace section13_test;

class SpawnsTest : public Section13World {
protected:
    SpawnsTest() {
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = -1200;
        spawn.y = 45;
        spawn.z = 640;
        spawn.parameter[0] = 135;
        velm_object_work{mem, kGroupWork}.counter[8] = -7;
    }
    void spawn_value(std::int16_t p) const {
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter5 = p;
    }
};

struct CarrierCase {
    std::int16_t value;
    std::set<std::uint32_t> flags;
    // What was created: the launcher (with its work +0x44), the item, or nothing.
    enum { kLauncher, kItem, kNothing } made;
    std::int16_t carried_flag;
};

class CarrierSpawnTest : public SpawnsTest, public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(CarrierSpawnTest, TheCarrierComesBackAsItsItemOnlyWhileTheItemWasNotTaken) {
    const CarrierCase& c = GetParam();
    flags = c.flags;
    spawn_value(c.value);
    call().call_at(fn::velm_s13_kind327_spawn);
    const velm_object_record made{mem, kGroupRecord};
    switch (c.made) {
        case CarrierCase::kLauncher:
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].list, game::section13::kKind327List);
            EXPECT_EQ(groups[0].x, -1200.0f);
            EXPECT_EQ(groups[0].y, 45.0f);
            EXPECT_EQ(groups[0].z, 640.0f);
            EXPECT_EQ(groups[0].yaw, 135.0f);
            EXPECT_EQ(velm_object_work(mem, kGroupWork).counter[8], c.carried_flag);
            EXPECT_TRUE(calls_to(fn3::velm_pickup_apply_kind_scale).empty());
            break;
        case CarrierCase::kItem: {
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].list, game::section13::kCarriedItemList);
            EXPECT_EQ(groups[0].x, -1200.0f);
            EXPECT_EQ(groups[0].y, 3830.0f);
            EXPECT_EQ(groups[0].z, 640.0f);
            EXPECT_EQ(groups[0].yaw, 0.0f);
            EXPECT_EQ(made.state, 1);
            const auto scaled = calls_to(fn3::velm_pickup_apply_kind_scale);
            ASSERT_EQ(scaled.size(), 1u);
            EXPECT_EQ(scaled[0].args[0], kGroupRecord);
            EXPECT_EQ(velm_object_work(mem, kGroupWork).counter[8], -7) << "no launcher's work written";
            break;
        }
        case CarrierCase::kNothing:
            EXPECT_TRUE(groups.empty());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SpawnValues, CarrierSpawnTest,
    ::testing::Values(CarrierCase{1, {}, CarrierCase::kLauncher, 29}, CarrierCase{1, {30}, CarrierCase::kLauncher, 29},
                      CarrierCase{1, {29}, CarrierCase::kItem, 0}, CarrierCase{1, {29, 30}, CarrierCase::kNothing, 0},
                      CarrierCase{0, {29}, CarrierCase::kLauncher, 0}, CarrierCase{2, {29}, CarrierCase::kLauncher, 0},
                      CarrierCase{-1, {}, CarrierCase::kLauncher, 0}));

TEST_F(SpawnsTest, AnItemThatCannotBeCreatedLeavesNothingWritten) {
    flags = {29};
    spawn_value(1);
    pool_full = true;
    call().call_at(fn::velm_s13_kind327_spawn);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_TRUE(calls_to(fn3::velm_pickup_apply_kind_scale).empty());
}

struct VanishingSpawnCase {
    std::uint32_t spawn;
    std::uint32_t list;
    std::uint32_t flag;
};

class VanishingSpawnTest : public SpawnsTest, public ::testing::WithParamInterface<VanishingSpawnCase> {};

TEST_P(VanishingSpawnTest, AVanishedObjectIsNotCreatedAgain) {
    const VanishingSpawnCase& c = GetParam();
    flags = {c.flag == 27 ? 28u : 27u};
    call().call_at(c.spawn);
    ASSERT_EQ(groups.size(), 1u) << "the other object's flag does not count";
    EXPECT_EQ(groups[0].list, c.list);
    EXPECT_EQ(groups[0].yaw, 135.0f);
    flags = {c.flag};
    call().call_at(c.spawn);
    EXPECT_EQ(groups.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, VanishingSpawnTest,
    ::testing::Values(VanishingSpawnCase{fn::velm_s13_kind493_spawn, game::section13::kKind493List, 27},
                      VanishingSpawnCase{fn::velm_s13_kind494_spawn, game::section13::kKind494List, 28}));

}  // namespace section13_spawns_test
