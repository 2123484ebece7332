// A whole race of four computer players from one seed, as the game plays it
// (test_support/minigame_run.h): game mode 3 loaded by the kernel's first game process from a
// synthetic cartridge, the entry's set-up on a planted course, every phase to the leave and back
// to the first game process. Two runs from the same seed end alike and reach no function that is
// not translated yet, the second with frames drawn twice after some ticks: whatever the draw writes
// of the game's state keeps the game's speed, so a frame with no tick before it changes nothing.
#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section22/addresses.h"
#include "game/section_definitions.h"
#include "player_steps.h"
#include "test_support/cartridge.h"
#include "test_support/ground_query_constants.h"
#include "test_support/minigame_game_checks.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/minigame_run.h"
#include "test_support/race_course.h"
#include "zoom_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace race_run_test {

using namespace game::section22;
namespace s0 = game::section00;
namespace race_course = test_support::race_course;
namespace player_steps = section22_test::player_steps;
namespace zoom_steps = section22_test::zoom_steps;

constexpr std::uint32_t kRaceMode = 3;
constexpr std::uint16_t kSeed = 0x2B17;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {2, 0, 5, 3};
// Every picture, model and animation item of ROM table 0 the race and the framework load, each a
// bare block of its own: the items up to the pause cursor's last.
constexpr std::uint32_t kLastTable0Item = 3128;
constexpr std::uint32_t kBurstAnimation = 2827;
constexpr float kBurstFrames = 1000.0f;
// The players' shrink values (f32 each) and the bursts' shrink step (f64, section data).
constexpr std::uint32_t kShrinkValues = 0x801C88E0;
constexpr std::uint32_t kShrinkStep = 0x801C86F8;
constexpr double kShrinkStepValue = 0.05;
constexpr std::uint32_t kSceneItem = 91;
constexpr std::uint32_t kMeshItem = 92;
constexpr double kCellsPerUnit = 1.0 / 5000.0;
constexpr std::int32_t kRecordHalfword = 4;
constexpr std::uint16_t kRecordBefore = 0x1234;
constexpr std::int32_t kPhaseOfLeave = 5;

// What a race leaves besides what every game does: each player's state, each player's object's
// position after the race's last update tick, and the course record.
struct RaceResult : test_support::MinigameGame {
    std::vector<std::int32_t> states;
    std::vector<std::uint32_t> object_words;
    std::uint16_t record = 0;
};

class RaceRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 300;

    explicit RaceRun(const std::array<std::int32_t, kPlayerCount>& characters = kCharacters)
        : MinigameRun(velm_section22_definition(), kRaceMode) {
        seat_computers(characters);
        seed(kSeed);
        mem.set_s32(velm_game_state::kMinigameOptionA, 0);
        velm_game_state{mem}.game_halfword(kRecordHalfword) = kRecordBefore;
        for (std::uint32_t item = 0; item <= kLastTable0Item; ++item) {
            plant_image_item(item);
        }
        // The bursts' animation, longer than any race.
        plant_item(kBurstAnimation, still_animation_block(kBurstFrames));
        plant_table50_items(
            {{kSceneItem, race_course::scene_item()}, {kMeshItem, race_course::mesh_item(kCellsPerUnit)}});
        plant_course();
    }

    RaceResult race(const std::vector<std::size_t>& redraw_after = {}) {
        start();
        RaceResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after,
            [&] {
                result.states.clear();
                for (std::int32_t i = 0; i < kPlayerCount; ++i) {
                    result.states.push_back(game::section22::player(mem, i).state);
                }
                if (mem.s32(kPhase) <= kPhaseOfLeave) {
                    result.object_words.clear();
                    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
                        for (std::uint32_t axis = 0; axis < 3; ++axis) {
                            result.object_words.push_back(
                                mem.u32(player_object(i) + s0::objects::velm_object_record::kWorldPosition + 4 * axis));
                        }
                    }
                }
            });
        result.record = velm_game_state{mem}.game_halfword(kRecordHalfword);
        return result;
    }

    // The values of `words` after each tick of the race's update, drawn once a tick, with the
    // phase the tick left.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::int32_t phase;
    };
    std::vector<TickValues> ticks_as_the_game_plays(const std::vector<std::uint32_t>& words) {
        start();
        return take_each_tick(kTickLimit, [&] { return TickValues{values_of(words), mem.s32(kPhase)}; });
    }

protected:
    void TestBody() override {}

private:
    // The section's data the race reads, distinct per course, slot and player: the finish lines,
    // the start positions in four lanes, each its own height and depth, the characters' items, the drive buttons, the images'
    // items and the screen positions.
    void plant_course() const {
        mem.set_f32(kFinishLines, -1000.0f);
        mem.set_f32(kFinishLines + 4, -6000.0f);
        for (std::uint32_t course = 0; course < 2; ++course) {
            for (std::uint32_t slot = 0; slot < 4; ++slot) {
                const std::uint32_t entry = kStartPositions + 48 * course + 12 * slot;
                mem.set_f32(entry, -150.0f + 100.0f * static_cast<float>(slot));
                mem.set_f32(entry + 4, 400.0f + 10.0f * static_cast<float>(course) + 9.0f * static_cast<float>(slot));
                mem.set_f32(entry + 8, 100.0f + 7.0f * static_cast<float>(slot));
            }
        }
        for (std::uint32_t c = 0; c < 6; ++c) {
            const std::uint32_t entry = kCharacterTable + 12 * c;
            mem.set_s32(entry, c == 0 ? -1 : static_cast<std::int32_t>(2700 + c));
            mem.set_u32(entry + 4, 2710 + c);
            mem.set_u32(entry + 8, 2720 + 5 * c);
        }
        mem.set_u16(kDriveButtons, 0x8000);
        mem.set_u16(kDriveButtons + 2, 0x4000);
        mem.set_u16(kDriveButtons + 4, 0x0020);
        mem.set_u16(kDriveButtons + 6, 0x0010);
        for (std::uint32_t k = 0; k < 4; ++k) {
            mem.set_u32(0x801C84F8 + 4 * k, 2760 + k);  // the start signal's images
            mem.set_u32(0x801C85A0 + 4 * k, 2770 + k);  // the prompts of course 0
            mem.set_u32(0x801C85B0 + 4 * k, 2774 + k);  // and of course 1
        }
        // The players' sprite script.
        constexpr std::uint32_t kScript = 0x801C8678;
        test_support::plant_sprite_scripts(mem, {kScript}, {{1, 4}, {2, 4}});
        mem.set_f64(kShrinkStep, kShrinkStepValue);
        mem.set_u32(0x801C8558, 2780);  // the marker images
        mem.set_u32(0x801C855C, 2781);
        section00_test::plant_trig_constants(mem);
        test_support::plant_ground_query_constants(mem, kCellsPerUnit);
    }
};

TEST_F(RaceRun, FourComputersRaceFromOneSeedToTheSameEndEveryRun) {
    const RaceResult first = race();
    const std::vector<std::size_t> redraw_after = {0, 1, 2, 30, 64, 100, 110};
    RaceResult second;
    {
        RaceRun again;
        second = again.race(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_GT(first.outcome.draws, 0u);
    EXPECT_EQ(first.states, second.states);
    EXPECT_EQ(first.object_words, second.object_words);

    // With no human every tick of phases 0-2 finds all humans done: each lasts one tick; the
    // coast's 60 and the results' 40 show for 61 and 41 ticks, the leave for 1, then the phase
    // word counts on through the 16 ticks of the leave countdown.
    std::vector<std::pair<std::int32_t, int>> expected = {{0, 1}, {1, 1}, {2, 1}, {3, 61}, {4, 41}, {5, 1}};
    for (std::int32_t after = 1; after <= 16; ++after) {
        expected.emplace_back(5 + after, 1);
    }
    EXPECT_EQ(test_support::phase_runs(first.phases), expected);
    EXPECT_EQ(first.states, (std::vector<std::int32_t>{kOut, kOut, kOut, kOut}));
    EXPECT_EQ(first.record, kRecordBefore);
    test_support::expect_back_on_the_choice(first);
}

// A character number outside the race's six (a save or a mod can hold any) races with character
// 0's models and images and is named in the log; its record keeps the number, so the results give
// it no voice.
class RaceRunWithABadCharacter : public RaceRun {
protected:
    RaceRunWithABadCharacter() : RaceRun({9, 0, 5, 3}) {}
};

TEST_F(RaceRunWithABadCharacter, ACharacterOutsideTheSixRacesWithCharacterZerosModels) {
    testing::internal::CaptureStderr();
    const RaceResult result = race();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.outcome.handed_back);
    EXPECT_NE(log.find("Race: character 9 of player 0 is not one of the race's 6"), std::string::npos) << log;
    EXPECT_EQ(game::section22::player(mem, 0).character, 9);
    EXPECT_FALSE(result.pending_called);
}

// The words of what the race moves in the coast: each player's and follower's x, y and z, each
// follower's spin, the players' lags, the cameras' yaws and the view origins.
struct Words {
    std::vector<std::uint32_t> all;
    std::size_t first_follower = 0;
    std::size_t first_lag = 0;
    std::size_t first_view = 0;
    std::size_t first_rock = 0;
    std::size_t first_swing = 0;
    std::size_t first_pressed = 0;
    std::size_t mode = 0;
    std::size_t course = 0;
    std::size_t first_shrink = 0;
};
Words moving_words() {
    using s0::objects::velm_object_record;
    Words words;
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            words.all.push_back(player_object(i) + velm_object_record::kWorldPosition + 4 * axis);
        }
    }
    words.first_follower = words.all.size();
    for (std::uint32_t n = 1; n <= kPlayerCount; ++n) {
        const std::uint32_t follower = s0::objects::record(kFirstFollowerSlot - 1 + n);
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            words.all.push_back(follower + velm_object_record::kWorldPosition + 4 * axis);
        }
        words.all.push_back(follower + velm_object_record::kRotation + 8);
    }
    words.first_lag = words.all.size();
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        words.all.push_back(player_record(i) + velm_s22_player_record::kLag);
        words.all.push_back(s0::kSceneRecords + s0::kSceneRecordSize * static_cast<std::uint32_t>(i) + 0x1C);
    }
    words.first_view = words.all.size();
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        for (const std::uint32_t view : {kViewOriginX, kViewOriginY, kViewOriginZ}) {
            words.all.push_back(view + 4 * i);
        }
    }
    words.first_rock = words.all.size();
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        words.all.push_back(player_object(i) + s0::objects::velm_object_record::kRotation);
        words.all.push_back(player_record(i) + velm_s22_player_record::kBurstStage);
        words.all.push_back(player_record(i) + velm_s22_player_record::kRockRising);
    }
    words.first_swing = words.all.size();
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        words.all.push_back(player_record(i) + velm_s22_player_record::kSwing);
        words.all.push_back(player_record(i) + velm_s22_player_record::kSwingRising);
        words.all.push_back(player_object(i) + s0::objects::velm_object_record::kRotation + 8);
        words.all.push_back(player_record(i) + velm_s22_player_record::kState);
    }
    // The buttons newly pressed in the tick, two players' halfwords to a word.
    words.first_pressed = words.all.size();
    words.all.push_back(s0::kPadNewlyPressed);
    words.all.push_back(s0::kPadNewlyPressed + 4);
    words.mode = words.all.size();
    words.all.push_back(kModeWord);
    words.course = words.all.size();
    words.all.push_back(kCourse);
    words.first_shrink = words.all.size();
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kPlayerCount); ++i) {
        words.all.push_back(kShrinkValues + 4 * i);
    }
    return words;
}

// Each player's lag, height, depth, follower's spin, rocking, swing and lean as a tick left them.
std::array<player_steps::Player, kPlayerCount> players_at(const Words& words,
                                                          const std::vector<std::uint32_t>& values) {
    std::array<player_steps::Player, kPlayerCount> players{};
    for (std::size_t i = 0; i < kPlayerCount; ++i) {
        players[i] = {std::bit_cast<float>(values[words.first_lag + 2 * i]),
                      std::bit_cast<float>(values[3 * i + 1]),
                      std::bit_cast<float>(values[3 * i + 2]),
                      std::bit_cast<float>(values[words.first_follower + 4 * i + 3]),
                      std::bit_cast<float>(values[words.first_rock + 3 * i]),
                      values[words.first_rock + 3 * i + 1] != 0 ? 1 : 0,
                      static_cast<std::int32_t>(values[words.first_rock + 3 * i + 2]),
                      std::bit_cast<float>(values[words.first_swing + 4 * i]),
                      static_cast<std::int32_t>(values[words.first_swing + 4 * i + 1]),
                      std::bit_cast<float>(values[words.first_swing + 4 * i + 2]),
                      static_cast<std::int32_t>(values[words.first_swing + 4 * i + 3]),
                      std::bit_cast<float>(values[words.first_shrink + i]),
                      0};
    }
    return players;
}

bool same(const player_steps::Player& a, const player_steps::Player& b) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.lag) == bits(b.lag) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z) &&
           bits(a.spin) == bits(b.spin) && bits(a.rock) == bits(b.rock) && a.burst_stage == b.burst_stage &&
           a.rock_rising == b.rock_rising && bits(a.swing) == bits(b.swing) && a.swing_rising == b.swing_rising &&
           bits(a.lean) == bits(b.lean) && bits(a.shrink) == bits(b.shrink);
}

// What a presented window of the players met.
struct PlayersPresented {
    test_support::MinigamePresentation presentation;
    test_support::PresentedFaults faults;
    int moving_frames = 0;
    int climbing = 0;
    int held = 0;
    int rocking = 0;
    int swinging = 0;
    int accepted = 0;
    int lowered = 0;
    int shrinking = 0;
    // Player-ticks of the winner, whose camera turns to its front.
    int winning = 0;
};

using test_support::hex_word;
using test_support::kPresentedRate;
// The state of the race's first across the line.
constexpr std::int32_t kWinner = 1;

// A race with a human in the first seat who presses nothing: phase 0 runs its 60 ticks and the
// cameras close in over its last 40; the race lasts until the human's player sinks into the ground
// band, while the computers drive.
class RaceRunWithAHuman : public RaceRun {
public:
    RaceRunWithAHuman() { mem.set_s32(velm_game_state::kMinigameComputerFlags, 0); }

    // The ticks from `first` on, `ticks` of them, presented at 144 Hz: each player's words are
    // worked out tick by tick from the race's steps (player_steps.h) from where the tick before
    // `first` left them, with the phase, the buttons each player had pressed and the states at the
    // swing's step as the game's run `game` shows them, and held to the game's words at every tick;
    // between ticks each is held to what the recorder's rules make of the tick's steps, and each
    // camera's yaw keeps behind its player; the followers ride with their players and the view
    // origins are the players' places.
    PlayersPresented present_players(const Words& words, const std::vector<TickValues>& game, std::size_t first,
                                     int ticks) {
        // The steps run from the race's first tick, where no burst has started yet.
        std::size_t from = 0;
        while (from < game.size() && game[from].phase != kPhaseRace) {
            ++from;
        }
        PlayersPresented out;
        const auto mode = static_cast<std::int32_t>(game[first].values[words.mode]);
        const std::uint32_t course = game[first].values[words.course];
        const std::uint16_t first_button = mem.u16(kDriveButtons + 4 * course);
        const std::uint16_t second_button = mem.u16(kDriveButtons + 4 * course + 2);
        std::array<player_steps::Player, kPlayerCount> players = players_at(words, game[from - 1].values);
        for (const player_steps::Player& player : players) {
            EXPECT_EQ(player.burst_stage, 0) << "a burst before the race";
        }
        std::vector<std::array<player_steps::Tick, kPlayerCount>> steps;
        for (std::size_t at = from; at < first + static_cast<std::size_t>(ticks); ++at) {
            const TickValues& left = game[at];
            const bool shown = at >= first;
            std::array<player_steps::Tick, kPlayerCount> tick{};
            for (std::size_t i = 0; i < kPlayerCount; ++i) {
                const std::uint32_t pressed_pair = left.values[words.first_pressed + i / 2];
                const player_steps::TickInput input{
                    left.phase,
                    mode,
                    static_cast<std::uint16_t>(i % 2 == 0 ? pressed_pair >> 16 : pressed_pair),
                    first_button,
                    second_button,
                    static_cast<std::int32_t>(left.values[words.first_swing + 4 * i + 3]),
                    kShrinkStepValue};
                tick[i] = player_steps::player_tick(players[i], input);
                players[i] = tick[i].after;
                if (!shown) {
                    continue;
                }
                out.shrinking += tick[i].shrunk ? 1 : 0;
                out.climbing += !tick[i].accepted && !tick[i].lag_held ? 1 : 0;
                out.held += tick[i].lag_held ? 1 : 0;
                out.rocking += tick[i].rocking ? 1 : 0;
                out.swinging += tick[i].swinging ? 1 : 0;
                out.accepted += tick[i].accepted ? 1 : 0;
                out.lowered += tick[i].lowered ? 1 : 0;
                out.winning += input.state_at_swing == kWinner ? 1 : 0;
            }
            if (shown) {
                steps.push_back(tick);
            }
        }

        start();
        run_to_update(kTickLimit);
        play(static_cast<int>(first));
        // The players' yaws, which the race leaves alone.
        std::array<float, kPlayerCount> player_yaws{};
        const auto at_tick = [&](int w) {
            const std::size_t tick = first + static_cast<std::size_t>(w);
            const std::vector<std::uint32_t> values = values_of(words.all);
            for (std::size_t i = 0; i < kPlayerCount; ++i) {
                player_yaws[i] =
                    s0::objects::velm_object_record{mem, player_object(static_cast<std::int32_t>(i))}.rotation_y;
            }
            out.faults.compare_tick(tick, words.all, values, game[tick].values);
            const std::array<player_steps::Player, kPlayerCount> now = players_at(words, values);
            for (std::size_t i = 0; i < kPlayerCount; ++i) {
                if (!same(now[i], steps[static_cast<std::size_t>(w)][i].after)) {
                    out.faults.at_ticks.push_back("tick " + std::to_string(tick) + " player " + std::to_string(i) +
                                                  " off the race's steps");
                }
            }
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = first + static_cast<std::size_t>(w);
            const auto fault = [&](std::uint32_t word, const std::string& what) {
                out.faults.frame_fault(tick, fraction, word, what);
            };
            const auto expect = [&](std::size_t index, float expected) {
                const std::uint32_t shown = mem.u32(words.all[index]);
                out.faults.compare_frame(tick, fraction, words.all[index], shown,
                                         std::bit_cast<std::uint32_t>(expected));
                out.moving_frames += shown != game[tick].values[index] ? 1 : 0;
            };
            for (std::size_t i = 0; i < kPlayerCount; ++i) {
                const player_steps::Tick& step = steps[static_cast<std::size_t>(w)][i];
                // Each player keeps its lane.
                expect(3 * i, std::bit_cast<float>(game[tick].values[3 * i]));
                expect(3 * i + 1, player_steps::presented_y(step, fraction));
                expect(3 * i + 2, player_steps::presented_z(step, fraction));
                expect(words.first_lag + 2 * i, player_steps::presented_lag(step, fraction));
                expect(words.first_follower + 4 * i + 3, player_steps::presented_spin(step, fraction));
                expect(words.first_rock + 3 * i, player_steps::presented_rock(step, fraction));
                expect(words.first_swing + 4 * i, player_steps::presented_swing(step, fraction));
                expect(words.first_swing + 4 * i + 2, player_steps::presented_lean(step, fraction));
                expect(words.first_shrink + i, player_steps::presented_shrink(step, kShrinkStepValue, fraction));
                // The camera turns after the player's yaw + 180 by a fifteenth or a thirtieth of the gap;
                // the winner's, from the race on, after the player's yaw, to its front.
                const float yaw = std::bit_cast<float>(game[tick].values[words.first_lag + 2 * i + 1]);
                const bool front = game[tick].phase >= kPhaseRace && step.after.state == kWinner;
                const double target = static_cast<double>(player_yaws[i]) + (front ? 0.0 : 180.0);
                expect(words.first_lag + 2 * i + 1, test_support::presented_motion::presented_yaw(
                                                        yaw, [target](double) { return target; }, false, fraction));
            }
            for (std::size_t n = 0; n < kPlayerCount; ++n) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    const std::uint32_t shown = mem.u32(words.all[3 * n + axis]);
                    const std::uint32_t follower = words.all[words.first_follower + 4 * n + axis];
                    if (mem.u32(follower) != shown) {
                        fault(follower, hex_word(mem.u32(follower)) + ", its player's " + hex_word(shown));
                    }
                    const std::uint32_t view = words.all[words.first_view + 3 * n + axis];
                    if (mem.u32(view) != shown) {
                        fault(view, hex_word(mem.u32(view)) + ", its player's " + hex_word(shown));
                    }
                }
            }
        };
        out.presentation = present(ticks, kPresentedRate, at_tick, at_frame);
        return out;
    }
};

// The first tick from `from` on that left `phase`.
std::size_t first_of(const std::vector<RaceRun::TickValues>& game, std::int32_t phase, std::size_t from = 0) {
    while (from < game.size() && game[from].phase != phase) {
        ++from;
    }
    return from;
}

void expect_players_presented(const PlayersPresented& presented, int ticks) {
    test_support::expect_presented(presented.presentation, ticks);
    test_support::expect_no_faults(presented.faults);
    EXPECT_GT(presented.moving_frames, 0);
}

// 58 ticks of the coast from its second, after a race the computers drove: the players drive on as
// their lags climb to 40, sink into the ground band and rock there, the swings swing out to the
// centre, the followers spin and the cameras keep behind them.
TEST_F(RaceRunWithAHuman, At144HzThePlayersMoveOnTheCoastsStepsBetweenTicksAndLandOnEveryTick) {
    constexpr int kTicks = 58;
    const Words words = moving_words();
    std::vector<TickValues> game;
    {
        RaceRunWithAHuman plain;
        game = plain.ticks_as_the_game_plays(words.all);
    }
    const std::size_t first = first_of(game, kPhaseCoast) + 1;
    ASSERT_GT(game.size(), first + kTicks + 1);
    for (std::size_t tick = first - 1; tick <= first + kTicks; ++tick) {
        ASSERT_EQ(game[tick].phase, kPhaseCoast) << "tick " << tick;
    }
    const PlayersPresented presented = present_players(words, game, first, kTicks);
    expect_players_presented(presented, kTicks);
    // The window holds lags that climb, whose depths move between ticks, and held ones.
    EXPECT_GT(presented.climbing, 0);
    EXPECT_GT(presented.held, 0);
    EXPECT_GT(presented.rocking, 0);
    EXPECT_GT(presented.swinging, 0);
    EXPECT_GT(presented.shrinking, 0);
}

// The race itself, every tick of it: the computers' presses taken or not, the lags they lower and
// the ones that climb, the swings between -40 and 40, the players driving on, the first across the
// finish line, whose camera turns to its front, and the human's player sinking into the band, which
// ends the race.
TEST_F(RaceRunWithAHuman, At144HzThePlayersDriveOnTheRacesStepsBetweenTicksAndLandOnEveryTick) {
    const Words words = moving_words();
    std::vector<TickValues> game;
    {
        RaceRunWithAHuman plain;
        game = plain.ticks_as_the_game_plays(words.all);
    }
    const std::size_t first = first_of(game, kPhaseRace);
    const std::size_t end = first_of(game, kPhaseCoast, first);
    ASSERT_LT(end, game.size());
    const int ticks = static_cast<int>(end - first);
    const PlayersPresented presented = present_players(words, game, first, ticks);
    expect_players_presented(presented, ticks);
    EXPECT_GT(presented.climbing, 0);
    EXPECT_GT(presented.accepted, 0);
    EXPECT_GT(presented.lowered, 0);
    EXPECT_GT(presented.swinging, 0);
    EXPECT_GT(presented.winning, 0);
}

// The cameras' words: each one's distance, pitch and yaw; then the phase timer.
std::vector<std::uint32_t> camera_words() {
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kPlayerCount); ++i) {
        const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * i;
        words.insert(words.end(), {camera + 0x30, camera + 0x18, camera + 0x1C});
    }
    words.push_back(kPhaseTimer);
    return words;
}

// The start's zoom presented at 144 frames a second, from the first tick through the last of phase 0
// into the countdown: each camera's distance and pitch are worked out tick by tick from the zoom's
// steps (zoom_steps.h) from the entry's start values and land on the game's words at every tick;
// between ticks each is presented as the recorder's rules make the tick's steps under their
// bounds, bit for bit, and each yaw keeps behind its player.
TEST_F(RaceRunWithAHuman, At144HzTheCamerasCloseInOnTheZoomsStepsAndLandOnEveryTick) {
    constexpr int kZoomWindow = 64;
    const std::vector<std::uint32_t> words = camera_words();
    const std::size_t timer = words.size() - 1;
    std::vector<TickValues> game;
    {
        RaceRunWithAHuman plain;
        game = plain.ticks_as_the_game_plays(words);
    }
    ASSERT_GT(game.size(), static_cast<std::size_t>(kZoomWindow));
    ASSERT_EQ(game[kZoomWindow - 1].phase, kPhaseCountdown);

    // The zoom's steps: a tick closes in when it leaves phase 0 with fewer than 40 ticks left.
    std::vector<std::array<zoom_steps::Tick, kPlayerCount>> steps;
    std::array<zoom_steps::Camera, kPlayerCount> cameras{};
    cameras.fill({zoom_steps::kStartDistance, zoom_steps::kStartPitch});
    int closing = 0;
    for (int w = 0; w < kZoomWindow; ++w) {
        const TickValues& left = game[static_cast<std::size_t>(w)];
        const bool closes = left.phase == kPhaseZoom && static_cast<std::int32_t>(left.values[timer]) < 40;
        closing += closes ? 1 : 0;
        std::array<zoom_steps::Tick, kPlayerCount> tick{};
        for (std::size_t i = 0; i < kPlayerCount; ++i) {
            tick[i] = zoom_steps::zoom_tick(cameras[i], closes);
            cameras[i] = tick[i].after;
        }
        steps.push_back(tick);
    }
    EXPECT_EQ(closing, 40);

    start();
    run_to_update(kTickLimit);
    test_support::PresentedFaults faults;
    int moving_frames = 0;
    std::array<float, kPlayerCount> player_yaws{};
    const auto at_tick = [&](int w) {
        const std::vector<std::uint32_t> values = values_of(words);
        for (std::size_t i = 0; i < kPlayerCount; ++i) {
            const zoom_steps::Camera& worked_out = steps[static_cast<std::size_t>(w)][i].after;
            for (const auto& [index, value] :
                 {std::pair{3 * i, worked_out.distance}, std::pair{3 * i + 1, worked_out.pitch}}) {
                if (values[index] != std::bit_cast<std::uint32_t>(value)) {
                    faults.at_ticks.push_back("tick " + std::to_string(w) + " word " + hex_word(words[index]) + ": " +
                                              hex_word(values[index]) + ", the zoom's " +
                                              hex_word(std::bit_cast<std::uint32_t>(value)));
                }
            }
            if (values[3 * i + 2] != game[static_cast<std::size_t>(w)].values[3 * i + 2]) {
                faults.at_ticks.push_back("tick " + std::to_string(w) + " yaw " + std::to_string(i) +
                                          " not the game's");
            }
            player_yaws[i] =
                s0::objects::velm_object_record{mem, player_object(static_cast<std::int32_t>(i))}.rotation_y;
        }
    };
    const auto at_frame = [&](int w, double fraction) {
        const auto expect = [&](std::size_t index, float expected) {
            const std::uint32_t shown = mem.u32(words[index]);
            faults.compare_frame(static_cast<std::size_t>(w), fraction, words[index], shown,
                                 std::bit_cast<std::uint32_t>(expected));
            moving_frames += shown != game[static_cast<std::size_t>(w)].values[index] ? 1 : 0;
        };
        for (std::size_t i = 0; i < kPlayerCount; ++i) {
            const zoom_steps::Tick& step = steps[static_cast<std::size_t>(w)][i];
            expect(3 * i, zoom_steps::presented_distance(step, fraction));
            expect(3 * i + 1, zoom_steps::presented_pitch(step, fraction));
            // From the countdown on the camera follows its player: the yaw turns after its yaw + 180.
            const float yaw = std::bit_cast<float>(game[static_cast<std::size_t>(w)].values[3 * i + 2]);
            const double target = static_cast<double>(player_yaws[i]) + 180.0;
            expect(3 * i + 2, game[static_cast<std::size_t>(w)].phase == kPhaseZoom
                                  ? yaw
                                  : test_support::presented_motion::presented_yaw(
                                        yaw, [target](double) { return target; }, false, fraction));
        }
    };
    test_support::expect_presented(present(kZoomWindow, kPresentedRate, at_tick, at_frame), kZoomWindow);
    test_support::expect_no_faults(faults);
    EXPECT_GT(moving_frames, 0);
}

}  // namespace race_run_test
