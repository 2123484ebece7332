// Kinds 316 and 317, the fliers: kind 316 holds the world still from its wake-up until it leaves
// 700 above its home, and lets it run again however it leaves those states; a carried item it
// could not create is delivered as nothing. Kind 317 circles 150 above the ground.
#include "game/section05/fliers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "section05_fixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section05_fliers_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using namespace game::section05;

constexpr std::uint32_t kKind316 = 0x8022FF00;
constexpr std::uint32_t kKind317 = 0x80230384;

class FliersTest : public section05_test::Section05Test {
protected:
    FliersTest() {
        stand_ins({fn3::velm_world_set_running, fn3::velm_object_set_running, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_detach_child, fn3::velm_pickup_apply_kind_scale,
                   fn0::velm_object_set_rotation_axis_order, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once});
        stand_in(fn3::velm_object_create_child, [](std::uint8_t*, guest_context* c) { c->r[2] = 0; });
        work.home_y = 100;
        work.child[0] = -1;
        work.counter[8] = 1000;  // no blink in these ticks
    }
    std::vector<std::uint32_t> world_runs() const {
        std::vector<std::uint32_t> runs;
        for (const auto& c : calls_to(fn3::velm_world_set_running)) {
            runs.push_back(c.args[0]);
        }
        return runs;
    }
    void tick() { call().call_at(kKind316); }
};

TEST_F(FliersTest, Kind316HoldsTheWorldStillFromItsWakeUntilItLeaves700AboveItsHome) {
    enter(kFlierRise);
    ended = 1;
    object.y = 800.0f;
    tick();
    EXPECT_EQ(world_runs(), std::vector<std::uint32_t>{0});
    const auto kept = calls_to(fn3::velm_object_set_running);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].args[0], 1u);
    EXPECT_EQ(kept[0].args[1], object.address());
    EXPECT_EQ(work.kind_value_d2, 0);
    EXPECT_EQ(object.state, kFlierRise) << "not above 700 yet";

    object.y = 800.5f;
    tick();
    EXPECT_EQ(object.state, kFlierDeliver);
    tick();  // the delivery's set-up: its item could not be created
    EXPECT_TRUE(calls_to(fn3::velm_pickup_apply_kind_scale).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    EXPECT_EQ(work.counter[0], 0) << "still descending";

    object.y = 290.0f;  // at most 200 above its home: the release
    tick();
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty()) << "nothing carried, nothing released";
    tick();
    EXPECT_EQ(world_runs(), std::vector<std::uint32_t>{0});

    object.y = 801.0f;
    tick();
    EXPECT_EQ(world_runs(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

// A flier woken this tick is hit before its wake's set-up has stopped the world (set_up_ran 0).
struct ShotDown {
    std::int32_t state;
    std::int32_t code;
    bool lets_the_world_run;
    std::uint8_t set_up_ran = 1;
};

class ShotDownTest : public FliersTest, public ::testing::WithParamInterface<ShotDown> {};

TEST_P(ShotDownTest, AnyProjectileHitPutsItDownAndAFrozenWorldRunsAgain) {
    const ShotDown& c = GetParam();
    object.state = c.state;
    work.first_call = c.set_up_ran;
    work.hit_flash = 7;
    mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(c.code));
    call().call_at(fn::velm_s5_kind316_contact);
    EXPECT_EQ(object.state, c.code <= 1 ? 10 : c.state);
    EXPECT_EQ(work.hit_flash, c.code <= 1 ? 0 : 7);
    EXPECT_EQ(world_runs(), c.lets_the_world_run ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(StatesAndCodes, ShotDownTest,
                         ::testing::Values(ShotDown{100, 1, true}, ShotDown{100, 0, true}, ShotDown{101, 1, true},
                                           ShotDown{101, 0, true}, ShotDown{1, 1, false}, ShotDown{1, 0, false},
                                           ShotDown{100, 3, false}, ShotDown{101, 2, false}, ShotDown{1, 4, false},
                                           ShotDown{100, 1, false, 0}, ShotDown{101, 0, true, 0}));

TEST_F(FliersTest, Kind316BlinksInEveryStateBeforeItsStateRoutine) {
    object.state = 7;
    work.counter[7] = 40;
    work.counter[8] = 40;
    tick();
    const auto started = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args[1], 2u);
    EXPECT_EQ(started[0].args[2], kFlierBlinkScript);
    EXPECT_EQ(work.counter[7], 0);
    EXPECT_GE(work.counter[8], 50);
    EXPECT_LT(work.counter[8], 100);
}

TEST_F(FliersTest, Kind317CirclesTwoDegreesATick150AboveTheGround) {
    object.state = 1;
    work.first_call = 0;
    work.heading = 359.0f;
    ground = 40.0f;
    call().call_at(kKind317);
    EXPECT_EQ(work.heading, 1.0f);
    EXPECT_EQ(object.rotation_y, 1.0f);
    EXPECT_EQ(object.y, 190.0f);
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(section05_test::g_world_equation_sites, (std::vector<std::uint32_t>{0x80230208, 0x80230280}));
}

}  // namespace section05_fliers_test
