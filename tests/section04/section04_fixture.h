#pragma once
// Section 4's tests: the overlay in stage slot A with one enemy as the current object.

#include "../stage_overlays/stage_overlay_fixture.h"

namespace section04_test {

class Section04Test : public stage_overlay_test::StageOverlayTest {
protected:
    Section04Test() : StageOverlayTest(velm_section04_definition()) {}
};

}  // namespace section04_test
