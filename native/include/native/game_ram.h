#pragma once

// The game's own 8 MiB of RDRAM, which the native programs' checks keep guest addresses inside
// (the guest RAM window reaches further, see runtime/guest_memory.h).

#include "runtime/guest_address_map.h"

#include <cstdint>

namespace native_game_ram {

constexpr std::uint32_t kStart = kGuestRamBase;
constexpr std::uint32_t kEnd = static_cast<std::uint32_t>(kGuestRdramEnd);

// A record of `size` bytes at an `alignment`-aligned address inside the game's 8 MiB.
constexpr bool inside(std::uint32_t address, std::uint32_t alignment, std::uint64_t size) {
    return address % alignment == 0 && address >= kStart && std::uint64_t{address} + size <= kEnd;
}

}  // namespace native_game_ram
