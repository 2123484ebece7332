#pragma once
// The town characters' shared steps, on which each stage section's character sites stand: the
// current object as a town character, its heading pair and the latches along the tick, and the
// game's turn toward the player run with the preview's time hidden.

#include "native/preview/town_character_sites.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace velm::native_preview::town_character_sites {

inline std::int32_t signed_value(std::int8_t value) { return value; }
inline std::int32_t signed_value(std::int16_t value) { return value; }
inline float as_float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct TownOwner {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t model;
    std::uint32_t slot;
    std::int32_t kind;
};

// The current object as a town character of a valid pool slot, when it is one.
std::optional<TownOwner> current_owner(std::uint8_t* rdram);
// The current object as a supported town character of `kind`; throws std::logic_error `message`
// otherwise.
TownOwner owner_or_throw(std::uint8_t* rdram, std::int32_t kind, const char* message);

// The owner's turn angle (its yaw) and its heading, the pair its dialogue turns.
inline std::uint32_t turn_angle_word(const TownOwner& o) {
    return game::section00::velm_object_record{o.mem, o.object}.rotation_y.address();
}
inline std::uint32_t heading_word(const TownOwner& o) {
    return game::section03::velm_object_work{o.mem, o.work}.heading.address();
}
TownHeadingPair native_preview_heading_pair(const TownOwner& o);
// One guest angle word moved along the tick by its per-tick turn, from `start` (written first)
// or from the value it holds.
float latch_angle(const TownOwner& o, std::uint32_t address, std::optional<std::uint32_t> start, float turn);
// The game's turn toward the player, run on the side with the preview's time hidden: the heading
// it reaches this tick, with a1 as the routine left it.
float turn_toward_player(guest_context* ctx, const TownOwner& o);
// The shorter turn from one angle word to another.
float turn_between(std::uint32_t from, std::uint32_t to);

}  // namespace velm::native_preview::town_character_sites
