#include "minigame_leg.h"

#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section20/addresses.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"
#include "game/section21/addresses.h"
#include "game/section21/race_processes.h"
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
#include "road_pad.h"
#include "runtime/save.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <functional>

namespace road_test {

namespace {

namespace s0 = game::section00;
namespace s20 = game::section20;
namespace s21 = game::section21;
namespace s22 = game::section22;
namespace s23 = game::section23;
namespace s24 = game::section24;
namespace s25 = game::section25;
namespace s26 = game::section26;
namespace s27 = game::section27;
namespace s28 = game::section28;
namespace s29 = game::section29;

// The screens' own words in the framework's globals.
constexpr std::uint32_t kCountConfirmTimer = 0x801C34CC;
constexpr std::uint32_t kCharacterTimers = 0x801C3580;  // s32 per player
constexpr std::uint32_t kChoicePhase = 0x801C35AC;
constexpr std::uint32_t kChoiceLeaveCountdown = 0x801C364C;
constexpr std::uint32_t kChoiceCursor = 0x801C3654;
constexpr std::int32_t kChoosing = 21;
// The choice's entries, which its cursor goes round.
constexpr std::int32_t kChoiceEntries = 9;

constexpr Sint16 kStickFull = 32767;

std::string seats(GuestMemory mem) {
    const s0::velm_game_state state{mem};
    std::string text = "players " + std::to_string(state.minigame_players_choice) + ", computers";
    for (std::uint32_t i = 0; i < 4; ++i) {
        text += " " + std::to_string(mem.s32(s0::velm_game_state::kMinigameComputerFlags + 4 * i));
    }
    return text;
}

std::string step(bool taken, const std::string& name) { return taken ? name : name + " never came"; }

// In play: START for the pause menu, the stick down to its quit, A, the stick left to confirm, A;
// what the player saw on the way, and whether every step was taken.
bool quit_from_the_pause_menu(GuestMemory mem, std::vector<std::string>& seen) {
    struct PauseStep {
        const char* name;
        std::function<bool()> press;
    };
    const auto button = [&](SDL_GameControllerButton b, std::uint32_t word, std::int32_t value) {
        return [&, b, word, value] {
            return press_until(
                mem, b, [&] { return mem.s32(word) == value; }, 20 * kStepsPerSecond);
        };
    };
    const auto stick = [&](SDL_GameControllerAxis axis, Sint16 value, std::uint32_t word, std::int32_t wanted) {
        return [&, axis, value, word, wanted] {
            return push_until(
                mem, axis, value, [&] { return mem.s32(word) == wanted; }, 20 * kStepsPerSecond);
        };
    };
    const PauseStep steps[] = {
        {"paused", button(SDL_CONTROLLER_BUTTON_START, s20::kPaused, 1)},
        {"on quit", stick(SDL_CONTROLLER_AXIS_LEFTY, kStickFull, s20::kPauseOption, 1)},
        {"asked to confirm", button(SDL_CONTROLLER_BUTTON_A, s20::kPauseResult, 1)},
        {"on confirm", stick(SDL_CONTROLLER_AXIS_LEFTX, -kStickFull, s20::kQuitOption, 0)},
        {"quit", button(SDL_CONTROLLER_BUTTON_A, s20::kPauseResult, 2)},
    };
    for (const PauseStep& pause_step : steps) {
        const bool taken = pause_step.press();
        seen.push_back(step(taken, pause_step.name));
        if (!taken) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool update_runs(GuestMemory mem, std::uint32_t update) {
    constexpr std::uint32_t kStepsPastTheEntry = 2;
    if (!becomes([&] { return s0::process_slots(mem)[0].entry == update; }, in_steps(mem, 30 * kStepsPerSecond))) {
        return false;
    }
    return lets_pass(in_steps(mem, kStepsPastTheEntry));
}

std::vector<std::string> choose_one_player(GuestMemory mem) {
    if (!update_runs(mem, s20::fn::velm_mode35_update)) {
        return {"player count never ran"};
    }
    // The cursor starts on one player; A confirms it.
    const bool confirmed = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return mem.s32(kCountConfirmTimer) != kChoosing; }, 20 * kStepsPerSecond);
    return {step(confirmed, "one player"), seats(mem)};
}

std::vector<std::string> choose_a_character(GuestMemory mem) {
    if (!update_runs(mem, s20::fn::velm_mode36_update)) {
        return {"characters never ran"};
    }
    const bool confirmed = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return mem.s32(kCharacterTimers) != kChoosing; }, 20 * kStepsPerSecond);
    return {step(confirmed, "character " + std::to_string(mem.s32(s0::velm_game_state::kMinigamePlayerCharacters)))};
}

std::vector<std::string> choose_the_race(GuestMemory mem) {
    if (!update_runs(mem, s20::fn::velm_mode37_update)) {
        return {"choice never ran"};
    }
    return choose_the_minigame(mem, kRaceEntry);
}

std::vector<std::string> choose_the_minigame(GuestMemory mem, std::int32_t chosen) {
    std::vector<std::string> seen{"choice on entry " + std::to_string(mem.s32(kChoiceCursor))};
    for (std::int32_t entry = mem.s32(kChoiceCursor); entry != chosen;) {
        entry = (entry + 1) % kChoiceEntries;
        if (!push_until(
                mem, SDL_CONTROLLER_AXIS_LEFTX, kStickFull, [&] { return mem.s32(kChoiceCursor) == entry; },
                20 * kStepsPerSecond)) {
            seen.push_back("entry " + std::to_string(entry) + " never came");
            return seen;
        }
    }
    seen.push_back("on entry " + std::to_string(mem.s32(kChoiceCursor)));
    const bool options = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return mem.s32(kChoicePhase) == 1; }, 20 * kStepsPerSecond);
    seen.push_back(step(options, "options"));
    const bool started = options && press_until(
                                        mem, SDL_CONTROLLER_BUTTON_A,
                                        [&] { return mem.s32(kChoiceLeaveCountdown) != 0; }, 20 * kStepsPerSecond);
    seen.push_back(step(started, "started minigame " + std::to_string(s0::velm_game_state{mem}.minigame_number)));
    return seen;
}

std::vector<std::string> race_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s25::fn::velm_s25_update)) {
        return {"race never ran"};
    }
    // The grids are scrambled through the opening; the pause and the players' input come with play.
    if (!becomes([&] { return mem.s32(s25::kPhase) == s25::kPhasePlay; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    std::vector<std::string> seen{"play"};
    const s25::velm_s25_player human = s25::player(mem, 0);
    const std::int16_t row = human.cursor_row;
    const bool moved = push_until(
        mem, SDL_CONTROLLER_AXIS_LEFTY, -kStickFull, [&] { return human.cursor_row != row; }, 20 * kStepsPerSecond);
    seen.push_back(step(moved, "cursor up from row " + std::to_string(row)));
    const bool pressed = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return human.a_flag != 0; }, 20 * kStepsPerSecond);
    seen.push_back(step(pressed, "A"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s25::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "race left"));
    return seen;
}

std::vector<std::string> throw_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s23::fn::velm_s23_mini_801C7CA4)) {
        return {"throwing game never ran"};
    }
    if (!becomes([&] { return mem.s32(s23::kPhase) == s23::kPhasePlay; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    // The choice's stored option makes the game take the pad's buttons as commands, not the voice.
    std::vector<std::string> seen{"play", mem.s32(s23::kInputMode) != 0 ? "button commands" : "voice commands"};
    const s0::velm_object_record player{mem, s0::objects::record(s23::kPlayerSlot)};
    const float lane = player.z;
    const bool walked = push_until(
        mem, SDL_CONTROLLER_AXIS_LEFTY, -kStickFull, [&] { return player.z != lane; }, 20 * kStepsPerSecond);
    seen.push_back(step(walked, std::string("walked from lane ") + std::to_string(static_cast<int>(lane)) +
                                    (player.z > lane ? " to larger z" : " to smaller z")));
    const auto flying = [&] {
        for (std::uint32_t slot = s23::kFirstThrown; slot < s23::kThrownEnd; ++slot) {
            if (s0::velm_object_record{mem, s0::objects::record(slot)}.state != 0) {
                return true;
            }
        }
        return false;
    };
    seen.push_back(step(press_until(mem, SDL_CONTROLLER_BUTTON_A, flying, 20 * kStepsPerSecond), "thrown"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s23::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "throwing game left"));
    return seen;
}

std::vector<std::string> drive_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s21::fn::velm_s21_mini_801CACAC)) {
        return {"course race never ran"};
    }
    // The set-up wait and the countdown run their 60 and 66 ticks whatever the pad does; the pause
    // comes with the race, phase 2.
    constexpr std::int16_t kRacing = 2;
    if (!becomes([&] { return mem.s16(s21::kPhase) == kRacing; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"race never came"};
    }
    std::string seats = "seats";
    for (std::int32_t n = 0; n < s21::kPlayerCount; ++n) {
        seats += s21::player(mem, n).computer != 0 ? " computer" : " human";
    }
    std::vector<std::string> seen{"race", seats};
    // Player 1 drives the body in object slot 1; every start slot of the course heads along +x.
    const s0::velm_object_record body{mem, s0::objects::record(1)};
    const float x = body.x;
    const bool driven = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return body.x != x; }, 20 * kStepsPerSecond);
    seen.push_back(step(driven, std::string("drove to ") + (body.x > x ? "larger" : "smaller") + " x"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s21::kExitCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "course race left"));
    return seen;
}

std::vector<std::string> battle_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s28::fn::velm_s28_mini_801C7EF4)) {
        return {"bomb battle never ran"};
    }
    if (!becomes([&] { return mem.s32(s28::kPhase) == s28::kPhasePlay; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    // Each player's record took its seat from the framework's computer flags.
    std::string seats = "seats";
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        seats += s28::velm_s28_player_state{mem, s28::player_state_address(p)}.computer != 0 ? " computer" : " human";
    }
    std::vector<std::string> seen{"play", seats};
    const s0::velm_object_record actor{mem, s0::objects::record(0)};
    const float x = actor.x;
    const float z = actor.z;
    const bool walked = push_until(
        mem, SDL_CONTROLLER_AXIS_LEFTX, kStickFull, [&] { return actor.x != x || actor.z != z; }, 20 * kStepsPerSecond);
    // Where the intro's script left the actor is the game's; which way the stick sends it is the
    // steering's.
    seen.push_back(step(walked, std::string("walked to ") + (actor.x > x ? "larger" : "smaller") + " x, z " +
                                    (actor.z == z ? "kept" : "moved")));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s28::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "bomb battle left"));
    return seen;
}

std::vector<std::string> swing_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s22::fn::velm_s22_mini_801C7CBC)) {
        return {"four-player race never ran"};
    }
    // The cameras' zoom and the start signal run whatever the pad does; the pause comes with the
    // race.
    if (!becomes([&] { return mem.s32(s22::kPhase) == s22::kPhaseRace; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"race never came"};
    }
    std::string seats = "seats";
    for (std::int32_t i = 0; i < s22::kPlayerCount; ++i) {
        seats += s22::player(mem, i).computer != 0 ? " computer" : " human";
    }
    std::vector<std::string> seen{"race", seats};
    // Without a taken press the lag only climbs towards standstill; a taken one lowers it to the
    // swing's size. A tap of A that meets the swing falling or negative is not taken, and the next
    // tap comes.
    const s22::velm_s22_player_record human = s22::player(mem, 0);
    float lag = human.lag;
    const bool taken = press_until(
        mem, SDL_CONTROLLER_BUTTON_A,
        [&] {
            const float now = human.lag;
            const bool lowered = now < lag;
            lag = now;
            return lowered;
        },
        30 * kStepsPerSecond);
    seen.push_back(step(taken, "swing answered"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s22::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "four-player race left"));
    return seen;
}

std::vector<std::string> stop_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s26::fn::velm_s26_mini_801C69F8)) {
        return {"cube race never ran"};
    }
    // The fast spin, the reveal and the countdown run whatever the pad does; the stops and the
    // pause come with play.
    if (!becomes([&] { return mem.s32(s26::kPhase) == s26::kPhasePlay; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    std::string seats = "seats";
    for (std::int32_t p = 0; p < s26::kPlayerCount; ++p) {
        seats += s26::player(mem, p).computer != 0 ? " computer" : " human";
    }
    std::vector<std::string> seen{"play", seats};
    // The human's A stops the first column; the computers wait out their cool-down of 80 ticks
    // before their first stop.
    const s26::velm_s26_player_record human = s26::player(mem, 0);
    const bool stopped = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return human.stopped != 0; }, 20 * kStepsPerSecond);
    seen.push_back(step(stopped, "columns stopped " + std::to_string(human.stopped)));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s26::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "cube race left"));
    return seen;
}

std::vector<std::string> shoot_and_quit(GuestMemory mem) {
    if (!update_runs(mem, s24::fn::velm_s24_mini_801C94D0)) {
        return {"shooting game never ran"};
    }
    // The start pause and the opening run whatever the pad does; the pause comes with play.
    if (!becomes([&] { return mem.s32(s24::kPhase) == s24::kPhasePlay; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    std::vector<std::string> seen{"play"};
    // A held on controller 0 is the voice unit's listen button; the game marks that it listens.
    const bool listening = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return mem.s32(s24::kListening) != 0; }, 20 * kStepsPerSecond);
    seen.push_back(step(listening, "listening"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(s24::kLeaveCountdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, "shooting game left"));
    return seen;
}

namespace {

// Where a twin throwing game keeps what its leg watches.
struct TwinThrowingGame {
    const char* name;
    std::uint32_t update;
    std::uint32_t phase;
    std::uint32_t leave_countdown;
    std::function<bool(std::uint32_t)> computer;  // of player p
    std::uint32_t human_throw;                    // the human's in-flight word, s16
};

// The walk-in and the opening run whatever the pad does; the pause comes with play, phase 2. The
// human's cursor starts on its place; a push right moves it along x only. The driver takes a
// throw once the panels' opening half turn is over.
std::vector<std::string> aim_throw_and_quit(GuestMemory mem, const TwinThrowingGame& game) {
    if (!update_runs(mem, game.update)) {
        return {std::string(game.name) + " never ran"};
    }
    constexpr std::int32_t kPlaying = 2;
    if (!becomes([&] { return mem.s32(game.phase) == kPlaying; }, in_steps(mem, 60 * kStepsPerSecond))) {
        return {"play never came"};
    }
    std::string seats = "seats";
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        seats += game.computer(p) ? " computer" : " human";
    }
    std::vector<std::string> seen{"play", seats};
    constexpr std::uint32_t kFirstCursor = 48;
    const s0::velm_object_record cursor{mem, s0::objects::record(kFirstCursor)};
    const float x = cursor.view_x;
    const float y = cursor.view_y;
    const bool moved = push_until(
        mem, SDL_CONTROLLER_AXIS_LEFTX, kStickFull, [&] { return cursor.view_x != x; }, 20 * kStepsPerSecond);
    seen.push_back(step(moved, std::string("cursor to ") + (cursor.view_x > x ? "larger" : "smaller") + " x, y " +
                                   (cursor.view_y == y ? "kept" : "moved")));
    const bool thrown = press_until(
        mem, SDL_CONTROLLER_BUTTON_A, [&] { return mem.s16(game.human_throw) != 0; }, 20 * kStepsPerSecond);
    seen.push_back(step(thrown, "thrown"));
    if (!quit_from_the_pause_menu(mem, seen)) {
        return seen;
    }
    const bool leaving =
        becomes([&] { return mem.s32(game.leave_countdown) != 0; }, in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(step(leaving, std::string(game.name) + " left"));
    return seen;
}

}  // namespace

std::vector<std::string> aim_throw_and_quit(GuestMemory mem) {
    return aim_throw_and_quit(
        mem, {"panel-throwing game", s27::fn::velm_s27_mini_801C6844, s27::kPhase, s27::kLeaveCountdown,
              [&](std::uint32_t p) {
                  return s27::velm_s27_player_record{mem, s27::player_address(p)}.computer != 0;
              },
              s27::throw_address(0)});
}

std::vector<std::string> aim_at_the_shared_panels_and_quit(GuestMemory mem) {
    return aim_throw_and_quit(mem,
                              {"shared-panel game", s29::fn::velm_s29_mini_801C7508, s29::kPhase, s29::kLeaveCountdown,
                               [&](std::uint32_t p) {
                                   return s29::velm_s29_player_record{mem, s29::player_address(p)}.computer != 0;
                               },
                               s29::throw_address(0)});
}

std::vector<std::string> back_on_the_choice(GuestMemory mem) {
    if (!update_runs(mem, s20::fn::velm_mode37_update)) {
        return {"choice never ran again"};
    }
    return {"choice argument " + std::to_string(mem.u8(s0::kGameModeBytes + kMinigameChoice)) + " on entry " +
            std::to_string(mem.s32(kChoiceCursor))};
}

void SaveFileWrites::watch(const std::filesystem::path& program_folder) {
    const std::filesystem::path saves = program_folder / "saves";
    std::filesystem::create_directories(saves);
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        inotify_add_watch(inotify_, saves.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
}

void SaveFileWrites::start(GuestMemory mem) {
    file_name_ = runtime::get_save_file_path().filename().string();
    drained_writes(mem);
}

int SaveFileWrites::count(GuestMemory mem) { return drained_writes(mem); }

int SaveFileWrites::drained_writes(GuestMemory mem) {
    // The writer turns a burst of changes into one write within a few milliseconds of quiet.
    becomes([] { return !runtime::get_save_status().unwritten_changes; }, in_steps(mem, 10 * kStepsPerSecond));
    // A margin of wall time, no limit: the rename's events are queued before the writer counts the
    // changes written.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int writes = 0;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) {
            return writes;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && file_name_ == event->name) {
                ++writes;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace road_test
