#pragma once
// Section 13's kinds with the object library stood in (../stage_overlays/child_pool_world.h): the
// object under test in pool slot 40, its children made into the slots after it, the groups it
// creates recorded, and the probes, the flags, the draws and the player's angle answering as a case
// sets them. Section 0's matrices and angles and the common overlay run for real.

#include "../stage_overlays/slot_b_world.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section13/addresses.h"
#include "game/section13/functions.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace section13_test {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
namespace fn = game::section13::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::g_world_equation_sites;
using stage_overlay_test::child_pool::kGroupRecord;

using stage_overlay_test::slot_b::kGroupWork;

// A turn the frame was given: the angle and the axis.
struct FrameTurn {
    float angle;
    float x;
    float y;
    float z;
    bool operator==(const FrameTurn&) const = default;
};

class Section13World : public stage_overlay_test::SlotBWorldTest {
protected:
    Section13World() : SlotBWorldTest(velm_section13_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop, fn3::velm_object_set_scale,
                   fn0::velm_object_part_set_anim_paused, fn3::velm_object_group_join,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn1::velm_event_flag_set,
                   fn3::velm_object_set_draw_variant, fn3::velm_object_work_set_hword_22,
                   fn3::velm_pickup_apply_kind_scale, fn3::velm_effect_spawn});
        // The turn of the frames the launcher and its held shot place points in: recorded, and left
        // at no turn, so that a point lands at its offset from the frame's origin.
        stand_in(fn0::velm_mtxf_rotate_axis, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            frame_turns.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
            for (std::uint32_t i = 0; i < 16; ++i) {
                mem.set_f32(args.u32(0) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
            }
        });
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_turned);
    }

    // The flags the routines set, in order.
    std::vector<std::uint32_t> flags_set() const {
        std::vector<std::uint32_t> set;
        for (const auto& c : calls_to(fn1::velm_event_flag_set)) {
            set.push_back(c.args[0]);
        }
        return set;
    }
    // The scales part 0 was given, in order.
    std::vector<float> part_scales() const {
        std::vector<float> scales;
        for (const auto& c : calls_to(fn3::velm_object_set_scale)) {
            scales.push_back(std::bit_cast<float>(c.args[2]));
        }
        return scales;
    }

    float player_angle = 0.0f;
    float pitch_turned = 0.0f;
    std::vector<FrameTurn> frame_turns;
};

}  // namespace section13_test
