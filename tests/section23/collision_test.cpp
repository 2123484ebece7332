// The collision pass on planted throws and targets: which pairs touch (four probes ahead of the
// throw, spaced by its scale, within 90), and what a touch does by the pair's kinds and the
// target's passed-line flag.
#include "game/section23/collision.h"

#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace collision_test {

using namespace game::section23;
namespace s0 = game::section00;

// The records beside the objects.
constexpr std::uint32_t throw_record(std::uint32_t slot) { return 0x801C8F00 + 8 * slot; }
constexpr std::uint32_t target_record(std::uint32_t slot) { return 0x801C8F40 + 12 * slot; }

struct Throw {
    std::uint32_t slot;
    float x, z, scale;
    std::int32_t kind;
};
struct Target {
    std::uint32_t slot;
    float x, z;
    std::int32_t kind;
    std::int32_t passed;
};

class Collision : public section23_test::Section23Test {
protected:
    Collision() { mem.set_s32(kHitCount, 7); }
    void plant(const Throw& t) const {
        const s0::objects::velm_object_record object{mem, s0::objects::record(t.slot)};
        object.state = 1;
        mem.set_f32(object.address() + 0x9C, t.x);
        mem.set_f32(object.address() + 0xA0, -333.0f);  // height, not looked at
        mem.set_f32(object.address() + 0xA4, t.z);
        object.scale_x = t.scale;
        object.scale_y = 5.0f;  // the other axes do not set the reach
        object.scale_z = 6.0f;
        mem.set_s32(throw_record(t.slot), t.kind);
        mem.set_s32(throw_record(t.slot) + 4, 0);
    }
    void plant(const Target& g) const {
        const s0::objects::velm_object_record object{mem, s0::objects::record(g.slot)};
        object.state = 1;
        mem.set_f32(object.address() + 0x9C, g.x);
        mem.set_f32(object.address() + 0xA0, 444.0f);
        mem.set_f32(object.address() + 0xA4, g.z);
        mem.set_s32(target_record(g.slot), g.kind);
        mem.set_s32(target_record(g.slot) + 4, g.passed);
        mem.set_s32(target_record(g.slot) + 8, 0);
    }
    std::int32_t throw_hit(std::uint32_t slot) const { return mem.s32(throw_record(slot) + 4); }
    std::int32_t passed(std::uint32_t slot) const { return mem.s32(target_record(slot) + 4); }
    std::int32_t target_hit(std::uint32_t slot) const { return mem.s32(target_record(slot) + 8); }
    void pass() { call(velm_s23_collision_pass); }
};

struct ReachCase {
    const char* name;
    float scale;
    float target_x;  // the throw stands at x 100, z 20
    float target_z;
    bool touches;
};

// Scale 1 puts the probes at x 140, 180, 220 and 260; scale 1.25 at 150, 200, 250 and 300; scale 0
// all four at the throw's own x.
const ReachCase kReachCases[] = {
    {"FirstProbe", 1.0f, 140.0f, 109.5f, true},
    {"LastProbe", 1.0f, 349.5f, 20.0f, true},
    {"PastTheLastProbe", 1.0f, 350.5f, 20.0f, false},
    {"ExactlyNinetyFromTheLastProbe", 1.0f, 350.0f, 20.0f, false},
    {"ExactlyNinetyFromEveryProbe", 0.0f, 100.0f, 110.0f, false},
    {"JustInsideOfEveryProbe", 0.0f, 100.0f, 109.75f, true},
    {"BehindTheThrow", 1.0f, 49.5f, 20.0f, false},
    {"GrownScaleReachesFurther", 1.25f, 380.0f, 20.0f, true},
    {"UngrownScaleFallsShort", 1.0f, 380.0f, 20.0f, false},
};

class Reach : public Collision, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, DecidesTheTouch) {
    const ReachCase& c = GetParam();
    plant(Throw{12, 100.0f, 20.0f, c.scale, 1});
    plant(Target{41, c.target_x, c.target_z, 1, 1});
    pass();
    EXPECT_EQ(target_hit(41), c.touches ? 1 : 0);
    EXPECT_EQ(passed(41), c.touches ? 0 : 1);
    EXPECT_EQ(mem.s32(kHitCount), c.touches ? 8 : 7);
    EXPECT_EQ(throw_hit(12), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST_F(Collision, AnotherKindBurstsTheThrowAndSparesTheTarget) {
    plant(Throw{15, 0.0f, 0.0f, 1.0f, 2});
    plant(Target{33, 60.0f, 10.0f, 0, 1});
    pass();
    EXPECT_EQ(throw_hit(15), 1);
    EXPECT_EQ(target_hit(33), 0);
    EXPECT_EQ(passed(33), 1);
    EXPECT_EQ(mem.s32(kHitCount), 7);
}

TEST_F(Collision, OwnKindBeforeItsLineIsLeftAlone) {
    for (const std::int32_t flag : {0, 2}) {
        plant(Throw{10, 0.0f, 0.0f, 1.0f, 1});
        plant(Target{30, 60.0f, 10.0f, 1, flag});
        pass();
        EXPECT_EQ(target_hit(30), 0) << flag;
        EXPECT_EQ(passed(30), flag);
        EXPECT_EQ(throw_hit(10), 0);
        EXPECT_EQ(mem.s32(kHitCount), 7);
    }
}

// One throw goes through both targets of its kind in reach and still bursts on the third.
TEST_F(Collision, OneThrowHitsEveryTargetItTouches) {
    plant(Throw{19, 0.0f, 0.0f, 1.0f, 2});
    plant(Target{30, 60.0f, 10.0f, 2, 1});
    plant(Target{45, 150.0f, -20.0f, 0, 1});
    plant(Target{59, 120.0f, 30.0f, 2, 1});
    plant(Target{50, 700.0f, 0.0f, 2, 1});  // out of reach
    pass();
    EXPECT_EQ(target_hit(30), 1);
    EXPECT_EQ(target_hit(59), 1);
    EXPECT_EQ(target_hit(45), 0);
    EXPECT_EQ(target_hit(50), 0);
    EXPECT_EQ(passed(50), 1);
    EXPECT_EQ(throw_hit(19), 1);
    EXPECT_EQ(mem.s32(kHitCount), 9);
}

// Two throws on one target: the first hit clears the passed-line flag, so the second finds it
// spent; a throw of another kind in the same pass still bursts on it.
TEST_F(Collision, ATargetIsHitOnce) {
    plant(Throw{11, 0.0f, 0.0f, 1.0f, 0});
    plant(Throw{13, 10.0f, 5.0f, 1.0f, 0});
    plant(Throw{14, 20.0f, -5.0f, 1.0f, 1});
    plant(Target{36, 80.0f, 0.0f, 0, 1});
    pass();
    EXPECT_EQ(target_hit(36), 1);
    EXPECT_EQ(mem.s32(kHitCount), 8);
    EXPECT_EQ(throw_hit(11), 0);
    EXPECT_EQ(throw_hit(13), 0);
    EXPECT_EQ(throw_hit(14), 1);
}

TEST_F(Collision, FreeSlotsTakeNoPart) {
    plant(Throw{16, 0.0f, 0.0f, 1.0f, 1});
    plant(Target{40, 60.0f, 0.0f, 1, 1});
    plant(Throw{17, 0.0f, 0.0f, 1.0f, 2});
    plant(Target{42, 60.0f, 0.0f, 2, 1});
    s0::objects::velm_object_record{mem, s0::objects::record(16)}.state = 0;
    s0::objects::velm_object_record{mem, s0::objects::record(42)}.state = 0;
    pass();
    EXPECT_EQ(target_hit(40), 0);  // its throw is free
    EXPECT_EQ(target_hit(42), 0);  // it is free itself
    EXPECT_EQ(throw_hit(17), 1);   // on target 40, of another kind
    EXPECT_EQ(mem.s32(kHitCount), 7);
}

// A distance that is not a number goes to the game's square root, whose answer decides.
TEST_F(Collision, ANonNumberDistanceTakesTheGamesSquareRoot) {
    float answer = 89.0f;
    bool argument_not_a_number = true;
    stand_in(s0::fn::velm_sqrtf, [&](std::uint8_t*, guest_context* c) {
        argument_not_a_number = argument_not_a_number && std::isnan(c->f[12].fl);
        guest_return_f32(c, answer);
    });
    plant(Throw{10, 0.0f, 0.0f, 1.0f, 1});
    plant(Target{30, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1, 1});
    pass();
    EXPECT_EQ(count_of(s0::fn::velm_sqrtf), 1u);
    EXPECT_EQ(target_hit(30), 1);

    answer = 90.0f;
    plant(Target{30, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1, 1});
    pass();
    EXPECT_EQ(count_of(s0::fn::velm_sqrtf), 1u + 4u);  // every probe, none within reach
    EXPECT_EQ(target_hit(30), 0);
    EXPECT_TRUE(argument_not_a_number);
}

TEST_F(Collision, AnOrdinaryDistanceDoesNotCallTheSquareRoot) {
    stand_in(s0::fn::velm_sqrtf);
    plant(Throw{10, 0.0f, 0.0f, 1.0f, 1});
    plant(Target{30, 500.0f, 0.0f, 1, 1});
    pass();
    EXPECT_EQ(count_of(s0::fn::velm_sqrtf), 0u);
}

}  // namespace collision_test
