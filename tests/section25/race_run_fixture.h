#pragma once
// Section 25's race as the game plays it (test_support/minigame_run.h): game mode 6 with four
// computer players from one seed, at the level whose grids the computers solve soonest, the
// pictures the set-up loads as bare cartridge items and tile homes of their own per tile.

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section25/addresses.h"
#include "game/section_definitions.h"
#include "test_support/minigame_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace section25_test {

namespace race_run {
using namespace game::section25;
namespace s0 = game::section00;
using s0::objects::velm_object_record;

constexpr std::uint32_t kRaceMode = 6;
// Level 1 scrambles each grid on its own and lets the computers think 30-129 ticks a move; from
// this seed the first grid is solved after the fewest ticks of the seeds tried.
constexpr std::int32_t kLevel = 1;
constexpr std::uint16_t kSeed = 36;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {3, 0, 5, 1};

// The pictures the set-up loads: item 0, which the section's empty picture tables name, the tile
// model, each character's seven, the quarters' backgrounds and the HUD's.
constexpr std::uint32_t kTileModel = 2867;
constexpr std::uint32_t kFirstCharacterPicture = 2727;
constexpr std::uint32_t kCharacterPictures = 6 * 7;
constexpr std::uint32_t kFirstBackground = 2904;
constexpr std::uint32_t kLastHudPicture = 2910;
// The section's table of the tiles' home points, one of 12 bytes per tile, and its two tables of
// the tiles' sprite scripts, 12 bytes a script.
constexpr std::uint32_t kTileHomes = 0x801C6DC0;
constexpr std::uint32_t kScriptsA = 0x801C6E78;
constexpr std::uint32_t kScriptsB = 0x801C6EE4;
constexpr std::uint32_t kScriptSize = 12;

constexpr std::int16_t kUnfinished = -6000;

// What a race leaves besides what every game does: each player's place, finish time and solved
// flag and the race's end words.
struct RaceResult : test_support::MinigameGame {
    std::vector<std::int16_t> places;
    std::vector<std::int16_t> finish_times;
    std::vector<std::int16_t> solved;
    std::int16_t no_winner = 0;
    std::int16_t finished = 0;
};

class RaceRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 2000;

    RaceRun() : MinigameRun(velm_section25_definition(), kRaceMode) {
        seat_computers(kCharacters);
        mem.set_s32(game_state::kLevel, kLevel);
        seed(kSeed);
        plant_image_item(0);
        plant_image_item(kTileModel);
        for (std::uint32_t k = 0; k < kCharacterPictures; ++k) {
            plant_image_item(kFirstCharacterPicture + k);
        }
        for (std::uint32_t item = kFirstBackground; item <= kLastHudPicture; ++item) {
            plant_image_item(item);
        }
        // The tiles' sprite scripts: each shows its pictures 1 and 2 for 4 ticks each. The reveal
        // tiles' second table runs into their picture table after six scripts; those stay as the
        // pictures leave them.
        std::vector<std::uint32_t> scripts;
        for (const auto& [table, count] : {std::pair{kScriptsA, kTilesPerPlayer}, std::pair{kScriptsB, 6u}}) {
            for (std::uint32_t k = 0; k < count; ++k) {
                scripts.push_back(table + kScriptSize * k);
            }
        }
        test_support::plant_sprite_scripts(mem, scripts, {{1, 4}, {2, 4}});
        // Homes of their own per tile, so that a tile moved from another's place shows.
        for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
            mem.set_f32(kTileHomes + 12 * k, -50.0f + 50.0f * static_cast<float>(k % 3));
            mem.set_f32(kTileHomes + 12 * k + 4, 50.0f - 50.0f * static_cast<float>(k / 3));
            mem.set_f32(kTileHomes + 12 * k + 8, 0.5f * static_cast<float>(k));
        }
    }

    // The race to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    RaceResult race(const std::vector<std::size_t>& redraw_after = {}) {
        start();
        RaceResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after);
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            const velm_s25_player p = player(mem, n);
            result.places.push_back(p.place);
            result.finish_times.push_back(p.finish_time);
            result.solved.push_back(p.solved);
        }
        result.no_winner = mem.s16(kNoWinner);
        result.finished = mem.s16(kFinished);
        return result;
    }

    // The words of the things the race moves: each front tile's position x, y, z and turn x, y,
    // each cursor's x, y, and the cameras. The positions move between ticks by the tick's step,
    // the turns on their way to the next tick's.
    struct MovingWord {
        std::uint32_t address;
        bool between_ticks;
        bool turn = false;
    };
    static std::vector<MovingWord> moving_words() {
        std::vector<MovingWord> words;
        for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
            for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
                const std::uint32_t tile = s0::objects::record(tile_slot(n, k));
                for (std::uint32_t axis = 0; axis < 3; ++axis) {
                    words.push_back({tile + velm_object_record::kView + 4 * axis, true});
                }
                for (std::uint32_t axis = 0; axis < 2; ++axis) {
                    words.push_back({tile + velm_object_record::kRotation + 4 * axis, false, true});
                }
            }
            const std::uint32_t cursor = s0::objects::record(cursor_slot(n));
            for (std::uint32_t axis = 0; axis < 2; ++axis) {
                words.push_back({cursor + velm_object_record::kView + 4 * axis, true});
            }
        }
        // The quarters' cameras, which the race keeps where the set-up put them: target and eye
        // stay at the tick's values between ticks too.
        for (std::uint32_t n = 0; n < s0::kSceneRecordCount; ++n) {
            for (std::uint32_t offset = 0; offset < 0x18; offset += 4) {
                words.push_back({s0::kSceneRecords + s0::kSceneRecordSize * n + offset, true});
            }
        }
        return words;
    }
    // The moving words after each tick of the race's update, drawn once a tick, with the phase and
    // its timer the tick left.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::int32_t phase;
        std::int16_t timer;
    };
    std::vector<TickValues> ticks_as_the_game_plays() {
        start();
        return take_each_tick(kTickLimit, [this] {
            return TickValues{moving_values(), mem.s32(kPhase), mem.s16(kPhaseTimer)};
        });
    }
    std::vector<std::uint32_t> moving_values() const {
        std::vector<std::uint32_t> addresses;
        for (const MovingWord& word : moving_words()) {
            addresses.push_back(word.address);
        }
        return values_of(addresses);
    }

protected:
    // A second race inside a test is a fixture of its own, which needs a body; a TEST_F's replaces it.
    void TestBody() override {}
};

}  // namespace race_run
}  // namespace section25_test
