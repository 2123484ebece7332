#pragma once
// Section 39's kinds with the object library stood in (child_pool_world.h): the object under test
// in pool slot 40, its children made into the slots after it, the groups it creates recorded, the
// creature's state table naming cases inside the code and the queries of the player answered as
// a case sets them.

#include "../stage_overlays/child_pool_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/area_changes.h"
#include "game/section03/camera_services.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/player_parts.h"
#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section_definitions.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace section39_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
namespace fn39 = game::section39::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

class Section39World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section39World() : ChildPoolWorldTest(velm_section39_definition()) {
        stand_ins(
            {fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop, fn0::velm_object_part_start_sprite_anim,
             fn0::velm_object_part_set_hidden, fn0::velm_object_set_rotation_axis_order, fn3::velm_gauge_open,
             fn3::velm_gauge_set_value, fn3::velm_object_work_set_byte_2c, fn3::velm_object_set_scale,
             fn3::velm_object_set_velocity_from_heading_pitch, fn3::velm_object_set_vertical_motion,
             fn3::velm_camera_shake_start, fn3::velm_player_contact_clear_flash, fn3::velm_world_request_area_number});
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_toward_player);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer(fn3::velm_object_fall_and_land, landing);
        answer(fn3::velm_party_count_alive, party_alive);
        // Every state's entry of the dispatch lies inside the code.
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section39::kStateTable + 4 * i, fn39::velm_s39_remaining_8021F048 + 0x40);
        }
        work.kind = 472;
    }

    void tick() { ChildPoolWorldTest::tick(fn39::velm_s39_remaining_8021F048); }
    void hit(std::int32_t code, std::int32_t part) { touch(fn39::velm_s39_creature_message, code, part); }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            found.push_back(c.args[2]);
        }
        return found;
    }

    // The calls made since the last forget_calls().
    void forget_calls() { since_ = calls.calls().size(); }
    std::vector<test_support::RecordedCall> recent() const {
        const std::vector<test_support::RecordedCall> all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(since_), all.end()};
    }

    float pitch_toward_player = 0.0f;
    float player_angle = 0.0f;
    float animation_time = 0.0f;
    std::uint32_t landing = 0;
    std::uint32_t party_alive = 1;

private:
    std::size_t since_ = 0;
};

}  // namespace section39_test
