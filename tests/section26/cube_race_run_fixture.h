#pragma once
// Section 26's race as the game plays it (test_support/minigame_run.h): game mode 7 with four
// computer players from one seed, at a level whose plan asks for all three cubes of every column,
// the pictures the set-up loads as bare cartridge items and a face table of six distinct rows.

#include "game/section00/addresses.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_lifecycle.h"
#include "game/section_definitions.h"
#include "test_support/minigame_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace section26_test {

namespace cube_race_run {
using namespace game::section26;
namespace s0 = game::section00;

constexpr std::uint32_t kRaceMode = 7;
constexpr std::int32_t kLevel = 1;
constexpr std::uint16_t kSeed = 0x2D41;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {2, 5, 0, 3};

// What the set-up loads as pictures and models: every item whose entry is left empty is read as
// item 0, a bare block, as the set-up's pictures (the characters', the quarters', the HUD's and the
// framework's digits and banner) and the cubes', markers' and cursors' models may be; the
// markers' animation is an item of its own.
constexpr std::uint32_t kMarkerAnimation = 2912;
// The face scripts, on one frame list.
constexpr std::uint32_t kFaceScriptCount = 24;

// What a race leaves besides what every game does; its phases are those before each update tick.
struct RaceResult : test_support::MinigameGame {
    std::vector<std::int16_t> scores;
    std::vector<std::int16_t> ranks;
    std::vector<std::int16_t> finish_times;
    std::vector<std::int16_t> finished;
    std::vector<std::int16_t> stopped;
    std::int16_t shared_lead = 0;
    std::int16_t target_face = 0;
    bool template_copied = true;
    // The most all-nine timers seen running at once.
    int most_all_nine = 0;
    // After each tick: seat 0's stopped count, marker states and cursor x; the target cube's z and
    // x angle.
    std::vector<std::int16_t> seat0_stopped;
    std::vector<std::array<std::int16_t, 3>> seat0_markers;
    // Whether each of seat 0's marker animations stands still (so does one not made yet).
    std::vector<std::array<bool, 3>> seat0_markers_paused;
    std::vector<float> seat0_cursor_x;
    std::vector<float> target_z;
    std::vector<float> target_turn;
    // Seat 1's score and all-nine timer after each tick.
    std::vector<std::int16_t> seat1_score;
    std::vector<std::int16_t> seat1_all_nine;
};

class CubeRaceRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 1500;

    CubeRaceRun() : MinigameRun(velm_section26_definition(), kRaceMode) {
        seat_computers(kCharacters);
        mem.set_s32(game_state::kLevel, kLevel);
        seed(kSeed);
        plant_image_item(0);
        plant_item(kMarkerAnimation, still_animation_block(3.0f));
        // Level 1's plan: all three cubes of each column, never the alternative.
        const velm_s26_level_row row{mem, kLevelTable + velm_s26_level_row::kSize * kLevel};
        row.low = 3;
        row.high = 3;
        row.alternative_odds = 1;
        // The face table: face 0 and 5 by the y angle, faces 1-4 by the x angle.
        const std::int16_t rows[kFaces][2] = {{0, 90}, {0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, -90}};
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kFaces); ++k) {
            mem.set_s16(kFaceTable + kFaceRowSize * k, rows[k][0]);
            mem.set_s16(kFaceTable + kFaceRowSize * k + 2, rows[k][1]);
        }
        std::vector<std::uint32_t> scripts;
        for (std::uint32_t k = 0; k < kFaceScriptCount; ++k) {
            scripts.push_back(kFaceScripts + 12 * k);
        }
        test_support::plant_sprite_scripts(mem, scripts, {{1, 4}, {2, 4}});
    }

    // The race to its hand-back; after each tick of `redraw_after` it draws one more frame. Ticks
    // count as the phases do, from the phase before the first update tick: tick k is the update
    // tick k - 1 of the shared run's count.
    RaceResult race(const std::vector<std::size_t>& redraw_after = {}) {
        start();
        RaceResult result;
        std::vector<std::size_t> redraw_after_update_ticks;
        for (const std::size_t tick : redraw_after) {
            redraw_after_update_ticks.push_back(tick - 1);
        }
        bool first = true;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after_update_ticks,
            [&] {
                if (first) {
                    result.template_copied = every_player_has_the_template();
                    first = false;
                }
                const velm_s26_player_record seat0 = player(mem, 0);
                result.seat0_stopped.push_back(seat0.stopped);
                result.seat0_markers.push_back({seat0.marker_state[0], seat0.marker_state[1], seat0.marker_state[2]});
                std::array<bool, 3> paused{};
                for (std::uint32_t c = 0; c < paused.size(); ++c) {
                    const s0::objects::velm_object_record marker = object(marker_slot(0, c));
                    const std::uint32_t model = marker.state != 0 ? marker.part_handle(0) : 0;
                    paused[c] = model == 0 || model == s0::kNoPart ||
                                (s0::velm_model_instance{mem, model}.flags & s0::velm_model_instance::kPaused) != 0;
                }
                result.seat0_markers_paused.push_back(paused);
                result.seat0_cursor_x.push_back(object(cursor_slot(0)).view_x);
                result.target_z.push_back(object(kTargetCubeSlot).view_z);
                result.target_turn.push_back(object(kTargetCubeSlot).rotation_x);
                result.seat1_score.push_back(player(mem, 1).score);
                result.seat1_all_nine.push_back(player(mem, 1).all_nine_timer);
                int running = 0;
                for (std::int32_t p = 0; p < kPlayerCount; ++p) {
                    running += player(mem, p).all_nine_timer > 0 ? 1 : 0;
                }
                result.most_all_nine = std::max(result.most_all_nine, running);
            });
        // The phases before each update tick: the start's before the first, none after the last.
        result.phases.insert(result.phases.begin(), kPhaseStart);
        result.phases.pop_back();
        for (std::int32_t p = 0; p < kPlayerCount; ++p) {
            const velm_s26_player_record r = player(mem, p);
            result.scores.push_back(r.score);
            result.ranks.push_back(r.rank);
            result.finish_times.push_back(r.finish_time);
            result.finished.push_back(r.finished);
            result.stopped.push_back(r.stopped);
        }
        result.shared_lead = mem.s16(kSharedLead);
        result.target_face = mem.s16(kTargetFace);
        return result;
    }

    bool every_player_has_the_template() const {
        for (std::int32_t p = 0; p < kPlayerCount; ++p) {
            for (std::int32_t c = 0; c < kColumns; ++c) {
                for (std::int32_t r = 0; r < kRows; ++r) {
                    if (mem.u32(cell_address(p, c, r)) != mem.u32(template_address(c, r))) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    s0::objects::velm_object_record object(std::uint32_t slot) const { return {mem, s0::objects::record(slot)}; }

    // The words of the things the race moves: every cube's three angles, the target cube's z and
    // x angle, each cursor's x.
    static std::vector<std::uint32_t> moving_words() {
        using Record = s0::objects::velm_object_record;
        std::vector<std::uint32_t> words;
        for (std::uint32_t slot = 0; slot < kCubesPerPlayer * kPlayerCount; ++slot) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                words.push_back(s0::objects::record(slot) + Record::kRotation + 4 * axis);
            }
        }
        words.push_back(s0::objects::record(kTargetCubeSlot) + Record::kView + 8);
        words.push_back(s0::objects::record(kTargetCubeSlot) + Record::kRotation);
        for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
            words.push_back(s0::objects::record(cursor_slot(p)) + Record::kView);
        }
        return words;
    }
    std::vector<std::uint32_t> moving_values() const { return values_of(moving_words()); }
    // The moving words after each tick of the race's update, drawn once a tick.
    std::vector<std::vector<std::uint32_t>> ticks_as_the_game_plays() {
        start();
        return take_each_tick(kTickLimit, [this] { return moving_values(); });
    }

protected:
    void TestBody() override {}
};

}  // namespace cube_race_run
}  // namespace section26_test
