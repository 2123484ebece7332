// In-world screen C, the character select: the carousel's turn on a step and its decay, input
// held until the turn is 0, the health cells, confirming and cancelling by the opening argument.
#include "game/section03/character_screen.h"
#include "game/section00/camera.h"
#include "game/section00/progress_record.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace character_screen_test {

using namespace game::section03;
using section03_test::ScreenTest;
namespace cs = game::section03::velm_character_screen;
namespace frame = game::section03::velm_screen_frame;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
namespace fn3 = game::section03::fn;
using Sounds = std::vector<std::int32_t>;

constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::uint16_t kLeft = osemu::kContButtonLeft;
constexpr std::uint16_t kRight = osemu::kContButtonRight;
constexpr std::uint32_t kSpriteFrames = 0x80649000;

class CharacterScreenTest : public ScreenTest {
protected:
    CharacterScreenTest() {
        stand_ins({fn3::velm_player_switch_character, fn3::velm_player_switch_character_respawn});
        mem.fill(kSpriteFrames, 0, 0x10);
        mem.set_u8(kSpriteFrames + 1, s0::kSpriteFramesEnd);
        for (const std::uint32_t script : {cs::kLivingFaceScript, cs::kFallenFaceScript}) {
            const s0::velm_sprite_anim_script planted{mem, script};
            planted.frames = kSpriteFrames;
            planted.delays = kSpriteFrames + 8;
        }
        for (std::uint32_t c = 0; c < 6; ++c) {
            for (std::uint32_t k = 0; k < 5; ++k) {
                const auto item = static_cast<std::int16_t>(3200 + 10 * c + k);
                mem.set_s16(cs::kModelRows + 12 * c + 2 * k, item);
                plant_resource(item);
            }
            mem.set_s16(cs::kModelRows + 12 * c + 10, static_cast<std::int16_t>(60 * c));
            for (std::uint32_t k = 0; k < 3; ++k) {
                const auto item = static_cast<std::int16_t>(3300 + 10 * c + k);
                mem.set_s16(k < 2 ? cs::kPortraitItems + 4 * c + 2 * k : cs::kNameItems + 2 * c, item);
                plant_resource(item);
            }
            mem.set_s16(cs::kConfirmSounds + 2 * c, static_cast<std::int16_t>(500 + c));
            game::section01::velm_character_record{mem, static_cast<std::int32_t>(c)}.maximum_health = 6;
            set_member(static_cast<std::int32_t>(c), true, 4);
        }
        mem.set_f64(cs::kTurnDecay, 0.75);
        mem.set_f64(cs::kCharacterRadians, 0.0);
        mem.set_f64(cs::kPedestalRadians, 0.0);
    }
    void open(std::uint8_t argument, std::uint8_t current) {
        s0::velm_game_state{mem}.current_character = current;
        mem.set_u8(frame::kArgument, argument);
        mem.set_s8(frame::kSubState, frame::kOpening);
        update();
        sounds_played();
        forget_calls();
    }
    void update() { call(velm_character_screen_update); }
    Sounds frame_with(std::uint16_t buttons, std::uint16_t pad = 0) {
        press(buttons, pad);
        update();
        return sounds_played();
    }
    std::int8_t selection() const { return mem.s8(cs::kSelection); }
    std::int16_t turn() const { return mem.s16(cs::kTurn); }
    std::vector<std::int8_t> cells() const {
        std::vector<std::int8_t> v;
        for (std::uint32_t k = 0; k < cs::kHealthCellCount; ++k) {
            v.push_back(mem.s8(cs::kHealthCells + k));
        }
        return v;
    }
    bool closing() const { return mem.s8(frame::kSubState) == frame::kClosing; }
};

TEST_F(CharacterScreenTest, SteppingRightFrom0To5TurnsBackBy60AndInputWaitsForTheTurnToEnd) {
    open(0, 0);
    EXPECT_EQ(frame_with(0, kRight), Sounds{225});
    EXPECT_EQ(selection(), 5);
    // -60, then times 0.75 and truncated toward zero each frame, the first in the step's own frame.
    const std::vector<std::int16_t> expected = {-45, -33, -24, -18, -13, -9, -6, -4, -3, -2, -1, 0};
    std::vector<std::int16_t> turns = {turn()};
    for (std::size_t f = 1; f < expected.size(); ++f) {
        EXPECT_TRUE(frame_with(kA, kRight).empty()) << f;
        EXPECT_EQ(selection(), 5) << f;
        turns.push_back(turn());
    }
    EXPECT_EQ(turns, expected);
    EXPECT_FALSE(closing()) << "A was not read while turning";
    EXPECT_EQ(frame_with(0, kLeft), Sounds{225});
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(turn(), 45) << "+60 stepping left from 5 to 0";
}

// Every frame puts both cameras back: the carousel's at 600 behind a target 80 up, pitched 20,
// the backdrop's at 450 on the origin.
TEST_F(CharacterScreenTest, EveryFramePutsTheCamerasBack) {
    open(0, 0);
    const s0::velm_camera carousel{mem, frame::kScreenCamera};
    const s0::velm_camera backdrop{mem, frame::kScreenModelCamera};
    float seed = 1.0f;
    for (const std::uint32_t at : {frame::kScreenCamera, frame::kScreenModelCamera}) {
        const s0::velm_camera c{mem, at};
        for (const GuestField<float>* f :
             {&c.target_x, &c.target_y, &c.target_z, &c.pitch, &c.yaw, &c.cleared_with_yaw, &c.distance}) {
            *f = seed;
            seed += 1.0f;
        }
    }
    frame_with(0);
    using Fields = std::vector<float>;
    const auto fields = [](const s0::velm_camera& c) {
        return Fields{c.target_x, c.target_y, c.target_z, c.pitch, c.yaw, c.cleared_with_yaw, c.distance};
    };
    EXPECT_EQ(fields(carousel), (Fields{0.0f, 80.0f, 0.0f, 20.0f, 0.0f, 0.0f, 600.0f}));
    EXPECT_EQ(fields(backdrop), (Fields{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 450.0f}));
}

TEST_F(CharacterScreenTest, StepsPastAbsentMembersTurnByTheirMultipleOf60) {
    set_member(1, false, 4);
    set_member(2, false, 4);
    mem.set_f64(cs::kTurnDecay, 0.5);
    open(0, 0);
    frame_with(0, kLeft);
    EXPECT_EQ(selection(), 3);
    EXPECT_EQ(turn(), 90) << "180 halved";
    mem.set_s16(cs::kTurn, 0);
    frame_with(0, kRight);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(turn(), -90) << "-180 halved";
}

TEST_F(CharacterScreenTest, WithOneMemberAStepPlaysItsSoundAndTheCarouselStaysStill) {
    for (std::int32_t c = 1; c < 6; ++c) {
        set_member(c, false, 4);
    }
    open(0, 0);
    EXPECT_EQ(frame_with(0, kRight), Sounds{225});
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(turn(), 0);
}

TEST_F(CharacterScreenTest, HealthCells) {
    struct Case {
        std::int8_t health, maximum;
        std::vector<std::int8_t> cells;
    };
    const Case cases[] = {
        {0, 6, {2, 3, 2, 3, 2, 3, -1, -1, -1, -1}},
        {3, 6, {0, 1, 0, 3, 2, 3, -1, -1, -1, -1}},
        {10, 10, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {1, 2, {0, 3, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    open(0, 2);
    for (const Case& c : cases) {
        set_member(2, true, c.health);
        game::section01::velm_character_record{mem, 2}.maximum_health = c.maximum;
        frame_with(0);
        EXPECT_EQ(cells(), c.cells) << int{c.health} << " of " << int{c.maximum};
    }
}

TEST_F(CharacterScreenTest, AOnAFallenOrAbsentCharacterDoesNothing) {
    set_member(1, true, 0);
    set_member(2, false, 4);
    for (const std::uint8_t c : {1, 2}) {
        open(0, c);
        EXPECT_TRUE(frame_with(kA).empty());
        EXPECT_FALSE(closing());
        EXPECT_TRUE(calls_of(fn3::velm_player_switch_character).empty());
    }
}

TEST_F(CharacterScreenTest, ConfirmingRebuildsThePlayerByTheArgumentAndPlaysTheCharactersSound) {
    struct Case {
        std::uint8_t argument;
        std::uint32_t rebuild;
    };
    for (const Case& c :
         {Case{0, fn3::velm_player_switch_character}, Case{1, fn3::velm_player_switch_character_respawn},
          Case{2, fn3::velm_player_switch_character_respawn}}) {
        open(c.argument, 1);
        frame_with(0, kLeft);
        mem.set_s16(cs::kTurn, 0);
        EXPECT_EQ(frame_with(kA), Sounds{502}) << int{c.argument};
        EXPECT_EQ(s0::velm_game_state{mem}.current_character, 2);
        EXPECT_EQ(calls_of(c.rebuild).size(), 1u) << int{c.argument};
        EXPECT_TRUE(closing());
        EXPECT_EQ(mem.s32(globals::kBlankFrames), 8);
    }
}

TEST_F(CharacterScreenTest, BCancelsOnlyWithArgument0) {
    for (const std::uint8_t argument : {1, 2}) {
        open(argument, 0);
        EXPECT_TRUE(frame_with(kB).empty());
        EXPECT_FALSE(closing());
    }
    open(0, 0);
    EXPECT_EQ(frame_with(kB), Sounds{228});
    EXPECT_TRUE(closing());
    mem.set_s32(globals::kWorldMode, 3);
    update();
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingIn);
}

TEST_F(CharacterScreenTest, ReturningWithArgument2LeavesTheFadeCoveredAndAsksForTheArea) {
    open(2, 0);
    frame_with(kA);
    ASSERT_TRUE(closing());
    mem.set_s32(globals::kWorldMode, 3);
    mem.set_s8(s0::fade::kMode, s0::fade::kIdle);
    update();
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kCovered);
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), 1) << "an area change requested";
}

// As the other screens: every load given back by a release the next sweep carries out.
TEST_F(CharacterScreenTest, OpeningAndClosingAHundredTimesLeavesEveryLoadWithItsDeferredRelease) {
    open(0, 0);
    frame_with(kB);
    update();
    expect_balanced_after(100,
                          {{asset_of(3300 + 10 * 4 + 1), 1},
                           {asset_of(2666), 1},
                           {asset_of(2565), 1},
                           {asset_of(3200 + 10 * 3), 1},
                           {asset_of(2667), 6},
                           {asset_of(2631), 1}},
                          [this] { open_and_close(2, velm_character_screen_update, kB); });
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
}

}  // namespace character_screen_test
