#include "column_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "world_play.h"

#include "game/section03/item_screen.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>

namespace road_test {

namespace {

namespace s3 = game::section03;
namespace item = game::section03::velm_item_screen;
using game::section00::velm_object_record;

constexpr std::int32_t kItemScreen = 1;
constexpr std::int8_t kItemScreenEntry = 0;
constexpr std::int16_t kBase = 524;
constexpr std::int16_t kRiser = 522;
constexpr std::int16_t kPiece = 523;
constexpr std::int16_t kColumnKinds[] = {kBase, kRiser, kPiece};
// The pieces the base builds below the column's first; how far the riser has risen of its 770 by
// the time the scene ends, whatever the last steps of its quarter sine.
constexpr std::size_t kPieces = 4;
constexpr float kRisenByTheEnd = 700.0f;

std::vector<std::uint32_t> live_objects_of_kind(GuestMemory mem, std::int16_t kind) {
    std::vector<std::uint32_t> found;
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != velm_object_record::kFree && record.work != 0 &&
            s3::velm_object_work{mem, record.work}.kind == kind) {
            found.push_back(record.address());
        }
    }
    return found;
}

void note_column_states(GuestMemory mem, KindStates& seen) {
    for (const std::int16_t kind : kColumnKinds) {
        for (const std::uint32_t record : live_objects_of_kind(mem, kind)) {
            seen[kind].insert(velm_object_record{mem, record}.state);
        }
    }
}

// Through the selector and the item screen to the use, each press once the last has shown.
std::string use_the_item(GuestMemory mem, KindStates& seen) {
    struct Step {
        const char* name;
        SDL_GameControllerButton button;
        std::function<bool()> taken;
    };
    const Step steps[] = {
        {"selector open", SDL_CONTROLLER_BUTTON_START,
         [mem] { return mem.s8(s3::velm_screen_frame::kSelectorOpen) != 0; }},
        {"item screen open", SDL_CONTROLLER_BUTTON_A, [mem] { return world_mode(mem) == kItemScreen; }},
        {"its menu", SDL_CONTROLLER_BUTTON_A, [mem] { return mem.s8(item::kPageState) == item::kActions; }},
        {"use", SDL_CONTROLLER_BUTTON_A,
         [mem] { return s3::velm_item_use{mem}.kind == test_support::GameImage::kColumnItem; }},
    };
    for (const Step& step : steps) {
        const bool took = press_until(
            mem, step.button,
            [&] {
                note_column_states(mem, seen);
                return step.taken();
            },
            5 * kStepsPerSecond);
        if (!took) {
            return std::string(step.name) + " never came, " + place_of_the_player(mem);
        }
        if (step.button == SDL_CONTROLLER_BUTTON_START && mem.s8(s3::velm_selector::kCursor) != kItemScreenEntry) {
            return "the selector opened away from the item screen";
        }
    }
    return {};
}

}  // namespace

bool builds_a_column(const test_support::GameImage::StageSections& stage) {
    return std::find(stage.spawned.begin(), stage.spawned.end(), kBase) != stage.spawned.end();
}

std::vector<std::string> build_the_column(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                          KindStates& seen) {
    const std::string name = "stage " + std::to_string(stage.area);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    shell_reads_the_input();
    if (!becomes([&] { return ready_to_play(mem) && live_object_of_kind(mem, kBase) != 0; },
                 in_steps(mem, 10 * kStepsPerSecond))) {
        return {name + " never ready to use the column's item, " + place_of_the_player(mem)};
    }
    const std::uint32_t base = live_object_of_kind(mem, kBase);
    note_column_states(mem, seen);
    if (const std::string failed = use_the_item(mem, seen); !failed.empty()) {
        return {name + " " + failed};
    }
    std::vector<std::string> notes;
    const s3::velm_item_use use{mem};
    notes.push_back(name +
                    (use.target == base ? " column's item used on kind 524" : " column's item used on another object"));
    const bool built = becomes(
        [&] {
            note_column_states(mem, seen);
            return live_objects_of_kind(mem, kPiece).size() >= kPieces && !live_objects_of_kind(mem, kRiser).empty();
        },
        in_steps(mem, 5 * kStepsPerSecond));
    if (!built) {
        notes.push_back(name + " column never built, " + place_of_the_player(mem));
        return notes;
    }
    notes.push_back(name + " column built: " + std::to_string(live_objects_of_kind(mem, kPiece).size()) +
                    " pieces and a riser");
    const velm_object_record riser{mem, live_objects_of_kind(mem, kRiser).front()};
    const float start_height = riser.y;
    const bool done = becomes(
        [&] {
            note_column_states(mem, seen);
            return use.done != 0 && ready_to_play(mem);
        },
        in_steps(mem, 10 * kStepsPerSecond));
    notes.push_back(name + (done ? " riser ended the use, back in play"
                                 : " riser never ended the use, " + place_of_the_player(mem)));
    notes.push_back(name + (riser.y - start_height > kRisenByTheEnd ? " riser rose" : " riser stayed low"));
    return notes;
}

}  // namespace road_test
