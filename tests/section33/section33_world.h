#pragma once
// Section 33's creature with the object library stood in (child_pool_world.h): the creature in pool
// slot 40, its children made into the slots after it, each group it creates made in a pool slot of
// its own from slot 70 on, its state table naming cases inside the code, and the player's bearing,
// the animation time, the random draws and game-state byte 15 answering as a case sets them.

#include "../stage_overlays/child_pool_world.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/player_parts.h"
#include "game/section03/world_module.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/guard.h"
#include "game/section_definitions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace section33_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
namespace fn33 = game::section33::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

class Section33World : public stage_overlay_test::ChildPoolWorldTest {
protected:
    static constexpr std::int32_t kFirstGroupSlot = 70;
    static constexpr std::uint32_t kGroupWorks = 0x80560000;

    Section33World() : ChildPoolWorldTest(velm_section33_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn0::velm_object_set_rotation_axis_order, fn0::velm_object_set_transform_order, fn3::velm_gauge_open,
                   fn3::velm_gauge_set_value, fn3::velm_player_contact_clear_flash, fn3::velm_object_set_scale,
                   fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_byte_2c});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        answer(fn3::velm_game_byte_15_get, byte_15);
        answer(fn3::velm_object_find_by_kind, companion);
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            draws.push_back(static_cast<std::uint32_t>(c->r[4]));
            c->r[2] = draw;
        });
        // Each group a record of its own, its work block zeroed.
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            groups.push_back(
                {0, 0, args.u32(0), args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
            const std::int32_t slot = kFirstGroupSlot + static_cast<std::int32_t>(groups.size()) - 1;
            const velm_object_record made{mem, game::section03::object_record_address(slot)};
            const std::uint32_t made_work = kGroupWorks + 0x100 * static_cast<std::uint32_t>(groups.size() - 1);
            mem.fill(made_work, 0, 0xF4);
            made.work = made_work;
            made.state = 1;
            c->r[2] = pool_full ? 0 : made.address();
        });
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section33::kStateTable + 4 * i, fn33::velm_s33_remaining_8021EB4C + 0x40);
        }
        work.kind = 399;
    }

    void tick() { ChildPoolWorldTest::tick(fn33::velm_s33_remaining_8021EB4C); }
    void hit(std::int32_t code, std::int32_t part) { touch(fn33::velm_s33_creature_message, code, part); }
    velm_object_work group_work(std::size_t n) const {
        return {mem, kGroupWorks + 0x100 * static_cast<std::uint32_t>(n)};
    }
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_play_sound)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    std::vector<std::uint32_t> scripts_in(std::uint32_t slot) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            if (c.args[1] == slot) {
                found.push_back(c.args[2]);
            }
        }
        return found;
    }

    float player_angle = 0.0f;
    float animation_time = 0.0f;
    float animation_length = 0.0f;
    std::uint32_t byte_15 = 1;
    std::uint32_t companion = 0;
    std::uint32_t draw = 0;
    std::vector<std::uint32_t> draws;
};

}  // namespace section33_test
