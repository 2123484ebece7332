#pragma once
// Section 31's kinds with the object library stood in (enemy_world.h): the groups it creates
// recorded, the flat player test, the part calls and the jump tables of its data planted as the
// cartridge holds them, each entry a case of its routine.

#include "../stage_overlays/enemy_world.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section31_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kCreated = 0x804B1CD0 + 204 * 70;

// A group the routine created: its list, place and yaw.
struct Group {
    std::uint32_t list;
    float x;
    float y;
    float z;
    float yaw;
};

class Section31World : public stage_overlay_test::EnemyWorldTest {
protected:
    Section31World() : EnemyWorldTest(velm_section31_definition()) {
        stand_ins({fn3::velm_object_destroy_with_drop, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once, fn0::velm_object_set_rotation_axis_order,
                   fn0::velm_object_part_copy_model_data, fn3::velm_object_work_set_hword_22,
                   fn0::velm_object_part_set_anim_paused});
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            groups.push_back(
                {args.u32(0), args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
            c->r[2] = pool_full ? 0 : kCreated;
        });
        // Every entry of the overlay's jump tables names a case inside its code.
        for (const std::uint32_t table : {0x80223940u, 0x80223988u, 0x802239B0u, 0x802239D0u}) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                mem.set_u32(table + 4 * i, 0x8021D6D0 + 4 * i);
            }
        }
        object.rotation_y = 0.0f;
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }
    void touch(std::uint32_t routine, std::int32_t code) {
        mem.set_s32(game::section03::kContactCode, code);
        call().call_at(routine);
    }
    void seed(std::uint16_t value) const { mem.set_u16(game::section00::kRandomState, value); }
    std::size_t destroyed() const { return calls_to(fn3::velm_object_destroy_with_drop).size(); }
    std::vector<std::uint32_t> mouths() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn3::velm_object_work_set_hword_22)) {
            found.push_back(c.args[1]);
        }
        return found;
    }

    bool pool_full = false;
    std::vector<Group> groups;
};

}  // namespace section31_test
