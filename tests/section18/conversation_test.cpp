// Section 18's two conversations over every kind that talks through them: the five-frame one turns
// toward the player at most 30 degrees a frame, snaps to it within 10, and turns back in five
// frames the shorter way onto its saved heading exactly; the closing one turns back over its
// closing animation.
#include "section18_world.h"

#include <cstdint>
#include <vector>

namespace section18_conversation_test {

using namespace section18_world;

class ConversationTest : public Section18Test {
protected:
    void talk_state(std::int32_t state, float heading) {
        object.state = state;
        work.first_call = 0;
        work.heading = heading;
        object.rotation_y = heading;
    }
};

struct FiveFrameMember {
    const char* kinds;
    std::uint32_t behaviour;
    std::int32_t state;
    std::uint32_t factor;
    std::uint32_t site;
    bool contact_saves_heading;
    std::uint32_t talk_animation;  // with variant 0
};
constexpr FiveFrameMember kFiveFrameMembers[] = {
    {"29/30", fn::velm_s18_8022DE28, 2, 0x802338D8, 0x8022DDA0, false, 1},
    {"31/32", fn::velm_s18_8022E7B4, 3, 0x80233B90, 0x8022E6BC, true, 0},
    {"35/36", fn::velm_s18_8022F2C8, 2, 0x80234558, 0x8022F1A0, false, 1},
    {"37/38", fn::velm_s18_8022FC90, 3, 0x80234568, 0x8022FC08, true, 0},
    {"68", fn::velm_s18_80232238, 2, 0x80235160, 0x8023215C, false, 1},
};

// From 200 it turns to the player at 10 (at most 30 a frame, stood in), which it then faces within
// 10 degrees and snaps to; when the window closes, the way back of 190 becomes -170, 0.2 of it a
// frame through the member's equation site, and on the fifth frame it stands on 200 again.
TEST_F(ConversationTest, TheFiveFrameTalkFacesThePlayerAndTurnsBackTheShorterWay) {
    for (const FiveFrameMember& m : kFiveFrameMembers) {
        SCOPED_TRACE(m.kinds);
        set_flags({});
        mem.set_f64(m.factor, 0.2);
        talk_state(m.state, 200.0f);
        work.counter[8] = 0;
        if (m.contact_saves_heading) {
            work.value_float[4] = 200.0f;
        }
        pending = 1;
        turned = 10.0f;
        player_angle = 10.0f;
        forget_calls();
        call().call_at(m.behaviour);
        EXPECT_EQ(recent(fn3::velm_object_turn_toward_player).at(0).args[1], bits(30.0f));
        EXPECT_EQ(bits(object.rotation_y), bits(10.0f));
        EXPECT_EQ(work.counter[0], 1) << "facing the player";
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{m.talk_animation}));
        pending = 0;
        call().call_at(m.behaviour);
        EXPECT_EQ(bits(work.value_float[5]), bits(-34.0f));
        g_world_equation_sites.clear();
        const float yaws[] = {336.0f, 302.0f, 268.0f, 234.0f};
        for (const float yaw : yaws) {
            call().call_at(m.behaviour);
            ASSERT_EQ(bits(object.rotation_y), bits(yaw));
            ASSERT_EQ(object.state, m.state);
        }
        call().call_at(m.behaviour);
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(bits(object.rotation_y), bits(200.0f));
        EXPECT_EQ(bits(work.heading), bits(200.0f));
        EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(5, m.site));
    }
}

// Off the player by more than 10 degrees after its turn, it keeps turning the next frame.
TEST_F(ConversationTest, TheFiveFrameTalkSnapsOnlyWithinTenDegrees) {
    mem.set_f64(0x802338D8, 0.2);
    talk_state(2, 100.0f);
    pending = 1;
    turned = 70.0f;
    player_angle = 55.0f;  // 70 - 55 = 15
    call().call_at(fn::velm_s18_8022DE28);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(bits(object.rotation_y), bits(70.0f));
    turned = 55.0f;
    call().call_at(fn::velm_s18_8022DE28);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(bits(object.rotation_y), bits(55.0f));
}

// The snap takes an off-angle d = turned - player of at most 10 either way, the bounds themselves
// included: d of 10 and of -10 (wrapped to 350) snap to the player, 10.5 and -10.5 (349.5) do not.
TEST_F(ConversationTest, TheFiveFrameTalkSnapsAtExactlyTenDegreesEitherWay) {
    struct SnapCase {
        float turned;
        float player;
        bool snaps;
    };
    mem.set_f64(0x802338D8, 0.2);
    for (const SnapCase& c : {SnapCase{70.0f, 60.0f, true}, SnapCase{70.0f, 59.5f, false}, SnapCase{50.0f, 60.0f, true},
                              SnapCase{50.0f, 60.5f, false}}) {
        talk_state(2, 100.0f);
        pending = 1;
        turned = c.turned;
        player_angle = c.player;
        call().call_at(fn::velm_s18_8022DE28);
        EXPECT_EQ(work.counter[0], c.snaps ? 1 : 0) << c.turned << " " << c.player;
        EXPECT_EQ(bits(object.rotation_y), bits(c.snaps ? c.player : c.turned)) << c.turned << " " << c.player;
    }
}

struct ClosingMember {
    const char* kinds;
    std::uint32_t behaviour;
    std::int32_t state;
    std::int16_t variant;  // work +0x44
    std::uint32_t greeting;
    std::uint32_t talk_sprite;
    std::uint32_t idle_sprite;
    std::uint32_t site;
};
constexpr ClosingMember kClosingMembers[] = {
    {"39/40", fn::velm_s18_80230494, 2, 1, 1, 0x80233244, 0x8023322C, 0x80230400},
    {"39/40 late", fn::velm_s18_80230494, 2, 4, 4, 0x80233250, 0x80233238, 0x80230400},
    {"41", fn::velm_s18_80230B48, 3, 0, 3, 0x80233244, 0x8023322C, 0x80230AE0},
    {"46", fn::velm_s18_80231A90, 2, 0, 4, 0x802334CC, 0x802334B4, 0x80231688},
};

// Greeting, talking, and closing: the turn back from 70 to the saved 40 spreads -30 over the
// closing animation of 15 frames (5 ticks of -6), and the end of the animation stands it on 40.
TEST_F(ConversationTest, TheClosingTalkTurnsBackOverItsClosingAnimation) {
    for (const ClosingMember& m : kClosingMembers) {
        SCOPED_TRACE(m.kinds);
        set_flags({});
        talk_state(m.state, 40.0f);
        work.counter[8] = m.variant;
        pending = 1;
        ended = 0;
        turned = 70.0f;
        forget_calls();
        call().call_at(m.behaviour);
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{m.greeting}));
        EXPECT_EQ(bits(object.rotation_y), bits(70.0f));
        ended = 1;
        forget_calls();
        call().call_at(m.behaviour);
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{m.greeting + 1}));
        EXPECT_EQ(sprites(), (std::vector<std::uint32_t>{m.talk_sprite}));
        pending = 0;
        ended = 0;
        animation_length = 15.0f;
        forget_calls();
        call().call_at(m.behaviour);
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{m.greeting + 2}));
        EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).size(), 1u);
        EXPECT_EQ(bits(work.value_float[5]), bits(-6.0f));
        g_world_equation_sites.clear();
        for (const float yaw : {64.0f, 58.0f, 52.0f, 46.0f}) {
            call().call_at(m.behaviour);
            ASSERT_EQ(bits(object.rotation_y), bits(yaw));
        }
        ended = 1;
        forget_calls();
        call().call_at(m.behaviour);
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(bits(object.rotation_y), bits(40.0f));
        EXPECT_EQ(sprites(), (std::vector<std::uint32_t>{m.idle_sprite}));
        EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(5, m.site));
    }
}

}  // namespace section18_conversation_test
