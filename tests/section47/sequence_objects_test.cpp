// Section 47's sequence objects (kinds 515-517) and lifting object (kind 514).
#include "game/section47/sequence_objects.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "section47_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section47_sequence_objects_test {

using namespace game::section47;
using namespace section47_world;

class PieceTest : public Section47Test {
protected:
    PieceTest() {
        mem.set_f64(kPieceFullScale, 1.0);
        mem.set_f64(kPieceGrowStep, 0.5);
        mem.set_f64(kPieceShrinkStep, 0.25);
        mem.set_f64(kPiecePartStep, 0.5);
        mem.set_f64(kPieceShrinkEnd, 0.25);
        work.kind = 516;
        work.first_call = 0;
        reset(2);
    }
    void tick() { call().call_at(fn::velm_s47_8023E334); }
    void touch() {
        contact(3, -1);
        call().call_at(fn::velm_s47_8023DE38);
    }
};

// Hidden at 0.1 until the sequence is armed, then shown (animation 0, scripts in slots 2 and 3),
// growing by 0.5 a frame from the next one, each scale handed to the native layer, to full size,
// where it rests; only then does a touch press it.
TEST_F(PieceTest, APieceShowsAndGrowsOnceTheSequenceIsArmed) {
    for (int t = 0; t < 3; ++t) {
        tick();
        touch();
    }
    EXPECT_EQ(object.state, kPieceHidden);
    EXPECT_EQ(bits(object.scale_x), bits(0.1f));
    call().call_at(0x8023D714);
    forget_calls();
    tick();
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).size(), 2u);
    std::vector<float> scales;
    for (int t = 0; t < 6 && object.state == kPieceHidden; ++t) {
        touch();
        tick();
        scales.push_back(object.scale_x);
    }
    EXPECT_EQ(scales, (std::vector<float>{0.6f, 1.1f, 1.1f}));
    EXPECT_EQ(bits(work.shadow_size), bits(2.2f));
    EXPECT_EQ(object.state, kPieceAtRest);
    touch();
    EXPECT_EQ(object.state, kPiecePressed);
}

// Pressed, it plays its press animation (held) and sound 268, and when the animation ends it
// enters its element, 1 for kind 516, and rests again.
TEST_F(PieceTest, APressedPieceEntersItsElementWhenItsAnimationEnds) {
    object.state = kPiecePressed;
    ended = 0;
    tick();
    tick();
    EXPECT_EQ(sequence().count, 0);
    ASSERT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[2], 268u);
    ended = 1;
    tick();
    EXPECT_EQ(sequence().count, 1);
    EXPECT_EQ(sequence().entries[0], 1);
    EXPECT_EQ(object.state, kPieceAtRest);
}

// On a right result every piece shrinks by 0.25 a frame while its part pulses 0.1, 0.6, 1.0 and
// again, and is removed once at 0.25 or below; on a wrong one it comes back hidden, and while the
// result stays wrong it goes back and forth between states 1 and 10.
TEST_F(PieceTest, OnAResultThePiecesShrinkAndGoOrComeBackHidden) {
    for (const std::int16_t r : {std::int16_t{1}, std::int16_t{-1}}) {
        SCOPED_TRACE(r);
        object.state = kPieceAtRest;
        object.scale_x = 1.0f;
        sequence().result = r;
        forget_calls();
        std::vector<std::uint32_t> parts;
        for (int t = 0; t < 3; ++t) {
            const std::size_t before = recent(fn3::velm_object_set_scale).size();
            tick();
            parts.push_back(recent(fn3::velm_object_set_scale)[before].args[2]);
        }
        EXPECT_EQ(parts, (std::vector<std::uint32_t>{bits(0.1f), bits(0.6f), bits(1.1f)}));
        EXPECT_EQ(bits(object.scale_x), bits(0.25f));
        if (r > 0) {
            EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
            continue;
        }
        EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
        EXPECT_EQ(object.state, kPieceHidden);
        EXPECT_EQ(recent(fn3::velm_object_set_scale).back().args[2], bits(1.0f)) << "its part back to full";
        std::vector<std::int32_t> states;
        for (int t = 0; t < 4; ++t) {
            tick();
            states.push_back(object.state);
        }
        EXPECT_EQ(states, (std::vector<std::int32_t>{1, 1, 1, 1})) << "each tick shrinks it again and back";
        sequence().result = 0;
        tick();
        EXPECT_EQ(bits(object.scale_x), bits(0.1f)) << "hidden again";
    }
}

// The lifting object opens on a right result (its opening script played once), rises 20 a frame
// with sound 237 in slot 2 once the script has ended, and at 200 above its creation height stops
// the sound and is removed.
TEST_F(PieceTest, TheLiftingObjectOpensRisesTwoHundredAndGoes) {
    work.home_y = 30;
    object.y = 30.0f;
    stand_in(fn3::velm_object_set_vertical_velocity_from_pitch,
             [this](std::uint8_t*, guest_context*) { object.y = object.y + work.vertical_speed; });
    std::uint32_t script_ended = 0;
    answer(fn0::velm_object_part_sprite_anim_ended, script_ended);
    for (int t = 0; t < 3; ++t) {
        call().call_at(fn::velm_s47_8023E4C0);
    }
    EXPECT_TRUE(recent(fn0::velm_object_part_start_sprite_anim).empty()) << "closed while pending";
    sequence().result = 1;
    call().call_at(fn::velm_s47_8023E4C0);
    ASSERT_EQ(recent(fn0::velm_object_part_start_sprite_anim).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim)[0].args[2], kLiftOpeningScript);
    sequence().result = -1;
    call().call_at(fn::velm_s47_8023E4C0);
    EXPECT_EQ(bits(object.y), bits(30.0f));
    script_ended = 1;
    int ticks = 0;
    while (recent(fn3::velm_object_destroy_with_drop).empty() && ticks < 20) {
        call().call_at(fn::velm_s47_8023E4C0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 11) << "10 frames of 20 units, and the frame it goes";
    EXPECT_EQ(bits(object.y), bits(230.0f));
    ASSERT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[2], 237u);
    EXPECT_EQ(recent(fn0::velm_object_stop_sound).size(), 1u);
}

// The pieces and the lifting object are made only where the player has passed them in z.
TEST_F(PieceTest, ThePiecesAreMadeOnlyBeyondThePlayer) {
    created = made.address();
    const std::uint32_t spawns[] = {0x8023DC64, 0x8023DD00, 0x8023DD9C, 0x8023E404};
    const std::uint32_t lists[] = {0x8023FCFC, 0x8023FD24, 0x8023FD4C, 0x8023FD9C};
    for (std::size_t i = 0; i < std::size(spawns); ++i) {
        for (const float player_z : {300.0f, 300.5f}) {
            player.z = player_z;
            spawn_at(5, 6, 300, 0, 0);
            forget_calls();
            call().call_at(spawns[i]);
            const auto groups = recent(fn3::velm_object_create_group);
            ASSERT_EQ(groups.size(), player_z > 300.0f ? 1u : 0u);
            if (!groups.empty()) {
                EXPECT_EQ(groups[0].args[0], lists[i]);
            }
        }
    }
}

}  // namespace section47_sequence_objects_test
