#pragma once
// Objects that circle a centre, turn toward the player and float their dialogue advance their
// angles once per game tick. Inside the preview's slices their sites answer the angles at the
// slice's end from the model simulation's angle channels; a birth sample fixes the tilt of an
// object that appeared mid-tick until its first tick ends, and once-per-tick actions wait for the
// tick's end. The stage overlays' copies of the turning routine answer as the section-3 sites they
// copy.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velm::native_preview {

struct OrbitBirthSample {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    float start_angle = 0.0f;
    bool fixed_start = false;
    std::uint64_t tick_index = 0;
    std::uint64_t slice_end = 0;
    bool hold = false;
    bool valid = false;
};

struct OrbitTurnDirection {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t time_mark = 0;
    std::uint32_t work_58 = 0;
    std::uint32_t heading = 0;  // object +0x10
    std::int32_t answer = 0;
    bool valid = false;
};

struct OrbitTables {
    std::array<OrbitBirthSample, 570> births{};
    std::array<OrbitTurnDirection, 570> turns{};
};
OrbitTables& orbit_tables();

// The answer at one of the orbit and floating-dialogue sites, or nothing when `site` is none.
std::optional<std::int32_t> native_preview_orbit_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
// At the object update's position steps: 1 for an orbiting object of kinds 71..76 that the orbit
// entry met in this slice (x and z only while its hold byte is set), leaving f0 and f2 as they are.
bool native_preview_orbit_axis_answer(std::uint8_t* rdram, std::uint32_t site);

}  // namespace velm::native_preview
