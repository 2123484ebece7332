#pragma once
// The flying player inside a slice: the speed update, the steering and the velocity of the tick
// run once on the side to learn where the tick ends, and each slice shows the speed and angles
// part of the way there and publishes its share of the displacement.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace velm::native_preview {

struct FlightMotionCommand {
    std::uint32_t player = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t capture_offset = 0;
    std::uint64_t continue_offset = 0;
    std::array<std::uint32_t, 12> fixture{};
    std::array<std::uint32_t, 7> inputs{};
    std::array<float, 6> start{};
    std::array<float, 6> end{};
    std::array<float, 3> velocity0{};
    std::array<float, 3> delta_velocity{};
    bool computed = false;
    bool valid = false;
};

FlightMotionCommand& flight_motion_command();

// At the speed update's and the steering's first instruction (nonzero skips the routine) and at
// the velocity routine's last step: the body of the world code's velm_native_flight_projection.
int native_preview_flight_projection(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
bool native_flight_command_identity_holds(std::uint8_t* rdram, const FlightMotionCommand& command);

}  // namespace velm::native_preview
