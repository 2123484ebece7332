#pragma once
// Section 40's kinds with the object library stood in (../stage_overlays/child_pool_world.h): the
// object under test in pool slot 40, its children made into the slots after it, the groups it
// creates recorded, and the probes, the draws, the flags and the player's flat distance answering
// as a case sets them. Section 0's matrices and angles and the common overlay run for real.

#include "../stage_overlays/slot_b_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section40/addresses.h"
#include "game/section40/functions.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace section40_test {

namespace fn = game::section40::fn;
namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::g_world_equation_sites;
using stage_overlay_test::child_pool::kGroupRecord;

using stage_overlay_test::slot_b::kGroupWork;

// The work block's vertical motion as the library was asked to apply it: speed and pitch.
struct PitchMotion {
    float speed;
    float pitch;
};

class Section40World : public stage_overlay_test::SlotBWorldTest {
protected:
    Section40World() : SlotBWorldTest(velm_section40_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_stop_sound, fn3::velm_object_set_scale,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn1::velm_event_flag_set,
                   fn0::velm_object_set_rotation_axis_order});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        stand_in(fn3::velm_object_set_vertical_velocity_from_pitch, [this](std::uint8_t*, guest_context*) {
            pitch_motions.push_back({work.vertical_speed, work.pitch});
        });
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
    }

    // The pitch motions at `speed` and `pitch` the library was asked for.
    std::size_t motions_at(float speed, float pitch) const {
        std::size_t n = 0;
        for (const PitchMotion& m : pitch_motions) {
            n += m.speed == speed && m.pitch == pitch ? 1 : 0;
        }
        return n;
    }

    float player_angle = 0.0f;
    float player_pitch = 0.0f;
    float flat_distance = 5000.0f;
    std::vector<PitchMotion> pitch_motions;
};

}  // namespace section40_test
