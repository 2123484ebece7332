#pragma once
// Section 10's enemies with the object library stood in (../stage_overlays/enemy_world.h): the
// attacks' jump tables hold words inside the overlay's code, the shots' matrices are recorded and
// the animation time and the flat angle to the player answer as the case sets them.

#include "../stage_overlays/enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace cave_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kShotSlot = 46;
constexpr std::uint32_t kShotWork = 0x80515000;

class CaveTest : public stage_overlay_test::EnemyWorldTest {
protected:
    CaveTest() : EnemyWorldTest(velm_section10_definition()) {
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(game::section10::kKind312AttackJumps + 4 * i, 0x8021E100 + 0x40 * i);
            mem.set_u32(game::section10::kKind314AttackJumps + 4 * i, 0x8021EF80 + 0x40 * i);
        }
        stand_ins({fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply, fn0::velm_mtxf_transform_point,
                   fn3::velm_object_group_join, fn0::velm_object_set_rotation_axis_order,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn3::velm_object_work_set_byte_2c, fn3::velm_object_destroy_with_drop, fn3::velm_object_detach_child,
                   fn3::velm_object_set_scale, fn3::velm_object_set_velocity_from_heading_pitch});
        stand_in(fn0::velm_mtxf_rotate_axis, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            rotations.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
        });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = created; });
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        answer_float(fn0::velm_object_part_get_anim_time, animation_time);
        answer_float(fn0::velm_cosf, cosine);
        stand_in(fn0::velm_angle_fold_right_half, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, GuestArgs{nullptr, c}.f12());
        });
        shot.work = kShotWork;
        work.child[0] = -1;
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }
    std::size_t shots_fired() const { return calls_to(fn3::velm_object_create_group).size(); }

    const game::section00::velm_object_record shot{mem, game::section03::object_record_address(kShotSlot)};
    const game::section03::velm_object_work shot_work{mem, kShotWork};
    std::vector<std::array<float, 4>> rotations;
    std::uint32_t created = 0;
    float player_angle = 0.0f;
    float player_pitch = 0.0f;
    float animation_time = 0.0f;
    float cosine = 0.0f;
};

}  // namespace cave_world
