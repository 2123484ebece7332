// The minigame loaded for game mode 5 by the kernel's first game process from a synthetic
// cartridge: its entry builds the course and installs the update and draw processes.
#include "course_run_fixture.h"

#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section24/actor_record.h"
#include "game/section24/drawing.h"
#include "game/section24/update_process.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <utility>

namespace course_run_test {

using namespace section24_test::course_run;

class CourseLoad : public CourseRun {};

// The overlays arrive through the kernel's cartridge copies; the entry leaves phase 0 with 20
// ticks, the actor at its start facing 180, all hundred targets on distinct open grid points and
// the two processes installed.
TEST_F(CourseLoad, TheKernelLoadsTheMinigameAndItsEntryBuildsTheCourse) {
    begin();
    run_to_update(10);
    EXPECT_TRUE(overlays_loaded());
    EXPECT_EQ(update_entry(), fn::velm_s24_mini_801C94D0);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[1].entry), fn::velm_s24_draw_process);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    const velm_s24_actor actor{mem};
    EXPECT_EQ(actor.character, kCharacter);
    EXPECT_EQ(actor.state, -1);
    const s0::velm_object_record body{mem, s0::objects::record(kActorSlot)};
    EXPECT_EQ(body.x.get(), kStartX);
    EXPECT_EQ(body.z.get(), kStartZ);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(body.rotation_y.get()), 0x43340000u);  // 180.0
    std::set<std::pair<float, float>> points;
    for (std::uint32_t slot = kFirstItem; slot < kItemEnd; ++slot) {
        const s0::velm_object_record target{mem, s0::objects::record(slot)};
        ASSERT_NE(target.state, 0) << slot;
        points.emplace(target.x, target.z);
    }
    EXPECT_EQ(points.size(), 100u);
    EXPECT_FALSE(points.contains({kStartX, kStartZ}));
}

}  // namespace course_run_test
namespace course_run_test {
TEST_F(CourseLoad, ExperimentWholeGame) {
    begin();
    const auto outcome = run_to_hand_back(4000);
    std::printf("ticks %d handed %d draws %u pending %d phase %d\n", outcome.ticks, outcome.handed_back, outcome.draws,
                any_pending_called(), mem.s32(kPhase));
}
}  // namespace course_run_test
