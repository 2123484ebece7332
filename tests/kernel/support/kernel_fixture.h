#pragma once
// What the kernel tests share: guest RAM with a stack, calls by the guest convention, stand-ins
// for the functions of other subsystems at the addresses the kernel calls, and a synthetic
// cartridge served through the runtime's own DMA.

#include "runtime/guest_call.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kernel_test {

// A cartridge image built item by item: every added block lands at the next free offset.
class Cartridge {
public:
    explicit Cartridge(std::uint32_t size = 0x200000) : bytes_(size, 0) {}
    std::uint32_t put(std::uint32_t offset, const std::vector<std::uint8_t>& bytes);
    // A cartridge item: the 16-byte big-endian header, then the stored bytes.
    std::uint32_t put_item(std::uint32_t offset, std::uint32_t method, const std::vector<std::uint8_t>& stored,
                           std::uint32_t item_size);
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    // Hands the image to the runtime's cartridge DMA.
    void install() const;

private:
    std::vector<std::uint8_t> bytes_;
};

// The classic LZSS layout the game's items use (1 KiB window from 958, matches of 3 to 66).
std::vector<std::uint8_t> lzss_encode(const std::vector<std::uint8_t>& input);

// An overlay section of a test section table: its placement and the functions it answers with.
struct OverlaySection {
    std::uint32_t index;
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::vector<runtime::FunctionEntry> functions;
};

// Test functions of an overlay: a guest function at `address` inside the section.
runtime::FunctionEntry overlay_function(const OverlaySection& section, std::uint32_t address, guest_func func);

class KernelTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStackTop = 0x80700000;

    KernelTest();
    ~KernelTest() override;

    GuestCallResult call(guest_func fn, std::initializer_list<std::uint32_t> args = {});
    // A stand-in at `address` that records its calls (in `calls`) and then runs `body`.
    void stand_in(std::uint32_t address, test_support::GuestBody body = {});
    void stand_ins(std::initializer_list<std::uint32_t> addresses);
    // Leaves no function at `address`, as while the code there is not translated.
    void remove_function(std::uint32_t address);
    // Every function of section 0's list, reachable through the lookup as after boot, and a
    // recording stand-in at the address of each of its pending functions (game/pending_functions.h);
    // the fixture starts with it, and install_overlay_sections() does it again after its reset.
    void register_section0();
    void stand_in_pending();
    // The cartridge handle and the DMA reply queue the idle thread and the boot set up.
    void prepare_rom_dma(const Cartridge& cartridge);
    std::vector<std::uint32_t> called_addresses() const;
    // How often the overlay tracking's entry hook ran for a hooked function (Part 1.107), the
    // first step of each of them.
    std::size_t entries_of(std::uint32_t function) const;
    // Registers the overlays (with an empty section 0) as the section table and resets the
    // sections and the overlay tracking as a boot does; section 0's functions stay reachable.
    void install_overlay_sections(std::vector<OverlaySection> overlays);

    test_support::GuestRam ram;
    std::uint8_t* rdram;
    GuestMemory mem;
    guest_context ctx{};
    test_support::CallRecorder calls;

private:
    std::vector<OverlaySection> overlays_;
    std::vector<runtime::SectionRecord> records_;
};

}  // namespace kernel_test
