// Kinds 337 and 338, the hovering dropper and its shrinking child, run tick by tick through their
// behaviour routines, and the dropper's contact routine.
#include "game/section15/hovering_dropper.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_update.h"
#include "runtime/native_hooks/object_library.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hovering_dropper_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kDropper = 0x80222AA0;
constexpr std::uint32_t kChild = 0x80222C74;
constexpr std::uint32_t kContact = 0x80221C6C;
constexpr std::int16_t kChildSlot = 45;
constexpr std::uint32_t kChildWork = 0x80514000;

bool g_replay = false;

class DropperTest : public stage_overlay_test::EnemyWorldTest {
protected:
    DropperTest() : EnemyWorldTest(velm_section15_definition()) {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_create_child, fn3::velm_object_set_scale,
                   fn0::velm_object_part_start_sprite_anim});
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        child.work = kChildWork;
        child.state = 1;
        work.child[0] = -1;
        mem.set_f32(game::section03::kPlayerCopyY, 1000.0f);
        object.y = 1300.0f;
        mem.set_f64(game::section15::kKind337ChildEndScale, 0.25);
        mem.set_f64(game::section15::kKind338Shrink, 0.125);
    }
    void tick(std::uint32_t behaviour = kDropper) { call().call_at(behaviour); }

    const game::section00::velm_object_record child{mem, game::section03::object_record_address(kChildSlot)};
    const game::section03::velm_object_work child_work{mem, kChildWork};
    float flat_distance = 300.0f;
    float animation_time = 0.0f;
};

TEST_F(DropperTest, AHitOnItsChildDoesNotFlashItAndItsDefeatEndsTheChild) {
    struct Case {
        std::int32_t code;
        std::int32_t part;  // the touched child's index, -1 for the body
        std::int16_t flash;
        std::int32_t state;
        std::int32_t child_state;
    };
    const std::vector<Case> cases{
        {1, -1, 30, 1, 1}, {1, 0, 0, 1, 1}, {0, 0, 0, 10, 10}, {2, -1, 0, 1, 1}, {3, -1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        object.state = 1;
        child.state = 1;
        work.hit_flash = 0;
        work.child[0] = kChildSlot;
        mem.set_s32(game::section03::kContactCode, c.code);
        mem.set_s32(game::section03::kHitPart, c.part);
        call().call_at(kContact);
        EXPECT_EQ(work.hit_flash, c.flash) << c.code << " " << c.part;
        EXPECT_EQ(object.state, c.state) << c.code;
        EXPECT_EQ(child.state, c.child_state) << c.code;
    }
}

TEST_F(DropperTest, HoveringItKeepsBetween250And350AboveThePlayer) {
    struct Case {
        float y;
        float vy;
    };
    for (const Case c : {Case{1351.0f, -3.0f}, Case{1350.0f, 2.0f}, Case{1250.0f, 2.0f}, Case{1249.0f, 7.0f}}) {
        enter(2);
        object.y = c.y;
        work.velocity_y = 2.0f;
        tick();
        EXPECT_EQ(work.velocity_y, c.vy) << c.y;
    }
}

TEST_F(DropperTest, GivenUpItPatrolsAgainOnlyWhenItsSpeedIsExactlyZero) {
    struct Case {
        float speed;
        std::vector<std::int32_t> states;
    };
    for (const Case& c : {Case{2.0f, {2, 1}}, Case{1.5f, {2, 2, 2}}}) {
        enter(2);
        flat_distance = 300.0f;
        tick();
        flat_distance = 750.0f;
        work.speed = c.speed;
        std::vector<std::int32_t> states;
        for (std::size_t t = 0; t < c.states.size(); ++t) {
            tick();
            states.push_back(object.state);
        }
        EXPECT_EQ(states, c.states) << c.speed;
        object.state = 2;
    }
}

TEST_F(DropperTest, Within200ItReleasesAChildAtFrame27IntoAnEmptySlot) {
    flat_distance = 199.0f;
    enter(2);
    tick();
    ASSERT_EQ(object.state, 3);
    tick();
    animation_time = 26.0f;
    tick();
    EXPECT_TRUE(calls_to(fn3::velm_object_create_child).empty());
    animation_time = 27.0f;
    tick();
    const auto made = calls_to(fn3::velm_object_create_child);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].args[1], 0u);
    EXPECT_EQ(made[0].args[2], game::section15::kKind337ChildList);
    EXPECT_EQ(work.counter[2], 1);
    // A child in the slot is not replaced.
    work.child[0] = kChildSlot;
    child_work.value_float[4] = 0.5f;
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    EXPECT_EQ(object.state, 3);
}

TEST_F(DropperTest, WhileTheEnemyLayerEvaluatesItTheReleaseFrameIsAskedUnderItsSiteId) {
    static std::vector<std::uint64_t> asked;
    asked.clear();
    velm_native_enemy_evaluation_active.install([] { return true; });
    velm_native_enemy_animation_frame_reached.install(
        [](std::uint8_t*, std::uint32_t, float, float target, std::uint64_t site) {
            EXPECT_EQ(target, 27.0f);
            asked.push_back(site);
            return true;
        });
    enter(3);
    animation_time = 3.0f;
    tick();
    EXPECT_EQ(asked, std::vector<std::uint64_t>{0xF80222710u});
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
}

TEST_F(DropperTest, OnceTheChildHasShrunkItEndsItAndStillTestsTheReleaseThatTick) {
    enter(3);
    tick();
    work.counter[2] = 1;
    work.child[0] = kChildSlot;
    child_work.value_float[4] = 0.25f;
    animation_time = 27.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(child.state, 10);
    ASSERT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    // The slot still names the child (the stand-in keeps it), so no new child is made.
    EXPECT_TRUE(calls_to(fn3::velm_object_create_child).empty());
}

TEST_F(DropperTest, ItsChildFollowsAndShrinksAfter30TicksButNotInAReplay) {
    child.x = 5.0f;
    child.y = 6.0f;
    child.z = 7.0f;
    work.parent = kChildSlot;
    enter(1);
    std::vector<float> scales;
    for (int t = 1; t <= 31; ++t) {
        tick(kChild);
        scales.push_back(work.value_float[4]);
    }
    EXPECT_EQ(scales[28], 1.0f);
    EXPECT_EQ(scales[29], 0.875f);
    EXPECT_EQ(scales[30], 0.75f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).size(), 2u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).at(0).args[2], game::section15::kKind338Script);
    g_replay = true;
    child.x = 9.0f;
    tick(kChild);
    EXPECT_EQ(work.counter[0], 31);
    EXPECT_EQ(work.value_float[4], 0.75f);
    EXPECT_EQ(object.x, 9.0f);
    EXPECT_EQ(object.y, 6.0f);
    EXPECT_EQ(object.z, 7.0f);
}

}  // namespace hovering_dropper_test
