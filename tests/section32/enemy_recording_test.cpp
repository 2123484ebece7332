// Section 32's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "section32_world.h"

namespace section32_enemy_recording_test {

using namespace section32_test;

class Section32EnemyRecording : public stage_overlay_test::NativeRecordingTest<Section32World> {
protected:
    Section32EnemyRecording() : NativeRecordingTest(velm_section32_definition()) {
        second = 5000.0f;
        ground = 12.5f;
    }
    void uniform_scale(float s) {
        object.scale_x = s;
        object.scale_y = s;
        object.scale_z = s;
    }
};

TEST_F(Section32EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // The hover height noted at its decay from 50 and made into the height at 0x8021DCA4:
        // (50 + 12.5) + 80 down to (40 + 12.5) + 80.
        {"287 hovering lower",
         287,
         1,
         0,
         [this] {
             work.first_call = 1;
             work.counter[1] = 0;
             work.counter[2] = 0;
             work.counter[5] = 50;
             object.y = 142.5f;
         },
         {0xA0},
         {}},
        // The yaw turned 20 toward the heading at 0x8021DE28, and the height as the hover height
        // decays from 30.
        {"287 turning",
         287,
         2,
         0,
         [this] {
             work.first_call = 1;
             work.counter[2] = 30;
             work.counter[5] = 30;
             object.rotation_y = 0.0f;
             work.heading = 90.0f;
             object.y = 122.5f;
         },
         {0x10, 0xA0},
         {}},
        // The shrink by 0.05 at 0x8021E80C, the copies into y and z, and the tumble by 30.
        {"287 shrinking",
         287,
         10,
         0,
         [this] {
             work.first_call = 1;
             work.counter[1] = 0;
             uniform_scale(1.0f);
             object.rotation_x = 345.0f;
         },
         {0x18, 0x1C, 0x20, 0x0C},
         {}},
        // The shrink held at its floor of 0.1 (0x802200DC), and the copies of it.
        {"289 at the floor",
         289,
         10,
         0,
         [this] {
             work.first_call = 1;
             work.counter[1] = 3;
             uniform_scale(0.12f);
         },
         {0x18, 0x1C, 0x20},
         {}},
        {"289 descending",
         289,
         1,
         0,
         [this] {
             work.first_call = 1;
             here_ground = 0.0f;
             object.y = 500.0f;
         },
         {0xA0},
         {}},
        // The chase's heading turned toward the player and the yaw that copies it.
        {"283 chasing",
         283,
         3,
         0,
         [this] {
             work.first_call = 1;
             work.heading = 10.0f;
             object.rotation_y = 10.0f;
             turned = 30.0f;
             player_distance = 500.0f;
         },
         {0x10},
         {0x04}},
        // Half a turn a tick, and the scale z shrunk with y and x copying it.
        {"283 shaking",
         283,
         10,
         0,
         [this] {
             work.first_call = 1;
             work.heading = 10.0f;
             uniform_scale(1.0f);
         },
         {0x20, 0x1C, 0x18},
         {0x04}},
        // The spin faster by 8 a frame, the yaw copying it, and the scale y shrunk from the z.
        {"284 spinning",
         284,
         10,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 16;
             work.heading = 30.0f;
             object.rotation_y = 30.0f;
             uniform_scale(0.8f);
         },
         {0x10, 0x1C, 0x20, 0x18},
         {0x04}},
        {"293 swelling",
         293,
         3,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 4;
             uniform_scale(1.25f);
         },
         {0x20, 0x1C, 0x18},
         {}},
        {"296 fading",
         296,
         1,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 25;
             work.value_float[4] = 0.5f;
             object.rotation_y = 10.0f;
         },
         {0x10},
         {0x58}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section32_enemy_recording_test
