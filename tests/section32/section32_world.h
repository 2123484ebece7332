#pragma once
// Section 32's kinds with the object library stood in (enemy_world.h): the object under test in
// pool slot 40, its children created into the slots after it with work blocks of their own, the
// groups it creates recorded, and the floor probes, the player's angle and the turns answering as a
// case sets them.

#include "../stage_overlays/enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <vector>

namespace section32_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

constexpr std::int32_t kObjectSlot = 40;
constexpr std::int32_t kFirstChildSlot = 41;
constexpr std::uint32_t kChildWorks = 0x80540000;
constexpr std::uint32_t kChildWorkStep = 0x100;
constexpr std::uint32_t kGroupRecord = 0x804B1CD0 + 204 * 70;
constexpr std::uint32_t kGroupWork = 0x80530000;

// A created child or group as the routine asked for it.
struct Created {
    std::uint32_t parent;
    std::uint32_t index;
    std::uint32_t list;
    float x;
    float y;
    float z;
    float yaw;
};

class Section32World : public stage_overlay_test::EnemyWorldTest {
protected:
    Section32World() : EnemyWorldTest(velm_section32_definition()) {
        stand_ins({fn3::velm_object_detach_child, fn3::velm_object_destroy_with_drop,
                   fn0::velm_object_part_start_sprite_anim, fn0::velm_object_set_rotation_axis_order,
                   fn3::velm_object_work_set_byte_2c, fn0::velm_object_stop_sound, fn3::velm_object_set_scale});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground);
            mem.set_f32(args.u32(2), second);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = floor_hit;
        });
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), here_ground);
            mem.set_f32(args.u32(2), here_second);
            here_offsets.push_back(args.float_bits(4));
            c->r[2] = here_hit;
        });
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            created.push_back({args.u32(0), args.u32(1), args.u32(2), args.float_bits(3), args.float_bits(4),
                               args.float_bits(5), args.float_bits(6)});
            c->r[2] = 0;
            if (!pool_full) {
                c->r[2] = make_child(velm_object_record{mem, args.u32(0)}, args.u32(1));
            }
        });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            groups.push_back(
                {0, 0, args.u32(0), args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
            c->r[2] = pool_full ? 0 : kGroupRecord;
        });
        // Every entry of the overlay's jump tables names a case inside its code.
        for (const std::uint32_t table : {0x80222E90u, 0x80222EB8u, 0x80222EE0u}) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                mem.set_u32(table + 4 * i, 0x8021D6D0 + 4 * i);
            }
        }
        const velm_object_record group{mem, kGroupRecord};
        group.work = kGroupWork;
        object.rotation_y = 0.0f;
        work.parent = -1;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work.child[i] = -1;
        }
    }

    // Child `index` of `parent` in the next free slot, alive in state 1 with a zeroed work block.
    std::uint32_t make_child(const velm_object_record& parent, std::uint32_t index) {
        const std::int32_t slot = next_child_slot++;
        const velm_object_record child{mem, game::section03::object_record_address(slot)};
        const std::uint32_t child_work = kChildWorks + kChildWorkStep * static_cast<std::uint32_t>(slot);
        mem.fill(child_work, 0, 0xF4);
        child.work = child_work;
        child.state = 1;
        const velm_object_work cw{mem, child_work};
        cw.first_call = 1;
        cw.parent = static_cast<std::int16_t>(slot_of(parent));
        for (std::uint32_t i = 0; i < 15; ++i) {
            cw.child[i] = -1;
        }
        velm_object_work{mem, parent.work}.child[index] = static_cast<std::int16_t>(slot);
        return child.address();
    }
    static std::int32_t slot_of(const velm_object_record& record) {
        return static_cast<std::int32_t>((record.address() - game::section03::object_record_address(0)) / 204);
    }
    velm_object_record child(std::uint32_t index) const {
        return {mem, game::section03::object_record_address(work.child[index])};
    }
    velm_object_work work_of(const velm_object_record& record) const { return {mem, record.work}; }
    void seed(std::uint16_t value) const { mem.set_u16(game::section00::kRandomState, value); }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }
    void touch(std::uint32_t routine, std::int32_t code, std::int32_t hit_child = -1) {
        mem.set_s32(game::section03::kContactCode, code);
        mem.set_s32(game::section03::kHitPart, hit_child);
        call().call_at(routine);
    }
    std::size_t destroyed() const { return calls_to(fn3::velm_object_destroy_with_drop).size(); }

    std::uint32_t floor_hit = 0;
    std::uint32_t here_hit = 0;
    bool pool_full = false;
    float player_angle = 0.0f;
    float second = 0.0f;
    float here_ground = 0.0f;
    float here_second = 0.0f;
    std::int32_t next_child_slot = kFirstChildSlot;
    std::vector<Created> created;
    std::vector<Created> groups;
    std::vector<float> probe_offsets;
    std::vector<float> here_offsets;
};

}  // namespace section32_test
