// Section 18's town kinds that wait for a later point of the story, on the game image
// (test_support/world_run.h), on the world's own code, the town overlays' and the image's data: the
// player reaches each point the game's way, through the item screen and the areas that set the
// story's flags, and each kind goes on past its first state.
#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section01/functions.h"
#include "game/section03/item_screen.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section18/addresses.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/game_image.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace world_story_test {

using game::section00::velm_game_state;
using game::section00::velm_object_record;
using namespace game::section03;
namespace item = velm_item_screen;

class WorldStoryTest : public test_support::WorldRun {
protected:
    // Each step followed by the frame's fade step, which the frame build runs and the world run
    // leaves out: a fade that never ends holds every input back.
    void after_step() override { call().call_at(game::section00::fn::velm_fade_step); }
    void wait(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            step();
        }
    }
    // Steps until `done` holds, at most `limit`; whether it does.
    bool wait_until(const std::function<bool()>& done, int limit) {
        for (int tick = 0; !done() && tick < limit; ++tick) {
            wait(1);
        }
        return done();
    }
    std::int32_t world_mode() const { return mem.s32(velm_world_globals::kWorldMode); }
    bool message_pending() const { return mem.u8(velm_world_globals::kMessagePending) != 0; }
    bool faded_in() { return call().call_at(game::section00::fn::velm_fade_get_mode).s_v0() == -2; }

    float distance_to(std::uint32_t record) const {
        const velm_object_record player = player_record(mem);
        const velm_object_record other{mem, record};
        const float dx = player.x - other.x;
        const float dz = player.z - other.z;
        return std::sqrt(dx * dx + dz * dz);
    }
    // Toward `record` until the player stands within `reach` of it, then still.
    bool walk_up_to(std::uint32_t record, float reach) {
        const velm_object_record other{mem, record};
        const bool near = walk_toward(
            other.x, other.z, [&] { return distance_to(record) < reach; }, 200);
        wait(10);
        return near;
    }

    bool touches(std::uint32_t record) const {
        const std::int16_t contact = velm_object_work{mem, player_record(mem).work}.contact_slot;
        return contact >= 0 && object_record_address(contact) == record;
    }
    // Through `record` until the player touches it, then B, as a player examines what it stands
    // at; whether a message opened.
    bool examine(std::uint32_t record) {
        if (!walk_through(
                record, [&] { return touches(record); }, 200)) {
            return false;
        }
        press(osemu::kContButtonB);
        return wait_until([this] { return message_pending(); }, 10);
    }

    // Through the screen selector's first entry, the item screen, to the item in grid cell `cell`
    // of `page`, and its use; the item the use began with, -1 where it never began.
    std::int32_t use_item_at(std::int8_t page, std::int8_t cell) {
        // A screen closed by the last use first leaves the play to the world.
        if (!wait_until([this] { return world_mode() == 0 && mem.s8(velm_screen_frame::kSelectorOpen) == 0; }, 60)) {
            return -1;
        }
        wait(30);
        press(kStart);
        if (mem.s8(velm_screen_frame::kSelectorOpen) == 0 || mem.s8(velm_selector::kCursor) != 0) {
            return -1;
        }
        press(kA);
        if (world_mode() != kItemScreen) {
            return -1;
        }
        wait(30);
        // The screen opens where it was left.
        if (!move_item_cursor(page, cell)) {
            return -1;
        }
        press(kA);
        wait(5);
        press(kA);
        return velm_item_use{mem}.kind;
    }
    // The item in the image's grid: page 0's first cell holds the column's item, which items
    // 0 to 53 otherwise fill in order (test_support/game_image.h names the others' cells).
    std::int32_t use_item(std::int32_t n) { return use_item_in_cell(n); }
    std::int32_t use_item_in_cell(std::int32_t cell) {
        return use_item_at(static_cast<std::int8_t>(cell / item::kCells),
                           static_cast<std::int8_t>(cell % item::kCells));
    }
    // A on each step while a message is up, as a reader pages through it.
    bool read_the_message(int limit) {
        for (int tick = 0; message_pending() && tick < limit; ++tick) {
            press(kA);
            wait(3);
        }
        return !message_pending();
    }

    static constexpr std::uint16_t kStart = osemu::kContButtonStart;
    static constexpr std::uint16_t kA = osemu::kContButtonA;
    static constexpr std::int32_t kItemScreen = 1;
    // The flag the first stage's cutscene sets, which lets the screen selector open: a file past
    // the first stage holds it.
    static constexpr std::uint32_t kSelectorFlag = 3;

    test_support::GameImage image{{}};
};

// Item 46, used near kind 70, starts the kind's scene: the use holds the world while the talker
// waits 50 frames, speaks on its own, and once its message is read reports the scene done and sets
// flag 100; the use ends and the world runs again.
TEST_F(WorldStoryTest, Item46StartsKind70sSceneWhichSetsFlag100) {
    constexpr std::int16_t kTown = 122;
    constexpr std::int16_t kSceneTalker = 70;
    constexpr std::int32_t kSceneItem = 46;
    constexpr std::int32_t kScene = 100;
    constexpr std::uint32_t kSpoken = 100;
    constexpr std::int16_t kSceneWait = 50;
    start(image.bytes(), kFromScreen,
          [this] {
              call().arg(0).call_at(game::section01::fn::velm_game_state_init);
              velm_game_state{mem}.current_area_number = kTown;
              call().arg(kSelectorFlag).call_at(game::section01::fn::velm_event_flag_set);
          },
          {&velm_section14_definition(), &velm_section18_definition(), &velm_section32_definition()});
    ASSERT_TRUE(run_to_world(50));
    ASSERT_TRUE(wait_until([&] { return live_object(kSceneTalker) != 0 && faded_in(); }, 200));
    const velm_object_record talker{mem, live_object(kSceneTalker)};
    const velm_object_work work{mem, talker.work};
    ASSERT_TRUE(walk_up_to(talker.address(), 150.0f));
    EXPECT_EQ(talker.state, 1);
    EXPECT_FALSE(flag_set(kSpoken));

    ASSERT_EQ(use_item(kSceneItem), kSceneItem);
    const velm_item_use use{mem};
    EXPECT_EQ(use.target, talker.address());
    std::vector<std::int32_t> states;
    const bool spoke = wait_until(
        [&] {
            if (states.empty() || states.back() != talker.state) {
                states.push_back(talker.state);
            }
            return message_pending();
        },
        120);
    ASSERT_TRUE(spoke) << "kind 70 never spoke in its scene";
    EXPECT_EQ(talker.state, kScene);
    EXPECT_EQ(work.counter[game::section18::work_word::kCount], kSceneWait);
    EXPECT_EQ(work.counter[game::section18::work_word::kPhase], 1);
    ASSERT_TRUE(read_the_message(100));
    EXPECT_TRUE(wait_until([&] { return use.done != 0 && talker.state == 1; }, 20));
    EXPECT_TRUE(flag_set(kSpoken)) << "the scene's end sets flag 100";
    EXPECT_TRUE(wait_until([&] { return player_state() == player_state::kStanding; }, 60))
        << "the use ended and the world runs again";
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, kScene}));
}

// The story's event area 370 sets flag 123 on arrival; its exit leads to the town 256, where
// kind 68 stands hidden. Item 57 sets flag 97 there and item 56, with flag 123 set, flag 98, at
// which kind 68 shows itself and talks from its table after flag 98; kind 69's talk past both
// flags keeps the world still, sets flag 99, and the talker turns about, walks off, lets the world
// run again and is gone.
TEST_F(WorldStoryTest, FlagsOf370AndItems57And56ShowKind68AndSendKind69Away) {
    constexpr std::int16_t kEventArea = 370;
    constexpr std::int16_t kStoryTown = 256;
    constexpr std::int16_t kHidden = 68;
    constexpr std::int16_t kLeaving = 69;
    constexpr std::int32_t kHiddenState = 100;
    constexpr std::int32_t kLeavingState = 100;
    start(image.bytes(), kFromScreen,
          [this] {
              call().arg(0).call_at(game::section01::fn::velm_game_state_init);
              velm_game_state{mem}.current_area_number = kEventArea;
              call().arg(kSelectorFlag).call_at(game::section01::fn::velm_event_flag_set);
          },
          {&velm_section09_definition(), &velm_section18_definition()});
    EXPECT_FALSE(flag_set(123));
    ASSERT_TRUE(run_to_world(50));
    ASSERT_TRUE(wait_until([&] { return flag_set(123) && faded_in(); }, 200)) << "area " << area();
    // The exit lies ahead of the arrival along +z.
    ASSERT_TRUE(walk_along(
        0.0f, 1.0f, [&] { return area() == kStoryTown; }, 600))
        << "the event area's exit never taken";
    ASSERT_TRUE(wait_until([&] { return message_pending(); }, 300)) << "the town greets every arrival";
    ASSERT_TRUE(read_the_message(100));
    ASSERT_TRUE(wait_until(
        [&] { return live_object(kHidden) != 0 && live_object(kLeaving) != 0 && player_state() == 1; }, 100));
    const velm_object_record hidden{mem, live_object(kHidden)};
    const velm_object_record leaving{mem, live_object(kLeaving)};
    wait(5);
    EXPECT_EQ(hidden.state, kHiddenState);

    ASSERT_EQ(use_item_in_cell(test_support::GameImage::kItem57Cell), 57);
    ASSERT_TRUE(wait_until([&] { return flag_set(97) && player_state() == 1; }, 60));
    EXPECT_EQ(hidden.state, kHiddenState) << "flag 97 alone leaves kind 68 hidden";
    ASSERT_EQ(use_item_in_cell(test_support::GameImage::kItem56Cell), 56);
    ASSERT_TRUE(wait_until([&] { return flag_set(98) && player_state() == 1; }, 60));
    EXPECT_TRUE(wait_until([&] { return hidden.state == 1; }, 60)) << "kind 68 shows itself at flag 98";

    // Kind 69 stands first on the way on.
    ASSERT_TRUE(examine(leaving.address()));
    EXPECT_TRUE(flag_set(99));
    ASSERT_TRUE(read_the_message(100));
    std::vector<std::int32_t> states;
    const bool gone = wait_until(
        [&] {
            if (leaving.state != velm_object_record::kFree && (states.empty() || states.back() != leaving.state)) {
                states.push_back(leaving.state);
            }
            return live_object(kLeaving) == 0;
        },
        120);
    EXPECT_TRUE(gone) << "kind 69 never left";
    EXPECT_EQ(states.back(), kLeavingState);
    EXPECT_TRUE(wait_until([&] { return player_state() == 1; }, 30)) << "kind 69 let the world run again";

    // Past where kind 69 stood, kind 68 talks: its first table holds no message for its spawn
    // mode in the image, the table after flag 98 does.
    ASSERT_TRUE(examine(hidden.address()));
    EXPECT_EQ(hidden.state, 2);
    EXPECT_TRUE(read_the_message(100));
}

// The story's event area 363 sets flag 126 on arrival, and section 9's kind 590 stands under the
// arrival: the arriving player's touch sets the way off, which slides along 270 degrees, slower
// each tick, fades the screen out as it stops, and 15 ticks later asks for area 374.
TEST_F(WorldStoryTest, TheArrivalIn363OpensKind590sWayToArea374) {
    constexpr std::int16_t kEventArea = 363;
    constexpr std::int16_t kWay = 590;
    constexpr std::int32_t kWayOnArea = 374;
    start(image.bytes(), kFromScreen,
          [this] {
              call().arg(0).call_at(game::section01::fn::velm_game_state_init);
              velm_game_state{mem}.current_area_number = kEventArea;
          },
          {&velm_section09_definition(), &velm_section18_definition()});
    EXPECT_FALSE(flag_set(126));
    ASSERT_TRUE(run_to_world(50));
    ASSERT_TRUE(wait_until([&] { return live_object(kWay) != 0; }, 100));
    const velm_object_record way{mem, live_object(kWay)};
    const velm_object_work work{mem, way.work};
    const float start_x = way.x;
    std::vector<float> countdown;
    const auto requested = [&] {
        if (countdown.empty() || countdown.back() != work.speed) {
            countdown.push_back(work.speed);
        }
        return mem.s32(velm_world_globals::kAreaChangeState) != 0;
    };
    ASSERT_TRUE(wait_until(requested, 200)) << "the way never asked for its area";
    EXPECT_TRUE(flag_set(126));
    // The touch's 10 is lowered in the same tick.
    EXPECT_EQ(countdown, (std::vector<float>{0.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f}));
    // At those speeds along heading 270, toward -x.
    EXPECT_EQ(work.heading, 270.0f);
    EXPECT_LT(way.x, start_x);
    const velm_area_destination destination{mem, mem.u32(velm_world_globals::kAreaChangeDestination)};
    EXPECT_EQ(destination.area, kWayOnArea);
    EXPECT_EQ(way.state, 1) << "the way works in its first state all along";
}

// In town 285 item 57 sets flag 113 and item 30 flag 112, changing the room; then kind 46 offers
// its jump when talked to, and once its talk closes jumps 400 units high, lands, and talks again
// of the jump it gave.
TEST_F(WorldStoryTest, Items57And30InTown285LetKind46Jump) {
    constexpr std::int16_t kTown = 285;
    constexpr std::int16_t kJumper = 46;
    constexpr std::int32_t kJump = 3;
    constexpr std::uint32_t kGiven = 115;
    start(image.bytes(), kFromScreen,
          [this] {
              call().arg(0).call_at(game::section01::fn::velm_game_state_init);
              velm_game_state{mem}.current_area_number = kTown;
              call().arg(kSelectorFlag).call_at(game::section01::fn::velm_event_flag_set);
          },
          {&velm_section09_definition(), &velm_section18_definition()});
    ASSERT_TRUE(run_to_world(50));
    ASSERT_TRUE(wait_until([&] { return message_pending() || (faded_in() && player_state() == 1); }, 300));
    ASSERT_TRUE(read_the_message(100));
    ASSERT_TRUE(wait_until([&] { return live_object(kJumper) != 0 && player_state() == 1; }, 100));

    ASSERT_EQ(use_item_in_cell(test_support::GameImage::kItem57Cell), 57);
    ASSERT_TRUE(wait_until([&] { return flag_set(113) && player_state() == 1; }, 60));
    ASSERT_EQ(use_item(30), 30);
    ASSERT_TRUE(wait_until([&] { return flag_set(112) && live_object(kJumper) != 0 && player_state() == 1; }, 300))
        << "area " << area() << ", player in state " << player_state();
    wait(10);
    const velm_object_record jumper{mem, live_object(kJumper)};
    // On through the others in its line, which the walk passes over, up to the jumper.
    ASSERT_TRUE(examine(jumper.address())) << "kind 46 offers its jump";
    ASSERT_TRUE(read_the_message(100));
    const float ground = jumper.y;
    float top = ground;
    std::vector<std::int32_t> states;
    const bool landed = wait_until(
        [&] {
            top = std::max(top, static_cast<float>(jumper.y));
            if (states.empty() || states.back() != jumper.state) {
                states.push_back(jumper.state);
            }
            return message_pending();
        },
        200);
    ASSERT_TRUE(landed) << "kind 46 never talked after its jump";
    EXPECT_EQ(states, (std::vector<std::int32_t>{2, kJump, 2}));
    EXPECT_GT(top, ground + 390.0f) << "the jump rises 400 units on its sine";
    EXPECT_TRUE(flag_set(kGiven));
}

}  // namespace world_story_test
