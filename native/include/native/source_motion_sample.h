#pragma once
// Where a shot stands at one instant of a game tick, how fast it moves and how its velocity changes
// over the rest of the tick: enough to place it on a smooth curve at any slice end of that tick.

#include <cstdint>

namespace velm::native_time {

struct SourceMotionSample {
    float x = 0.0f, y = 0.0f, z = 0.0f;     // object +0x9C, +0xA0, +0xA4 when the sample was made
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;  // velocity per tick (work +0x10, +0x14, +0x18)
    float ax = 0.0f, ay = 0.0f, az = 0.0f;  // change of velocity over the tick
    float pitch = 0.0f;                     // work +0x04 (the game's heading word)
    float heading = 0.0f;                   // work +0x58 (the base angle the wobble swings about)
    float phase = 0.0f;                     // work halfword +0x36
    float heading_error = 0.0f;             // correction of the base angle still to run in the tick
    std::uint32_t reserved = 0;             // keeps made_at aligned; always zero
    std::uint64_t made_at = 0;              // slice offset within the tick at which it was made
};

static_assert(sizeof(SourceMotionSample) == 64);

}  // namespace velm::native_time
