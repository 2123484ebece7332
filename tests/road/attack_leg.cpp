#include "attack_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "stage_kinds_leg.h"
#include "world_play.h"

#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/part_set_screen.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"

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
// The game's event flags, as many as its bit array holds.
constexpr std::int32_t kFlagWords = 16;

std::int32_t worn(GuestMemory mem) { return game::section00::velm_game_state{mem}.current_item; }

// Through the selector and the part-set screen, each press once the last has shown.
std::vector<std::string> put_the_part_set_on(GuestMemory mem) {
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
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

std::vector<std::uint32_t> flag_words(GuestMemory mem) {
    const game::section00::velm_game_state state{mem};
    std::vector<std::uint32_t> words;
    for (std::int32_t w = 0; w < kFlagWords; ++w) {
        words.push_back(state.flag_word(w));
    }
    return words;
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

// The player turned to face `record`, well inside the aim's cone of 15 degrees either way, which
// turns it the rest of the way as it fires: the stick pushed one way after another for a few of the
// game's steps at most each, until the heading lies close to the bearing, then let go for the
// player to stand again.
bool face(GuestMemory mem, std::uint32_t record) {
    constexpr float kClose = 12.0f;
    struct Push {
        Sint16 x, y;
    };
    constexpr Push kPushes[] = {{0, 0}, {32767, 0}, {-32767, 0}, {0, -32767}, {0, 32767}};
    for (const Push& push : kPushes) {
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, push.x);
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, push.y);
        const bool turned = becomes([&] { return off_the_bearing(mem, record) < kClose; }, in_steps(mem, 6));
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        if (turned) {
            return becomes([&] { return ready_to_play(mem); }, in_steps(mem, 2 * kStepsPerSecond)) &&
                   off_the_bearing(mem, record) < kClose;
        }
    }
    return false;
}

// For each kind the stage's shots have not struck yet: the player faces it and B fires, and the
// shot flies until it has struck them all or is gone.
std::vector<std::string> fire_at(GuestMemory mem, const test_support::GameImage::StageSections& stage) {
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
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
    const std::vector<std::uint32_t> flags_before = flag_words(mem);
    for (const Watched& w : watched) {
        if (struck_yet(w)) {
            continue;
        }
        if (!face(mem, w.record)) {
            return {name + " never faced kind " + std::to_string(w.kind) + ", " + place_of_the_player(mem)};
        }
        if (!press_until(
                mem, SDL_CONTROLLER_BUTTON_B, [&] { return shot_out(mem); }, 5 * kStepsPerSecond)) {
            return {name + " no shot fired, " + place_of_the_player(mem)};
        }
        // On as soon as the shot has struck every kind or is gone; a shot still fading strikes nothing.
        becomes([&] { return !shot_out(mem) || std::all_of(watched.begin(), watched.end(), struck_yet); },
                in_steps(mem, 5 * kStepsPerSecond));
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
    std::string flags;
    const std::vector<std::uint32_t> flags_after = flag_words(mem);
    for (std::int32_t flag = 0; flag < 32 * kFlagWords; ++flag) {
        const std::uint32_t bit = 1u << (flag % 32);
        if ((flags_before[flag / 32] & bit) == 0 && (flags_after[flag / 32] & bit) != 0) {
            flags += " " + std::to_string(flag);
        }
    }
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
