#pragma once
// Section 0's tests on the one section fixture (test_support/section_test.h), with the cartridge
// DMA words the kernel's ROM routines use.

#include "game/section_definitions.h"
#include "test_support/cartridge.h"
#include "test_support/section_test.h"

#include <bit>
#include <cstdint>

namespace section00_test {

constexpr std::uint32_t kStackTop = test_support::SectionTest::kStackTop;

class Section00Test : public test_support::SectionTest {
protected:
    Section00Test() : SectionTest(velm_section00_definition()) {}
    // The cartridge handle and the DMA reply queue the idle thread and the boot set up.
    void prepare_rom_dma(const test_support::Cartridge& cartridge);
};

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace section00_test
