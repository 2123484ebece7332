#pragma once
// Object kind 584, the proximity gate: it opens by playing its animation forward when the player
// comes within 600 and closes by playing it back when the player goes; a spawn parameter binds it
// to event flag 127, sealed until the flag is set or once it is.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_PROXIMITY_GATE(F, ALIAS)   \
    F(velm_s16_kind584_spawn, 0x80231064, 0x17C)  \
    F(velm_s16_kind584_state1, 0x802311E8, 0xDC)  \
    F(velm_s16_kind584_state2, 0x802312C4, 0x11C) \
    F(velm_s16_kind584_behaviour, 0x802313E8, 0x80)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_PROXIMITY_GATE)

namespace game::section16 {

constexpr std::int32_t kGateClosed = 1;
constexpr std::int32_t kGateOpen = 2;
constexpr std::int32_t kGateSealed = 3;
constexpr std::uint32_t kGateEventFlag = 127;
// Overlay data: the normal and the sealed sprite script of part slot 2.
constexpr std::uint32_t kGateScript = 0x80231B0C;
constexpr std::uint32_t kGateSealedScript = 0x80231B18;

}  // namespace game::section16
