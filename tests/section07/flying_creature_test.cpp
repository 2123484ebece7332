// Kind 389, the flying creature, run tick by tick through its spawn, contact and behaviour
// routines.
#include "game/section07/flying_creature.h"
#include "game/section00/object_parts.h"
#include "game/section03/world_module.h"
#include "game/section07/first_creature.h"
#include "level_world.h"

namespace flying_creature_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80222608;
constexpr std::uint32_t kSpawn = 0x802219E8;
constexpr std::uint32_t kContact = 0x80221B78;
constexpr std::int16_t kMadeSlot = 54;
constexpr std::uint32_t kMadeWork = 0x80519000;

class FlierTest : public LevelTest {
protected:
    FlierTest() {
        stand_ins({fn3::velm_world_show_message, fn0::velm_object_part_set_hidden,
                   fn0::velm_object_part_set_sprite_anim_once});
        answer(fn3::velm_world_message_pending, pending);
        mem.set_f64(game::section07::kKind389SpawnFactor, 0.5);
        mem.set_f64(game::section07::kKind389RiseGrowth, 0.5);
        mem.set_f64(game::section07::kKind389Shrink, 0.25);
        mem.set_f64(game::section07::kKind389RiseFactor, 1.0);
        mem.set_f64(game::section07::kKind389CircleFactor, 0.5);
        mem.set_f64(game::section07::kKind389WaveU, 2.0);
        mem.set_f64(game::section07::kKind389WaveV, 100.0);
        game::section07::velm_stage_progress(mem) = 2;
        game::section07::velm_reaction_count(mem) = 0;
        made.work = kMadeWork;
        work.counter[8] = 90;
    }
    void tick() { LevelTest::tick(kBehaviour); }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    std::uint32_t pending = 1;
};

TEST_F(FlierTest, SpawnedAtProgress2ItStarts200AlongZFacing90) {
    created = made.address();
    game::section07::velm_stage_progress(mem) = 1;
    call().call_at(kSpawn);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
    game::section07::velm_stage_progress(mem) = 2;
    made.x = 10.0f;
    made.z = 20.0f;
    cosine = 1.0f;
    ground = 5.0f;
    call().call_at(kSpawn);
    EXPECT_EQ(made.state, 2);
    EXPECT_EQ(made.y, 55.0f);
    EXPECT_EQ(made.x, 10.0f);
    EXPECT_EQ(made.z, 220.0f);
    EXPECT_EQ(made.rotation_y, 90.0f);
}

TEST_F(FlierTest, ItsLoopWaitsForFrame30RisesIn18TicksCirclesIn180AndRests) {
    work.home_y = 100;
    enter(2);
    tick();
    tick();
    EXPECT_EQ(work.counter[0], 0) << "waiting for frame 30";
    animation_time = 30.0f;
    tick();
    EXPECT_EQ(work.counter[0], 1);
    int rose = 0;
    sine = 0.5f;
    while (work.counter[0] == 1 && rose < 40) {
        tick();
        ++rose;
    }
    EXPECT_EQ(rose, 18);
    EXPECT_EQ(object.y, 250.0f) << "50 above home and 200 times the sine";
    int circled = 0;
    while (object.state == 2 && circled < 400) {
        tick();
        ++circled;
    }
    EXPECT_EQ(circled, 180);
    EXPECT_EQ(object.rotation_y, 90.0f);
    // The wave's argument is (V - angle U) times the factor: at angle 360, (100 - 720) / 2.
    EXPECT_EQ(sine_arguments.back(), -310.0f);
    ended = 1;
    int rested = 0;
    while (object.state == 3 && rested < 100) {
        tick();
        ++rested;
    }
    EXPECT_EQ(rested, 50);
    EXPECT_EQ(object.state, 2);
}

TEST_F(FlierTest, ItsEighthReactionTransformsItIntoTheLastCreature) {
    struct Case {
        std::uint16_t before;
        bool transforms;
    };
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        game::section07::velm_reaction_count(mem) = c.before;
        created = made.address();
        ended = 1;
        enter(100);
        tick();
        EXPECT_EQ(work.counter[0], c.transforms ? 2 : 1) << c.before;
        if (!c.transforms) {
            pending = 0;
            for (int t = 0; t < 20 && object.state == 100; ++t) {
                tick();
            }
            EXPECT_EQ(object.state, 3) << "back to rest";
            continue;
        }
        int next_at = 0;
        int gone_at = 0;
        for (int t = 1; t <= 60 && gone_at == 0; ++t) {
            const std::size_t before = calls_to(fn3::velm_object_create_group).size();
            tick();
            if (calls_to(fn3::velm_object_create_group).size() != before) {
                next_at = t;
                EXPECT_EQ(calls_to(fn3::velm_object_create_group).back().args[0], game::section07::kKind390List);
            }
            if (!calls_to(fn3::velm_object_destroy_with_drop).empty()) {
                gone_at = t;
            }
        }
        EXPECT_EQ(next_at, 35);
        EXPECT_EQ(gone_at, 55);
        EXPECT_EQ(game::section07::velm_stage_progress(mem), 3);
        EXPECT_EQ(game::section07::velm_reaction_count(mem), 0);
    }
}

TEST_F(FlierTest, ItTalksOnlyWhileResting) {
    for (const std::int32_t state : {1, 2, 4, 100}) {
        object.state = state;
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(kContact);
        EXPECT_EQ(object.state, state);
    }
    object.state = 3;
    call().call_at(kContact);
    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(calls_to(fn3::velm_world_show_message).at(0).args[0], game::section07::kKind389Message);
}

TEST_F(FlierTest, FlyingAwayItShrinksOnlyHighAboveHomeAndIsGoneOnceTheStepExceedsItsScale) {
    work.home_y = 0;
    ended = 1;
    enter(1);
    tick();
    EXPECT_EQ(work.vertical_speed, 5.0f);
    object.y = 2000.0f;
    tick();
    EXPECT_EQ(work.vertical_speed, 5.5f);
    EXPECT_EQ(work.value_float[4], 1.0f) << "not above 2000 yet";
    object.y = 2001.0f;
    std::vector<float> scales;
    while (calls_to(fn3::velm_object_destroy_with_drop).empty() && scales.size() < 10) {
        tick();
        scales.push_back(work.value_float[4]);
    }
    EXPECT_EQ(scales, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
}

}  // namespace flying_creature_test
