#include "osemu/callbacks.h"

#include "hardware_runtime/events.h"
#include "osemu/threads.h"
#include "runtime/guest_memory.h"

#include <mutex>

namespace osemu {

namespace {
struct Groups {
    RspCallbacks rsp;
    RendererCallbacks renderer;
    AudioCallbacks audio;
    InputCallbacks input;
};
Groups g_groups;

std::uint32_t g_audio_rate = 48000;

std::mutex g_graphics_config_mutex;
renderer::GraphicsConfig g_graphics_config;
}  // namespace

void install_callback_groups(const RspCallbacks& rsp, const RendererCallbacks& renderer, const AudioCallbacks& audio,
                             const InputCallbacks& input, const GraphicsCallbacks&, const EventCallbacks& events,
                             const ErrorCallback& error, const ThreadNameCallback& thread_name) {
    g_groups.rsp = rsp;
    g_groups.renderer = renderer;
    g_groups.audio = audio;
    g_groups.input = input;
    install_events_callbacks(events);
    install_error_callback(error);
    install_thread_name_callback(thread_name);
}

std::string graphics_api_name(renderer::GraphicsApi api) {
    if (g_groups.renderer.graphics_api_name) {
        return g_groups.renderer.graphics_api_name(api);
    }
    switch (api) {
        case renderer::GraphicsApi::Auto:
            return "Auto";
        case renderer::GraphicsApi::D3D12:
            return "D3D12";
        case renderer::GraphicsApi::Vulkan:
            return "Vulkan";
        case renderer::GraphicsApi::Metal:
            return "Metal";
    }
    return "[Unknown graphics API]";
}

void rsp_init() {
    if (g_groups.rsp.init) {
        g_groups.rsp.init();
    }
}

bool rsp_run_task(std::uint8_t* rdram, const OSTask* task) {
    return g_groups.rsp.run_task && g_groups.rsp.run_task(rdram, task);
}

const InputCallbacks& input_callbacks() { return g_groups.input; }

std::unique_ptr<renderer::RendererContext> create_render_context(std::uint8_t* rdram, renderer::WindowHandle window,
                                                                 bool developer_mode) {
    if (!g_groups.renderer.create_render_context) {
        report_error("[Error] The mandatory render callback `create_render_context` was not registered");
        error_exit("build-deps/lib/velm-runtime/osemu/src/renderer_context", 17, "create_render_context", 1);
    }
    return g_groups.renderer.create_render_context(rdram, window, developer_mode);
}

renderer::GraphicsConfig get_graphics_config() {
    std::lock_guard lock(g_graphics_config_mutex);
    return g_graphics_config;
}

std::uint32_t physical_address(std::uint32_t address) { return guest_physical_address(address); }

void audio_init() {
    if (g_groups.audio.set_frequency) {
        g_groups.audio.set_frequency(48000);
    }
    g_audio_rate = 48000;
}

void audio_set_frequency(std::uint32_t hz) {
    if (g_groups.audio.set_frequency) {
        g_groups.audio.set_frequency(hz);
    }
    g_audio_rate = hz;
}

void audio_queue_buffer(std::uint8_t* rdram, std::uint32_t buffer, std::uint32_t length) {
    const std::uint32_t samples = length / 2;
    if (samples != 0 && g_groups.audio.queue_samples) {
        const GuestMemory mem{rdram};
        g_groups.audio.queue_samples(reinterpret_cast<const std::int16_t*>(mem.host(buffer)), samples);
    }
}

std::uint32_t audio_remaining_length() {
    const std::uint64_t queued =
        g_groups.audio.frames_remaining ? static_cast<std::uint64_t>(g_groups.audio.frames_remaining()) * 4 : 100;
    // Half a video frame of 16-bit stereo is left out, so the game builds the next buffer in time.
    const std::uint64_t half_frame = static_cast<std::uint64_t>(0.5 * 2 * 2 * (g_audio_rate / 60));
    return queued > half_frame ? static_cast<std::uint32_t>(queued - half_frame) : 0;
}

}  // namespace osemu
