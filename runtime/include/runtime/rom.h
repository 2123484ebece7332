#pragma once
// The stored cartridge image every cartridge read comes from.

#include <cstdint>
#include <span>
#include <vector>

namespace runtime {

constexpr std::uint32_t kCartridgeBusBase = 0x10000000u;

void set_rom(std::vector<std::uint8_t> bytes);
// Copies cartridge bytes from `bus_address` (physical, 0x10000000 and up) into guest RAM.
void read_rom_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t bus_address, std::uint32_t size);

}  // namespace runtime
