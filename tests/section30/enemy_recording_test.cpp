// Section 30's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "section30_world.h"

namespace section30_enemy_recording_test {

class Section30EnemyRecording : public stage_overlay_test::NativeRecordingTest<section30_test::Section30World> {
protected:
    Section30EnemyRecording() : NativeRecordingTest(velm_section30_definition()) {}
};

TEST_F(Section30EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x80221070: the burrower's death spins it 40 a tick about z.
        {"320 spinning", 320, 10, 1, [this] { object.rotation_z = 100.0f; }, {0x14}, {}},
        // 0x8021FD7C, 0x8021FEFC and 0x8022003C: the bomber's run speeds up by 5 and swerves back
        // toward the player by 15, its yaw with its heading.
        {"351 swerving back",
         351,
         2,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 2;
             work.counter[2] = 5;
             work.counter[3] = 15;
             work.speed = 30.0f;
             work.heading = 100.0f;
             object.rotation_y = 100.0f;
         },
         {0x10},
         {0x00, 0x04}},
        // 0x8021DBC4 and 0x8021DCA0: the leader stopped in its patrol turns by 5 a tick, its yaw
        // with its heading, while its follower waits.
        {"348 turning at a stop",
         348,
         1,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 26;
             work.counter[2] = 40;
             work.counter[3] = 1;
             work.speed = 0.0f;
             work.heading = 50.0f;
             object.rotation_y = 50.0f;
             work.child[1] = 41;
             const section30_test::velm_object_record follower{mem, game::section03::object_record_address(41)};
             follower.state = 1;
         },
         {0x10},
         {0x04}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section30_enemy_recording_test
