#pragma once
// Section 41's kinds with the object library stood in (../stage_overlays/child_pool_world.h): the
// object under test in pool slot 40, its children made into the slots after it, the groups it
// creates recorded, and the probes, the draws, the flags and the part's animation time answering as
// a case sets them. Section 0's matrices and angles and the common overlay run for real.

#include "../stage_overlays/slot_b_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section41/addresses.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace section41_test {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::g_world_equation_sites;
using stage_overlay_test::child_pool::kGroupRecord;
using Created = stage_overlay_test::CreatedObject;

using stage_overlay_test::slot_b::kGroupWork;

// A vertical motion the object library was asked for: speed and gravity.
struct VerticalMotion {
    float speed;
    float gravity;
};

class Section41World : public stage_overlay_test::SlotBWorldTest {
protected:
    Section41World() : SlotBWorldTest(velm_section41_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_stop_sound, fn3::velm_object_set_scale,
                   fn3::velm_object_work_set_byte_df, fn0::velm_object_part_set_hidden, fn3::velm_object_group_join,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn1::velm_event_flag_set});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer(fn3::velm_object_fall_and_land, landing);
        stand_in(fn3::velm_object_set_vertical_motion, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            vertical_motions.push_back({args.float_bits(1), args.float_bits(2)});
        });
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground);
            mem.set_f32(args.u32(2), second);
            c->r[2] = ground_below;
        });
        // Every entry of the overlay's two jump tables names a case inside its code.
        for (const std::uint32_t table : {game::section41::kKind275StateTable, game::section41::kKind275AimTable}) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                mem.set_u32(table + 4 * i, game::section41::kRamAddress + 4 * i);
            }
        }
    }

    // The slot of the current object's child `index`'s record, or 0 when none was made.
    std::uint32_t child_record(std::uint32_t index) const {
        return work.child[index] < 0 ? 0 : game::section03::object_record_address(work.child[index]);
    }

    float player_angle = 0.0f;
    float animation_time = 0.0f;
    float flat_distance = 5000.0f;
    std::uint32_t ground_below = 1;
    std::uint32_t landing = 0;
    std::vector<VerticalMotion> vertical_motions;
};

}  // namespace section41_test
