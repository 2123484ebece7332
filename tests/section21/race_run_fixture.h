#pragma once
// Section 21's race as the game plays it (test_support/minigame_run.h): game mode 2 with four
// computer drivers from one seed on course 0, planted as the cartridge holds a course
// (test_support/race_course.h): a square ring of road around a patch of grass as the collision
// mesh, four checkpoint zones round the ring, its wall as the course's one boundary box, the start
// grid on the ring's first straight and the driving constants.

#include "driving_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section21/addresses.h"
#include "game/section_definitions.h"
#include "test_support/cartridge.h"
#include "test_support/ground_query_constants.h"
#include "test_support/minigame_run.h"
#include "test_support/race_course.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace section21_test {

namespace race_run {
using namespace game::section21;
namespace s0 = game::section00;
namespace race_course = test_support::race_course;

constexpr std::uint32_t kRaceMode = 2;
constexpr std::int16_t kPhaseLeave = 5;
constexpr std::uint16_t kSeed = 0x5A3C;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {2, 0, 5, 3};

// Every picture, model and animation item of ROM table 0 the race and the framework load, each a
// bare block of its own: the items up to the pause cursor's last.
constexpr std::uint32_t kLastTable0Item = 3128;

// The course record's index for course 0, in the section's data, and the record, in game
// halfword 3, set before the race.
constexpr std::uint32_t kCourseRecordIndex = 0x801CC72C;
constexpr std::int32_t kRecordHalfword = 3;
constexpr std::uint16_t kRecordBefore = 0x1234;

// The ground queries' grid over the course's mesh: one cell of the mesh's size.
constexpr double kCellsPerUnit = 1.0 / 5000.0;

// What a race leaves besides what every game does: each player's place, race time, laps left and
// checkpoint and each body's position after the race's last update tick (the bodies' at the
// leave), and the course record.
struct RaceResult : test_support::MinigameGame {
    std::vector<std::int16_t> places;
    std::vector<std::uint16_t> race_times;
    std::vector<std::int16_t> laps_left;
    std::vector<std::uint32_t> body_words;
    std::vector<std::int32_t> checkpoints;
    std::uint16_t record = 0;
    // Every call to the sound entry points, from the entry to the hand-back.
    std::vector<test_support::TickSound> sounds;
};

class RaceRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 400;

    RaceRun() : MinigameRun(velm_section21_definition(), kRaceMode) {
        seat_computers(kCharacters);
        seed(kSeed);
        mem.set_s32(s0::velm_game_state::kMinigameOptionA, 0);
        s0::velm_game_state{mem}.game_halfword(kRecordHalfword) = kRecordBefore;
        for (std::uint32_t item = 0; item <= kLastTable0Item; ++item) {
            plant_image_item(item);
        }
        plant_table50_items({{race_course::kSceneItem, race_course::scene_item()},
                             {race_course::kMeshItem, race_course::mesh_item(kCellsPerUnit)}});
        plant_course();
    }

    // The race to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    RaceResult race(const std::vector<std::size_t>& redraw_after = {}) {
        hear_sounds();
        start();
        RaceResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s16(kPhase); }, redraw_after,
            [&] {
                if (mem.s16(kPhase) <= kPhaseLeave) {
                    result.body_words = body_words();
                }
                result.checkpoints.clear();
                result.places.clear();
                result.race_times.clear();
                result.laps_left.clear();
                for (std::int32_t n = 0; n < kPlayerCount; ++n) {
                    const velm_s21_player p = player(n);
                    result.checkpoints.push_back(p.checkpoint);
                    result.places.push_back(p.place);
                    result.race_times.push_back(p.race_time);
                    result.laps_left.push_back(p.laps_left);
                }
            });
        result.record = s0::velm_game_state{mem}.game_halfword(kRecordHalfword);
        result.sounds = sounds_heard();
        return result;
    }

    // The values of `words` after each tick of the race's update, drawn once a tick, with the
    // phase and its timer the tick left.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::int16_t phase;
        std::int16_t timer;
    };
    std::vector<TickValues> ticks_as_the_game_plays(const std::vector<std::uint32_t>& words) {
        start();
        return take_each_tick(kTickLimit, [&] {
            return TickValues{values_of(words), mem.s16(kPhase), mem.s16(kPhaseTimer)};
        });
    }
    // Each body's x, y and z.
    std::vector<std::uint32_t> body_words() const {
        std::vector<std::uint32_t> words;
        for (std::uint32_t k = 1; k <= kPlayerCount; ++k) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                words.push_back(
                    mem.u32(s0::objects::record(k) + s0::objects::velm_object_record::kWorldPosition + 4 * axis));
            }
        }
        return words;
    }
    velm_s21_player player(std::int32_t n) const { return game::section21::player(mem, n); }

protected:
    // A second race inside a test is a fixture of its own, which needs a body; a TEST_F's replaces it.
    void TestBody() override {}

private:
    void plant_course() const {
        for (const auto& [address, bytes] : race_course::section_data()) {
            for (std::uint32_t i = 0; i < bytes.size(); ++i) {
                mem.set_u8(address + i, bytes[i]);
            }
        }
        section00_test::plant_trig_constants(mem);
        mem.set_s32(kCourseRecordIndex, kRecordHalfword);
        test_support::plant_ground_query_constants(mem, kCellsPerUnit);
    }
};

}  // namespace race_run
}  // namespace section21_test
