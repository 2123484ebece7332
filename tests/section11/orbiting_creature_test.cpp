// Kind 310, the orbiting creature: its orbit from 60 times the spawn parameter, the first tick it
// can drop, the drop onto the player, and an orbit that runs only once.
#include "game/section11/orbiting_creature.h"
#include "game/section00/sprite_anims.h"
#include "game/section11/splitting_family.h"
#include "section11_fixture.h"

#include <cstdint>
#include <vector>

namespace section11_orbiting_creature_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using namespace game::section11;

constexpr std::uint32_t kKind310 = 0x80230310;

class OrbitingCreatureTest : public section11_test::Section11Test {
protected:
    OrbitingCreatureTest() {
        stand_ins({fn3::velm_object_set_scale, fn0::velm_object_play_sound, fn3::velm_object_work_set_byte_2c});
        mem.set_f64(kOrbitRadians, 1.0);
        work.counter[8] = 1;
        work.counter[7] = 15;
        work.first_call = 0;
        object.rotation_y = 30.0f;
    }
    void tick() { call().call_at(kKind310); }
};

TEST_F(OrbitingCreatureTest, WithParameter1ItsFirstChanceToDropIsTheFourteenthTick) {
    player_distance = 100.0f;
    for (int t = 1; t <= 13; ++t) {
        tick();
        ASSERT_EQ(object.state, kOrbit) << "tick " << t;
        EXPECT_EQ(work.counter[0], 60 + 2 * t);
    }
    tick();
    EXPECT_EQ(work.counter[0], 88);
    EXPECT_EQ(object.state, kOrbitDrop);
    EXPECT_EQ(work.value_float[4], 120.0f) << "the plane at the spawn yaw plus 90";
    EXPECT_EQ(work.value_float[12], 1.0f);
    EXPECT_EQ(section11_test::g_world_equation_sites.size(), 14u * 5u);
}

TEST_F(OrbitingCreatureTest, APlayerTooFarAtTheTopGivesItAnotherRevolution) {
    player_distance = 601.0f;
    for (int t = 1; t <= 17; ++t) {
        tick();
    }
    EXPECT_EQ(object.state, kOrbit);
    EXPECT_EQ(work.counter[0], 94);
}

TEST_F(OrbitingCreatureTest, TheDropLandsIntoTheChaseAndTheOrbitRunsOnlyOnce) {
    enter(kOrbitDrop);
    work.value_float[12] = 1.0f;
    player_distance = 100.0f;
    tick();
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(object.state, kOrbitDrop);
    landing = 2;  // a ceiling ends the drop as well
    tick();
    EXPECT_EQ(object.state, kFamilyChase);
    EXPECT_EQ(work.velocity_y, 0.0f);
    enter(kOrbit);
    tick();
    EXPECT_EQ(object.state, kOrbitDormant);
    EXPECT_EQ(work.first_call, 0);
}

}  // namespace section11_orbiting_creature_test
