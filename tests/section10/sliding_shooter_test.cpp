// Kind 312, the sliding shooter, and kind 313, its child, run tick by tick through their behaviour
// routines and kind 312's contact routine.
#include "cave_world.h"
#include "game/section03/contact_handling.h"

#include <unistd.h>

namespace sliding_shooter_test {

using cave_world::CaveTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kShooter = 0x8021E620;
constexpr std::uint32_t kContact = 0x8021D7DC;
constexpr std::uint32_t kChild = 0x8021E850;
constexpr std::int16_t kChildSlot = 47;
constexpr std::uint32_t kChildWork = 0x80516000;

class SliderTest : public CaveTest {
protected:
    SliderTest() {
        mem.set_f64(game::section10::kKind312GrownScale, 1.0);
        mem.set_f64(game::section10::kKind312Growth, 0.25);
        mem.set_f64(game::section10::kKind312SizeGrowth, 0.5);
        mem.set_f64(game::section10::kKind312SineFactor, 0.5);
        child.work = kChildWork;
        object.scale_x = 1.0f;
        work.home_y = 500;
        object.y = 400.0f;
    }
    void tick() { CaveTest::tick(kShooter); }
    using CaveTest::tick;

    const game::section00::velm_object_record child{mem, game::section03::object_record_address(kChildSlot)};
};

TEST_F(SliderTest, ItTurnsItsBodyAtMostTenDegreesATickAndAttacksOnceTurned) {
    struct Case {
        float player_angle;
        std::vector<float> angles;
    };
    const std::vector<Case> cases{
        {45.0f, {10.0f, 20.0f, 30.0f, 40.0f, 45.0f}},
        {315.0f, {350.0f, 340.0f, 330.0f, 320.0f, 315.0f}},
        {8.0f, {8.0f}},
    };
    for (const Case& c : cases) {
        player_distance = 400.0f;
        player_angle = c.player_angle;
        object.rotation_y = 0.0f;
        object.rotation_z = 0.0f;
        object.state = 2;
        work.first_call = 0;
        std::vector<float> angles;
        while (object.state == 2 && angles.size() < 10) {
            tick();
            angles.push_back(object.rotation_z);
        }
        EXPECT_EQ(angles, c.angles) << c.player_angle;
        EXPECT_EQ(object.state, 3);
        EXPECT_EQ(work.value_float[6], c.angles.back());
    }
}

TEST_F(SliderTest, ItSlidesAlongItsAxisTowardThePlayersSideAndStandsWhenThePlayerIsAcross) {
    struct Case {
        float player_angle;  // the axis is 90: the yaw 0 turned a quarter
        float speed;
        float heading;
    };
    // Within 85 degrees of the axis it slides along it, within 85 of its back it slides back; the
    // 10 degrees about either side of the axis (85 and 265 themselves included) it stands.
    for (const Case c : {Case{90.0f, 10.0f, 90.0f}, Case{10.0f, 10.0f, 90.0f}, Case{170.0f, 10.0f, 90.0f},
                         Case{270.0f, 10.0f, 270.0f}, Case{350.0f, 10.0f, 270.0f}, Case{0.0f, 0.0f, 33.0f},
                         Case{180.0f, 0.0f, 33.0f}, Case{5.0f, 0.0f, 33.0f}, Case{185.0f, 0.0f, 33.0f}}) {
        player_distance = 600.0f;
        player_angle = c.player_angle;
        object.rotation_y = 0.0f;
        enter(2);
        work.heading = 33.0f;
        tick();
        EXPECT_EQ(work.speed, c.speed) << c.player_angle;
        EXPECT_EQ(work.heading, c.heading) << c.player_angle;
        EXPECT_EQ(object.state, 2);
    }
}

TEST_F(SliderTest, GrownItIsLeashedToACircleOf240OnceItIs250FromHome) {
    struct Case {
        float x;
        float z;
        float x_after;
        float z_after;
    };
    sine = 0.5f;
    cosine = 0.25f;
    player_angle = 90.0f;
    for (const Case c : {Case{150.0f, 200.0f, 120.0f, 60.0f}, Case{-250.0f, 0.0f, 120.0f, 60.0f},
                         Case{149.0f, 200.0f, 149.0f, 200.0f}}) {
        player_distance = 600.0f;
        enter(2);
        object.x = c.x;
        object.z = c.z;
        tick();
        EXPECT_EQ(object.x, c.x_after) << c.x << " " << c.z;
        EXPECT_EQ(object.z, c.z_after) << c.x << " " << c.z;
    }
    // The sine's argument is the heading in the overlay's units.
    EXPECT_EQ(sine_arguments.back(), 45.0f);
}

TEST_F(SliderTest, ShrunkItWaitsTwelveTicksThenGrowsAndStaysInItsHeightBand) {
    object.scale_x = 0.5f;
    player_distance = 600.0f;
    enter(2);
    std::vector<float> scales;
    for (int t = 0; t < 16; ++t) {
        tick();
        scales.push_back(object.scale_x);
    }
    std::vector<float> want(12, 0.5f);
    want.insert(want.end(), {0.75f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(scales, want);
    EXPECT_EQ(work.counter[0], 1) << "grown";
    EXPECT_EQ(object.y, 400.0f);
    object.y = 600.0f;
    tick();
    EXPECT_EQ(object.y, 500.0f);
    object.y = 250.0f;
    tick();
    EXPECT_EQ(object.y, 300.0f);
}

TEST_F(SliderTest, ItFiresTwoShotsAtFrame39AndTurnsBeforeTheNextVolley) {
    player_distance = 400.0f;
    created = shot.address();
    ended = 1;
    animation_time = 39.0f;
    object.rotation_x = 12.0f;
    object.rotation_z = 47.75f;
    object.rotation_y = 0.0f;
    player_angle = 47.75f;
    enter(3);
    std::vector<std::size_t> fired;
    for (int t = 0; t < 8; ++t) {
        tick();
        fired.push_back(shots_fired());
    }
    EXPECT_EQ(fired, (std::vector<std::size_t>{0, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).at(0).args[0], game::section10::kShotList);
    // The muzzle's frame: the pitch about x, the body angle about z, the yaw about y.
    ASSERT_EQ(rotations.size(), 6u);
    EXPECT_EQ(rotations[0], (std::array<float, 4>{12.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rotations[1], (std::array<float, 4>{47.75f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(rotations[2], (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(shot_work.counter[8], 1);
    EXPECT_EQ(shot_work.counter[7], 47);
    EXPECT_EQ(work.first_call, 0) << "aligned: a new volley";
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{4, 1, 1, 2, 3}));
}

TEST_F(SliderTest, TheShotWaitsForTheExactFrame) {
    ended = 1;
    enter(3);
    tick();
    animation_time = 38.5f;
    tick();
    EXPECT_EQ(work.counter[0], 1);
    animation_time = 39.0f;
    tick();
    EXPECT_EQ(work.counter[0], 2);
}

TEST_F(SliderTest, BeyondFiveHundredAfterAVolleyItMovesAgain) {
    ended = 1;
    enter(3);
    tick();
    work.counter[0] = 3;
    player_distance = 500.0f;
    tick();
    EXPECT_EQ(object.state, 2);
}

TEST_F(SliderTest, DefeatedItSpinsOutAndIsRemovedOnTheTwentyFifthTick) {
    enter(10);
    object.rotation_z = 0.0f;
    for (int t = 1; t <= 24; ++t) {
        tick();
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    EXPECT_EQ(object.rotation_z, 216.0f) << "24 spins of 39, wrapped";
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

TEST_F(SliderTest, AHitOnItsChildDoesNotFlashItAndItsDefeatSendsTheChildAway) {
    work.child[0] = kChildSlot;
    child.state = 2;
    const game::section03::velm_object_work child_work{mem, kChildWork};
    child_work.first_call = 1;
    mem.set_s32(game::section03::kContactCode, 1);
    mem.set_s32(game::section03::kHitPart, 0);
    call().call_at(kContact);
    EXPECT_EQ(work.hit_flash, 0);
    mem.set_s32(game::section03::kHitPart, -1);
    call().call_at(kContact);
    EXPECT_EQ(work.hit_flash, 30);
    mem.set_s32(game::section03::kContactCode, 0);
    call().call_at(kContact);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(child.state, 10);
    EXPECT_EQ(child_work.first_call, 0);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
}

TEST_F(SliderTest, WakingItWakesItsChildAndAShrunkOneMakesASound) {
    struct Case {
        float scale;
        float size;
        std::size_t sounds;
    };
    for (const Case c : {Case{0.001f, std::bit_cast<float>(0x3DCCCCCDu), 1}, Case{1.0f, 5.0f, 0}}) {
        const std::size_t before = calls_to(fn0::velm_object_play_sound).size();
        work.child[0] = kChildSlot;
        child.state = 1;
        object.scale_x = c.scale;
        player_distance = 649.0f;
        enter(1);
        tick();
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(child.state, 2);
        EXPECT_EQ(work.hit_flash, 1);
        EXPECT_EQ(work.shadow_size, c.size);
        EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size() - before, c.sounds);
    }
}

class ChildTest : public SliderTest {
protected:
    ChildTest() {
        mem.set_f64(game::section10::kKind313Growth, 0.5);
        mem.set_f64(game::section10::kKind313Shrink, 0.25);
        mem.set_f64(game::section10::kKind313LastScale, 0.25);
    }
};

TEST_F(ChildTest, ItGrowsWhenItsParentWakesAndShrinksAwayWhenItDies) {
    object.scale_y = 0.7f;
    tick(kChild);
    EXPECT_EQ(object.scale_y, 0.0f) << "flat while its parent waits";
    mem.set_u16(game::section00::kRandomState, 100);  // draws 41 of 50
    enter(2);
    tick(kChild);
    EXPECT_EQ(object.scale_y, 0.5f);
    EXPECT_EQ(work.counter[0], 141);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{0});
    tick(kChild);
    tick(kChild);
    EXPECT_EQ(object.scale_y, 1.0f);
    EXPECT_EQ(work.counter[0], 139);
    enter(10);
    tick(kChild);
    tick(kChild);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    tick(kChild);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

using SliderDeathTest = SliderTest;

TEST_F(SliderDeathTest, AnAttackWordOutsideTheOverlaysCodeEndsTheProgramWithTheRoutinesName) {
    mem.set_u32(game::section10::kKind312AttackJumps + 8, 0x80300000);
    enter(3);
    tick();
    work.counter[0] = 2;
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick()), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s10_cave_8021E064 at 0x8021E064 for jump table at 0x8021F960");
}

}  // namespace sliding_shooter_test
