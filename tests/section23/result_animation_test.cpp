// The result animation by character and outcome: the sound at its frame and only once a game, the
// hold at the truncated length or the run on from the character's frame, the first tick's set-up,
// a character outside the tables, and an effect player with no free slot.
#include "game/section23/result_animation.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace result_animation_test {

using namespace game::section23;
namespace s0 = game::section00;

constexpr std::int32_t kNoSlot = -1;
constexpr std::int32_t kGotSlot = 4;
constexpr float kLength = 59.5f;

class ResultAnimation : public section23_test::Section23Test {
protected:
    ResultAnimation() {
        stand_in(s0::fn::velm_object_part_get_anim_time,
                 [this](std::uint8_t*, guest_context* c) { guest_return_f32(c, time); });
        stand_in(s0::fn::velm_object_part_get_anim_length,
                 [](std::uint8_t*, guest_context* c) { guest_return_f32(c, kLength); });
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
        stand_in(s0::fn::velm_sound_play_effect,
                 [this](std::uint8_t*, guest_context* c) { guest_return_s32(c, effect_slot); });
        stand_ins({s0::fn::velm_sound_set_channel_param, s0::fn::velm_object_part_set_anim_time,
                   s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_start_sprite_anim,
                   s0::fn::velm_object_part_set_animation});
        mem.set_s32(kResultSound, kNoSlot);
        mem.set_s32(kTargetCount, 50);
    }
    void set_outcome(bool won) const { mem.set_s32(kHitCount, won ? 50 : 49); }
    void tick() { call(velm_s23_mini_801C69CC, {object}); }
    velm_s23_player_record player() const { return velm_s23_player_record{mem}; }
    std::vector<std::uint32_t> first_args(std::uint32_t address, unsigned arg) const {
        std::vector<std::uint32_t> out;
        for (const test_support::RecordedCall& c : calls_of(address)) {
            out.push_back(c.args[arg]);
        }
        return out;
    }

    const std::uint32_t object = s0::objects::record(kPlayerSlot);
    float time = 0.0f;
    std::uint32_t ended = 0;
    std::int32_t effect_slot = kGotSlot;
};

struct EndingCase {
    const char* name;
    std::int32_t character;
    bool won;
    float sound_frame;
    std::int32_t sound;
    float loop_from;  // negative: hold
};

class Endings : public ResultAnimation, public ::testing::WithParamInterface<EndingCase> {};

// On a later tick of the phase: the outcome's sprite restarts; at its frame the sound starts on
// the slot it gets, at level 255; an ended animation holds its last whole frame or runs on.
TEST_P(Endings, FollowTheCharactersTable) {
    const EndingCase& c = GetParam();
    set_outcome(c.won);
    player().character = c.character;
    const std::int32_t animation = c.won ? kWinAnimation : kLoseAnimation;
    player().requested_animation = animation;
    player().animation = animation;

    time = std::nextafter(c.sound_frame, -1.0f);
    tick();
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 0u) << "before its frame";
    EXPECT_EQ(mem.s32(kResultSound), kNoSlot);

    time = c.sound_frame;
    ended = 1;
    tick();
    EXPECT_EQ(first_args(s0::fn::velm_sound_play_effect, 0), std::vector<std::uint32_t>{std::uint32_t(c.sound)});
    EXPECT_EQ(first_args(s0::fn::velm_sound_play_effect, 1), std::vector<std::uint32_t>{1u});
    EXPECT_EQ(mem.s32(kResultSound), kGotSlot);
    EXPECT_EQ(first_args(s0::fn::velm_sound_set_channel_param, 0), std::vector<std::uint32_t>{std::uint32_t(kGotSlot)});
    EXPECT_EQ(first_args(s0::fn::velm_sound_set_channel_param, 1), std::vector<std::uint32_t>{255u});
    const std::uint32_t script = c.won ? kWinSpriteScript : kLoseSpriteScript;
    EXPECT_EQ(first_args(s0::fn::velm_object_part_start_sprite_anim, 2), (std::vector<std::uint32_t>{script, script}));
    EXPECT_EQ(first_args(s0::fn::velm_object_part_start_sprite_anim, 1), (std::vector<std::uint32_t>{2, 2}));
    if (c.loop_from < 0.0f) {
        EXPECT_EQ(first_args(s0::fn::velm_object_part_set_anim_paused, 2), std::vector<std::uint32_t>{1u});
        EXPECT_EQ(first_args(s0::fn::velm_object_part_set_anim_time, 2),
                  std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(59.0f)});
    } else {
        EXPECT_EQ(count_of(s0::fn::velm_object_part_set_anim_paused), 0u);
        EXPECT_EQ(first_args(s0::fn::velm_object_part_set_anim_time, 2),
                  std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(c.loop_from)});
    }
    // Passing its frame again starts no second sound.
    tick();
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 1u);
    EXPECT_EQ(count_of(s0::fn::velm_object_part_set_animation), 0u);
}

const EndingCase kEndingCases[] = {
    {"Character0Won", 0, true, 15.0f, 4, -1.0f},   {"Character0Lost", 0, false, 0.0f, 2, 48.0f},
    {"Character1Won", 1, true, 40.0f, 163, 64.0f}, {"Character1Lost", 1, false, 48.0f, 165, -1.0f},
    {"Character2Won", 2, true, 48.0f, 196, -1.0f}, {"Character2Lost", 2, false, 48.0f, 198, 80.0f},
    {"Character3Won", 3, true, 0.0f, 185, -1.0f},  {"Character3Lost", 3, false, 15.0f, 187, -1.0f},
    {"Character4Won", 4, true, 12.0f, 152, -1.0f}, {"Character4Lost", 4, false, 48.0f, 154, -1.0f},
    {"Character5Won", 5, true, 0.0f, 174, 12.0f},  {"Character5Lost", 5, false, 44.0f, 176, 96.0f},
};
INSTANTIATE_TEST_SUITE_P(Cases, Endings, ::testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first tick of the phase only sets the outcome's animation up: requested and current, and
// part 0's animation slot; a character whose sound frame is 0.0 sounds on the second tick.
TEST_F(ResultAnimation, TheFirstTickSetsTheAnimationUp) {
    set_outcome(false);
    player().character = 0;
    player().requested_animation = kStandAnimation;
    player().animation = kStandAnimation;
    tick();
    EXPECT_EQ(player().requested_animation.get(), kLoseAnimation);
    EXPECT_EQ(player().animation.get(), kLoseAnimation);
    EXPECT_EQ(first_args(s0::fn::velm_object_part_set_animation, 2),
              std::vector<std::uint32_t>{std::uint32_t(kLoseAnimation)});
    EXPECT_EQ(count_of(s0::fn::velm_object_part_start_sprite_anim), 0u);
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 0u);
    tick();
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 1u);
}

// With no free effect slot the -1 is kept, no level is set on it, and the next tick tries again.
TEST_F(ResultAnimation, ASoundThatGotNoSlotIsTriedAgain) {
    set_outcome(true);
    player().character = 3;
    player().requested_animation = kWinAnimation;
    player().animation = kWinAnimation;
    effect_slot = kNoSlot;
    tick();
    EXPECT_EQ(mem.s32(kResultSound), kNoSlot);
    EXPECT_EQ(count_of(s0::fn::velm_sound_set_channel_param), 0u);
    effect_slot = 9;
    tick();
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 2u);
    EXPECT_EQ(mem.s32(kResultSound), 9);
}

// A character outside the tables (a save can hold any byte) plays no sound and no end behaviour.
TEST_F(ResultAnimation, ACharacterOutsideTheTablesSkipsToTheAnimationChange) {
    set_outcome(true);
    player().character = 6;
    player().requested_animation = kWinAnimation;
    player().animation = kStandAnimation;
    ended = 1;
    tick();
    EXPECT_EQ(count_of(s0::fn::velm_sound_play_effect), 0u);
    EXPECT_EQ(count_of(s0::fn::velm_object_part_anim_ended), 0u);
    EXPECT_EQ(player().animation.get(), kWinAnimation);
    EXPECT_EQ(count_of(s0::fn::velm_object_part_start_sprite_anim), 1u);
}

}  // namespace result_animation_test
