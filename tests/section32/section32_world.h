#pragma once
// Section 32's kinds with the object library stood in (child_pool_world.h): the object under test in
// pool slot 40, its children created into the slots after it with work blocks of their own, the
// groups it creates recorded, and the floor probes, the player's angle and the turns answering as a
// case sets them.

#include "../stage_overlays/child_pool_world.h"
#include "game/section00/matrix.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <vector>

namespace section32_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

using stage_overlay_test::child_pool::kGroupRecord;
constexpr std::uint32_t kGroupWork = 0x80530000;

using Created = stage_overlay_test::CreatedObject;

class Section32World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section32World() : ChildPoolWorldTest(velm_section32_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_set_rotation_axis_order,
                   fn3::velm_object_work_set_byte_2c, fn0::velm_object_stop_sound, fn3::velm_object_set_scale});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground);
            mem.set_f32(args.u32(2), second);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = floor_hit;
        });
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), here_ground);
            mem.set_f32(args.u32(2), here_second);
            here_offsets.push_back(args.float_bits(4));
            c->r[2] = here_hit;
        });
        // Every entry of the overlay's jump tables names a case inside its code.
        for (const std::uint32_t table : {0x80222E90u, 0x80222EB8u, 0x80222EE0u}) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                mem.set_u32(table + 4 * i, 0x8021D6D0 + 4 * i);
            }
        }
        const velm_object_record group{mem, kGroupRecord};
        group.work = kGroupWork;
    }

    std::uint32_t floor_hit = 0;
    std::uint32_t here_hit = 0;
    float player_angle = 0.0f;
    float second = 0.0f;
    float here_ground = 0.0f;
    float here_second = 0.0f;
    std::vector<float> probe_offsets;
    std::vector<float> here_offsets;
};

}  // namespace section32_test
