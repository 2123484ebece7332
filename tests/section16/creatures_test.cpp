// The creatures and shooters of section 16: the shoot state's first shot on its second frame, then
// 72 frames apart and only within 30 degrees of facing the player; the homing shots' 40 and 30
// steering frames and their three ends; the mounted shooter's shot every 51 frames, which the
// player leaving does not stop once armed.
#include "../section00/trig_constants.h"
#include "game/section03/effect_creators.h"
#include "game/section16/functions.h"
#include "game/section16/hook_sites.h"
#include "game/section16/hovering_creatures.h"
#include "game/section16/mounted_shooter.h"
#include "section16_world.h"

#include <cstdint>
#include <vector>

namespace section16_creatures_test {

using namespace section16_test;
namespace fn = game::section16::fn;
namespace site = game::section16::site;

class CreaturesTest : public Section16World {
protected:
    CreaturesTest() {
        section00_test::plant_trig_constants(mem);
        player_distance = 100.0f;
    }
    // The frames (from 1) of `frames` in which the behaviour routine created a group.
    std::vector<int> frames_firing(std::uint32_t behaviour, int frames, const std::function<void(int)>& each = {}) {
        std::vector<int> fired;
        for (int t = 1; t <= frames; ++t) {
            if (each) {
                each(t);
            }
            const std::size_t before = groups.size();
            call().call_at(behaviour);
            if (groups.size() != before) {
                fired.push_back(t);
            }
        }
        return fired;
    }
};

struct ShootCase {
    const char* name;
    std::uint32_t behaviour;
    std::int32_t state;
    float shot_speed;
};

class ShootTest : public CreaturesTest, public ::testing::WithParamInterface<ShootCase> {};

// The counter starts at 70: the first shot leaves on the state's second frame, the next ones 72
// frames apart, each given its creator's shot speed.
TEST_P(ShootTest, TheFirstShotLeavesOnTheSecondFrameThenEvery72) {
    const ShootCase& c = GetParam();
    enter(c.state);
    turned = 50.0f;
    player_angle = 40.0f;
    EXPECT_EQ(frames_firing(c.behaviour, 150), (std::vector<int>{2, 74, 146}));
    EXPECT_EQ(groups[0].list, game::section16::kCreatureShotList);
    EXPECT_EQ(velm_object_work(mem, kGroupWork).speed, c.shot_speed);
    EXPECT_EQ(calls_to(fn3::velm_object_group_join).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Creatures, ShootTest,
                         ::testing::Values(ShootCase{"Hoverer", game::section16::fn::velm_s16_kind366_behaviour, 3,
                                                     15.0f},
                                           ShootCase{"Leaper", game::section16::fn::velm_s16_lake_8022FDB8, 4, 20.0f}),
                         [](const auto& info) { return std::string{info.param.name}; });

struct FacingCase {
    float player_angle;
    bool fires;
};

class FacingTest : public CreaturesTest, public ::testing::WithParamInterface<FacingCase> {};

// The heading is 50: a player at 20 or 80 is 30 degrees off and gets a shot, at 19 or 81 none, and
// the counter then holds at 71 until the creature faces it.
TEST_P(FacingTest, AShotLeavesOnlyWithin30DegreesOfFacingThePlayer) {
    enter(3);
    turned = 50.0f;
    player_angle = GetParam().player_angle;
    EXPECT_EQ(frames_firing(game::section16::fn::velm_s16_kind366_behaviour, 5).empty(), !GetParam().fires);
    if (!GetParam().fires) {
        EXPECT_EQ(work.counter[0], 71);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, FacingTest,
                         ::testing::Values(FacingCase{20.0f, true}, FacingCase{19.0f, false}, FacingCase{80.0f, true},
                                           FacingCase{81.0f, false}, FacingCase{230.0f, false}));

struct HomingCase {
    const char* name;
    std::uint32_t behaviour;
    int steering_frames;
    std::uint32_t heading_site;
};

class HomingTest : public CreaturesTest, public ::testing::WithParamInterface<HomingCase> {};

// The shot steers toward the player on its first frames only, then keeps its heading.
TEST_P(HomingTest, TheShotSteersForItsFramesThenFliesStraight) {
    const HomingCase& c = GetParam();
    work.first_call = 0;
    for (int t = 1; t <= c.steering_frames + 10; ++t) {
        turned = static_cast<float>(t);
        call().call_at(c.behaviour);
    }
    EXPECT_EQ(calls_to(fn3::velm_object_turn_toward_player).size(), static_cast<std::size_t>(c.steering_frames));
    EXPECT_EQ(work.heading, static_cast<float>(c.steering_frames));
    EXPECT_EQ(object.rotation_y, static_cast<float>(c.steering_frames));
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(g_world_equation_sites.front(), c.heading_site);
}

INSTANTIATE_TEST_SUITE_P(Shots, HomingTest,
                         ::testing::Values(HomingCase{"Slow", game::section16::fn::velm_s16_kind369_behaviour, 40,
                                                      game::section16::site::kShotHeadingSite},
                                           HomingCase{"Fast", game::section16::fn::velm_s16_kind384_behaviour, 30,
                                                      game::section16::site::kFastShotHeadingSite}),
                         [](const auto& info) { return std::string{info.param.name}; });

struct EndCase {
    const char* name;
    std::uint32_t contact;
    std::uint32_t blocked;
    std::uint32_t ground;
};

class ShotEndTest : public CreaturesTest, public ::testing::WithParamInterface<EndCase> {};

// A contact, a wall or the surface below ends either shot; the fast one sets its own speed of 20.
TEST_P(ShotEndTest, ATouchAWallOrTheGroundEndsTheShot) {
    for (const std::uint32_t behaviour :
         {game::section16::fn::velm_s16_kind369_behaviour, game::section16::fn::velm_s16_kind384_behaviour}) {
        enter(1);
        contact = GetParam().contact;
        blocked = GetParam().blocked;
        floor_hit = GetParam().ground;
        call().call_at(behaviour);
        EXPECT_EQ(object.state, 10);
        EXPECT_EQ(work.first_call, 0);
    }
    EXPECT_EQ(work.speed, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, ShotEndTest,
                         ::testing::Values(EndCase{"Touch", 1, 0, 0}, EndCase{"Wall", 0, 1, 0},
                                           EndCase{"Ground", 0, 0, 1}),
                         [](const auto& info) { return std::string{info.param.name}; });

// The effect B the fast shot ends in: where it is, at 1.5, without a sound.
std::vector<float> g_ending_effect;

TEST_F(CreaturesTest, TheFastShotEndsInAnEffectAtItsPlace) {
    g_ending_effect.clear();
    stand_in(fn3::velm_effect_spawn_b, [](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        g_ending_effect = {guest_fpr_s(c, 12), guest_fpr_s(c, 14), args.float_bits(2), args.float_bits(3),
                           static_cast<float>(args.u32(4))};
    });
    enter(10);
    call().call_at(game::section16::fn::velm_s16_kind384_behaviour);
    EXPECT_EQ(g_ending_effect, (std::vector<float>{100.0f, 200.0f, 300.0f, 1.5f, 0.0f}));
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

// Armed on the first frame the player is near, it fires on the 50th armed frame and re-arms the
// frame after: every 51 frames; a player leaving the range once it is armed does not stop the shot.
TEST_F(CreaturesTest, TheMountedShooterFiresEvery51FramesAndAnArmedShotStillLeaves) {
    EXPECT_EQ(frames_firing(game::section16::fn::velm_s16_kind382_behaviour, 160), (std::vector<int>{51, 102, 153}));
    EXPECT_EQ(groups[0].list, game::section16::kShooterShotList);
    groups.clear();
    enter(1);
    const auto leave_at_10 = [this](int t) { player_distance = t < 10 ? 100.0f : 5000.0f; };
    EXPECT_EQ(frames_firing(game::section16::fn::velm_s16_kind382_behaviour, 120, leave_at_10), (std::vector<int>{51}));
}

TEST_F(CreaturesTest, ATurnedShooterNeverTurnsToThePlayer) {
    work.counter[8] = 2;
    turned = 77.0f;
    object.rotation_y = 5.0f;
    call().call_at(game::section16::fn::velm_s16_kind382_behaviour);
    EXPECT_EQ(object.rotation_y, 5.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_turn_toward_player).empty());
}

}  // namespace section16_creatures_test
