// Section 12's ground-enemy family, kinds 354, 355 and 356, through its spawn, contact and
// behaviour routines.
#include "game/section12/ground_enemies.h"
#include "game/section12/addresses.h"
#include "section12_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section12_ground_enemies_test {

using namespace game::section12;
using namespace section12_world;

constexpr std::int32_t kRiderSlot = 56;
constexpr std::uint32_t kRiderWork = 0x80519000;

class GroundEnemiesTest : public Section12Test {
protected:
    GroundEnemiesTest() {
        rider.work = kRiderWork;
        rider.state = 1;
    }
    const game::section00::velm_object_record rider{mem, game::section03::object_record_address(kRiderSlot)};
};

// The spawn point's flag chooses the group: remains once it is set, else the standing enemy with
// its rider as child 0 and the flag kept for its defeat. A flag number past the game state's flags
// (a patched spawn point) is no flag at all.
TEST_F(GroundEnemiesTest, TheFamilysSpawnFollowsItsEventFlag) {
    struct Case {
        std::int16_t parameter;
        std::initializer_list<std::uint32_t> flags;
        std::uint32_t list;
        std::int16_t kept;
    };
    const Case cases[] = {{0, {}, kStandingList, 0},
                          {7, {}, kStandingList, 7},
                          {7, {7}, kRemainsList, -1},
                          {9999, {}, kStandingList, 0},
                          {-3, {}, kStandingList, 0}};
    created = made.address();
    made.x = 4.5f;
    made.y = -6.25f;
    made.z = 8.0f;
    made.rotation_y = 17.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        set_flags(c.flags);
        made_work.counter[8] = -1;
        forget_calls();
        spawn_at(-400, 25, 900, 270, c.parameter);
        call().call_at(fn::velm_s12_8023D90C);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args[0], c.list);
        EXPECT_EQ(groups[0].args[1], bits(-400.0f));
        EXPECT_EQ(group_headings.back(), bits(270.0f));
        const auto sprites = recent(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].args[1], 2u);
        EXPECT_EQ(sprites[0].args[2], c.list == kStandingList ? kStandingScript : kRemainsScript);
        const auto riders = recent(fn3::velm_object_create_child);
        ASSERT_EQ(riders.size(), c.list == kStandingList ? 1u : 0u);
        if (!riders.empty()) {
            EXPECT_EQ(riders[0].args, (std::array<std::uint32_t, 4>{made.address(), 0, kRiderList, bits(4.5f)}));
        }
        EXPECT_EQ(made_work.counter[8], c.kept);
    }
}

// A hit flashes; the last hit point defeats the enemy and its rider, which is let go; other codes
// change nothing. A rider slot of -1 or outside the pool is left alone.
TEST_F(GroundEnemiesTest, Kind354sContactDefeatsItAndItsRider) {
    struct Case {
        std::int32_t code;
        std::int16_t rider_slot;
        std::int32_t state;
        std::int16_t flash;
        bool rider_defeated;
    };
    const Case cases[] = {{1, kRiderSlot, 1, 30, false}, {0, kRiderSlot, 10, 0, true}, {0, -1, 10, 0, false},
                          {0, 700, 10, 0, false},        {2, kRiderSlot, 1, 7, false}, {3, kRiderSlot, 1, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " rider " << c.rider_slot);
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 7;
        work.child[0] = c.rider_slot;
        rider.state = 1;
        forget_calls();
        contact(c.code, -1);
        call().call_at(fn::velm_s12_8023DA9C);
        EXPECT_EQ(object.state, c.state);
        EXPECT_EQ(work.hit_flash, c.flash);
        EXPECT_EQ(work.first_call, c.state == 10 ? 0 : 1);
        EXPECT_EQ(rider.state, c.rider_defeated ? 10 : 1);
        const auto detached = recent(fn3::velm_object_detach_child);
        ASSERT_EQ(detached.size(), c.rider_defeated ? 1u : 0u);
        if (c.rider_defeated) {
            EXPECT_EQ(detached[0].args[0], object.address());
            EXPECT_EQ(detached[0].args[1], 0u);
        }
    }
}

TEST_F(GroundEnemiesTest, ADefeatedKind354LeavesItsRemainsAndSetsItsFlag) {
    for (const std::int16_t kept : {0, 23}) {
        SCOPED_TRACE(kept);
        set_flags({});
        created = kept == 0 ? 0 : made.address();
        forget_calls();
        work.counter[8] = kept;
        enter(10);
        call().call_at(fn::velm_s12_8023DC5C);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args,
                  (std::array<std::uint32_t, 4>{kRemainsList, bits(210.5f), bits(33.25f), bits(-71.75f)}));
        EXPECT_EQ(group_headings.back(), bits(123.5f));
        EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).size(), kept == 0 ? 0u : 1u);
        EXPECT_EQ(flag(23), kept == 23);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
    }
}

// Kind 354 in state 1 stands on the ground through the routine it shares with section 6.
TEST_F(GroundEnemiesTest, Kind354StandsOnTheGroundTheProbeFinds) {
    second_applies = 1;
    work.first_call = 0;
    work.velocity_x = 3.5f;
    call().call_at(fn::velm_s12_8023DC5C);
    EXPECT_EQ(bits(object.y), bits(44.75f));
    EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
}

// The rider sets itself 180 above its parent on its first frame (and keeps its height without
// one), then does nothing; defeated, it is cleared and destroyed.
TEST_F(GroundEnemiesTest, TheRiderSitsAboveItsParentAndEndsWithIt) {
    const game::section00::velm_object_record parent{mem, game::section03::object_record_address(45)};
    parent.y = 60.5f;
    for (const std::int16_t slot : {45, -1, 600}) {
        SCOPED_TRACE(slot);
        enter(1);
        object.y = 33.25f;
        work.parent = slot;
        work.velocity_y = 2.5f;
        forget_calls();
        call().call_at(fn::velm_s12_8023D7C4);
        EXPECT_EQ(bits(object.y), bits(slot == 45 ? 240.5f : 33.25f));
        EXPECT_EQ(bits(work.velocity_y), bits(0.0f));
        EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).at(0).args[2], kRiderScript);
        parent.y = 99.0f;
        call().call_at(fn::velm_s12_8023D7C4);
        EXPECT_EQ(bits(object.y), bits(slot == 45 ? 240.5f : 33.25f)) << "only on its first frame";
        parent.y = 60.5f;
    }
    work.velocity_x = 1.5f;
    enter(10);
    call().call_at(fn::velm_s12_8023D7C4);
    EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
}

TEST_F(GroundEnemiesTest, Kind356StandsOnTheGroundAtFullScale) {
    work.first_call = 0;
    work.velocity_z = 4.0f;
    call().call_at(fn::velm_s12_8023D8D8);
    EXPECT_EQ(bits(object.y), bits(15.5f));
    EXPECT_EQ(bits(work.velocity_z), bits(0.0f));
    const auto scales = recent(fn3::velm_object_set_scale);
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].args[2], bits(1.0f));
}

}  // namespace section12_ground_enemies_test
