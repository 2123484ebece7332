#pragma once
// The renderer's own display-list interpretation over a section test's guest RAM, so that a test
// checks what the commands a routine wrote do, not only their words: a synthetic F3DEX2 microcode
// image at the graphics task's microcode addresses, identified as a task start would.

#include "prism/gbi_manager.h"
#include "prism/state.h"
#include "test_support/guest_ram.h"

#include <xxhash.h>

#include <cstdint>

namespace section00_test {

class DisplayListWalk {
public:
    explicit DisplayListWalk(const test_support::GuestRam& ram)
        : ram_(ram), manager_(database(ram)), state_(Prism::StateSetup{ram.rdram(), &mi_interrupt_, [] {}}, manager_) {
        manager_.checkUCodeChange(kTextAddress, kDataAddress, true);
    }

    // Ends the list at `end` (the display-list pointer after the routine ran) and interprets it
    // from `start`, both guest addresses.
    void run(std::uint32_t start, std::uint32_t end) {
        ram_.write_words(end, {kEndDisplayList, 0});
        manager_.processDisplayList(start & kPhysicalMask);
    }

    const Prism::State& state() { return state_; }

private:
    static constexpr std::uint32_t kTextAddress = 0x63510;
    static constexpr std::uint32_t kDataAddress = 0x78E00;
    static constexpr std::uint32_t kTextSize = 0x1000;
    static constexpr std::uint32_t kDataSize = 0x800;
    static constexpr std::uint32_t kEndDisplayList = 0xDF000000;
    static constexpr std::uint32_t kPhysicalMask = 0x1FFFFFFF;

    static std::uint64_t microcode_image(const test_support::GuestRam& ram, std::uint32_t physical, std::uint32_t size,
                                         std::uint32_t seed) {
        const GuestMemory mem = ram.mem();
        for (std::uint32_t i = 0; i < size; i += 4) {
            mem.set_u32(0x80000000u + physical + i, seed * 2654435761u + i);
        }
        return XXH3_64bits(mem.host(0x80000000u + physical), size);
    }

    static Prism::GBIDatabase database(const test_support::GuestRam& ram) {
        Prism::GBIMicrocode microcode;
        microcode.record.label = "synthetic F3DEX2";
        microcode.record.family = Prism::GBIFamily::F3DEX2;
        microcode.textSize = kTextSize;
        microcode.textHash = microcode_image(ram, kTextAddress, kTextSize, 1);
        microcode.dataSize = kDataSize;
        microcode.dataHash = microcode_image(ram, kDataAddress, kDataSize, 2);
        return Prism::GBIDatabase({microcode});
    }

    const test_support::GuestRam& ram_;
    std::uint32_t mi_interrupt_ = 0;
    Prism::GBIManager manager_;
    Prism::State state_;
};

}  // namespace section00_test
