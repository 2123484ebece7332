#pragma once
// The game's one routine for copying cartridge data into RAM, in bounded chunks.

#include "runtime/guest_context.h"

#include <cstdint>

// a0 cartridge address, a1 RAM address, a2 size in bytes.
void velm_rom_dma(std::uint8_t* rdram, guest_context* ctx);
