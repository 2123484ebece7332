// Section 31's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "game/section31/biters.h"
#include "section31_world.h"

namespace section31_enemy_recording_test {

class Section31EnemyRecording : public stage_overlay_test::NativeRecordingTest<section31_test::Section31World> {
protected:
    Section31EnemyRecording() : NativeRecordingTest(velm_section31_definition()) {
        mem.set_f64(game::section31::kBiterTurnFactor, 0.125);
        mem.set_f64(game::section31::kBiterLastScale, 0.25);
        mem.set_f64(game::section31::kBiterShrinkShare, 0.5);
    }
};

TEST_F(Section31EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021E264, 0x8021E268 and 0x8021E270: the defeated biter shrinks by half, its z and y
        // scales copying its x.
        {"277 shrinking",
         277,
         10,
         1,
         [this] {
             object.scale_x = 1.0f;
             object.scale_y = 1.0f;
             object.scale_z = 1.0f;
         },
         {0x18, 0x20, 0x1C},
         {}},
        // 0x8021D89C and 0x8021D914: the wander slowing by 1 and turning by its drawn rate.
        {"277 slowing and turning",
         277,
         1,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 31;
             work.value_float[4] = -40.0f;
             work.speed = 4.0f;
             work.heading = 90.0f;
         },
         {},
         {0x00, 0x04}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section31_enemy_recording_test
