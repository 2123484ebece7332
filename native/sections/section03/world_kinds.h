#pragma once
// The world section's own kinds as the preview's support rules tell them apart: what each kind
// number is and the routines its descriptor names when no mod has changed them. The world's home
// flattens them once into a table by kind and hands it to the shared rules through `PreviewWorld`.

#include "native/preview/preview_world.h"

#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_preview::world_kinds {

inline constexpr std::int32_t kCarriedKind = 6;

const WorldKind& world_kind(std::int32_t kind);
// The first kind of the class, as world_kind gives it: of a class with one kind, that kind.
const WorldKind& world_kind_of(WorldKindClass kind_class);

// Whether the projectile kind table's entry for the kind still names the kind's own routine.
bool world_projectile_routine_holds(GuestMemory mem, std::int32_t kind);

}  // namespace velm::native_preview::world_kinds
