#include "runtime/mods/manifest.h"

#include "runtime/mods/bounded_input.h"

#include <algorithm>
#include <cctype>

namespace runtime::mods {

using nlohmann::json;

namespace {

bool is_identifier_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

// Reads one member by the manifest's rule: absent is an error only when required, a present
// member of the wrong type always is.
class MemberReader {
public:
    MemberReader(const json& object, std::string& error_text) : object_(object), error_text_(error_text) {}

    ModOpenError string(const char* key, bool required, std::string& out) {
        return read(
            key, required, [](const json& v) { return v.is_string(); },
            [&](const json& v) { out = v.get<std::string>(); });
    }
    ModOpenError boolean(const char* key, bool& out) {
        return read(
            key, false, [](const json& v) { return v.is_boolean(); }, [&](const json& v) { out = v.get<bool>(); });
    }
    ModOpenError strings(const char* key, bool required, std::vector<std::string>& out) {
        return read(key, required, is_string_array, [&](const json& v) { out = v.get<std::vector<std::string>>(); });
    }

private:
    template <typename Check, typename Take>
    ModOpenError read(const char* key, bool required, Check check, Take take) {
        const auto it = object_.find(key);
        if (it == object_.end()) {
            if (required) {
                error_text_ = key;
                return ModOpenError::ManifestFieldMissing;
            }
            return ModOpenError::Good;
        }
        if (!check(*it)) {
            error_text_ = key;
            return ModOpenError::ManifestFieldWrongType;
        }
        take(*it);
        return ModOpenError::Good;
    }

    const json& object_;
    std::string& error_text_;
};

ModOpenError read_version(MemberReader& reader, const char* key, ModOpenError invalid, Version& out,
                          std::string& error_text) {
    std::string text;
    if (const auto result = reader.string(key, true, text); result != ModOpenError::Good) {
        return result;
    }
    if (!parse_version(text, out)) {
        error_text = text;
        return invalid;
    }
    return ModOpenError::Good;
}

ModOpenError read_dependencies(MemberReader& reader, const char* key, bool optional, ModManifest& manifest,
                               std::string& error_text) {
    std::vector<std::string> texts;
    if (const auto result = reader.strings(key, false, texts); result != ModOpenError::Good) {
        return result;
    }
    for (const auto& text : texts) {
        ModDependency dependency;
        if (!parse_dependency_string(text, dependency)) {
            error_text = text;
            return ModOpenError::DependencyStringInvalid;
        }
        dependency.optional = optional;
        manifest.dependency_index.emplace(dependency.mod_id, manifest.dependencies.size());
        manifest.dependencies.push_back(std::move(dependency));
    }
    return ModOpenError::Good;
}

ModOpenError read_native_libraries(const json& object, ModManifest& manifest, std::string& error_text) {
    const auto it = object.find("native_libraries");
    if (it == object.end()) {
        return ModOpenError::Good;
    }
    error_text = "native_libraries";
    if (!it->is_object()) {
        return ModOpenError::ManifestFieldWrongType;
    }
    for (const auto& [name, functions] : it->items()) {
        if (!is_string_array(functions)) {
            return ModOpenError::ManifestFieldWrongType;
        }
        if (!is_plain_file_name(name)) {
            error_text = name;
            return ModOpenError::InvalidNativeLibraryName;
        }
        manifest.native_libraries.push_back({name, functions.get<std::vector<std::string>>()});
    }
    error_text.clear();
    return ModOpenError::Good;
}

ModOpenError read_config_schema(const json& object, config::Config& config, std::string& error_text) {
    const auto it = object.find("config_schema");
    if (it == object.end()) {
        return ModOpenError::Good;
    }
    if (!it->is_object()) {
        error_text = "config_schema";
        return ModOpenError::ManifestFieldWrongType;
    }
    const auto options = it->find("options");
    if (options == it->end()) {
        error_text = "options";
        return ModOpenError::ConfigSchemaFieldMissing;
    }
    if (!options->is_array()) {
        error_text = "options";
        return ModOpenError::ManifestFieldWrongType;
    }
    for (const auto& element : *options) {
        if (const auto result = config::parse_config_option(element, &config, error_text);
            result != ModOpenError::Good) {
            return result;
        }
    }
    for (const auto& element : *options) {
        const auto result = config::read_option_dependencies(element, config);
        if (result == ModOpenError::DisableOptionDependencyInvalid) {
            error_text = "disabled_from";
            return result;
        }
        if (result == ModOpenError::HiddenOptionDependencyInvalid) {
            error_text = "hidden_from";
            return result;
        }
    }
    return ModOpenError::Good;
}

}  // namespace

namespace {

bool is_windows_device_name(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string lower(stem);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const char* device : {"con", "prn", "aux", "nul"}) {
        if (lower == device) {
            return true;
        }
    }
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1' &&
           lower[3] <= '9';
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ' ||
        is_windows_device_name(name)) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        return std::string_view("/\\:<>\"|?*").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) < 0x20;
    });
}

bool is_valid_dependency_id(const std::string& id) {
    if (id == "*" || id == ".") {
        return true;
    }
    return !id.empty() && is_identifier_start(id[0]) && std::all_of(id.begin() + 1, id.end(), is_identifier_char);
}

bool parse_dependency_string(const std::string& text, ModDependency& out) {
    const auto colon = text.find(':');
    ModDependency parsed;
    parsed.mod_id = text.substr(0, colon);
    if (!is_valid_dependency_id(parsed.mod_id)) {
        return false;
    }
    if (colon != std::string::npos && !parse_version(std::string_view(text).substr(colon + 1), parsed.version)) {
        return false;
    }
    out = std::move(parsed);
    return true;
}

ModOpenError parse_manifest(std::span<const std::uint8_t> bytes, ModManifest& manifest, std::string& error_text,
                            config::Config& config) {
    const json object = parse_bounded_json(bytes);
    if (object.is_discarded()) {
        return ModOpenError::ManifestParseFailed;
    }
    if (!object.is_object()) {
        return ModOpenError::ManifestSchemaInvalid;
    }
    MemberReader reader{object, error_text};
    std::string game_id;
    ModOpenError result = reader.string("game_id", true, game_id);
    if (result == ModOpenError::Good) {
        manifest.game_ids.push_back(game_id);
        result = reader.string("id", true, manifest.mod_id);
    }
    const auto step = [&](auto&& read) {
        if (result == ModOpenError::Good) {
            result = read();
        }
    };
    step([&] { return reader.string("display_name", true, manifest.display_name); });
    step([&] { return reader.string("description", false, manifest.description); });
    step([&] { return reader.string("short_description", false, manifest.short_description); });
    step([&] {
        return read_version(reader, "version", ModOpenError::VersionStringInvalid, manifest.version, error_text);
    });
    step([&] { return reader.strings("authors", true, manifest.authors); });
    step([&] {
        return read_version(reader, "minimum_runtime_version", ModOpenError::MinimumVersionStringInvalid,
                            manifest.minimum_runtime_version, error_text);
    });
    step([&] { return reader.boolean("enabled_by_default", manifest.enabled_by_default); });
    step([&] { return reader.boolean("custom_gamemode", manifest.custom_gamemode); });
    step([&] { return read_dependencies(reader, "dependencies", false, manifest, error_text); });
    step([&] { return read_dependencies(reader, "optional_dependencies", true, manifest, error_text); });
    step([&] { return read_native_libraries(object, manifest, error_text); });
    step([&] { return read_config_schema(object, config, error_text); });
    return result;
}

}  // namespace runtime::mods
