// Stand-ins for the native systems and the localized assets until they are linked in. They keep
// the contracts the shell relies on (language selection and the draw-distance clamp) and otherwise
// do nothing: no native camera polls yet, so camera input is never recent.
#include "app/native_services.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
struct NativeSeamState {
    std::mutex mutex;
    std::vector<NativeLanguage> languages{{"ja", "Original Japanese"}};
    std::size_t selected_language = 0;
    float draw_distance = 1.0f;
};

NativeSeamState& seam_state() {
    static NativeSeamState state;
    return state;
}
}  // namespace

void native_localization_load(const std::filesystem::path&, std::span<const std::uint8_t>) {}

std::vector<NativeLanguage> native_localization_languages() {
    auto& s = seam_state();
    std::lock_guard lock(s.mutex);
    return s.languages;
}

std::string native_localization_select_language(const std::string& code) {
    auto& s = seam_state();
    std::lock_guard lock(s.mutex);
    const auto it = std::find_if(s.languages.begin(), s.languages.end(),
                                 [&](const NativeLanguage& language) { return language.code == code; });
    s.selected_language = it == s.languages.end() ? 0 : static_cast<std::size_t>(it - s.languages.begin());
    return s.languages[s.selected_language].code;
}

std::string native_localization_preferred_language() {
    const auto languages = native_localization_languages();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string chosen = "ja";
    for (const SDL_Locale* locale = locales; locale != nullptr && locale->language != nullptr; ++locale) {
        const auto listed = std::find_if(languages.begin(), languages.end(), [&](const NativeLanguage& language) {
            return language.code == locale->language;
        });
        if (listed != languages.end()) {
            chosen = listed->code;
            break;
        }
    }
    SDL_free(locales);
    return chosen;
}

void native_localization_reset() {}
void native_distance_storage_reset() {}
void native_widescreen_reset() {}

float native_draw_distance_set_multiplier(float multiplier) {
    auto& s = seam_state();
    std::lock_guard lock(s.mutex);
    s.draw_distance = std::isfinite(multiplier) ? std::clamp(multiplier, 1.0f, 5.0f) : 1.0f;
    return s.draw_distance;
}

void native_cheats_set(const std::array<bool, 8>&) {}
void native_camera_apply_settings(const NativeCameraSettings&) {}
void native_camera_reset() {}
bool native_camera_input_recent() { return false; }
void native_camera_input_reset() {}
void native_camera_input_accumulate(float, float, float, float, float, float, bool) {}
void native_early_start_clear() {}
void velm_native_clear_music_request(std::uint8_t*, guest_context*) {}
