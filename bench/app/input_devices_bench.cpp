// One input pass of the main loop with four game controllers attached.
#include "app/input_devices.h"
#include "app/pc_settings.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_InputPollFourPlayers(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto folder = std::filesystem::temp_directory_path() / "velm-app-bench-input";
    std::filesystem::create_directories(folder);
    app::pc_settings_load(folder);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    app::input_devices_init_from_environment();
    for (std::uint16_t product = 1; product <= 4; ++product) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x1209;
        desc.product_id = product;
        desc.name = "Bench pad";
        SDL_JoystickAttachVirtualEx(&desc);
    }
    app::input_update(nullptr);
    std::uint16_t buttons = 0;
    float x = 0.0f;
    float y = 0.0f;
    for (auto _ : state) {
        app::input_update(nullptr);
        benchmark::DoNotOptimize(app::input_get(3, &buttons, &x, &y));
    }
    app::input_shutdown();
    SDL_Quit();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InputPollFourPlayers);

}  // namespace
