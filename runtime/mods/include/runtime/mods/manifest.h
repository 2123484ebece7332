#pragma once
// A mod's manifest, "mod.json" at the top of its container.

#include "runtime/mods/config.h"
#include "runtime/mods/containers.h"
#include "runtime/mods/errors.h"
#include "runtime/runtime.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace runtime::mods {

struct ModDependency {
    std::string mod_id;
    Version version;
    bool optional = false;
};

struct NativeLibraryEntry {
    std::string name;  // a plain file name beside the mod
    std::vector<std::string> function_names;
};

struct ModManifest {
    std::filesystem::path path;
    std::vector<std::string> game_ids;
    std::string mod_id;
    std::string display_name;
    std::string description;
    std::string short_description;
    std::vector<std::string> authors;
    // Required ones first, then optional ones, each in manifest order.
    std::vector<ModDependency> dependencies;
    // Mod id -> position in `dependencies`; the first position of an id stays.
    std::map<std::string, std::size_t> dependency_index;
    Version minimum_runtime_version;
    Version version;
    bool enabled_by_default = true;
    bool custom_gamemode = false;
    std::vector<NativeLibraryEntry> native_libraries;
    std::unique_ptr<ModFileHandle> file_handle;
};

// Parses mod.json into `manifest` and the schema of `config`. On failure `error_text` names what
// was wrong (a member name or the offending string) and both records are to be discarded.
ModOpenError parse_manifest(std::span<const std::uint8_t> bytes, ModManifest& manifest, std::string& error_text,
                            config::Config& config);

// "id" or "id:major.minor.patch[suffix]"; without a version the version is 0.0.0.
bool parse_dependency_string(const std::string& text, ModDependency& out);
// "*", "." or an identifier (a letter or "_", then letters, digits or "_").
bool is_valid_dependency_id(const std::string& id);
// A name that stays one entry of the folder it is joined to on every host: not empty, not "." or
// "..", no folder separator, drive, control character or any of <>"|?*, no trailing dot or space
// (Windows drops them) and no Windows device name (con, prn, aux, nul, com1-9, lpt1-9, with any
// extension and in any letter case).
bool is_plain_file_name(std::string_view name);

}  // namespace runtime::mods
