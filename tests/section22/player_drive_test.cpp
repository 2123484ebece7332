// The drive: the press acceptance, the lag's climb and an accepted press's lag, the lean, the
// drive sound and the winner's voice of the player update, and a computer's cleared pad.
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "osemu/os_records.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace player_drive_test {

using namespace game::section22;
namespace s0 = game::section00;
using section22_test::bits;
using section22_test::Section22Test;

// The drive buttons of the two courses, distinct per course and button.
constexpr std::uint16_t kFirst0 = osemu::kContButtonA;
constexpr std::uint16_t kSecond0 = osemu::kContButtonB;
constexpr std::uint16_t kFirst1 = osemu::kContButtonL;
constexpr std::uint16_t kSecond1 = osemu::kContButtonR;
constexpr std::uint32_t kRumbleStart = 0x8003CCA4;

class Drive : public Section22Test {
protected:
    Drive() {
        mem.set_u16(kDriveButtons, kFirst0);
        mem.set_u16(kDriveButtons + 2, kSecond0);
        mem.set_u16(kDriveButtons + 4, kFirst1);
        mem.set_u16(kDriveButtons + 6, kSecond1);
        mem.set_s32(kCourse, 0);
        mem.set_s32(kPhase, kPhaseRace);
        mem.set_s32(kModeWord, 0);
        for (std::int32_t i = 0; i < 4; ++i) {
            player(i).sound_slot = kNoSound;
            object(i).state = 1;
            object(i).y = 500.0f;
            object(i).z = -1000.0f;
        }
    }
    s0::objects::velm_object_record object(std::int32_t i) const { return {mem, player_object(i)}; }
    void press(std::int32_t i, std::uint16_t buttons) const {
        mem.set_u16(s0::kPadNewlyPressed + 2 * static_cast<std::uint32_t>(i), buttons);
    }
    std::size_t rumbles() const {
        std::size_t n = 0;
        for (const auto& [callee, flag] : calls_reported()) {
            n += callee == kRumbleStart ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Drive, APressCountsWithItsButtonAloneInTheSwingsDirection) {
    struct Case {
        std::int32_t course;
        float swing;
        std::int32_t rising;
        std::uint16_t pressed;
        bool accepted;
    };
    const Case cases[] = {
        {0, 10.0f, 1, kFirst0, true},           {0, 10.0f, 0, kFirst0, false},  // the swing falls
        {0, 10.0f, 1, kFirst0 | 0x0001, false},                                 // another button spoils it
        {0, 10.0f, 1, kSecond0, false},                                         // the other button
        {0, -10.0f, 0, kSecond0, true},         {0, -10.0f, 1, kSecond0, false},
        {0, -10.0f, 0, kFirst0, false},         {0, -10.0f, 0, kSecond0 | kFirst0, false},
        {0, 0.0f, 1, kFirst0, false},  // the centre accepts nothing
        {0, 0.0f, 0, kSecond0, false},          {1, 10.0f, 1, kFirst1, true},
        {1, 10.0f, 1, kFirst0, false},          {1, -0.5f, 0, kSecond1, true},
    };
    for (const Case& c : cases) {
        mem.set_s32(kCourse, c.course);
        player(2).swing = c.swing;
        player(2).swing_rising = c.rising;
        player(2).press_accepted = 0;
        press(2, c.pressed);
        recorded(velm_s22_player_read_buttons, {2});
        EXPECT_EQ(player(2).press_accepted, c.accepted ? 1 : 0) << c.swing << " " << c.pressed;
        // An accepted press reverses the swing.
        EXPECT_EQ(player(2).swing_rising, c.accepted ? 1 - c.rising : c.rising) << c.swing << " " << c.pressed;
    }
}

TEST_F(Drive, WithoutAPressTheLagClimbsByTwoToFortyNeverBeyond) {
    for (const auto& [lag, after] :
         {std::pair{39.0f, 40.0f}, std::pair{38.0f, 40.0f}, std::pair{10.0f, 12.0f}, std::pair{40.0f, 40.0f}}) {
        player(1).lag = lag;
        player(1).swing = 5.0f;
        player(1).swing_rising = 0;
        recorded(velm_s22_player_drive, {1, player_object(1)});
        EXPECT_EQ(bits(player(1).lag), bits(after)) << lag;
        EXPECT_EQ(rumbles(), 0u);
    }
}

TEST_F(Drive, AnAcceptedPressLowersTheLagToTheSwingsSizeAndAHumanFeelsIt) {
    struct Case {
        float swing;
        std::int32_t rising;
        std::uint16_t pressed;
        float lag, after;
        std::int32_t computer;
    };
    for (const Case& c : {Case{25.0f, 1, kFirst0, 10.0f, 10.0f, 0}, Case{25.0f, 1, kFirst0, 30.0f, 25.0f, 0},
                          Case{-12.0f, 0, kSecond0, 40.0f, 12.0f, 0}, Case{25.0f, 1, kFirst0, 30.0f, 25.0f, 1}}) {
        player(0).swing = c.swing;
        player(0).swing_rising = c.rising;
        player(0).lag = c.lag;
        player(0).computer = c.computer;
        press(0, c.pressed);
        recorded(velm_s22_player_drive, {0, player_object(0)});
        EXPECT_EQ(bits(player(0).lag), bits(c.after)) << c.swing << " " << c.lag;
        EXPECT_EQ(player(0).press_accepted, 0);
        EXPECT_EQ(rumbles(), c.computer == 0 ? 1u : 0u);
    }
}

TEST_F(Drive, ThePlayerLeansWithAThirdOfTheSwing) {
    // 25 / 3 in single precision is 0x41055555; -12 / 3 is -4, wrapped to 356.
    for (const auto& [swing, lean] :
         {std::pair{25.0f, 0x41055555u}, std::pair{-12.0f, 0x43B20000u}, std::pair{0.0f, 0x00000000u}}) {
        player(3).swing = swing;
        player(3).lag = 40.0f;
        object(3).rotation_z = 77.0f;
        recorded(velm_s22_player_coast, {3, player_object(3)});
        EXPECT_EQ(bits(object(3).rotation_z), lean) << swing;
    }
}

TEST_F(Drive, TheRaceStartsTheDriveSoundWhileThePlayerDrives) {
    player(0).lag = 20.0f;
    clear_effect();
    recorded(velm_s22_mini_801C6D40, {1});
    EXPECT_EQ(last_effect(), kDriveSound);
    EXPECT_NE(player(0).sound_slot, kNoSound);
    // At standstill no sound starts, and a running one stops.
    player(1).lag = 40.0f;
    player(1).sound_slot = kNoSound;
    clear_effect();
    recorded(velm_s22_mini_801C6D40, {2});
    EXPECT_EQ(last_effect(), kNoEffect);
    EXPECT_EQ(player(1).sound_slot, kNoSound);
}

TEST_F(Drive, TheWinnersVoiceSoundsOnceInTheResults) {
    struct Case {
        std::int32_t character, timer, state;
        std::int32_t voice;
        std::int32_t played;
    };
    for (const Case& c :
         {Case{2, 24, 1, 196, 1}, Case{0, 10, 1, 4, 1}, Case{5, 24, 1, 174, 1}, Case{2, 25, 1, kNoEffect, 0},
          Case{2, 10, 2, kNoEffect, 0}, Case{7, 10, 1, kNoEffect, 1}, Case{-1, 10, 1, kNoEffect, 1}}) {
        mem.set_s32(kPhase, kPhaseResults);
        mem.set_s32(kPhaseTimer, c.timer);
        mem.set_s32(kVoicePlayed, 0);
        player(0).character = c.character;
        player(0).state = c.state;
        player(0).lag = 40.0f;
        clear_effect();
        recorded(velm_s22_mini_801C6D40, {1});
        EXPECT_EQ(last_effect(), c.voice) << c.character << " " << c.timer;
        EXPECT_EQ(mem.s32(kVoicePlayed), c.played) << c.character << " " << c.timer;
    }
    // Once played, never again.
    mem.set_s32(kVoicePlayed, 1);
    player(0).character = 2;
    clear_effect();
    recorded(velm_s22_mini_801C6D40, {1});
    EXPECT_EQ(last_effect(), kNoEffect);
}

TEST_F(Drive, AComputerClearsItsPadAndPressesNothingAtTheCentre) {
    player(2).computer = 1;
    player(2).swing = 0.0f;
    mem.set_s32(kComputerThreshold, 15);
    mem.set_u16(s0::kPadHeld + 4, 0xFFFF);
    press(2, 0xFFFF);
    mem.set_u8(s0::kPadStickX + 2, 0x7F);
    mem.set_u8(s0::kPadStickY + 2, 0x80);
    recorded(velm_s22_mini_801C6D40, {3});
    EXPECT_EQ(mem.u16(s0::kPadHeld + 4), 0u);
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 4), 0u);
    EXPECT_EQ(mem.u8(s0::kPadStickX + 2), 0u);
    EXPECT_EQ(mem.u8(s0::kPadStickY + 2), 0u);
    // A finished computer gets no input: its pad stays as it is.
    player(2).state = 1;
    press(2, 0x1234);
    recorded(velm_s22_mini_801C6D40, {3});
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 4), 0x1234u);
}

TEST_F(Drive, AComputerPastTheThresholdPressesTheDueButtonOrNothing) {
    player(1).computer = 1;
    mem.set_s32(kComputerThreshold, 12);
    // Beyond 12 + 7 in its direction: the first button or nothing, by the third draw.
    for (int tick = 0; tick < 40; ++tick) {
        player(1).swing = 30.0f;
        player(1).swing_rising = 1;
        press(1, 0x5555);
        recorded(velm_s22_computer_input, {1, player_object(1)});
        const std::uint16_t pressed = mem.u16(s0::kPadNewlyPressed + 2);
        EXPECT_TRUE(pressed == kFirst0 || pressed == 0) << pressed;
    }
    // Rising past the far side: no press.
    player(1).swing = -30.0f;
    player(1).swing_rising = 1;
    recorded(velm_s22_computer_input, {1, player_object(1)});
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 2), 0u);
}

// The press comes on the third draw, k = random_below(20), when k > 5: the seeds give k of 0, 5, 6
// and 19 (the spread t1 of the first draw, -2, 2, -5 and -4, keeps 30 beyond 12 + t1), worked out
// from the generator's step x * 549 - 1 and (20 x) >> 16.
TEST_F(Drive, AComputerPressesOnFourteenOfTheTwentyThirdDraws) {
    struct PressCase {
        std::uint16_t seed;
        std::uint16_t pressed;
    };
    player(1).computer = 1;
    mem.set_s32(kComputerThreshold, 12);
    for (const PressCase& c :
         {PressCase{0x106A, 0}, PressCase{0x103A, 0}, PressCase{0x1008, kFirst0}, PressCase{0x1004, kFirst0}}) {
        mem.set_u16(s0::kRandomState, c.seed);
        player(1).swing = 30.0f;
        player(1).swing_rising = 1;
        press(1, 0x5555);
        recorded(velm_s22_computer_input, {1, player_object(1)});
        EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 2), c.pressed) << std::hex << c.seed;
    }
}

}  // namespace player_drive_test
