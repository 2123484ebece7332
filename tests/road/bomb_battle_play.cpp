#include "bomb_battle_play.h"

#include "fast_ticks.h"
#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section28/addresses.h"
#include "minigame_play.h"
#include "road_pad.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace road_test {

namespace {

namespace s0 = game::section00;
namespace s28 = game::section28;

constexpr std::uint32_t kHuman = 0;
constexpr std::int32_t kRunning = 1;
constexpr std::int32_t kThrowing = 2;
constexpr std::int16_t kBomb = 0;

// The throws' reaches, with a margin inside either edge for the target's own step.
struct Throw {
    SDL_GameControllerButton button;
    float nearest;
    float farthest;
};
constexpr Throw kWeak{SDL_CONTROLLER_BUTTON_A, 325.0f, 345.0f};
constexpr Throw kStrong{SDL_CONTROLLER_BUTTON_B, 585.0f, 605.0f};
constexpr float kWeakMiddle = 335.0f;

// The stick as far as the game reads it, and a push short of the game's dead zone's next speed
// for the turn before a throw.
constexpr float kFullPush = 32767.0f;
constexpr float kTurnPush = 20000.0f;
// Near enough for the blast, 75 units across, to reach the one faced.
constexpr float kFacing = 8.0f;
constexpr std::uint64_t kStepsForATurn = 1 * kStepsPerSecond;
constexpr std::uint64_t kStepsForAThrow = 3 * kStepsPerSecond;

class Battle {
public:
    explicit Battle(GuestMemory mem) : mem_(mem) {}

    bool playing() const { return mem_.s32(s28::kPhase) == s28::kPhasePlay; }
    s28::velm_s28_object_work work(std::uint32_t player) const {
        return {mem_, mem_.u32(s0::objects::record(player) + s0::velm_object_record::kWork)};
    }
    std::int16_t hit_points(std::uint32_t player) const { return work(player).hit_points; }
    float yaw() const { return s0::velm_object_record{mem_, s0::objects::record(kHuman)}.rotation_y; }

    // Whether the human stands or runs with none of its bombs in the air: a throw it can make.
    bool free_to_throw() const {
        if (work(kHuman).action > kRunning) {
            return false;
        }
        for (std::uint32_t record = s28::kFirstFlyingRecord; record <= s28::kLastFlyingRecord; ++record) {
            const std::uint32_t at = s0::objects::record(record);
            const std::uint32_t block = mem_.u32(at + s0::velm_object_record::kWork);
            if (s0::velm_object_record{mem_, at}.state != s0::velm_object_record::kFree && block != 0) {
                const s28::velm_s28_object_work flying{mem_, block};
                if (flying.kind == kBomb && flying.owner == static_cast<std::int8_t>(kHuman)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The nearest computer with hit points left.
    std::optional<std::uint32_t> opponent() const {
        std::optional<std::uint32_t> nearest;
        const GroundPlace human = ground_place(mem_, kHuman);
        for (std::uint32_t player = 1; player < s28::kPlayerCount; ++player) {
            if (hit_points(player) > 0 && (!nearest || distance(human, ground_place(mem_, player)) <
                                                           distance(human, ground_place(mem_, *nearest)))) {
                nearest = player;
            }
        }
        return nearest;
    }

    // The stick pushed toward `degrees` (the game's heading: 0 toward +z, 90 toward +x; the pad's
    // y axis points down the screen), or let go; the steps counted after it count from when the
    // shell's pass of SDL's input has handed it to the game.
    void push(float degrees, float how_far) {
        const double radians = degrees * std::numbers::pi / 180.0;
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::lround(how_far * std::sin(radians))));
        g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(std::lround(how_far * std::cos(radians))));
        shell_reads_the_input();
    }
    void let_go() { push(0.0f, 0.0f); }

    // Turns to face `opponent` and throws; whether the throw began.
    bool throw_at(std::uint32_t opponent, const Throw& how) {
        const auto bearing = [&] { return heading(ground_place(mem_, kHuman), ground_place(mem_, opponent)); };
        // The stick turns the actor the step it reads it, so the turn needs no press of its own.
        push(bearing(), kTurnPush);
        const bool facing = becomes([&] { return heading_gap(yaw(), bearing()) < kFacing || !playing(); },
                                    in_steps(mem_, kStepsForATurn));
        let_go();
        return facing && playing() && at_the_consoles_pace(mem_, [&] {
                   return press_until(
                       mem_, how.button, [&] { return work(kHuman).action == kThrowing; }, kStepsForATurn);
               });
    }

private:
    GuestMemory mem_;
};

}  // namespace

std::string battle_to_the_last_one_standing(GuestMemory mem) {
    Battle battle{mem};
    run_ticks_fast(mem);
    while (battle.playing() && battle.hit_points(kHuman) > 0) {
        const std::optional<std::uint32_t> opponent = battle.opponent();
        if (!opponent) {
            break;
        }
        const float apart = distance(ground_place(mem, kHuman), ground_place(mem, *opponent));
        const Throw* in_reach = apart >= kWeak.nearest && apart < kWeak.farthest       ? &kWeak
                                : apart >= kStrong.nearest && apart < kStrong.farthest ? &kStrong
                                                                                       : nullptr;
        if (in_reach != nullptr) {
            battle.let_go();
            if (!battle.free_to_throw()) {
                lets_pass(in_steps(mem, 1));
            } else if (battle.throw_at(*opponent, *in_reach)) {
                becomes([&] { return battle.work(kHuman).action != kThrowing || !battle.playing(); },
                        in_steps(mem, kStepsForAThrow));
            }
            continue;
        }
        // A step toward the weak throw's reach: nearer, or farther off.
        const float bearing = heading(ground_place(mem, kHuman), ground_place(mem, *opponent));
        battle.push(apart > kWeakMiddle ? bearing : bearing + 180.0f, kFullPush);
        lets_pass(in_steps(mem, 1));
    }
    battle.let_go();
    // A human knocked out leaves the computers to settle the battle.
    becomes([&] { return !battle.playing(); }, in_steps(mem, s28::kPlayTicks));
    std::string hit_points;
    for (std::uint32_t player = 0; player < s28::kPlayerCount; ++player) {
        hit_points += " " + std::to_string(battle.hit_points(player));
    }
    std::int32_t standing = 0;
    for (std::uint32_t player = 0; player < s28::kPlayerCount; ++player) {
        standing += battle.hit_points(player) > 0;
    }
    // Knocked out, the human has played its part: the computers left may run out the clock
    // between them. Still standing at the clock's end, it has not played the battle to its end.
    if (standing > 1 && battle.hit_points(kHuman) > 0) {
        return "bomb battle ran out its clock, hit points" + hit_points;
    }
    return "bomb battle played out";
}

}  // namespace road_test
