// Kinds 364 and 365, the returning chasers: the one that comes back at its creation point waiting
// 20 frames, the dash, the chase speed that passes its cap for a frame, and the recoils.
#include "game/section42/hook_sites.h"
#include "game/section42/returning_chasers.h"
#include "section42_world.h"

#include <cstdint>
#include <vector>

namespace section42_chasers_test {

using namespace section42_test;

struct Chaser {
    std::uint32_t behaviour;
    std::uint32_t list;
    float dash_speed;
    float chase_speed;
};

const Chaser kFlier{fn::velm_s42_kind364_behaviour, game::section42::kKind364List, 36.0f, 16.0f};
const Chaser kWalker{fn::velm_s42_kind365_behaviour, game::section42::kKind365List, 35.0f, 15.0f};

class ChaserTest : public Section42World, public ::testing::WithParamInterface<Chaser> {
protected:
    ChaserTest() {
        work.home_x = -300;
        work.home_y = 50;
        work.home_z = 700;
        work.value_float[12] = 135.0f;
        object.rotation_y = 20.0f;
    }
    void tick_n(int n) {
        for (int i = 0; i < n; ++i) {
            tick(GetParam().behaviour);
        }
    }
    std::vector<std::uint32_t> guard_marks() const {
        std::vector<std::uint32_t> marks;
        for (const auto& c : calls_to(fn3::velm_object_work_set_byte_df)) {
            marks.push_back(c.args[1]);
        }
        return marks;
    }
};

// The down state makes the kind again at its creation point (the walker facing the yaw it had
// waiting in, the flier 0), marked as one that came back, and ends this one.
TEST_P(ChaserTest, ItComesBackAtItsCreationPointMarkedAsReturned) {
    const Chaser& c = GetParam();
    enter(10);
    work.velocity_x = 4.0f;
    tick(c.behaviour);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, c.list);
    EXPECT_EQ(groups[0].x, -300.0f);
    EXPECT_EQ(groups[0].y, 50.0f);
    EXPECT_EQ(groups[0].z, 700.0f);
    EXPECT_EQ(groups[0].yaw, c.behaviour == kWalker.behaviour ? 135.0f : 0.0f);
    EXPECT_EQ(velm_object_record(mem, kGroupRecord).state, 1);
    EXPECT_EQ(velm_object_work(mem, kGroupWork).counter[8], 1);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(destroyed(), 1u);
}

// One that came back dashes 20 frames after its creation, the player far off or not; one from a
// spawn point waits for the player within 600. Guarded while waiting.
TEST_P(ChaserTest, OneThatCameBackDashes20FramesLaterWhereverThePlayerIs) {
    enter(1);
    work.counter[8] = 1;
    player_distance = 5000.0f;
    tick_n(19);
    EXPECT_EQ(object.state, 1);
    tick_n(1);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(guard_marks(), (std::vector<std::uint32_t>{1, 0}));
}

TEST_P(ChaserTest, OneFromASpawnPointWaitsForThePlayerWithin600) {
    enter(1);
    work.counter[8] = 0;
    player_distance = 600.0f;
    tick_n(40);
    EXPECT_EQ(object.state, 1);
    player_distance = 599.0f;
    tick_n(1);
    EXPECT_EQ(object.state, 2);
}

// The dash slows by 1 a frame from its speed to the chase speed, 20 frames.
TEST_P(ChaserTest, TheDashLasts20Frames) {
    const Chaser& c = GetParam();
    enter(2);
    work.heading = 77.0f;
    tick_n(19);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.speed, c.chase_speed + 1.0f);
    tick_n(1);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.heading, c.behaviour == kWalker.behaviour ? 20.0f : 77.0f) << "the walker dashes along its yaw";
}

// The cap applies in the frame after the speed passed it: 16 and 18 (the flier), 15 and 17.
TEST_P(ChaserTest, AnUndisturbedChaseAlternatesAboveAndAtItsCap) {
    const Chaser& c = GetParam();
    enter(3);
    work.speed = c.chase_speed;
    std::vector<float> speeds;
    for (int t = 0; t < 4; ++t) {
        tick(c.behaviour);
        speeds.push_back(work.speed);
    }
    const float over = c.chase_speed + 2.0f;
    EXPECT_EQ(speeds, (std::vector<float>{over, c.chase_speed, over, c.chase_speed}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChaserTest, ::testing::Values(kFlier, kWalker),
                         [](const ::testing::TestParamInfo<Chaser>& info) {
                             return std::string{info.param.behaviour == kFlier.behaviour ? "Flier" : "Walker"};
                         });

class WalkerTest : public Section42World {};

// The walker slides back along the reversed contact angle from 10 to 0, facing the way it faced,
// then takes up the chase along its yaw.
TEST_F(WalkerTest, TheWalkerRecoilsBySlidingBack) {
    enter(3);
    object.rotation_y = 20.0f;
    work.speed = 15.0f;
    reversed = 200.0f;
    contact = 1;
    tick(fn::velm_s42_kind365_behaviour);
    contact = 0;
    EXPECT_EQ(work.heading, 200.0f);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.counter[1], 1);
    for (int t = 0; t < 10; ++t) {
        tick(fn::velm_s42_kind365_behaviour);
    }
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 20.0f);
    EXPECT_EQ(object.rotation_y, 20.0f) << "facing the way it faced throughout";
}

TEST_F(WalkerTest, TheWalkerKeeps12AboveTheGroundButNotWhenDown) {
    enter(4);
    ground = 30.0f;
    tick(fn::velm_s42_kind365_behaviour);
    EXPECT_EQ(object.y, 42.0f) << "a state without a routine too";
    enter(10);
    tick(fn::velm_s42_kind365_behaviour);
    EXPECT_EQ(object.y, 42.0f);
}

class FlierTest : public Section42World {};

// Turned toward the reversed contact angle by half of what is left (the double here) at speed 12,
// until within 5 degrees of it.
TEST_F(FlierTest, TheFlierRecoilsByTurningTowardTheReversedContactAngle) {
    mem.set_f64(game::section42::kRecoilTurnFraction, 0.5);
    enter(3);
    object.rotation_y = 0.0f;
    work.heading = 0.0f;
    reversed = 80.0f;
    contact = 1;
    tick(fn::velm_s42_kind364_behaviour);
    contact = 0;
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.value_float[5], 40.0f);
    EXPECT_EQ(work.speed, 12.0f);
    // The angle left is measured from the yaw, which follows the heading a frame late: 80, 80, 40,
    // then 0 left, the heading 100.
    std::vector<float> yaws;
    for (int t = 0; t < 3; ++t) {
        tick(fn::velm_s42_kind364_behaviour);
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(yaws, (std::vector<float>{40.0f, 80.0f, 100.0f}));
    EXPECT_EQ(work.counter[1], 0) << "within 5 degrees";
    EXPECT_EQ(work.value_float[5], 0.0f);
}

}  // namespace section42_chasers_test
