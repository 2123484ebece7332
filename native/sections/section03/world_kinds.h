#pragma once
// The world section's own kinds as the preview's support rules tell them apart: what each kind
// number is and the routines its descriptor names when no mod has changed them. The world's home
// flattens them once into a table by kind; the shared rules ask it per object.

#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_preview::world_kinds {

enum class WorldKindClass : std::uint8_t {
    other,
    // Moved by the common per-frame routine; the projectiles are among them.
    common,
    projectile,
    // The object a character carries (kCarriedKind), on the current object's first state routine.
    carried,
    area_marker,
    // The kind whose per-frame routine is the unlisted one of the world's code.
    framed,
    pickup,
    // The twinkle, a pickup's linked part; the burst piece, which holds pickups; the falling sparkle,
    // a pickup that rises.
    twinkle,
    burst_piece,
    sparkle_fall,
};

struct WorldKind {
    WorldKindClass kind_class = WorldKindClass::other;
    // The descriptor's per-frame and contact routines the rules expect (0: not read).
    std::uint32_t per_frame = 0;
    std::uint32_t contact = 0;
    // A plain projectile, whose step the game's own pass takes: none that ends with its animation
    // or launches from the player's hand.
    bool plain_projectile = false;
};

inline constexpr std::int32_t kCarriedKind = 6;

const WorldKind& world_kind(std::int32_t kind);
// The first kind of the class, as world_kind gives it: of a class with one kind, that kind.
const WorldKind& world_kind_of(WorldKindClass kind_class);

// Whether the projectile kind table's entry for the kind still names the kind's own routine.
bool world_projectile_routine_holds(GuestMemory mem, std::int32_t kind);

}  // namespace velm::native_preview::world_kinds
