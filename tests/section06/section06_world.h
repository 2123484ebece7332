#pragma once
// Section 6's kinds on the one section fixture, with the event flags, item counts and the scene's
// done word of the common overlay and the world module, and the object library, the messages and
// the group creation stood in: a created group is the record `created` names (0: none).

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "runtime/native_hooks/object_library.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section06_world {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

using stage_overlay_test::bits;

class Section06Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section06Test() : StageObjectWorldTest(velm_section06_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_byte_2c,
                   fn3::velm_world_show_message_frozen, fn0::velm_object_part_start_sprite_anim,
                   fn3::velm_pickup_apply_kind_scale});
        answer(fn3::velm_world_message_pending, pending);
        made_work.hit_flash = 7;
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return false; });
    }

    std::uint8_t item(std::int32_t i) const { return game::section00::velm_game_state{mem}.item_count(i); }
    std::int32_t done_word() const { return game::section03::velm_item_use{mem}.done; }
    std::int16_t phase() const { return work.counter[0]; }
    void set_scale(float s) {
        object.scale_x = s;
        object.scale_y = s;
        object.scale_z = s;
    }
    std::vector<std::uint32_t> messages() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_world_show_message_frozen)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
    // Part 0's hidden switch as the last call left it on `record`.
    std::uint32_t last_hidden(std::uint32_t record) const {
        std::uint32_t mode = 99;
        for (const auto& c : recent(fn0::velm_object_part_set_hidden)) {
            if (c.args[0] == record && c.args[1] == 0) {
                mode = c.args[2];
            }
        }
        return mode;
    }
    std::uint32_t last_shadow() const { return recent(fn3::velm_object_work_set_byte_2c).back().args[2]; }

    std::uint32_t pending = 0;
};

}  // namespace section06_world
