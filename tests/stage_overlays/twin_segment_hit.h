#pragma once
// The twin creatures' body segments under the player's shot, on a section's thin stage run: a
// segment is of the creature's own kind and one of its children, and the kind's descriptor byte
// +0x27 decides whose hit points a hit on it takes.

#include "stage_run.h"

#include <cstdint>

namespace stage_overlay_test {

class TwinCreatureStageRunTest : public StageRunTest {
protected:
    using StageRunTest::StageRunTest;

    // With byte +0x27 of the creature kind's descriptor clear the creature's hit points count, with
    // it set the segment's own. A hit that takes the last of them sends the segment to state 10,
    // detached, and on the next tick it runs the creature's tremble (one frame: 4 below the height
    // it entered with); one that leaves some makes the segment flash.
    void expect_a_hit_segment_to_count_by_descriptor_byte_27(std::int16_t creature_kind, std::uint32_t creature_list);
};

}  // namespace stage_overlay_test
