#include "osemu/errors.h"
#include "osemu/message_queue.h"
#include "runtime/guest_memory.h"
#include "runtime/rom.h"
#include "runtime/runtime.h"
#include "runtime/save.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace runtime {

namespace {

std::vector<std::uint8_t> g_rom;
// The same image in guest RAM's order, padded to whole words: a transfer whose cartridge and RAM
// addresses lie at the same place in a word (every one the game makes) is then a plain copy.
std::vector<std::uint8_t> g_rom_guest_order;

void keep_guest_order() {
    g_rom_guest_order.resize((g_rom.size() + 3) & ~std::size_t{3});
    GuestMemory::swap_words(g_rom_guest_order.data(), g_rom.data(), g_rom.size() & ~std::size_t{3});
    for (std::size_t i = g_rom.size() & ~std::size_t{3}; i < g_rom_guest_order.size(); ++i) {
        g_rom_guest_order[i ^ 3] = i < g_rom.size() ? g_rom[i] : 0;
    }
}

void report_refused(const char* what, std::uint32_t ram, std::uint32_t bus, std::uint32_t size) {
    char text[200];
    std::snprintf(text, sizeof text, "[ERROR] PI DMA refused, %s: RAM 0x%08X, bus address 0x%08X, size 0x%X", what, ram,
                  bus, size);
    std::fprintf(stderr, "%s\n", text);
    osemu::append_fatal_log(text);
}

[[noreturn]] void sram_save_type_error() {
    osemu::report_error("Attempted to use SRAM saving with other save type");
    osemu::error_exit("pi", __LINE__, "do_dma", 1);
}

// Copies what the image holds of the range; bytes past its end read as zero, as an open bus
// gives nothing useful. A reader that always asks for whole buffers (the sample cache) may reach
// past the end with the last stretch of a sample.
void copy_rom(std::uint8_t* rdram, std::uint32_t address, std::uint32_t bus_address, std::uint32_t size) {
    const std::uint64_t rom_offset = bus_address - kCartridgeBusBase;
    const std::uint64_t available = rom_offset < g_rom.size() ? g_rom.size() - rom_offset : 0;
    const auto copied = static_cast<std::uint32_t>(std::min<std::uint64_t>(available, size));
    const GuestMemory mem{rdram};
    if (copied != 0 && ((address ^ rom_offset) & 3) == 0) {
        mem.write_guest_ordered(address, g_rom_guest_order.data(), rom_offset, copied);
    } else if (copied != 0) {
        mem.write_be(address, std::span<const std::uint8_t>(g_rom.data() + rom_offset, copied));
    }
    mem.fill(address + copied, 0, size - copied);
}

bool copy_from_device(std::uint8_t* rdram, std::uint32_t ram, std::uint32_t bus, std::uint32_t size) {
    if (bus >= kCartridgeBusBase) {
        copy_rom(rdram, ram, bus, size);
        return true;
    }
    if (bus >= kSramBusBase) {
        if (!save_type_allows_sram(get_save_type())) {
            sram_save_type_error();
        }
        return read_save_to_ram(rdram, ram, bus - kSramBusBase, size);
    }
    std::fprintf(stderr, "[WARN] PI DMA read from unknown region, phys address 0x%08X\n", bus);
    return false;
}

bool copy_to_device(std::uint8_t* rdram, std::uint32_t ram, std::uint32_t bus, std::uint32_t size) {
    if (bus >= kCartridgeBusBase) {
        throw std::runtime_error("ROM DMA write unimplemented");
    }
    if (bus >= kSramBusBase) {
        if (!save_type_allows_sram(get_save_type())) {
            sram_save_type_error();
        }
        return write_ram_to_save(rdram, ram, bus - kSramBusBase, size);
    }
    std::fprintf(stderr, "[WARN] PI DMA write to unknown region, phys address 0x%08X\n", bus);
    return false;
}

}  // namespace

void set_rom(std::vector<std::uint8_t> bytes) {
    g_rom = std::move(bytes);
    keep_guest_order();
}

void set_rom_copy(std::span<const std::uint8_t> bytes) {
    g_rom.assign(bytes.begin(), bytes.end());
    keep_guest_order();
}

std::span<const std::uint8_t> get_rom() { return g_rom; }

void read_rom_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t bus_address, std::uint32_t size) {
    copy_rom(rdram, address, bus_address, size);
}

bool do_dma(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::uint32_t ram_address,
            std::uint32_t bus_address, std::uint32_t size, std::uint32_t direction) {
    const std::uint32_t ram = guest_kseg0_ram_address(ram_address);
    bool copied = false;
    if (!guest_range_in_window(ram, size)) {
        report_refused("RAM range outside guest memory", ram, bus_address, size);
    } else if (direction == static_cast<std::uint32_t>(DmaDirection::DeviceToRam)) {
        copied = copy_from_device(rdram, ram, bus_address, size);
    } else {
        copied = copy_to_device(rdram, ram, bus_address, size);
    }
    osemu::post_completion_message(rdram, queue, message, osemu::MessageKind::Pi);
    return copied;
}

}  // namespace runtime
