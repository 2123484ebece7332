// The latches of the gravity step and of the turn toward the player while a routine is recorded.

#include "native/enemies/enemy_latches.h"

#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_latches {

constexpr std::uint32_t kWorkWordOffset = velm_object_record::kWork;
constexpr std::uint32_t kVerticalSpeedOffset = game::section03::velm_object_work::velocity_offset(1);
constexpr std::uint32_t kHeadingOffset = game::section03::velm_object_work::kHeading;

// The object argument when it is the current object with a work block inside the game's RAM.
bool latch_target(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t& object, std::uint32_t& work) {
    const GuestMemory mem{rdram};
    object = static_cast<std::uint32_t>(ctx->r[4]);
    if (object != mem.u32(game::section03::kCurrentObject) ||
        !native_game_ram::inside(object, 4, kWorkWordOffset + 4)) {
        return false;
    }
    work = mem.u32(object + kWorkWordOffset);
    return native_game_ram::inside(work, 4, kEnemyWorkBytes);
}

}  // namespace enemy_latches

void native_enemy_latch_vertical_speed(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit) {
    if (!native_enemy_evaluation_active()) {
        return;
    }
    EnemyVerticalSpeedLatch& latch = native_enemy_stores().vertical_speed_latch;
    const GuestMemory mem{rdram};
    if (exit != 0) {
        if (latch.valid) {
            latch.speed_after = mem.u32(latch.work + enemy_latches::kVerticalSpeedOffset);
            latch.result = static_cast<std::uint32_t>(ctx->r[2]);
        }
        return;
    }
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    if (!enemy_latches::latch_target(rdram, ctx, object, work)) {
        return;
    }
    const std::int32_t calls = latch.valid ? latch.calls + 1 : 1;
    latch = {object, work, mem.u32(work + enemy_latches::kVerticalSpeedOffset), 0, calls, 0, true};
}

void native_enemy_latch_heading_turn(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit) {
    if (!native_enemy_evaluation_active()) {
        return;
    }
    EnemyHeadingTurnLatch& latch = native_enemy_stores().heading_turn_latch;
    if (exit != 0) {
        if (latch.valid) {
            latch.result = guest_fpr_s(ctx, 0);
        }
        return;
    }
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    if (!enemy_latches::latch_target(rdram, ctx, object, work)) {
        return;
    }
    const std::int32_t calls = latch.valid ? latch.calls + 1 : 1;
    latch = {object, work, GuestMemory{rdram}.u32(work + enemy_latches::kHeadingOffset), 0.0f, calls, true};
}

}  // namespace velm::native_enemy
