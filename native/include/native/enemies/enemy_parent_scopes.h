#pragma once
// A riding enemy needs its parent in a definite state whenever its code or its evaluation reads
// the parent: the parent's end-of-tick state while the rider is recorded, its interpolated pose
// while the rider is evaluated. Each scope writes chosen floats of the parent (and of the parent's
// companions) and on leaving puts back every word that still holds what it wrote.

#include "native/enemies/enemy_period.h"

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

class NativeEnemyParentStateScope {
public:
    NativeEnemyParentStateScope(std::uint8_t* rdram, const EnemyActorIdentity& identity);
    ~NativeEnemyParentStateScope() { close(); }
    NativeEnemyParentStateScope(const NativeEnemyParentStateScope&) = delete;
    NativeEnemyParentStateScope& operator=(const NativeEnemyParentStateScope&) = delete;

    void close();

private:
    struct Write {
        EnemyActorIdentity object;
        std::uint32_t address;
        std::uint32_t old_word;
        std::uint32_t new_word;
    };
    void write(const EnemyActorIdentity& object, std::uint32_t address, float value);
    void open(const EnemyActorIdentity& identity);
    void keep_companion_value(const Write& entry, std::uint32_t word);

    std::uint8_t* rdram_;
    EnemyActorLookup parent_;
    bool companions_ = false;
    std::vector<Write> writes_;
};

}  // namespace velm::native_enemy
