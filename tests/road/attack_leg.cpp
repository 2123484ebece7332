#include "attack_leg.h"

#include "event_flags.h"
#include "fast_ticks.h"
#include "road_pad.h"
#include "road_wait.h"
#include "stage_kinds_leg.h"
#include "world_play.h"

#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/part_set_screen.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"
#include "osemu/os_records.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace road_test {

namespace {

namespace s3 = game::section03;
namespace ps = game::section03::velm_part_set_screen;
using game::section00::velm_object_record;

constexpr std::int32_t kPartSetScreen = 2;
constexpr std::int8_t kPartSetEntry = 1;

std::int32_t worn(GuestMemory mem) { return game::section00::velm_game_state{mem}.current_item; }

std::string place_of(GuestMemory mem, std::uint32_t record) {
    const velm_object_record object{mem, record};
    char text[96];
    std::snprintf(text, sizeof text, "in state %d at (%g, %g, %g)", static_cast<int>(object.state.get()),
                  double(object.x), double(object.y), double(object.z));
    return text;
}

// The stick set, and the shell's pass of SDL's input left to read it before the game's next step.
void push_the_stick(Sint16 x, Sint16 y) {
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, y);
    shell_reads_the_input();
}

// Through the selector and the part-set screen, each press once the last has shown.
std::vector<std::string> put_the_part_set_on(GuestMemory mem) {
    push_the_stick(0, 0);
    if (!becomes([&] { return ready_to_play(mem); }, in_steps(mem, 10 * kStepsPerSecond))) {
        return {"never ready for the selector, " + place_of_the_player(mem)};
    }
    struct Step {
        const char* name;
        std::function<bool()> take;
    };
    const auto press = [mem](SDL_GameControllerButton button, std::function<bool()> taken) {
        return [mem, button, taken] { return press_until(mem, button, taken, 5 * kStepsPerSecond); };
    };
    const Step steps[] = {
        {"selector open",
         press(SDL_CONTROLLER_BUTTON_START, [mem] { return mem.s8(s3::velm_screen_frame::kSelectorOpen) != 0; })},
        {"part-set entry",
         [mem] {
             return push_until(
                 mem, SDL_CONTROLLER_AXIS_LEFTY, 32767,
                 [mem] { return mem.s8(s3::velm_selector::kCursor) == kPartSetEntry; }, 5 * kStepsPerSecond);
         }},
        {"part-set screen open", press(SDL_CONTROLLER_BUTTON_A, [mem] { return world_mode(mem) == kPartSetScreen; })},
        {"its menu", press(SDL_CONTROLLER_BUTTON_A, [mem] { return mem.u8(ps::kSubState) == ps::kMenu; })},
        {"put on", press(SDL_CONTROLLER_BUTTON_A, [mem] { return mem.s16(ps::kPutOnTimer) >= 0; })},
    };
    std::vector<std::string> seen;
    for (const Step& step : steps) {
        if (!step.take()) {
            seen.push_back(std::string(step.name) + " never came, " + place_of_the_player(mem));
            return seen;
        }
    }
    const bool back = becomes([&] { return worn(mem) == test_support::GameImage::kWornPartSet && ready_to_play(mem); },
                              in_steps(mem, 10 * kStepsPerSecond));
    seen.push_back(back ? "part set put on through the part-set screen, back in play"
                        : "part set " + std::to_string(worn(mem)) + " worn, " + place_of_the_player(mem));
    return seen;
}

bool shot_out(GuestMemory mem) {
    for (std::int32_t slot = s3::kProjectileSlotsBegin; slot < s3::kProjectileSlotsEnd; ++slot) {
        if (velm_object_record{mem, s3::object_record_address(slot)}.state != velm_object_record::kFree) {
            return true;
        }
    }
    return false;
}

// The bearing from the player to `record` as the game's aim measures headings (0 towards +z, 90
// towards +x), and how far the player's heading lies from it, in degrees.
float bearing_to(GuestMemory mem, std::uint32_t record) {
    const velm_object_record player = s3::player_record(mem);
    const velm_object_record target{mem, record};
    const double degrees =
        std::atan2(double(target.x) - double(player.x), double(target.z) - double(player.z)) * 180.0 / std::numbers::pi;
    return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
}
float off_the_bearing(GuestMemory mem, std::uint32_t record) {
    const float off = std::fmod(s3::player_record(mem).rotation_y - bearing_to(mem, record) + 540.0f, 360.0f) - 180.0f;
    return std::fabs(off);
}

// The game held and let on a step at a time until `ready` holds, for `steps` steps at most;
// whether it did.
bool step_until(GuestMemory mem, const std::function<bool()>& ready, std::uint64_t steps) {
    for (std::uint64_t step = 0; !ready(); ++step) {
        if (step == steps || !run_steps(mem, 1)) {
            return false;
        }
    }
    return true;
}

// The player turned to face `record`, well inside the aim's cone of 15 degrees either way, which
// turns it the rest of the way as it fires: the stick pushed toward the bearing through the
// camera's frame for a few of the game's steps at most, until the heading lies close to the
// bearing, then let go for the player to stand again. The game runs a step at a time meanwhile,
// and the push and its release reach it through the shell before the next step, so the heading is
// seen at every step and the turn takes as few of the game's steps as it can: a kind of the stage
// may be on its way to the player.
bool face(GuestMemory mem, std::uint32_t record) {
    constexpr float kClose = 12.0f;
    constexpr std::uint64_t kStepsAPush = 6;
    const auto close = [&] { return off_the_bearing(mem, record) < kClose; };
    hold_ticks();
    bool turned = close();
    if (!turned) {
        const velm_object_record player = s3::player_record(mem);
        const velm_object_record target{mem, record};
        steer_along(mem, target.x - player.x, target.z - player.z);
        shell_reads_the_input();
        turned = step_until(mem, close, kStepsAPush);
        push_the_stick(0, 0);
    }
    run_ticks_at_the_consoles_pace();
    return turned && becomes([&] { return ready_to_play(mem); }, in_steps(mem, 2 * kStepsPerSecond)) && close();
}

// Whether the game's pad read of the step it ran last saw B down. A press starts the attack only as
// an edge against that read.
bool game_holds_b(GuestMemory mem) { return (mem.u16(game::section00::kPadHeld) & osemu::kContButtonB) != 0; }

// B pressed while the game is held, and the game let on a step at a time through the attack's
// wind-up until the shot is out; then B let go. What kept a shot from coming out, empty when one
// is out. The last press's release must reach the game's pad read first: a try that fired nothing
// (the player knocked out of its wind-up) lets B go and may press it again with no step run
// between, which the game takes for B held all along.
std::string fire(GuestMemory mem) {
    // A release shows in the game's read after two steps, the first still counting what its latch
    // saw held; a third to spare.
    constexpr std::uint64_t kStepsToLetGo = 3;
    constexpr std::uint64_t kStepsToFire = 2 * kStepsPerSecond;
    hold_ticks();
    g_pad->set(SDL_CONTROLLER_BUTTON_B, false);
    shell_reads_the_input();
    std::string problem;
    if (!step_until(
            mem, [&] { return !game_holds_b(mem); }, kStepsToLetGo)) {
        problem = "B never seen let go";
    } else {
        g_pad->set(SDL_CONTROLLER_BUTTON_B, true);
        shell_reads_the_input();
        if (!step_until(
                mem, [&] { return shot_out(mem); }, kStepsToFire)) {
            problem = "no shot fired";
        }
        g_pad->set(SDL_CONTROLLER_BUTTON_B, false);
        shell_reads_the_input();
    }
    run_ticks_at_the_consoles_pace();
    return problem;
}

// For each kind the stage's shots have not struck yet: the player faces it and B fires, and the
// shot flies until it has struck them all or is gone.
std::vector<std::string> fire_at(GuestMemory mem, const test_support::GameImage::StageSections& stage) {
    // The walk on from the last stage let go, read by the shell before the player counts as
    // standing: with the ticks fast, the game would walk it on to the exit meanwhile.
    push_the_stick(0, 0);
    const std::string name = "stage " + std::to_string(stage.area);
    const bool made = becomes(
        [&] {
            return ready_to_play(mem) &&
                   std::all_of(stage.attacked.begin(), stage.attacked.end(),
                               [&](std::int16_t kind) { return live_object_of_kind(mem, kind) != 0; });
        },
        in_steps(mem, 10 * kStepsPerSecond));
    if (!made) {
        return {name + " attacked kinds never made, " + place_of_the_player(mem)};
    }
    struct Watched {
        std::int16_t kind;
        std::uint32_t record;
        std::uint32_t work;
        std::int16_t hit_points;
        std::uint8_t started;
    };
    const auto struck_yet = [mem](const Watched& w) {
        return s3::velm_object_work{mem, w.work}.hit_points < w.hit_points;
    };
    std::vector<Watched> watched;
    for (const std::int16_t kind : stage.attacked) {
        const std::uint32_t record = live_object_of_kind(mem, kind);
        const s3::velm_object_work work{mem, velm_object_record{mem, record}.work};
        watched.push_back({kind, record, work.address(), work.hit_points, work.first_call});
    }
    const std::vector<std::uint32_t> flags_before = event_flag_words(mem);
    // A kind of the stage that runs into the player knocks it back, out of its attack's wind-up
    // or away from its aim; which step of the kind's round the attack meets depends on how the
    // road's earlier presses fell. The player stands again and goes again, as a player would.
    constexpr int kTries = 3;
    for (const Watched& w : watched) {
        std::string problem;
        for (int tries = 0; tries < kTries && !struck_yet(w); ++tries) {
            if (!becomes([&] { return ready_to_play(mem); }, in_steps(mem, 5 * kStepsPerSecond))) {
                problem = "never stood again";
            } else if (!face(mem, w.record)) {
                problem = "never faced";
            } else {
                problem = fire(mem);
            }
            // On as soon as the shot has struck every kind or is gone; a shot still fading strikes
            // nothing.
            becomes([&] { return !shot_out(mem) || std::all_of(watched.begin(), watched.end(), struck_yet); },
                    in_steps(mem, 5 * kStepsPerSecond));
        }
        if (!struck_yet(w) && !problem.empty()) {
            return {name + " " + problem + " at kind " + std::to_string(w.kind) + " " + place_of(mem, w.record) + ", " +
                    place_of_the_player(mem)};
        }
    }
    std::string struck;
    std::string started;
    for (const Watched& w : watched) {
        if (struck_yet(w)) {
            struck += " " + std::to_string(w.kind);
        }
        if (w.started == 0 && s3::velm_object_work{mem, w.work}.first_call != 0) {
            started += " " + std::to_string(w.kind);
        }
    }
    const std::string flags = flags_come_on(flags_before, event_flag_words(mem));
    std::vector<std::string> seen{name + " shots struck:" + (struck.empty() ? " none" : struck)};
    if (!started.empty()) {
        seen.push_back(name + " kinds the shots started:" + started);
    }
    seen.push_back(name + " flags set as the shots struck:" + (flags.empty() ? " none" : flags));
    return seen;
}

}  // namespace

std::vector<std::string> attack_the_stages_kinds(GuestMemory mem, const test_support::GameImage::StageSections& stage) {
    std::vector<std::string> seen;
    if (worn(mem) != test_support::GameImage::kWornPartSet) {
        seen = put_the_part_set_on(mem);
    }
    const std::vector<std::string> fired = fire_at(mem, stage);
    seen.insert(seen.end(), fired.begin(), fired.end());
    return seen;
}

}  // namespace road_test
