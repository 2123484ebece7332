#include "osemu/controllers.h"

#include "hardware_runtime/events.h"
#include "osemu/callbacks.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_record.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace osemu {

namespace {

std::atomic<std::uint8_t> g_channels{kControllerPorts};
std::atomic<Clock::rep> g_last_input_time{0};

struct PakRecord : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> status{this, 0};
    GuestField<std::uint32_t> queue{this, 4};
    GuestField<std::int32_t> port{this, 8};
    GuestField<std::uint8_t> bank{this, 101};
};

struct DeviceInfo {
    std::uint32_t kind = 0;
    std::uint32_t pak = 0;
};

std::optional<DeviceInfo> device_info(int port) {
    const auto& input = input_callbacks();
    if (!input.device_info) {
        return std::nullopt;
    }
    const std::uint64_t info = input.device_info(port);
    return DeviceInfo{device_kind(info), device_pak(info)};
}

// Writes all four status records; returns the mask of ports with a device.
std::uint8_t write_status(std::uint8_t* rdram, std::uint32_t status_array) {
    const std::uint8_t channels = g_channels.load();
    std::uint8_t mask = 0;
    for (int port = 0; port < kControllerPorts; ++port) {
        velm_os_cont_status record{rdram, status_array + velm_os_cont_status::kSize * static_cast<std::uint32_t>(port)};
        std::uint16_t type = 0;
        std::uint8_t status = 0;
        std::uint8_t error = 0;
        if (port < channels) {
            const auto info = device_info(port);
            if (info && info->kind != 0) {
                type = info->kind == kDeviceController ? 5 : 0;
                status = info->pak != 0 ? 1 : 0;
                mask |= static_cast<std::uint8_t>(1u << port);
            } else {
                error = kControllerErrorNoResponse;
            }
        }
        record.type = type;
        record.status = status;
        record.error = error;
    }
    return mask;
}

}  // namespace

std::int32_t controller_init(std::uint8_t* rdram, std::uint32_t, std::uint8_t* present_mask,
                             std::uint32_t status_array) {
    g_channels.store(kControllerPorts);
    *present_mask = write_status(rdram, status_array);
    return 0;
}

void controller_query(std::uint8_t* rdram, std::uint32_t status_array) { write_status(rdram, status_array); }

std::int32_t controller_set_channels(std::uint32_t count) {
    g_channels.store(std::min<std::uint8_t>(static_cast<std::uint8_t>(count), kControllerPorts));
    return 0;
}

std::uint8_t controller_channels() { return g_channels.load(); }

std::int32_t controller_start_query() {
    post_si_done();
    return 0;
}

std::int32_t controller_start_read(std::uint8_t*, std::uint32_t) {
    g_last_input_time.store(Clock::now().time_since_epoch().count());
    if (const auto& poll = input_callbacks().poll) {
        poll();
    }
    post_si_done();
    return 0;
}

void controller_read(std::array<PadData, kControllerPorts>& pads) {
    const auto& input = input_callbacks();
    const std::uint8_t channels = g_channels.load();
    for (int port = 0; port < channels; ++port) {
        PadData& pad = pads[static_cast<std::size_t>(port)];
        std::uint16_t buttons = 0;
        float x = 0.0f;
        float y = 0.0f;
        if (input.get_input && input.get_input(port, &buttons, &x, &y)) {
            const StickPosition stick = map_stick(x, y);
            pad.buttons = buttons;
            pad.stick_x = stick.x;
            pad.stick_y = stick.y;
            pad.error = kControllerErrorNone;
        } else {
            pad.error = kControllerErrorNoResponse;
        }
    }
}

Clock::time_point last_input_time() { return Clock::time_point(Clock::duration(g_last_input_time.load())); }

std::int32_t controller_pak_probe(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t pak, std::int32_t port) {
    PakRecord record{rdram, pak};
    record.queue = queue;
    record.port = port;
    record.bank = 0xFF;
    record.status = 0;
    const auto info = device_info(port);
    if (!info || info->kind != kDeviceController) {
        return kPakNoController;
    }
    if (info->pak == 0) {
        return kPakNoPak;
    }
    if (info->pak != kPakRumble) {
        return kPakDeviceError;
    }
    record.status = 8;
    return kPakOk;
}

StickPosition map_stick(float x, float y) {
    constexpr float kQuarterTurn = 1.5707964f;
    constexpr float kEighthTurn = 0.7853982f;
    constexpr float kEdgeAngle = 1.3941457f;
    constexpr float kAxisReach = 82.0f;
    const float magnitude = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x);
    const float within_quadrant = std::fmod(angle + 6.2831855f, kQuarterTurn);
    const float from_axis = within_quadrant <= kEighthTurn ? within_quadrant : kQuarterTurn - within_quadrant;
    const float edge = std::sin(kEdgeAngle) * kAxisReach / std::sin(3.1415927f - from_axis - kEdgeAngle);
    const float radius = edge * std::min(1.0f, magnitude);
    return {static_cast<std::int8_t>(guest_trunc_w(std::cos(angle) * radius)),
            static_cast<std::int8_t>(guest_trunc_w(std::sin(angle) * radius))};
}

}  // namespace osemu
