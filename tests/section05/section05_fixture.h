#pragma once
// Section 5's tests: the overlay resident in stage slot B with one enemy as the current object and
// the object library stood in (../stage_overlays/enemy_world.h).

#include "../stage_overlays/enemy_world.h"
#include "game/section_definitions.h"

namespace section05_test {

using stage_overlay_test::g_world_equation_sites;

class Section05Test : public stage_overlay_test::EnemyWorldTest {
protected:
    Section05Test() : EnemyWorldTest(velm_section05_definition()) {}
};

}  // namespace section05_test
