// Section 17's item giver, object 78: where it appears, what it says, its conversation, its giving
// scene and its bobbing.
#include "game/section17/item_giver.h"
#include "game/section00/progress_record.h"
#include "game/section03/item_use.h"
#include "game/section03/object_kinds.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "game/section17/hook_sites.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_item_giver_test {

using namespace game::section17;
using namespace section17_world;

class ItemGiverTest : public Section17Test {
protected:
    ItemGiverTest() {
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return false; });
        stand_ins({fn3::velm_world_show_message, fn3::velm_world_show_message_frozen, fn3::velm_pickup_apply_kind_scale,
                   fn3::velm_current_object_start_once});
        answer(fn3::velm_world_message_pending, pending);
        created = made.address();
        made_work.hit_flash = 7;
        object.x = 5.0f;
        object.y = 60.0f;
        object.z = -8.0f;
        work.home_y = 60;
    }
    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
    void tick() { call().call_at(fn::velm_s17_802401A0); }
    std::uint8_t item6() const { return game::section00::velm_game_state{mem}.item_count(6); }
    std::int32_t done_word() const { return game::section03::velm_item_use{mem}.done; }

    std::uint32_t pending = 0;
};

// In area 192 the giver is there only once flag 50 is set, in area 200 only while it is clear,
// and then it waits quiet in state 2; elsewhere it always is. It starts facing its spawn yaw.
TEST_F(ItemGiverTest, TheAreaAndFlag50DecideWhetherTheGiverIsThere) {
    struct Case {
        std::int16_t area;
        bool given;
        bool made;
        std::int32_t state;
        std::int16_t quiet;
    };
    const Case cases[] = {{192, false, false, 0, 0}, {192, true, true, 1, 0},  {200, false, true, 2, 1},
                          {200, true, false, 0, 0},  {150, false, true, 1, 0}, {150, true, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.given);
        set_area(c.area);
        set_flags(c.given ? std::initializer_list<std::uint32_t>{50} : std::initializer_list<std::uint32_t>{});
        made.state = 1;
        made.rotation_y = 135.0f;
        made_work.heading = 0.0f;
        made_work.counter[8] = 0;
        forget_calls();
        spawn_at(1, 2, 3, 135, 0);
        call().call_at(fn::velm_s17_8023FB84);
        EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0),
                  c.made ? std::vector<std::uint32_t>{0x80240798} : std::vector<std::uint32_t>{});
        if (c.made) {
            EXPECT_EQ(made.state, c.state);
            EXPECT_EQ(made_work.counter[8], c.quiet);
            EXPECT_EQ(bits(made_work.heading), bits(135.0f));
        }
    }
}

// Examined (code 4) outside a conversation it starts one with the message of flag 50 and the
// area; examined again while it talks, or touched otherwise, nothing changes.
TEST_F(ItemGiverTest, ExaminedItAnswersByFlag50AndTheArea) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        bool given;
        std::int16_t area;
        std::vector<std::uint32_t> messages;
    };
    const Case cases[] = {{4, 1, false, 200, {0x8024072C}},
                          {4, 2, false, 192, {0x8024072C}},
                          {4, 1, true, 200, {0x80240784}},
                          {4, 1, true, 192, {0x8024078C}},
                          {4, 3, true, 192, {}},
                          {3, 1, true, 192, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        set_area(c.area);
        set_flags(c.given ? std::initializer_list<std::uint32_t>{50} : std::initializer_list<std::uint32_t>{});
        object.state = c.state;
        work.first_call = 1;
        contact(c.code, -1);
        forget_calls();
        call().call_at(fn::velm_s17_8023FCA0);
        EXPECT_EQ(recent_args(fn3::velm_world_show_message, 0), c.messages);
        EXPECT_EQ(object.state, c.messages.empty() ? c.state : 3);
        EXPECT_EQ(work.first_call, c.messages.empty() ? 1 : 0);
    }
}

// In a conversation it faces the player (20 degrees a call at most) while the message is up, then
// turns back 30 a call to the yaw it had and idles again: bobbing in state 1, or quiet in state 2
// without the talking animation or the turn to the player.
TEST_F(ItemGiverTest, AConversationFacesThePlayerThenTurnsBack) {
    for (const std::int16_t quiet : {0, 1}) {
        SCOPED_TRACE(quiet);
        enter(3);
        work.counter[8] = quiet;
        object.rotation_y = 40.0f;
        turned = 100.0f;
        pending = 1;
        forget_calls();
        tick();
        tick();
        EXPECT_EQ(animations(), quiet == 0 ? std::vector<std::uint32_t>{4} : std::vector<std::uint32_t>{});
        EXPECT_EQ(bits(object.rotation_y), bits(quiet == 0 ? 100.0f : 40.0f));
        EXPECT_EQ(recent(fn3::velm_object_turn_toward_player).size(), quiet == 0 ? 2u : 0u);
        EXPECT_EQ(work.counter[0], 0);
        pending = 0;
        tick();
        EXPECT_EQ(work.counter[0], 1);
        stage_overlay_test::g_world_equation_sites.clear();
        tick();
        EXPECT_EQ(bits(object.rotation_y), bits(quiet == 0 ? 70.0f : 40.0f));
        if (quiet == 0) {
            EXPECT_EQ(stage_overlay_test::g_world_equation_sites[0], site::kTalkTurnBackSite);
            EXPECT_EQ(object.state, 3);
            tick();
            EXPECT_EQ(bits(object.rotation_y), bits(40.0f));
            EXPECT_EQ(object.state, 3);
            tick();
        }
        EXPECT_EQ(object.state, quiet == 0 ? 1 : 2);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(bits(work.heading), bits(40.0f));
        EXPECT_EQ(bits(object.rotation_y), bits(40.0f));
    }
}

// The giving scene from area 200: it faces the player until its animation ends, shows its frozen
// message, and when that closes puts the pickup 50 above itself shown as collected, gives one of
// item 6 and sets flag 50, once; it turns back 20 a call, ends the trigger's wait and bobs in state
// 1. Without a pickup nothing is given and the scene still ends.
TEST_F(ItemGiverTest, TheGivingSceneGivesItem6OnceSetsFlag50AndTheDoneWord) {
    for (const bool pickup : {true, false}) {
        SCOPED_TRACE(pickup);
        set_area(200);
        set_flags({});
        game::section00::velm_game_state{mem}.item_count(6) = 2;
        game::section03::velm_item_use{mem}.done = 0;
        created = pickup ? made.address() : 0;
        enter(100);
        work.counter[8] = 1;
        object.rotation_y = 10.0f;
        turned = 50.0f;
        ended = 0;
        pending = 1;
        forget_calls();
        tick();
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{3});
        EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).size(), 1u);
        EXPECT_EQ(bits(object.rotation_y), bits(50.0f));
        ended = 1;
        tick();
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{3, 4}));
        EXPECT_EQ(recent_args(fn3::velm_world_show_message_frozen, 0), std::vector<std::uint32_t>{0x80240730});
        tick();
        EXPECT_TRUE(recent(fn3::velm_object_create_group).empty()) << "not while the message shows";
        pending = 0;
        for (int n = 0; n < 10; ++n) {
            tick();
        }
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args,
                  (std::array<std::uint32_t, 4>{0x801FC7FC, bits(5.0f), bits(60.0f + 50.0f), bits(-8.0f)}));
        EXPECT_EQ(item6(), pickup ? 3 : 2);
        EXPECT_EQ(flag(50), pickup);
        if (pickup) {
            EXPECT_EQ(made.state, 10);
            EXPECT_EQ(made_work.hit_flash, 0);
            EXPECT_EQ(recent_args(fn3::velm_pickup_apply_kind_scale, 0), std::vector<std::uint32_t>{made.address()});
        }
        EXPECT_EQ(done_word(), 1);
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(work.counter[8], 0);
        EXPECT_EQ(bits(object.rotation_y), bits(10.0f));
        EXPECT_EQ(bits(work.heading), bits(10.0f));
    }
}

// While not quiet it bobs 10 about its home: the phase steps 10 degrees a call and the height is
// home + 10 sin(phase K), handed over in f2 at its site.
TEST_F(ItemGiverTest, ItBobsAboutItsHomeWhileNotQuiet) {
    mem.set_f64(kBobAngleFactor, 0.25);
    sine = 0.5f;
    object.state = 5;
    work.counter[7] = 350;
    tick();
    EXPECT_EQ(work.counter[7], 0);
    EXPECT_EQ(sine_arguments, std::vector<float>{0.0f});
    EXPECT_EQ(bits(object.y), bits(65.0f));
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.back(), site::kBobHeightSite);
    tick();
    EXPECT_EQ(work.counter[7], 10);
    EXPECT_EQ(sine_arguments.back(), 2.5f);
    work.counter[8] = 1;
    object.y = 1.0f;
    tick();
    EXPECT_EQ(bits(object.y), bits(1.0f));
    EXPECT_EQ(work.counter[7], 10);
}

}  // namespace section17_item_giver_test
