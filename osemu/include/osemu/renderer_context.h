#pragma once
// The renderer context the Gfx Thread drives; the application supplies the real one.

#include "osemu/os_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace osemu::renderer {

struct WindowHandle {
    void* window = nullptr;
    std::uint32_t thread_id = 0xFFFFFFFFu;
    // The window system's handle under `window` (the HWND on Windows), taken by the thread that
    // created the window, for a back end that presents to it directly; null where there is none.
    void* native_window = nullptr;

    bool exists() const { return window != nullptr || thread_id != 0xFFFFFFFFu; }
};

struct GraphicsConfig {
    bool developer_mode = false;
    bool operator==(const GraphicsConfig&) const = default;
};

enum class GraphicsApi : std::int32_t { Auto = 0, D3D12 = 1, Vulkan = 2, Metal = 3 };

enum class SetupResult : std::int32_t {
    Success = 0,
    DynamicLibrariesNotFound = 1,
    InvalidGraphicsAPI = 2,
    GraphicsAPINotFound = 3,
    GraphicsDeviceNotFound = 4,
    ShaderCompilationFailed = 5,
};

class RendererContext {
public:
    virtual ~RendererContext() = default;
    virtual bool is_valid() = 0;
    virtual SetupResult get_setup_result() = 0;
    virtual GraphicsApi get_graphics_api() = 0;
    virtual bool apply_config(const GraphicsConfig& applied, const GraphicsConfig& requested) = 0;
    // Called under the renderer mutex with a graphics task or a raw RDP list.
    virtual void process_task(const OSTask& task) = 0;
    virtual void dummy_workload(std::uint32_t framebuffer) = 0;
    virtual void present_vi_screen(bool vi_blanked) = 0;
    virtual void on_game_reset() = 0;
    virtual void shut_down() = 0;
    virtual std::uint32_t display_refresh_rate() = 0;
    virtual float resolution_scale() = 0;
};

using CreateRenderContext =
    std::function<std::unique_ptr<RendererContext>(std::uint8_t* rdram, WindowHandle window, bool developer_mode)>;

}  // namespace osemu::renderer

namespace osemu {

// Through the application's mandatory creation callback; ends the program when none is installed.
std::unique_ptr<renderer::RendererContext> create_render_context(std::uint8_t* rdram, renderer::WindowHandle window,
                                                                 bool developer_mode);

renderer::GraphicsConfig get_graphics_config();

}  // namespace osemu
