#pragma once
// What makes areas talk: the area markers (object kinds 71 to 74), which exist while their area
// has an action for their variant, float about their home point and, examined with B, turn to the
// player and open the area's message; the notice object, whose examination opens a message by its
// spawn parameter; and the ambient sounds of some areas, which the world's main update plays.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_AREA_MARKERS(F, ALIAS)          \
    F(velm_area_marker_spawn, 0x801EEB34, 0x13C)       \
    F(velm_area_marker_contact, 0x801EEC70, 0x84)      \
    F(velm_area_marker_circle, 0x801EECF4, 0x18C)      \
    F(velm_area_marker_face_player, 0x801EEE80, 0x148) \
    F(velm_area_marker_update, 0x801EEFC8, 0x108)      \
    F(velm_notice_spawn, 0x801EF0D0, 0xB0)             \
    F(velm_notice_contact, 0x801EF180, 0x16C)          \
    F(velm_ambient_sound_chance, 0x801EF308, 0x44)     \
    F(velm_ambient_sound_251, 0x801EF34C, 0x28)        \
    F(velm_ambient_sound_257, 0x801EF374, 0x30)        \
    F(velm_area_ambient_init, 0x801EF3A4, 0x9C)        \
    F(velm_area_ambient_update, 0x801EF440, 0xA0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_AREA_MARKERS)
// The names the game's documentation also gives the ambience's set-up and update.
VELM_FUNCTION_NAME_ALIAS(section03, velm_area_special_init, velm_area_ambient_init)
VELM_FUNCTION_NAME_ALIAS(section03, velm_area_special_update, velm_area_ambient_update)

namespace game::section03 {

constexpr std::int16_t kFirstAreaMarkerKind = 71;
constexpr std::int16_t kLastAreaMarkerKind = 74;

// An area marker's state while it faces the player over the message it opened.
constexpr std::int32_t kMarkerExamined = 2;

// The doubles of the markers' motion: the circling turn and the bobbing phase step per tick.
namespace area_marker_doubles {
inline constexpr std::uint32_t kCirclingRadians = 0x802151E8;
inline constexpr std::uint32_t kBobbingRadians = 0x802151F0;
}  // namespace area_marker_doubles

}  // namespace game::section03
