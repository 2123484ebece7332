#include "runtime/mods/errors.h"

#include <array>

namespace runtime::mods {

namespace {

constexpr std::array<const char*, 26> kOpenTexts = {
    "Good",
    "Mod does not exist",
    "Mod is not a file or folder",
    "Error reading mod file(s)",
    "Mod is an invalid zip file",
    "Mod is missing a mod.json",
    "Failed to parse mod's mod.json",
    "Mod's mod.json has an invalid schema",
    "Incorrect type for field in mod.json",
    "Missing required field in config schema in mod.json",
    "Incorrect type for field in config schema in mod.json",
    "Invalid default for option in config schema in mod.json",
    "Invalid version string in mod.json",
    "Invalid minimum runtime version string in mod.json",
    "Invalid dependency string in mod.json",
    "Missing required field in mod.json",
    "Duplicate mod found",
    "Mod is for a different game",
    "Invalid disable option dependency in mod.json",
    "Invalid hidden option dependency in mod.json",
    "Duplicate enum strings found in mod.json (enum strings are case insensitive)",
    "Mod id in mod.json is not usable as a file name",
    "Native library name in mod.json is not a plain file name",
    "Mod has more than one mod.json",
    "Mod file is too large",
    "Ran out of memory while opening the mod",
};

constexpr std::array<const char*, 8> kLoadTexts = {
    "Good",
    "Invalid game",
    "Mod requires a newer version of this project",
    "Missing dependency",
    "Wrong dependency version",
    "Failed to load mod code",
    "ROM patch mod conflict",
    "Invalid ROM patch",
};

constexpr std::array<const char*, 25> kCodeTexts = {
    "Good",
    "Code mod loading internal error",
    "Mod has a symbol file but no binary file",
    "Mod has a binary file but no symbol file",
    "Failed to parse mod symbol file",
    "Dependency is present in mod symbols but not in the manifest",
    "Failed to load offline mod library",
    "Failed to load mod library",
    "Failed to find native export",
    "Failed to recompile mod",
    "Reference symbol does not exist",
    "Imported function not found",
    "Event for callback not found",
    "Function to be replaced does not exist",
    "Function hooks are currently unavailable in this project",
    "Function to be hooked does not exist",
    "Function is not hookable",
    "Failed to find replacement function",
    "Attempted to replace a function that's been patched by the base runtime",
    "Conflicts with other mod",
    "Duplicate exports in mod",
    "Offline recompiled mod has a function hooked by another mod",
    "Mod DLL does not specify an API version",
    "Mod DLL has an unsupported API version",
    "Mod binary file is too large",
};

template <std::size_t N>
const char* text_of(const std::array<const char*, N>& texts, std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? texts[static_cast<std::size_t>(value)] : nullptr;
}

}  // namespace

std::string error_to_string(ModOpenError error) {
    const auto value = static_cast<std::int32_t>(error);
    const char* text = text_of(kOpenTexts, value);
    return text != nullptr ? text : "Unknown mod opening error: " + std::to_string(value);
}

std::string error_to_string(ModLoadError error) {
    const auto value = static_cast<std::int32_t>(error);
    const char* text = text_of(kLoadTexts, value);
    return text != nullptr ? text : "Unknown mod loading error " + std::to_string(value);
}

std::string error_to_string(CodeModLoadError error) {
    const auto value = static_cast<std::int32_t>(error);
    const char* text = text_of(kCodeTexts, value);
    return text != nullptr ? text : "Unknown code mod loading error " + std::to_string(value);
}

}  // namespace runtime::mods
