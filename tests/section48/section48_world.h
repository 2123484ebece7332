#pragma once
// Section 48's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// parts' sprite scripts, the axis order and the destruction stood in, and the area number of the
// game state as the game keeps it.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"

#include <cstdint>
#include <vector>

namespace section48_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section48Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section48Test() : StageObjectWorldTest(velm_section48_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn0::velm_object_set_rotation_axis_order, fn3::velm_object_destroy_with_drop});
        set_flags({});
    }

    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
    // The sprite scripts started since the last forget_calls(): part slot and script.
    std::vector<std::array<std::uint32_t, 2>> scripts() const {
        std::vector<std::array<std::uint32_t, 2>> found;
        for (const auto& c : recent(fn0::velm_object_part_start_sprite_anim)) {
            found.push_back({c.args[1], c.args[2]});
        }
        return found;
    }
};

}  // namespace section48_world
