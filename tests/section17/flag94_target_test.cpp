// Section 17's flag-94 target, kind 393, and its two spawn routines.
#include "game/section17/flag94_target.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_flag94_target_test {

using namespace game::section17;
using namespace section17_world;

class Flag94TargetTest : public Section17Test {
protected:
    Flag94TargetTest() {
        created = made.address();
        stand_in_floor_probe();
    }
};

// While flag 94 is clear the first spawn makes its target with sprite part 2 on the probe height
// (the second height where the probe says it counts), the second its target at scale 7; once the
// flag is set neither makes anything.
TEST_F(Flag94TargetTest, ItsSpawnsMakeTheirTargetsOnlyWhileFlag94IsClear) {
    struct Case {
        bool flag94;
        std::uint32_t applies;
    };
    const Case cases[] = {{false, 0}, {false, 1}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag94 << " " << c.applies);
        set_flags(c.flag94 ? std::initializer_list<std::uint32_t>{94} : std::initializer_list<std::uint32_t>{});
        second_applies = c.applies;
        made.y = 3.0f;
        made.scale_x = 1.0f;
        made.scale_y = 1.0f;
        made.scale_z = 1.0f;
        forget_calls();
        spawn_at(1, 2, 3, 4, 0);
        call().call_at(fn::velm_s17_802402E8);
        const auto probes = recent(fn3::velm_object_probe_next_position);
        if (c.flag94) {
            EXPECT_TRUE(recent(fn3::velm_object_create_group).empty());
            EXPECT_TRUE(probes.empty());
        } else {
            EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0), std::vector<std::uint32_t>{0x802407E0});
            EXPECT_EQ(recent_args(fn0::velm_object_part_start_sprite_anim, 2), std::vector<std::uint32_t>{0x802407D4});
            EXPECT_EQ(recent_args(fn0::velm_object_part_start_sprite_anim, 1), std::vector<std::uint32_t>{2});
            ASSERT_EQ(probes.size(), 1u);
            EXPECT_EQ(probes[0].args[0], made.address());
            EXPECT_EQ(probes[0].args[3], bits(0.0f));
            EXPECT_EQ(bits(made.y), bits(c.applies == 1 ? 44.75f : 15.5f));
        }
        forget_calls();
        call().call_at(fn::velm_s17_802404C0);
        EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0),
                  c.flag94 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x8024080C});
        const float scale = c.flag94 ? 1.0f : 7.0f;
        EXPECT_EQ(bits(made.scale_x), bits(scale));
        EXPECT_EQ(bits(made.scale_y), bits(scale));
        EXPECT_EQ(bits(made.scale_z), bits(scale));
    }
}

// The standard contact flashes it for 30 ticks on a hit and defeats it on the last hit point; in
// state 10 it sets flag 94 and goes, in any other state it does nothing.
TEST_F(Flag94TargetTest, ShotDownItSetsFlag94AndGoes) {
    work.hit_flash = 4;
    contact(1, -1);
    call().call_at(0x802403D8);
    EXPECT_EQ(work.hit_flash, 30);
    call().call_at(fn::velm_s17_8024046C);
    EXPECT_FALSE(flag(94));
    EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
    contact(0, -1);
    call().call_at(0x802403D8);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
    call().call_at(fn::velm_s17_8024046C);
    EXPECT_TRUE(flag(94));
    EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{object.address()});
}

}  // namespace section17_flag94_target_test
