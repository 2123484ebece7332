#pragma once
// The aux bus, which collects every voice's effect send for the reverb, and the main bus, which
// mixes its sources' outputs into the dry channels.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <array>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_AUDIO_BUSES(F, ALIAS)                                                        \
    /* a0 bus, a1 source array, a2 maximum sources. */                                              \
    F(velm_audio_aux_bus_create, 0x80051AD0, 0x5C)                                                  \
    F(velm_audio_main_bus_create, 0x80051B2C, 0x5C)                                                 \
    /* a0 bus, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 commands. */ \
    F(velm_audio_aux_bus_pull, 0x800526E0, 0xDC)                                                    \
    /* a0 bus, a1 parameter type, a2 value -> v0 0; the aux bus's address, then the main bus's. */  \
    F(velm_audio_bus_param, 0x800527BC, 0x34)                                                       \
    ALIAS(velm_audio_bus_param, 0x80053600, 0x30)                                                   \
    F(velm_audio_main_bus_pull, 0x800534C0, 0x140)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_AUDIO_BUSES)

namespace game::section00 {

// The main bus's parameter handler is the same routine at its second address, the table's alias.
#define VELM_AUDIO_BUSES_ALIAS_ADDRESS(name, address, size) address,
inline constexpr std::uint32_t kMainBusParamHandler =
    std::array{VELM_SECTION00_AUDIO_BUSES(VELM_NO_TABLE_ENTRY, VELM_AUDIO_BUSES_ALIAS_ADDRESS)}[0];
#undef VELM_AUDIO_BUSES_ALIAS_ADDRESS

}  // namespace game::section00
