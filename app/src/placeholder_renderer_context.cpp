#include "placeholder_renderer_context.h"

#include "app/shell.h"

namespace app {

namespace {
class PlaceholderRendererContext final : public osemu::renderer::RendererContext {
public:
    bool is_valid() override { return true; }
    osemu::renderer::SetupResult get_setup_result() override { return osemu::renderer::SetupResult::Success; }
    osemu::renderer::GraphicsApi get_graphics_api() override { return osemu::renderer::GraphicsApi::Vulkan; }
    bool apply_config(const osemu::renderer::GraphicsConfig&, const osemu::renderer::GraphicsConfig&) override {
        return true;
    }
    void process_task(const osemu::OSTask&) override {}
    void dummy_workload(std::uint32_t) override {}
    void present_vi_screen(bool) override {}
    void on_game_reset() override { reset_input_and_audio(); }
    void shut_down() override {}
    std::uint32_t display_refresh_rate() override { return 0; }
    float resolution_scale() override { return 1.0f; }
};
}  // namespace

std::unique_ptr<osemu::renderer::RendererContext> create_placeholder_renderer_context(std::uint8_t*,
                                                                                      osemu::renderer::WindowHandle,
                                                                                      bool) {
    return std::make_unique<PlaceholderRendererContext>();
}

}  // namespace app
