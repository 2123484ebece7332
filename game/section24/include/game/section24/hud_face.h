#pragma once
// The actor's face on the HUD, drawn every frame: the result's face after play, else the face of
// a trick the character knows, of lying, of a pickup's cheer while its timer runs, of being stuck,
// or of long idling.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_HUD_FACE(F, ALIAS) F(velm_s24_mini_801C8E60, 0x801C8E60, 0x264)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_HUD_FACE)

namespace game::section24 {

// The asset indices of the character's seven face images (s32 each), by face.
constexpr std::uint32_t kFaceImages = 0x801CA5A8;
constexpr std::uint32_t kFaceCount = 7;
// The texels and palette of the face drawn last.
constexpr std::uint32_t kFacePixels = 0x801CA5A0;
constexpr std::uint32_t kFacePalette = 0x801CA58C;
// The fraction of the goal count the result's good face needs (f64, section data).
constexpr std::uint32_t kFaceGoalFraction = 0x801CA318;

}  // namespace game::section24
