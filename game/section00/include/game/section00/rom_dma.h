#pragma once
// The game's one routine for copying cartridge data into RAM, in bounded chunks.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_ROM_DMA(F, ALIAS)                          \
    /* a0 cartridge address, a1 RAM address, a2 size in bytes. */ \
    F(velm_rom_dma, 0x8002730C, 0x108)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ROM_DMA)

namespace game::section00 {

// A cartridge range as the game's tables keep it: its first byte and the byte after its last.
struct velm_rom_range : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> start{this, 0x0};
    GuestField<std::uint32_t> end{this, 0x4};
};

}  // namespace game::section00
