#pragma once
// Section 1's tests on the one section fixture (test_support/section_test.h): the common overlay, resident beside section 0.

#include "game/section_definitions.h"
#include "test_support/section_test.h"

namespace section01_test {

class Section01Test : public test_support::SectionTest {
protected:
    Section01Test() : SectionTest(velm_section01_definition(), {&velm_section00_definition()}) {}
};

}  // namespace section01_test
