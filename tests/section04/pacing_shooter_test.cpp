// Kind 346, the pacing shooter, run tick by tick through its behaviour routine, with the game's own
// random numbers from a seed.
#include "enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_creation.h"
#include "game/section04/walking_shooters.h"
#include "runtime/native_hooks/object_library.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pacing_shooter_test {

using section04_test::EnemyWorldTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80223748;
constexpr std::uint32_t kModel = 0x80614000;

class PacerTest : public EnemyWorldTest {
protected:
    PacerTest() {
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section04::kPacerStateJumps + 4 * i, 0x80223780 + 8 * i);
        }
        stand_ins({fn3::velm_object_group_join, fn0::velm_object_set_rotation_axis_order, fn0::velm_mtxf_rotate_axis,
                   fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply, fn0::velm_mtxf_transform_point});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_turn_direction_to_player,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = direction; });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) {
            shot_lists.push_back(static_cast<std::uint32_t>(c->r[4]));
            c->r[2] = 0x804B6000;
        });
        object.part_handle(0) = kModel;
        object.state = 1;
        work.first_call = 0;
        ended = 1;
    }
    void tick() { call().call_at(kBehaviour); }
    void seed(std::uint16_t value) const { mem.set_u16(game::section00::kRandomState, value); }
    std::int16_t leg() const { return work.counter[1]; }

    float player_angle = 0.0f;
    std::int32_t direction = 0;
    std::vector<std::uint32_t> shot_lists;
};

TEST_F(PacerTest, OnlyItsFirstWalkTurnsTheSpawnYawAQuarterTurnBack) {
    object.rotation_y = 100.0f;
    seed(3);
    tick();
    EXPECT_EQ(work.heading, 10.0f);
    EXPECT_EQ(object.rotation_y, 10.0f);
    EXPECT_EQ(work.value_float[4], 10.0f);
    enter(1);
    tick();
    EXPECT_EQ(work.heading, 10.0f);
}

TEST_F(PacerTest, StopsToLookAroundWhenTheSeededDrawComesUpZero) {
    // Seed 24: the draws of 50 after it are 10 (state 13175), 18 (24114) and 0 (313), made on the
    // 10th, 11th and 12th moving tick.
    seed(24);
    for (int t = 1; t <= 11; ++t) {
        tick();
        ASSERT_EQ(object.state, 1) << "tick " << t;
        ASSERT_EQ(work.counter[6], t);
    }
    EXPECT_EQ(mem.u16(game::section00::kRandomState), 24114u);
    tick();
    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[6], 0);
    EXPECT_EQ(leg(), 11);
    EXPECT_EQ(mem.u16(game::section00::kRandomState), 313u);
}

TEST_F(PacerTest, TurnsBackAfterThirtyWalkingTicks) {
    // Seed 3: none of the 20 draws from the 10th moving tick on comes up zero.
    seed(3);
    object.rotation_y = 90.0f;
    for (int t = 1; t < 30; ++t) {
        tick();
        ASSERT_EQ(object.state, 1) << "tick " << t;
    }
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(leg(), 0);
    // The first walk faces 0; it turns back toward 180.
    EXPECT_EQ(work.value_float[4], 180.0f);
}

TEST_F(PacerTest, AContactSendsItBackAsFarAsThisLegWentAndABlockRestartsTheLeg) {
    seed(3);
    for (int t = 1; t <= 7; ++t) {
        tick();
    }
    contact = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(leg(), 30 - 8);
    EXPECT_EQ(work.counter[7], 1);
    // A contact that persists is answered once.
    enter(1);
    tick();
    EXPECT_EQ(object.state, 1);
    contact = 0;
    tick();
    EXPECT_EQ(work.counter[7], 0);
    blocked = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(leg(), 0);
    EXPECT_EQ(work.counter[8], 1);
    enter(1);
    tick();
    EXPECT_EQ(object.state, 1);
}

TEST_F(PacerTest, TurningBackItTurnsTenDegreesOnEachEndedAnimationUntilItFacesItsWalk) {
    enter(2);
    work.heading = 0.0f;
    work.value_float[4] = 30.0f;
    ended = 0;
    tick();
    EXPECT_EQ(work.heading, 0.0f);
    ended = 1;
    for (float expected : {10.0f, 20.0f, 30.0f}) {
        ASSERT_EQ(object.state, 2);
        tick();
        EXPECT_EQ(work.heading, expected);
        EXPECT_EQ(object.rotation_y, expected);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(section04_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x80223054, 0x80223058, 0x80223054, 0x80223058, 0x80223054, 0x80223058}));
}

TEST_F(PacerTest, ShootsAfterFiveFacingTicksThenEveryFifteenAndAHitResetsTheTimer) {
    player_distance = 100.0f;
    enter(3);
    game::section00::velm_model_instance{mem, kModel}.time = 18.0f;
    ended = 0;
    std::vector<int> fire_ticks;
    for (int t = 1; t <= 40; ++t) {
        // The player is off by more than 10 degrees on ticks 8 and 9, which do not count.
        player_angle = (t == 8 || t == 9) ? 11.0f : 0.0f;
        ended = work.counter[2] == 1 ? 1 : 0;
        const std::size_t before = shot_lists.size();
        tick();
        if (shot_lists.size() != before) {
            fire_ticks.push_back(t);
        }
    }
    // Step 1 starts on tick 5 and fires on tick 6; 15 facing ticks from tick 7 to 23 (without 8
    // and 9) start step 1 again on tick 23, and 15 more on tick 39.
    EXPECT_EQ(fire_ticks, (std::vector<int>{6, 24, 40}));
    EXPECT_EQ(shot_lists.at(0), 0x80224488u);

    mem.set_u32(game::section03::kContactCode, 1);
    call().call_at(0x80222B60);
    EXPECT_EQ(work.counter[5], 0);
    EXPECT_EQ(work.hit_flash, 30);
}

TEST_F(PacerTest, LeavesTheShootingStateWhenThePlayerIsBeyond500BetweenShots) {
    player_distance = 500.0f;
    enter(3);
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(PacerTest, LooksFifteenStepsTowardThePlayersSideAndBackToItsWalk) {
    enter(4);
    work.heading = 0.0f;
    work.value_float[4] = 0.0f;
    direction = 0;
    int ticks = 0;
    float widest = 0.0f;
    while (object.state == 4 && ticks < 100) {
        tick();
        ++ticks;
        widest = std::max(widest, work.heading.get());
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(widest, 150.0f);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.counter[3], 0);
    EXPECT_EQ(work.counter[4], 0);
}

TEST_F(PacerTest, ThePlayerWithin500InterruptsEveryStateButTheShootingOne) {
    player_distance = 499.0f;
    ended = 0;
    for (std::int32_t state : {1, 2, 4}) {
        enter(state);
        tick();
        EXPECT_EQ(object.state, 3) << "state " << state;
        EXPECT_EQ(work.speed, 0.0f);
    }
}

}  // namespace pacing_shooter_test
