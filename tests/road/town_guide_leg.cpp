#include "town_guide_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "talk_leg.h"
#include "world_play.h"

#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section08/addresses.h"
#include "game/section08/linked_pair.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace road_test {

namespace {

namespace s3 = game::section03;
using game::section00::velm_object_record;

// The animation data part 0 of the object at `record` plays, 0 where it has no model.
std::uint32_t part0_animation(GuestMemory mem, std::uint32_t record) {
    const game::section00::PartSlot part{mem, record, 0};
    const std::uint32_t handle = part.handle;
    if (handle == game::section00::kNoPart || handle == 0) {
        return 0;
    }
    return game::section00::velm_model_instance{mem, handle}.anim_data;
}

// What a talker asked its companion for and what the companion played, looked at as a debugger
// does while the game runs, every few milliseconds: the talker's request word holds what its last
// pass asked for (no animation on a pass that asked for none), and each animation of the talk lasts
// a second or more of the game's steps.
class CompanionWatch {
public:
    CompanionWatch(GuestMemory mem, std::uint32_t talker)
        : looker_([this, mem, talker](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  look(mem, talker);
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    // " asked for A B ..., its companion started N": the requests in order, and how often the
    // companion's animation changed.
    std::string result() {
        looker_.request_stop();
        looker_.join();
        std::string text = " asked its companion for animations";
        for (const std::int16_t animation : requested_) {
            text += " " + std::to_string(animation);
        }
        return text + ", and it started " + std::to_string(started_) + " of them";
    }

private:
    void look(GuestMemory mem, std::uint32_t talker) {
        const velm_object_record record{mem, talker};
        if (record.state == velm_object_record::kFree || record.work == 0) {
            return;
        }
        const s3::velm_object_work work{mem, record.work};
        const std::int16_t request = work.counter[game::section08::work_word::kAnimationRequest];
        if (request != game::section08::kNoAnimationRequest && request != last_request_) {
            requested_.push_back(request);
        }
        last_request_ = request;
        const std::int16_t child = work.child[0];
        if (child < s3::kFirstWorldObjectSlot || child >= s3::kPoolSlots) {
            return;
        }
        const std::uint32_t animation = part0_animation(mem, s3::object_record_address(child));
        if (animation != 0 && animation != last_animation_) {
            started_ += last_animation_ != 0 ? 1 : 0;
            last_animation_ = animation;
        }
    }

    std::vector<std::int16_t> requested_;
    std::int16_t last_request_ = game::section08::kNoAnimationRequest;
    std::uint32_t last_animation_ = 0;
    std::size_t started_ = 0;
    std::jthread looker_;
};

using StoryFlagWords = std::array<std::uint32_t, game::section00::kFlagWords>;

StoryFlagWords story_flag_words(GuestMemory mem) {
    StoryFlagWords words{};
    for (std::int32_t w = 0; w < game::section00::kFlagWords; ++w) {
        words[static_cast<std::size_t>(w)] = game::section00::velm_game_state{mem}.flag_word(w);
    }
    return words;
}

// The event flags set in `after` that were clear in `before`, as " n" each.
std::string flags_set(const StoryFlagWords& before, const StoryFlagWords& after) {
    std::string text;
    for (std::size_t w = 0; w < before.size(); ++w) {
        for (std::uint32_t bit = 0; bit < 32; ++bit) {
            if (((after[w] & ~before[w]) >> bit & 1) != 0) {
                text += " " + std::to_string(32 * w + bit);
            }
        }
    }
    return text.empty() ? " none" : text;
}

bool player_touches_record(GuestMemory mem, std::uint32_t record) {
    const std::int16_t contact = s3::velm_object_work{mem, s3::player_record(mem).work}.contact_slot;
    return contact >= 0 && s3::object_record_address(contact) == record;
}

// Walks the player toward the object at `record` until the game reports it touching the object,
// while the area lasts: the guide stands on the way on, and the player, whom a kind's touch may
// have knocked along it, is ahead of it or behind.
bool walk_along_to(GuestMemory mem, std::uint32_t record) {
    const velm_object_record target{mem, record};
    const std::int16_t area = game::section00::velm_game_state{mem}.current_area_number;
    steer_along(mem, 0.0f, 0.0f);
    // A player a kind's touch knocked back takes the stick again once it stands.
    becomes([&] { return s3::player_record(mem).state == s3::player_state::kStanding; },
            in_steps(mem, 3 * kStepsPerSecond));
    becomes(
        [&] {
            if (player_touches_record(mem, record) ||
                game::section00::velm_game_state{mem}.current_area_number != area) {
                return true;
            }
            steer_toward(mem, target.x, target.z);
            return false;
        },
        in_steps(mem, 5 * kStepsPerSecond));
    return player_touches_record(mem, record);
}

// The guide's state once examined: it stops the world and leaves.
constexpr std::int32_t kGuideLeaving = 2;

}  // namespace

std::vector<std::string> talk_watching_the_companion(GuestMemory mem, std::int16_t talker_kind, KindStates& seen) {
    std::uint32_t talker = 0;
    if (!becomes([&] { return (talker = live_object_of_kind(mem, talker_kind)) != 0; },
                 in_steps(mem, 5 * kStepsPerSecond))) {
        return {"no talker of kind " + std::to_string(talker_kind)};
    }
    CompanionWatch watch{mem, talker};
    // The player reads on until the talker has greeted and talks (its phase word turns 1), so that
    // the talk goes through every phase, and looks on while the talker stands again.
    const s3::velm_object_work work{mem, velm_object_record{mem, talker}.work};
    std::vector<std::string> notes =
        talk_to(mem, talker_kind, seen, [&] { return work.counter[game::section08::work_word::kPhase] == 1; });
    lets_pass(in_steps(mem, kStepsPerSecond / 2));
    notes.push_back("kind " + std::to_string(talker_kind) + watch.result());
    return notes;
}

std::vector<std::string> follow_the_guide(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                          KindStates& seen) {
    const std::string name = "guide of kind " + std::to_string(stage.guide);
    const std::uint32_t guide = live_object_of_kind(mem, stage.guide);
    if (guide == 0) {
        return {"no " + name};
    }
    const velm_object_record record{mem, guide};
    seen[stage.guide].insert(record.state);
    const velm_object_record player_at_start = s3::player_record(mem);
    const std::string started = " from (" + std::to_string(player_at_start.x.get()) + ", " +
                                std::to_string(player_at_start.z.get()) + ") guide (" + std::to_string(record.x.get()) +
                                ", " + std::to_string(record.z.get()) + ") state " +
                                std::to_string(player_at_start.state.get());
    if (!walk_along_to(mem, guide)) {
        steer_along(mem, 0.0f, 0.0f);
        const velm_object_record player = s3::player_record(mem);
        return {"never reached the " + name + ": player at (" + std::to_string(player.x.get()) + ", " +
                std::to_string(player.z.get()) + "), guide at (" + std::to_string(record.x.get()) + ", " +
                std::to_string(record.z.get()) + ")" + started};
    }
    const StoryFlagWords before = story_flag_words(mem);
    const std::int16_t area = game::section00::velm_game_state{mem}.current_area_number;
    std::int32_t state = record.state;
    const bool examined = press_until(
        mem, SDL_CONTROLLER_BUTTON_B,
        [&] {
            if (record.state != velm_object_record::kFree) {
                state = record.state;
            }
            return state == kGuideLeaving;
        },
        5 * kStepsPerSecond);
    steer_along(mem, 0.0f, 0.0f);
    seen[stage.guide].insert(state);
    if (!examined) {
        return {"the " + name + " never took the examination, in state " + std::to_string(state)};
    }
    std::vector<std::string> notes{"the " + name + " leads on"};
    std::int16_t arrived = area;
    const bool left = becomes(
        [&] {
            arrived = game::section00::velm_game_state{mem}.current_area_number;
            return arrived != area;
        },
        in_steps(mem, 5 * kStepsPerSecond));
    if (!left) {
        notes.push_back("the " + name + " never took the player on");
        return notes;
    }
    // The new area's set-up, which sets its story flags, runs within the steps that follow.
    lets_pass(in_steps(mem, kStepsPerSecond));
    notes.push_back("arrived in area " + std::to_string(arrived) +
                    ", event flags set:" + flags_set(before, story_flag_words(mem)));
    notes.push_back(kKindRanNote + std::to_string(stage.area) + " kind " + std::to_string(stage.guide) + ": states" +
                    [&] {
                        std::string text;
                        for (const std::int32_t s : seen[stage.guide]) {
                            text += " " + std::to_string(s);
                        }
                        return text;
                    }());
    return notes;
}

}  // namespace road_test
