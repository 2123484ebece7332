// Section 10 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace section10_stage_run_test {

using namespace game::section10;

class StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section10_definition(),
              {.lists = {{kKind312List, 312}, {kKind312ChildList, 313}, {kKind314List, 314}, {kShotList, 315}},
               .sprite_scripts = {kKind312WaitScript, kKind312MoveScript, kKind314WaitScript, kKind314MoveScript},
               .jump_tables = {{kKind312AttackJumps, 5}, {kKind314AttackJumps, 5}}}) {}
};

TEST_F(StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    install_cartridge({312, 314});
    remove_overlay_functions();
    ASSERT_EQ(overlay_functions_present(), 0u);
    load_area();
    EXPECT_EQ(overlay_functions_present(), velm_section10_definition().functions.size());
    EXPECT_EQ(mem.u16(kKind314List + 2), 314u) << "the overlay's data came with it";
    tick();
    const auto first = live_kinds();
    EXPECT_EQ(first.count(312), 1u);
    EXPECT_EQ(first.count(313), 1u) << "312 carries its child";
    EXPECT_EQ(first.count(314), 1u);
    ticks(599);
    EXPECT_EQ(live_kinds(), first);
    for (const std::int16_t kind : {312, 313, 314}) {
        EXPECT_EQ(runs_of(kind), 600) << kind;
    }
    EXPECT_FALSE(any_pending_called());
}

}  // namespace section10_stage_run_test
