// The world on the game image, on its own code and the image's data (test_support/world_run.h):
// a player left standing in the first stage, the title's demonstration of the world, and the
// image's world tables and spawn lists with seeded words flipped.
#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/spawner.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "test_support/game_image.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace world_image_test {

using game::section00::velm_game_state;
using namespace game::section03;

constexpr std::int32_t kStanding = player_state::kStanding;
constexpr std::int32_t kIdleFidget = 64;
constexpr std::int32_t kIdleTired = 65;
// The player's standing ticks before the fidget starts.
constexpr int kIdleTicksBeforeFidget = 300;
constexpr std::int8_t kStickForward = 80;

class WorldImageTest : public test_support::WorldRun {
protected:
    // The ticks at which the player's state changed, with the state it changed to, over `ticks`.
    struct Change {
        int tick;
        std::int32_t state;
    };
    std::vector<Change> changes_over(int ticks) {
        std::vector<Change> changes;
        std::int32_t last = player_state();
        for (int t = 1; t <= ticks; ++t) {
            step();
            if (player_state() != last) {
                last = player_state();
                changes.push_back({t, last});
            }
        }
        return changes;
    }
    float player_z() const { return velm_object_record{mem, object_record_address(1)}.z; }

    test_support::GameImage image{{}};
};

// Left standing in the first stage the player fidgets after 300 ticks, the fidget's animation
// plays to its end and the player stands again, and 300 ticks later fidgets once more; at less
// than half health the tired idle takes the fidget's place and lasts until the stick moves.
TEST_F(WorldImageTest, APlayerLeftStandingFidgetsAndStandsAgain) {
    start_new_file(image.bytes());
    ASSERT_TRUE(run_to_world(50));
    ASSERT_EQ(area(), kFirstArea);
    const std::vector<Change> changes = changes_over(2 * kIdleTicksBeforeFidget + 100);
    std::vector<std::int32_t> states;
    for (const Change& c : changes) {
        states.push_back(c.state);
    }
    ASSERT_EQ(states, (std::vector<std::int32_t>{kIdleFidget, kStanding, kIdleFidget, kStanding}));
    // The player stands from the world's start on, and the first fidget comes on its 301st tick;
    // the idle count runs in the standing state only, from the tick after the fidget's control
    // returned to it.
    EXPECT_EQ(changes[0].tick, kIdleTicksBeforeFidget + 1);
    EXPECT_EQ(changes[2].tick - changes[1].tick, kIdleTicksBeforeFidget);

    const velm_game_state state{mem};
    state.health(state.current_character) = 1;
    std::vector<std::int32_t> tired;
    for (const Change& c : changes_over(kIdleTicksBeforeFidget + 50)) {
        tired.push_back(c.state);
    }
    EXPECT_EQ(tired, (std::vector<std::int32_t>{kIdleTired}));
    hold_pad(0, 0, kStickForward);
    step();
    EXPECT_NE(player_state(), kIdleTired) << "the stick ends the tired idle";
}

// The title left alone starts its first demonstration: area 169 with the demo's character, played
// on the input recorded on the cartridge to its end marker, whatever the pad holds, and after its
// 401 ticks the world hands the game back to the title.
TEST_F(WorldImageTest, TheTitlesDemoPlaysItsRecordedInputAndHandsBackToTheTitle) {
    start_title_demo(image.bytes());
    ASSERT_TRUE(run_to_world(50));
    const velm_game_state state{mem};
    ASSERT_EQ(area(), 169);
    ASSERT_EQ(state.demo, 1);
    EXPECT_EQ(state.current_character, 0);
    hold_pad(0, 0, -kStickForward);  // ignored: the demo's input takes the pad's place
    const float arrived_z = player_z();
    int ticks = 0;
    while (GuestMemory{rdram}.u32(game::section00::kGameMode) != kTitleMode && ticks < 500) {
        step();
        ++ticks;
    }
    EXPECT_EQ(GuestMemory{rdram}.u32(game::section00::kGameMode), kTitleMode);
    EXPECT_GE(ticks, kDemoTicks);
    EXPECT_NE(player_z(), arrived_z) << "the demo's input walked the player";
    // 12 + 8 + 6 records, then the end marker, where the index stops.
    EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 26);
}

}  // namespace world_image_test
