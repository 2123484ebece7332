// Section 28's bomb battle in the game image: what its entry, its play with computers in three
// seats and its pause read from the section's data (the screen places of the life rows and the
// portraits, the half icons' render-state lists, the flying kinds' routines, the actors' sprite
// scripts, square factors and resources, the launch offsets, the doubles and the phase switches'
// jump tables), and the models and animations those and the code name. The portraits are the
// characters' pictures the other games show too (character_pictures.h); the other pictures are the
// image blocks of table 0. Each model is an empty block and each animation one channel of 12
// frames, but for the actors' throw.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section28/addresses.h"
#include "game/section28/flying_objects.h"
#include "game/section28/phases.h"
#include "test_support/character_pictures.h"
#include "test_support/image_bytes.h"

#include <numbers>
#include <utility>
#include <vector>

namespace test_support::section28_image_rows {

namespace {

using namespace image_bytes;
namespace s28 = game::section28;

constexpr std::uint32_t kBattle = 28;

// The screen places of each player's life row and portrait, {x, y}, a corner each.
constexpr std::int16_t kLifeRowPlaces[][2] = {{20, 14}, {236, 16}, {22, 206}, {238, 208}};
constexpr std::int16_t kPortraitPlaces[][2] = {{4, 8}, {292, 10}, {6, 210}, {294, 212}};

// The actor's sprite scripts (at the set-up, knocked out, first and lower place): one frame list
// and one delay list in the data gap behind the last, pictures 1 and 2 for 4 and 3 ticks.
constexpr std::uint32_t kActorScripts[] = {s28::kActorSpriteScript, 0x801C8638, 0x801C862C, 0x801C8620};
constexpr std::uint32_t kBattleScriptFrames = 0x801C8644;
constexpr std::uint32_t kBattleScriptDelays = 0x801C8648;
constexpr std::uint8_t kBattleFrames[] = {1, 2, 255};
constexpr std::uint8_t kBattleDelays[] = {4, 3};

// Each player keeps to its own square: the factors that move it back onto the square's inner and
// outer edge are the signs of its corner's x (inner, outer) and z (inner, outer).
constexpr std::uint32_t kSquareFactors = 0x801C864C;
constexpr float kCornerSigns[][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};

// The actor's resources, as runs of item numbers by resource kind (the model; seven animations;
// four pictures; one more picture), each run ended by -1, moved by each character's offset. The
// characters' runs follow one another in items 2200-2277, which no other part of the image and no
// item the game's code names takes.
constexpr std::uint32_t kBattleCharacters = 6;
constexpr std::int16_t kFirstActorItem = 2200;
constexpr std::int16_t kActorItemStride = 13;
constexpr std::int16_t kActorAnimations = 7;
constexpr std::int16_t kActorPictures = 4;
constexpr std::int16_t kRunEnd = -1;
// Each action plays the animation of its number; the throw's (action 2) runs past frame 15, where
// the bomb leaves the hand, and frame 24, from where another throw may start, so that throws
// release bombs. The others are 12 frames long.
constexpr std::uint32_t kThrowAnimation = 2;
constexpr float kThrowAnimationLength = 30.0f;
constexpr float kAnimationLength = 12.0f;
std::int16_t resource_offset(std::uint32_t character) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(kActorItemStride) * character);
}

// The models and animations the code names: the arena, the bomb, the blast and its animation.
constexpr std::uint32_t kBattleModels[] = {2965, 0x212, 0x214};
constexpr std::uint32_t kBattleAnimations[] = {0x215};

// The launch offsets {x, y, z} by character row, each row its own.
constexpr std::uint32_t kLaunchOffsets = 0x801C85C0;
constexpr std::uint32_t kLaunchRows = 6;

// The doubles: the degree-to-radian factors of the flight, the heading, the heading probe and the
// stick; the blast's target scale, growth, fade threshold, fade and removal scale.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr std::pair<std::uint32_t, double> kBattleDoubles[] = {{0x801C8748, kRadiansPerDegree},
                                                               {0x801C8790, kRadiansPerDegree},
                                                               {0x801C8798, kRadiansPerDegree},
                                                               {0x801C87E8, kRadiansPerDegree},
                                                               {0x801C8750, 2.5},
                                                               {0x801C8758, 0.25},
                                                               {0x801C8760, 2.0},
                                                               {0x801C8768, 0.2},
                                                               {0x801C8770, 0.05}};

// The jump tables of the phase switches and of the winners' voices: the case addresses in their
// routines, by phase or by character (each character's case eight bytes on from the last).
struct JumpTable {
    std::uint32_t table;
    std::uint32_t routine;
    std::vector<std::uint32_t> cases;
};
std::vector<JumpTable> battle_jump_tables() {
    namespace fn = s28::fn;
    const auto by_character = [](std::uint32_t first) {
        std::vector<std::uint32_t> cases;
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(s28::kCharacterCount); ++c) {
            cases.push_back(first + 8 * c);
        }
        return cases;
    };
    return {{s28::kUpdatePhaseTable, fn::velm_s28_mini_801C7EF4, {0x154, 0x178, 0x180, 0x19C, 0x1EC, 0x304}},
            // Phase 0 is never entered by the phase change: its entry leads to the return.
            {s28::kPhaseRoutineTable, fn::velm_s28_mini_801C3AAC, {0x16C, 0x68, 0x84, 0xB8, 0xF4, 0xE8}},
            {s28::kVoiceDelayTable, fn::velm_s28_mini_801C380C, by_character(0x144)},
            {s28::kVoiceSoundTable, fn::velm_s28_mini_801C7EF4, by_character(0x2A0)}};
}

}  // namespace

void put(GameImageRows& image) {
    character_pictures::put(image);
    std::vector<std::int16_t> places;
    for (const auto& place : kLifeRowPlaces) {
        places.insert(places.end(), {place[0], place[1]});
    }
    image.put_overlay_bytes(kBattle, s28::kLifeRowPlaces, halves(places));
    places.clear();
    for (const auto& place : kPortraitPlaces) {
        places.insert(places.end(), {place[0], place[1]});
    }
    image.put_overlay_bytes(kBattle, s28::kPortraitPlaces, halves(places));
    for (const std::uint32_t list : {s28::kLostIconList, s28::kHeldIconList}) {
        image.put_overlay_bytes(kBattle, list, words({0, list, formats::gbi::kEndDisplayList, 0}));
    }
    image.put_overlay_bytes(
        kBattle, s28::kKindRoutines,
        words({s28::fn::velm_s28_bomb_update, s28::fn::velm_s28_blast_update, s28::fn::velm_s28_bomb_shadow_update}));

    image.put_overlay_bytes(kBattle, kBattleScriptFrames, {std::begin(kBattleFrames), std::end(kBattleFrames)});
    image.put_overlay_bytes(kBattle, kBattleScriptDelays, {std::begin(kBattleDelays), std::end(kBattleDelays)});
    for (const std::uint32_t script : kActorScripts) {
        image.put_overlay_bytes(kBattle, script, sprite_script(kBattleScriptFrames, kBattleScriptDelays));
    }
    std::vector<float> factors;
    for (const auto& [x, z] : kCornerSigns) {
        factors.insert(factors.end(), {x, x, z, z});
    }
    image.put_overlay_bytes(kBattle, kSquareFactors, floats(factors));

    std::vector<std::int16_t> resources{kFirstActorItem, kRunEnd};
    for (std::int16_t k = 0; k < kActorAnimations; ++k) {
        resources.push_back(static_cast<std::int16_t>(kFirstActorItem + 1 + k));
    }
    resources.push_back(kRunEnd);
    for (std::int16_t k = 0; k < kActorPictures; ++k) {
        resources.push_back(static_cast<std::int16_t>(kFirstActorItem + 1 + kActorAnimations + k));
    }
    resources.insert(
        resources.end(),
        {kRunEnd, static_cast<std::int16_t>(kFirstActorItem + 1 + kActorAnimations + kActorPictures), kRunEnd});
    image.put_overlay_bytes(kBattle, s28::kActorResources, halves(resources));
    std::vector<std::int16_t> offsets;
    for (std::uint32_t c = 0; c < kBattleCharacters; ++c) {
        const std::int16_t offset = resource_offset(c);
        offsets.push_back(offset);
        const auto first = static_cast<std::uint32_t>(kFirstActorItem + offset);
        image.put_item(0, first, empty_model());
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kActorAnimations); ++k) {
            image.put_item(0, first + 1 + k,
                           one_channel_animation(k == kThrowAnimation ? kThrowAnimationLength : kAnimationLength));
        }
    }
    image.put_overlay_bytes(kBattle, s28::kCharacterResourceOffsets, halves(offsets));
    for (const std::uint32_t item : kBattleModels) {
        image.put_item(0, item, empty_model());
    }
    for (const std::uint32_t item : kBattleAnimations) {
        image.put_item(0, item, one_channel_animation(kAnimationLength));
    }

    std::vector<std::int16_t> launch;
    for (std::uint32_t row = 0; row < kLaunchRows; ++row) {
        const auto r = static_cast<std::int16_t>(row);
        launch.insert(launch.end(), {static_cast<std::int16_t>(2 - r), static_cast<std::int16_t>(30 + r),
                                     static_cast<std::int16_t>(10 + 2 * r)});
    }
    image.put_overlay_bytes(kBattle, kLaunchOffsets, halves(launch));
    for (const auto& [address, value] : kBattleDoubles) {
        image.put_overlay_bytes(kBattle, address, double_bytes(value));
    }
    for (const JumpTable& jump : battle_jump_tables()) {
        std::vector<std::uint32_t> targets;
        for (const std::uint32_t offset : jump.cases) {
            targets.push_back(jump.routine + offset);
        }
        image.put_overlay_bytes(kBattle, jump.table, words(targets));
    }
}

}  // namespace test_support::section28_image_rows
