#include "app/shell.h"

#include "startup_report.h"

#include "app/audio_output.h"
#include "app/display_modes.h"
#include "app/input_devices.h"
#include "app/pc_settings.h"
#include "app/renderer_context.h"
#include "app/shell_hooks.h"
#include "app/window_icon.h"
#include "native/frame_bank_registry.h"
#include "native/presentation_producer.h"
#include "osemu/errors.h"
#include "prism/application/application_window.h"
#include "prism/queues/present_queue.h"
#include "startup_report.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace app {

namespace {
namespace native = velm::native_session;

constexpr const char* kWindowTitle = "Velmarch-3";

// Owned by the main thread, which creates it and pumps its events.
SDL_Window* g_window = nullptr;

// Set only by tests, which run the shell without a display on purpose.
constexpr const char* kHeadlessVideoOptIn = "VELM_ALLOW_HEADLESS_VIDEO";

// The standard streams may be silenced already, so the reason also goes to the log.
[[noreturn]] void window_failure(const std::string& reason) {
    osemu::fatal_exit("Velmarch-3: no window can be opened: " + reason + "\n", kExitWindowFailure);
}

// Read when the first window is made, so they are set before SDL's video starts.
void set_window_hints() {
    SDL_SetHint("SDL_APP_NAME", "Velmarch-3");
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "velmarch-3");
}

// Without a display SDL falls back to drivers that draw nowhere, and the game would run unseen.
void require_display() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        window_failure(std::string("no display (") + SDL_GetError() + ")");
    }
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && std::getenv(kHeadlessVideoOptIn) == nullptr) {
        window_failure("no display (SDL found only its \"" + driver + "\" video driver)");
    }
}

// Sound is asked for separately: a machine without an audio device still runs the game when the
// user turned audio off, and an audio failure reports as one.
void require_audio() {
    if (audio_output_enabled() && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio_failure(std::string("the sound system cannot be started (") + SDL_GetError() +
                      "); VELM_NO_AUDIO turns sound off");
    }
}

void init_sdl(const PcSettings& settings) {
    set_window_hints();
    input_set_background_hint(settings.background_gamepad_input);
    if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        window_failure(SDL_GetError());
    }
    require_display();
    require_audio();
}

int window_display(const PcSettings& settings) {
    const int displays = SDL_GetNumVideoDisplays();
    return settings.display_index < displays ? settings.display_index : 0;
}

osemu::renderer::WindowHandle create_window(void*) {
    init_sdl(get_pc_settings());
    // Enumerating first brings a stored display index that no longer exists back into the list.
    display_enumerate();
    const PcSettings settings = get_pc_settings();
    const int display = window_display(settings);
    const auto create = [&](Uint32 flags) {
        return SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                SDL_WINDOWPOS_CENTERED_DISPLAY(display), settings.display_width,
                                settings.display_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | flags);
    };
    // The renderer draws into the window through Vulkan; a video driver without it (the tests'
    // dummy driver) still gets its window, which then shows nothing.
    g_window = create(SDL_WINDOW_VULKAN);
    if (g_window == nullptr) {
        g_window = create(0);
    }
    if (g_window == nullptr) {
        window_failure(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
    }
    set_window_icon(g_window);
    SDL_SetWindowMinimumSize(g_window, kMinDisplayWidth, kMinDisplayHeight);
    display_update(g_window);
    // The renderer adopts the SDL window itself; its events stay with this thread, which alone
    // asks SDL for the native window under it.
    return {g_window, static_cast<std::uint32_t>(SDL_ThreadID()), Prism::nativeWindowHandle(g_window)};
}

void pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            runtime::request_exit();
        } else if (event.type == SDL_MOUSEWHEEL) {
            const float amount = event.wheel.preciseY;
            input_camera_wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount);
        } else if (event.type == SDL_DISPLAYEVENT) {
            display_request_refresh();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED &&
                   g_window != nullptr && event.window.windowID == SDL_GetWindowID(g_window)) {
            display_note_window_resized(g_window, event.window.data1, event.window.data2);
        }
    }
}

// The pads, the keyboard and the window reach the pass as SDL's events, and a pass follows each at
// once (SDL itself looks at the pads every millisecond while it waits), so the game reads them as
// soon as before. What changes without an event waits for the timeout: the PC menu's settings and
// its exit, a display change it asks for, a message an ending thread hands over (which waits 400
// ms for it) and the camera's 150 ms window of recent input; a pass every millisecond only burned
// a processor meanwhile.
constexpr int kPassTimeoutMs = 10;

void wait_for_update(void*) {
    // Before SDL's events start (a window the program was handed) the wait would return at once.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_Delay(1);
        return;
    }
    SDL_WaitEventTimeout(nullptr, kPassTimeoutMs);
}

void per_frame_update(void*) {
    // A thread that ends the program shows why through the main thread.
    show_handed_message();
    pump_events();
    if (pc_menu_take_exit_request()) {
        runtime::request_exit();
    }
    display_update(g_window);
    input_update(g_window);
}
}  // namespace

void check_shell_devices() {
    audio_output_init_from_environment();
    set_window_hints();
    require_display();
    require_audio();
}

void configure_shell(runtime::RuntimeConfiguration& config) {
    pc_settings_load(runtime::get_program_folder());
    audio_output_init_from_environment();
    input_devices_init_from_environment();
    config.renderer.create_render_context = [](std::uint8_t* rdram, osemu::renderer::WindowHandle window,
                                               bool developer_mode) {
        return create_live_context(rdram, window, developer_mode);
    };
    config.graphics.create_window = create_window;
    config.graphics.per_frame_update = per_frame_update;
    config.graphics.wait_for_update = wait_for_update;
    config.input.get_input = input_get;
    config.input.device_info = input_device_info;
    // The renderer context reports every bank it parses and takes every bank's record.
    native::native_bank_registry_enable();
    native::native_light_snapshot_enable();
    Prism::setPresentRateCallback(native::native_presentation_target_rate);
}

void reset_input_and_audio() {
    std::scoped_lock lock(input_devices_mutex(), audio_output_mutex());
    input_reset();
    audio_reset_queue();
}

void shut_down_shell() {
    // The last change of a drag may still wait for its write.
    pc_settings_flush();
    Prism::setPresentRateCallback(nullptr);
    native::native_bank_registry_clear();
    native::native_light_snapshot_clear();
    input_shutdown();
    audio_close();
    if (g_window != nullptr) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
    SDL_Quit();
}

}  // namespace app
