#pragma once
// Native hooks of the shell's calls into the localized assets: loading them, and the languages they offer.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The languages the localized assets offer.
struct NativeLanguage {
    std::string code;
    std::string name;
};

namespace native_hook {
using LocalizationLoad = void(const std::filesystem::path& asset_folder, std::span<const std::uint8_t> cartridge);
using Languages = std::vector<NativeLanguage>();
using SelectLanguage = std::string(const std::string& code);
using Language = std::string();
}  // namespace native_hook

// Until the localized assets are built the game stays in its original Japanese.
namespace game_default {
inline std::vector<NativeLanguage> original_language() { return {{"ja", "Original Japanese"}}; }
inline std::string original_language_code(const std::string& = {}) { return "ja"; }
inline std::string original_language_preferred() { return "ja"; }
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_LOCALIZATION(X)                                                                        \
    X(native_localization_load, LocalizationLoad, game_default::nothing, "localization")                         \
    X(native_localization_languages, Languages, game_default::original_language, "localization")                 \
    X(native_localization_select_language, SelectLanguage, game_default::original_language_code, "localization") \
    X(native_localization_preferred_language, Language, game_default::original_language_preferred, "localization")

VELM_NATIVE_HOOKS_LOCALIZATION(VELM_DECLARE_NATIVE_HOOK)
