#pragma once
// Where section 15 lives: stage slot A, which the overlays of sections 4, 7 and 10 share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section15 {

constexpr std::uint32_t kRomAddress = 0xE5480;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x6640;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 330's sprite script.
constexpr std::uint32_t kCodeEnd = 0x80223A2C;

// The description lists the group spawn routines create (overlay data).
constexpr std::uint32_t kKind332List = 0x80223AB8;
constexpr std::uint32_t kKind334List = 0x80223AF0;
constexpr std::uint32_t kKind337List = 0x80223B38;

}  // namespace game::section15
