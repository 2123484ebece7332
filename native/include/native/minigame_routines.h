#pragma once
// A minigame routine the native program runs: the pair of entries the process slots hold while it
// plays, and the overlay they belong to. Each section lists its own in its native home
// (native/minigame_section_home.h).

#include "game/section00/addresses.h"

#include <cstdint>

namespace velm::native_time {

struct MinigameRoutine {
    std::uint32_t section;  // ROM address
    std::uint32_t update;   // the entry of process slot 0
    std::uint32_t draw;     // the entry of process slot 1
};

// Video fields per game tick of the running scene.
inline constexpr std::uint32_t kMinigameDividerWord = game::section00::kRetracesPerStep;

}  // namespace velm::native_time
