#pragma once
// Section 30's kinds with the object library stood in (child_pool_world.h): the object under test in
// pool slot 40, its children created into the slots after it with work blocks of their own, the
// groups it creates recorded, and the falls, tilts and player tests answering as a case sets them.

#include "../stage_overlays/child_pool_world.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section30_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

using stage_overlay_test::child_pool::kChildWorks;
using stage_overlay_test::child_pool::kChildWorkStep;
using stage_overlay_test::child_pool::kFirstChildSlot;
using stage_overlay_test::child_pool::kGroupRecord;
using stage_overlay_test::child_pool::kObjectSlot;

using Created = stage_overlay_test::CreatedObject;

class Section30World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section30World() : ChildPoolWorldTest(velm_section30_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_set_vertical_motion, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_set_rotation_axis_order, fn0::velm_object_part_set_hidden,
                   fn3::velm_object_work_set_byte_2c, fn3::velm_object_group_join, fn3::velm_effect_spawn_b,
                   fn3::velm_object_set_scale});
        answer(fn3::velm_object_fall_and_land, landed);
        answer(fn3::velm_object_turn_direction_to_player, player_side);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = floor_hit;
        });
        stand_in(fn3::velm_object_ground_tilt, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), tilt_x);
            mem.set_f32(args.u32(2), 0.0f);
            mem.set_f32(args.u32(3), tilt_z);
            mem.set_f32(args.u32(4), tilt_z);
        });
    }

    std::uint32_t landed = 0;
    std::uint32_t player_side = 1;
    std::uint32_t floor_hit = 0;
    float player_angle = 0.0f;
    float tilt_x = 0.0f;
    float tilt_z = 0.0f;
    std::vector<float> probe_offsets;
};

}  // namespace section30_test
