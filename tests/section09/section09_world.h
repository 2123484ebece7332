#pragma once
// Section 9's kinds on the one section fixture, with the event flags of the common overlay and the
// area number and character of the game state as the game keeps them, and the object library, the
// messages, the screen fade and the area change stood in: a created group is the record `created`
// names (0: none).

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/progress_record.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section09_world {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

using stage_overlay_test::bits;

class Section09Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section09Test() : StageObjectWorldTest(velm_section09_definition()) {
        stand_ins({fn3::velm_world_show_message, fn0::velm_fade_set_rect, fn0::velm_fade_set_colour,
                   fn0::velm_fade_set_clear, fn0::velm_fade_out_start, fn3::velm_world_request_area_number,
                   fn3::velm_world_set_running, fn3::velm_object_set_running, fn3::velm_object_destroy_with_drop,
                   fn3::velm_current_object_start_once});
        answer(fn3::velm_world_message_pending, pending);
    }

    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }

    std::uint32_t pending = 0;
};

}  // namespace section09_world
