// Kind 391, the spinning sprout, run tick by tick through its behaviour routine.
#include "game/section07/spinning_sprout.h"
#include "level_world.h"

namespace spinning_sprout_test {

using level_world::LevelTest;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80223880;

class SproutTest : public LevelTest {
protected:
    SproutTest() {
        for (const std::uint32_t d :
             {game::section07::kKind391FirstHeight, game::section07::kKind391WidenAngle,
              game::section07::kKind391WidenSize, game::section07::kKind391GrowAngle, game::section07::kKind391GrowSize,
              game::section07::kKind391ShrinkAngle, game::section07::kKind391ShrinkSize}) {
            mem.set_f64(d, 2.0);
        }
    }
    void tick() { LevelTest::tick(kBehaviour); }
};

TEST_F(SproutTest, ItSpinsSlowerEachTickWhileWideningAndIsDestroyedOnItsFiftyFourthTick) {
    sine = 0.25f;
    enter(1);
    object.rotation_y = 0.0f;
    std::vector<float> spins;
    int destroyed_at = 0;
    for (int t = 1; t <= 60 && destroyed_at == 0; ++t) {
        const float before = object.rotation_y;
        tick();
        if (t <= 18) {
            float spin = object.rotation_y - before;
            spins.push_back(spin < 0.0f ? spin + 360.0f : spin);
        }
        if (!calls_to(fn3::velm_object_destroy_with_drop).empty()) {
            destroyed_at = t;
        }
    }
    EXPECT_EQ(destroyed_at, 54);
    EXPECT_EQ(spins.front(), 85.0f);
    EXPECT_EQ(spins.back(), 0.0f);
    EXPECT_EQ(object.scale_x, 0.5f) << "the sine times the size factor";
    // The angles the sine was asked for: 5 degrees in radians first, then a times the factor.
    EXPECT_EQ(sine_arguments[0], std::bit_cast<float>(0x3DB2B8C2u));
    EXPECT_EQ(sine_arguments[1], 10.0f);
}

}  // namespace spinning_sprout_test
