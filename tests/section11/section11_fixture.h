#pragma once
// Section 11's tests: the overlay resident in stage slot B with one enemy as the current object and
// the object library stood in (../stage_overlays/enemy_world.h).

#include "../stage_overlays/enemy_world.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section_definitions.h"

#include <bit>

namespace section11_test {

using stage_overlay_test::g_world_equation_sites;

class Section11Test : public stage_overlay_test::EnemyWorldTest {
protected:
    Section11Test() : EnemyWorldTest(velm_section11_definition()) {
        namespace fn3 = game::section03::fn;
        stand_ins({fn3::velm_object_set_vertical_motion, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_set_velocity_from_heading_pitch});
        answer(fn3::velm_object_fall_and_land, landing);
        answer_float(fn3::velm_object_angle_to_player, toward_player);
        for (const std::uint32_t flat :
             {fn3::velm_object_player_within_xz_radius, fn3::velm_object_player_within_xy_radius}) {
            stand_in(flat, [this](std::uint8_t*, guest_context* c) {
                c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
            });
        }
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t*, guest_context* c) {
            mem.set_f32(static_cast<std::uint32_t>(c->r[5]), ground);
            c->r[2] = 0;
        });
    }
    std::uint32_t landing = 0;
    float toward_player = 0.0f;
};

}  // namespace section11_test
