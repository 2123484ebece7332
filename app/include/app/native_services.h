#pragma once
// What the shell asks of the native systems and the localized assets. Until those subsystems are
// linked in, src/native_services_seam.cpp stands in for them with the behaviour their callers rely
// on.

#include "runtime/guest_context.h"
#include "runtime/runtime.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct NativeLanguage {
    std::string code;
    std::string name;
};

// Loads the localization documents of `asset_folder`, copying out of the cartridge what they
// refer to; keeps no reference to `cartridge`. Throws on malformed files.
void native_localization_load(const std::filesystem::path& asset_folder, std::span<const std::uint8_t> cartridge);
std::vector<NativeLanguage> native_localization_languages();
// Selects the listed language with `code` and returns its code; "ja" for a code not listed.
std::string native_localization_select_language(const std::string& code);
// The first of the system's preferred locales that names a listed language, else "ja".
std::string native_localization_preferred_language();
void native_localization_reset();

void native_distance_storage_reset();
void native_widescreen_reset();
// Stores the draw-distance multiplier clamped to 1..5 (1 when not finite) and returns it.
float native_draw_distance_set_multiplier(float multiplier);

void native_cheats_set(const std::array<bool, 8>& cheats);

struct NativeCameraSettings {
    std::uint8_t modern;
    std::uint8_t capture_mouse;
    std::uint8_t invert_x;
    std::uint8_t invert_y;
    float stick_speed;        // degrees per second
    float mouse_sensitivity;  // degrees per pixel
};
void native_camera_apply_settings(const NativeCameraSettings& settings);
void native_camera_reset();
// True while the native camera takes input (it polled within the last 150 ms).
bool native_camera_input_recent();
void native_camera_input_reset();
void native_camera_input_accumulate(float yaw, float pitch, float mouse_x, float mouse_y, float zoom, float wheel,
                                    bool recentre);

void native_early_start_clear();
void velm_native_clear_music_request(std::uint8_t* rdram, guest_context* ctx);
