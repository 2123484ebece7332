#pragma once
// A character code of the game's texts: two bytes, high first. The game reads it a byte at a time,
// since a text need not stay two-byte aligned after a number.

#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

struct velm_text_code : GuestRecord {
    static constexpr std::uint32_t kSize = 2;
    using GuestRecord::GuestRecord;
    GuestField<std::uint8_t> high{this, 0x0};
    GuestField<std::uint8_t> low{this, 0x1};
    std::uint16_t value() const { return static_cast<std::uint16_t>(high << 8 | low); }
};

inline std::uint16_t text_code(GuestMemory mem, std::uint32_t address) { return velm_text_code{mem, address}.value(); }

}  // namespace game::section00
