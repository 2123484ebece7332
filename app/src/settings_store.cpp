#include "settings_store.h"

#include "app/shell_hooks.h"
#include "runtime/native_hooks/localization.h"
#include "runtime/native_hooks/shell.h"
#include "settings_file.h"
#include "settings_keys.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr const char* kLoadFailurePrefix = "Settings could not be loaded; defaults in use. ";

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // When the folder cannot be looked at, the file is treated as present so that it is never
    // overwritten by defaults; its read then reports the problem.
    return exists || ec;
}

nlohmann::json read_into_status(SettingsStore& store, const std::filesystem::path& path) {
    SettingsRead read = read_settings_file(path);
    if (!read.error.empty()) {
        store.status = kLoadFailurePrefix + read.error;
    }
    return std::move(read.document);
}

NativeCameraSettings camera_settings(const PcSettings& s) {
    return {s.camera_modern,   s.camera_capture_mouse, s.camera_invert_x,
            s.camera_invert_y, s.camera_stick_speed,   s.camera_mouse_sensitivity};
}

// Hands the values the native side keeps to it, and stores what it made of them.
void hand_to_native(PcSettings& s) {
    autosave_set_enabled(s.autosave);
    native_frame_rate_set(s.frame_rate_mode, s.frame_rate_limit);
    native_camera_apply_settings(camera_settings(s));
    s.draw_distance = native_draw_distance_set_multiplier(s.draw_distance);
}

float finite_clamped(float value, float fallback, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}
}  // namespace

SettingsStore& settings_store() {
    static SettingsStore store;
    return store;
}

void pc_settings_save(SettingsStore& store, SettingsDocument which) {
    const bool pc = which == SettingsDocument::Pc;
    const auto& path = pc ? store.pc_path : store.input_path;
    if (path.empty()) {
        return;
    }
    nlohmann::json& document = pc ? store.pc_document : store.input_document;
    if (!document.is_object()) {
        document = nlohmann::json::object();
    }
    if (pc) {
        put_pc_keys(document, store.fields);
    } else {
        put_input_keys(document, store.fields);
    }
    store.status = write_settings_file(path, document);
}

void pc_settings_load(const std::filesystem::path& program_folder) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields = PcSettings{};
    store.status.clear();
    store.pc_document = nlohmann::json();
    store.input_document = nlohmann::json();
    PcSettings& s = store.fields;
    s.language = native_localization_preferred_language();

    store.pc_path = program_folder / kPcSettingsFileName;
    store.input_path = program_folder / kInputSettingsFileName;
    const bool pc_exists = file_exists(store.pc_path);
    const bool input_exists = file_exists(store.input_path);

    const auto earlier_path = program_folder / kEarlierSettingsFileName;
    if ((!pc_exists || !input_exists) && file_exists(earlier_path)) {
        const nlohmann::json earlier = read_into_status(store, earlier_path);
        if (!pc_exists) {
            take_earlier_pc_keys(earlier, s);
        }
        if (!input_exists) {
            take_earlier_input_keys(earlier, s);
        }
    }
    if (!input_exists && s.bindings[0].keys == earlier_default_keys()) {
        s.bindings[0].keys = default_player_bindings(0).keys;
    }

    bool rewrite_pc = false;
    if (pc_exists) {
        store.pc_document = read_into_status(store, store.pc_path);
        rewrite_pc = take_pc_keys(store.pc_document, s) || store.pc_document.contains("menu_scale");
    }
    if (input_exists) {
        store.input_document = read_into_status(store, store.input_path);
        take_input_keys(store.input_document, s);
    }

    s.language = native_localization_select_language(s.language);
    native_cheats_set(s.cheats);
    hand_to_native(s);

    // A load failure stays reported even when the saves below succeed.
    const std::string load_status = store.status;
    if (!pc_exists || rewrite_pc) {
        pc_settings_save(store, SettingsDocument::Pc);
    }
    if (!input_exists) {
        pc_settings_save(store, SettingsDocument::Input);
    }
    if (!load_status.empty()) {
        store.status = load_status;
    }
}

PcSettings get_pc_settings() {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    return store.fields;
}

std::string pc_settings_get_status() {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    return store.status;
}

void pc_settings_apply(const PcSettings& requested) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    PcSettings& s = store.fields;
    s.language = native_localization_select_language(requested.language);
    s.volume = std::clamp(requested.volume, 0, 100);
    s.render_resolution = std::clamp(requested.render_resolution, 0, 3);
    s.texture_filtering = std::clamp(requested.texture_filtering, 0, 1);
    s.display_width = std::clamp(requested.display_width, 320, 16384);
    s.display_height = std::clamp(requested.display_height, 240, 16384);
    s.display_index = std::clamp(requested.display_index, 0, 1024);
    s.display_refresh_rate = std::clamp(requested.display_refresh_rate, 0, 1000);
    s.frame_rate_mode = requested.frame_rate_mode != kFrameRateOriginal ? kFrameRateManual : kFrameRateOriginal;
    s.frame_rate_limit =
        requested.frame_rate_mode == kFrameRateManualAt60 ? 60 : std::clamp(requested.frame_rate_limit, 60, 360);
    s.aspect_ratio = std::clamp(requested.aspect_ratio, 0, 1);
    s.hud_layout = std::clamp(requested.hud_layout, 0, 1);
    s.fullscreen = requested.fullscreen;
    s.show_fps = requested.show_fps;
    s.autosave = requested.autosave;
    s.draw_distance = requested.draw_distance;
    s.camera_modern = requested.camera_modern;
    s.camera_capture_mouse = requested.camera_capture_mouse;
    s.camera_invert_x = requested.camera_invert_x;
    s.camera_invert_y = requested.camera_invert_y;
    s.camera_stick_speed = finite_clamped(requested.camera_stick_speed, 120.0f, 30.0f, 360.0f);
    s.camera_mouse_sensitivity = finite_clamped(requested.camera_mouse_sensitivity, 0.15f, 0.02f, 1.0f);
    hand_to_native(s);
    pc_settings_save(store, SettingsDocument::Pc);
}

void pc_settings_apply_profile(bool modern) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    PcSettings& s = store.fields;
    s.autosave = modern;
    s.camera_modern = modern;
    s.render_resolution = modern ? kResolutionAuto : kResolutionOriginal;
    s.frame_rate_mode = modern ? kFrameRateManual : kFrameRateOriginal;
    if (modern) {
        s.frame_rate_limit = 60;
    }
    s.aspect_ratio = modern ? 1 : 0;
    s.hud_layout = modern ? 1 : 0;
    s.texture_filtering = modern ? 1 : 0;
    s.draw_distance = modern ? 5.0f : 1.0f;
    hand_to_native(s);
    pc_settings_save(store, SettingsDocument::Pc);
}

void pc_settings_set_fullscreen(bool fullscreen) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields.fullscreen = fullscreen;
    pc_settings_save(store, SettingsDocument::Pc);
}

void pc_settings_set_display_index(std::int32_t old_index, std::int32_t new_index) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    if (store.fields.display_index != old_index || old_index == new_index) {
        return;
    }
    store.fields.display_index = new_index;
    pc_settings_save(store, SettingsDocument::Pc);
}

void pc_settings_set_cheats(const std::array<bool, kCheatCount>& cheats) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields.cheats = cheats;
    native_cheats_set(cheats);
    pc_settings_save(store, SettingsDocument::Pc);
}

}  // namespace app
