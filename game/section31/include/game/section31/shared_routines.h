#pragma once
// Section 31's spawn routines, the message routine of its biters and strafer, and the routines it
// shares with the other slot-A overlays (game/stage_overlays) at this overlay's addresses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_SHARED_ROUTINES(F, ALIAS)         \
    F(velm_s31_k277_spawn, 0x8021D6D0, 0x90)             \
    F(velm_s31_message, 0x8021D760, 0x7C)                \
    F(velm_s31_k278_spawn, 0x8021E320, 0xB0)             \
    ALIAS(velm_s31_message, 0x8021E3D0, 0x7C)            \
    ALIAS(velm_do_nothing, 0x8021F4DC, 0x8)              \
    ALIAS(velm_s31_message, 0x8021F4E4, 0x7C)            \
    F(velm_s31_k280_spawn, 0x8021F808, 0x98)             \
    ALIAS(velm_enemy_contact_standard, 0x8021F8A0, 0x64) \
    F(velm_s31_k269_spawn, 0x8021FBF8, 0xD8)             \
    ALIAS(velm_enemy_contact_standard, 0x8021FCD0, 0x64) \
    F(velm_s31_k270_spawn, 0x802203D8, 0x80)             \
    ALIAS(velm_enemy_contact_standard, 0x80220458, 0x64) \
    F(velm_s31_k271_spawn, 0x80220C2C, 0x98)             \
    ALIAS(velm_enemy_contact_standard, 0x80220CC4, 0x64) \
    F(velm_s31_k281_spawn, 0x802216CC, 0x98)             \
    F(velm_s31_k282_spawn, 0x802224E4, 0x80)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_SHARED_ROUTINES)

namespace game::section31 {

// The spawn routines' description lists (overlay data).
constexpr std::uint32_t kKind277List = 0x80223770;
constexpr std::uint32_t kKind278List = 0x80223798;
constexpr std::uint32_t kKind280List = 0x80223818;
constexpr std::uint32_t kKind269List = 0x80223848;
constexpr std::uint32_t kKind270List = 0x80223864;
constexpr std::uint32_t kKind271List = 0x80223880;
constexpr std::uint32_t kKind281List = 0x8022389C;
constexpr std::uint32_t kKind282List = 0x802238BC;
// Kind 280's sprite script on part 2 while it stands (overlay data).
constexpr std::uint32_t kKind280StandScript = 0x80223800;

// The contact type that defeats a biter or the strafer whatever hit points it has left.
constexpr std::int16_t kDefeatingContactType = 7;

}  // namespace game::section31
