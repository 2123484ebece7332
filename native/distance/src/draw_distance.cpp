#include "distance/draw_distance.h"

#include "distance/spill_storage.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/shell.h"
#include "runtime/native_hooks/spawner.h"
#include "runtime/native_hooks/world_module.h"

#include <cmath>

namespace velm::distance {

namespace draw_distance {

constexpr float kMin = 1.0f;
constexpr float kMax = 5.0f;
constexpr std::uint32_t kFirstWorldObject = 30;
constexpr std::uint32_t kWorldObjectEnd = 600;
constexpr std::uint32_t kMinFreeObjects = 80;
constexpr std::uint64_t kMinFreeBlock = 0x200000;
constexpr std::uint32_t kMinFreeSpriteAnims = 128;
constexpr std::uint32_t kMinFreeAssets = 256;
constexpr std::uint32_t kSpawnPointCount = 256;
constexpr std::uint32_t kWorkBlockBytes = 244;

struct SpawnLatch {
    bool armed = false;
    bool creation_failed = false;
};

SpawnLatch& latch() {
    static SpawnLatch l;
    return l;
}

float m() { return draw_distance_multiplier().load(std::memory_order_relaxed); }

game::section00::objects::velm_object_record object_record(GuestMemory mem, std::uint32_t i) {
    return {mem, game::section00::objects::kArray + i * game::section00::objects::kRecordSize};
}

}  // namespace draw_distance

std::atomic<float>& draw_distance_multiplier() {
    static std::atomic<float> multiplier{1.0f};
    return multiplier;
}

float native_draw_distance_set_multiplier(float value) {
    using namespace draw_distance;
    const float clamped = !std::isfinite(value) ? kMin : value > kMax ? kMax : value < kMin ? kMin : value;
    draw_distance_multiplier().store(clamped, std::memory_order_relaxed);
    return clamped;
}

float velm_native_scale_draw_distance(float d) {
    const float multiplier = draw_distance::m();
    return multiplier == 1.0f ? d : multiplier * d;
}

float velm_native_scale_draw_distance_squared(float s) {
    const float multiplier = draw_distance::m();
    return multiplier == 1.0f ? s : (multiplier * s) * multiplier;
}

float velm_native_scale_draw_distance_packed(float s) {
    const float multiplier = draw_distance::m();
    return s >= kUnlimitedSquared || multiplier == 1.0f ? s : (multiplier * s) * multiplier;
}

float velm_native_scale_cull_distance(std::uint8_t* rdram, float s, float q) {
    const float multiplier = draw_distance::m();
    if (s >= q || s >= kUnlimitedSquared || multiplier == 1.0f || !native_scene_has_spare_capacity(rdram))
        return s;
    return (multiplier * s) * multiplier;
}

bool native_scene_has_spare_capacity(std::uint8_t* rdram) {
    using namespace draw_distance;
    const GuestMemory mem{rdram};
    std::uint32_t free_objects = 0;
    for (std::uint32_t i = kFirstWorldObject; i < kWorldObjectEnd; ++i) {
        free_objects += object_record(mem, i).state == 0 ? 1 : 0;
    }
    if (free_objects < kMinFreeObjects)
        return false;
    if (native_distance_largest_free_block(rdram) < kMinFreeBlock)
        return false;
    const auto& anims = game::section00::kSpriteAnimTable;
    std::uint32_t free_anims = 0;
    for (std::uint32_t i = 0; i < anims.count; ++i)
        free_anims += mem.u32(anims.record(i)) == 0 ? 1 : 0;
    if (free_anims < kMinFreeSpriteAnims)
        return false;
    std::uint32_t free_assets = 0;
    for (std::uint32_t i = 0; i < game::section00::kAssetRecordCount; ++i) {
        free_assets += mem.u32(game::section00::kAssetRecords + i * game::section00::kAssetRecordSize) == 0 ? 1 : 0;
    }
    return free_assets >= kMinFreeAssets;
}

void velm_native_spawn_pass_begin() { draw_distance::latch() = {true, false}; }

void velm_native_spawn_note_failure(std::uint8_t*, guest_context* ctx) {
    auto& l = draw_distance::latch();
    if (l.armed && static_cast<std::uint32_t>(ctx->r[reg::v0]) == 0)
        l.creation_failed = true;
}

void velm_native_spawn_pass_end(std::uint8_t* rdram, guest_context* ctx) {
    using namespace draw_distance;
    auto& l = latch();
    if (l.armed && l.creation_failed) {
        const std::uint32_t k = static_cast<std::uint32_t>(ctx->r[reg::s7]) - 1;
        const GuestMemory mem{rdram};
        bool still_has_object = false;
        for (std::uint32_t i = kFirstWorldObject; i < kWorldObjectEnd && !still_has_object; ++i) {
            const auto record = object_record(mem, i);
            const std::uint32_t w = record.work;
            still_has_object =
                record.state != 0 && guest_range_in_rdram(w, kWorkBlockBytes) &&
                static_cast<std::uint32_t>(std::int32_t{game::section03::velm_object_work{mem, w}.spawn_point}) == k;
        }
        const auto s5 = static_cast<std::uint32_t>(ctx->r[reg::s5]);
        if (!still_has_object && k < kSpawnPointCount && s5 == game::section03::kSpawnPointStates + k)
            mem.set_u8(s5, 1);
    }
    l = {};
}

void install_draw_distance_hooks() {
    ::native_draw_distance_set_multiplier.install(native_draw_distance_set_multiplier);
    ::velm_native_scale_draw_distance.install(velm_native_scale_draw_distance);
    ::velm_native_scale_draw_distance_squared.install(velm_native_scale_draw_distance_squared);
    ::velm_native_scale_draw_distance_packed.install(velm_native_scale_draw_distance_packed);
    ::velm_native_scale_cull_distance.install(velm_native_scale_cull_distance);
    ::velm_native_spawn_pass_begin.install(velm_native_spawn_pass_begin);
    ::velm_native_spawn_note_failure.install(velm_native_spawn_note_failure);
    ::velm_native_spawn_pass_end.install(velm_native_spawn_pass_end);
}

}  // namespace velm::distance
