// Kind 290, the hovering sentinel, and object kind 579, the one-time riser: the dive's timeline and
// its return to the starting height, a second hit during the dive, the second animation's earliest
// frame, the contacts; the riser's 11 frames of rising, its flag and the trigger word.
#include "game/section03/item_use.h"
#include "game/section40/hook_sites.h"
#include "game/section40/hovering_sentinel.h"
#include "game/section40/one_time_riser.h"
#include "section40_world.h"

#include <cstdint>
#include <vector>

namespace section40_sentinel_and_riser_test {

using namespace section40_test;
namespace site = game::section40::site;

class SentinelTest : public Section40World {
protected:
    void tick() { call().call_at(fn::velm_s40_kind290_behaviour); }
};

// Down at 10 along pitch 90 for 30 frames, still to frame 200, up at 10 along pitch 270 for 30
// frames: 300 down and 300 up, back hovering with pitch 0 in frame 230. The velocity of a frame
// takes the values the frame before set.
TEST_F(SentinelTest, TheDiveGoesDown300HoldsAndClimbsBackToItsStartingHeight) {
    enter(game::section40::kSentinelDive);
    for (int frame = 1; frame <= 230; ++frame) {
        tick();
        ASSERT_EQ(object.state, frame < 230 ? game::section40::kSentinelDive : game::section40::kSentinelHover)
            << frame;
    }
    EXPECT_EQ(motions_at(10.0f, 90.0f), 30u);
    EXPECT_EQ(motions_at(10.0f, 270.0f), 30u);
    EXPECT_EQ(motions_at(0.0f, 90.0f) + motions_at(0.0f, 270.0f), 170u) << "frames 31 to 200 still";
    EXPECT_EQ(work.pitch, 0.0f) << "the bob starts its cycle again";
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(SentinelTest, ASecondHitDuringTheDiveRenewsOnlyTheFlash) {
    touch(fn::velm_s40_kind290_contact, 1);
    EXPECT_EQ(object.state, game::section40::kSentinelDive);
    EXPECT_EQ(work.hit_flash, 30);
    for (int frame = 0; frame < 100; ++frame) {
        tick();
    }
    work.hit_flash = 4;
    touch(fn::velm_s40_kind290_contact, 1);
    EXPECT_EQ(work.hit_flash, 30);
    EXPECT_EQ(work.first_call, 1) << "the dive keeps its timeline";
    EXPECT_EQ(work.counter[0], 100);
    touch(fn::velm_s40_kind290_contact, 2);
    EXPECT_EQ(work.hit_flash, 30) << "other codes change nothing";
    touch(fn::velm_s40_kind290_contact, 0);
    EXPECT_EQ(object.state, game::stage_overlays::kStateDefeated);
    EXPECT_EQ(work.hit_flash, 0);
}

// The limit drawn is 50 + 0 here: the end of animation 0 is not asked for before frame 50, and
// at the first end after it animation 1 starts, held; the next end starts the state over.
TEST_F(SentinelTest, TheSecondAnimationStartsNoEarlierThanFrame50) {
    ended = 1;
    enter(game::section40::kSentinelHover);
    for (int frame = 1; frame < 50; ++frame) {
        tick();
    }
    EXPECT_TRUE(calls_to(fn0::velm_object_part_anim_ended).empty());
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{30}));
    tick();
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    tick();
    EXPECT_EQ(work.first_call, 0) << "starts over";
}

// Each hovering frame turns the heading by at most 20 toward the player, the pitch 10 on, and the
// yaw follows the heading, each store handed to the native layer first.
TEST_F(SentinelTest, HoveringTurnsTowardThePlayerAndBobs) {
    turned = 42.0f;
    work.pitch = 355.0f;
    enter(game::section40::kSentinelHover);
    g_world_equation_sites.clear();
    tick();
    EXPECT_EQ(work.heading, 42.0f);
    EXPECT_EQ(work.pitch, 5.0f);
    EXPECT_EQ(object.rotation_y, 42.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.vertical_speed, 3.0f);
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{site::kSentinelHeadingSite, site::kSentinelPitchSite,
                                                                  site::kSentinelYawSite}));
}

TEST_F(SentinelTest, AKillingHitSinks5AFrameAndEndsInFrame50) {
    enter(game::stage_overlays::kStateDefeated);
    for (int frame = 1; frame < 50; ++frame) {
        tick();
    }
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(motions_at(5.0f, 90.0f), 50u);
}

class RiserTest : public Section40World {
protected:
    void tick() { call().call_at(fn::velm_s40_kind579_behaviour); }
};

// Up at 25 along pitch 270 in frames 1 to 11 (275 in all); in frame 12 flag 51, the trigger word
// and the object's end.
TEST_F(RiserTest, TheRiserRises275ThenSetsItsFlagAndTheTriggerWord) {
    tick();
    EXPECT_TRUE(pitch_motions.empty()) << "state 1 does nothing";
    enter(game::section40::kRiserStarted);
    for (int frame = 1; frame <= 11; ++frame) {
        tick();
    }
    EXPECT_EQ(motions_at(25.0f, 270.0f), 11u);
    EXPECT_EQ(pitch_motions.size(), 11u);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(game::section03::velm_item_use{mem}.done, 0);
    tick();
    EXPECT_EQ(pitch_motions.size(), 11u);
    EXPECT_EQ(destroyed(), 1u);
    const auto flag = calls_to(fn1::velm_event_flag_set);
    ASSERT_EQ(flag.size(), 1u);
    EXPECT_EQ(flag[0].args[0], 51u);
    EXPECT_EQ(game::section03::velm_item_use{mem}.done, 1) << "the trigger word";
    const auto sound = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].args[1], 2u);
    EXPECT_EQ(sound[0].args[2], 237u);
    EXPECT_EQ(calls_to(fn0::velm_object_stop_sound).size(), 1u);
}

}  // namespace section40_sentinel_and_riser_test
