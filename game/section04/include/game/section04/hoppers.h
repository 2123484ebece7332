#pragma once
// Kinds 266 and 267, the hoppers that watch the player, hop toward it within 700 and are knocked
// away when defeated; kind 267 also stands within 400 and throws what it carries, kind 268, which
// rides at its holder until released and then flies at the player.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_HOPPERS(F, ALIAS)               \
    F(velm_s4_kind266_spawn, 0x8021F0F4, 0xDC)         \
    F(velm_s4_kind266_watch, 0x8021F234, 0x248)        \
    F(velm_s4_kind266_hop, 0x8021F47C, 0x478)          \
    F(velm_s4_kind266_knocked_away, 0x8021F8F4, 0x1F0) \
    F(velm_s4_kind266_behaviour, 0x8021FAE4, 0x80)     \
    F(velm_s4_kind267_spawn, 0x8021FB64, 0x98)         \
    F(velm_s4_kind267_watch, 0x8021FC60, 0x24C)        \
    F(velm_s4_kind267_hop, 0x8021FEAC, 0x4C0)          \
    F(velm_s4_kind267_throw, 0x8022036C, 0x2AC)        \
    F(velm_s4_kind267_knocked_away, 0x80220618, 0x218) \
    F(velm_s4_kind267_behaviour, 0x80220830, 0x98)     \
    F(velm_s4_kind268_carried, 0x80220948, 0x350)      \
    F(velm_s4_kind268_behaviour, 0x80220CD0, 0x54)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_HOPPERS)

namespace game::section04 {

enum HopperState : std::int32_t { kHopperWatch = 1, kHopperHop = 2, kHopperThrow = 3 };
constexpr std::int32_t kCarriedFirst = 1;

// Overlay data: the hoppers' lists and part-2 scripts, kind 266's scale factor (a double) and the
// list of what kind 267 carries.
constexpr std::uint32_t kKind266List = 0x802244CC;
constexpr std::uint32_t kKind267List = 0x80224508;
constexpr std::uint32_t kKind266Script = 0x802244C0;
constexpr std::uint32_t kKind267Script = 0x802244FC;
constexpr std::uint32_t kKind266ScaleFactor = 0x80224668;
constexpr std::uint32_t kKind267CarriedList = 0x80224534;

}  // namespace game::section04
