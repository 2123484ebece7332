#pragma once
// Section 12's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// floor probe answering and the services its enemies call stood in.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"

#include <cstdint>

namespace section12_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section12Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section12Test() : StageObjectWorldTest(velm_section12_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn3::velm_object_create_child,
                   fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop, fn3::velm_object_set_scale,
                   fn0::velm_object_stop_sound});
        stand_in_floor_probe();
        object.x = 210.5f;
        object.y = 33.25f;
        object.z = -71.75f;
        object.rotation_y = 123.5f;
    }
};

}  // namespace section12_world
