#pragma once
// Section 37's kinds with the object library stood in (child_pool_world.h): the object under test
// in pool slot 40, its children made into the slots after it, the groups it creates recorded, the
// creature's state table naming cases inside the code and the queries of the player answered as
// a case sets them.

#include "../stage_overlays/child_pool_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/camera_services.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/player_parts.h"
#include "game/section37/addresses.h"
#include "game/section37/creature.h"
#include "game/section_definitions.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace section37_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
namespace fn37 = game::section37::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

// A float's bits, for comparisons bit for bit.
inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class Section37World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section37World() : ChildPoolWorldTest(velm_section37_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_set_anim_paused, fn0::velm_object_set_rotation_axis_order,
                   fn3::velm_gauge_open, fn3::velm_gauge_set_value, fn3::velm_player_set_reduced_mode,
                   fn3::velm_camera_distance_approach_start, fn3::velm_player_contact_clear_flash});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        // Every state's entry of the dispatch lies inside the code.
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section37::kStateTable + 4 * i, fn37::velm_s37_remaining_80221674 + 0x40);
        }
        work.kind = 446;
        request() = -1;
    }

    void tick() { ChildPoolWorldTest::tick(fn37::velm_s37_remaining_80221674); }
    void hit(std::int32_t code, std::int32_t part) { touch(fn37::velm_s37_creature_message, code, part); }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    // The creature's work words: its sub-step, its hurt-phase flag, its animation request and its
    // slow timer.
    GuestField<std::int16_t> step() const { return work.counter[0]; }
    GuestField<std::int16_t> hurt() const { return work.counter[7]; }
    GuestField<std::int16_t> request() const { return work.counter[8]; }
    GuestField<float> slow_timer() const { return {mem, work.address() + 0x78}; }

    // The calls made since the last forget_calls().
    void forget_calls() { since_ = calls.calls().size(); }
    std::vector<test_support::RecordedCall> recent() const {
        const std::vector<test_support::RecordedCall> all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(since_), all.end()};
    }

    // The animations part 0 was given since the last forget_calls().
    std::vector<std::uint32_t> animations_since() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent()) {
            if (c.address == fn0::velm_object_part_set_animation) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }

    float player_angle = 0.0f;
    float animation_time = 0.0f;

private:
    std::size_t since_ = 0;
};

}  // namespace section37_test
