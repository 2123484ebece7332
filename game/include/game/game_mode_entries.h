#pragma once
// The game modes a section starts, as the section lists them in
// include/game/sectionNN/game_mode_entries.h:
//
//   // mode, the function the mode installs in process slot 0
//   #define VELM_SECTION03_GAME_MODE_ENTRIES(X) X(1, fn::velm_world_init)
//
// velm_add_section gathers the list into the section's definition. The mode switch of section 0
// loads the section with the overlays it is loaded over (kLoadedOver of its addresses.h) and
// installs the entry, so a section that starts a mode says so in its own folder alone.

#include <cstdint>

namespace game {

struct GameModeEntry {
    std::uint32_t mode;
    std::uint32_t entry;  // a guest function of the section
};

}  // namespace game

// A row of a section's list of game modes, as the section's definition lists it.
#define VELM_GAME_MODE_ENTRY(mode, entry) game::GameModeEntry{mode, entry},
