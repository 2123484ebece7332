// Section 12's follow-up object, kind 583, through its behaviour routine.
#include "game/section12/follow_up_object.h"
#include "game/section03/item_use.h"
#include "section12_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section12_follow_up_object_test {

using namespace game::section12;
using namespace section12_world;
using stage_overlay_test::g_world_equation_sites;

// The sine and cosine stood in as x / 4 and 1 - x / 8, so each tick's values differ.
class FollowUpObjectTest : public Section12Test {
protected:
    FollowUpObjectTest() {
        stand_ins({fn3::velm_item_use_done_set});
        stand_in(fn0::velm_sinf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, guest_fpr_s(c, 12) / 4.0f); });
        stand_in(fn0::velm_cosf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 1.0f - guest_fpr_s(c, 12) / 8.0f); });
        mem.set_f64(0x8023FBC0, 0.017);
        mem.set_f64(0x8023FBC8, 1.3);
        mem.set_f64(0x8023FBD0, 0.011);
        mem.set_f64(0x8023FBD8, 0.25);
        mem.set_f64(0x8023FBE0, 0.3);
        object.state = 7;  // any state runs the phases
        object.x = 64.5f;
        object.z = -19.25f;
    }
    void tick() { call().call_at(fn::velm_s12_8023F6AC); }
    static float swell_at(int a) { return static_cast<float>(static_cast<float>(a * 0.017) / 4.0f * 1.3); }
};

// Phase 0 swells scale y for 9 ticks (angle 10 to 90 by 10), phase 1 squashes for 17 (5 to 90 by
// 5) and puts the pickup at its feet, phase 2 waits 45 ticks.
TEST_F(FollowUpObjectTest, ItsPhasesSwellSquashPlaceThePickupAndWait) {
    created = made.address();
    work.first_call = 0;
    work.counter[0] = 2;
    work.counter[1] = 40;
    tick();
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(bits(work.target_scale), bits(1.0f));
    EXPECT_EQ(bits(object.scale_y), bits(swell_at(10)));
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>{0x8023F7D4});
    int ticks = 1;
    while (work.counter[0] == 0 && ticks < 50) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(bits(object.scale_y), bits(swell_at(90)));
    EXPECT_EQ(work.counter[1], 5);

    g_world_equation_sites.clear();
    tick();
    const float x = static_cast<float>(10 * 0.011);
    EXPECT_EQ(bits(object.scale_x), bits(2.0f * (x / 4.0f)));
    EXPECT_EQ(bits(object.scale_z), bits(2.0f * (x / 4.0f)));
    EXPECT_EQ(bits(object.scale_y), bits((1.0f - x / 8.0f) + 0.5f));
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{0x8023F878, 0x8023F88C, 0x8023F8BC}));
    ticks = 1;
    while (work.counter[0] == 1 && ticks < 50) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 17);
    const auto groups = recent(fn3::velm_object_create_group);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].args, (std::array<std::uint32_t, 4>{0x801FC8CC, bits(64.5f), bits(0.0f), bits(-19.25f)}));
    EXPECT_EQ(group_headings.back(), bits(0.0f));
    EXPECT_EQ(made.state, 5);
    EXPECT_EQ(bits(made.scale_x), bits(5.0f));
    EXPECT_EQ(bits(made.scale_y), bits(5.0f));
    EXPECT_EQ(bits(made.scale_z), bits(5.0f));

    ticks = 0;
    while (work.counter[0] == 2 && ticks < 100) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 45);
    EXPECT_EQ(work.counter[0], 3);
}

// Phase 3 takes C8 off the model's scale a tick and ends on the first tick it is at most C9: the
// trigger's wait ends and the object goes. Another phase does nothing.
TEST_F(FollowUpObjectTest, ItShrinksAwayAndEndsTheTriggersWait) {
    work.first_call = 1;
    work.counter[0] = 3;
    work.target_scale = 1.0f;
    std::vector<std::uint32_t> scales;
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty()) << n;
        tick();
        scales.push_back(recent(fn3::velm_object_set_scale).back().args[2]);
    }
    EXPECT_EQ(scales, (std::vector<std::uint32_t>{bits(0.75f), bits(0.5f), bits(0.25f)}));
    EXPECT_EQ(recent(fn3::velm_item_use_done_set).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(g_world_equation_sites.back(), 0x8023F98Cu);

    work.counter[0] = 4;
    object.scale_y = 3.5f;
    forget_calls();
    tick();
    EXPECT_TRUE(recent(fn3::velm_object_set_scale).empty());
    EXPECT_EQ(bits(object.scale_y), bits(3.5f));
}

}  // namespace section12_follow_up_object_test
