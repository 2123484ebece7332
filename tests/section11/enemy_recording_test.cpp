// Section 11's kinds recorded by the native enemy layer through their own routines: a tick recorded
// inside a preview slice gives the tick's start at u = 0 and at u = 1 what the game's own tick
// stores; and every kind runs once under the evaluation, a store without a term only noted.
#include "../stage_overlays/native_recording.h"
#include "game/section00/sprite_anims.h"
#include "game/section11/diving_flier.h"
#include "section11_fixture.h"

#include <vector>

namespace section11_enemy_recording_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

class Section11EnemyRecording : public stage_overlay_test::NativeRecordingTest<section11_test::Section11Test> {
protected:
    Section11EnemyRecording() : NativeRecordingTest(velm_section11_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn3::velm_object_set_scale, fn3::velm_object_work_set_byte_2c,
                   fn0::velm_object_part_set_anim_paused});
        mem.set_f64(game::section11::kDiveRadians, 1.0);
        player_distance = 100.0f;
    }
};

TEST_F(Section11EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8022DE40: the second tick of kind 318's tip-over, 6 degrees on.
        {"318 tipping", 318, 10, 1, [this] { object.rotation_x = 20.0f; }, {0x0C}, {}},
        // 0x8022EA54: kind 319 spinning as it falls.
        {"319 falling", 319, 10, 1, [this] { object.rotation_x = 40.0f; }, {0x0C}, {}},
    };
    expect_recorded_ticks(ticks);
}

struct EvaluatedKind {
    std::int16_t kind;
    std::int32_t state;
    bool has_a_term_for_every_store;
};

class EvaluationFallbackTest : public Section11EnemyRecording, public ::testing::WithParamInterface<EvaluatedKind> {};

TEST_P(EvaluationFallbackTest, EveryKindRunsUnderEvaluationAndAStoreWithoutATermIsOnlyNoted) {
    become(GetParam().kind);
    enter(GetParam().state);
    EXPECT_NO_THROW(record_one_tick());
    EXPECT_EQ(velm::native_enemy::native_enemy_stores().unreviewed_store.empty(), GetParam().has_a_term_for_every_store)
        << velm::native_enemy::native_enemy_stores().unreviewed_store;
    EXPECT_NO_THROW(run_behaviour());
    EXPECT_EQ(work.first_call == 0, false) << "the game's own tick ran the state's set-up";
}

// Every kind's states reach only stores the layer has a term for.
INSTANTIATE_TEST_SUITE_P(Section11Kinds, EvaluationFallbackTest,
                         ::testing::Values(EvaluatedKind{318, 1, true}, EvaluatedKind{319, 2, true},
                                           EvaluatedKind{308, 10, true}, EvaluatedKind{309, 4, true},
                                           EvaluatedKind{310, 1, true}));

}  // namespace section11_enemy_recording_test
