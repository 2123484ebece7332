#pragma once
// A twin throwing game as the game plays it (test_support/minigame_run.h), for both sections'
// tests: its game mode loaded by the kernel's first game process, four computer players from one
// seed, the figures' animations as items of their own and every other item the set-up loads left
// unplanted, read as item 0; the section data the set-up and the update read (lanes, the figures'
// item tables and sprite script, the throw origins, the degree factors) planted in the overlay
// before the cartridge is written, each value told apart. Presented at 144 frames per second over
// its 20 ticks per second through the native minigame program and its recorder, every moving word
// is the plain run's at each tick, bit for bit; between ticks a word that moves by a step of its
// own is shown on that step, a panel's angle on its turn wrapped into [0, 360).

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "test_support/minigame_game_checks.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/minigame_run.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace twin_throwing_run {

namespace s0 = game::section00;

constexpr std::uint32_t kSeats = 4;
constexpr std::uint32_t kCharacterRows = 6;
constexpr std::uint32_t kAnimationEntries = 6;
// The figures' items: models 3100 + c and sprite images 3110 + c (bare), animations 3200 + 10 c + i.
constexpr std::int16_t model_item(std::uint32_t c) { return static_cast<std::int16_t>(3100 + c); }
constexpr std::int16_t sprite_item(std::uint32_t c) { return static_cast<std::int16_t>(3110 + c); }
constexpr std::int16_t animation_item(std::uint32_t c, std::uint32_t i) {
    return static_cast<std::int16_t>(3200 + 10 * c + i);
}

// Where a section keeps what the run plants and reads.
struct ThrowingSection {
    const game::SectionDefinition& definition;
    std::uint32_t mode;
    std::uint32_t phase;
    std::uint32_t lanes;
    std::uint32_t figure_models;
    std::uint32_t figure_sprites;
    std::uint32_t figure_animations;
    std::uint32_t figure_script;
    std::uint32_t throw_origins;
    std::array<std::uint32_t, 2> radian_factors;
};

// What a game leaves besides what every game does: section-chosen words after the last tick
// (scores, ranks, panels won, the tie flag).
struct ThrowingResult : test_support::MinigameGame {
    std::vector<std::int32_t> ending;
    // Every call to the sound entry points, from the entry to the hand-back.
    std::vector<test_support::TickSound> sounds;
};

// The words a run watches and how each moves between ticks.
// A companion walks in by its step but never past its stop depth, where the next tick holds it.
// A thrown object's words are judged against the game's two ticks alone (test_support::
// PresentedPaths): on the way from one to the next, moving where the game moves them.
enum class Motion { ticks_only, linear, walk_in, angle, on_path };
struct MovingWord {
    std::uint32_t address;
    Motion motion;
    float stop = 0.0f;
    // A word on its path belongs to an object that lives while the word at `live` (a watched word)
    // is not 0: its path starts at the first tick it lives and ends holding where it stood at its
    // last, as the game leaves it for the tick it goes.
    std::uint32_t live = 0;
};
inline std::vector<std::uint32_t> addresses_of(const std::vector<MovingWord>& words) {
    std::vector<std::uint32_t> addresses;
    for (const MovingWord& word : words) {
        addresses.push_back(word.address);
    }
    return addresses;
}

// What a presented stretch of the game met: the words off, the frames in which some word of each
// motion moved (indexed by Motion) and the presentation itself.
struct ThrowingPresentation {
    test_support::PresentedFaults faults;
    std::array<int, 4> moving_frames{};
    test_support::PathCounts paths;
    test_support::MinigamePresentation presentation;
};

// The phases of a whole twin game as the frame's counters give them: the set-up's 80 stand before
// the first tick, every later phase shows for its counter + 1 (ready 31, finish 101, results 81),
// play ends early when the board is done, the leave shows for 1, and the phase word then rises
// each tick until the 16th after the leave hands the game back.
inline void expect_the_twins_phases(const test_support::PhaseRuns& runs) {
    ASSERT_EQ(runs.size(), 6u + 16u);
    EXPECT_EQ(runs[0], std::make_pair(0, 80));
    EXPECT_EQ(runs[1], std::make_pair(1, 31));
    EXPECT_EQ(runs[2].first, 2);
    EXPECT_LT(runs[2].second, 601);
    EXPECT_EQ(runs[3], std::make_pair(3, 101));
    EXPECT_EQ(runs[4], std::make_pair(4, 81));
    EXPECT_EQ(runs[5], std::make_pair(5, 1));
    for (std::int32_t after = 1; after <= 16; ++after) {
        EXPECT_EQ(runs[5 + static_cast<std::size_t>(after)], std::make_pair(5 + after, 1));
    }
}

// An effect as the whole game's calls name it: its id and the level it was left at.
using HeardEffect = std::pair<std::int32_t, std::int16_t>;

// The sound of a twin game as its rules give it, on the update ticks its phases count:
// - the walk-in's sound 204 at full level when its counter (80, one down each tick from the
//   first) stands at 76, 72, 68, 64, 60, 50 and 40, and nothing else in the walk-in;
// - music 25 as play starts, the leave's fade of 48 and, on the 16th tick after it as the game
//   is handed back, the stop of everything;
// - the framework's sound 271 as its messages 2 and 3 show, on the first ticks of play and of
//   the finish;
// - in play and the finish, besides, the effects of `in_play` (throws and landings) and no other;
// - in the results and the leave, each winner's voice at full level, its character's delay after
//   the results begin (characters 0..5: delays 8, 20, 24, 0, 6, 0; voices 4, 163, 196, 185, 152,
//   174), the winners in seat order; `winners` holds their characters.
inline void expect_the_twins_sounds(const ThrowingResult& game, const std::set<HeardEffect>& in_play,
                                    const std::vector<std::int32_t>& winners) {
    using test_support::HeardSound;
    using test_support::TickSound;
    const auto first_tick_of = [&](std::int32_t phase) {
        return static_cast<int>(std::find(game.phases.begin(), game.phases.end(), phase) - game.phases.begin());
    };
    const int play = first_tick_of(2);
    const int finish = first_tick_of(3);
    const int results = first_tick_of(4);
    const int leave = first_tick_of(5);
    EXPECT_EQ(test_support::music_of(game.sounds), (std::vector<TickSound>{{play, HeardSound::music(25)},
                                                                           {leave, HeardSound::music_stop(48)},
                                                                           {leave + 16, HeardSound::all_stop()}}));
    EXPECT_EQ(leave + 16, static_cast<int>(game.phases.size()) - 1);
    std::vector<TickSound> walk_in;
    std::set<HeardEffect> played;
    std::vector<TickSound> voices;
    std::vector<int> messages;
    for (const TickSound& heard : game.sounds) {
        if (heard.sound.call != HeardSound::Call::play_effect) {
            continue;
        }
        if (heard.sound.value == 271) {
            messages.push_back(heard.tick);
        } else if (heard.tick < play) {
            walk_in.push_back(heard);
        } else if (heard.tick < results) {
            played.insert({heard.sound.value, heard.sound.level});
        } else {
            voices.push_back(heard);
        }
    }
    std::vector<TickSound> counted;
    for (const int counter : {76, 72, 68, 64, 60, 50, 40}) {
        counted.push_back({79 - counter, HeardSound::effect(204, 0, 255)});
    }
    EXPECT_EQ(walk_in, counted);
    EXPECT_EQ(messages, (std::vector<int>{play, finish}));
    EXPECT_EQ(played, in_play);
    constexpr int kVoiceDelays[] = {8, 20, 24, 0, 6, 0};
    constexpr std::int32_t kVoices[] = {4, 163, 196, 185, 152, 174};
    std::vector<TickSound> expected;
    for (int delay = 0; delay <= 80; ++delay) {
        std::uint32_t slot = 0;
        for (const std::int32_t c : winners) {
            if (kVoiceDelays[c] == delay) {
                expected.push_back({results + delay, HeardSound::effect(kVoices[c], slot++, 255)});
            }
        }
    }
    EXPECT_EQ(voices, expected);
}

class ThrowingRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 1100;

    ThrowingRun(const ThrowingSection& section, std::uint16_t seed_state,
                const std::array<std::int32_t, kSeats>& characters)
        : MinigameRun(section.definition, section.mode), section_(section) {
        seat_computers(characters);
        seed(seed_state);
        section00_test::plant_trig_constants(mem);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        plant_image_item(0);
        for (std::uint32_t c = 0; c < kCharacterRows; ++c) {
            mem.set_s16(section.figure_models + 2 * c, model_item(c));
            mem.set_s16(section.figure_sprites + 2 * c, sprite_item(c));
            for (std::uint32_t i = 0; i < kAnimationEntries; ++i) {
                mem.set_s16(section.figure_animations + 12 * i + 2 * c, animation_item(c, i));
            }
            // Character c throws from its own place beside its lane.
            mem.set_s16(section.throw_origins + 6 * c + 0, static_cast<std::int16_t>(-6 + 2 * static_cast<int>(c)));
            mem.set_s16(section.throw_origins + 6 * c + 2, static_cast<std::int16_t>(50 + 3 * static_cast<int>(c)));
            mem.set_s16(section.throw_origins + 6 * c + 4, static_cast<std::int16_t>(12 + static_cast<int>(c)));
        }
        for (const std::int32_t c : characters) {
            for (std::uint32_t i = 0; i < kAnimationEntries; ++i) {
                plant_item(static_cast<std::uint32_t>(animation_item(static_cast<std::uint32_t>(c), i)),
                           still_animation_block(30.0f + 6.0f * static_cast<float>(i)));
            }
        }
        test_support::plant_sprite_scripts(mem, {section.figure_script}, {{0, 4}, {1, 6}});
        for (const std::uint32_t at : section.radian_factors) {
            plant_factor_double(at, std::numbers::pi / 180.0);
        }
    }

    const GuestMemory& memory() const { return mem; }
    s0::objects::velm_object_record object(std::uint32_t n) const { return {mem, s0::objects::record(n)}; }
    // The cartridge item behind entry e of list `list` of object record n.
    std::int32_t item_of(std::uint32_t n, std::uint32_t list, std::uint32_t e) const {
        const std::uint16_t asset = mem.u16(object(n).list(list) + 2 * e);
        return s0::asset_records(mem)[asset].id;
    }

    // The game to its hand-back; `at_first_tick` runs after the first update tick (the set-up's
    // work stands), `ending` names the words kept after the last; after each tick of
    // `redraw_after` (counted from the first update tick) one more frame is drawn.
    ThrowingResult play_through(const std::function<std::vector<std::int32_t>()>& ending,
                                const std::vector<std::size_t>& redraw_after = {},
                                const std::function<void()>& at_first_tick = {}) {
        hear_sounds();
        start();
        ThrowingResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s32(section_.phase); }, redraw_after,
            [&] {
                if (result.phases.size() == 1 && at_first_tick) {
                    at_first_tick();
                }
            });
        result.ending = ending();
        result.sounds = sounds_heard();
        return result;
    }

    // The moving words after each tick of the game's update, drawn once a tick.
    std::vector<std::vector<std::uint32_t>> ticks_as_the_game_plays(const std::vector<MovingWord>& words) {
        const std::vector<std::uint32_t> watched = addresses_of(words);
        start();
        return take_each_tick(kTickLimit, [&] { return values_of(watched); });
    }

    // Plays `from` ticks as the game does, then presents `count` at 144 Hz against `game`.
    ThrowingPresentation present_against(const std::vector<std::vector<std::uint32_t>>& game,
                                         const std::vector<MovingWord>& words, std::size_t from, int count) {
        ThrowingPresentation presented;
        const std::vector<std::uint32_t> addresses = addresses_of(words);
        std::vector<test_support::PathWord> path_words;
        std::vector<std::size_t> on_path;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].motion == Motion::on_path) {
                path_words.push_back({words[i].address});
                on_path.push_back(i);
            }
        }
        test_support::PresentedPaths paths{path_words};
        start();
        run_to_update(kTickLimit);
        play(static_cast<int>(from));
        const auto at_tick = [&](int w) {
            const std::size_t tick = from + static_cast<std::size_t>(w);
            presented.faults.compare_tick(tick, addresses, values_of(addresses), game[tick]);
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = from + static_cast<std::size_t>(w);
            std::array<bool, 4> moved{};
            paths.frame(tick, values_of(paths.addresses()));
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (words[i].motion == Motion::ticks_only || words[i].motion == Motion::on_path) {
                    continue;
                }
                const float at = std::bit_cast<float>(game[tick][i]);
                float step = at - std::bit_cast<float>(game[tick - 1][i]);
                float shown = 0.0f;
                if (words[i].motion == Motion::linear) {
                    shown = test_support::presented_step(at, step, fraction);
                } else if (words[i].motion == Motion::walk_in) {
                    shown = std::max(test_support::presented_step(at, step, fraction), words[i].stop);
                } else {
                    // A tick turns a panel by less than 180 degrees, so a difference past it wrapped.
                    step = step > 180.0f ? step - 360.0f : step < -180.0f ? step + 360.0f : step;
                    shown = test_support::presented_turn(at, step, fraction);
                }
                moved[static_cast<std::size_t>(words[i].motion)] |= step != 0.0f;
                presented.faults.compare_frame(tick, fraction, words[i].address, mem.u32(words[i].address),
                                               std::bit_cast<std::uint32_t>(shown));
            }
            for (std::size_t m = 0; m < moved.size(); ++m) {
                presented.moving_frames[m] += moved[m] ? 1 : 0;
            }
        };
        presented.presentation = present(count, test_support::kPresentedRate, at_tick, at_frame);
        presented.paths = paths.judge(paths_of(game, words, on_path), presented.faults);
        return presented;
    }

protected:
    // The game's values of the words on their paths at each tick, an object's words while it
    // lives (test_support::values_while_living).
    static std::vector<std::vector<std::uint32_t>> paths_of(const std::vector<std::vector<std::uint32_t>>& game,
                                                            const std::vector<MovingWord>& words,
                                                            const std::vector<std::size_t>& on_path) {
        std::vector<std::vector<std::uint32_t>> values;
        std::vector<std::vector<bool>> lives;
        for (const std::vector<std::uint32_t>& tick : game) {
            std::vector<std::uint32_t>& row = values.emplace_back();
            std::vector<bool>& living = lives.emplace_back();
            for (const std::size_t i : on_path) {
                row.push_back(tick[i]);
                const auto live = std::find_if(words.begin(), words.end(),
                                               [&](const MovingWord& w) { return w.address == words[i].live; });
                living.push_back(words[i].live == 0 || tick[static_cast<std::size_t>(live - words.begin())] != 0);
            }
        }
        return test_support::values_while_living(values, lives);
    }

    // A second run inside a test is a fixture of its own, which needs a body; a TEST_F's
    // replaces it.
    void TestBody() override {}

private:
    const ThrowingSection& section_;
};

}  // namespace twin_throwing_run
