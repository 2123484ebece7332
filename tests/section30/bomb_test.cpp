// Kind 352, the bomb: it falls, lies ten frames on the ground and bursts the frame after; a touch,
// a wall, a defeat or a collection bursts it at once.
#include "game/section30/bomb.h"
#include "section30_world.h"

#include <bit>
#include <cstdint>

namespace bomb_test {

using namespace section30_test;
using namespace game::section30;

constexpr std::uint32_t kMessage = 0x802202A8;

class BombTest : public Section30World {
protected:
    void tick() { Section30World::tick(fn::velm_s30_k352_update); }
};

TEST_F(BombTest, ItBurstsOnTheFrameAfterItsTenthFrameOnTheGround) {
    work.first_call = 0;
    work.velocity_x = 2.0f;
    tick();
    EXPECT_EQ(work.velocity_x, 0.0f);
    const auto motion = calls_to(fn3::velm_object_set_vertical_motion);
    ASSERT_EQ(motion.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(motion[0].args[1]), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(motion[0].args[2]), 1.0f);
    tick();
    landed = 1;
    work.velocity_y = -9.0f;
    tick();  // the landing frame, the first on the ground
    landed = 0;
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.counter[0], 1);
    ground = 4.5f;
    for (int frame = 2; frame <= 9; ++frame) {
        tick();
        ASSERT_EQ(object.state, 1) << frame;
    }
    EXPECT_EQ(object.y, 14.5f);
    tick();  // the tenth
    EXPECT_EQ(object.state, 10);
    EXPECT_TRUE(calls_to(fn3::velm_effect_spawn_b).empty());
    object.x = 3.5f;
    object.y = -8.25f;
    object.z = 77.0f;
    tick();
    const auto burst = calls_to(fn3::velm_effect_spawn_b);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].args[2], std::bit_cast<std::uint32_t>(77.0f));
    EXPECT_EQ(burst[0].args[3], std::bit_cast<std::uint32_t>(1.0f));
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).size(), 12u) << "every frame of its fall";
}

TEST_F(BombTest, ATouchOrAWallInTheAirBurstsItTheNextFrame) {
    for (const bool wall : {false, true}) {
        enter(1);
        contact = wall ? 0 : 1;
        blocked = wall ? 1 : 0;
        tick();
        EXPECT_EQ(object.state, 10) << wall;
        EXPECT_EQ(work.first_call, 0) << wall;
    }
    const auto probes = calls_to(fn3::velm_s3_demo_801E7B78);
    ASSERT_FALSE(probes.empty());
    EXPECT_EQ(probes[0].args[1], 1u);
    EXPECT_EQ(std::bit_cast<float>(probes[0].args[2]), 10.0f);
}

TEST_F(BombTest, ADefeatOrACollectionBurstsItAndAHitOnlyFlashesIt) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
    };
    for (const Case c : {Case{0, 10, 0}, Case{3, 10, 0}, Case{1, 1, 30}, Case{2, 1, 4}}) {
        object.state = 1;
        work.hit_flash = 4;
        touch(kMessage, c.code);
        EXPECT_EQ(object.state, c.state) << c.code;
        EXPECT_EQ(work.hit_flash, c.flash) << c.code;
    }
}

}  // namespace bomb_test
