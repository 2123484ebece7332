#include "minigame_end_leg.h"

#include "bomb_battle_play.h"
#include "fast_ticks.h"
#include "game/section21/addresses.h"
#include "game/section21/race_processes.h"
#include "game/section21/race_state.h"
#include "game/section22/addresses.h"
#include "game/section22/race_processes.h"
#include "game/section23/addresses.h"
#include "game/section23/frame.h"
#include "game/section24/addresses.h"
#include "game/section24/update_process.h"
#include "game/section25/addresses.h"
#include "game/section25/race_update.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_update.h"
#include "game/section27/addresses.h"
#include "game/section27/frame.h"
#include "game/section28/addresses.h"
#include "game/section28/phases.h"
#include "game/section29/addresses.h"
#include "game/section29/frame.h"
#include "minigame_leg.h"
#include "puzzle_race_play.h"
#include "road_pad.h"
#include "road_wait.h"
#include "shooting_game_play.h"
#include "window_picture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

namespace road_test {

namespace {

// Where a minigame keeps what the leg watches: its update process, its phase word (a halfword in
// the race of section 21), and the phases of play and of the results.
struct Minigame {
    const char* name;
    std::uint32_t mode;
    std::uint32_t update;
    std::uint32_t phase;
    bool phase_is_halfword;
    std::int32_t play;
    std::int32_t results;
    // Held by the human through play where the game asks for it: the races drive on A.
    SDL_GameControllerButton held_in_play;
    // The human's own play, at the console's pace, where the game lasts until a player finishes
    // and the computers take far longer: what it came to.
    std::string (*human_play)(GuestMemory) = nullptr;
};

// The results phase of the games whose headers name none: the winner's message and voice (the
// puzzle race's phase 4 follows the places of phase 3; the shooting game's is its result pose).
constexpr std::int32_t kWinnerPhase = 4;
constexpr SDL_GameControllerButton kNothing = SDL_CONTROLLER_BUTTON_INVALID;

const Minigame kMinigames[] = {
    {"puzzle race", kPuzzleRace, game::section25::fn::velm_s25_update, game::section25::kPhase, false,
     game::section25::kPhasePlay, kWinnerPhase, kNothing, solve_the_humans_grid},
    {"throwing game", kThrowingGame, game::section23::fn::velm_s23_mini_801C7CA4, game::section23::kPhase, false,
     game::section23::kPhasePlay, game::section23::kPhaseResult, kNothing},
    {"course race", kCourseRace, game::section21::fn::velm_s21_mini_801CACAC, game::section21::kPhase, true,
     game::section21::kPhaseRace, game::section21::kPhaseResults, SDL_CONTROLLER_BUTTON_A},
    {"bomb battle", kBombBattle, game::section28::fn::velm_s28_mini_801C7EF4, game::section28::kPhase, false,
     game::section28::kPhasePlay, game::section28::kPhaseResults, kNothing, battle_to_the_last_one_standing},
    {"four-player race", kFourPlayerRace, game::section22::fn::velm_s22_mini_801C7CBC, game::section22::kPhase, false,
     game::section22::kPhaseRace, game::section22::kPhaseResults, SDL_CONTROLLER_BUTTON_A},
    {"cube race", kCubeRace, game::section26::fn::velm_s26_mini_801C69F8, game::section26::kPhase, false,
     game::section26::kPhasePlay, game::section26::kPhaseResults, kNothing},
    {"panel-throwing game", kPanelThrowing, game::section27::fn::velm_s27_mini_801C6844, game::section27::kPhase, false,
     2, kWinnerPhase, kNothing},
    {"shared-panel game", kSharedPanelGame, game::section29::fn::velm_s29_mini_801C7508, game::section29::kPhase, false,
     2, kWinnerPhase, kNothing},
    {"shooting game", kShootingGame, game::section24::fn::velm_s24_mini_801C94D0, game::section24::kPhase, false,
     game::section24::kPhasePlay, kWinnerPhase, kNothing, hit_every_target},
};

// The longest play of them: the puzzle race's 6000 ticks should its human not finish, and the
// phases around it.
constexpr std::uint64_t kStepsToTheResults = 7000;

const Minigame* minigame_of(std::uint32_t mode) {
    const auto found = std::find_if(std::begin(kMinigames), std::end(kMinigames),
                                    [mode](const Minigame& game) { return game.mode == mode; });
    return found == std::end(kMinigames) ? nullptr : found;
}

std::int32_t phase_of(GuestMemory mem, const Minigame& game) {
    return game.phase_is_halfword ? mem.s16(game.phase) : mem.s32(game.phase);
}

// How long the window is watched at the console's pace for play or the results, in the game's
// steps: past the fades that open them.
constexpr std::uint64_t kStepsOfALook = 30;
// With the game held, the frames the program had begun are all it can still show: once none has
// come for this long, the window is what it will stay.
constexpr std::chrono::seconds kHeldWindowSettles{3};

// What the window shows of `what` (play or the results): watched at the console's pace for
// `kStepsOfALook` of the game's steps, or until `over` holds, for a picture of more than one
// colour; where none came, read again with the game held on its frame (hold_ticks), since on a
// slow machine the window can lag the game by more than the look: the picture is then of the
// game's own frame however slowly the machine draws.
template <typename Over>
std::string picture_note(GuestMemory mem, const Minigame& game, const char* what, Over over) {
    WindowPicture picture;
    const auto coloured = [&] {
        picture = read_program_window();
        return !picture.failure.empty() || picture.pixels_by_colour.size() > 1;
    };
    run_ticks_at_the_consoles_pace();
    bool seen = false;
    becomes(
        [&] {
            seen = coloured();
            return seen || over();
        },
        in_steps(mem, kStepsOfALook));
    if (!seen) {
        hold_ticks();
        becomes(coloured, in_frames(5 * kFramesPerSecond, kHeldWindowSettles));
        run_ticks_at_the_consoles_pace();
    }
    const std::string name = std::string(game.name) + " " + what + " picture";
    if (!picture.failure.empty()) {
        return name + ": " + picture.failure;
    }
    if (picture.pixels_by_colour.size() <= 1) {
        char colour[16] = "no pixels";
        if (!picture.pixels_by_colour.empty()) {
            std::snprintf(colour, sizeof colour, "%06X", picture.pixels_by_colour.begin()->first);
        }
        return name + " all " + colour;
    }
    return name + " not one colour";
}

// Every look at the game's phase goes through `phase`, which notes it.
std::vector<std::string> play_it_to_the_end(GuestMemory mem, const Minigame& game,
                                            const std::function<std::int32_t()>& phase) {
    // The opening and play take no presses but the one held through play.
    run_ticks_fast(mem);
    if (!becomes([&] { return phase() >= game.play; }, in_steps(mem, 60 * kStepsPerSecond))) {
        run_ticks_at_the_consoles_pace();
        return {std::string(game.name) + " play never came"};
    }
    std::vector<std::string> seen{std::string(game.name) + " play"};
    if (game.held_in_play != kNothing) {
        g_pad->set(game.held_in_play, true);
    }
    seen.push_back(picture_note(mem, game, "play", [&] { return phase() >= game.results; }));
    if (game.human_play != nullptr) {
        seen.push_back(game.human_play(mem));
    }
    run_ticks_fast(mem);
    Allowance allowed = in_steps(mem, kStepsToTheResults);
    while (phase() < game.results && !allowed.used_up()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool results = phase() >= game.results;
    if (game.held_in_play != kNothing) {
        g_pad->set(game.held_in_play, false);
    }
    if (!results) {
        run_ticks_at_the_consoles_pace();
        seen.push_back(std::string(game.name) + " results never came, phase " + std::to_string(phase()) +
                       (allowed.stood_still() ? ", the game stopped" : ", the game ran on"));
        return seen;
    }
    // The results stay up for 80 ticks: at the console's pace the window shows them. The choice
    // after the leave takes its presses at that pace too: the shell reads the pad between its own
    // passes, which fast ticks would outrun.
    run_ticks_at_the_consoles_pace();
    seen.push_back(std::string(game.name) + " results");
    seen.push_back(picture_note(mem, game, "results", [&] { return phase() > game.results; }));
    // The phase after the results is the leave's; the pause menu's quit, which the road never
    // chooses, would leave from play.
    const bool left = becomes([&] { return phase() > game.results; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(std::string(game.name) + (left ? " left after its results" : " never left"));
    return seen;
}

std::string phases_text(const Minigame& game, const std::set<std::int32_t>& phases) {
    std::string text = std::string(kPhasesRanNote) + game.name + " (mode " + std::to_string(game.mode) + "): phases";
    for (const std::int32_t phase : phases) {
        text += " " + std::to_string(phase);
    }
    return text;
}

}  // namespace

bool plays_to_the_end(std::uint32_t mode) { return minigame_of(mode) != nullptr; }

std::vector<std::string> play_to_the_end(GuestMemory mem, std::uint32_t mode) {
    const Minigame& game = *minigame_of(mode);
    if (!update_runs(mem, game.update)) {
        return {std::string(game.name) + " never ran"};
    }
    std::set<std::int32_t> phases;
    std::vector<std::string> seen = play_it_to_the_end(mem, game, [&] {
        const std::int32_t phase = phase_of(mem, game);
        phases.insert(phase);
        return phase;
    });
    seen.push_back(phases_text(game, phases));
    return seen;
}

}  // namespace road_test
