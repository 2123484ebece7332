#pragma once
// Cutscene actors: the commands that tie a pool object to an actor record (a new object of a
// kind, the player's double, one built from the description template, or an object already in
// the world), and those that hand it back or finish it. A held object's own behaviour does not
// run; the actor step moves it instead.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_ACTORS(F, ALIAS)               \
    /* a0 actor number. */                                     \
    F(velm_cutscene_actor_release, 0x801E0AFC, 0x5C)           \
    /* a0 the executing track, for every command. */           \
    F(velm_cutscene_cmd_actor_spawn, 0x801E0B58, 0x210)        \
    F(velm_s3_801E0D68, 0x801E0D68, 0x1A8)                     \
    F(velm_cutscene_cmd_actor_spawn_custom, 0x801E0F10, 0x344) \
    F(velm_s3_801E1254, 0x801E1254, 0x27C)                     \
    F(velm_cutscene_cmd_actor_adopt, 0x801E14D0, 0x14C)        \
    F(velm_cutscene_cmd_actor_let_go, 0x801E2E54, 0x58)        \
    F(velm_cutscene_cmd_actor_set_state, 0x801E2EAC, 0x6C)     \
    F(velm_cutscene_cmd_actor_remove, 0x801E2F18, 0x70)        \
    F(velm_cutscene_cmd_actors_remove_all, 0x801E2F88, 0x9C)   \
    F(velm_cutscene_cmd_work_byte, 0x801E3024, 0x7C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_ACTORS)

namespace game::section03 {

// The 24-byte object description the custom spawn commands copy and fill in.
constexpr std::uint32_t kCutsceneDescriptionTemplate = 0x801FAED4;
constexpr std::uint32_t kCutsceneDescriptionSize = 24;
// The player's double for character c is object kind kFirstDoubleKind + c.
constexpr std::int16_t kFirstDoubleKind = 136;
// The character condition of the spawn commands: -2 compares with the track's recorded character.
constexpr std::int16_t kTrackCharacter = -2;

}  // namespace game::section03
