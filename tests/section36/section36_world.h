#pragma once
// Section 36's creature with the object library stood in (child_pool_world.h): the creature in
// pool slot 40, its children made into the slots after it, detaching a child freeing its entry as
// the library does, the random draws scripted, the sine and cosine answering fixed values whose
// arguments are kept, and the jump tables naming cases inside the overlay's code.

#include "../section00/trig_constants.h"
#include "../stage_overlays/child_pool_world.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/area_changes.h"
#include "game/section03/camera_services.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_setup.h"
#include "game/section03/world_module.h"
#include "game/section36/addresses.h"
#include "game/section36/creature.h"
#include "runtime/sections.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace section36_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using game::section36::velm_s36_creature_work;

class Section36World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    Section36World() : ChildPoolWorldTest(velm_section36_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_set_rotation_axis_order,
                   fn3::velm_gauge_open,
                   fn3::velm_gauge_set_value,
                   fn3::velm_object_set_velocity_from_heading_pitch,
                   fn0::velm_object_part_detach_node,
                   fn0::velm_object_part_create_model,
                   fn0::velm_object_part_attach_node,
                   fn0::velm_object_part_set_hidden,
                   fn3::velm_object_set_vertical_motion,
                   fn3::velm_camera_shake_start,
                   fn3::velm_player_contact_clear_flash,
                   fn3::velm_world_request_area_number,
                   fn3::velm_object_work_set_byte_df,
                   fn3::velm_object_work_set_byte_2c,
                   fn3::velm_object_leave_group,
                   fn3::velm_object_destroy_with_drop,
                   fn0::velm_fade_out_start,
                   fn3::velm_world_set_running,
                   fn3::velm_objects_set_frozen_range,
                   fn3::velm_world_request_room_change,
                   fn3::velm_player_place});
        answer(fn3::velm_object_fall_and_land, landed);
        answer(fn3::velm_party_count_alive, party_alive);
        answer(fn3::velm_object_find_by_kind, found_kind);
        answer(fn3::velm_game_byte_15_get, game_byte_15);
        answer_float(fn0::velm_atan2_deg360, aim);
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        stand_in(fn3::velm_object_detach_child, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            velm_object_work{mem, velm_object_record{mem, args.u32(0)}.work}.child[args.u32(1)] = -1;
        });
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            std::int32_t drawn = 0;
            if (!draws.empty()) {
                drawn = draws.front();
                draws.pop_front();
            }
            c->r[2] = drawn;
        });
        stand_in(fn0::velm_cosf, [this](std::uint8_t*, guest_context* c) {
            cosine_arguments.push_back(guest_fpr_s(c, 12));
            guest_set_fpr_s(c, 0, cosine);
        });
        // The matrices stood in: a point of any frame lands on the last translation asked for, so
        // the cases read where a spawn point was placed.
        stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_multiply});
        stand_in(fn0::velm_mtxf_translate, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            translation = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
        });
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(4), translation[0]);
            mem.set_f32(args.u32(5), translation[1]);
            mem.set_f32(args.u32(6), translation[2]);
        });
        section00_test::plant_trig_constants(mem);
        object.x = 120.0f;
        object.y = 40.0f;
        object.z = -80.0f;
        for (const std::uint32_t table : {game::section36::kStateTable, game::section36::kHitPointTable}) {
            for (std::uint32_t i = 0; i < 20; ++i) {
                mem.set_u32(table + 4 * i, game::section36::kRamAddress + 8 * i);
            }
        }
        creature().hit_points = 23;
        creature().hit_flash = 1;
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
    velm_s36_creature_work creature() const { return {mem, kWork}; }
    velm_object_work work_at(std::uint32_t record) const { return work_of(velm_object_record{mem, record}); }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> effects;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            effects.push_back(c.args[2]);
        }
        return effects;
    }
    // The creature's message routine told of code `code` on child `part` (-1 its body).
    void tell(std::int32_t code, std::int32_t part = -1) {
        touch(game::section36::fn::velm_s36_remaining_8021F7CC, code, part);
    }
    // Minion entries 2-9 filled but for the first `free_entries`; the records made.
    std::vector<std::uint32_t> occupy_minions(std::uint32_t free_entries) {
        std::vector<std::uint32_t> made;
        for (std::uint32_t i = game::section36::kFirstMinionEntry + free_entries;
             i <= game::section36::kLastMinionEntry; ++i) {
            made.push_back(make_child(object, i));
        }
        return made;
    }
    std::vector<float> created_yaws(std::size_t from = 0) const {
        std::vector<float> yaws;
        for (std::size_t i = from; i < created.size(); ++i) {
            yaws.push_back(created[i].yaw);
        }
        return yaws;
    }

    std::uint32_t landed = 0;
    std::uint32_t party_alive = 1;
    std::uint32_t found_kind = 0;
    std::uint32_t game_byte_15 = 0;
    float aim = 0.0f;
    float player_pitch = 0.0f;
    float cosine = 0.0f;
    std::deque<std::int32_t> draws;
    std::vector<float> cosine_arguments;
    std::size_t forgotten_ = 0;
    std::array<float, 3> translation{};
};

}  // namespace section36_test
