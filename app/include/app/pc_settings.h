#pragma once
// The settings the PC port adds to the game. One process-wide store, loaded once from the program
// folder, read only as copies and changed only through setters; every setter writes its file at
// once, so a crash never loses a change the user made.

#include "app/input_bindings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

enum RenderResolution : std::int32_t {
    kResolutionOriginal,
    kResolutionOriginal2x,
    kResolutionOriginal4x,
    kResolutionAuto
};
enum FrameRateMode : std::int32_t { kFrameRateOriginal = 0, kFrameRateManualAt60 = 1, kFrameRateManual = 2 };

constexpr int kCheatCount = 8;

struct PcSettings {
    std::string language = "ja";
    std::int32_t volume = 100;  // percent
    std::int32_t render_resolution = kResolutionAuto;
    std::int32_t texture_filtering = 1;  // 0 three-point, 1 bilinear
    std::int32_t display_width = 1280;
    std::int32_t display_height = 720;
    std::int32_t display_index = 0;
    std::int32_t display_refresh_rate = 0;
    std::int32_t frame_rate_mode = kFrameRateManual;
    std::int32_t frame_rate_limit = 60;
    bool fullscreen = false;
    bool show_fps = false;
    bool autosave = true;
    std::int32_t aspect_ratio = 1;  // 0 original, 1 expand
    std::int32_t hud_layout = 1;    // 0 original, 1 full
    float draw_distance = 5.0f;
    bool background_gamepad_input = true;
    std::array<PlayerBindings, kPlayerCount> bindings = {default_player_bindings(0), default_player_bindings(1),
                                                         default_player_bindings(2), default_player_bindings(3)};
    // [0] infinite health, [1..7] the seven item counters.
    std::array<bool, kCheatCount> cheats{};
    bool camera_modern = true;
    bool camera_capture_mouse = false;
    bool camera_invert_x = false;
    bool camera_invert_y = false;
    float camera_stick_speed = 120.0f;       // degrees per second
    float camera_mouse_sensitivity = 0.15f;  // degrees per pixel

    bool operator==(const PcSettings&) const = default;
};

constexpr const char* kPcSettingsFileName = "port_pc_settings.json";
constexpr const char* kInputSettingsFileName = "port_input_settings.json";
constexpr const char* kEarlierSettingsFileName = "port-settings.json";

// The start-up load; writes a file that is missing (or carries obsolete values) at once.
void pc_settings_load(const std::filesystem::path& program_folder);

PcSettings get_pc_settings();
// What went wrong with the settings files, one line per problem, each naming its file (and where
// a broken file was kept); empty when all is well.
std::vector<std::string> pc_settings_get_status();
// Returns once every change made so far is on disk: the files are written on a thread of their
// own, a moment after the last of a row of changes.
void pc_settings_flush();

// The PC menu's apply: language, volume, graphics, camera, fullscreen, show FPS, autosave and draw
// distance, each clamped into its range. Cheats, bindings and background input stay.
void pc_settings_apply(const PcSettings& requested);
void pc_settings_apply_profile(bool modern);
void pc_settings_set_fullscreen(bool fullscreen);
// The windowed size, each side clamped into its range; saves only a change.
void pc_settings_set_window_size(std::int32_t width, std::int32_t height);
// Only when the stored index is still `old_index`: a display change raced by the user is kept.
void pc_settings_set_display_index(std::int32_t old_index, std::int32_t new_index);
void pc_settings_set_cheats(const std::array<bool, kCheatCount>& cheats);

}  // namespace app
