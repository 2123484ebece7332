#pragma once
// What the preview's shared core reads of the world it runs in, beyond the object library: the
// routines a slice runs in the world's order, the player's further words, whether the world stands
// in its play state, and the pickups' state machine. The world section's home fills it
// (`PreviewSectionHome::world`), so the core names no section.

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

struct PreviewWorld {
    PreviewWorldRoutines routines{};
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
};

// The world the preview runs in, from the world section's home.
const PreviewWorld& native_preview_world();

}  // namespace velm::native_preview
