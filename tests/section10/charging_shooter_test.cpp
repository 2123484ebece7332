// Kind 314, the charging shooter, and kind 315, the cave shot, run tick by tick through their
// behaviour routines.
#include "cave_world.h"
#include "game/section10/cave_shots.h"

namespace charging_shooter_test {

using cave_world::CaveTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kCharger = 0x8021F39C;
constexpr std::uint32_t kShot = 0x8021F804;

class ChargerTest : public CaveTest {
protected:
    ChargerTest() {
        mem.set_f64(game::section10::kKind314Growth, 0.25);
        mem.set_f64(game::section10::kKind314SizeGrowth, 1.0);
        object.scale_x = 1.0f;
        ground = 70.0f;
    }
    void tick() { CaveTest::tick(kCharger); }
    using CaveTest::tick;
};

TEST_F(ChargerTest, ShrunkItGrowsSpinning20ATickBeforeItAims) {
    object.scale_x = 0.5f;
    player_distance = 700.0f;
    enter(2);
    work.heading = 350.0f;
    tick();
    EXPECT_EQ(work.heading, 10.0f);
    EXPECT_EQ(object.scale_x, 0.75f);
    EXPECT_EQ(object.scale_z, 0.75f);
    tick();
    tick();
    EXPECT_EQ(work.counter[0], 1) << "aiming once full size";
    EXPECT_EQ(object.y, 70.0f) << "kept on the floor";
}

TEST_F(ChargerTest, AimedItChargesAt35For15TicksThenAimsAgain) {
    player_distance = 700.0f;
    turned = 40.0f;
    player_angle = 45.0f;
    enter(2);
    tick();
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.speed, 35.0f);
    EXPECT_EQ(object.rotation_y, 40.0f);
    int charged = 0;
    while (work.counter[0] == 2 && charged < 30) {
        tick();
        ++charged;
    }
    EXPECT_EQ(charged, 15);
    // Not aimed: within 10 degrees is aimed, 11 is not.
    player_angle = 51.0f;
    tick();
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[0], 1);
}

TEST_F(ChargerTest, AKnockBackKeepsTheStepAndEndsInAimingWhenItsSpeedIsSpent) {
    player_distance = 700.0f;
    turned = 40.0f;
    player_angle = 45.0f;
    enter(2);
    tick();
    object.rotation_y = 40.0f;
    contact = 1;
    reversed = 220.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(object.rotation_y, 40.0f) << "knocked back it keeps its yaw";
    EXPECT_EQ(work.counter[0], 2);
    for (int t = 0; t < 9; ++t) {
        tick();
    }
    EXPECT_EQ(work.counter[1], 1);
    tick();
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(work.heading, 40.0f);
}

TEST_F(ChargerTest, AimingItAttacksWithin600AndWaitsAgainBeyond800) {
    struct Case {
        float distance;
        std::int32_t state;
    };
    for (const Case c : {Case{599.0f, 3}, Case{800.0f, 1}, Case{700.0f, 2}}) {
        player_distance = 700.0f;
        enter(2);
        tick();
        work.counter[0] = 1;
        player_distance = c.distance;
        tick();
        EXPECT_EQ(object.state, c.state) << c.distance;
    }
}

TEST_F(ChargerTest, ItsVolleyIsTwoShotsAtFrame39FromItsYaw) {
    player_distance = 500.0f;
    created = shot.address();
    ended = 1;
    animation_time = 39.0f;
    turned = 30.0f;
    player_angle = 30.0f;
    enter(3);
    std::vector<std::size_t> fired;
    for (int t = 0; t < 8; ++t) {
        tick();
        fired.push_back(shots_fired());
    }
    // Aim, hold, shot, back to the hold, hold, shot, end of the volley, and the next volley's start.
    EXPECT_EQ(fired, (std::vector<std::size_t>{0, 0, 1, 1, 1, 2, 2, 2}));
    ASSERT_EQ(rotations.size(), 2u);
    EXPECT_EQ(rotations[0], (std::array<float, 4>{30.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(shot_work.counter[8], 0) << "a kind-314 shot does not home";
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(object.state, 3);
}

TEST_F(ChargerTest, DefeatedItSpinsItsYawOutOver25Ticks) {
    enter(10);
    object.rotation_y = 350.0f;
    for (int t = 1; t <= 24; ++t) {
        tick();
    }
    EXPECT_EQ(object.rotation_y, 206.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    EXPECT_EQ(object.y, 0.0f) << "no floor step while defeated";
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

class ShotTest : public CaveTest {
protected:
    ShotTest() { mem.set_f64(game::section10::kShotLaunchFactor, 0.5); }
    void tick() { CaveTest::tick(kShot); }
    using CaveTest::tick;
    float homed = 77.0f;
};

TEST_F(ShotTest, AKind314ShotKeepsItsYawAndLeavesWithin20DegreesOfLevel) {
    struct Case {
        float toward;
        float pitch;
    };
    for (const Case c :
         {Case{10.0f, 10.0f}, Case{40.0f, 20.0f}, Case{179.0f, 20.0f}, Case{180.0f, 340.0f}, Case{350.0f, 350.0f}}) {
        enter(1);
        object.rotation_y = 123.0f;
        player_pitch = c.toward;
        tick();
        EXPECT_EQ(work.pitch, c.pitch) << c.toward;
        EXPECT_EQ(object.rotation_x, c.pitch);
        EXPECT_EQ(work.heading, 123.0f);
        EXPECT_EQ(work.speed, 30.0f);
        tick();
        EXPECT_EQ(work.pitch, c.pitch) << "never turns";
    }
}

TEST_F(ShotTest, AKind312ShotLeavesAlongItsShootersBodyAngleAndHomesItsPitch) {
    struct Case {
        std::int16_t body;
        float pitch;
    };
    // The body angle folded (181 and over from 360), halved and truncated, from 45.
    for (const Case c : {Case{30, 30.0f}, Case{180, 315.0f}, Case{181, 316.0f}, Case{300, 15.0f}}) {
        enter(1);
        work.counter[8] = 1;
        work.counter[7] = c.body;
        answer_float(fn3::velm_object_turn_pitch_toward_player, homed);
        tick();
        EXPECT_EQ(work.heading, static_cast<float>(c.body)) << c.body;
        EXPECT_EQ(object.rotation_x, c.pitch) << c.body;
        EXPECT_EQ(work.pitch, 77.0f) << "homed in the same tick";
    }
}

TEST_F(ShotTest, AnyContactWallOrFloorEndsItOnTheNextTick) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
        std::uint32_t floor;
    };
    for (const Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}, Case{0, 0, 0}}) {
        enter(1);
        contact = c.contact;
        blocked = c.blocked;
        stand_in(fn3::velm_object_probe_next_position,
                 [f = c.floor](std::uint8_t*, guest_context* ctx) { ctx->r[2] = f; });
        tick();
        const bool ends = c.contact + c.blocked + c.floor != 0;
        EXPECT_EQ(object.state, ends ? 10 : 1);
        if (ends) {
            const std::size_t before = calls_to(fn3::velm_object_destroy_with_drop).size();
            tick();
            EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), before + 1);
        }
    }
}

}  // namespace charging_shooter_test
