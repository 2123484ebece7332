#pragma once
// Section 47's kinds on the stage objects' world (../stage_overlays/stage_object_world.h), with the
// parts' hiding and sprite scripts, the world's freeze, the messages, the camera's shake and the
// destruction stood in; the sequence state and its answer table as the overlay's data holds them.

#include "../stage_overlays/stage_object_world.h"
#include "answer_table.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/camera_services.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "game/section47/addresses.h"

#include <cstdint>
#include <vector>

namespace section47_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

class Section47Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    Section47Test() : StageObjectWorldTest(velm_section47_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once, fn3::velm_object_work_set_byte_2c,
                   fn3::velm_object_set_scale, fn3::velm_object_destroy_with_drop, fn3::velm_world_set_running,
                   fn3::velm_object_set_running, fn3::velm_world_show_message, fn3::velm_camera_shake_start,
                   fn3::velm_object_create_child, fn0::velm_object_stop_sound});
        plant_answer_table(mem);
        set_flags({});
        mem.set_u32(game::section03::kPlayerObject, player.address());
    }

    game::section47::velm_sequence_state sequence() const { return {mem, game::section47::kSequenceState}; }
    void reset(std::int8_t row) { call().arg(static_cast<std::uint32_t>(row)).call_at(0x8023D6D0); }
    void enter(std::int8_t e) { call().arg(static_cast<std::uint32_t>(e)).call_at(0x8023D730); }
    void tick_sequence() { call().call_at(0x8023D7F8); }
    std::int32_t result() { return call().call_at(0x8023D830).s_v0(); }

    const game::section00::velm_object_record player{mem, game::section03::object_record_address(1)};
};

}  // namespace section47_world
