#pragma once
// A twin creature overlay's kinds with the object library stood in (child_pool_world.h): the object
// under test in pool slot 40, its children made into the slots after it with the hit points a case
// gives them, the groups it creates recorded, the jump tables of the frame, the corner run, the
// pursuit, the weaving run and the final cycle naming cases inside the code, and every value an equation site was
// handed recorded beside the site.

#include "../section00/trig_constants.h"
#include "../stage_overlays/child_pool_world.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/camera_services.h"
#include "game/section03/effect_creators.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section34/hook_sites.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/sections.h"

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace twin_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

using Created = stage_overlay_test::CreatedObject;

// The values the equation sites were handed, site by site.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> g_twin_site_values;

// The jump tables of a section's frame, corner run, final cycle, pursuit and weaving run.
struct TwinTables {
    std::uint32_t frame_table;
    std::uint32_t corner_table;
    std::uint32_t final_table;
    std::uint32_t pursuit_table;
    std::uint32_t weave_table;
};
inline constexpr TwinTables kSection34Tables{0x802295D8, 0x80229450, 0x80229588, 0x80229528, 0x80229548};
inline constexpr TwinTables kSection38Tables{0x80228C38, 0x80228B08, 0x80228BE8, 0x80228B80, 0x80228BA0};

class TwinWorld : public stage_overlay_test::ChildPoolWorldTest {
protected:
    TwinWorld(const game::SectionDefinition& overlay, TwinTables tables) : ChildPoolWorldTest(overlay) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn0::velm_object_set_rotation_axis_order, fn3::velm_gauge_open, fn3::velm_gauge_set_value,
                   fn3::velm_object_work_set_byte_2c, fn3::velm_object_set_scale, fn0::velm_object_part_set_anim_time,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn3::velm_player_contact_clear_flash,
                   fn3::velm_camera_shake_start, fn3::velm_effect_spawn});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer_float(fn0::velm_atan2_deg360, corner_angle);
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            created.push_back({args.u32(0), args.u32(1), args.u32(2), args.float_bits(3), args.float_bits(4),
                               args.float_bits(5), args.float_bits(6)});
            c->r[2] = 0;
            if (!pool_full) {
                const std::uint32_t child = make_child(velm_object_record{mem, args.u32(0)}, args.u32(1));
                const std::uint32_t index = args.u32(1);
                work_of(velm_object_record{mem, child}).hit_points =
                    index < child_hit_points.size() ? child_hit_points[index] : std::int16_t{0};
                c->r[2] = child;
            }
        });
        g_twin_site_values.clear();
        velm_native_enemy_equation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            stage_overlay_test::g_world_equation_sites.push_back(site);
            g_twin_site_values.emplace_back(site, std::bit_cast<std::uint32_t>(guest_fpr_s(c, 0)));
        });
        // Every entry of the section's jump tables names a case inside its code.
        for (std::uint32_t i = 0; i < 100; ++i) {
            mem.set_u32(tables.frame_table + 4 * i, 0x8021D6D0 + 4 * i);
        }
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(tables.corner_table + 4 * i, 0x8021D6D0 + 4 * i);
        }
        for (std::uint32_t i = 0; i < 8; ++i) {
            mem.set_u32(tables.final_table + 4 * i, 0x8021D6D0 + 4 * i);
            mem.set_u32(tables.pursuit_table + 4 * i, 0x8021D6D0 + 4 * i);
        }
        for (std::uint32_t i = 0; i < 9; ++i) {
            mem.set_u32(tables.weave_table + 4 * i, 0x8021D6D0 + 4 * i);
        }
        // The sine and cosine answer for real, on the section-0 constants they read: the matrices
        // that place the diver and its trail turn by them.
        runtime::add_function_at(fn0::velm_sinf, velm_sinf);
        section00_test::plant_trig_constants(mem);
        mem.set_f32(game::section00::kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        object.rotation_y = 0.0f;
        velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.work = kGroupWork;
        for (std::uint32_t i = 0; i < 15; ++i) {
            velm_object_work{mem, kGroupWork}.child[i] = -1;
        }
    }

    static constexpr std::uint32_t kGroupWork = 0x80530000;

    // The creature's companions 0 and 1 as its children, with hit points of their own: their records.
    std::pair<std::uint32_t, std::uint32_t> give_companions(std::int16_t hp0, std::int16_t hp1) {
        const std::uint32_t c0 = make_child(object, 0);
        const std::uint32_t c1 = make_child(object, 1);
        work_at(c0).hit_points = hp0;
        work_at(c1).hit_points = hp1;
        return {c0, c1};
    }
    velm_object_work work_at(std::uint32_t record) const { return work_of(velm_object_record{mem, record}); }
    // The block byte of the object at `record`.
    std::uint8_t block(std::uint32_t record) const { return work_at(record).contact_handling; }
    // The values handed to `site`, as float bits, in order.
    static std::vector<std::uint32_t> values_at(std::uint32_t site) {
        std::vector<std::uint32_t> found;
        for (const auto& [s, v] : g_twin_site_values) {
            if (s == site) {
                found.push_back(v);
            }
        }
        return found;
    }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> effects;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            effects.push_back(c.args[2]);
        }
        return effects;
    }
    void set_double(std::uint32_t address, double value) const { mem.set_f64(address, value); }

    float player_angle = 0.0f;
    float animation_length = 0.0f;
    float animation_time = 0.0f;
    float corner_angle = 0.0f;
    std::array<std::int16_t, 2> child_hit_points{0, 0};
};

}  // namespace twin_test
