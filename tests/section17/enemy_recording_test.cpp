// Section 17's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "game/section17/circling_swimmer.h"
#include "game/section17/leaping_swimmer.h"
#include "section17_world.h"

#include <vector>

namespace section17_enemy_recording_test {

class Section17EnemyRecording : public stage_overlay_test::NativeRecordingTest<section17_world::Section17Test> {
protected:
    Section17EnemyRecording() : NativeRecordingTest(velm_section17_definition()) {
        // The console's own sine, as the native layer's waves evaluate it.
        stand_in(section17_world::fn0::velm_sinf, [](std::uint8_t* rdram, guest_context* c) { velm_sinf(rdram, c); });
        mem.set_f64(game::section17::kWiggleAngleFactor, 0.017453292519943295);
        mem.set_f64(game::section17::kRockAngleFactor, 0.017453292519943295);
        work.value[0] = trail;
        for (std::int32_t i = 0; i < 8; ++i) {
            work.child[static_cast<std::uint32_t>(i)] = -1;
        }
    }
};

TEST_F(Section17EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // The circling swimmer on a straight run and in a turn of 7 degrees a tick: its heading and
        // the record's yaw copied from it. (Its wiggle and rocking pitch are waves whose step the
        // layer confirms only from one recorded tick to the next, which one tick cannot show.)
        {"305 straight run", 305, 1, 3, [] {}, {0x10}, {0x04}},
        {"305 turning", 305, 1, 20, [] {}, {0x10}, {0x04}},
        // Kind 377 turning a corner of its square.
        {"377 corner", 377, 1, 16, [] {}, {0x10}, {0x04}},
        // Kind 378's figure eight.
        {"378 loop", 378, 1, 3, [] {}, {0x10}, {0x04}},
        // The leaping swimmer's pitch turning over after its rise.
        {"300 turning over",
         300,
         2,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 1;
             work.counter[1] = 10;
             work.counter[5] = 10;
             work.pitch = 300.0f;
             object.rotation_x = 300.0f;
         },
         {0x0C},
         {0x0C}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section17_enemy_recording_test
