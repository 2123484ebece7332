// Section 8's walking townsfolk in conversation: the turn to the player while the first animation
// plays, the talking animation and face, the turn back the shorter way over the turning-back
// animation, and kind 21's talk while standing with its five-frame turn back.
#include "game/section08/functions.h"
#include "section08_world.h"

#include <cstdint>
#include <vector>

namespace section08_townsfolk_talk_test {

using namespace section08_world;
namespace fn = game::section08::fn;

class TownsfolkTalkTest : public Section08Test {
protected:
    // Kind 14 (base animation 6, face set 1) examined at heading `heading`.
    void talking_at(float heading) {
        object.state = 3;
        work.first_call = 0;
        work.heading = heading;
        object.rotation_y = heading;
        work.counter[7] = 1;
        work.counter[8] = 6;
    }
    void tick() { call().call_at(fn::velm_s8_8022ED78); }
};

// Turned to the player while its first animation plays, it talks once that ends, and when the
// window closes turns from 350 back to its saved heading 10 the shorter way, by +20 over an
// animation of 30 frames (10 ticks of 2.0), then walks on with heading and yaw at 10.
TEST_F(TownsfolkTalkTest, ItTurnsToThePlayerTalksAndTurnsBackTheShorterWay) {
    talking_at(10.0f);
    pending = 1;
    turned = 350.0f;
    ended = 0;
    forget_calls();
    tick();
    EXPECT_EQ(bits(work.value_float[4]), bits(10.0f)) << "the heading saved";
    EXPECT_EQ(bits(work.heading), bits(350.0f));
    EXPECT_EQ(bits(object.rotation_y), bits(350.0f));
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(bits(work.speed), bits(0.0f));
    ended = 1;
    forget_calls();
    tick();
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80232E34 + 12}));
    EXPECT_EQ(work.counter[0], 1);
    ended = 0;
    forget_calls();
    tick();
    EXPECT_TRUE(recent(fn3::velm_object_turn_toward_player).empty()) << "no more turning to the player";
    pending = 0;
    animation_length = 30.0f;
    forget_calls();
    tick();
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{8}));
    EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).size(), 1u);
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80232E28 + 12}));
    EXPECT_EQ(bits(work.value_float[5]), bits(2.0f));
    float yaw = 350.0f;
    for (int t = 0; t < 9; ++t) {
        tick();
        yaw = yaw + 2.0f >= 360.0f ? yaw + 2.0f - 360.0f : yaw + 2.0f;
        ASSERT_EQ(bits(object.rotation_y), bits(yaw)) << "frame " << t;
    }
    ended = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(bits(object.rotation_y), bits(10.0f));
    EXPECT_EQ(bits(work.heading), bits(10.0f));
    EXPECT_EQ(bits(work.speed), bits(5.0f)) << "it walks from the frame the talk ends";
}

// A conversation that ends on the heading it began with has no turn: the step stays 0.0 and the
// animation's length is not read.
TEST_F(TownsfolkTalkTest, NoTurnBackReadsNoAnimationLength) {
    talking_at(42.0f);
    turned = 42.0f;
    pending = 0;
    ended = 0;
    tick();
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(bits(work.value_float[5]), bits(0.0f));
    EXPECT_TRUE(recent(fn0::velm_object_part_get_anim_length).empty());
}

// Kind 13 starts its turning-back face with the first animation and, in face set 2, goes back to
// the face it walks with at the end.
TEST_F(TownsfolkTalkTest, Kind13KeepsItsWalkingFaceInSet2) {
    object.state = 3;
    work.first_call = 0;
    work.counter[7] = 2;
    work.counter[8] = 6;
    pending = 0;
    ended = 0;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80232D70 + 24, 0x80232D70 + 24}));
    forget_calls();
    ended = 1;
    call().call_at(fn::velm_s8_8022E480);
    EXPECT_EQ(object.state, 2);
    const std::vector<std::uint32_t> end_faces = faces();
    ASSERT_FALSE(end_faces.empty());
    EXPECT_EQ(end_faces.back(), 0x80232D70u);
}

// Kind 21 standing: examined in any of its states 200-299 it shows its standing message and talks
// in state 201; it turns to the player only when facing it to within 310..10 degrees, and faces its
// saved heading again on the count of 6, five frames after the window closed.
TEST_F(TownsfolkTalkTest, Kind21TalksWhileStandingAndTurnsBackAfterFiveFrames) {
    for (const std::int32_t state : {200, 201, 299}) {
        object.state = state;
        examine();
        forget_calls();
        call().call_at(fn::velm_s8_80231A18);
        EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x802331E8})) << state;
        EXPECT_EQ(object.state, 201);
    }
    object.state = 300;
    forget_calls();
    call().call_at(fn::velm_s8_80231A18);
    EXPECT_TRUE(messages().empty());

    mem.set_f64(0x80233DA8, 0.2);
    object.state = 201;
    work.first_call = 0;
    work.heading = 100.0f;
    object.rotation_y = 100.0f;
    player_angle = 160.0f;  // 100 - 160 = 300: farther than 50 degrees
    pending = 1;
    forget_calls();
    call().call_at(fn::velm_s8_802322EC);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_TRUE(faces().empty()) << "facing away, it keeps its yaw";
    player_angle = 140.0f;  // 100 - 140 = 320
    call().call_at(fn::velm_s8_802322EC);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(bits(object.rotation_y), bits(140.0f));
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80233218}));
    pending = 0;
    call().call_at(fn::velm_s8_802322EC);
    EXPECT_EQ(work.counter[1], 1);
    // (100 - 140) x 0.2 in double, stored as a float.
    EXPECT_EQ(bits(work.value_float[5]), bits(static_cast<float>(-40.0 * 0.2)));
    for (int n = 2; n <= 5; ++n) {
        call().call_at(fn::velm_s8_802322EC);
        ASSERT_EQ(object.state, 201) << n;
        EXPECT_EQ(bits(object.rotation_y), bits(140.0f)) << "the routine does not turn the yaw itself";
    }
    call().call_at(fn::velm_s8_802322EC);
    EXPECT_EQ(work.counter[1], 6);
    EXPECT_EQ(object.state, 200);
    EXPECT_EQ(bits(object.rotation_y), bits(100.0f));
    EXPECT_EQ(bits(work.heading), bits(100.0f));
}

// The preview that stored this tick's count already answers it in v0: the routine skips the store
// and compares that count with 6.
TEST_F(TownsfolkTalkTest, APreviewedCountStoreIsSkippedAndItsAnswerCompared) {
    object.state = 201;
    work.first_call = 1;
    work.counter[0] = 1;
    work.counter[1] = 5;
    g_preview_taken = 0x8023229C;
    g_preview_v0 = 6;
    call().call_at(fn::velm_s8_802320B0);
    EXPECT_EQ(work.counter[1], 5) << "the store is skipped";
    EXPECT_EQ(object.state, 200) << "the answered count 6 ends the talk";
    work.first_call = 1;
    object.state = 201;
    work.counter[1] = 2;
    g_preview_v0 = 3;
    call().call_at(fn::velm_s8_802320B0);
    EXPECT_EQ(object.state, 201);
}

}  // namespace section08_townsfolk_talk_test
