// Section 15's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/enemy_world.h"
#include "../stage_overlays/native_recording.h"
#include "game/section03/object_creation.h"
#include "game/section15/launching_charger.h"

namespace section15_enemy_recording_test {

namespace fn3 = game::section03::fn;

class Section15World : public stage_overlay_test::EnemyWorldTest {
protected:
    Section15World() : EnemyWorldTest(velm_section15_definition()) {}
};

class Section15EnemyRecording : public stage_overlay_test::NativeRecordingTest<Section15World> {
protected:
    Section15EnemyRecording() : NativeRecordingTest(velm_section15_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop});
        mem.set_f64(game::section15::kKind332LastScale, 0.5);
        mem.set_f64(game::section15::kKind332ShrinkStep, 0.25);
        mem.set_f64(game::section15::kKind332SizeStep, 1.5);
        work.child[0] = -1;
        work.child[1] = -1;
    }
};

TEST_F(Section15EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021F570, 0x8021F58C, 0x8021F590, 0x8021F594 and 0x8021F5B4: defeated, kind 332 spins
        // 30 a tick through 360 and shrinks, its shadow with it.
        {"332 spinning and shrinking",
         332,
         10,
         0,
         [this] {
             object.scale_x = 1.0f;
             object.scale_y = 1.0f;
             object.scale_z = 1.0f;
             object.rotation_y = 340.0f;
             work.shadow_size = 10.0f;
         },
         {0x10, 0x18, 0x20, 0x1C},
         {0x30}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section15_enemy_recording_test
