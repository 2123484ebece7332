// A whole throwing game from one seed with its player steered by a scripted pad, as the game plays
// it: game mode 4 loaded by the kernel's first game process, the entry's set-up, the start and
// ready pauses, play until the nearest target reaches the player's side, the end glide, the result
// and the leave back to the first game process. Two runs end alike and reach no function that is
// not translated yet, the second with frames drawn twice after some ticks: whatever the draw
// writes of the game's state keeps the game's speed, so a frame with no tick before it changes
// nothing.
#include "test_support/minigame_game_checks.h"
#include "throw_run_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace throw_run_test {

using namespace section23_test::throw_run;

TEST_F(ThrowRun, OneScriptedPlayerFromOneSeedPlaysToTheSameEndEveryRun) {
    const GameResult first = game();
    // In the start pause, in play with a reaction running and later, in the glide, the result, the
    // leave and the countdown after it.
    const std::vector<std::size_t> redraw_after = {10, 90, 140, 200, 260, 290, 300};
    GameResult second;
    {
        ThrowRun again;
        second = again.game(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_EQ(first.hits, second.hits);
    EXPECT_EQ(first.play_time, second.play_time);
    EXPECT_EQ(first.standing_targets, second.standing_targets);

    // The phases as the game's timers give them. A phase's first tick sets its timer T and it ends
    // in the tick that finds T counted down to 0, so it shows for T + 1 ticks: the ready pause 41,
    // the glide and the result 61 each, the leave 1; the entry's start timer of 20 was set before
    // the first update tick, so the start shows for 20. Then the phase word counts on until the
    // 16th tick after the leave hands the game back.
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_EQ(runs.size(), 6u + 17u);
    EXPECT_EQ(runs[0], std::make_pair(kPhaseStart, 20));
    EXPECT_EQ(runs[1], std::make_pair(kPhaseReady, 41));
    // Play: the kind-2 target walks from x 206 by 1.2 a tick (single precision) from play's first
    // tick; after 106 steps it stands at 78.8003 (0x429D99C4), below 80, and the tick after the
    // 106th step finds it there and ends play. The play time counts the 106 ticks after the first.
    EXPECT_EQ(runs[2], std::make_pair(kPhasePlay, 107));
    EXPECT_EQ(first.play_time, 106);
    EXPECT_EQ(runs[3], std::make_pair(kPhaseGlide, 61));
    EXPECT_EQ(runs[4], std::make_pair(kPhaseResult, 61));
    EXPECT_EQ(runs[5], std::make_pair(kPhaseLeave, 1));
    for (std::int32_t after = 1; after <= 17; ++after) {
        EXPECT_EQ(runs[5 + static_cast<std::size_t>(after)], std::make_pair(kPhaseLeave + after, 1));
    }

    // The kind-0 and the kind-1 target were hit by throws of their kinds (the kind-2 throw at the
    // kind-1 target burst on it); the kind-2 target, which ended play, still stands in the wave's
    // third slot. A lost game keeps the best time it found.
    EXPECT_EQ(first.hits, 2);
    EXPECT_EQ(first.standing_targets, std::vector<std::uint32_t>{kFirstTarget + 2});
    EXPECT_EQ(first.best_time, ThrowRun::kNoBestTime);
    test_support::expect_back_on_the_choice(first);
}

// The entry's set-up files the character's items in its lists: the model from its base item in
// list 1, its five pictures (the base plus each offset) in list 3 and its ten animations in list
// 2, in the order of their offsets (the entry's test sees the items loaded, not where they went).
// The animation offsets here are told apart, each naming an item the run holds, the first the one
// animation.
TEST_F(ThrowRun, TheSetUpFilesTheCharactersItemsInItsLists) {
    const std::array<std::uint16_t, 10> animation_offsets = {kAnimationOffset, 0, 1, 2, 3, 4, 5, 30, 31, 32};
    for (std::uint32_t k = 0; k < animation_offsets.size(); ++k) {
        mem.set_u16(kAnimationOffsets + 2 * k, animation_offsets[k]);
    }
    start();
    ASSERT_GT(run_to_update(200), 0);
    const velm_object_record character{mem, s0::objects::record(1)};
    const auto item_of = [&](std::uint32_t k, std::uint32_t e) {
        return s0::asset_records(mem)[mem.u16(character.list(k) + 2 * e)].id.get();
    };
    EXPECT_EQ(character.list_count(1), 1);
    EXPECT_EQ(item_of(1, 0), static_cast<std::int32_t>(kCharacterBase));
    EXPECT_EQ(character.list_count(3), 5);
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(item_of(3, i), static_cast<std::int32_t>(kCharacterBase + 1 + i)) << "picture " << i;
    }
    EXPECT_EQ(character.list_count(2), 10);
    for (std::uint32_t i = 0; i < animation_offsets.size(); ++i) {
        EXPECT_EQ(item_of(2, i), static_cast<std::int32_t>(kCharacterBase + animation_offsets[i])) << "animation " << i;
    }
    EXPECT_EQ(velm_s23_player_record{mem}.character, kCharacter);
}

// The entry's creation of the character as the game state names it: the base item and the seven
// reaction pictures of that character's rows of the tables (every other row names other items the
// run holds), the start place of the section's data, a yaw of 90 and the character kept in the
// player record. An index outside the six rows plays the first character.
struct CreationCase {
    const char* name;
    std::int32_t asked;
    std::int32_t played;
};

class CharacterCreation : public ThrowRun, public ::testing::WithParamInterface<CreationCase> {
protected:
    static constexpr std::uint32_t kOtherBase = 2560;
    static constexpr std::uint32_t kOtherReactions = 2695;
};

TEST_P(CharacterCreation, TheEntryLoadsTheCharacterOfTheGameStateAndStandsItAtTheStart) {
    const CreationCase& c = GetParam();
    mem.set_s32(s0::velm_game_state::kMinigamePlayerCharacters, c.asked);
    for (std::int32_t row = 0; row < kCharacterCount; ++row) {
        const auto at = static_cast<std::uint32_t>(4 * row);
        mem.set_u32(kBaseItems + at, row == c.played ? kCharacterBase : kOtherBase);
        mem.set_u32(kReactionItems + at, row == c.played ? kReactionBase : kOtherReactions);
    }
    const std::array<float, 3> start_place{12.5f, -3.25f, 40.75f};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        mem.set_f32(kStartPosition + 4 * axis, start_place[axis]);
    }
    start();
    ASSERT_GT(run_to_update(200), 0);
    const velm_object_record character{mem, s0::objects::record(1)};
    EXPECT_EQ(character.state, 1);
    EXPECT_EQ(s0::asset_records(mem)[mem.u16(character.list(1))].id.get(), static_cast<std::int32_t>(kCharacterBase));
    for (std::uint32_t i = 0; i < kReactionCount; ++i) {
        EXPECT_EQ(s0::asset_records(mem)[mem.u32(kReactionImages + 4 * i)].id.get(),
                  static_cast<std::int32_t>(kReactionBase + i))
            << "reaction picture " << i;
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(character.world_position(axis).get()),
                  std::bit_cast<std::uint32_t>(start_place[axis]))
            << "axis " << axis;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(character.rotation_y.get()), std::bit_cast<std::uint32_t>(90.0f));
    EXPECT_EQ(velm_s23_player_record{mem}.character, c.played);
}

const CreationCase kCreationCases[] = {{"Second", 1, 1}, {"Last", 5, 5}, {"PastTheRows", 6, 0}, {"Negative", -1, 0}};
INSTANTIATE_TEST_SUITE_P(Cases, CharacterCreation, ::testing::ValuesIn(kCreationCases),
                         [](const ::testing::TestParamInfo<CreationCase>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace throw_run_test
