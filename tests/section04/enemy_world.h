#pragma once
// Section 4's enemies with the object library stood in (../stage_overlays/enemy_world.h).

#include "../stage_overlays/enemy_world.h"
#include "game/section_definitions.h"

namespace section04_test {

using stage_overlay_test::g_world_equation_sites;

class EnemyWorldTest : public stage_overlay_test::EnemyWorldTest {
protected:
    EnemyWorldTest() : stage_overlay_test::EnemyWorldTest(velm_section04_definition()) {}
};

}  // namespace section04_test
