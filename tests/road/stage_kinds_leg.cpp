#include "stage_kinds_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "window_picture.h"
#include "world_play.h"

#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section35/addresses.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace road_test {

namespace {

// The state every kind's object starts in.
constexpr std::int32_t kFirstState = 1;

// The table's row of the player's states: a kind that touches the player knocks it back through
// the hit states.
constexpr std::int16_t kPlayerRow = -1;

// The counters and values of an object's work block: only its kind's own routines write them (the
// world's update moves, grows and animates an object through other fields), bit for bit.
using KindWords = std::array<std::uint32_t,
                             game::section03::velm_object_work::kCounters + game::section03::velm_object_work::kValues>;

KindWords kind_words_of(const game::section03::velm_object_work& work) {
    using Work = game::section03::velm_object_work;
    KindWords words{};
    for (std::uint32_t n = 0; n < Work::kCounters; ++n) {
        words[n] = static_cast<std::uint16_t>(work.counter[n].get());
    }
    for (std::uint32_t n = 0; n < Work::kValues; ++n) {
        words[Work::kCounters + n] = work.value[n];
    }
    return words;
}

// What the watcher saw: each kind's states, and the kinds whose objects' counters or values changed
// between two looks (a mechanism that works in its first state, as a shuttle or a bobbing object
// does); the last words of each slot's object, by its kind.
struct Watch {
    KindStates& seen;
    std::map<std::int32_t, std::pair<std::int16_t, KindWords>> words = {};
    std::set<std::int16_t> worked = {};
};

// Every live world object, as a debugger sees them while the game runs: a record in use that has
// its work block, by its slot; `free` for each slot that holds none.
template <typename Live, typename Free>
void for_each_live_object(GuestMemory mem, Live live, Free free) {
    namespace s3 = game::section03;
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const game::section00::velm_object_record record{mem, s3::object_record_address(slot)};
        const std::int32_t state = record.state;
        const std::uint32_t work = record.work;
        if (state == game::section00::velm_object_record::kFree || work == 0) {
            free(slot);
        } else {
            live(slot, state, game::section03::velm_object_work{mem, work});
        }
    }
}

// Every live world object's kind, state and work, and the player's state.
void note_states(GuestMemory mem, Watch& watch) {
    namespace s3 = game::section03;
    note_live_states(mem, watch.seen);
    const auto live = [&](std::int32_t slot, std::int32_t, const s3::velm_object_work& object_work) {
        const std::int16_t kind = object_work.kind;
        const KindWords words = kind_words_of(object_work);
        const auto last = watch.words.find(slot);
        if (last != watch.words.end() && last->second.first == kind && last->second.second != words) {
            watch.worked.insert(kind);
        }
        watch.words[slot] = {kind, words};
    };
    for_each_live_object(mem, live, [&](std::int32_t slot) { watch.words.erase(slot); });
}

// Below the floor (a riser before it rises) nothing stands in the player's way.
constexpr float kBelowTheFloor = -100.0f;

// Section 35's creature charges a player its choice (state 1) finds within its charge range, and
// runs on at it while it charges (state 3): the charge covers about 135 units (30 braking by 3 a
// step) and its swipe reaches a little past its body. A player knocked down within that reach (a
// puff's knock-back can throw it there) lies while the creature charges again; a hit that lands on
// a player lying pends until it gets up, so each knock-down brings the next, until a knock-back
// throws the player out of reach. The reach of a kind's attack in `state`, 0 for none.
constexpr float kChargeRun = 150.0f;

float attack_reach(std::int16_t kind, std::int32_t state) {
    namespace s35 = game::section35;
    if (kind != s35::kCreatureKind) {
        return 0.0f;
    }
    switch (state) {
        case s35::kChoose:
            return s35::kChargeRange;
        case s35::kCharge:
            return s35::kChargeRange + kChargeRun;
        default:
            return 0.0f;
    }
}

// The way straight out of the reach of the attacks of the live objects of `kinds` that reach the
// player now, away from each of them; none where no attack does.
std::optional<std::array<float, 2>> way_out_of_reach(GuestMemory mem, const std::vector<std::int16_t>& kinds) {
    namespace s3 = game::section03;
    const game::section00::velm_object_record player = s3::player_record(mem);
    std::optional<std::array<float, 2>> way;
    for_each_live_object(
        mem,
        [&](std::int32_t slot, std::int32_t state, const s3::velm_object_work& work) {
            const std::int16_t kind = work.kind;
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                return;
            }
            const game::section00::velm_object_record object{mem, s3::object_record_address(slot)};
            const float dx = player.x - object.x;
            const float dz = player.z - object.z;
            const float distance = std::hypot(dx, dz);
            if (object.y < kBelowTheFloor || distance >= attack_reach(kind, state)) {
                return;
            }
            std::array<float, 2>& away = way ? *way : way.emplace(std::array<float, 2>{0.0f, 0.0f});
            // Standing on the creature, any way out is as good: the way on.
            away[0] += distance == 0.0f ? kWayOn[0] : dx / distance;
            away[1] += distance == 0.0f ? kWayOn[1] : dz / distance;
        },
        [](std::int32_t) {});
    return way;
}

// The player's walk among the kinds, whose places lie to both sides of the way on: along it with
// the stick pushed part way, then let go, a second of the game's steps each, the states noted all
// the while. In a stage with a guide the player stands where its last talk left it, the guide
// straight ahead, and looks on as long. Wherever it walks or stands, a player within the reach of a
// kind's attack runs out of it first.
void walk_among_the_kinds(GuestMemory mem, const test_support::GameImage::StageSections& stage, Watch& seen) {
    constexpr float kPartWay = 0.46f;
    constexpr float kWalk[] = {kPartWay, kPartWay, kPartWay, 0.0f};
    const bool stand = stage.guide != 0;
    for (const float length : kWalk) {
        becomes(
            [&] {
                if (const std::optional<std::array<float, 2>> out = way_out_of_reach(mem, stage.spawned)) {
                    steer_along(mem, (*out)[0], (*out)[1]);
                } else if (stand || length == 0.0f) {
                    steer_along(mem, 0.0f, 0.0f);
                } else {
                    steer_along(mem, kWayOn[0], kWayOn[1], length);
                }
                note_states(mem, seen);
                return false;
            },
            in_steps(mem, kStepsPerSecond));
    }
}

// The longest walk on from where the walk among the kinds ended to the room's exit; the last stage,
// without an exit, ends it.
constexpr std::uint64_t kWalkToTheExitSteps = 6 * kStepsPerSecond;

}  // namespace

// The kinds of a stage meet a player walked straight past them: the vent's puffs and the creature
// that charges the player knock it down, a second or more lying each time. A player bears away from
// what comes near as it heads for the exit: within this flat distance of a live object of the
// stage's kinds, the walk turns from it, the more the nearer it stands.
constexpr float kKeepAway = 400.0f;

std::array<float, 2> way_around_the_kinds(GuestMemory mem, const std::vector<std::int16_t>& kinds) {
    namespace s3 = game::section03;
    if (const std::optional<std::array<float, 2>> out = way_out_of_reach(mem, kinds)) {
        return *out;
    }
    const game::section00::velm_object_record player = s3::player_record(mem);
    std::array<float, 2> way{kWayOn[0], kWayOn[1]};
    for_each_live_object(
        mem,
        [&](std::int32_t slot, std::int32_t, const s3::velm_object_work& work) {
            if (std::find(kinds.begin(), kinds.end(), work.kind.get()) == kinds.end()) {
                return;
            }
            const game::section00::velm_object_record object{mem, s3::object_record_address(slot)};
            const float dx = player.x - object.x;
            const float dz = player.z - object.z;
            const float distance = std::hypot(dx, dz);
            if (object.y < kBelowTheFloor || distance >= kKeepAway || distance == 0.0f) {
                return;
            }
            const float push = 2.0f * (kKeepAway - distance) / kKeepAway;
            way[0] += push * dx / distance;
            way[1] += push * dz / distance;
        },
        [](std::int32_t) {});
    return way;
}

namespace {

// Then on along the way on toward the room's exit, as the road goes on to the next
// stage, the states noted until the stage is left: a kind that reacts to the player passing it (a
// door that opens as the player comes near and closes behind it) gets its chance.
void walk_on_to_the_exit(GuestMemory mem, const test_support::GameImage::StageSections& stage, Watch& seen) {
    const std::int16_t area = stage.area;
    becomes(
        [&] {
            if (game::section00::velm_game_state{mem}.current_area_number != area) {
                return true;
            }
            const std::array<float, 2> way = way_around_the_kinds(mem, stage.spawned);
            steer_along(mem, way[0], way[1]);
            note_states(mem, seen);
            return false;
        },
        in_steps(mem, kWalkToTheExitSteps));
}

std::string stage_name(const test_support::GameImage::StageSections& stage) {
    std::string name = std::to_string(stage.area) + " (section";
    for (const auto& section : stage.sections) {
        name += " " + std::to_string(section.number);
    }
    return name + ")";
}

std::string states_text(const std::set<std::int32_t>& states) {
    std::string text;
    for (const std::int32_t state : states) {
        text += " " + std::to_string(state);
    }
    return text;
}

}  // namespace

void note_live_states(GuestMemory mem, KindStates& seen) {
    seen[kPlayerRow].insert(game::section03::player_record(mem).state);
    for_each_live_object(
        mem,
        [&](std::int32_t, std::int32_t state, const game::section03::velm_object_work& work) {
            seen[work.kind].insert(state);
        },
        [](std::int32_t) {});
}

std::uint32_t live_object_of_kind(GuestMemory mem, std::int16_t kind) {
    namespace s3 = game::section03;
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const game::section00::velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != game::section00::velm_object_record::kFree && record.work != 0 &&
            s3::velm_object_work{mem, record.work}.kind == kind) {
            return record.address();
        }
    }
    return 0;
}

StageKindsRun run_the_stages_kinds(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                   KindStates seen) {
    Watch watch{seen};
    walk_among_the_kinds(mem, stage, watch);
    const WindowPicture picture = read_program_window();
    StageKindsRun run;
    // A stage with a guide is left through the guide, whom the road examines next.
    if (stage.guide == 0) {
        run.walk_out_began = run_time(mem);
        walk_on_to_the_exit(mem, stage, watch);
    }
    const std::string name = "stage " + std::to_string(stage.area);
    std::string stayed;
    std::string ran_in_first_state;
    std::string scenery;
    const auto listed = [](const std::vector<std::int16_t>& kinds, std::int16_t kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    for (const std::int16_t kind : stage.spawned) {
        // A kind that answers only a shot stands in its first state: the attack judges it, as the
        // guide's leg judges the guide.
        if (listed(stage.attacked, kind) || kind == stage.guide) {
            continue;
        }
        const auto states = seen.find(kind);
        // Scenery runs when it is live: the story's flags decide whether it comes.
        if (listed(stage.scenery, kind)) {
            scenery += " " + std::to_string(kind) + (states == seen.end() ? " (never live)" : "");
            continue;
        }
        if (states == seen.end()) {
            stayed += " " + std::to_string(kind) + " (never live)";
        } else if (std::all_of(states->second.begin(), states->second.end(),
                               [](std::int32_t state) { return state == kFirstState; })) {
            if (watch.worked.contains(kind)) {
                ran_in_first_state += " " + std::to_string(kind);
            } else {
                stayed += " " + std::to_string(kind) + " (states" + states_text(states->second) + ")";
            }
        }
    }
    std::vector<std::string>& notes = run.notes;
    notes.push_back(stayed.empty() ? name + " kinds past their first state" : name + " kinds stayed:" + stayed);
    if (!ran_in_first_state.empty()) {
        notes.push_back(name + " kinds that ran in their first state:" + ran_in_first_state);
    }
    if (!scenery.empty()) {
        notes.push_back(name + " scenery:" + scenery);
    }
    if (!picture.failure.empty()) {
        notes.push_back(name + " picture: " + picture.failure);
    } else {
        notes.push_back(name +
                        (picture.pixels_by_colour.size() > 1 ? " picture not one colour" : " picture of one colour"));
    }
    for (const auto& [kind, states] : seen) {
        const std::string row = kind == kPlayerRow ? " player" : " kind " + std::to_string(kind);
        notes.push_back(kKindRanNote + stage_name(stage) + row + ": states" + states_text(states) +
                        (watch.worked.contains(kind) ? ", its work changing" : ""));
    }
    return run;
}

}  // namespace road_test
