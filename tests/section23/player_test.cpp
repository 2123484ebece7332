// The player character's play tick: commands from the buttons, the throw's start and end, the
// stick and the lane, the won game, and the stand after play.
#include "game/section23/player.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section00/voice_manager.h"
#include "game/section23/pending.h"
#include "game/section23/phases.h"
#include "game/section23/thrown.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace player_test {

using namespace game::section23;
namespace s0 = game::section00;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Player : public section23_test::Section23Test {
protected:
    Player() {
        stand_in(fn::velm_s23_throw);
        call(velm_s23_init_globals);
        plant_player();
        mem.set_s32(kPhase, kPhasePlay);
        mem.set_s32(kPhaseTimer, 100);
        mem.set_s32(kInputMode, 1);
    }
    void tick() { call(velm_s23_mini_801C7200, {kPlayerSlot}); }
    void press(std::uint16_t buttons) const { mem.set_u16(s0::kPadNewlyPressed, buttons); }
    void stick(std::int8_t y) const { mem.set_s8(s0::kPadStickY, y); }
    s0::objects::velm_object_record object() const { return {mem, s0::objects::record(kPlayerSlot)}; }
    velm_s23_player_record record() const { return velm_s23_player_record{mem}; }
};

struct StickCase {
    const char* name;
    std::int8_t stick;
    float z;
    std::uint32_t facing_bits;
    std::uint32_t speed_bits;
    std::int32_t animation;
    std::uint32_t z_after_bits;
};

class Stick : public Player, public ::testing::WithParamInterface<StickCase> {};

// Past 20 either way the character walks 10 a tick along its lane, which ends at 250 each side.
TEST_P(Stick, MovesAlongTheLane) {
    const StickCase& c = GetParam();
    stick(c.stick);
    object().z = c.z;
    tick();
    EXPECT_EQ(bits(record().facing), c.facing_bits);
    EXPECT_EQ(bits(record().lane_speed), c.speed_bits);
    EXPECT_EQ(record().requested_animation, c.animation);
    EXPECT_EQ(record().animation, c.animation);
    EXPECT_EQ(bits(object().z), c.z_after_bits);
    EXPECT_EQ(bits(object().rotation_y), c.facing_bits);
}

const StickCase kStickCases[] = {
    {"TwentyIsNeutral", 20, 12.5f, 0x42B40000u, 0u, 0, 0x41480000u},                // 90, 0, z 12.5
    {"MinusTwentyIsNeutral", -20, 12.5f, 0x42B40000u, 0u, 0, 0x41480000u},          // 90, 0, z 12.5
    {"TwentyOneWalksDown", 21, 12.5f, 0x43340000u, 0xC1200000u, 2, 0x40200000u},    // 180, -10, z 2.5
    {"MinusTwentyOneWalksUp", -21, 12.5f, 0u, 0x41200000u, 2, 0x41B40000u},         // 0, 10, z 22.5
    {"StopsOnTheUpperEnd", -21, 245.0f, 0u, 0x41200000u, 2, 0x437A0000u},           // 250
    {"ReachesTheUpperEnd", -21, 240.0f, 0u, 0x41200000u, 2, 0x437A0000u},           // 250
    {"StopsOnTheLowerEnd", 21, -245.5f, 0x43340000u, 0xC1200000u, 2, 0xC37A0000u},  // -250
};
INSTANTIATE_TEST_SUITE_P(Cases, Stick, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    std::int32_t input_mode;
    std::int32_t voice;
    std::int32_t busy;
    std::uint16_t pressed;
    std::int32_t thrown;  // the kind thrown, -1 none
    std::int32_t lit;     // the panel's highlighted command after the tick
    std::int32_t command_after;
};

class Commands : public Player, public ::testing::WithParamInterface<CommandCase> {};

// A new press gives one command, A before C-down before B; it lights its button for 30 ticks and
// starts a throw of its kind. A press while busy is not kept; voice mode with no recognition
// running takes the buttons too.
TEST_P(Commands, StartThrowsFromTheButtons) {
    const CommandCase& c = GetParam();
    mem.set_s32(kInputMode, c.input_mode);
    mem.set_s32(kVoiceInput, c.voice);
    record().busy = c.busy;
    record().animation = c.busy != 0 ? 3 : 0;
    press(c.pressed);
    tick();
    const auto throws = calls_of(fn::velm_s23_throw);
    if (c.thrown < 0) {
        EXPECT_TRUE(throws.empty());
    } else {
        ASSERT_EQ(throws.size(), 1u);
        EXPECT_EQ(throws[0].args[0], kPlayerSlot);
        EXPECT_EQ(throws[0].args[1], static_cast<std::uint32_t>(c.thrown));
        EXPECT_EQ(record().busy, 1);
        EXPECT_EQ(record().animation, 3);
        EXPECT_EQ(bits(record().lane_speed), 0u);
    }
    EXPECT_EQ(mem.s32(kPanelCommand), c.lit);
    EXPECT_EQ(mem.s32(kPanelCountdown), c.lit >= 0 ? 30 : 0);
    EXPECT_EQ(mem.s32(kCommand), c.command_after);
}

const CommandCase kCommandCases[] = {
    {"A", 1, 0, 0, 0x8000, 0, 0, -1},
    {"CDown", 1, 0, 0, 0x0004, 1, 1, -1},
    {"B", 1, 0, 0, 0x4000, 2, 2, -1},
    {"AAndBGiveA", 1, 0, 0, 0xC000, 0, 0, -1},
    {"CDownAndBGiveCDown", 1, 0, 0, 0x4004, 1, 1, -1},
    {"OtherButtonsNothing", 1, 0, 0, 0x2000, -1, -1, -1},
    {"BusyIgnoresAndForgets", 1, 0, 1, 0x8000, -1, -1, -1},
    {"VoiceModeWithoutRecognitionTakesButtons", 0, 0, 0, 0x4000, 2, 2, -1},
    {"VoiceModeWhileRecognisingTakesNone", 0, 1, 0, 0x4000, -1, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(Cases, Commands, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The throw's animation ends the busy state on the tick its end is found, and the stand
// animation is set on that tick; before its end the character stays busy and still.
TEST_F(Player, ThrowEndsWhenItsAnimationEnds) {
    record().busy = 1;
    record().animation = 3;
    stick(-60);
    tick();
    EXPECT_EQ(record().busy, 1);
    EXPECT_EQ(record().animation, 3);
    EXPECT_EQ(bits(record().lane_speed), 0u);
    set_player_animation_ended(true);
    tick();
    EXPECT_EQ(record().busy, 0);
    EXPECT_EQ(record().requested_animation, 0);
    EXPECT_EQ(record().animation, 0);
}

// Play ends on the tick the hit count reaches the number of targets.
TEST_F(Player, AllTargetsHitEndsPlay) {
    mem.set_s32(kTargetCount, 50);
    record().hits = 49;
    tick();
    EXPECT_EQ(mem.s32(kPhaseTimer), 100);
    record().hits = 50;
    tick();
    EXPECT_EQ(mem.s32(kPhaseTimer), 0);
}

// After play the character turns to yaw 0 and stands, whatever it did.
TEST_F(Player, StandsAfterPlay) {
    mem.set_s32(kPhase, kPhaseGlide);
    object().rotation_y = 180.0f;
    record().animation = 2;
    record().requested_animation = 2;
    stick(-60);
    tick();
    EXPECT_EQ(bits(object().rotation_y), 0u);
    EXPECT_EQ(record().requested_animation, 0);
    EXPECT_EQ(record().animation, 0);
    EXPECT_TRUE(calls_of(fn::velm_s23_throw).empty());
}

}  // namespace player_test

namespace player_test {

// The voice step listens while A, B or Z is held: recognition starts once, the word the voice
// manager gives becomes the command on every such tick, and letting go stops it.
TEST_F(Player, TheVoiceStepListensWhileAButtonIsHeld) {
    mem.set_s32(kCommand, 2);
    for (const std::uint16_t held : {std::uint16_t{0x2000}, std::uint16_t{0x8000}, std::uint16_t{0x4000}}) {
        mem.set_u16(s0::kPadHeld, held);
        call(velm_s23_command_voice);
        EXPECT_EQ(mem.s32(kVoiceInput), 1) << held;
        EXPECT_EQ(mem.s32(kCommand), call(velm_voice_get_word).s_v0()) << held;
    }
    mem.set_s32(kCommand, 2);
    mem.set_u16(s0::kPadHeld, 0x0004);  // C-down does not listen
    call(velm_s23_command_voice);
    EXPECT_EQ(mem.s32(kVoiceInput), 0);
    EXPECT_EQ(mem.s32(kCommand), 2);
}

}  // namespace player_test
