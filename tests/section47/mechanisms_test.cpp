// Section 47's timed mechanisms (kinds 479, 537, 540 and 542), hopping object (480), weaving mover
// (567) and message sign (81).
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/section47/movers_and_sign.h"
#include "game/section47/timed_mechanisms.h"
#include "section47_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section47_mechanisms_test {

using namespace game::section47;
using namespace section47_world;

class MechanismTest : public Section47Test {
protected:
    MechanismTest() {
        work.first_call = 0;
        stand_in(fn0::velm_cosf, [this](std::uint8_t*, guest_context* c) {
            cosine_arguments.push_back(guest_fpr_s(c, 12));
            guest_set_fpr_s(c, 0, cosine);
        });
    }
    void place_player(float x, float y, float z) const {
        mem.set_f32(game::section03::kPlayerCopyX, x);
        mem.set_f32(game::section03::kPlayerCopyY, y);
        mem.set_f32(game::section03::kPlayerCopyZ, z);
    }
    float cosine = 0.5f;
    std::vector<float> cosine_arguments;
};

// Kind 537 waits parameter 1 - parameter 2 frames, then swings for 40 frames (counter 9 to 360):
// rotation x = 315 - 45 cos, each store handed to the native layer; it rests at 270 on the last.
TEST_F(MechanismTest, Kind537SwingsFortyFramesAfterItsWait) {
    mem.set_f64(kSwingFactor, 0.5);
    work.counter[8] = 30;
    work.counter[0] = 25;
    for (int t = 0; t < 5; ++t) {
        call().call_at(fn::velm_s47_8023E700);
    }
    EXPECT_TRUE(cosine_arguments.empty());
    for (int t = 1; t <= 40; ++t) {
        SCOPED_TRACE(t);
        stage_overlay_test::g_world_equation_sites.clear();
        call().call_at(fn::velm_s47_8023E700);
        EXPECT_EQ(bits(cosine_arguments.back()), bits(static_cast<float>(9 * t) * 0.5f));
        EXPECT_EQ(bits(work.target_scale), bits(22.5f));
        EXPECT_EQ(bits(object.rotation_x), bits(t < 40 ? 292.5f : 270.0f));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
                  (std::vector<std::uint32_t>{site::kSwingShareSite, site::kSwingSite}));
    }
    EXPECT_EQ(work.counter[0], 0) << "the next wait starts";
    EXPECT_EQ(work.counter[1], 0);
}

// The slam comes only on the swing's 20th frame (counter 180), with sound 236 and the camera's
// shake (mode 0, 20 frames, 10.0), and only with the player at height 650 or more within 600 units
// of the point 400 beyond the object in z.
TEST_F(MechanismTest, Kind537SlamsOnlyAtTheMiddleWithThePlayerHighAndNear) {
    mem.set_f64(kSwingFactor, 0.5);
    object.x = 100.0f;
    object.z = 50.0f;
    struct Case {
        float x;
        float y;
        float z;
        bool slams;
    };
    const Case cases[] = {{100.0f, 650.0f, 450.0f, true},  {100.0f, 649.5f, 450.0f, false},
                          {700.0f, 700.0f, 450.0f, false}, {100.0f, 700.0f, 1049.5f, true},
                          {459.5f, 700.0f, 930.0f, true},  {460.0f, 700.0f, 930.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        place_player(c.x, c.y, c.z);
        work.counter[8] = 0;
        work.counter[0] = 0;
        work.counter[1] = 0;
        forget_calls();
        std::vector<int> slammed_at;
        for (int t = 1; t <= 40; ++t) {
            const std::size_t before = recent(fn3::velm_camera_shake_start).size();
            call().call_at(fn::velm_s47_8023E700);
            if (recent(fn3::velm_camera_shake_start).size() > before) {
                slammed_at.push_back(t);
            }
        }
        EXPECT_EQ(slammed_at, c.slams ? std::vector<int>{20} : std::vector<int>{});
        if (c.slams) {
            EXPECT_EQ(
                recent(fn3::velm_camera_shake_start)[0].args,
                (std::array<std::uint32_t, 4>{0, 20, bits(10.0f), recent(fn3::velm_camera_shake_start)[0].args[3]}));
            ASSERT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
            EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[2], 236u);
        }
    }
}

// Kind 540 makes its group 130 above itself on the first frame of every pulse and sets its z scale
// to 1 + t and 1 - t in turn, t falling from 0.4 by 0.125 (planted) a frame, for 20 frames.
TEST_F(MechanismTest, Kind540PulsesTwentyFramesAndMakesItsGroupEachPulse) {
    mem.set_f64(kPulseStep, 0.125);
    object.y = 10.0f;
    work.counter[8] = 2;
    std::vector<std::uint32_t> scales;
    for (int t = 0; t < 2 + 20 + 2 + 1; ++t) {
        call().call_at(fn::velm_s47_8023E96C);
        scales.push_back(bits(object.scale_z));
    }
    const auto groups = recent(fn3::velm_object_create_group);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].args, (std::array<std::uint32_t, 4>{0x8023FE74, bits(object.x), bits(140.0f), bits(object.z)}));
    EXPECT_EQ(scales[2], bits(1.4f));
    EXPECT_EQ(scales[3], bits(static_cast<float>(1.0f - static_cast<float>(0.4f - 0.125))));
    EXPECT_EQ(scales[4], bits(1.0f + static_cast<float>(static_cast<float>(0.4f - 0.125) - 0.125)));
}

// Kind 542 in mode 2 turns its yaw by its step each frame, wrapped; step 0 stays.
TEST_F(MechanismTest, Kind542SpinsByItsStep) {
    work.counter[8] = 2;
    struct Case {
        std::int16_t step;
        float from;
        float to;
    };
    const Case cases[] = {{15, 350.0f, 5.0f}, {-20, 10.0f, 350.0f}, {0, 42.0f, 42.0f}};
    for (const Case& c : cases) {
        work.counter[7] = c.step;
        object.rotation_y = c.from;
        call().call_at(fn::velm_s47_8023EBD8);
        EXPECT_EQ(bits(object.rotation_y), bits(c.to));
    }
}

// The sign shows the message of its entry when examined; a touch or a hit shows nothing, and so
// does an index outside its five entries or an entry naming no message.
TEST_F(MechanismTest, TheSignShowsItsMessageOnlyForAnIndexOfTheTable) {
    for (std::uint32_t i = 0; i < 5; ++i) {
        mem.set_u32(kSignMessages + 4 * i, i == 3 ? 0 : 0x80700000 + 0x100 * i);
    }
    mem.set_u32(kSignMessages + 20, 0x80123456);
    struct Case {
        std::int16_t index;
        std::int32_t code;
        std::uint32_t shown;
    };
    const Case cases[] = {{0, 4, 0x80700000}, {4, 4, 0x80700400}, {2, 3, 0}, {2, 1, 0},
                          {5, 4, 0},          {-1, 4, 0},         {3, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.code);
        work.counter[8] = c.index;
        contact(c.code, -1);
        forget_calls();
        call().call_at(fn::velm_s47_8023F6D0);
        const auto shown = recent(fn3::velm_world_show_message);
        ASSERT_EQ(shown.size(), c.shown != 0 ? 1u : 0u);
        if (c.shown != 0) {
            EXPECT_EQ(shown[0].args[0], c.shown);
        }
    }
}

// Kind 480 jumps (velocity 15, gravity 5, sound 256 restarted) with the player within 300, falls
// from the next frame on, and goes when it lands.
TEST_F(MechanismTest, TheHopperJumpsAndGoesWhenItLands) {
    std::uint32_t landed = 0;
    answer(fn3::velm_object_fall_and_land, landed);
    stand_ins({fn3::velm_object_set_vertical_motion});
    player_distance = 300.0f;
    call().call_at(fn::velm_s47_8023F268);
    EXPECT_TRUE(recent(fn3::velm_object_set_vertical_motion).empty());
    player_distance = 299.5f;
    call().call_at(fn::velm_s47_8023F268);
    ASSERT_EQ(recent(fn3::velm_object_set_vertical_motion).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_motion)[0].args[1], bits(15.0f));
    EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[3], 1u);
    EXPECT_TRUE(recent(fn3::velm_object_fall_and_land).empty()) << "not on the jump's frame";
    call().call_at(fn::velm_s47_8023F268);
    EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
    landed = 2;
    call().call_at(fn::velm_s47_8023F268);
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
}

// Kind 567 weaves within 40 degrees of its starting yaw (heading through the native layer, never
// 360), grows from 0.3 to full size, and only at full size does a blocked motion end it.
TEST_F(MechanismTest, TheWeaverWeavesGrowsAndEndsWhenBlockedAtFullSize) {
    mem.set_f64(kWeaveFactor, 0.25);
    mem.set_f64(kWeaverGrowStep, 0.5);
    object.rotation_y = 320.0f;
    sine = 1.0f;
    blocked = 1;
    stand_ins({fn3::velm_current_object_destroy_with_drop});
    stage_overlay_test::g_world_equation_sites.clear();
    call().call_at(fn::velm_s47_8023F5E4);
    EXPECT_EQ(work.counter[0], 115);
    EXPECT_EQ(bits(sine_arguments.back()), bits(115.0f * 0.25f));
    EXPECT_EQ(bits(work.heading), bits(0.0f)) << "320 + 40 is 360, kept as 0";
    EXPECT_EQ(bits(object.scale_x), bits(0.8f));
    EXPECT_EQ(object.state, 1) << "not yet full size";
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kWeaveSite, site::kWeaverGrowXSite, site::kWeaverGrowZSite,
                                          site::kWeaverGrowYSite}));
    sine = -0.5f;
    call().call_at(fn::velm_s47_8023F5E4);
    EXPECT_EQ(bits(work.heading), bits(300.0f));
    EXPECT_EQ(object.state, 10) << "full size and blocked";
    call().call_at(fn::velm_s47_8023F5E4);
    EXPECT_EQ(calls_to(fn3::velm_current_object_destroy_with_drop).size(), 1u);
}

}  // namespace section47_mechanisms_test
