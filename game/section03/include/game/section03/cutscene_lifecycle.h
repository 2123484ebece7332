#pragma once
// A cutscene's life: the stage set-up starts the script of an area numbered 350 or more, the
// world's main update hands each frame to the cutscene update (tracks, then actors, then camera
// controllers) until every track has finished, and the end gives the world camera back and puts
// all cutscene state into its idle form.

#include "game/function_table.h"
#include "game/section00/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_LIFECYCLE(F, ALIAS)                  \
    F(velm_cutscene_cameras_step, 0x801E0760, 0x1F8)                 \
    F(velm_cutscene_actors_step, 0x801E3768, 0xA4)                   \
    /* a0 cartridge start, a1 cartridge end of the script. */        \
    F(velm_cutscene_load, 0x801E3CE8, 0x11C)                         \
    F(velm_cutscene_release, 0x801E3E04, 0x90)                       \
    F(velm_cutscene_end, 0x801E3E94, 0x38)                           \
    F(velm_cutscene_update, game::section00::kCutsceneUpdate, 0x190) \
    F(velm_cutscene_reset, 0x801E4614, 0xEC)                         \
    /* a0 cutscene number (the area number, 350 or more). */         \
    F(velm_cutscene_start, 0x801E4700, 0x40)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_LIFECYCLE)
VELM_FUNCTION_NAME_ALIAS(section03, velm_cutscene_start_for_area, velm_cutscene_start)

namespace game::section03 {

// A script larger than this is refused: no cutscene of the game comes near it, and a damaged table
// entry must not take the whole game heap or copy past it.
constexpr std::uint32_t kMaxCutsceneScriptSize = 0x40000;
// The world's progress word while the cutscene update runs.
constexpr std::uint32_t kProgressCutsceneUpdate = 160;

}  // namespace game::section03
