#pragma once
// Section 18's characters on the stage objects' world (../stage_overlays/stage_object_world.h),
// with the world's messages, sprites, the player's angle, the animation length and the trigger's
// done word stood in, each answering as the case sets it; the item counts and event flags are the
// game's own.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "game/section18/functions.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section18_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
namespace fn = game::section18::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::bits;
using stage_overlay_test::g_world_equation_sites;

class Section18Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section18Test() : StageObjectWorldTest(velm_section18_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn3::velm_world_show_message,
                   fn3::velm_world_show_message_frozen, fn3::velm_world_set_running, fn3::velm_object_destroy_with_drop,
                   fn3::velm_pickup_apply_kind_scale, fn3::velm_trigger_set_done, fn3::velm_current_object_start_once,
                   fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_byte_dd,
                   fn3::velm_object_work_set_byte_2c});
        answer(fn3::velm_world_message_pending, pending);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        made.work = kMadeWork;
    }

    // The player examines the object with the B button: contact code 4.
    void examine() { contact(4, -1); }
    // The messages shown (plain and frozen) since the last forget_calls(), in order.
    std::vector<std::uint32_t> messages() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_world_show_message)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
    std::vector<std::uint32_t> frozen_messages() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_world_show_message_frozen)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
    // The sprite scripts started in part `part` since the last forget_calls().
    std::vector<std::uint32_t> sprites(std::uint32_t part = 2) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_start_sprite_anim)) {
            if (c.args[1] == part) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }
    std::uint8_t item_count(std::int32_t item) const { return game::section00::velm_game_state{mem}.item_count(item); }

    std::uint32_t pending = 0;
    float player_angle = 0.0f;
    float animation_length = 30.0f;
};

}  // namespace section18_world
