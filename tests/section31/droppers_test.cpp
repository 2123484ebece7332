// Kinds 269 and 270, the hovering droppers, through their behaviour routines: the hover, the drop
// and ground attack, the jump back and the rocking defeat.
#include "section31_world.h"

#include "game/section03/object_motion.h"
#include "game/section31/droppers.h"
#include "game/section31/hook_sites.h"

#include <gtest/gtest.h>

#include <vector>

namespace droppers_test {

using namespace section31_test;
using stage_overlay_test::g_world_equation_sites;
using namespace game::section31;

constexpr std::uint32_t kKind269 = 0x80220358;
constexpr std::uint32_t kKind270 = 0x80220BAC;
constexpr std::uint32_t kKind271 = 0x8022164C;

class DroppersTest : public Section31World {
protected:
    DroppersTest() {
        mem.set_f64(kCirclingSpeedFactor, 0.125);
        answer(fn3::velm_object_fall_and_land, landed);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), 3.0f);
            mem.set_f32(args.u32(2), 55.5f);
            c->r[2] = over_second;
        });
        object.x = 0.0f;
        object.y = 600.0f;
    }
    // The ground attack under way in `phase`.
    void attacking(std::int16_t phase) {
        object.state = kDropperAttack;
        work.first_call = 1;
        work.counter[0] = phase;
        work.counter[1] = 0;
        work.counter[2] = 0;
    }
    void ticks(std::uint32_t behaviour, int n) {
        for (int i = 0; i < n; ++i) {
            tick(behaviour);
        }
    }

    std::uint32_t landed = 0;
    std::uint32_t over_second = 0;
    float player_angle = 0.0f;
};

TEST_F(DroppersTest, BothHoverFacingThePlayerWithABobThatStartsDownward) {
    for (const std::uint32_t behaviour : {kKind269, kKind270}) {
        enter(kDropperHover);
        object.rotation_y = 33.0f;
        work.pitch = 77.0f;
        work.speed = 4.0f;
        work.vertical_speed = 1.5f;
        turned = 50.0f;
        tick(behaviour);
        EXPECT_EQ(work.speed, 0.0f) << behaviour;
        EXPECT_EQ(work.vertical_speed, 5.0f) << behaviour;
        EXPECT_EQ(work.pitch, 10.0f) << behaviour;
        EXPECT_EQ(work.heading, 50.0f) << behaviour;
        EXPECT_EQ(object.rotation_y, 50.0f) << behaviour;
        turned = 60.0f;
        tick(behaviour);
        EXPECT_EQ(work.pitch, 20.0f) << behaviour;
        EXPECT_EQ(object.rotation_y, 60.0f) << behaviour;
        EXPECT_EQ(object.state, kDropperHover) << behaviour;
        player_distance = 699.0f;
        tick(behaviour);
        EXPECT_EQ(object.state, kDropperAttack) << behaviour;
        EXPECT_EQ(work.first_call, 0) << behaviour;
        player_distance = 5000.0f;
    }
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kHopperBobSite, site::kHopperBobSite, site::kHopperBobSite,
                                          site::kCirclerBobSite, site::kCirclerBobSite, site::kCirclerBobSite}));
}

TEST_F(DroppersTest, Kind270IsLiftedAboveTheGroundOnlyOnItsFirstCall) {
    struct Case {
        std::uint8_t first_call;
        std::uint32_t over_second;
        float y;
    };
    for (const Case c : {Case{0, 1, 315.5f}, Case{0, 0, 263.0f}, Case{1, 1, 600.0f}}) {
        object.state = kDropperHover;
        work.first_call = c.first_call;
        over_second = c.over_second;
        object.y = 600.0f;
        work.pitch = 77.0f;
        tick(kKind270);
        EXPECT_EQ(object.y, c.y) << int{c.first_call} << " " << c.over_second;
        EXPECT_EQ(work.first_call, 2);
        EXPECT_EQ(work.pitch, 10.0f) << "the second step of the set-up runs in either case";
    }
}

TEST_F(DroppersTest, TheDropEndsOnLandingAndTheGroundAttackKeeps80AboveTheGround) {
    for (const std::uint32_t behaviour : {kKind269, kKind270}) {
        enter(kDropperAttack);
        object.y = 600.0f;
        player_distance = 100.0f;
        ground = 12.5f;
        turned = 45.0f;
        tick(behaviour);
        EXPECT_EQ(work.counter[0], 0) << behaviour;
        EXPECT_EQ(work.velocity_y, 0.0f) << behaviour;
        EXPECT_EQ(work.gravity, 2.0f) << behaviour;
        EXPECT_EQ(object.y, 600.0f) << behaviour;
        landed = 1;
        tick(behaviour);
        EXPECT_EQ(work.counter[0], 1) << behaviour;
        EXPECT_EQ(object.y, 92.5f) << behaviour;
        landed = 0;
    }
}

TEST_F(DroppersTest, Kind269RunsAtThePlayerSwingingThirtyToEitherSide) {
    attacking(1);
    player_distance = 100.0f;
    player_angle = 100.0f;
    std::vector<float> headings;
    for (int frame = 0; frame < 23; ++frame) {
        tick(kKind269);
        EXPECT_EQ(object.rotation_y, work.heading);
        headings.push_back(work.heading);
    }
    std::vector<float> expected(10, 130.0f);
    expected.insert(expected.end(), 11, 70.0f);
    expected.insert(expected.end(), 2, 130.0f);
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(work.speed, 21.0f);
}

TEST_F(DroppersTest, Kind269TurnedAwayNeitherZigzagsNorTurnsItsModelUntilTheTenthFrame) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        attacking(1);
        player_distance = 100.0f;
        player_angle = 100.0f;
        object.rotation_y = 5.0f;
        work.counter[2] = 3;
        reversed = 200.0f;
        bounced = 210.0f;
        contact = c.contact;
        blocked = c.blocked;
        tick(kKind269);
        contact = 0;
        blocked = 0;
        const float away = c.contact != 0 ? 200.0f : 210.0f;
        EXPECT_EQ(work.heading, away);
        EXPECT_EQ(work.counter[1], 1);
        for (int frame = 1; frame < 10; ++frame) {
            tick(kKind269);
            EXPECT_EQ(work.heading, away) << frame;
            EXPECT_EQ(object.rotation_y, 5.0f) << frame;
        }
        EXPECT_EQ(work.counter[1], 10);
        EXPECT_EQ(work.counter[2], 4) << "only the contact's own frame stepped the zigzag";
        tick(kKind269);
        EXPECT_EQ(work.counter[1], 0);
        EXPECT_EQ(work.heading, 5.0f) << "back to the model's yaw";
        tick(kKind269);
        EXPECT_EQ(work.counter[2], 5);
    }
}

TEST_F(DroppersTest, TheObstacleTestLooksAlongTheGroundAndLeavesTheFallAsItWas) {
    for (const std::uint32_t behaviour : {kKind269, kKind270}) {
        attacking(0);
        work.velocity_y = -3.5f;
        blocked = 1;
        bounced = 210.0f;
        tick(behaviour);
        EXPECT_EQ(work.velocity_y, -3.5f) << behaviour;
        EXPECT_EQ(work.heading, 210.0f) << behaviour;
        blocked = 0;
    }
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading).size(), 3u) << "kind 270 moves again";
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78).size(), 3u);
}

TEST_F(DroppersTest, WithThePlayerGoneBothJumpBackAndHoverAgainOnceTheJumpTurnsDown) {
    struct Case {
        std::uint32_t behaviour;
        std::uint8_t first_call;  // kind 270 skips its lift
    };
    for (const Case c : {Case{kKind269, 0}, Case{kKind270, 1}}) {
        attacking(1);
        player_distance = 5000.0f;
        work.speed = 9.0f;
        tick(c.behaviour);
        EXPECT_EQ(work.counter[0], 2) << c.behaviour;
        EXPECT_EQ(work.velocity_y, 26.0f) << c.behaviour;
        EXPECT_EQ(work.gravity, 2.0f) << c.behaviour;
        EXPECT_EQ(work.speed, 0.0f) << c.behaviour;
        EXPECT_EQ(animations_started().back(), 1u) << c.behaviour;
        landed = 1;
        work.velocity_y = 0.5f;
        tick(c.behaviour);
        EXPECT_EQ(object.state, kDropperAttack) << "landing is not what ends the jump";
        work.velocity_y = 0.0f;
        tick(c.behaviour);
        EXPECT_EQ(object.state, kDropperHover) << c.behaviour;
        EXPECT_EQ(work.first_call, c.first_call) << c.behaviour;
        landed = 0;
    }
}

TEST_F(DroppersTest, Kind270SpinsUpWhileDroppingAndDownWhileJumpingBack) {
    enter(kDropperAttack);
    object.rotation_y = 0.0f;
    std::vector<std::int16_t> spins;
    for (int frame = 0; frame < 11; ++frame) {
        tick(kKind270);
        spins.push_back(work.counter[1]);
    }
    EXPECT_EQ(spins, (std::vector<std::int16_t>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 40}));
    EXPECT_EQ(object.rotation_y, 260.0f) << "4 + 8 + ... + 40 + 40";
    landed = 1;
    tick(kKind270);
    landed = 0;
    player_distance = 100.0f;
    ticks(kKind270, 3);
    EXPECT_EQ(work.counter[1], 40) << "circling keeps the rate";
    player_distance = 5000.0f;
    tick(kKind270);
    work.velocity_y = 20.0f;
    ticks(kKind270, 3);
    EXPECT_EQ(work.counter[1], 34);
}

TEST_F(DroppersTest, Kind270CirclesFastestHeadingAtThePlayerAndStillWithThePlayerBehind) {
    struct Case {
        float heading;
        float player;
        float turned;  // the heading turned by 15
        float speed;   // (180 - the angle between) x 0.125
    };
    const Case cases[] = {
        {0.0f, 15.0f, 15.0f, 22.5f},   {0.0f, 195.0f, 15.0f, 0.0f},     {350.0f, 5.0f, 5.0f, 22.5f},
        {0.0f, 105.0f, 15.0f, 11.25f}, {100.0f, 25.0f, 115.0f, 11.25f}, {30.0f, 0.0f, 45.0f, 16.875f},
    };
    for (const Case& c : cases) {
        attacking(1);
        player_distance = 100.0f;
        work.heading = c.heading;
        work.speed = 9.0f;
        player_angle = c.player;
        tick(kKind270);
        EXPECT_EQ(work.heading, c.turned) << c.heading << " " << c.player;
        EXPECT_EQ(work.speed, c.speed) << c.heading << " " << c.player;
    }
}

TEST_F(DroppersTest, BothDefeatsRockAndEndOnTheirSixteenthFrameAt24Degrees) {
    struct Case {
        std::uint32_t behaviour;
        float heading;  // kind 270 heads away from the contact
        std::uint32_t rock_site;
    };
    for (const Case c : {Case{kKind269, 7.0f, site::kHopperRockSite}, Case{kKind270, 303.0f, site::kCirclerRockSite}}) {
        g_world_equation_sites.clear();
        const std::size_t before = destroyed();
        enter(10);
        work.heading = 7.0f;
        work.contact_direction = 123.0f;
        work.velocity_x = 1.0f;
        work.velocity_y = 2.0f;
        work.velocity_z = 3.0f;
        object.rotation_z = 0.0f;
        std::vector<float> rotations;
        for (int frame = 0; frame < 15; ++frame) {
            tick(c.behaviour);
            rotations.push_back(object.rotation_z);
        }
        EXPECT_EQ(rotations, (std::vector<float>{12, 24, 36, 48, 36, 24, 12, 0, 348, 336, 324, 336, 348, 0, 12}));
        EXPECT_EQ(destroyed(), before) << c.behaviour;
        tick(c.behaviour);
        EXPECT_EQ(object.rotation_z, 24.0f) << c.behaviour;
        EXPECT_EQ(destroyed(), before + 1) << c.behaviour;
        EXPECT_EQ(object.rotation_y, 123.0f) << c.behaviour;
        EXPECT_EQ(work.heading, c.heading) << c.behaviour;
        EXPECT_EQ(work.velocity_x, 0.0f);
        EXPECT_EQ(work.velocity_y, 0.0f);
        EXPECT_EQ(work.velocity_z, 0.0f);
        EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(16, c.rock_site)) << c.behaviour;
    }
}

// Kind 271 shares the three states' dispatch.
TEST_F(DroppersTest, AStateOutsideTheirThreeDoesNothing) {
    for (const std::uint32_t behaviour : {kKind269, kKind270, kKind271}) {
        for (const std::int32_t state : {0, 3, 9, 11}) {
            object.state = state;
            work.first_call = 0;
            tick(behaviour);
            EXPECT_EQ(work.first_call, 0) << behaviour << " " << state;
        }
    }
    EXPECT_TRUE(calls.calls().empty());
}

}  // namespace droppers_test
