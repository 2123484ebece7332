#pragma once
// Section 35's kinds with the object library stood in (child_pool_world.h): the object under test
// in pool slot 40 at a place of its own, its risers made into the slots after it, the groups it
// creates recorded, the draws of the random numbers scripted, and the sine, the matrices and the
// angle steps answering for real on the section-0 constants they read.

#include "../section00/trig_constants.h"
#include "../stage_overlays/child_pool_world.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/camera_services.h"
#include "game/section03/effect_creators.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/world_module.h"
#include "game/section35/addresses.h"
#include "game/section35/creature_leaps.h"
#include "runtime/sections.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <numbers>
#include <vector>

namespace section35_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using game::section35::velm_s35_creature_work;

class Section35World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section35World() : ChildPoolWorldTest(velm_section35_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn3::velm_current_object_destroy_with_drop, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_set_rotation_axis_order, fn3::velm_gauge_open, fn3::velm_gauge_set_value,
                   fn3::velm_object_set_scale, fn3::velm_object_set_velocity_from_heading_pitch,
                   fn0::velm_object_part_detach_node, fn0::velm_object_part_create_model,
                   fn3::velm_object_set_vertical_motion, fn3::velm_camera_shake_start,
                   fn3::velm_player_contact_clear_flash, fn3::velm_world_request_area_number});
        answer(fn3::velm_object_fall_and_land, landed);
        answer(fn3::velm_game_byte_15_get, game_byte_15);
        answer(fn3::velm_party_count_alive, party_alive);
        answer(fn3::velm_object_find_by_kind, marker);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer_float(fn0::velm_atan2_deg360, aim);
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            draw_limits.push_back(static_cast<std::int32_t>(c->r[4]));
            std::int32_t drawn = 0;
            if (!draws.empty()) {
                drawn = draws.front();
                draws.pop_front();
            }
            c->r[2] = drawn;
        });
        stand_in(fn3::velm_effect_spawn, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            effects.push_back({args.f12(), args.f14(), args.float_bits(2), args.float_bits(3), args.u32(4)});
        });
        stand_in(fn0::velm_object_part_attach_node, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            attached.push_back({args.u32(1), args.u32(2), args.u32(3), args.u32(4)});
        });
        // A point of the creature's frame lands beside it, as at yaw 0: the cases read where each
        // local point went without the rounding of a turned matrix.
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(4), args.float_bits(1) + object.x);
            mem.set_f32(args.u32(5), args.float_bits(2) + object.y);
            mem.set_f32(args.u32(6), args.float_bits(3) + object.z);
        });
        velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.work = kGroupWork;
        runtime::add_function_at(fn0::velm_sinf, velm_sinf);
        section00_test::plant_trig_constants(mem);
        mem.set_f32(game::section00::kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        object.x = 120.0f;
        object.y = 40.0f;
        object.z = -80.0f;
        object.rotation_y = 0.0f;
        // The step tables name cases inside the code, as the cartridge's do.
        for (const std::uint32_t table : {game::section35::kRiserAttackSteps, game::section35::kLeapSteps,
                                          game::section35::kMarkerJumpSteps, game::section35::kStateTable}) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                mem.set_u32(table + 4 * i, game::section35::kRamAddress + 8 * i);
            }
        }
    }

    // The calls recorded from here on are the only ones the queries below see.
    void forget_calls() { forgotten_ = calls.calls().size(); }
    std::vector<test_support::RecordedCall> calls_to(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> found;
        const auto all = calls.calls();
        for (std::size_t i = forgotten_; i < all.size(); ++i) {
            if (all[i].address == address) {
                found.push_back(all[i]);
            }
        }
        return found;
    }
    // The object's own end and the state-10 end of the short-lived kinds, which the object
    // library's end routine takes on the current object.
    std::size_t destroyed() const {
        return calls_to(fn3::velm_object_destroy_with_drop).size() +
               calls_to(fn3::velm_current_object_destroy_with_drop).size();
    }
    std::vector<std::uint32_t> animations_started() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_set_animation)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    static constexpr std::uint32_t kGroupWork = 0x80530000;

    velm_s35_creature_work creature() const { return {mem, kWork}; }
    velm_object_work work_at(std::uint32_t record) const { return work_of(velm_object_record{mem, record}); }
    // The creature's two risers as its children, alive in state 1: their records.
    std::pair<std::uint32_t, std::uint32_t> give_risers() { return {make_child(object, 0), make_child(object, 1)}; }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> effects;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            effects.push_back(c.args[2]);
        }
        return effects;
    }
    void set_double(std::uint32_t address, double value) const { mem.set_f64(address, value); }
    // The creature's message routine told of code `code` on child `part` (-1 its body).
    void tell(std::int32_t code, std::int32_t part = -1) {
        touch(game::section35::fn::velm_s35_creature_message, code, part);
    }

    struct Effect {
        float x;
        float y;
        float z;
        float scale;
        std::uint32_t sound;
    };
    struct Attached {
        std::uint32_t slot;
        std::uint32_t other;
        std::uint32_t node;
        std::uint32_t mesh;
    };
    std::vector<Effect> effects;
    std::vector<Attached> attached;
    std::uint32_t landed = 0;
    std::uint32_t game_byte_15 = 0;
    std::uint32_t party_alive = 1;
    std::uint32_t marker = 0;
    float player_angle = 0.0f;
    float player_pitch = 0.0f;
    float animation_time = 0.0f;
    float aim = 0.0f;
    std::deque<std::int32_t> draws;
    std::size_t forgotten_ = 0;
    std::vector<std::int32_t> draw_limits;
};

}  // namespace section35_test
