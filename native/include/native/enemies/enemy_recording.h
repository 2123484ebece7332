#pragma once
// The flags every enemy hook consults while the kind entry hook runs an enemy's routine to record
// it, and the guards that set them: whatever leaves the run, an exception included, finds the
// flags and the model simulation's active object as they were before it.

#include "native/simulation_slice.h"

#include <cstdint>

namespace velm::native_enemy {

struct EnemyRecordingFlags {
    // A routine runs once to be recorded; the recording hooks act only while it is set.
    bool evaluating = false;
    // A routine's own code runs again on a copy of the register file.
    bool replaying = false;
    // From the emptying of the recording state until the kind entry hook returns.
    bool open = false;
    native_time::SimulationSlice slice{};
};

EnemyRecordingFlags& native_enemy_recording_flags();
bool native_enemy_evaluation_active();
bool native_enemy_replay_active();

// Sets the evaluation flag and makes `object` the model simulation's active object; the
// destructor puts back the previous object and flag and closes the recording.
class EnemyRecordingScope {
public:
    explicit EnemyRecordingScope(std::uint32_t object);
    ~EnemyRecordingScope();
    EnemyRecordingScope(const EnemyRecordingScope&) = delete;
    EnemyRecordingScope& operator=(const EnemyRecordingScope&) = delete;

    // Empties the hooks' recording state and opens the recording for `slice`.
    void open(const native_time::SimulationSlice& slice);

private:
    std::uint32_t previous_object_;
    bool previous_evaluating_;
};

class EnemyReplayScope {
public:
    EnemyReplayScope();
    ~EnemyReplayScope();
    EnemyReplayScope(const EnemyReplayScope&) = delete;
    EnemyReplayScope& operator=(const EnemyReplayScope&) = delete;

private:
    bool previous_replaying_;
};

}  // namespace velm::native_enemy
