#include "settings_store.h"

#include "app/shell_hooks.h"
#include "runtime/native_hooks/localization.h"
#include "runtime/native_hooks/shell.h"
#include "settings_file.h"
#include "settings_keys.h"

#include "osemu/errors.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// Long enough to merge a slider's drag into one write, short enough that a change reaches the disk
// before a user could quit by other means than the program's own exit.
constexpr std::chrono::milliseconds kWriteQuietPeriod{250};
constexpr std::int32_t kMinSettingsWidth = 320;
constexpr std::int32_t kMinSettingsHeight = 240;
constexpr std::int32_t kMaxSettingsSide = 16384;

bool file_exists(const std::filesystem::path& path) {
    // Anything there, a link to nothing as well, counts. When the folder cannot be looked at the
    // file is treated as present too, so that it is never overwritten by defaults; its read then
    // reports the problem.
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string load_problem_text(const std::filesystem::path& path, const SettingsRead& read) {
    std::string text =
        "Settings could not be loaded from " + path.filename().string() + "; defaults in use. " + read.error;
    if (!read.copy.empty()) {
        text += " (the file is kept as " + read.copy.filename().string() + ")";
    } else {
        text += " (it could not be copied aside, so it is left as it is and changes are not saved to it)";
    }
    return text;
}

nlohmann::json read_file(const std::filesystem::path& path, std::string& problem, bool* keep_untouched) {
    SettingsRead read = read_settings_file(path);
    if (!read.error.empty()) {
        problem = load_problem_text(path, read);
        if (keep_untouched != nullptr) {
            *keep_untouched = read.copy.empty();
        }
    }
    return std::move(read.document);
}

void note_written(const std::filesystem::path& file, const std::string& problem) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    for (SettingsFile* f : {&store.pc, &store.input}) {
        if (f->path != file) {
            continue;
        }
        if (!problem.empty() && problem != f->save_problem) {
            osemu::append_fatal_log("Settings: " + problem);
        }
        f->save_problem = problem;
    }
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

SettingsStore::SettingsStore() : writer(kWriteQuietPeriod, note_written) {}

SettingsStore& settings_store() {
    static SettingsStore store;
    return store;
}

void pc_settings_save(SettingsStore& store, SettingsDocument which) {
    SettingsFile& file = store.file(which);
    if (file.path.empty() || file.keep_untouched) {
        return;
    }
    if (!file.document.is_object()) {
        file.document = nlohmann::json::object();
    }
    if (which == SettingsDocument::Pc) {
        put_pc_keys(file.document, store.fields);
    } else {
        put_input_keys(file.document, store.fields);
    }
    try {
        store.writer.request(file.path, settings_file_text(file.document));
    } catch (const std::exception& error) {
        file.save_problem = "Cannot write " + file.path.filename().string() + ": " + error.what();
    }
}

void pc_settings_load(const std::filesystem::path& program_folder) {
    auto& store = settings_store();
    // What an earlier run of the store still had waiting belongs to the files read now.
    store.writer.flush();
    {
        std::unique_lock lock(store.mutex);
        store.fields = PcSettings{};
        store.pc = SettingsFile{};
        store.pc.path = program_folder / kPcSettingsFileName;
        store.input = SettingsFile{};
        store.input.path = program_folder / kInputSettingsFileName;
        store.earlier_problem.clear();
        PcSettings& s = store.fields;
        s.language = native_localization_preferred_language();

        const bool pc_exists = file_exists(store.pc.path);
        const bool input_exists = file_exists(store.input.path);

        const auto earlier_path = program_folder / kEarlierSettingsFileName;
        if ((!pc_exists || !input_exists) && file_exists(earlier_path)) {
            const nlohmann::json earlier = read_file(earlier_path, store.earlier_problem, nullptr);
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
            store.pc.document = read_file(store.pc.path, store.pc.load_problem, &store.pc.keep_untouched);
            rewrite_pc = take_pc_keys(store.pc.document, s) || store.pc.document.contains("menu_scale");
        }
        if (input_exists) {
            store.input.document = read_file(store.input.path, store.input.load_problem, &store.input.keep_untouched);
            take_input_keys(store.input.document, s);
        }

        s.language = native_localization_select_language(s.language);
        native_cheats_set(s.cheats);
        hand_to_native(s);

        if (!pc_exists || rewrite_pc) {
            pc_settings_save(store, SettingsDocument::Pc);
        }
        if (!input_exists) {
            pc_settings_save(store, SettingsDocument::Input);
        }
    }
    // The files it had to write are on disk before the game starts, and what went wrong is in the
    // log from the start.
    store.writer.flush();
    for (const std::string& problem : pc_settings_get_status()) {
        osemu::append_fatal_log("Settings: " + problem);
    }
}

void pc_settings_flush() { settings_store().writer.flush(); }

PcSettings get_pc_settings() {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    return store.fields;
}

std::vector<std::string> pc_settings_get_status() {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    std::vector<std::string> problems;
    for (const std::string* problem : {&store.earlier_problem, &store.pc.load_problem, &store.pc.save_problem,
                                       &store.input.load_problem, &store.input.save_problem}) {
        if (!problem->empty()) {
            problems.push_back(*problem);
        }
    }
    return problems;
}

void pc_settings_apply(const PcSettings& requested) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    PcSettings& s = store.fields;
    s.language = native_localization_select_language(requested.language);
    s.volume = std::clamp(requested.volume, 0, 100);
    s.render_resolution = std::clamp(requested.render_resolution, 0, 3);
    s.texture_filtering = std::clamp(requested.texture_filtering, 0, 1);
    s.display_width = std::clamp(requested.display_width, kMinSettingsWidth, kMaxSettingsSide);
    s.display_height = std::clamp(requested.display_height, kMinSettingsHeight, kMaxSettingsSide);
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

void pc_settings_set_window_size(std::int32_t width, std::int32_t height) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    PcSettings& s = store.fields;
    const std::int32_t w = std::clamp(width, kMinSettingsWidth, kMaxSettingsSide);
    const std::int32_t h = std::clamp(height, kMinSettingsHeight, kMaxSettingsSide);
    if (s.display_width == w && s.display_height == h) {
        return;
    }
    s.display_width = w;
    s.display_height = h;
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
