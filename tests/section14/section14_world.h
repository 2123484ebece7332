#pragma once
// Section 14's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// object library's creation of children, its scale, its destruction, the screen fade, the world's
// freeze and the area change stood in.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/area_changes.h"
#include "game/section03/item_use.h"
#include "game/section03/object_orientation.h"
#include "game/section03/world_module.h"

#include <cstdint>

namespace section14_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section14Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section14Test() : StageObjectWorldTest(velm_section14_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_set_scale, fn3::velm_item_use_done_set, fn0::velm_fade_set_rect,
                   fn0::velm_fade_set_colour, fn0::velm_fade_set_clear, fn0::velm_fade_out_start,
                   fn3::velm_world_request_area_number, fn3::velm_world_set_running, fn3::velm_object_set_running,
                   fn3::velm_object_set_velocity_from_heading_pitch});
        object.x = 100.5f;
        object.y = 200.25f;
        object.z = -300.75f;
        object.rotation_y = 350.0f;
    }

    // The scale values handed to the object library, in order.
    std::vector<std::uint32_t> scales_set() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_object_set_scale)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
};

}  // namespace section14_world
