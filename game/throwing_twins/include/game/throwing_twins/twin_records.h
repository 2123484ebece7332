#pragma once
// The records both twins lay out alike: a player's throw, and the head of a panel record.

#include "runtime/guest_record.h"

#include <cstdint>

namespace game::twin_throwing {

// A player's throw (player p at the section's throws + 8 p).
struct velm_twin_throw : GuestRecord {
    static constexpr std::uint32_t kSize = 0x08;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> in_flight{this, 0x00};
    GuestField<std::int16_t> pose_latch{this, 0x02};
    GuestField<std::int16_t> landing_state{this, 0x04};
    GuestField<std::int16_t> target{this, 0x06};

    static constexpr std::int32_t kInFlight = 0x00;
    static constexpr std::int32_t kTarget = 0x06;
};

// The head of a panel record: the panel's place, its turn and its state. Section 27's record goes
// on with the panel's number and swing start, section 29's with its value.
struct velm_twin_panel : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<float> x{this, 0x00};
    GuestField<float> y{this, 0x04};
    GuestField<float> turn_speed{this, 0x08};
    GuestField<float> turn_step{this, 0x0C};
    GuestField<std::int16_t> state{this, 0x10};

    static constexpr std::int32_t kState = 0x10;
};

}  // namespace game::twin_throwing
