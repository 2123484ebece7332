// Section 12's spinning object, kind 582, through its spawn and behaviour routines.
#include "game/section12/spinning_object.h"
#include "game/section03/item_use.h"
#include "game/section03/pickup_states.h"
#include "section12_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section12_spinning_object_test {

using namespace game::section12;
using namespace section12_world;
using stage_overlay_test::g_world_equation_sites;

// The sine and cosine stood in as x / 4 and 1 - x / 8.
class SpinningObjectTest : public Section12Test {
protected:
    SpinningObjectTest() {
        stand_ins({fn3::velm_item_use_done_set, fn3::velm_pickup_apply_kind_scale, fn3::velm_object_work_set_byte_dd,
                   fn0::velm_object_set_rotation_axis_order});
        stand_in(fn0::velm_sinf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, guest_fpr_s(c, 12) / 4.0f); });
        stand_in(fn0::velm_cosf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 1.0f - guest_fpr_s(c, 12) / 8.0f); });
        mem.set_f64(0x8023FBB8, 0.019);
        created = made.address();
    }
};

// Made only with flag 78 set and 87 clear: with flag 86 or 85 a tilt-45 spawn point makes the
// pickup (at height 180 or 250, depth -4000), any other makes nothing; else the spinner, tilted by
// the parameter, spinning +10 for tilt 45 and -10 otherwise, at half scale.
TEST_F(SpinningObjectTest, ItsSpawnFollowsFlags78To87AndItsTilt) {
    struct Case {
        std::initializer_list<std::uint32_t> flags;
        std::int16_t tilt;
        std::uint32_t list;  // 0: nothing made
        float height;
        std::int16_t step;
    };
    const Case cases[] = {
        {{}, 45, 0, 0.0f, 0},
        {{78, 87}, 45, 0, 0.0f, 0},
        {{78, 86}, 45, 0x801FC8CC, 180.0f, 0},
        {{78, 86}, 30, 0, 0.0f, 0},
        {{78, 85}, 45, 0x801FC8CC, 250.0f, 0},
        {{78, 85, 86}, 45, 0x801FC8CC, 180.0f, 0},
        {{78, 85}, 30, 0, 0.0f, 0},
        {{78}, 45, 0x8023FB68, 12.0f, 10},
        {{78}, 30, 0x8023FB68, 12.0f, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        set_flags(c.flags);
        made.state = 1;
        made.scale_x = 1.0f;
        made.rotation_z = 0.0f;
        made_work.counter[8] = 0;
        forget_calls();
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn_at(-700, 12, 333, 90, 0);
        spawn.parameter[1] = c.tilt;
        call().call_at(fn::velm_s12_8023F228);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), c.list == 0 ? 0u : 1u);
        if (c.list == 0) {
            continue;
        }
        EXPECT_EQ(groups[0].args[0], c.list);
        EXPECT_EQ(groups[0].args[1], bits(-700.0f));
        EXPECT_EQ(groups[0].args[2], bits(c.height));
        EXPECT_EQ(groups[0].args[3], bits(c.list == 0x8023FB68 ? 333.0f : -4000.0f));
        const bool high = c.list == 0x801FC8CC && c.height == 180.0f;
        EXPECT_EQ(recent(fn3::velm_pickup_apply_kind_scale).size(), high ? 1u : 0u);
        EXPECT_EQ(recent(fn3::velm_object_work_set_byte_dd).size(), high ? 1u : 0u);
        if (c.list == 0x8023FB68) {
            EXPECT_EQ(bits(made.rotation_z), bits(static_cast<float>(c.tilt)));
            EXPECT_EQ(made_work.counter[8], c.step);
            const auto order = recent(fn0::velm_object_set_rotation_axis_order);
            ASSERT_EQ(order.size(), 1u);
            EXPECT_EQ(order[0].args, (std::array<std::uint32_t, 4>{made.address(), 0, 2, 1}));
            EXPECT_EQ(bits(made.scale_x), bits(0.5f));
            EXPECT_EQ(bits(made.scale_y), bits(0.5f));
            EXPECT_EQ(bits(made.scale_z), bits(0.5f));
        } else if (!high) {
            EXPECT_EQ(made.state, 5);
            EXPECT_EQ(bits(made.scale_x), bits(5.0f));
        }
    }
}

// It spins about x by its step every tick, in any state, through the native layer's site.
TEST_F(SpinningObjectTest, ItSpinsInEveryState) {
    work.counter[8] = -10;
    object.rotation_x = 5.0f;
    for (const std::int32_t state : {1, 4}) {
        object.state = state;
        call().call_at(fn::velm_s12_8023F61C);
    }
    EXPECT_EQ(bits(object.rotation_x), bits(345.0f));
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{0x8023F658, 0x8023F658}));
}

// In state 100 it pulses 18 ticks, its angle 5 to 90; then a tilt of exactly 45 leaves the object
// of its list at (x, 90, -4000) two sines of 5 degrees wide and goes back to state 1, and any other
// tilt removes it without ending the trigger's scene.
TEST_F(SpinningObjectTest, ItPulsesEighteenTicksThenLeavesItsObjectOrGoes) {
    for (const float tilt : {45.0f, 44.5f}) {
        SCOPED_TRACE(tilt);
        object.state = kPulsing;
        object.rotation_z = tilt;
        object.x = 81.5f;
        work.first_call = 0;
        work.counter[1] = 60;
        made.scale_x = 1.0f;
        g_world_equation_sites.clear();
        forget_calls();
        call().call_at(fn::velm_s12_8023F61C);
        const float x = static_cast<float>(5 * 0.019);
        const auto v = static_cast<float>(static_cast<double>(x / 4.0f) * 0.5 + 0.5);
        EXPECT_EQ(bits(object.scale_x), bits(v));
        EXPECT_EQ(bits(object.scale_z), bits(v));
        EXPECT_EQ(bits(object.scale_y), bits(v));
        EXPECT_EQ(recent(fn3::velm_object_set_scale).back().args[2], bits(1.0f - x / 8.0f));
        EXPECT_EQ(g_world_equation_sites,
                  (std::vector<std::uint32_t>{0x8023F658, 0x8023F520, 0x8023F528, 0x8023F52C, 0x8023F55C}));
        int ticks = 1;
        while (object.state == kPulsing && recent(fn3::velm_object_destroy_with_drop).empty() && ticks < 40) {
            call().call_at(fn::velm_s12_8023F61C);
            ++ticks;
        }
        EXPECT_EQ(ticks, 18);
        const auto groups = recent(fn3::velm_object_create_group);
        if (tilt == 45.0f) {
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].args,
                      (std::array<std::uint32_t, 4>{0x8023FB78, bits(81.5f), bits(90.0f), bits(-4000.0f)}));
            EXPECT_EQ(bits(made.scale_x), bits(2.0f * (0.08726646f / 4.0f)));
            EXPECT_EQ(bits(made.scale_z), bits(2.0f * (0.08726646f / 4.0f)));
            EXPECT_EQ(object.state, 1);
            EXPECT_TRUE(recent(fn3::velm_item_use_done_set).empty());
        } else {
            EXPECT_TRUE(groups.empty());
            EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
            EXPECT_TRUE(recent(fn3::velm_item_use_done_set).empty()) << "the scene's end is not its own";
        }
    }
}

}  // namespace section12_spinning_object_test
