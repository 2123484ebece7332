// The racers' set-up: the record reset (exactly its listed fields), the start grid's four
// consecutive slots from a random first one, the character a save cannot push out of range, and
// the shadow's size by the drop below the body.
#include "game/section21/racer_setup.h"
#include "game/section00/game_heap.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section21/addresses.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace racer_setup_test {

using namespace game::section21;
using game::section00::velm_game_state;
using section21_test::Section21Test;

class RacerSetup : public Section21Test {
protected:
    static constexpr std::int16_t kCourseUnderTest = 2;
    static constexpr std::uint32_t kHeap = 0x80390000;
    static constexpr std::uint32_t kHeapSize = 0x40000;
    // Every item the bodies load, already loaded: asset record 100 + i holds the i-th, an empty
    // block of its own.
    static constexpr std::uint32_t kFirstItem = 2727;
    static constexpr std::uint32_t kLastItem = 2781;
    static constexpr std::uint32_t kBlocks = 0x80300000;
    static constexpr std::uint32_t kBodyScript = 0x801CC71C;
    static constexpr std::uint32_t kScriptFrames = 0x80380000;
    RacerSetup() {
        call(velm_heap_init, {kHeap, kHeapSize});
        for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
            const std::uint32_t index = 100 + item - kFirstItem;
            const game::section00::velm_asset_record record = game::section00::asset_records(mem)[index];
            record.data = kBlocks + 0x100 * (item - kFirstItem);
            record.id = static_cast<std::int32_t>(item);
            record.references = 1;
        }
        const game::section00::velm_sprite_anim_script script{mem, kBodyScript};
        script.frames = kScriptFrames;
        script.delays = kScriptFrames + 8;
        mem.set_u8(kScriptFrames, 0);
        mem.set_u8(kScriptFrames + 1, game::section00::kSpriteFramesEnd);
        mem.set_u8(kScriptFrames + 8, 1);
        mem.set_s16(kCourse, kCourseUnderTest);
        for (std::int32_t c = 0; c < kCourseCount; ++c) {
            mem.set_s16(kCourseStartValues + 4 * c, static_cast<std::int16_t>(3 + c));
            mem.set_s16(kCourseStartValues + 4 * c + 2, static_cast<std::int16_t>(-20 - c));
            for (std::int32_t s = 0; s < 4; ++s) {
                const std::uint32_t entry = start_grid_entry(c, s);
                mem.set_f32(entry, 1000.0f * c + 100.0f + s);
                mem.set_f32(entry + 4, 1000.0f * c + 200.0f + s);
                mem.set_f32(entry + 8, 1000.0f * c + 300.0f + s);
                mem.set_f32(entry + 12, 10.0f * c + 1.0f + s);
            }
        }
    }
};

TEST_F(RacerSetup, TheResetClearsExactlyItsFieldsAndTakesTheCoursesStartValues) {
    velm_game_state{mem}.minigame_computer_flags(1) = 0x10001;
    const std::uint32_t record = player_record(1);
    for (std::uint32_t i = 0; i < kPlayerSize; ++i) {
        mem.set_u8(record + i, static_cast<std::uint8_t>(0x40 + i));
    }
    mem.set_s16(kComputerCount, 2);
    call(velm_s21_player_reset, {1});
    const std::set<std::uint32_t> kept{0x18, 0x19, 0x1A, 0x1B, 0x4E, 0x4F, 0x62,
                                       0x63, 0x6A, 0x6B, 0x7E, 0x7F, 0x9A, 0x9B};
    for (std::uint32_t i = 0; i < kPlayerSize; ++i) {
        if (kept.count(i) != 0) {
            EXPECT_EQ(mem.u8(record + i), 0x40 + i) << std::hex << i;
        }
    }
    const velm_s21_player racer = player(1);
    for (const std::uint32_t word : {0x00u, 0x04u, 0x08u, 0x0Cu, 0x10u, 0x14u, 0x1Cu, 0x20u, 0x24u, 0x30u,
                                     0x44u, 0x50u, 0x54u, 0x58u, 0x6Cu, 0x70u, 0x74u, 0x80u, 0x84u, 0x88u}) {
        EXPECT_EQ(mem.u32(record + word), 0u) << std::hex << word;
    }
    for (const std::uint32_t half :
         {0x48u, 0x4Au, 0x4Cu, 0x5Cu, 0x5Eu, 0x78u, 0x7Au, 0x7Cu, 0x8Cu, 0x90u, 0x92u, 0x94u, 0x96u, 0x98u}) {
        EXPECT_EQ(mem.u16(record + half), 0u) << std::hex << half;
    }
    EXPECT_EQ(racer.best_lap, 0x7FFF);
    EXPECT_EQ(racer.computer, 1);
    EXPECT_EQ(racer.laps_left, 5);
    EXPECT_EQ(racer.checkpoint, -22);
    EXPECT_EQ(racer.engine_sound, -1);
    EXPECT_EQ(racer.sound_slot1, -1);
    EXPECT_EQ(racer.skid_sound, -1);
    EXPECT_EQ(mem.s16(kComputerCount), 3);
    velm_game_state{mem}.minigame_computer_flags(1) = 0;
    call(velm_s21_player_reset, {1});
    EXPECT_EQ(mem.s16(kComputerCount), 3);
}

TEST_F(RacerSetup, TheFourPlayersTakeFourConsecutiveSlotsFromARandomFirstOne) {
    const std::uint16_t state = mem.u16(game::section00::kRandomState);
    const std::int32_t drawn = call(velm_random_below, {4}).s_v0();
    mem.set_u16(game::section00::kRandomState, state);
    for (std::uint32_t k = 1; k <= 4; ++k) {
        call(velm_s21_mini_801C60BC, {k, k % 6});
    }
    std::set<std::int32_t> slots;
    for (std::int32_t n = 0; n < 4; ++n) {
        const game::section00::velm_object_record body{mem, game::section00::objects::record(n + 1)};
        const std::int32_t slot = static_cast<std::int32_t>(body.x) - 2100;
        EXPECT_EQ(slot, (drawn + 1 + n) % 4) << n;
        slots.insert(slot);
        EXPECT_EQ(body.y, 2200.0f + slot);
        EXPECT_EQ(body.z, 2300.0f + slot);
        EXPECT_EQ(body.rotation_y, 21.0f + slot);
        EXPECT_EQ(player(n).heading, 21.0f + slot);
        EXPECT_EQ(player(n).prev_x, body.x);
        EXPECT_EQ(player(n).prev_z, body.z);
        EXPECT_EQ(player(n).character, static_cast<std::int32_t>((n + 1) % 6));
        EXPECT_EQ(player(n).created, 1);
        EXPECT_EQ(player(n).shadow_size, 3.0f);
        EXPECT_EQ(body.state, 1);
    }
    EXPECT_EQ(slots.size(), 4u);
    // The five icons of each player's character: character 1's from item 2734, character 4's from 2755.
    for (std::uint32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(mem.u32(kIconAssets + 4 * j), 107 + j);
        EXPECT_EQ(mem.u32(kIconAssets + 60 + 4 * j), 128 + j);
    }
}

TEST_F(RacerSetup, ACharacterOutsideTheSixFromASaveBuildsAsTheFirstAndSaysSo) {
    for (const std::int32_t character : {6, -1, 1000}) {
        testing::internal::CaptureStderr();
        call(velm_s21_mini_801C60BC, {3, static_cast<std::uint32_t>(character)});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(player(2).character, 0) << character;
        EXPECT_NE(said.find("character " + std::to_string(character)), std::string::npos) << said;
    }
}

}  // namespace racer_setup_test
