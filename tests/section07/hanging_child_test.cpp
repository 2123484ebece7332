// Kind 361, the hanging child, and kind 311, the rising puff, run tick by tick through their
// behaviour routines.
#include "game/section07/hanging_child.h"
#include "level_world.h"
#include "runtime/native_hooks/object_library.h"

namespace hanging_child_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kChild = 0x8021F618;
constexpr std::uint32_t kPuff = 0x8021F67C;
constexpr std::int16_t kParentSlot = 50;

bool g_replay = false;

class HangingTest : public LevelTest {
protected:
    HangingTest() {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        mem.set_f64(game::section07::kKind361Shrink, 0.125);
        mem.set_f64(game::section07::kKind361LastScale, 0.125);
        mem.set_f64(game::section07::kKind311Shrink, 0.25);
        parent.x = 1.0f;
        parent.y = 2.0f;
        parent.z = 3.0f;
        parent.rotation_y = 4.0f;
    }
    std::vector<float> scales_set() const {
        std::vector<float> found;
        for (const auto& c : calls_to(fn3::velm_object_set_scale)) {
            found.push_back(std::bit_cast<float>(c.args[2]));
        }
        return found;
    }

    const game::section00::velm_object_record parent{mem, game::section03::object_record_address(kParentSlot)};
};

TEST_F(HangingTest, ItSitsOnItsParentAndShrinksAwayFromHalfSizeOnceReleased) {
    work.parent = kParentSlot;
    enter(1);
    tick(kChild);
    EXPECT_EQ((std::array<float, 4>{object.x, object.y, object.z, object.rotation_y}),
              (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{0});
    work.parent = -1;
    tick(kChild);
    EXPECT_EQ(object.state, 10);
    EXPECT_TRUE(scales_set().empty()) << "it starts shrinking on the next tick";
    tick(kChild);
    tick(kChild);
    tick(kChild);
    EXPECT_EQ(scales_set(), (std::vector<float>{0.5f, 0.375f, 0.25f}));
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

TEST_F(HangingTest, AReplayFollowsTheParentWithoutTheFirstTicksSetUp) {
    g_replay = true;
    work.parent = kParentSlot;
    enter(1);
    tick(kChild);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_TRUE(animations_started().empty());
    EXPECT_EQ(object.x, 1.0f);
}

TEST_F(HangingTest, ThePuffRisesWhileItShrinksAndIsGoneWhenItHasShrunkAway) {
    enter(1);
    tick(kPuff);
    EXPECT_EQ(work.vertical_speed, 5.0f);
    EXPECT_EQ(work.pitch, 270.0f);
    EXPECT_EQ(scripts_in(2), std::vector<std::uint32_t>{game::section07::kKind311Slot2Script});
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(0).args[2], 255u);
    tick(kPuff);
    tick(kPuff);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    tick(kPuff);
    EXPECT_EQ(scales_set(), (std::vector<float>{1.0f, 0.75f, 0.5f}));
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u) << "0.25 is not above the step";
}

}  // namespace hanging_child_test
