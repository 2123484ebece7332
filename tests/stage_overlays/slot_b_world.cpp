#include "slot_b_world.h"

#include "child_pool_world.h"
#include "enemy_world.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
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
#include <deque>
#include <initializer_list>
#include <ostream>
#include <set>
#include <vector>

namespace stage_overlay_test {

SlotBWorldTest::SlotBWorldTest(const game::SectionDefinition& overlay) : ChildPoolWorldTest(overlay) {
    namespace fn0 = game::section00::fn;
    namespace fn1 = game::section01::fn;
    namespace fn3 = game::section03::fn;
    stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        probe_depths.push_back(args.float_bits(4));
        mem.set_f32(args.u32(1), ground);
        mem.set_f32(args.u32(2), second);
        c->r[2] = floor_hit;
    });
    stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
        draw_limits.push_back(static_cast<std::int32_t>(c->r[4]));
        c->r[2] = 0;
        if (!draws.empty()) {
            c->r[2] = static_cast<std::uint32_t>(draws.front());
            draws.pop_front();
        }
    });
    stand_in(fn1::velm_event_flag_test,
             [this](std::uint8_t*, guest_context* c) { c->r[2] = flags.count(static_cast<std::uint32_t>(c->r[4])); });
    game::section00::velm_object_record{mem, child_pool::kGroupRecord}.work = slot_b::kGroupWork;
    mem.fill(slot_b::kGroupWork, 0, 0xF4);
    object.x = 100.0f;
    object.y = 200.0f;
    object.z = 300.0f;
}

void SlotBWorldTest::become(std::uint32_t record) {
    mem.set_u32(game::section03::kCurrentObject, record);
    mem.set_u32(game::section03::kCurrentWork, game::section00::velm_object_record{mem, record}.work);
}

}  // namespace stage_overlay_test
