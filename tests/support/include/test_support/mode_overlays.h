#pragma once
// The overlays of the game's mode switch as their own headers declare them: where each lies, what
// it is loaded over and the modes it starts. For fixtures that place an overlay's bytes or stand an
// overlay in without linking its section.

#include "game/game_mode_entries.h"
#include "game/section.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_support {

struct ModeOverlay {
    std::uint32_t index;
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::array<std::uint8_t, 2> loaded_over;
    std::vector<game::GameModeEntry> game_modes;
};

// The overlay, or nullptr for a section the mode switch does not load.
const ModeOverlay* mode_overlay(std::uint32_t section);

// Section 0's mode switch registered, as the program registers it, with the linked sections and
// the overlays (by number) as their headers declare them; forgotten again when it goes.
class RegisteredModeOverlays {
public:
    RegisteredModeOverlays(std::initializer_list<const game::SectionDefinition*> linked,
                           std::initializer_list<std::uint32_t> overlays);
    ~RegisteredModeOverlays();
    RegisteredModeOverlays(const RegisteredModeOverlays&) = delete;
    RegisteredModeOverlays& operator=(const RegisteredModeOverlays&) = delete;

private:
    std::vector<game::SectionDefinition> overlays_;
};

}  // namespace test_support
