#pragma once
// The session opens every frame system's frame with the guest address of the bank it builds; the
// systems keep their per-bank state by index.

#include "game/section00/addresses.h"

#include <cstdint>

namespace velm::native_session {

// Past the game's two banks: an address that is no bank of the game's.
inline constexpr std::uint32_t kNoFrameBank = 2;

// 0 or 1 for the game's banks, kNoFrameBank for any other address.
constexpr std::uint32_t native_frame_bank_index(std::uint32_t bank_address) {
    for (std::uint32_t index = 0; index < 2; ++index) {
        if (bank_address == game::section00::frame_bank(index)) {
            return index;
        }
    }
    return kNoFrameBank;
}

}  // namespace velm::native_session
