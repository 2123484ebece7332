#pragma once
// The stored cartridge image every cartridge read comes from, and the peripheral-interface
// transfers between it, the save medium and guest RAM.

#include <cstdint>
#include <span>
#include <vector>

namespace runtime {

constexpr std::uint32_t kCartridgeBusBase = 0x10000000u;
constexpr std::uint32_t kSramBusBase = 0x08000000u;
// The largest cartridge the console had held 64 MiB, and a mod's patch makes no larger image; a
// stored image beyond this is no cartridge and is not read.
constexpr std::uint64_t kMaxCartridgeImageBytes = std::uint64_t{64} << 20;

enum class DmaDirection : std::uint32_t { DeviceToRam = 0, RamToDevice = 1 };

void set_rom(std::vector<std::uint8_t> bytes);
// Stores a copy of `bytes` in the storage the image already has, where it is big enough: a caller
// that hands over an image of megabytes again and again (a test's cartridge after each item it
// adds) then copies bytes instead of mapping fresh pages each time.
void set_rom_copy(std::span<const std::uint8_t> bytes);
// Copies cartridge bytes from `bus_address` (physical, 0x10000000 and up) into guest RAM.
void read_rom_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t bus_address, std::uint32_t size);

// One PI transfer of `size` bytes between guest RAM at `ram_address` (physical or KSEG0) and the
// bus address, then the completion message posted to `queue`. A transfer that would leave guest
// RAM, the cartridge image or the save medium copies nothing and reports why; its completion is
// posted all the same, so the thread waiting on it does not hang. The caller holds the renderer
// mutex. Returns whether bytes were copied.
bool do_dma(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::uint32_t ram_address,
            std::uint32_t bus_address, std::uint32_t size, std::uint32_t direction);

}  // namespace runtime
