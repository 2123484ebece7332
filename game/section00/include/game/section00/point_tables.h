#pragma once
// The points the game keeps in tables, one record a row: screen positions as halfwords or words,
// and places on the floor as halfwords.

#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

// A screen position in halfwords: where a menu or HUD image or mark is drawn.
struct velm_screen_point : GuestRecord {
    static constexpr std::uint32_t kSize = 4;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> y{this, 0x2};
};

// A screen position in words.
struct velm_screen_point32 : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> x{this, 0x0};
    GuestField<std::int32_t> y{this, 0x4};
};

// A place on the floor in whole units, x and z: a waypoint of a path.
struct velm_floor_point : GuestRecord {
    static constexpr std::uint32_t kSize = 4;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> z{this, 0x2};
};

}  // namespace game::section00
