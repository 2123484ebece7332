#pragma once
// The scenes the frame gates tell apart: the overlays by their cartridge address and the process
// entries of their screens. Section 0's words come from its own headers.

#include "game/section01/addresses.h"
#include "game/section02/addresses.h"
#include "game/section03/addresses.h"
#include "game/section49/addresses.h"

#include <cstdint>

namespace velm::native_session::scene {

// Overlay sections by cartridge address.
constexpr std::uint32_t kItemSection = game::section01::kRomAddress;
constexpr std::uint32_t kMenuSection = game::section02::kRomAddress;
constexpr std::uint32_t kWorldSection = game::section03::kRomAddress;
constexpr std::uint32_t kTextPageSection = game::section49::kRomAddress;

// Process entries (slot 0 update, slot 1 draw) of the screens the gates name.
struct EntryPair {
    std::uint32_t update;
    std::uint32_t draw;
};
constexpr EntryPair kBootScreen{0x801C0088, 0x801C012C};
constexpr EntryPair kWorldModule{0x801BB730, 0x801BB848};
constexpr EntryPair kAuxiliaryStartup{0x801B4FE4, 0x801B5064};
constexpr EntryPair kAuxiliaryCamera{0x801B59D8, 0x801B5A70};
constexpr EntryPair kAuxiliarySelector{0x801B6FD0, 0x801B70A8};
constexpr EntryPair kWorldCamera{0x801F9B58, 0x801F9C88};
// The menu overlay's screens.
constexpr EntryPair kContinueScreen{0x801BCEF8, 0x801BD078};
constexpr EntryPair kFileScreen{0x801BFAA4, 0x801BFC44};
constexpr EntryPair kTitleScreen{0x801C0BBC, 0x801C0C88};
constexpr EntryPair kEndingScreen{0x801C24A4, 0x801C267C};
constexpr EntryPair kStageMapScreen{0x801BB52C, 0x801BB648};

// The boot screen's no-controller flag, leave countdown and logo timer.
constexpr std::uint32_t kBootNoController = 0x801C68C4;
constexpr std::uint32_t kBootLeaveCountdown = 0x801C68CC;
constexpr std::uint32_t kBootLogoTimer = 0x801C68D0;

}  // namespace velm::native_session::scene
