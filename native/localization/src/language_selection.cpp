#include "localization/language_selection.h"

#include "localization/image_hooks.h"
#include "localization/localization_loader.h"
#include "localization/localization_tables.h"
#include "localization/text_hooks.h"
#include "runtime/native_hooks/localization.h"

#include <SDL2/SDL.h>

namespace velm::localization {

namespace language_selection {

constexpr std::size_t kMaxLocales = 64;

std::vector<NativeLanguage> listed_languages() {
    std::vector<NativeLanguage> listed;
    for (const auto& language : native_localization_languages())
        listed.push_back({language.code, language.name});
    return listed;
}

}  // namespace language_selection

std::string native_localization_select_language(const std::string& code) {
    const auto& languages = localization_tables().languages;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].code == code) {
            selected_language().exchange(static_cast<std::uint32_t>(i));
            return code;
        }
    }
    selected_language().exchange(0);
    return "ja";
}

std::string preferred_language_among(const std::vector<std::string>& locale_languages) {
    const auto& languages = localization_tables().languages;
    for (const auto& wanted : locale_languages) {
        for (const auto& language : languages) {
            if (language.code == wanted)
                return language.code;
        }
    }
    return "ja";
}

std::string native_localization_preferred_language() {
    std::vector<std::string> locale_languages;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (std::size_t i = 0; i < language_selection::kMaxLocales && locales[i].language != nullptr; ++i) {
            locale_languages.emplace_back(locales[i].language);
        }
        SDL_free(locales);
    }
    return preferred_language_among(locale_languages);
}

void install_localization_hooks() {
    ::native_localization_load.install(native_localization_load);
    ::native_localization_languages.install(language_selection::listed_languages);
    ::native_localization_select_language.install(native_localization_select_language);
    ::native_localization_preferred_language.install(native_localization_preferred_language);
    install_text_hooks();
    install_image_hooks();
}

}  // namespace velm::localization
