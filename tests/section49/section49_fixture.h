#pragma once
// Section 49's tests on the one section fixture (test_support/section_test.h): the test overlay,
// loaded alone beside section 0.

#include "game/section_definitions.h"
#include "test_support/section_test.h"

namespace section49_test {

class Section49Test : public test_support::SectionTest {
protected:
    Section49Test() : SectionTest(velm_section49_definition(), {&velm_section00_definition()}) {}
};

}  // namespace section49_test
