#pragma once
// Section 46's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// parts' hiding, work byte +0xDD, the falling motion, the spawn context's reset and the destruction
// stood in.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/object_parts.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/spawner.h"

#include <cstdint>
#include <vector>

namespace section46_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section46Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section46Test() : StageObjectWorldTest(velm_section46_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_byte_dd,
                   fn3::velm_object_set_vertical_motion, fn3::velm_spawn_context_reset,
                   fn3::velm_object_destroy_with_drop, fn3::velm_object_create_child});
        answer(fn3::velm_object_fall_and_land, landed);
        set_flags({});
    }

    std::vector<std::uint32_t> hidden_modes() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_set_hidden)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    std::vector<std::uint32_t> byte_dd_values() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_object_work_set_byte_dd)) {
            found.push_back(c.args[1]);
        }
        return found;
    }

    std::uint32_t landed = 0;
};

}  // namespace section46_world
