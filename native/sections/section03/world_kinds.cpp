// The world section's kinds the preview's support rules know by number, flattened once.
#include "world_kinds.h"

#include "game/section03/addresses.h"
#include "game/section03/area_markers.h"
#include "game/section03/effect_routines.h"
#include "game/section03/kind_table.h"
#include "game/section03/object_kinds.h"
#include "game/section03/pickup_collection.h"
#include "game/section03/pickup_states.h"
#include "game/section03/projectile_kind_routines.h"
#include "game/section03/projectile_slots.h"

#include <array>
#include <iterator>

namespace velm::native_preview::world_kinds {

namespace {

namespace s3 = game::section03;
namespace fn = s3::fn;

constexpr game::ObjectKindRoutines kWorldKinds[] = {VELM_SECTION03_KIND_TABLE(VELM_OBJECT_KIND_ROW)};

constexpr std::int32_t kLastProjectileKind =
    s3::kFirstProjectileKind + static_cast<std::int32_t>(std::size(s3::kProjectileKindRoutines)) - 1;
constexpr std::int32_t kKinds = s3::kSparkleFallKind + 1;

// The kinds besides the projectiles that the common per-frame routine moves.
constexpr std::int32_t kCommonKinds[] = {0, 1, 2, 3, 4, 5, 8, 10, 11, 12, 23};
// The kind whose per-frame routine is the world's unlisted one.
constexpr std::int32_t kFramedKind = 80;

// The projectiles that are not plain: the staged shot, the one that ends with its animation, the
// player's jabs and grab, and the even kinds from 92 on, which end with their animation too.
constexpr bool plain_projectile(std::int32_t kind) {
    const bool ends_with_animation = kind == 89 || (kind >= 92 && kind % 2 == 0);
    return !ends_with_animation && kind != 83 && kind != 101 && kind != 103 && kind != 105;
}

// The routines the world's kind table names for the kind.
constexpr WorldKind listed(WorldKindClass kind_class, std::int32_t kind) {
    for (const game::ObjectKindRoutines& row : kWorldKinds) {
        if (row.kind == kind) {
            return {kind_class, row.per_frame, row.contact};
        }
    }
    return {kind_class};
}

constexpr std::array<WorldKind, kKinds> kTable = [] {
    std::array<WorldKind, kKinds> table{};
    for (const std::int32_t kind : kCommonKinds) {
        table[kind] = {WorldKindClass::common, fn::velm_object_update_none};
    }
    for (std::int32_t kind = s3::kFirstProjectileKind; kind <= kLastProjectileKind; ++kind) {
        table[kind] = {WorldKindClass::projectile, fn::velm_object_update_none, 0, plain_projectile(kind)};
    }
    table[kCarriedKind] = {WorldKindClass::carried, fn::velm_current_object_state1_start};
    for (std::int32_t kind = s3::kFirstAreaMarkerKind; kind <= s3::kLastAreaMarkerKind; ++kind) {
        table[kind] = {WorldKindClass::area_marker, fn::velm_area_marker_update};
    }
    table[kFramedKind] = {WorldKindClass::framed, s3::kKind80FrameRoutine};
    for (std::int32_t kind = s3::kFirstPickupKind; kind <= s3::kLastPickupKind; ++kind) {
        table[kind] = listed(WorldKindClass::pickup, kind);
    }
    table[s3::kTwinkleKind] = listed(WorldKindClass::twinkle, s3::kTwinkleKind);
    table[s3::kBurstPieceKind] = listed(WorldKindClass::burst_piece, s3::kBurstPieceKind);
    table[s3::kSparkleFallKind] = listed(WorldKindClass::sparkle_fall, s3::kSparkleFallKind);
    return table;
}();

constexpr WorldKind kOther{};

constexpr std::size_t kClasses = static_cast<std::size_t>(WorldKindClass::sparkle_fall) + 1;
constexpr std::array<const WorldKind*, kClasses> kFirstOfClass = [] {
    std::array<const WorldKind*, kClasses> first{};
    for (const WorldKind& kind : kTable) {
        const auto c = static_cast<std::size_t>(kind.kind_class);
        if (first[c] == nullptr) {
            first[c] = &kind;
        }
    }
    return first;
}();

}  // namespace

const WorldKind& world_kind(std::int32_t kind) {
    return kind >= 0 && kind < kKinds ? kTable[static_cast<std::size_t>(kind)] : kOther;
}

const WorldKind& world_kind_of(WorldKindClass kind_class) {
    const WorldKind* first = kFirstOfClass[static_cast<std::size_t>(kind_class)];
    return first != nullptr ? *first : kOther;
}

bool world_projectile_routine_holds(GuestMemory mem, std::int32_t kind) {
    return world_kind(kind).kind_class == WorldKindClass::projectile &&
           s3::velm_projectile_kind_table{mem, kind}.routine ==
               s3::kProjectileKindRoutines[kind - s3::kFirstProjectileKind];
}

}  // namespace velm::native_preview::world_kinds
