#include "child_pool_world.h"

#include "enemy_world.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section_definitions.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/object_library.h"
#include "stage_overlay_fixture.h"
#include "test_support/section_test.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace stage_overlay_test {

ChildPoolWorldTest::ChildPoolWorldTest(const game::SectionDefinition& overlay) : EnemyWorldTest(overlay) {
    namespace fn3 = game::section03::fn;
    stand_in(fn3::velm_object_create_child, [this](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        created.push_back({args.u32(0), args.u32(1), args.u32(2), args.float_bits(3), args.float_bits(4),
                           args.float_bits(5), args.float_bits(6)});
        c->r[2] = 0;
        if (!pool_full) {
            c->r[2] = make_child(game::section00::velm_object_record{mem, args.u32(0)}, args.u32(1));
        }
    });
    stand_in(fn3::velm_object_create_group, [this](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        groups.push_back(
            {0, 0, args.u32(0), args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
        c->r[2] = pool_full ? 0 : group_answer;
    });
    object.rotation_y = 0.0f;
    work.parent = -1;
    for (std::uint32_t i = 0; i < 15; ++i) {
        work.child[i] = -1;
    }
}

std::uint32_t ChildPoolWorldTest::make_child(const game::section00::velm_object_record& parent, std::uint32_t index) {
    const std::int32_t slot = next_child_slot++;
    const game::section00::velm_object_record child{mem, game::section03::object_record_address(slot)};
    const std::uint32_t child_work =
        child_pool::kChildWorks + child_pool::kChildWorkStep * static_cast<std::uint32_t>(slot);
    mem.fill(child_work, 0, 0xF4);
    child.work = child_work;
    child.state = 1;
    const game::section03::velm_object_work cw{mem, child_work};
    cw.first_call = 1;
    cw.parent = static_cast<std::int16_t>(slot_of(parent));
    for (std::uint32_t i = 0; i < 15; ++i) {
        cw.child[i] = -1;
    }
    game::section03::velm_object_work{mem, parent.work}.child[index] = static_cast<std::int16_t>(slot);
    return child.address();
}

std::int32_t ChildPoolWorldTest::slot_of(const game::section00::velm_object_record& record) {
    return static_cast<std::int32_t>((record.address() - game::section03::object_record_address(0)) /
                                     game::section03::kObjectRecordSize);
}

game::section00::velm_object_record ChildPoolWorldTest::child(std::uint32_t index) const {
    return {mem, game::section03::object_record_address(work.child[index])};
}

game::section03::velm_object_work ChildPoolWorldTest::work_of(const game::section00::velm_object_record& record) const {
    return {mem, record.work};
}

void ChildPoolWorldTest::seed(std::uint16_t value) const { mem.set_u16(game::section00::kRandomState, value); }

void ChildPoolWorldTest::tick(std::uint32_t behaviour) { call().call_at(behaviour); }

void ChildPoolWorldTest::touch(std::uint32_t routine, std::int32_t code, std::int32_t hit_child) {
    mem.set_s32(game::section03::kContactCode, code);
    mem.set_s32(game::section03::kHitPart, hit_child);
    call().call_at(routine);
}

std::size_t ChildPoolWorldTest::destroyed() const {
    return calls_to(game::section03::fn::velm_object_destroy_with_drop).size();
}

}  // namespace stage_overlay_test
