#pragma once
// What a throw launch of the twin throwing games takes from the game around it, planted for both
// sections' tests: a game heap, the sine's and the arc tangent's constants, the thrown object's model item 551 as
// already loaded, the degree-to-radian factor and per-character throw origins told apart.

#include "../section00/trig_constants.h"
#include "game/section00/game_heap.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <numbers>

namespace twin_throw_stage {

constexpr std::uint32_t kHeap = 0x80600000;
constexpr std::uint32_t kHeapBytes = 0x8000;
constexpr std::uint32_t kModelBlock = 0x80580000;
constexpr std::int32_t kThrownModelItem = 551;
constexpr std::uint32_t kCharacterCount = 6;

// Character c throws from (lane x + x, y, depth - z) with x, y, z of its own.
constexpr std::int16_t origin_x(std::uint32_t c) { return static_cast<std::int16_t>(-7 + 3 * static_cast<int>(c)); }
constexpr std::int16_t origin_y(std::uint32_t c) { return static_cast<std::int16_t>(55 + 2 * static_cast<int>(c)); }
constexpr std::int16_t origin_z(std::uint32_t c) { return static_cast<std::int16_t>(13 + 5 * static_cast<int>(c)); }

inline void plant_throw_stage(std::uint8_t* rdram, guest_context* ctx, std::uint32_t origins, std::uint32_t radians) {
    const GuestMemory mem{rdram};
    section00_test::plant_trig_constants(mem);
    mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
    GuestCall{rdram, ctx}.arg(kHeap).arg(kHeapBytes).call(velm_heap_init);
    const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[40];
    asset.data = kModelBlock;
    asset.id = kThrownModelItem;
    asset.references = 1;
    mem.set_u32(kModelBlock + 0x0C, 0x40);
    mem.set_u32(kModelBlock + 0x44, 24);
    mem.set_f64(radians, std::numbers::pi / 180.0);
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
        mem.set_s16(origins + 6 * c + 0, origin_x(c));
        mem.set_s16(origins + 6 * c + 2, origin_y(c));
        mem.set_s16(origins + 6 * c + 4, origin_z(c));
    }
}

}  // namespace twin_throw_stage
