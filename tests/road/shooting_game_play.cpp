#include "shooting_game_play.h"

#include "fast_ticks.h"
#include "game/section00/resource_manager.h"
#include "game/section24/actor_record.h"
#include "game/section24/addresses.h"
#include "game/section24/shots.h"
#include "game/section24/target_setup.h"
#include "game/section24/update_process.h"
#include "minigame_play.h"
#include "road_pad.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace road_test {

namespace {

namespace s0 = game::section00;
namespace s24 = game::section24;

constexpr Sint16 kCButtonAllTheWay = 32767;
// A command the game takes within a second; a turn, a halt or a shot's animation ends within two.
constexpr std::uint64_t kStepsForACommand = 1 * kStepsPerSecond;
constexpr std::uint64_t kStepsForATurnOrHalt = 2 * kStepsPerSecond;
// A target lies on a line of fire when it stands this close beside it (a shot hits within 80).
constexpr float kOnTheLine = 60.0f;
// The walk is halted this far short of the row: the halt takes a step or two to be read, the
// brake one more.
constexpr float kHaltShort = 12.0f;
constexpr float kWalkSpeed = 6.0f;
// The targets' grid: a target at every 200 units along x and z.
constexpr float kGridStep = 200.0f;
// The longest flight of a shot across the course (its grid 3200 wide), at 36 units a step.
constexpr std::uint64_t kStepsForAFlight = 3200 / 36 + kStepsForATurnOrHalt;

// The d-pad's headings, as the course's data gives them.
struct Direction {
    SDL_GameControllerButton button;
    float yaw;
    float along_x;
    float along_z;
};
constexpr Direction kNorth{SDL_CONTROLLER_BUTTON_DPAD_UP, 0.0f, 0.0f, 1.0f};
constexpr Direction kSouth{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 180.0f, 0.0f, -1.0f};
constexpr Direction kEast{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 90.0f, 1.0f, 0.0f};
constexpr Direction kWest{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 270.0f, -1.0f, 0.0f};

// The jumping targets (slots a multiple of 29) can be hit only at times in their jumps: no line is
// waited on for them, nor do they count for the game.
constexpr bool jumps(std::uint32_t slot) { return slot % 29 == 0; }

class Shooter {
public:
    explicit Shooter(GuestMemory mem) : mem_(mem), actor_(mem) {}

    bool playing() const { return mem_.s32(s24::kPhase) == s24::kPhasePlay; }
    GroundPlace where() const { return ground_place(mem_, s24::kActorSlot); }
    float yaw() const { return s0::velm_object_record{mem_, s0::objects::record(s24::kActorSlot)}.rotation_y; }

    // The targets still standing: those a shot or the actor can still take.
    std::vector<GroundPlace> targets() const {
        std::vector<GroundPlace> standing;
        for (std::uint32_t slot = s24::kFirstItem; slot < s24::kItemEnd; ++slot) {
            const s0::velm_object_record object{mem_, s0::objects::record(slot)};
            if (!jumps(slot) && object.state != s0::velm_object_record::kFree &&
                mem_.s32(s24::item_record(slot) + s24::kTargetHittable) != 0) {
                standing.push_back(ground_place(mem_, slot));
            }
        }
        return standing;
    }

    // How far along `d` from the actor a place lies, and how far beside that line.
    static float along(GroundPlace from, GroundPlace to, const Direction& d) {
        return (to.x - from.x) * d.along_x + (to.z - from.z) * d.along_z;
    }
    static float beside(GroundPlace from, GroundPlace to, const Direction& d) {
        return std::fabs((to.x - from.x) * d.along_z - (to.z - from.z) * d.along_x);
    }
    // The targets ahead on the line of fire `d`, and the shots flying along it short of them.
    std::int32_t targets_on(const Direction& d) const {
        const GroundPlace from = where();
        const std::vector<GroundPlace> standing = targets();
        return static_cast<std::int32_t>(std::count_if(standing.begin(), standing.end(), [&](const GroundPlace& t) {
            return along(from, t, d) > 0.0f && beside(from, t, d) < kOnTheLine;
        }));
    }
    std::int32_t shots_on(const Direction& d) const {
        const GroundPlace from = where();
        std::int32_t flying = 0;
        for (std::uint32_t slot = s24::kFirstShot; slot < s24::kShotEnd; ++slot) {
            const s0::velm_object_record shot{mem_, s0::objects::record(slot)};
            const GroundPlace at = ground_place(mem_, slot);
            flying += shot.state != s0::velm_object_record::kFree && heading_gap(shot.rotation_y, d.yaw) < 1.0f &&
                      beside(from, at, d) < kOnTheLine && along(from, at, d) < kFarthestTarget;
        }
        return flying;
    }
    std::int32_t free_shots() const {
        std::int32_t free = 0;
        for (std::uint32_t slot = s24::kFirstShot; slot < s24::kShotEnd; ++slot) {
            free += s0::velm_object_record{mem_, s0::objects::record(slot)}.state == s0::velm_object_record::kFree;
        }
        return free;
    }
    // Whether every shot fired has landed (or the game ended) within the longest flight.
    bool shots_landed() const {
        constexpr std::int32_t kShots = s24::kShotEnd - s24::kFirstShot;
        return becomes([&] { return free_shots() == kShots || !playing(); }, in_steps(mem_, kStepsForAFlight));
    }

    // A command button of the second controller pressed until the game shows it took it.
    bool command(const std::function<void(bool)>& hold, const std::function<bool()>& taken) {
        return at_the_consoles_pace(mem_, [&] { return hold_until(mem_, hold, taken, kStepsForACommand); });
    }
    bool button(SDL_GameControllerButton b, const std::function<bool()>& taken) {
        return command([b](bool down) { g_second_pad->set(b, down); }, taken);
    }
    bool idle() const { return actor_.state_step == 0; }

    bool face(const Direction& d) {
        const auto facing = [&] { return heading_gap(yaw(), d.yaw) == 0.0f; };
        if (facing()) {
            return true;
        }
        return button(d.button, [&] { return !idle() || facing(); }) &&
               becomes([&] { return idle() && facing(); }, in_steps(mem_, kStepsForATurnOrHalt));
    }

    bool fire() {
        const std::int32_t free = free_shots();
        return button(SDL_CONTROLLER_BUTTON_A, [&] { return free_shots() < free; }) &&
               becomes([&] { return idle(); }, in_steps(mem_, kStepsForATurnOrHalt));
    }

    // Fires along `d` until every target on it has a shot on its way.
    std::optional<std::string> clear(const Direction& d) {
        if (targets_on(d) == 0) {
            return std::nullopt;
        }
        if (!face(d)) {
            return "actor never turned";
        }
        while (playing() && targets_on(d) > shots_on(d)) {
            if (free_shots() == 0 &&
                !becomes([&] { return free_shots() > 0 || !playing(); }, in_steps(mem_, kStepsForAFlight))) {
                return "no shot left";
            }
            // The shots on their way may hit the last targets while the press waits: a shot not
            // fired because the game has ended is no fault.
            if (playing() && !fire() && playing()) {
                return "shot never fired";
            }
        }
        return std::nullopt;
    }

    // Walks along `d` until the actor stands as far along it as `goal`, 6 units a step.
    std::optional<std::string> walk_to(const Direction& d, GroundPlace goal) {
        if (!face(d)) {
            return "actor never turned";
        }
        const auto moving = [&] { return actor_.speed.get() > 0.0f; };
        const bool walking = command(
            [](bool down) {
                g_second_pad->set_axis(SDL_CONTROLLER_AXIS_RIGHTY, down ? static_cast<Sint16>(-kCButtonAllTheWay) : 0);
            },
            moving);
        if (!walking) {
            return "actor never walked";
        }
        const auto short_of_row = [&] { return along(where(), goal, d); };
        const auto steps = static_cast<std::uint64_t>(std::fabs(short_of_row()) / kWalkSpeed) + kStepsForATurnOrHalt;
        if (!becomes([&] { return short_of_row() <= kHaltShort || !playing(); }, in_steps(mem_, steps))) {
            return "walk never arrived";
        }
        if (!button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, [&] { return !moving(); })) {
            return "actor never halted";
        }
        return std::nullopt;
    }

private:
    static constexpr float kFarthestTarget = 4000.0f;
    GuestMemory mem_;
    s24::velm_s24_actor actor_;
};

}  // namespace

std::string hit_every_target(GuestMemory mem) {
    if (g_second_pad == nullptr) {
        return "shooting game without a second controller";
    }
    Shooter shooter{mem};
    const s24::velm_s24_actor actor{mem};
    run_ticks_fast(mem);
    const auto unfinished = [&](const std::string& why) {
        return "shooting game " + why + " with " + std::to_string(actor.gone) + " of " +
               std::to_string(mem.s32(s24::kGoalCount)) + " targets hit";
    };
    // The actor walks between two columns of the grid, where it passes every target too far off to
    // pick it up: a target it picked up by the way that is not a common one would lay it down.
    const GroundPlace start = shooter.where();
    const float between = (std::floor(start.x / kGridStep) + 0.5f) * kGridStep;
    if (const std::optional<std::string> fault =
            shooter.walk_to(between < start.x ? kWest : kEast, {between, start.z})) {
        return unfinished(*fault);
    }
    std::optional<Direction> walking;
    // Rounds of fire from where the actor stands that left as many targets as before.
    constexpr int kMostRoundsMissed = 3;
    int rounds_missed = 0;
    std::size_t targets_left = shooter.targets().size();
    while (shooter.playing()) {
        // Every line of fire through where the actor stands, the nearest turn first.
        std::vector<Direction> lines{kNorth, kEast, kSouth, kWest};
        std::stable_sort(lines.begin(), lines.end(), [&](const Direction& a, const Direction& b) {
            return heading_gap(a.yaw, shooter.yaw()) < heading_gap(b.yaw, shooter.yaw());
        });
        for (const Direction& line : lines) {
            if (const std::optional<std::string> fault = shooter.clear(line)) {
                return unfinished(*fault);
            }
        }
        // The rows of targets off the actor's column, whose shots are on their way.
        const GroundPlace at = shooter.where();
        std::vector<float> rows;
        for (const GroundPlace& target : shooter.targets()) {
            if (Shooter::beside(at, target, kNorth) >= kOnTheLine && std::fabs(target.z - at.z) >= kOnTheLine) {
                rows.push_back(target.z);
            }
        }
        if (rows.empty()) {
            // Every target left stands on a line through the actor with a shot on its way, but a
            // shot can still end short of it: on a box, or on a jumping target in the part of its
            // jump where it can be hit, which the moment of the shot decides. Once the shots have
            // landed, by the game's own steps, a target they left standing is fired at again.
            if (!shooter.shots_landed()) {
                return unfinished("shots never landed");
            }
            const std::size_t left = shooter.targets().size();
            rounds_missed = left < targets_left ? 0 : rounds_missed + 1;
            targets_left = left;
            if (left == 0 || rounds_missed == kMostRoundsMissed) {
                break;
            }
            continue;
        }
        const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
        if (!walking) {
            // The nearer end first, then the other.
            const bool south = *lowest < at.z && (*highest < at.z || at.z - *lowest < *highest - at.z);
            walking = south ? kSouth : kNorth;
        }
        if (walking->along_z > 0.0f ? *highest < at.z : *lowest > at.z) {
            walking = walking->along_z > 0.0f ? kSouth : kNorth;
        }
        float next = walking->along_z > 0.0f ? *highest : *lowest;
        for (const float row : rows) {
            if ((row - at.z) * walking->along_z > 0.0f && std::fabs(row - at.z) < std::fabs(next - at.z)) {
                next = row;
            }
        }
        if (const std::optional<std::string> fault = shooter.walk_to(*walking, {at.x, next})) {
            return unfinished(*fault);
        }
    }
    // The last target's hit ends the game.
    becomes([&] { return !shooter.playing(); }, in_steps(mem, kStepsForAFlight));
    if (actor.gone < mem.s32(s24::kGoalCount)) {
        return unfinished(shooter.playing() ? "left targets standing" : "ran out of play");
    }
    return "shooting game every target hit";
}

}  // namespace road_test
