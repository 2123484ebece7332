// The menu's tabs. Each control edits the pass's copy of the settings and hands a change back at
// once through its setter, which saves the settings file.
#include "app/display_modes.h"
#include "app/pc_settings.h"
#include "pc_menu_confirm.h"
#include "pc_menu_pass.h"
#include "pc_menu_sliders.h"
#include "runtime/native_hooks/localization.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace app::menu {

namespace {

constexpr float kProfileButtonHeight = 1.8f;  // frame heights
constexpr const char* kProfilePopup = "Apply profile?";
constexpr const char* kModernProfileNote =
    "Autosave and the modern camera on, the render resolution fitted to the window, Manual frame rate at 60 FPS,\n"
    "the expanded aspect ratio and HUD, bilinear filtering and the farthest draw distance.";
constexpr const char* kOriginalProfileNote =
    "Autosave and the modern camera off, the original render resolution, frame rate, aspect ratio and HUD,\n"
    "three-point filtering and the original draw distance.";
constexpr const char* kOriginalLanguageName = "Original Japanese";
constexpr const char* kModernCameraNote =
    "Rotate with the right stick or camera keys. Enable mouse capture to rotate with the mouse. Scripted and boss "
    "cameras retain their original control.";
constexpr const char* kZoomNote =
    "Zoom: D-pad up / down (your configured bindings), mouse wheel, Page Up / Page Down, or hold Camera mode (RB / E "
    "by default) and move the camera stick vertically.";
constexpr const char* kFrameRateNote =
    "Smoother motion with the original game speed. Manual can exceed the display refresh rate.";
constexpr std::array<const char*, 4> kRenderResolutions{"Original (1x)", "Original (2x)", "Original (4x)",
                                                        "Fit to window"};
constexpr std::array<const char*, 2> kLayouts{"Original (4:3)", "Fit to window / fullscreen"};
constexpr std::array<const char*, 2> kFilters{"Original N64 (three-point)", "Bilinear"};
// The item counters the cheats keep at 99, in cheat-bit order 1..7: the game's items 1, 2, 3, 4, 5,
// 8 and 11.
constexpr std::array<const char*, kCheatCount - 1> kCheatItems{"Item 1", "Item 2", "Item 3", "Item 4",
                                                               "Item 5", "Item 8", "Item 11"};

// The profile the open confirmation popup is about; Gfx Thread only.
bool g_profile_modern = false;

template <std::size_t N>
bool choice(const char* label, std::int32_t& value, const std::array<const char*, N>& items) {
    int index = value;
    fit_next_item_to_label(label);
    if (!ImGui::Combo(label, &index, items.data(), static_cast<int>(N))) {
        return false;
    }
    value = index;
    return true;
}

// A profile changes eight settings at once; it is applied only once confirmed, and the popup's
// Cancel has the cursor, so a stray Space or Return changes nothing.
void draw_profile_popup(MenuPass& pass) {
    if (!ImGui::BeginPopupModal(kProfilePopup, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        return;
    }
    const bool modern = g_profile_modern;
    ImGui::Text("Apply the %s profile?", modern ? "Modern" : "Original");
    ImGui::TextUnformatted(modern ? kModernProfileNote : kOriginalProfileNote);
    if (menu::confirmed_with_cancel_focused("Apply")) {
        pc_settings_apply_profile(modern);
        pass.settings = get_pc_settings();
    }
    ImGui::EndPopup();
}

void draw_profiles(MenuPass& pass) {
    ImGui::TextUnformatted("Settings profiles");
    const float width = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
    const ImVec2 size{width, ImGui::GetFrameHeight() * kProfileButtonHeight};
    const bool modern = ImGui::Button("Modern", size);
    ImGui::SameLine();
    const bool original = ImGui::Button("Original", size);
    if (modern || original) {
        g_profile_modern = modern;
        ImGui::OpenPopup(kProfilePopup);
    }
    draw_profile_popup(pass);
}

void draw_language(MenuPass& pass) {
    const std::vector<NativeLanguage> languages = native_localization_languages();
    std::string preview = kOriginalLanguageName;
    for (const NativeLanguage& language : languages) {
        if (language.code == pass.settings.language) {
            preview = language.name;
        }
    }
    fit_next_item_to_label("Language");
    if (!ImGui::BeginCombo("Language", preview.c_str())) {
        return;
    }
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const bool selected = languages[i].code == pass.settings.language;
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(languages[i].name.c_str(), selected)) {
            pass.settings.language = languages[i].code;
            apply(pass);
        }
        if (selected) {
            ImGui::SetItemDefaultFocus();
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void draw_camera(MenuPass& pass) {
    PcSettings& s = pass.settings;
    bool changed = ImGui::Checkbox("Modern camera", &s.camera_modern);
    if (s.camera_modern) {
        ImGui::TextWrapped("%s", kModernCameraNote);
        changed |= arrow_slider("Camera stick speed", &s.camera_stick_speed, 30.0f, 360.0f, "%.0f deg/s", 10.0f);
        changed |= ImGui::Checkbox("Capture mouse", &s.camera_capture_mouse);
        changed |=
            arrow_slider("Camera mouse sensitivity", &s.camera_mouse_sensitivity, 0.02f, 1.0f, "%.2f deg/pixel", 0.01f);
        changed |= ImGui::Checkbox("Invert camera X", &s.camera_invert_x);
        changed |= ImGui::Checkbox("Invert camera Y", &s.camera_invert_y);
        ImGui::TextWrapped("%s", kZoomNote);
        ImGui::TextUnformatted("Esc opens this menu and releases the mouse.");
    }
    if (changed) {
        apply(pass);
    }
}

void draw_game_tab(MenuPass& pass) {
    draw_profiles(pass);
    ImGui::Separator();
    draw_language(pass);
    if (ImGui::Checkbox("Autosave", &pass.settings.autosave)) {
        apply(pass);
    }
    ImGui::Separator();
    draw_camera(pass);
    ImGui::Separator();
    if (ImGui::Checkbox("Show FPS counter", &pass.settings.show_fps)) {
        apply(pass);
    }
}

void draw_output_resolution(MenuPass& pass, const DisplayInfo& display) {
    PcSettings& s = pass.settings;
    if (!s.fullscreen) {
        const std::string current = display_mode_label({s.display_width, s.display_height, 0}, false);
        fit_next_item_to_label("Output resolution");
        if (ImGui::BeginCombo("Output resolution", current.c_str())) {
            for (const DisplayModeInfo& size : display_windowed_sizes(display)) {
                const bool selected = size.width == s.display_width && size.height == s.display_height;
                if (ImGui::Selectable(display_mode_label(size, false).c_str(), selected)) {
                    s.display_width = size.width;
                    s.display_height = size.height;
                    s.display_refresh_rate = 0;
                    apply(pass);
                }
            }
            ImGui::EndCombo();
        }
    } else if (display.desktop_mode.width > 0 && display.desktop_mode.height > 0) {
        ImGui::TextWrapped("Output resolution: %s (desktop/native)",
                           display_mode_label(display.desktop_mode, true).c_str());
    }
    // Beside the resolution where the row has room for it, else below.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < ImGui::CalcTextSize("Refresh").x + 2 * ImGui::GetStyle().FramePadding.x) {
        ImGui::NewLine();
    }
    if (ImGui::Button("Refresh")) {
        display_request_refresh();
    }
}

void draw_display(MenuPass& pass) {
    PcSettings& s = pass.settings;
    int mode = s.fullscreen ? 1 : 0;
    constexpr std::array<const char*, 2> kModes{"Windowed", "Borderless fullscreen"};
    fit_next_item_to_label("Display mode");
    if (ImGui::Combo("Display mode", &mode, kModes.data(), static_cast<int>(kModes.size()))) {
        s.fullscreen = mode == 1;
        apply(pass);
    }
    const std::vector<DisplayInfo> displays = monitor_list_copy();
    if (displays.empty()) {
        ImGui::TextUnformatted("No displays were reported by SDL.");
        return;
    }
    s.display_index = std::clamp<std::int32_t>(s.display_index, 0, static_cast<std::int32_t>(displays.size()) - 1);
    fit_next_item_to_label("Monitor");
    if (ImGui::BeginCombo("Monitor", displays[s.display_index].name.c_str())) {
        for (std::size_t i = 0; i < displays.size(); ++i) {
            const DisplayModeInfo& desktop = displays[i].desktop_mode;
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(displays[i].name.c_str(), static_cast<std::int32_t>(i) == s.display_index)) {
                s.display_index = static_cast<std::int32_t>(i);
                if (desktop.width > 0 && desktop.height > 0) {
                    s.display_width = desktop.width;
                    s.display_height = desktop.height;
                    s.display_refresh_rate = desktop.refresh_rate;
                }
                apply(pass);
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    draw_output_resolution(pass, displays[s.display_index]);
}

void draw_frame_rate(MenuPass& pass) {
    PcSettings& s = pass.settings;
    int manual = s.frame_rate_mode == kFrameRateOriginal ? 0 : 1;
    constexpr std::array<const char*, 2> kModes{"Original", "Manual"};
    fit_next_item_to_label("Frame rate");
    if (ImGui::Combo("Frame rate", &manual, kModes.data(), static_cast<int>(kModes.size()))) {
        s.frame_rate_mode = manual != 0 ? kFrameRateManual : kFrameRateOriginal;
        apply(pass);
    }
    if (s.frame_rate_mode == kFrameRateManual &&
        arrow_slider("Frame rate limit", &s.frame_rate_limit, 60, 360, "%d FPS", 1, ImGuiSliderFlags_AlwaysClamp)) {
        apply(pass);
    }
    const std::uint32_t refresh = display_get_refresh_rate();
    if (s.frame_rate_mode != kFrameRateOriginal && refresh > 0) {
        const auto target = static_cast<std::uint32_t>(s.frame_rate_mode == kFrameRateManual ? s.frame_rate_limit : 0);
        ImGui::Text("Display: %u Hz | Target: %u FPS", refresh, target);
        ImGui::TextWrapped("%s", kFrameRateNote);
    }
}

void draw_graphics_tab(MenuPass& pass) {
    PcSettings& s = pass.settings;
    draw_display(pass);
    draw_frame_rate(pass);
    bool changed = choice("Game render resolution", s.render_resolution, kRenderResolutions);
    changed |= choice("Game aspect ratio", s.aspect_ratio, kLayouts);
    changed |= choice("Gameplay HUD layout", s.hud_layout, kLayouts);
    changed |= choice("Texture filtering", s.texture_filtering, kFilters);
    changed |= arrow_slider("Object / NPC draw distance", &s.draw_distance, 1.0f, 5.0f, "%.1fx", 0.5f,
                            ImGuiSliderFlags_AlwaysClamp);
    ImGui::TextUnformatted("1x = Original. Higher values show objects farther away.");
    if (changed) {
        apply(pass);
    }
}

void draw_audio_tab(MenuPass& pass) {
    if (arrow_slider("Master volume", &pass.settings.volume, 0, 100, "%d%%", 5)) {
        apply(pass);
    }
}

void draw_cheats_tab(MenuPass& pass) {
    std::array<bool, kCheatCount> cheats = pass.settings.cheats;
    bool changed = ImGui::Checkbox("Infinite HP", &cheats[0]);
    ImGui::TextWrapped("Keep the selected character at their own maximum HP and prevent HP loss.");
    ImGui::Separator();
    ImGui::TextUnformatted("Each enabled item stays at 99, including after use.");
    for (std::size_t i = 1; i < cheats.size(); ++i) {
        const std::string label = std::string(kCheatItems[i - 1]) + " (99)";
        changed |= ImGui::Checkbox(label.c_str(), &cheats[i]);
    }
    if (changed) {
        pc_settings_set_cheats(cheats);
        pass.settings.cheats = cheats;
    }
}

}  // namespace

void draw_tabs(MenuPass& pass) {
    if (!ImGui::BeginTabBar("##VelmPcMenuTabs")) {
        return;
    }
    constexpr std::array<std::pair<const char*, void (*)(MenuPass&)>, 5> kTabs{{
        {"Game", draw_game_tab},
        {"Graphics", draw_graphics_tab},
        {"Audio", draw_audio_tab},
        {"Controls", draw_controls_tab},
        {"Cheats", draw_cheats_tab},
    }};
    for (const auto& [label, contents] : kTabs) {
        if (ImGui::BeginTabItem(label)) {
            // A menu opened again starts with the cursor on the tab it shows, not on the first.
            ImGui::SetItemDefaultFocus();
            contents(pass);
            ImGui::EndTabItem();
        }
    }
    ImGui::EndTabBar();
}

}  // namespace app::menu
