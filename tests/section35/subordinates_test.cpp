// The kinds the creature makes and commands: risers that rise and sink, markers that bob and leap,
// spray particles, weaving shots, bursts and the remains that leave the area.
#include "game/section35/creature.h"
#include "game/section35/risers_and_markers.h"
#include "game/section35/shots_and_effects.h"
#include "section35_world.h"

#include <cstdint>
#include <numbers>
#include <vector>

namespace section35_subordinates_test {
namespace {

using namespace section35_test;
using namespace game::section35;

constexpr double kDegrees = std::numbers::pi / 180.0;

class Section35Subordinates : public Section35World {
protected:
    Section35Subordinates() {
        for (const std::uint32_t scale : {0x80221268u, 0x80221270u, 0x80221278u, 0x80221258u}) {
            set_double(scale, kDegrees);
        }
        object.state = 1;
        work.first_call = 0;
    }
    // Ticks of `behaviour` until the object's state leaves `state`; the count of ticks.
    std::uint32_t ticks_in(std::uint32_t behaviour, std::int32_t state, std::uint32_t most = 200) {
        std::uint32_t ticks = 0;
        while (object.state == state && ticks < most) {
            tick(behaviour);
            ++ticks;
        }
        return ticks;
    }
    // The sine answering 1 at 90 degrees and a quarter elsewhere; the arguments it was asked for.
    void sine_of_a_quarter() {
        stand_in(fn0::velm_sinf, [this](std::uint8_t*, guest_context* c) {
            const float x = guest_fpr_s(c, 12);
            sines_asked.push_back(x);
            guest_set_fpr_s(c, 0, x == static_cast<float>(90.0 * kDegrees) ? 1.0f : 0.25f);
        });
    }
    // The sine's arguments of the angles `from`, `from` + `step`, ... up to 90 degrees.
    static std::vector<float> swing_arguments(std::int32_t step) {
        std::vector<float> found;
        for (std::int32_t angle = step; angle <= 90; angle += step) {
            found.push_back(static_cast<float>(angle * kDegrees));
        }
        return found;
    }
    std::vector<float> sines_asked;
    std::vector<float> scales_set() const {
        std::vector<float> found;
        for (const auto& c : calls_to(fn3::velm_object_set_scale)) {
            found.push_back(std::bit_cast<float>(c.args[2]));
        }
        return found;
    }
};

TEST_F(Section35Subordinates, ARiserRisesInTenFramesToTheFloorAndIsHittableThen) {
    sine_of_a_quarter();
    object.state = kRise;
    object.y = -250.0f;
    work.contact_handling = 1;
    std::uint32_t ticks = 0;
    while (object.state == kRise && ticks < 40) {
        EXPECT_EQ(work.contact_handling, 1) << ticks;
        tick(fn::velm_s35_riser_update);
        if (object.state == kRise) {
            EXPECT_EQ(object.y, 250.0f * 0.25f - 250.0f) << ticks;
        }
        ++ticks;
    }
    EXPECT_EQ(ticks, 10u);
    EXPECT_EQ(sines_asked, swing_arguments(9));
    EXPECT_EQ(object.y, 0.0f);
    EXPECT_EQ(work.contact_handling, 0);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{238});
}

TEST_F(Section35Subordinates, ARiserSinksInEighteenFramesImmuneWhateverItsHeight) {
    sine_of_a_quarter();
    for (const float from : {0.0f, 37.5f}) {
        sines_asked.clear();
        object.state = kSink;
        work.first_call = 0;
        object.y = from;
        work.contact_handling = 0;
        tick(fn::velm_s35_riser_update);
        EXPECT_EQ(work.contact_handling, 1);
        EXPECT_EQ(object.y, -250.0f * 0.25f);
        EXPECT_EQ(ticks_in(fn::velm_s35_riser_update, kSink) + 1, 18u);
        EXPECT_EQ(sines_asked, swing_arguments(5));
        EXPECT_EQ(object.y, -250.0f);
    }
}

TEST_F(Section35Subordinates, ARestingOrBeatenRiser) {
    object.state = kRest;
    object.y = -250.0f;
    tick(fn::velm_s35_riser_update);
    EXPECT_EQ(object.y, -250.0f);
    EXPECT_EQ(destroyed(), 0u);
    object.state = 10;
    tick(fn::velm_s35_riser_update);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section35Subordinates, AMarkersBobLastsAsManyFramesAsItsAmplitude) {
    for (const std::int32_t draw : {0, 2, 4}) {
        object.state = kBob;
        work.first_call = 0;
        object.y = -50.0f;
        draws = {0, draw};
        const std::uint32_t amplitude = static_cast<std::uint32_t>(10 * draw + 50);
        EXPECT_EQ(ticks_in(fn::velm_s35_marker_update, kBob), amplitude) << draw;
        EXPECT_EQ(object.y, -50.0f);
        EXPECT_EQ(object.state, kRest);
    }
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{2, 5, 2, 5, 2, 5}));
}

TEST_F(Section35Subordinates, AMarkerSentLeapingShrinksBelowTheFloorAndIsDestroyed) {
    set_double(0x80221280, 0.25);
    object.state = kLeapAway;
    object.y = -190.0f;
    tick(fn::velm_s35_marker_update);
    EXPECT_EQ(work.velocity_y, 22.0f);
    EXPECT_TRUE(scales_set().empty());
    object.y = -201.0f;
    for (std::uint32_t i = 0; i < 4; ++i) {
        tick(fn::velm_s35_marker_update);
    }
    EXPECT_EQ(scales_set(), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section35Subordinates, ASprayParticleFliesStraightFiveFramesThenSteers) {
    object.rotation_y = 50.0f;
    object.y = 100.0f;
    object.x = 0.0f;
    object.z = 0.0f;
    draws = {3, 1};
    for (std::uint32_t frame = 1; frame <= 5; ++frame) {
        tick(fn::velm_s35_spray_update);
        EXPECT_EQ(work.heading, 50.0f) << frame;
        EXPECT_EQ(work.pitch, 20.0f) << frame;
    }
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{-8, 4}));
    EXPECT_EQ(work.counter[1], 80);
    EXPECT_EQ(work.counter[2], 10);
    tick(fn::velm_s35_spray_update);
    EXPECT_EQ(work.heading, 54.0f);
    EXPECT_EQ(work.pitch, 18.0f);
    EXPECT_EQ(object.rotation_y, 54.0f);
    EXPECT_EQ(object.rotation_z, 180.0f);
    EXPECT_TRUE(scales_set().empty());
}

TEST_F(Section35Subordinates, ASprayParticleShrinksOnlyOutsideTheSquare) {
    set_double(0x80221250, 0.125);
    struct Case {
        float x;
        float z;
        bool shrinks;
    };
    const Case cases[] = {{399.0f, 0.0f, false},
                          {-400.0f, 400.0f, false},
                          {401.0f, 0.0f, true},
                          {0.0f, -400.5f, true},
                          {-500.0f, 10.0f, true}};
    for (const Case& c : cases) {
        forget_calls();
        work.first_call = 1;
        work.counter[0] = 0;
        work.value_float[4] = 1.0f;
        object.state = 1;
        object.x = c.x;
        object.z = c.z;
        object.y = 50.0f;
        tick(fn::velm_s35_spray_update);
        EXPECT_EQ(scales_set(), c.shrinks ? std::vector<float>{0.875f} : std::vector<float>{}) << c.x << " " << c.z;
    }
    // At the end limit, or down on the floor, the particle ends.
    work.value_float[4] = 0.25f;
    object.x = 450.0f;
    tick(fn::velm_s35_spray_update);
    EXPECT_EQ(object.state, 10);
    object.state = 1;
    object.x = 0.0f;
    object.y = 0.0f;
    tick(fn::velm_s35_spray_update);
    EXPECT_EQ(object.state, 10);
    tick(fn::velm_s35_spray_update);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section35Subordinates, TheTwoShotsOfAVolleyWeaveInMirrorImage) {
    struct Case {
        std::int16_t side;
        std::vector<std::int16_t> phases;
    };
    const Case cases[] = {{0, {5, 340, 315, 290}}, {1, {355, 20, 45, 70}}};
    for (const Case& c : cases) {
        object.state = 1;
        work.first_call = 0;
        object.y = 300.0f;
        work.counter[kShotSideCounter] = c.side;
        std::vector<std::int16_t> phases;
        for (std::uint32_t i = 0; i < c.phases.size(); ++i) {
            tick(fn::velm_s35_shot_update);
            phases.push_back(work.counter[0]);
        }
        EXPECT_EQ(phases, c.phases) << c.side;
        EXPECT_EQ(work.counter[1], c.side == 0 ? -25 : 25);
    }
}

TEST_F(Section35Subordinates, AWeavingShotEndsWhenBlockedOrLow) {
    struct Case {
        std::uint32_t blocked;
        float y;
        std::int32_t state;
    };
    for (const Case c : {Case{0, 10.5f, 1}, Case{1, 200.0f, 10}, Case{0, 10.0f, 10}}) {
        object.state = 1;
        work.first_call = 1;
        blocked = c.blocked;
        object.y = c.y;
        tick(fn::velm_s35_shot_update);
        EXPECT_EQ(object.state, c.state) << c.blocked << " " << c.y;
    }
}

TEST_F(Section35Subordinates, TheParticleEndsOnTheTouchAndTheShotDoesNot) {
    struct Case {
        std::uint32_t routine;
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
    };
    const Case cases[] = {{0x8021D6D8, 1, 1, 30}, {0x8021D6D8, 0, 10, 0}, {0x8021D6D8, 3, 10, 0},
                          {0x8021DB30, 1, 1, 30}, {0x8021DB30, 0, 10, 0}, {0x8021DB30, 3, 1, 4},
                          {0x8021DB30, 2, 1, 4}};
    for (const Case& c : cases) {
        object.state = 1;
        work.hit_flash = 4;
        touch(c.routine, c.code);
        EXPECT_EQ(object.state, c.state) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.hit_flash, c.flash) << std::hex << c.routine << " " << c.code;
    }
}

TEST_F(Section35Subordinates, ABurstPlaysTheAnimationOfItsSideUntilItEnds) {
    for (const float x : {-250.0f, 0.0f, 250.0f}) {
        forget_calls();
        work.first_call = 0;
        object.x = x;
        ended = 0;
        tick(fn::velm_s35_burst_update);
        EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{x > 0.0f ? 1u : 0u});
        EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
        EXPECT_EQ(destroyed(), 0u);
        ended = 1;
        tick(fn::velm_s35_burst_update);
        EXPECT_EQ(destroyed(), 1u);
    }
}

TEST_F(Section35Subordinates, TheRemainsAskForTheNextAreaOnlyWhileThePartyLives) {
    set_double(0x80221288, 0.5);
    set_double(0x80221290, 0.1);
    set_double(0x80221298, 0.2);
    for (const std::uint32_t alive : {1u, 0u}) {
        forget_calls();
        party_alive = alive;
        work.first_call = 0;
        animation_time = 0.0f;
        tick(fn::velm_s35_remains_update);
        EXPECT_EQ(object.scale_x, 5.0f);
        EXPECT_EQ(work.value_float[4], 0.6f);
        animation_time = 179.5f;
        tick(fn::velm_s35_remains_update);
        EXPECT_EQ(object.scale_x, 5.0f) << "nothing shrinks before frame 180";
        animation_time = 180.0f;
        tick(fn::velm_s35_remains_update);
        EXPECT_EQ(object.scale_x, 4.5f);
        EXPECT_EQ(object.scale_y, 4.5f);
        EXPECT_EQ(object.scale_z, 4.5f);
        EXPECT_TRUE(scales_set().empty());
        object.scale_x = 1.25f;
        tick(fn::velm_s35_remains_update);
        EXPECT_EQ(object.scale_x, 0.75f);
        EXPECT_EQ(scales_set(), std::vector<float>{static_cast<float>(0.6f - 0.1)});
        work.value_float[4] = 0.25f;
        tick(fn::velm_s35_remains_update);
        EXPECT_EQ(object.scale_x, 0.75f) << "the model stops shrinking at 1.0";
        EXPECT_EQ(destroyed(), 1u);
        const auto requests = calls_to(fn3::velm_world_request_area_number);
        ASSERT_EQ(requests.size(), alive);
        if (alive != 0) {
            EXPECT_EQ(requests[0].args[0], 371u);
            EXPECT_EQ(requests[0].args[1], 1u);
        }
    }
}

TEST_F(Section35Subordinates, TheMarkerSpawnPlacesItsGroupWithoutAnEventFlag) {
    mem.set_s16(game::section03::kSpawnContext + 2, -400);
    mem.set_s16(game::section03::kSpawnContext + 4, 0);
    mem.set_s16(game::section03::kSpawnContext + 6, 25);
    mem.set_s16(game::section03::kSpawnContext + 8, 270);
    call().call_at(fn::velm_s35_marker_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kMarkerList);
    EXPECT_EQ(groups[0].x, -400.0f);
    EXPECT_EQ(groups[0].z, 25.0f);
    EXPECT_EQ(groups[0].yaw, 270.0f);
}

}  // namespace
}  // namespace section35_subordinates_test
