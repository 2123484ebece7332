// Section 14's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the object gate of the behaviour routine hands the object to the layer, which runs
// the routine once with its stores recorded and puts guest RAM back; the equations then give the
// tick's start at u = 0, and at u = 1 what the game's own tick, run afterwards outside the slice,
// stores.
#include "../stage_overlays/native_recording.h"
#include "game/section14/column.h"
#include "game/section14/shuttle.h"
#include "section14_world.h"

#include <vector>

namespace section14_enemy_recording_test {

class Section14EnemyRecording : public stage_overlay_test::NativeRecordingTest<section14_world::Section14Test> {
protected:
    Section14EnemyRecording() : NativeRecordingTest(velm_section14_definition()) {
        velm_native_enemy_update_gate.install(velm::native_enemy::native_enemy_update_gate);
        mem.set_f64(game::section14::kGrowStep, 0.125);
        mem.set_f64(game::section14::kGrowthEnd, 0.9);
        mem.set_f64(game::section14::kGrowthStep, 0.125);
    }
    ~Section14EnemyRecording() override { velm_native_enemy_update_gate.uninstall(); }
};

TEST_F(Section14EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8023D884, 0x8023D8C8, 0x8023D8CC and 0x8023D8D4: the third frame of a grower that waits
        // for nothing, turning from 80 to 75 degrees and growing from 0.25 to 0.375.
        {"523 turning and growing", 523, 1, 2, [this] { work.counter[8] = 0; }, {0x14, 0x18, 0x20, 0x1C}, {}},
        // 0x8023DE88: the shuttle's second frame of growth, from 0.625 to 0.75.
        {"520 growing",
         520,
         100,
         1,
         [this] {
             work.counter[8] = 0;
             work.target_scale = 0.5f;
         },
         {},
         {0x58}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section14_enemy_recording_test
