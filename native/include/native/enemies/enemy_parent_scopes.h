#pragma once
// A riding enemy needs its parent in a definite state whenever its code or its evaluation reads
// the parent: the parent's end-of-tick state while the rider is recorded, its interpolated pose
// while the rider is evaluated. Each scope writes chosen floats of the parent (and of the parent's
// companions) and on leaving puts back every word that still holds what it wrote. Every recorded
// enemy sees the enemies before it in the update at their end of tick the same way.

#include "native/enemies/enemy_period.h"
#include "native/simulation_slice.h"

#include <cstdint>
#include <vector>

namespace velm::native_enemy {

class NativeEnemyParentPoseScope {
public:
    NativeEnemyParentPoseScope(std::uint8_t* rdram, const Period& record, double fraction);
    ~NativeEnemyParentPoseScope() { close(); }
    NativeEnemyParentPoseScope(const NativeEnemyParentPoseScope&) = delete;
    NativeEnemyParentPoseScope& operator=(const NativeEnemyParentPoseScope&) = delete;

    void close();

private:
    struct Write {
        std::uint32_t address;
        std::uint32_t old_word;
        std::uint32_t new_word;
    };
    void write(std::uint32_t address, float value);

    std::uint8_t* rdram_;
    EnemyActorLookup parent_;
    std::vector<Write> writes_;
    bool active_ = false;
};

// The other enemies' words a scope stands at chosen values for a recorded routine, and what it
// leaves of them: a word the routine left as stood goes back to what it held; a word the routine
// wrote again stays, and its enemy's record can be told to keep it.
class EnemyStoodWords {
public:
    explicit EnemyStoodWords(std::uint8_t* rdram) : rdram_(rdram) {}

    void write(const EnemyActorIdentity& object, std::uint32_t address, float value);
    // Puts back the words of enemies still where they stood; with keep_changed, the record of an
    // enemy whose word the routine wrote again keeps that word for the rest of its tick.
    void put_back(bool keep_changed);
    void forget() { writes_.clear(); }

private:
    struct Write {
        EnemyActorIdentity object;
        std::uint32_t address;
        std::uint32_t old_word;
        std::uint32_t new_word;
    };
    std::uint8_t* rdram_;
    std::vector<Write> writes_;
};

class NativeEnemyParentStateScope {
public:
    NativeEnemyParentStateScope(std::uint8_t* rdram, const EnemyActorIdentity& identity);
    ~NativeEnemyParentStateScope() { close(); }
    NativeEnemyParentStateScope(const NativeEnemyParentStateScope&) = delete;
    NativeEnemyParentStateScope& operator=(const NativeEnemyParentStateScope&) = delete;

    void close();

private:
    void open(const EnemyActorIdentity& identity);

    std::uint8_t* rdram_;
    EnemyActorLookup parent_;
    bool companions_ = false;
    EnemyStoodWords stood_;
};

// While an enemy is recorded, every enemy the tick's object update has already passed stands where
// the game's own update leaves it, at its end of tick: its position, yaw and heading, not the
// pose the slice presents. A word the recorded routine writes in one of them (a push, a rider
// stepping its parent back out of a wall) stays as written, and that enemy's record holds it for
// the rest of the tick, as the game's tick ends there.
class NativeEnemyPassedEnemiesScope {
public:
    NativeEnemyPassedEnemiesScope(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                  const native_time::SimulationSlice& slice);
    ~NativeEnemyPassedEnemiesScope() { close(); }
    NativeEnemyPassedEnemiesScope(const NativeEnemyPassedEnemiesScope&) = delete;
    NativeEnemyPassedEnemiesScope& operator=(const NativeEnemyPassedEnemiesScope&) = delete;

    void close();

private:
    EnemyStoodWords stood_;
};

// The record of `object` keeps the word another enemy's recorded routine wrote at `address` (one
// of its position's axes, its yaw or its heading) for the rest of its tick.
void native_enemy_keep_written_word(const EnemyActorIdentity& object, std::uint32_t address, std::uint32_t word);

}  // namespace velm::native_enemy
