// The recording flags and the guards that hold them for exactly one run of a routine.

#include "native/enemies/enemy_recording.h"

#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"

namespace velm::native_enemy {

EnemyRecordingFlags& native_enemy_recording_flags() {
    static EnemyRecordingFlags flags;
    return flags;
}

bool native_enemy_evaluation_active() { return native_enemy_recording_flags().evaluating; }

bool native_enemy_replay_active() { return native_enemy_recording_flags().replaying; }

EnemyRecordingScope::EnemyRecordingScope(std::uint32_t object)
    : previous_object_(
          native_model::native_model_simulation_set_active_object(native_model::native_model_simulation(), object)),
      previous_evaluating_(native_enemy_recording_flags().evaluating) {
    native_enemy_recording_flags().evaluating = true;
}

EnemyRecordingScope::~EnemyRecordingScope() {
    native_model::native_model_simulation_set_active_object(native_model::native_model_simulation(), previous_object_);
    EnemyRecordingFlags& flags = native_enemy_recording_flags();
    flags.evaluating = previous_evaluating_;
    flags.open = false;
}

void EnemyRecordingScope::open(const native_time::SimulationSlice& slice) {
    native_enemy_clear_recording_tables();
    EnemyRecordingFlags& flags = native_enemy_recording_flags();
    flags.slice = slice;
    flags.open = true;
}

EnemyReplayScope::EnemyReplayScope() : previous_replaying_(native_enemy_recording_flags().replaying) {
    native_enemy_recording_flags().replaying = true;
}

EnemyReplayScope::~EnemyReplayScope() { native_enemy_recording_flags().replaying = previous_replaying_; }

}  // namespace velm::native_enemy
