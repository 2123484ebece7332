#pragma once
// Which language the game shows: chosen by the PC settings by code, defaulting to the user's
// preferred locale when a listed language has exactly its language part.

#include <string>
#include <string_view>
#include <vector>

namespace velm::localization {

// Selects the first listed language of exactly this code and returns the code; any other code
// selects the original Japanese and returns "ja".
std::string native_localization_select_language(const std::string& code);

// The first of the locales' languages (in the user's order) that is a listed code, else "ja".
std::string preferred_language_among(const std::vector<std::string>& locale_languages);

// preferred_language_among the user's preferred locales as SDL reports them.
std::string native_localization_preferred_language();

// Fills the shell's localization slots of the native-hook registry.
void install_localization_hooks();

}  // namespace velm::localization
