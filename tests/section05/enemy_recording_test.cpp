// Section 5's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores. A store the layer has no term
// for does not end the game: the layer notes it and leaves the enemy to the game's own motion.
#include "../stage_overlays/native_recording.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section05/hanging_chain.h"
#include "section05_fixture.h"

#include <vector>

namespace section05_enemy_recording_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

class Section05EnemyRecording : public stage_overlay_test::NativeRecordingTest<section05_test::Section05Test> {
protected:
    Section05EnemyRecording() : NativeRecordingTest(velm_section05_definition()) {
        stand_ins({fn3::velm_object_create_child, fn3::velm_object_set_vertical_motion, fn3::velm_object_detach_child,
                   fn3::velm_object_fall_and_land, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_player_within_xz_radius, fn3::velm_object_probe_collision,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once});
        mem.set_f64(game::section05::kChainDropScale, 1.0);
        mem.set_f64(game::section05::kChainAngleScale, 1.0);
        work.home_y = 100;
        work.counter[8] = 4;
        ground = 100.0f;
    }
};

TEST_F(Section05EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8022D880 and the yaw's copy: the eighth tick of kind 264's wander turns it 10 degrees.
        {"264 wandering", 264, 1, 7, [this] { work.heading = 40.0f; }, {0x10}, {0x04}},
        // 0x8022DC5C: kind 265 spinning down.
        {"265 down", 265, 10, 1, [] {}, {0x10}, {}},
        // 0x80230208 and the yaw's copy: kind 317 circling.
        {"317 circling", 317, 1, 1, [this] { work.heading = 100.0f; }, {0x10}, {0x04}},
    };
    expect_recorded_ticks(ticks);
}

struct EvaluatedKind {
    std::int16_t kind;
    std::int32_t state;
    bool has_a_term_for_every_store;
};

class EvaluationFallbackTest : public Section05EnemyRecording, public ::testing::WithParamInterface<EvaluatedKind> {};

// Every kind of the section once with the native evaluation on: a store without its term is
// noted, and the enemy goes on under the game's own routine.
TEST_P(EvaluationFallbackTest, EveryKindRunsUnderEvaluationAndAStoreWithoutATermIsOnlyNoted) {
    const EvaluatedKind& c = GetParam();
    become(c.kind);
    enter(c.state);
    EXPECT_NO_THROW(record_one_tick());
    EXPECT_EQ(velm::native_enemy::native_enemy_stores().unreviewed_store.empty(), c.has_a_term_for_every_store)
        << velm::native_enemy::native_enemy_stores().unreviewed_store;
    const float y_before = object.y;
    const float yaw_before = object.rotation_y;
    run_behaviour();
    EXPECT_TRUE(object.y != y_before || object.rotation_y != yaw_before || work.first_call == 1)
        << "the game's own tick ran";
}

INSTANTIATE_TEST_SUITE_P(Section5Kinds, EvaluationFallbackTest,
                         ::testing::Values(EvaluatedKind{264, 1, true}, EvaluatedKind{265, 1, true},
                                           EvaluatedKind{272, 2, true}, EvaluatedKind{273, 10, true},
                                           EvaluatedKind{316, 10, true}, EvaluatedKind{317, 1, true},
                                           EvaluatedKind{374, 1, true}, EvaluatedKind{375, 1, true},
                                           EvaluatedKind{376, 1, true}));

}  // namespace section05_enemy_recording_test
