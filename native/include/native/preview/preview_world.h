#pragma once
// What the preview's shared core reads of the world it runs in, beyond the object library: the
// routines a slice runs in the world's order, the object update's sites, the world's own kinds, the
// player's further words, whether the world stands in its play state, the pickups' state machine
// and the world's turn toward the player. The world section's home fills it
// (`PreviewSectionHome::world`), so the core names no section.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <span>

namespace velm::native_preview {

// A pickup's state as the preview tells the states apart; `none` for an object that is no pickup,
// `other` for a pickup in a state the preview does not tell apart.
enum class PreviewPickupState : std::uint8_t {
    none,
    other,
    idle,
    carried,
    scatter,
    grow,
    rise,
    shrink,
    spin_out,
    ring,
    collected,
};

// The world's routines a slice runs, in the order the world's tick runs them.
struct PreviewWorldRoutines {
    std::uint32_t contacts_clear = 0;
    std::uint32_t contacts_detect = 0;
    std::uint32_t objects_update = 0;
    std::uint32_t player_update = 0;
    std::uint32_t projectiles_update = 0;
    std::uint32_t view_point_set = 0;
    std::uint32_t camera_update = 0;
};

// The object update's site keys several of the preview's families answer at: the per-object gate,
// its three position steps and the end of each object's iteration.
struct PreviewObjectUpdateSites {
    std::uint32_t object_gate = 0;
    std::uint32_t move_x = 0;
    std::uint32_t move_y = 0;
    std::uint32_t move_z = 0;
    std::uint32_t iteration_end = 0;

    bool position_step(std::uint32_t key) const { return key == move_x || key == move_y || key == move_z; }
};

// The world's own kinds as the preview's support rules tell them apart.
enum class WorldKindClass : std::uint8_t {
    other,
    // Moved by the common per-frame routine; the projectiles are among them.
    common,
    projectile,
    // The object a character carries (`PreviewWorld::carried_kind`), on the current object's first
    // state routine.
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

// The world's turn of an object toward the player, run on the side: on a private register file,
// with the preview's time hidden, so the heading the object reaches this tick is known before the
// tick's own run of its routine.
struct PreviewSideTurn {
    // The heading the turn of `step` degrees reaches.
    float turned;
    // a1 as the routine left it, for a site that hands it on as the game's own call would.
    std::uint64_t a1;
};

struct PreviewWorld {
    PreviewWorldRoutines routines{};
    PreviewObjectUpdateSites object_update_sites{};
    // The kind of the object a character carries.
    std::int32_t carried_kind = 0;
    // The world's kind of that number (`other` for a kind the world does not tell apart), and the
    // first kind of a class (of a class with one kind, that kind).
    const WorldKind& (*kind)(std::int32_t kind) = nullptr;
    const WorldKind& (*first_kind_of)(WorldKindClass kind_class) = nullptr;
    // Whether the projectile kind table's entry for the kind still names the kind's own routine.
    bool (*projectile_routine_holds)(GuestMemory mem, std::int32_t kind) = nullptr;
    // The word that holds the player's partner, the float.
    std::uint32_t partner_word = 0;
    // The contact test's scratch words, which the detection leaves as its last test had them.
    std::span<const std::uint32_t> contact_scratch{};
    // Whether the world sits in its ordinary loop with the player in a state the native path
    // covers; with `skip_area_change_flag` an area change under way passes, with `allow_hold` the
    // player held by an object does.
    bool (*play_state_ok)(std::uint8_t* rdram, bool skip_area_change_flag, bool allow_hold) = nullptr;
    // Whether an object holds the player (and blocks it) now.
    bool (*player_held_by_object)(GuestMemory mem) = nullptr;
    // The player's count of ticks in its current state.
    std::int16_t (*player_state_counter)(GuestMemory mem) = nullptr;
    // Whether the player stands still on a surface whose picture holds its first frame.
    bool (*player_frame_pinned)(GuestMemory mem) = nullptr;
    // The state of an object of `kind` in `state`, as a pickup.
    PreviewPickupState (*pickup_state)(std::int32_t kind, std::int32_t state) = nullptr;
    // Whether a rising or shrinking pickup (`state`) whose next step would start from `scale` and
    // `height` has reached its end, where it stands still.
    bool (*pickup_motion_ended)(GuestMemory mem, PreviewPickupState state, std::uint32_t work, double scale,
                                double height) = nullptr;
    // Turns `object` toward the player by `step` degrees on the side; the town characters and the
    // orbiting kinds ask it alike.
    PreviewSideTurn (*turn_toward_player)(const guest_context* ctx, GuestMemory mem, std::uint32_t object,
                                          float step) = nullptr;
};

// The world the preview runs in, from the world section's home.
const PreviewWorld& native_preview_world();

}  // namespace velm::native_preview
