#pragma once
// Section 2's tests on the one section fixture (test_support/section_test.h): the menu overlay,
// resident beside section 0 and the common overlay.

#include "game/section_definitions.h"
#include "test_support/section_test.h"

namespace section02_test {

class Section02Test : public test_support::SectionTest {
protected:
    Section02Test()
        : SectionTest(velm_section02_definition(), {&velm_section01_definition(), &velm_section00_definition()}) {}
};

}  // namespace section02_test
