// Kind 387, the first creature of the chain, run tick by tick through its spawn, contact and
// behaviour routines.
#include "game/section07/first_creature.h"
#include "game/section00/object_parts.h"
#include "game/section03/world_module.h"
#include "level_world.h"

namespace first_creature_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80220E10;
constexpr std::uint32_t kSpawn = 0x8022081C;
constexpr std::uint32_t kContact = 0x80220900;
constexpr std::int16_t kNextSlot = 52;

class CreatureTest : public LevelTest {
protected:
    CreatureTest() {
        stand_ins({fn3::velm_world_show_message, fn0::velm_object_part_set_hidden,
                   fn0::velm_object_part_set_sprite_anim_once});
        answer(fn3::velm_world_message_pending, pending);
        game::section07::velm_stage_progress(mem) = 0;
        game::section07::velm_reaction_count(mem) = 0;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    void act() {
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(kContact);
    }

    std::uint32_t pending = 1;
};

TEST_F(CreatureTest, ItTransformsAtItsFourthReactionAndSetsTheProgressAt55) {
    ended = 1;
    created = game::section03::object_record_address(kNextSlot);
    for (int reaction = 1; reaction <= 3; ++reaction) {
        enter(100);
        tick();
        EXPECT_EQ(object.state, 1) << reaction;
        EXPECT_EQ(game::section07::velm_reaction_count(mem), reaction);
    }
    enter(100);
    tick();
    EXPECT_EQ(object.state, 100);
    EXPECT_EQ(work.counter[0], 1);
    const auto effect = calls_to(fn3::velm_object_create_group);
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0].args[0], game::section07::kTransformEffectList);
    int next_at = 0;
    int gone_at = 0;
    for (int t = 2; t <= 60 && gone_at == 0; ++t) {
        tick();
        if (next_at == 0 && calls_to(fn3::velm_object_create_group).size() == 2) {
            next_at = t;
        }
        if (!calls_to(fn3::velm_object_destroy_with_drop).empty()) {
            gone_at = t;
        }
    }
    EXPECT_EQ(next_at, 35);
    EXPECT_EQ(gone_at, 55);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group)[1].args[0], game::section07::kKind388List);
    EXPECT_EQ(scripts_in(2).back(), game::section07::kKind388Script);
    EXPECT_EQ(game::section07::velm_stage_progress(mem), 1);
    EXPECT_EQ(game::section07::velm_reaction_count(mem), 0);
}

TEST_F(CreatureTest, ItExistsOnlyWhileTheStageProgressIs0) {
    created = game::section03::object_record_address(kNextSlot);
    game::section07::velm_stage_progress(mem) = 1;
    call().call_at(kSpawn);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
    game::section07::velm_stage_progress(mem) = 0;
    ground = 12.0f;
    call().call_at(kSpawn);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), 1u);
    EXPECT_EQ(game::section00::velm_object_record(mem, created).y, 47.0f);
}

TEST_F(CreatureTest, ItTalksOnTheActionButtonButNotWhileTalkingAndTurnsBackAfter) {
    enter(1);
    object.rotation_y = 90.0f;
    tick();
    act();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(calls_to(fn3::velm_world_show_message).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_world_show_message)[0].args[0], game::section07::kKind387Message);
    act();
    EXPECT_EQ(calls_to(fn3::velm_world_show_message).size(), 1u) << "ignored while talking";
    turned = 180.0f;
    tick();
    EXPECT_EQ(object.rotation_y, 180.0f);
    pending = 0;
    tick();
    // Back toward 90 by 30 a tick; the tick that finds it within the 30 degrees puts it on 90 and
    // ends the talk.
    std::vector<float> yaws;
    while (object.state == 2 && yaws.size() < 10) {
        tick();
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(yaws, (std::vector<float>{150.0f, 120.0f, 90.0f, 90.0f}));
    EXPECT_EQ(object.state, 1);
}

}  // namespace first_creature_test
