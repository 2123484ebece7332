#pragma once
// The callback groups through which everything platform-specific reaches the OS emulation. The
// runtime start copies them from the application's configuration once.

#include "osemu/errors.h"
#include "osemu/os_records.h"
#include "osemu/renderer_context.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace osemu {

struct RspCallbacks {
    std::function<void()> init;
    std::function<bool(std::uint8_t* rdram, const OSTask* task)> run_task;
};

struct RendererCallbacks {
    renderer::CreateRenderContext create_render_context;
    std::function<std::string(renderer::GraphicsApi api)> graphics_api_name;
};

struct AudioCallbacks {
    std::function<void(const std::int16_t* samples, std::size_t count)> queue_samples;
    std::function<std::size_t()> frames_remaining;
    std::function<void(std::uint32_t hz)> set_frequency;
};

// The application's input devices. Device information: low 32 bits the device kind, high 32 bits
// the pak kind.
inline constexpr std::uint32_t kDeviceNone = 0;
inline constexpr std::uint32_t kDeviceController = 1;
inline constexpr std::uint32_t kPakNone = 0;
inline constexpr std::uint32_t kPakRumble = 1;
constexpr std::uint32_t device_kind(std::uint64_t info) { return static_cast<std::uint32_t>(info); }
constexpr std::uint32_t device_pak(std::uint64_t info) { return static_cast<std::uint32_t>(info >> 32); }

struct InputCallbacks {
    std::function<void()> poll;
    std::function<bool(int port, std::uint16_t* buttons, float* x, float* y)> get_input;
    std::function<void(int port, bool on)> set_rumble;
    std::function<std::uint64_t(int port)> device_info;
};

struct GraphicsCallbacks {
    std::function<void*()> create_graphics_data;
    std::function<renderer::WindowHandle(void* graphics_data)> create_window;
    std::function<void(void* graphics_data)> per_frame_update;
    // Blocks the main thread until the next per_frame_update is due; without it the thread looks
    // every millisecond.
    std::function<void(void* graphics_data)> wait_for_update;
};

struct EventCallbacks {
    std::function<void()> vi;
    std::function<void()> gfx_init;
    std::function<void(std::uint8_t* rdram, std::uint32_t data_ptr, std::uint32_t data_size)> display_list;
};

using ThreadNameCallback = std::function<void(std::string& out, std::uint32_t thread_record)>;

void install_callback_groups(const RspCallbacks& rsp, const RendererCallbacks& renderer, const AudioCallbacks& audio,
                             const InputCallbacks& input, const GraphicsCallbacks& graphics,
                             const EventCallbacks& events, const ErrorCallback& error,
                             const ThreadNameCallback& thread_name);

std::string graphics_api_name(renderer::GraphicsApi api);
void rsp_init();
bool rsp_run_task(std::uint8_t* rdram, const OSTask* task);
const InputCallbacks& input_callbacks();

// Addresses as the console's address translation gives them.
std::uint32_t physical_address(std::uint32_t address);

// The audio interface.
void audio_init();
void audio_set_frequency(std::uint32_t hz);
void audio_queue_buffer(std::uint8_t* rdram, std::uint32_t buffer, std::uint32_t length);
std::uint32_t audio_remaining_length();

}  // namespace osemu
