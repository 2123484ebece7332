// Section 8's walking townsfolk: the variants their spawn picks, the examination, a whole patrol
// of kind 13 with the preview's sites in order, the fixed ends of kinds 20 and 22, and the preview
// taking over a state or the turn toward the player.
#include "game/section08/functions.h"
#include "section08_world.h"

#include <cstdint>
#include <vector>

namespace section08_townsfolk_test {

using namespace section08_world;
namespace fn = game::section08::fn;

// Kind 13's sites, as the character's routines place them.
constexpr std::uint32_t kWaitEntry = 0x8022DE70;
constexpr std::uint32_t kWaitEnd = 0x8022DF44;
constexpr std::uint32_t kWalkEntry = 0x8022DF50;
constexpr std::uint32_t kWalkEnd = 0x8022E09C;
constexpr std::uint32_t kTalkEntry = 0x8022E0A8;
constexpr std::uint32_t kTalkTurn = 0x8022E164;
constexpr std::uint32_t kTalkEnd = 0x8022E3E4;

class TownsfolkTest : public Section08Test {
protected:
    TownsfolkTest() {
        made.work = kMadeWork;
        made_work.child[0] = -1;
    }
    // One object pass of the character: its behaviour, then its velocity applied along z, the only
    // axis kind 13 walks (heading 0 is +z, 180 is -z).
    void pass_z(std::uint32_t behaviour) {
        call().call_at(behaviour);
        const float step = work.speed;
        object.z = object.z + (work.heading == 0.0f ? step : -step);
    }
};

// Kind 13 variant 0 walks z at 5 a frame from home 1000, turns on the frame it is 300 from home
// (placed at home + 299, then home - 301), waits 40 frames, starts its turning animation on the
// 40th and walks again when it ends; each state meets its entry and end sites.
TEST_F(TownsfolkTest, Kind13WalksItsWholePatrolAndMeetsItsSitesInOrder) {
    object.state = 2;
    work.first_call = 0;
    work.heading = 0.0f;
    work.home_z = 1000;
    object.z = 1000.0f;
    ended = 1;
    std::vector<float> turns;
    std::int32_t ticks_walking = 0;
    for (int t = 0; t < 61; ++t) {
        pass_z(fn::velm_s8_8022E480);
        ticks_walking += object.state == 2 ? 1 : 0;
    }
    EXPECT_EQ(ticks_walking, 60);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.z), bits(1299.0f));
    EXPECT_EQ(bits(work.heading), bits(180.0f));
    EXPECT_EQ(bits(work.speed), bits(0.0f)) << "it stops on the frame it reached the end";
    EXPECT_EQ(g_preview_sites.size(), 122u);
    for (std::size_t n = 0; n < g_preview_sites.size(); n += 2) {
        ASSERT_EQ(g_preview_sites[n], kWalkEntry);
        ASSERT_EQ(g_preview_sites[n + 1], kWalkEnd);
    }
    g_preview_sites.clear();
    forget_calls();
    for (int t = 0; t < 40; ++t) {
        pass_z(fn::velm_s8_8022E480);
    }
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1})) << "standing, then turning on frame 40";
    EXPECT_EQ(object.state, 1);
    pass_z(fn::velm_s8_8022E480);
    EXPECT_EQ(object.state, 2) << "its turning animation reported its end on frame 41";
    EXPECT_EQ(bits(object.rotation_y), bits(180.0f));
    EXPECT_EQ(bits(work.speed), bits(5.0f));
    for (std::size_t n = 0; n < g_preview_sites.size(); n += 2) {
        ASSERT_EQ(g_preview_sites[n], kWaitEntry);
        ASSERT_EQ(g_preview_sites[n + 1], kWaitEnd);
    }
    EXPECT_EQ(g_preview_sites.size(), 82u);
    g_preview_sites.clear();
    while (object.state == 2) {
        pass_z(fn::velm_s8_8022E480);
    }
    EXPECT_EQ(bits(object.z), bits(699.0f)) << "home - 301 at the low end";
    EXPECT_EQ(bits(work.heading), bits(0.0f));

    g_preview_sites.clear();
    examine();
    call().call_at(fn::velm_s8_8022DD94);
    pending = 1;
    ended = 0;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(g_preview_sites, (std::vector<std::uint32_t>{kTalkEntry, kTalkTurn, kTalkEnd}));
}

// Taken over at the walk's entry, the walk's body is skipped for the frame (no end test, no end
// site), while the behaviour still gives the walking state its speed.
TEST_F(TownsfolkTest, APreviewedWalkSkipsTheBodyButKeepsTheSpeed) {
    object.state = 2;
    work.first_call = 0;
    work.home_z = 0;
    object.z = 400.0f;  // past the high end: the body would turn it
    g_preview_taken = kWalkEntry;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(bits(object.z), bits(400.0f));
    EXPECT_EQ(bits(work.speed), bits(5.0f));
    EXPECT_EQ(g_preview_sites, (std::vector<std::uint32_t>{kWalkEntry}));
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), 1u);
}

// At the turn site the preview's heading in f0 takes the place of the game's turn: it becomes the
// heading and the yaw, and the game's own turn is not asked.
TEST_F(TownsfolkTest, ThePreviewsHeadingAtTheTurnSiteBecomesHeadingAndYaw) {
    object.state = 3;
    work.first_call = 1;
    object.rotation_y = 20.0f;
    work.heading = 20.0f;
    turned = 50.0f;
    pending = 1;
    g_preview_taken = kTalkTurn;
    g_preview_f0 = 123.25f;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(bits(work.heading), bits(123.25f));
    EXPECT_EQ(bits(object.rotation_y), bits(123.25f));
    EXPECT_TRUE(recent(fn3::velm_object_turn_toward_player).empty());
    g_preview_taken = 0;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(bits(work.heading), bits(50.0f)) << "the game's own turn when the preview leaves it";
    EXPECT_EQ(recent(fn3::velm_object_turn_toward_player).at(0).args[1], bits(30.0f));
}

// The variant: 2 with flag 126 (whatever flag 1 says), 1 with flag 1, else 0; each gives its face,
// state and conversation words, and the resting variant of kinds 13, 14 and 16 its extra model.
TEST_F(TownsfolkTest, TheSpawnPicksTheVariantByFlags126And1) {
    struct Case {
        std::uint32_t spawn;
        std::initializer_list<std::uint32_t> flags;
        std::uint32_t face;
        std::int32_t state;
        std::int16_t base;  // -1: left as it was
        std::int16_t set;
        std::uint32_t node;  // 0: no extra model
    };
    const Case cases[] = {
        {fn::velm_s8_8022DC04, {}, 0x80232D70, 2, 6, 2, 0},
        {fn::velm_s8_8022DC04, {1}, 0x80232D7C, 100, -1, -1, 19},
        {fn::velm_s8_8022DC04, {1, 126}, 0x80232DA0, 2, 3, 4, 0},
        {fn::velm_s8_8022E564, {126}, 0x80232E40, 2, 3, 2, 0},
        {fn::velm_s8_8022F72C, {1}, 0x80232F94, 100, -1, -1, 18},
        {fn::velm_s8_8022F72C, {}, 0x80232F70, 2, -1, 1, 0},
        {fn::velm_s8_8022EE5C, {1}, 0x80232EF8, 100, -1, -1, 0},
        {fn::velm_s8_80230028, {126}, 0x80233030, 2, 6, 2, 0},
        {fn::velm_s8_8023103C, {}, 0x8023316C, 2, -1, 0, 0},
        {fn::velm_s8_80232414, {}, 0x802332B8, 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spawn << " flags " << c.flags.size());
        set_flags(c.flags);
        created = made.address();
        made.rotation_y = 75.5f;
        made.state = 1;
        made_work.heading = 0.0f;
        made_work.counter[7] = -1;
        made_work.counter[8] = -1;
        forget_calls();
        call().call_at(c.spawn);
        EXPECT_EQ(faces(), (std::vector<std::uint32_t>{c.face}));
        EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).at(0).args[0], made.address());
        EXPECT_EQ(made.state, c.state);
        EXPECT_EQ(bits(made_work.heading), bits(75.5f));
        EXPECT_EQ(made_work.counter[8], c.base);
        EXPECT_EQ(made_work.counter[7], c.set);
        const auto attached = recent(fn0::velm_object_part_attach_node);
        if (c.node == 0) {
            EXPECT_TRUE(attached.empty());
            EXPECT_TRUE(recent(fn0::velm_object_part_create_model).empty());
        } else {
            ASSERT_EQ(attached.size(), 1u);
            EXPECT_EQ(attached[0].args[3], c.node);
            EXPECT_EQ(recent(fn0::velm_object_part_create_model).at(0).args[1], 1u);
        }
    }
    created = 0;
    forget_calls();
    call().call_at(fn::velm_s8_8022DC04);
    EXPECT_TRUE(faces().empty()) << "no group, nothing prepared";
}

// Kind 21's later look stands facing 0 in state 200.
TEST_F(TownsfolkTest, Kind21sLaterLookStandsFacingNorth) {
    set_flags({126});
    created = made.address();
    made.rotation_y = 75.5f;
    call().call_at(fn::velm_s8_802318B0);
    EXPECT_EQ(made.state, 200);
    EXPECT_EQ(bits(made.rotation_y), bits(0.0f));
    EXPECT_EQ(bits(made_work.heading), bits(0.0f));
}

// Code 4 alone starts a conversation, never from the conversation or the resting pose; a waiter
// past its 40 frames snaps its yaw to the player first; flag 126 picks the second message.
TEST_F(TownsfolkTest, AnExaminationStartsTheConversationWithTheFlagsMessage) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        std::int16_t waited;
        std::initializer_list<std::uint32_t> flags;
        std::uint32_t message;  // 0: nothing happens
        bool snapped;
    };
    const Case cases[] = {
        {4, 2, 0, {}, 0x80232D44, false}, {4, 1, 39, {}, 0x80232D44, false}, {4, 1, 40, {126}, 0x80232D4C, true},
        {4, 3, 0, {}, 0, false},          {4, 100, 0, {}, 0, false},         {3, 2, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " state " << c.state << " waited " << c.waited);
        set_flags(c.flags);
        object.state = c.state;
        work.first_call = 1;
        work.counter[0] = c.waited;
        object.rotation_y = 10.0f;
        player_angle = 250.5f;
        contact(c.code, -1);
        forget_calls();
        call().call_at(fn::velm_s8_8022DD94);
        if (c.message == 0) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(object.state, c.state);
            continue;
        }
        EXPECT_EQ(messages(), (std::vector<std::uint32_t>{c.message}));
        EXPECT_EQ(object.state, 3);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(bits(object.rotation_y), bits(c.snapped ? 250.5f : 10.0f));
    }
}

// Kinds 20 and 22 walk between fixed ends: only the end the direction word watches turns them.
TEST_F(TownsfolkTest, FixedEndsTurnOnlyAtTheWatchedEnd) {
    struct Case {
        std::uint32_t behaviour;
        bool on_x;
        std::int16_t direction;
        float at;
        bool turns;
        float placed;
        std::int16_t direction_after;
    };
    const Case cases[] = {
        {fn::velm_s8_802317CC, true, 0, -2300.0f, true, -2301.0f, 1},
        {fn::velm_s8_802317CC, true, 0, -4900.0f, false, -4900.0f, 0},
        {fn::velm_s8_802317CC, true, 1, -4800.0f, true, -4799.0f, 0},
        {fn::velm_s8_802317CC, true, 1, -2200.0f, false, -2200.0f, 1},
        {fn::velm_s8_80232BD0, false, 1, 3500.0f, true, 3499.0f, 0},
        {fn::velm_s8_80232BD0, false, 0, -800.0f, true, -799.0f, 1},
        {fn::velm_s8_80232BD0, false, 0, 3600.0f, false, 3600.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " direction " << c.direction);
        object.state = 2;
        work.first_call = 1;
        work.heading = 90.0f;
        work.counter[6] = c.direction;
        object.x = c.on_x ? c.at : 0.0f;
        object.z = c.on_x ? 0.0f : c.at;
        call().call_at(c.behaviour);
        EXPECT_EQ(bits(c.on_x ? object.x : object.z), bits(c.placed));
        EXPECT_EQ(work.counter[6], c.direction_after);
        EXPECT_EQ(object.state, c.turns ? 1 : 2);
        EXPECT_EQ(bits(work.heading), bits(c.turns ? 270.0f : 90.0f));
    }
}

// The resting pose makes its kind-6 companion once, on its first call; kind 17's is 0.8 in size,
// and no companion is made while child 0 exists.
TEST_F(TownsfolkTest, TheRestingPoseMakesItsCompanionOnce) {
    const velm_object_record companion{mem, game::section03::object_record_address(70)};
    companion.scale_x = 1.0f;
    companion.scale_y = 1.0f;
    companion.scale_z = 1.0f;
    child_made = companion.address();
    object.state = 100;
    work.first_call = 0;
    work.child[0] = -1;
    call().call_at(fn::velm_s8_80230830);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{9}));
    const auto made_children = recent(fn3::velm_object_create_child);
    ASSERT_EQ(made_children.size(), 1u);
    EXPECT_EQ(made_children[0].args[2], 0x801FC718u);
    EXPECT_EQ(bits(companion.scale_y), bits(0.8f));
    forget_calls();
    call().call_at(fn::velm_s8_80230830);
    EXPECT_TRUE(recent(fn3::velm_object_create_child).empty()) << "later calls do nothing";
    work.first_call = 0;
    work.child[0] = 71;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{9}));
    EXPECT_TRUE(recent(fn3::velm_object_create_child).empty());
    work.first_call = 0;
    work.child[0] = -1;
    call().call_at(fn::velm_s8_8022FF44);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{9, 6}));
}

}  // namespace section08_townsfolk_test
