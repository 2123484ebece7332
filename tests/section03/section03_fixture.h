#pragma once
// Section 3's tests on the one section fixture (test_support/section_test.h): the world module, resident beside section 0 and the common overlay.

#include "game/section_definitions.h"
#include "test_support/section_test.h"

#include <bit>
#include <cstdint>

namespace section03_test {

// A float as the word guest RAM holds it.
inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

class Section03Test : public test_support::SectionTest {
protected:
    Section03Test()
        : SectionTest(velm_section03_definition(), {&velm_section01_definition(), &velm_section00_definition()}) {}
};

}  // namespace section03_test
