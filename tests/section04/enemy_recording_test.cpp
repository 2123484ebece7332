// Section 4's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "enemy_world.h"
#include "game/section03/object_creation.h"
#include "game/section04/hover_charger.h"
#include "game/section04/walking_shooters.h"

#include <bit>
#include <vector>

namespace section04_enemy_recording_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

class Section04EnemyRecording : public stage_overlay_test::NativeRecordingTest<section04_test::EnemyWorldTest> {
protected:
    Section04EnemyRecording() : NativeRecordingTest(velm_section04_definition()) {
        mem.set_f64(game::section04::kChargerBobFactor, 0.5);
        mem.set_f64(game::section04::kChargerSettleFactor, 0.25);
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section04::kWandererStateJumps + 4 * i, 0x80224390 + 4 * i);
        }
        stand_ins({fn3::velm_object_group_join, fn0::velm_object_set_rotation_axis_order});
        stand_in(fn3::velm_object_turn_direction_to_player,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = direction; });
        ground = 100.0f;
    }

    std::int32_t direction = 1;
};

TEST_F(Section04EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021DAC4: woken, kind 341 settles a quarter of the way down to the floor.
        {"341 waking", 341, 1, 1, [this] { player_distance = 999.0f; }, {0xA0}, {}, [this] { ground = 50.0f; }},
        // 0x80223BB8, 0x80223BD4, 0x80223BE8 and the yaw's copy: the third tick of kind 347's
        // U-turn, after its ten ticks' pause.
        {"347 turning about",
         347,
         2,
         12,
         [this] {
             work.heading = 100.0f;
             object.rotation_y = 100.0f;
         },
         {0x10},
         {0x5C, 0x58, 0x04}},
    };
    expect_recorded_ticks(ticks);
}

}  // namespace section04_enemy_recording_test
