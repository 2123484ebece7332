// The talk turn over all ten of its members: the angle each saves (heading 100 or yaw 120), the
// animations it starts, the turn back's step (toward the player at 40 by hand: 60 or 80 the shorter
// way, over an animation of 30 frames at 3 a tick or times the member's factor 0.2), whether the
// turn back ends with its animation or after five counted steps, the next state and the end's
// effects.
#include "section44_world.h"

#include <cstdint>
#include <vector>

namespace section44_talk_turn_test {

using namespace section44_world;

constexpr float kHeading = 100.0f;
constexpr float kYaw = 120.0f;
constexpr float kPlayer = 40.0f;

struct Member {
    const char* name;
    std::uint32_t behaviour;
    std::int32_t state;
    std::int16_t variant;  // work +0x44
    void (*arm)(const velm_object_work& work);
    bool saves_yaw;
    bool turns;
    bool facing_by_animation;
    std::uint32_t factor;  // 0: the turn back lasts its animation
    float step;
    std::vector<std::uint32_t> animations;
    std::vector<std::uint32_t> faces;
    std::uint32_t opening_message;
    std::int32_t next;
    std::size_t reports;
    std::uint8_t item15;
    std::uint32_t equation_site;
};

void no_arm(const velm_object_work&) {}
void arm_float_report(const velm_object_work& work) { work.value_float[12] = 1.0f; }
void arm_word_report(const velm_object_work& work) { work.counter[7] = 1; }

const Member kMembers[] = {
    {"24 walker",
     fn::velm_s44_8022DFA4,
     3,
     3,
     arm_float_report,
     false,
     true,
     true,
     0,
     6.0f,
     {3, 4, 5},
     {},
     0,
     2,
     1,
     0,
     0},
    {"24 stander", fn::velm_s44_8022DFA4, 3, 7, no_arm, false, false, true, 0, 0.0f, {7, 8, 9}, {}, 0, 4, 0, 0, 0},
    {"25 first", fn::velm_s44_8022EB94, 2, 0, no_arm, false, true, true, 0x802346F8, 12.0f, {3, 4}, {}, 0, 1, 0, 0, 0},
    {"25 second", fn::velm_s44_8022EB94, 102, 0, no_arm, false, true, true, 0, 6.0f, {5, 6, 7}, {}, 0, 101, 0, 0, 0},
    {"26",
     fn::velm_s44_8022F674,
     102,
     1,
     no_arm,
     false,
     true,
     true,
     0,
     6.0f,
     {3, 4, 5},
     {0x80232CC4, 0x80232CB8},
     0,
     101,
     0,
     0,
     0},
    {"28 talk",
     fn::velm_s44_8022FE4C,
     2,
     1,
     no_arm,
     true,
     true,
     false,
     0x80235870,
     16.0f,
     {},
     {0x80232E04, 0x80232DF8},
     0,
     1,
     1,
     0,
     0},
    {"28 giving",
     fn::velm_s44_8022FE4C,
     200,
     0,
     no_arm,
     true,
     true,
     false,
     0x80235878,
     16.0f,
     {},
     {0x80232E04, 0x80232DF8},
     0x80232D9C,
     1,
     1,
     1,
     0},
    {"27",
     fn::velm_s44_80230448,
     2,
     4,
     arm_word_report,
     true,
     true,
     true,
     0,
     8.0f,
     {4, 5, 6},
     {0x80232E88, 0x80232E7C},
     0,
     1,
     1,
     0,
     0},
    {"47-55",
     fn::velm_s44_802311F8,
     2,
     0,
     no_arm,
     false,
     true,
     true,
     0,
     6.0f,
     {1, 2, 3},
     {0x80232FB0, 0x80232FA4},
     0,
     1,
     0,
     0,
     0x80231190},
    {"56-64",
     fn::velm_s44_802320D8,
     3,
     0,
     no_arm,
     false,
     true,
     true,
     0,
     6.0f,
     {3, 4, 5},
     {0x80233188, 0x8023317C},
     0,
     1,
     0,
     0,
     0x80232070},
    {"65",
     fn::velm_s44_80232910,
     2,
     0,
     no_arm,
     true,
     true,
     true,
     0,
     8.0f,
     {3, 4, 5},
     {0x80233380, 0x80233374},
     0,
     1,
     0,
     0,
     0},
};

class TalkTurnTest : public Section44Test {};

TEST_F(TalkTurnTest, EveryMemberSavesTurnsBackAndEndsAsItsRowSays) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        set_flags({});
        if (m.factor != 0) {
            mem.set_f64(m.factor, 0.2);
        }
        talking(m.state, kHeading, kYaw);
        work.counter[8] = m.variant;
        work.counter[7] = 0;
        work.value_float[12] = 0.0f;
        m.arm(work);
        const std::uint8_t item15_before = item_count(15);
        pending = 1;
        ended = 0;
        turned = kPlayer;
        player_angle = kPlayer;
        forget_calls();
        g_world_equation_sites.clear();

        call().call_at(m.behaviour);
        EXPECT_EQ(bits(work.value_float[4]), bits(m.saves_yaw ? kYaw : kHeading));
        EXPECT_EQ(recent(fn3::velm_object_turn_toward_player).size(), m.turns ? 1u : 0u);
        if (m.facing_by_animation) {
            EXPECT_EQ(work.counter[0], 0) << "faces only once its first animation ends";
            ended = 1;
            call().call_at(m.behaviour);
            ended = 0;
        }
        EXPECT_EQ(work.counter[0], 1) << "facing the player";
        const float faced = m.turns ? kPlayer : kYaw;
        EXPECT_EQ(bits(object.rotation_y), bits(faced));

        pending = 0;
        call().call_at(m.behaviour);
        EXPECT_EQ(work.counter[1], 1) << "turning back";
        EXPECT_EQ(bits(work.value_float[5]), bits(m.step));
        call().call_at(m.behaviour);
        EXPECT_EQ(bits(object.rotation_y), bits(faced + m.step));

        if (m.factor != 0) {
            // The counted members end on their fifth step, whatever the animation says.
            ended = 1;
            for (int step = 2; step <= 4; ++step) {
                call().call_at(m.behaviour);
                ASSERT_EQ(object.state, m.state) << "step " << step;
            }
            call().call_at(m.behaviour);
        } else {
            // The others turn back until the closing animation ends, past five steps.
            for (int step = 2; step <= 6; ++step) {
                call().call_at(m.behaviour);
                ASSERT_EQ(object.state, m.state) << "step " << step;
            }
            ended = 1;
            call().call_at(m.behaviour);
        }
        EXPECT_EQ(object.state, m.next);
        EXPECT_EQ(work.first_call, 0);
        const float saved = m.saves_yaw ? kYaw : kHeading;
        EXPECT_EQ(bits(object.rotation_y), bits(saved));
        EXPECT_EQ(bits(work.heading), bits(saved));
        EXPECT_EQ(animations(), m.animations);
        EXPECT_EQ(faces(), m.faces);
        EXPECT_EQ(reports(), m.reports);
        EXPECT_EQ(item_count(15) - item15_before, m.item15);
        if (m.opening_message != 0) {
            EXPECT_EQ(messages(), (std::vector<std::uint32_t>{m.opening_message}));
        }
        if (m.equation_site != 0) {
            EXPECT_EQ(g_world_equation_sites.front(), m.equation_site);
            EXPECT_EQ(g_world_equation_sites.back(), m.equation_site);
        }
        EXPECT_EQ(work.value_float[12], 0.0f) << "a kind-24 report fires once";
        EXPECT_EQ(work.counter[7], 0) << "a kind-27 report fires once";
    }
}

// A talk whose message closes before the facing animation ends starts its turn back at once, in
// the same frame.
TEST_F(TalkTurnTest, AMessageClosedBeforeTheFacingEndsStartsTheTurnBackAtOnce) {
    talking(102, kHeading, kYaw);
    work.counter[8] = 0;
    pending = 0;
    turned = kPlayer;
    forget_calls();
    call().call_at(fn::velm_s44_8022EB94);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{5, 7}));
    EXPECT_EQ(bits(work.value_float[5]), bits(6.0f));
}

// The turn back from heading 350 to a saved 10 is +20 the shorter way, spread over the animation.
TEST_F(TalkTurnTest, TheTurnBackGoesTheShorterWayRound) {
    talking(3, 10.0f, 10.0f);
    work.counter[8] = 3;
    pending = 1;
    turned = 350.0f;
    call().call_at(fn::velm_s44_8022DFA4);
    pending = 0;
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(bits(work.value_float[5]), bits(2.0f));
}

// Kind 28 counts the player as faced within 50 degrees on one side and 10 on the other: with the
// player 80 degrees off toward the heading's plus side a 30-degree turn leaves d = 310, faced at
// once; toward the minus side d is 50, then 20, and the facing is done only on the third frame,
// when the turn reaches the player (d = 0).
TEST_F(TalkTurnTest, Kind28FacesThePlayerWithinItsLopsidedWindow) {
    const struct {
        const char* name;
        float player;
        std::vector<float> turns;
    } cases[] = {{"plus side", 180.0f, {130.0f}}, {"minus side", 20.0f, {70.0f, 40.0f, 20.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        talking(2, 100.0f, 100.0f);
        work.counter[0] = 0;
        pending = 1;
        player_angle = c.player;
        for (std::size_t frame = 0; frame < c.turns.size(); ++frame) {
            turned = c.turns[frame];
            ASSERT_EQ(work.counter[0], 0) << "frame " << frame;
            call().call_at(fn::velm_s44_8022FE4C);
        }
        EXPECT_EQ(work.counter[0], 1);
        EXPECT_EQ(bits(object.rotation_y), bits(c.turns.back()));
    }
}

struct SiteOrder {
    const char* name;
    std::uint32_t behaviour;
    std::int32_t state;
    std::vector<std::uint32_t> sites;
};

// A talk's first frame meets the behaviour's dispatch site, the talk's entry, facing and exit
// sites and the behaviour's exit site, in that order; kind 28's giving has no entry site and two
// facing sites.
TEST_F(TalkTurnTest, ATalksFrameMeetsThePreviewsSitesInOrder) {
    const SiteOrder orders[] = {
        {"24", fn::velm_s44_8022DFA4, 3, {0x8022DFB4, 0x8022DBB8, 0x8022DC48, 0x8022DEA8, 0x8022E0A4}},
        {"25 first", fn::velm_s44_8022EB94, 2, {0x8022EBA4, 0x8022E4F8, 0x8022E574, 0x8022E6F4, 0x8022EC38}},
        {"25 second", fn::velm_s44_8022EB94, 102, {0x8022EBA4, 0x8022E938, 0x8022E9B4, 0x8022EB88, 0x8022EC38}},
        {"26", fn::velm_s44_8022F674, 102, {0x8022F684, 0x8022F254, 0x8022F2D0, 0x8022F668, 0x8022F700}},
        {"27", fn::velm_s44_80230448, 2, {0x80230458, 0x802300C0, 0x80230144, 0x80230384, 0x802304BC}},
        {"28 talk", fn::velm_s44_8022FE4C, 2, {0x8022FE60, 0x8022F920, 0x8022F984, 0x8022FBA0, 0x8022FEF8}},
        {"28 giving", fn::velm_s44_8022FE4C, 200, {0x8022FE60, 0x8022FC1C, 0x8022FC38, 0x8022FE40, 0x8022FEF8}},
    };
    for (const SiteOrder& o : orders) {
        SCOPED_TRACE(o.name);
        talking(o.state, kHeading, kYaw);
        work.counter[8] = 3;
        pending = 1;
        g_section44_preview_sites.clear();
        call().call_at(o.behaviour);
        EXPECT_EQ(g_section44_preview_sites, o.sites);
    }
}

// An answer of 1 at a talk's entry site leaves the whole talk to the preview for the frame (the
// exit site is not met); at a facing site its f0 is the new heading and yaw, with no turn of the
// game's own; at a dispatch site the state's routine does not run, but the speed is still stored.
TEST_F(TalkTurnTest, ThePreviewsAnswerTakesOverItsSnippet) {
    talking(3, kHeading, kYaw);
    work.counter[8] = 3;
    pending = 1;
    g_section44_preview_taken = 0x8022DBB8;
    forget_calls();
    g_section44_preview_sites.clear();
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(g_section44_preview_sites, (std::vector<std::uint32_t>{0x8022DFB4, 0x8022DBB8, 0x8022E0A4}));
    EXPECT_EQ(work.first_call, 0) << "the talk's set-up did not run";

    g_section44_preview_taken = 0x8022DC48;
    g_section44_preview_f0 = 77.25f;
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_TRUE(recent(fn3::velm_object_turn_toward_player).empty());
    EXPECT_EQ(bits(work.heading), bits(77.25f));
    EXPECT_EQ(bits(object.rotation_y), bits(77.25f));

    talking(2, kHeading, kYaw);
    work.first_call = 1;
    work.speed = 0.0f;
    object.z = 100.0f;
    work.home_z = 0;
    g_section44_preview_taken = 0x8022DFB4;
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(object.state, 2) << "the pace did not run";
    EXPECT_EQ(bits(work.speed), bits(5.0f));
}

}  // namespace section44_talk_turn_test
