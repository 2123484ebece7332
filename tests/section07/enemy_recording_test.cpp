// Section 7's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "game/section07/chaser.h"
#include "level_world.h"

namespace section07_enemy_recording_test {

class Section07EnemyRecording : public stage_overlay_test::NativeRecordingTest<level_world::LevelTest> {
protected:
    Section07EnemyRecording() : NativeRecordingTest(velm_section07_definition()) {
        mem.set_f64(game::section07::kKind360RiseSlowing, 0.5);
        flat_distance = 500.0f;
    }
};

TEST_F(Section07EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021EE9C, 0x8021EDE0 and 0x8021EE6C: kind 360 in its turn at speed 24, slowing by 2,
        // its yaw turning and its roll banking, the player behind it.
        {"360 turning",
         360,
         2,
         1,
         [] {},
         {0x10, 0x14},
         {0x00},
         [this] {
             work.counter[0] = 1;
             work.speed = 22.0f;
             work.heading = 0.0f;
             object.rotation_y = 0.0f;
             player_angle = 180.0f;
             run_behaviour();
         }},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section07_enemy_recording_test
