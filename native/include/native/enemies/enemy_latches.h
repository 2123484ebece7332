#pragma once
// What two shared routines of the game compute for the enemy being recorded, which the float-store
// hook cannot see as plain stores: the gravity step of an object and its turn toward the player.

#include <cstdint>

struct guest_context;

namespace velm::native_enemy {

// The bytes of an enemy's work block the native layer reads and keeps.
inline constexpr std::uint32_t kEnemyWorkBytes = 0xDC;

struct EnemyVerticalSpeedLatch {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t speed_before = 0;
    std::uint32_t speed_after = 0;
    std::int32_t calls = 0;
    std::uint32_t result = 0;
    bool valid = false;
};

struct EnemyHeadingTurnLatch {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t heading_before = 0;
    float result = 0.0f;
    std::int32_t calls = 0;
    bool valid = false;
};

// Exit 0 at the routine's entry, nonzero before it returns; both act only while a routine is
// being recorded, and only for the object the game's update is running.
void native_enemy_latch_vertical_speed(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit);
void native_enemy_latch_heading_turn(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit);

}  // namespace velm::native_enemy
