#include "settings_keys.h"

#include "json_fields.h"

#include <array>
#include <string_view>

namespace app {

namespace {
using namespace json_fields;

constexpr std::array<const char*, kCheatCount> kCheatKeys{
    "infinite_health",     "full_item_counter_1", "full_item_counter_2", "full_item_counter_3",
    "full_item_counter_4", "full_item_counter_5", "full_item_counter_6", "full_item_counter_7",
};
constexpr std::array<const char*, 4> kResolutionNames{"Original", "Original2x", "Original4x", "Auto"};

void take_camera(const json& camera, PcSettings& s) {
    read_bool(camera, "modern", s.camera_modern);
    read_bool(camera, "capture_mouse", s.camera_capture_mouse);
    read_bool(camera, "invert_x", s.camera_invert_x);
    read_bool(camera, "invert_y", s.camera_invert_y);
    read_float(camera, "stick_speed", 30.0, 360.0, s.camera_stick_speed);
    read_float(camera, "mouse_sensitivity", 0.02, 1.0, s.camera_mouse_sensitivity);
}

void take_cheats(const json& cheats, PcSettings& s) {
    for (int i = 0; i < kCheatCount; ++i) {
        read_bool(cheats, kCheatKeys[i], s.cheats[i]);
    }
}

// Present with any value: exactly `one` gives 1, anything else 0.
void read_two_valued(const json& graphics, const char* key, std::string_view one, std::int32_t& field) {
    if (const json* value = member(graphics, key)) {
        field = value->is_string() && value->get_ref<const std::string&>() == one ? 1 : 0;
    }
}

bool take_graphics(const json& graphics, PcSettings& s) {
    bool rewrite = false;
    read_int(graphics, "display_width", 320, 16384, s.display_width);
    read_int(graphics, "display_height", 240, 16384, s.display_height);
    read_int(graphics, "display_index", 0, 1024, s.display_index);
    read_int(graphics, "display_refresh_rate", 0, 1000, s.display_refresh_rate);
    read_int(graphics, "frame_rate_limit", 60, 360, s.frame_rate_limit);
    read_float(graphics, "draw_distance", 1.0, 5.0, s.draw_distance);
    read_two_valued(graphics, "aspect_ratio", "Expand", s.aspect_ratio);
    read_two_valued(graphics, "hud_layout", "Full", s.hud_layout);
    if (const std::string* mode = string_member(graphics, "frame_rate_mode")) {
        if (*mode == "Original") {
            s.frame_rate_mode = kFrameRateOriginal;
        } else if (*mode == "Manual") {
            s.frame_rate_mode = kFrameRateManual;
        } else if (*mode == "Display") {
            // An earlier mode that followed the display: it becomes Manual at 60 for good.
            s.frame_rate_mode = kFrameRateManual;
            s.frame_rate_limit = 60;
            rewrite = true;
        }
    }
    if (const std::string* window_mode = string_member(graphics, "window_mode")) {
        s.fullscreen = *window_mode == "Fullscreen";
    }
    if (const std::string* resolution = string_member(graphics, "render_resolution")) {
        for (std::size_t i = 0; i < kResolutionNames.size(); ++i) {
            if (*resolution == kResolutionNames[i]) {
                s.render_resolution = static_cast<std::int32_t>(i);
            }
        }
    }
    read_two_valued(graphics, "texture_filtering", "Bilinear", s.texture_filtering);
    return rewrite;
}
}  // namespace

bool take_pc_keys(const json& document, PcSettings& s) {
    if (const json* language = object_member(document, "language")) {
        if (const std::string* code = string_member(*language, "code")) {
            s.language = *code;
        }
    }
    read_bool(document, "show_fps", s.show_fps);
    if (const auto volume = number_in(document, "master_volume", 0.0, 1.0)) {
        s.volume = static_cast<std::int32_t>(*volume * 100.0 + 0.5);
    }
    if (const json* game = object_member(document, "game")) {
        read_bool(*game, "autosave", s.autosave);
    }
    if (const json* camera = object_member(document, "camera")) {
        take_camera(*camera, s);
    }
    if (const json* cheats = object_member(document, "cheats")) {
        take_cheats(*cheats, s);
    }
    const json* graphics = object_member(document, "graphics");
    return graphics != nullptr && take_graphics(*graphics, s);
}

void put_pc_keys(json& document, const PcSettings& s) {
    document["camera"] = json{
        {"modern", s.camera_modern},
        {"capture_mouse", s.camera_capture_mouse},
        {"invert_x", s.camera_invert_x},
        {"invert_y", s.camera_invert_y},
        {"stick_speed", float_value(s.camera_stick_speed)},
        {"mouse_sensitivity", float_value(s.camera_mouse_sensitivity)},
    };
    ensure_object(document, "game")["autosave"] = s.autosave;
    ensure_object(document, "language")["code"] = s.language;
    document["version"] = kPcFileVersion;
    document["show_fps"] = s.show_fps;
    document["master_volume"] = s.volume / 100.0;
    document.erase("menu_scale");

    json& graphics = ensure_object(document, "graphics");
    graphics["window_mode"] = s.fullscreen ? "Fullscreen" : "Windowed";
    graphics["display_width"] = s.display_width;
    graphics["display_height"] = s.display_height;
    graphics["display_index"] = s.display_index;
    graphics["display_refresh_rate"] = s.display_refresh_rate;
    graphics["frame_rate_mode"] = s.frame_rate_mode != kFrameRateOriginal ? "Manual" : "Original";
    graphics["frame_rate_limit"] = s.frame_rate_limit;
    graphics["draw_distance"] = float_value(s.draw_distance);
    graphics["aspect_ratio"] = s.aspect_ratio != 0 ? "Expand" : "Original";
    graphics["hud_layout"] = s.hud_layout != 0 ? "Full" : "Original";
    graphics["render_resolution"] =
        kResolutionNames[static_cast<std::size_t>(s.render_resolution) % kResolutionNames.size()];
    graphics["texture_filtering"] = s.texture_filtering != 0 ? "Bilinear" : "ThreePoint";

    json& cheats = ensure_object(document, "cheats");
    for (int i = 0; i < kCheatCount; ++i) {
        cheats[kCheatKeys[i]] = s.cheats[i];
    }
}

void take_earlier_pc_keys(const json& document, PcSettings& s) {
    read_int(document, "volume", 0, 100, s.volume);
    read_int(document, "resolution", 0, 3, s.render_resolution);
    read_int(document, "filtering", 0, 1, s.texture_filtering);
    read_bool(document, "fullscreen", s.fullscreen);
    read_bool(document, "show_fps", s.show_fps);
    read_int(document, "window_width", 480, 7680, s.display_width);
    read_int(document, "window_height", 360, 4320, s.display_height);
}

}  // namespace app
