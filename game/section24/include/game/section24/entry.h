#pragma once
// The minigame's ENTRY: the scene opened, the voice unit given the minigame's dictionary, the game
// set up, the course's scenery and ground, the actor, the targets and effects, the camera, the fog,
// the screen images and the music; the session started and the items the play loads preloaded.

#include "game/function_table.h"
#include "game/section00/voice_manager.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ENTRY(F, ALIAS) F(velm_s24_entry, 0x801C9800, 0x2D0)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ENTRY)
// The entry's description names section 0's opening of the voice unit so.
inline constexpr guest_func velm_voice_setup = velm_voice_open;

namespace game::section24 {

// The voice dictionary: 45 addresses of the words' texts, the section's data.
constexpr std::uint32_t kDictionary = 0x801C9C64;
constexpr std::uint32_t kDictionaryWords = 45;

}  // namespace game::section24
