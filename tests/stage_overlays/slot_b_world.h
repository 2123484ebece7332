#pragma once
// A slot-B overlay's enemies on the child pool (child_pool_world.h), with what the walking and
// flying kinds of those overlays all ask of the world: the probe of the next position answering
// the ground and a second height (the depths asked for recorded), random draws taken from a queue
// (the limits asked for recorded, 0 once the queue is empty), event flags from a set, the group
// record with a zeroed work block, and the object under test at (100, 200, 300).

#include "child_pool_world.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace stage_overlay_test {

namespace slot_b {
inline constexpr std::uint32_t kGroupWork = 0x80530000;
}  // namespace slot_b

class SlotBWorldTest : public ChildPoolWorldTest {
protected:
    explicit SlotBWorldTest(const game::SectionDefinition& overlay) : ChildPoolWorldTest(overlay) {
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
        stand_in(fn1::velm_event_flag_test, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flags.count(static_cast<std::uint32_t>(c->r[4]));
        });
        game::section00::velm_object_record{mem, child_pool::kGroupRecord}.work = slot_b::kGroupWork;
        mem.fill(slot_b::kGroupWork, 0, 0xF4);
        object.x = 100.0f;
        object.y = 200.0f;
        object.z = 300.0f;
    }

    // Makes the record at `record` the current object, with its work block.
    void become(std::uint32_t record) {
        mem.set_u32(game::section03::kCurrentObject, record);
        mem.set_u32(game::section03::kCurrentWork, game::section00::velm_object_record{mem, record}.work);
    }

    float second = 0.0f;
    std::uint32_t floor_hit = 0;
    std::deque<std::int32_t> draws;  // a draw may be any register value, below 0 too
    std::vector<std::int32_t> draw_limits;
    std::vector<float> probe_depths;
    std::set<std::uint32_t> flags;
};

}  // namespace stage_overlay_test
