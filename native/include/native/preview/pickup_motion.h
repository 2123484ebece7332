#pragma once
// A collected pickup (state 10) jumps up, spins and, once it stops rising, shrinks, all once per
// game tick. Inside a slice its sites answer the values at the end of the slice along the game's
// next step from a record of the game's own values, reaching exactly that step a tick's length
// on; the game's own pass puts those values back and takes the step itself, so the preview's
// ticks, which need not fall on the game's, never carry into the game.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace velm::native_preview {

struct PickupMotionRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::int32_t kind = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t capture_offset = 0;
    std::uint64_t last_slice_end = 0;
    // Where the baseline's step starts on the timeline (tick index x tick length + offset), and the
    // objects-update count of the game's pass whose values the baseline holds.
    std::uint64_t anchor = 0;
    std::uint64_t update_count = 0;
    float heading0 = 0.0f;
    float scale0 = 0.0f;
    float vy0 = 0.0f;
    float gravity = 0.0f;
    float y0 = 0.0f;
    float y_shown = 0.0f;
    float vy_target = 0.0f;
    float expected_heading = 0.0f;
    float expected_scale = 0.0f;
    float expected_vy = 0.0f;
    float expected_gravity = 0.0f;
    std::uint32_t expected_started = 0;
    bool active = false;
};

std::array<PickupMotionRecord, 570>& pickup_motion_records();

// 1 when the answer replaces the game's own instruction at the site.
int native_pickup_motion_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
bool native_pickup_motion_sites(std::uint32_t site);
// The game's own pass over a collected pickup: where the guest still shows what the slices left,
// the baseline (the game's own values) goes back, so the game's step runs from them; the record
// ends either way.
void native_pickup_motion_settle(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot);

struct PickupSettle {
    float vertical_speed = 0.0f;
    bool result_nonzero = false;
};
// The game's one-tick fall step run on the side from `height` and `vertical_speed`; guest memory
// and `ctx` are left as they were.
PickupSettle native_pickup_settle_query(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t object,
                                        std::uint32_t work, float height, float vertical_speed, std::uint32_t a3_word);

}  // namespace velm::native_preview
