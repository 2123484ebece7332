// Kind 281, the crouching charger, through its behaviour and message routines: the roam's
// stretches, the turn, the crouch, aim and dash, the calling pause and the flattening defeat.
#include "section31_world.h"

#include "game/section31/crouching_charger.h"

#include <gtest/gtest.h>

#include <vector>

namespace crouching_charger_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kBehaviour = 0x80222458;
constexpr std::uint32_t kMessage = 0x80221764;

class ChargerTest : public Section31World {
protected:
    ChargerTest() {
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            limits.push_back(static_cast<std::int32_t>(c->r[4]));
            c->r[2] = drawn;
        });
        stand_in(fn3::velm_object_set_scale, [this](std::uint8_t* r, guest_context* c) {
            scales.push_back(GuestArgs{r, c}.float_bits(2));
        });
        answer(fn3::velm_object_turn_direction_to_player, direction);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        object.rotation_y = 0.0f;
    }
    void tick() { Section31World::tick(kBehaviour); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    // State `state` under way from its set-up, at `size`.
    void in_state(std::int32_t state, float size) {
        object.state = state;
        work.first_call = 1;
        for (int i = 0; i < 7; ++i) {
            work.counter[i] = 0;
        }
        work.value_float[5] = size;
    }
    std::size_t sounds() const { return calls_to(fn0::velm_object_play_sound).size(); }

    std::uint32_t drawn = 7;
    std::uint32_t direction = 0;
    float player_angle = 0.0f;
    std::vector<std::int32_t> limits;
    std::vector<float> scales;
};

TEST_F(ChargerTest, AHitRestoresItsSizeAndTurnsItButInAPauseTheLastHitPointFlattensIt) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        std::int32_t state_after;
        std::uint8_t first_call;
        float size;
        std::int16_t flash;
    };
    const Case cases[] = {
        {1, 1, 2, 0, 1.0f, 30}, {1, 3, 2, 0, 1.0f, 30}, {1, 4, 4, 1, 1.0f, 30},
        {0, 4, 10, 0, 0.5f, 0}, {2, 3, 3, 1, 0.5f, 5},  {3, 3, 3, 1, 0.5f, 5},
    };
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.speed = 15.0f;
        work.value_float[5] = 0.5f;
        work.hit_flash = 5;
        touch(kMessage, c.code);
        EXPECT_EQ(object.state, c.state_after) << c.code << " " << c.state;
        EXPECT_EQ(work.first_call, c.first_call) << c.code << " " << c.state;
        EXPECT_EQ(work.value_float[5], c.size) << c.code << " " << c.state;
        EXPECT_EQ(work.hit_flash, c.flash) << c.code << " " << c.state;
        EXPECT_EQ(work.speed, c.state_after == 2 ? 0.0f : 15.0f) << c.code << " " << c.state;
    }
}

TEST_F(ChargerTest, TheFirstRoamDrawsItsHeadingAndLaterOnesKeepItWhileItGrowsBack) {
    enter(kChargerRoam);
    drawn = 123;
    tick();
    EXPECT_EQ(limits, (std::vector<std::int32_t>{359}));
    EXPECT_EQ(work.heading, 123.0f);
    EXPECT_EQ(object.rotation_y, 123.0f);
    EXPECT_EQ(scales, (std::vector<float>{1.0f})) << "full size, and no more";
    enter(kChargerRoam);
    work.heading = 200.0f;
    work.value_float[5] = 0.5f;
    ticks(2);
    EXPECT_EQ(work.heading, 200.0f);
    EXPECT_EQ(object.rotation_y, 200.0f);
    EXPECT_EQ(scales.back(), 0.5f + 0.01f + 0.01f);
}

TEST_F(ChargerTest, AStretchEndsInATurnThatLeadsAwayWhenItMetAnObstacleOrContact) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
        std::int16_t lead_away;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}}) {
        in_state(kChargerRoam, 1.0f);
        work.first_call = 0;
        work.counter[0] = 1;
        ticks(9);
        EXPECT_EQ(work.speed, 0.0f);
        tick();
        EXPECT_EQ(work.speed, 15.0f);
        EXPECT_EQ(animations_started().back(), 1u);
        contact = c.contact;
        blocked = c.blocked;
        ticks(3);
        contact = 0;
        blocked = 0;
        if (c.lead_away != 0) {
            EXPECT_EQ(animations_started().back(), 0u) << "the first meeting stops its run animation";
        }
        ticks(20);
        EXPECT_EQ(object.state, kChargerRoam);
        tick();
        EXPECT_EQ(object.state, kChargerTurn) << "after 25 moving frames";
        EXPECT_EQ(work.counter[4], c.lead_away);
        EXPECT_EQ(work.speed, 0.0f);
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(ChargerTest, NearThePlayerItChargesAfterElevenMovingFramesUnlessThePauseIsDrawn) {
    struct Case {
        std::uint32_t drawn;
        std::int32_t state;
    };
    for (const Case c : {Case{7, kChargerCharge}, Case{0, kChargerPause}}) {
        in_state(kChargerRoam, 1.0f);
        work.counter[1] = 20;
        work.counter[2] = 10;
        work.speed = 15.0f;
        player_distance = 100.0f;
        drawn = c.drawn;
        tick();
        EXPECT_EQ(object.state, c.state) << c.drawn;
        EXPECT_EQ(work.speed, 0.0f);
    }
    in_state(kChargerRoam, 1.0f);
    work.counter[2] = 9;
    work.speed = 15.0f;
    drawn = 7;
    tick();
    EXPECT_EQ(object.state, kChargerRoam) << "ten moving frames are not enough";
}

TEST_F(ChargerTest, TheTurnWaitsTenFramesThenTurnsByTenUntilItFacesItsTarget) {
    struct Case {
        std::int16_t lead_away;
        float heading;
        std::uint32_t drawn;
        float target;
        int turning_frames;
    };
    const Case cases[] = {
        {0, 100.0f, 200, 200.0f, 9},  // from 100 to 190, within 10 of 200
        {1, 100.0f, 30, 220.0f, 11},  // 100 + 30 + 90; to 210
        {0, 10.0f, 355, 355.0f, 1},   // to 0, 355 degrees off: facing
    };
    for (const Case& c : cases) {
        object.state = kChargerTurn;
        work.first_call = 0;
        work.counter[4] = c.lead_away;
        work.heading = c.heading;
        drawn = c.drawn;
        ticks(9);
        EXPECT_EQ(work.value_float[4], c.target) << c.target;
        EXPECT_EQ(work.heading, c.heading) << c.target;
        for (int frame = 1; frame < c.turning_frames; ++frame) {
            tick();
            EXPECT_EQ(object.state, kChargerTurn) << c.target << " " << frame;
            EXPECT_EQ(object.rotation_y, work.heading);
        }
        tick();
        EXPECT_EQ(object.state, kChargerRoam) << c.target;
        EXPECT_EQ(work.first_call, 0) << c.target;
    }
}

TEST_F(ChargerTest, TheCrouchEndsWhenItHasShrunkExactlyToHalfAfterTenFramesAtLeast) {
    player_distance = 100.0f;
    struct Case {
        float size;
        int frames;  // the frame on which the aim starts
    };
    for (const Case c : {Case{1.0f, 51}, Case{0.5f, 10}, Case{0.55f, 10}}) {
        object.state = kChargerCharge;
        work.first_call = 0;
        work.value_float[5] = c.size;
        ticks(c.frames - 1);
        EXPECT_EQ(work.counter[5], 0) << c.size;
        tick();
        EXPECT_EQ(work.counter[5], 1) << c.size;
        EXPECT_EQ(work.value_float[5], 0.5f) << c.size;
        EXPECT_EQ(animations_started().back(), 1u);
    }
}

TEST_F(ChargerTest, ItAimsByTensAndCallsOnceItFacesThePlayerThenDashesTwentyThreeFrames) {
    in_state(kChargerCharge, 0.5f);
    work.counter[5] = 1;
    work.heading = 100.0f;
    player_distance = 100.0f;
    player_angle = 125.0f;
    direction = 1;
    tick();
    EXPECT_EQ(work.heading, 110.0f);
    EXPECT_EQ(object.rotation_y, 110.0f);
    EXPECT_EQ(work.value_float[6], 15.0f);
    EXPECT_EQ(sounds(), 0u);
    tick();
    EXPECT_EQ(work.counter[5], 2);
    EXPECT_EQ(sounds(), 1u);
    std::vector<float> speeds;
    for (int frame = 0; frame < 22; ++frame) {
        tick();
        speeds.push_back(work.speed);
    }
    std::vector<float> expected;
    for (int n = 1; n <= 22; ++n) {
        expected.push_back(n <= 15 ? 2.0f * static_cast<float>(n) : 30.0f);
    }
    EXPECT_EQ(speeds, expected);
    tick();
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[5], 0) << "the crouch starts again";
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(animations_started().back(), 0u);
    EXPECT_EQ(object.state, kChargerCharge);
}

TEST_F(ChargerTest, TheChargeTurnsAwayFromAnObstacleOrContactAndAnywhereOnceThePlayerIsGone) {
    struct Case {
        float distance;
        std::uint32_t blocked;
        std::uint32_t contact;
        std::int16_t lead_away;
    };
    for (const Case c : {Case{5000.0f, 0, 0, 0}, Case{100.0f, 1, 0, 1}, Case{100.0f, 0, 1, 1}}) {
        in_state(kChargerCharge, 0.5f);
        work.counter[5] = 2;
        work.counter[2] = 4;
        work.counter[4] = 7;
        player_distance = c.distance;
        blocked = c.blocked;
        contact = c.contact;
        tick();
        EXPECT_EQ(object.state, kChargerTurn) << c.distance;
        EXPECT_EQ(work.counter[4], c.lead_away) << c.distance;
        EXPECT_EQ(work.counter[2], 0);
        EXPECT_EQ(work.speed, 0.0f);
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(ChargerTest, ThePauseCallsOnItsFifthFrameAndRoamsOnAfterBothAnimations) {
    object.state = kChargerPause;
    work.first_call = 0;
    ticks(4);
    EXPECT_EQ(sounds(), 0u);
    tick();
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 2}));
    tick();
    ended = 1;
    tick();
    EXPECT_EQ(animations_started().back(), 3u);
    EXPECT_EQ(object.state, kChargerPause);
    tick();
    EXPECT_EQ(object.state, kChargerRoam);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[5], 0);
}

TEST_F(ChargerTest, FromFullWidthTheFlatteningLastsEighteenFrames) {
    enter(10);
    object.scale_x = 1.0f;
    work.velocity_x = 4.0f;
    ticks(17);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(work.velocity_x, 0.0f);
    tick();
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(ChargerTest, StatesWithoutARoutineDoNothing) {
    for (const std::int32_t state : {0, 5, 6, 7, 8, 9, 11, -1}) {
        object.state = state;
        work.first_call = 0;
        tick();
        EXPECT_EQ(work.first_call, 0) << state;
    }
    EXPECT_TRUE(calls.calls().empty());
}

}  // namespace crouching_charger_test
