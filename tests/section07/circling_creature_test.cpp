// Kind 388, the circling creature, run tick by tick through its spawn, contact and behaviour
// routines.
#include "game/section07/circling_creature.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/world_module.h"
#include "game/section07/first_creature.h"
#include "level_world.h"

namespace circling_creature_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x802218A8;
constexpr std::uint32_t kSpawn = 0x80220E90;
constexpr std::uint32_t kContact = 0x80220F98;
constexpr std::int16_t kMadeSlot = 53;
constexpr std::uint32_t kMadeWork = 0x80518000;

class CirclerTest : public LevelTest {
protected:
    CirclerTest() {
        stand_ins({fn3::velm_world_show_message, fn0::velm_object_part_set_hidden,
                   fn0::velm_object_part_set_sprite_anim_once});
        answer(fn3::velm_world_message_pending, pending);
        mem.set_f64(game::section07::kKind388CircleFactor, 0.5);
        mem.set_f64(game::section07::kKind388WobbleFactor, 0.25);
        game::section07::velm_stage_progress(mem) = 1;
        game::section07::velm_reaction_count(mem) = 0;
        made.work = kMadeWork;
        work.counter[8] = 90;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    void set_area(std::int16_t area) { game::section07::velm_area_number(mem) = area; }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    std::uint32_t pending = 1;
};

TEST_F(CirclerTest, SpawnedAtProgress1ItCirclesFromItsSpawnPointAtAngle2) {
    created = made.address();
    game::section07::velm_stage_progress(mem) = 2;
    call().call_at(kSpawn);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
    game::section07::velm_stage_progress(mem) = 1;
    ground = 7.0f;
    mem.set_u16(game::section00::kRandomState, 100);  // draws 41 of 50
    call().call_at(kSpawn);
    EXPECT_EQ(made.y, 57.0f);
    EXPECT_EQ(made.state, 2);
    const game::section03::velm_object_work made_work{mem, kMadeWork};
    EXPECT_EQ(made_work.counter[8], 91);
    EXPECT_EQ(made_work.counter[7], 0);
    // Its first tick puts it on the circle at angle 2, 200 from home.
    work.home_x = 100;
    work.home_z = -40;
    sine = 0.5f;
    cosine = 0.25f;
    enter(2);
    tick();
    EXPECT_EQ(work.counter[7], 2);
    EXPECT_EQ(object.x, 200.0f);
    EXPECT_EQ(object.z, 10.0f);
    EXPECT_EQ(object.rotation_y, 92.0f);
    EXPECT_EQ(sine_arguments.back(), 1.0f);
}

TEST_F(CirclerTest, ACircleTakes180TicksAndTheSpinAFullTurnOf120) {
    enter(2);
    int circled = 0;
    while (object.state == 2 && circled < 400) {
        tick();
        ++circled;
    }
    EXPECT_EQ(circled, 180);
    EXPECT_EQ(object.rotation_y, 90.0f);
    int spun = 0;
    while (object.state == 3 && spun < 400) {
        tick();
        ++spun;
    }
    EXPECT_EQ(spun, 120);
    EXPECT_EQ(object.state, 2);
}

TEST_F(CirclerTest, ItsSixthReactionTransformsItIntoTheNextCreature) {
    struct Case {
        std::uint16_t before;
        bool transforms;
    };
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        game::section07::velm_reaction_count(mem) = c.before;
        game::section07::velm_stage_progress(mem) = 1;
        created = made.address();
        ended = 1;
        enter(100);
        tick();
        EXPECT_EQ(game::section07::velm_reaction_count(mem), c.before + 1);
        EXPECT_EQ(work.counter[0], c.transforms ? 2 : 1);
        if (!c.transforms) {
            continue;
        }
        EXPECT_EQ(calls_to(fn3::velm_object_create_group).back().args[0], game::section07::kTransformEffectList);
        int next_at = 0;
        int gone_at = 0;
        for (int t = 1; t <= 60 && gone_at == 0; ++t) {
            const std::size_t made_before = calls_to(fn3::velm_object_create_group).size();
            tick();
            if (calls_to(fn3::velm_object_create_group).size() != made_before) {
                next_at = t;
                EXPECT_EQ(calls_to(fn3::velm_object_create_group).back().args[0], game::section07::kKind389List);
            }
            if (!calls_to(fn3::velm_object_destroy_with_drop).empty()) {
                gone_at = t;
            }
        }
        EXPECT_EQ(next_at, 35);
        EXPECT_EQ(gone_at, 55);
        EXPECT_EQ(game::section07::velm_stage_progress(mem), 2);
        EXPECT_EQ(game::section07::velm_reaction_count(mem), 0);
    }
}

TEST_F(CirclerTest, InArea170AReactionWobblesWithoutCountingAndItStandsAfter) {
    set_area(170);
    game::section07::velm_reaction_count(mem) = 5;
    object.rotation_y = 40.0f;
    sine = 0.5f;
    enter(100);
    tick();
    EXPECT_EQ(object.state, 101);
    EXPECT_EQ(game::section07::velm_reaction_count(mem), 5);
    int wobbled = 0;
    while (object.state == 101 && wobbled < 40) {
        tick();
        ++wobbled;
        if (wobbled == 1) {
            EXPECT_EQ(object.rotation_y, 55.0f) << "30 times the sine about its rest";
        }
    }
    EXPECT_EQ(wobbled, 18);
    EXPECT_EQ(object.rotation_y, 40.0f);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(sine_arguments.front(), 5.0f);
}

TEST_F(CirclerTest, TheActionButtonTalksInEveryStateButTheTalk) {
    for (const std::int32_t state : {1, 2, 3, 100, 101}) {
        object.state = state;
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(kContact);
        EXPECT_EQ(object.state, 4) << state;
    }
    const std::size_t shown = calls_to(fn3::velm_world_show_message).size();
    call().call_at(kContact);
    EXPECT_EQ(calls_to(fn3::velm_world_show_message).size(), shown);
    for (const std::int32_t code : {0, 1, 2, 3}) {
        object.state = 2;
        mem.set_s32(game::section03::kContactCode, code);
        call().call_at(kContact);
        EXPECT_EQ(object.state, 2) << code;
    }
}

TEST_F(CirclerTest, AfterATalkItTurnsBackToItsCircleOrInArea170Stands) {
    struct Case {
        std::int16_t area;
        float back_to;
        std::int32_t state;
    };
    for (const Case c : {Case{12, 130.0f, 2}, Case{170, 0.0f, 1}}) {
        set_area(c.area);
        work.counter[7] = 40;
        object.rotation_y = 0.0f;
        turned = 0.0f;
        pending = 0;
        enter(4);
        std::vector<float> yaws;
        while (object.state == 4 && yaws.size() < 20) {
            tick();
            yaws.push_back(object.rotation_y);
        }
        EXPECT_EQ(object.state, c.state) << c.area;
        EXPECT_EQ(yaws.back(), c.back_to) << c.area;
    }
}

}  // namespace circling_creature_test
