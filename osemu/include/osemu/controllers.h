#pragma once
// The game's pads, answered from the application's input callbacks instead of an emulated serial
// bus: status, reads and the accessory-pak probe, the serial-interface event the hardware raises
// when a transfer ends, and the analog stick mapped into the console's octagonal range.

#include "osemu/timers.h"

#include <array>
#include <cstdint>

namespace osemu {

constexpr int kControllerPorts = 4;
constexpr std::uint8_t kControllerErrorNone = 0;
constexpr std::uint8_t kControllerErrorNoResponse = 8;

// Pak probe results as the console defines them.
constexpr std::int32_t kPakOk = 0;
constexpr std::int32_t kPakNoPak = 1;
constexpr std::int32_t kPakNoController = 4;
constexpr std::int32_t kPakDeviceError = 11;

struct PadData {
    std::uint16_t buttons = 0;
    std::int8_t stick_x = 0;
    std::int8_t stick_y = 0;
    std::uint8_t error = 0;
};

struct StickPosition {
    std::int8_t x;
    std::int8_t y;
};

std::int32_t controller_init(std::uint8_t* rdram, std::uint32_t queue, std::uint8_t* present_mask,
                             std::uint32_t status_array);
void controller_query(std::uint8_t* rdram, std::uint32_t status_array);
std::int32_t controller_set_channels(std::uint32_t count);
std::uint8_t controller_channels();
std::int32_t controller_start_query();
std::int32_t controller_start_read(std::uint8_t* rdram, std::uint32_t queue);
// Fills the records of the ports below the channel count; the others are left as they are.
void controller_read(std::array<PadData, kControllerPorts>& pads);
// When the game last started a pad read (the epoch before the first), for native input samples.
Clock::time_point last_input_time();
std::int32_t controller_pak_probe(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t pak, std::int32_t port);

// The host stick (each axis -1..1, any magnitude) in the console's range: at most 82 along an
// axis and about 69 on each axis along a diagonal, never outside the octagon.
StickPosition map_stick(float x, float y);

}  // namespace osemu
