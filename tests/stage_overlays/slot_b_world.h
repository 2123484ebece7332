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
    explicit SlotBWorldTest(const game::SectionDefinition& overlay);

    // Makes the record at `record` the current object, with its work block.
    void become(std::uint32_t record);

    float second = 0.0f;
    std::uint32_t floor_hit = 0;
    std::deque<std::int32_t> draws;  // a draw may be any register value, below 0 too
    std::vector<std::int32_t> draw_limits;
    std::vector<float> probe_depths;
    std::set<std::uint32_t> flags;
};

}  // namespace stage_overlay_test
