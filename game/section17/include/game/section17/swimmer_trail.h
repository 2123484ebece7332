#pragma once
// The segmented swimmers' shared steps. A head owns a trail on the game heap (work +0x48): a ring
// of entries of five floats, the head's position x, y, z, its yaw and its pitch, with the newest at
// the index work +0x44. Its seven body segments, its children 1-7, read the entry as many frames
// old as their segment number times the spacing, and a defeat sends the head and the segments off
// together.

#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section17 {

// One entry of a head's trail: where the head stood in one frame and how it was turned.
struct velm_trail_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 20;
    GuestField<float> x{this, 0x00};
    GuestField<float> y{this, 0x04};
    GuestField<float> z{this, 0x08};
    GuestField<float> yaw{this, 0x0C};
    GuestField<float> pitch{this, 0x10};
};
inline velm_trail_entry trail_entry(GuestMemory mem, std::uint32_t trail, std::int16_t index) {
    return {mem, trail + static_cast<std::uint32_t>(index) * velm_trail_entry::kSize};
}
constexpr std::int32_t kBodySegments = 7;
// Work halfwords of heads and segments: the head's newest entry and a segment's number share
// +0x44; a segment's spacing selector (0: the leaping swimmer's, else the circling swimmer's).
constexpr std::uint32_t kTrailIndex = 8;
constexpr std::uint32_t kSegmentNumber = 8;
constexpr std::uint32_t kSpacingSelector = 7;
// The trail's word among the work block's values (+0x48).
constexpr std::uint32_t kTrailWord = 0;

// The trail of the head whose work block is `work`: 0 for none.
inline GuestField<std::uint32_t> trail_of(const game::section03::velm_object_work& work) {
    return work.value[kTrailWord];
}

// The sites of the five stores of one trail entry, in the order x, y, z, yaw, pitch.
struct TrailSites {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t z;
    std::uint32_t yaw;
    std::uint32_t pitch;
};

// What tells the two swimmers apart at their spawn.
struct SwimmerShape {
    std::uint32_t head_list;
    std::uint32_t segment_list;
    std::uint32_t tail_list;  // the seventh segment's
    std::int16_t entries;
    std::int16_t spacing_selector;
    bool hidden;
};

// The head at the spawn point, its trail filled with its first place and its seven segments.
// Without room for the trail the head is destroyed at once and no segment is made.
void spawn_swimmer(const game::stage_overlays::StageObject& k, const SwimmerShape& shape);
// The newest entry moves on one, wrapping at `entries`, and takes the head's place and angles.
void trail_step(const game::stage_overlays::StageObject& k, std::int16_t entries, const TrailSites& sites);
// A head the culler shrinks out goes without its state-10 end: its trail is given back as it starts
// to shrink, and its segments stay where they are.
void free_trail_when_shrinking(const game::stage_overlays::StageObject& k);
// Contact code 1 flashes the head when the head itself was hit; code 0 sends the head and every
// segment among children first..7 into state 10 and lets the segments go.
void swimmer_contact(const game::stage_overlays::StageObject& k, std::int32_t first_child);
// A defeated head or segment jumps: upward speed 15, gravity 5.
void start_defeat_jump(const game::stage_overlays::StageObject& k);
// One step of a defeated body's fall: true once it lands or hits something above.
bool fell_to_rest(const game::stage_overlays::StageObject& k);
// A defeated head falls; once it lands or hits something above, its trail is freed and it goes.
void fall_then_go(const game::stage_overlays::StageObject& k);
// Part 0 of the head and of each segment still there shown or hidden.
void set_body_hidden(const game::stage_overlays::StageObject& k, bool hidden);
// The 3D velocity from the speed, heading and pitch.
void set_velocity_from_heading_pitch(const game::stage_overlays::StageObject& k);

}  // namespace game::section17
