#pragma once
// The head of both twins' panel records: the panel's place, its turn and its state. Section 27's
// record goes on with the panel's number and swing start, section 29's with its value.

#include "runtime/guest_record.h"

#include <cstdint>

namespace game::twin_throwing {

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
