// Section 18's kind 46 jump and second talk, kind 70's spoken scene and kind 69's way out.
#include "section18_world.h"

#include <cstdint>
#include <vector>

namespace section18_jump_and_events_test {

using namespace section18_world;

constexpr std::uint32_t kJumpRadians = 0x80234E38;
constexpr double kDegreesToRadians = 0.017453292519943295;

class JumpAndEventsTest : public Section18Test {
protected:
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_play_sound)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
};

// Phase 1 of the jump lasts 60 frames (angle 3 to 180); sound 296 starts, even over itself, on the
// 20 frames that begin at 0, 9, ..., 171; the height is set to 400 sin(angle), not added to.
TEST_F(JumpAndEventsTest, Kind46JumpsFor60FramesWithItsSoundOn20) {
    mem.set_f64(kJumpRadians, kDegreesToRadians);
    object.state = 3;
    work.first_call = 0;
    ended = 1;
    sine = 0.5f;
    call().call_at(fn::velm_s18_80231A90);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(bits(work.pitch), bits(270.0f));
    ended = 0;
    sine_arguments.clear();
    forget_calls();
    int frames = 0;
    while (work.counter[0] == 1 && frames < 100) {
        object.y = 1234.0f;
        call().call_at(fn::velm_s18_80231A90);
        ++frames;
        ASSERT_EQ(bits(object.y), bits(200.0f)) << "400 x the sine, whatever the height was";
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(work.counter[1], 180);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>(20, 296));
    for (const auto& c : recent(fn0::velm_object_play_sound)) {
        ASSERT_EQ(c.args[3], 1u) << "started even while it plays";
    }
    ASSERT_EQ(sine_arguments.size(), 60u);
    EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>(3 * kDegreesToRadians)));
    EXPECT_EQ(bits(sine_arguments[59]), bits(static_cast<float>(180 * kDegreesToRadians)));
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{9}));
}

// With flags 113 and 112 set: the first talk offers the jump (the world kept frozen), the jump's
// end opens the second talk with the gift's message and sets flag 115, and that talk's end gives
// item 2; the next examination offers the jump again and the talk after it gives nothing.
TEST_F(JumpAndEventsTest, Kind46sSecondTalkGivesItem2Once) {
    mem.set_f64(kJumpRadians, kDegreesToRadians);
    set_flags({112, 113});
    created = made.address();
    for (const std::uint32_t offer : {0x80233438u, 0x8023345Cu}) {
        object.state = 1;
        examine();
        forget_calls();
        call().call_at(fn::velm_s18_80231254);
        EXPECT_EQ(frozen_messages(), (std::vector<std::uint32_t>{offer}));
        EXPECT_EQ(work.counter[8], 1);
        // The talk: greeting and talking end at once, the window closes, the closing animation ends.
        ended = 1;
        pending = 0;
        for (int t = 0; t < 3 && object.state == 2; ++t) {
            call().call_at(fn::velm_s18_80231A90);
        }
        ASSERT_EQ(object.state, 3) << "the jump follows";
        forget_calls();
        for (int t = 0; t < 100 && object.state == 3; ++t) {
            ended = work.counter[0] == 1 ? 0 : 1;
            call().call_at(fn::velm_s18_80231A90);
        }
        ASSERT_EQ(object.state, 2);
        const bool first = offer == 0x80233438u;
        EXPECT_EQ(messages(), (std::vector<std::uint32_t>{first ? 0x80233444u : 0x80233460u}));
        EXPECT_TRUE(flag(115));
        ended = 1;
        for (int t = 0; t < 3 && object.state == 2; ++t) {
            call().call_at(fn::velm_s18_80231A90);
        }
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(item_count(2), 1) << (first ? "the first" : "the second") << " round";
    }
}

// A trigger hands kind 70 state 100 with flag 80 set: 50 frames later it speaks (the world kept
// frozen), and when the window closes it reports the scene done, sets flag 100, hands over item 13
// and sets flag 101; a later examination says the message after the gift and gives nothing more.
TEST_F(JumpAndEventsTest, Kind70SpeaksAfter50FramesAndGivesItem13Once) {
    set_flags({80});
    object.state = 100;
    work.first_call = 0;
    pending = 1;
    created = made.address();
    for (int t = 1; t < 50; ++t) {
        call().call_at(fn::velm_s18_80232C04);
        ASSERT_TRUE(frozen_messages().empty()) << t;
    }
    call().call_at(fn::velm_s18_80232C04);
    EXPECT_EQ(frozen_messages(), (std::vector<std::uint32_t>{0x802336E8}));
    EXPECT_EQ(recent(fn0::velm_object_play_sound).at(0).args[2], 282u);
    call().call_at(fn::velm_s18_80232C04);
    EXPECT_TRUE(recent(fn3::velm_trigger_set_done).empty()) << "not while the window is open";
    pending = 0;
    call().call_at(fn::velm_s18_80232C04);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(recent(fn3::velm_trigger_set_done).at(0).args[0], 1u);
    EXPECT_TRUE(flag(100));
    EXPECT_TRUE(flag(101));
    EXPECT_EQ(item_count(13), 1);
    EXPECT_EQ(made.state, 10);
    examine();
    forget_calls();
    call().call_at(fn::velm_s18_80232804);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x802336D4}));
    call().call_at(fn::velm_s18_80232C04);
    call().call_at(fn::velm_s18_80232C04);
    EXPECT_EQ(item_count(13), 1);
}

// With flags 97 and 98 set, kind 69's talk keeps the world frozen and sets flag 99; when the window
// closes it turns 10 degrees a frame for 18 frames (180 in all), walks at 10, and on the 30th frame
// of the walk resumes the world and is removed; with flag 99 set it is never created again.
TEST_F(JumpAndEventsTest, Kind69TurnsAboutWalksOffAndIsGoneForGood) {
    set_flags({97, 98});
    object.state = 1;
    object.rotation_y = 20.0f;
    examine();
    call().call_at(fn::velm_s18_80232394);
    EXPECT_EQ(frozen_messages(), (std::vector<std::uint32_t>{0x80233640}));
    EXPECT_TRUE(flag(99));
    pending = 0;
    call().call_at(fn::velm_s18_80232690);
    EXPECT_EQ(object.state, 100);
    g_world_equation_sites.clear();
    for (int t = 1; t <= 18; ++t) {
        call().call_at(fn::velm_s18_80232690);
        ASSERT_EQ(bits(object.rotation_y), bits(20.0f + 10.0f * static_cast<float>(t))) << t;
        ASSERT_EQ(bits(work.speed), bits(t < 18 ? 0.0f : 10.0f)) << t;
    }
    EXPECT_EQ(bits(work.heading), bits(200.0f));
    forget_calls();
    for (int t = 1; t < 30; ++t) {
        call().call_at(fn::velm_s18_80232690);
    }
    EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), 29u);
    call().call_at(fn::velm_s18_80232690);
    EXPECT_EQ(recent(fn3::velm_world_set_running).at(0).args[0], 1u);
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).at(0).args[0], object.address());
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), 29u) << "nothing more once removed";
    created = made.address();
    forget_calls();
    call().call_at(fn::velm_s18_802322B8);
    EXPECT_TRUE(recent(fn3::velm_object_create_group).empty());
}

}  // namespace section18_jump_and_events_test
