#include "runtime/guest_memory.h"
#include "runtime/rom.h"
#include "runtime/runtime.h"

#include <algorithm>

namespace runtime {

namespace {
std::vector<std::uint8_t> g_rom;
}  // namespace

void set_rom(std::vector<std::uint8_t> bytes) { g_rom = std::move(bytes); }

std::span<const std::uint8_t> get_rom() { return g_rom; }

void read_rom_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t bus_address, std::uint32_t size) {
    const std::uint64_t rom_offset = bus_address - kCartridgeBusBase;
    // Reads past the end of the image see zero bytes, as an open bus would give nothing useful.
    const std::uint64_t available = rom_offset < g_rom.size() ? g_rom.size() - rom_offset : 0;
    const auto copied = static_cast<std::uint32_t>(std::min<std::uint64_t>(available, size));
    const GuestMemory mem{rdram};
    mem.write_be(address, std::span<const std::uint8_t>(g_rom.data() + (copied ? rom_offset : 0), copied));
    mem.fill(address + copied, 0, size - copied);
}

}  // namespace runtime
