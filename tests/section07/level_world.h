#pragma once
// Section 7's enemies with the object library stood in (../stage_overlays/enemy_world.h): the flat
// distance, the angle to the player, the cosine and the created objects answer as the case sets them.

#include "../stage_overlays/enemy_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace level_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

class LevelTest : public stage_overlay_test::EnemyWorldTest {
protected:
    LevelTest() : EnemyWorldTest(velm_section07_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_anim_paused,
                   fn0::velm_object_stop_sound, fn0::velm_object_set_rotation_axis_order, fn3::velm_object_detach_child,
                   fn3::velm_object_destroy_with_drop, fn3::velm_object_set_scale,
                   fn0::velm_object_part_copy_model_data});
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = created; });
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) { c->r[2] = created; });
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_cosf, cosine);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        work.child[0] = -1;
        work.parent = -1;
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }
    std::vector<std::uint32_t> scripts_in(std::uint32_t slot) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            if (c.args[1] == slot) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }

    float flat_distance = 5000.0f;
    float player_angle = 0.0f;
    float cosine = 0.0f;
    float animation_time = 0.0f;
    std::uint32_t created = 0;
};

}  // namespace level_world
